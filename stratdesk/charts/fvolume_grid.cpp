/*
 * Draws minute volumes as vertical lines scaled to the largest volume. Each paint reloads the
 * series, derives the volume scale, draws the axis and then the lines. The scale stays in
 * maxVolume and volumeUnit, which drawVolumeMA reads, so a moving average fits the bars only after
 * a paint has set them.
 */
#include "fvolume_grid.h"

#include "chart_draw.h"

#include <QPainter>

fVolumeGrid::fVolumeGrid(QWidget *parent) : AutoGrid(parent)
{
    win.visibleCount = 240;
    win.candleWidth = 0;
    setRightReserve(0);
    setMinRowSpacing(15.0);
    readData();
    setBottomMargin(0);
    setTopMargin(0);
}

// The window is put back to the full axis on each load, while endIndex follows the minutes that
// exist, so a day in progress leaves the right side empty. maxVolume is zero until paintEvent sets
// the scale.
void fVolumeGrid::readData()
{
    win.series.loadFenShi(win.code);
    win.visibleCount = 240;
    win.beginIndex = 0;
    maxVolume = 0.0;
    win.endIndex = int(win.series.bars.size());
}

void fVolumeGrid::paintEvent(QPaintEvent *event)
{
    AutoGrid::paintEvent(event);
    readData();
    fill_pane(this, true);
    drawRightBorder();
    drawHGrid();

    const VolumeScale scale = volume_scale(win.series.bars, win.beginIndex, win.endIndex);
    maxVolume = scale.maxVolume;
    volumeUnit = scale.volumeUnit;
    draw_volume_axis(this, scale);

    // No scale without volume.
    if (!(maxVolume > 0))
        return;
    win.candleWidth = px(gridWidth / win.visibleCount);
    // The step keeps its fraction; a rounded one would shift the late minutes by many pixels. At a
    // gridWidth of 600 it is 2.5.
    const float step = float(gridWidth / win.visibleCount);
    const double perVolume = gridHeight / maxVolume;
    QPainter painter(this);
    painter.setPen(QPen(QColor(192, 192, 0), 1));
    for (int i = win.beginIndex; i < win.endIndex; ++i) {
        const double x = leftMargin + step * 0.5 + step * (i - win.beginIndex);
        // Volumes are divided by volumeUnit before perVolume is applied, as drawVolumeMA also
        // does.
        const int64_t v = volume_int(win.series.bars[i].volume / volumeUnit);
        painter.drawLine(QLineF(x, widgetHeight - v * perVolume - bottomMargin, x, widgetHeight - bottomMargin));
    }
}

void fVolumeGrid::drawVolumeMA(int period)
{
    // Just the 5 and 10 minute averages have a field; another period draws nothing.
    double KLINE_DATA::*field = period == 5 ? &KLINE_DATA::volMa1 : period == 10 ? &KLINE_DATA::volMa2 : nullptr;
    if (!field || !(maxVolume > 0))
        return;
    const double step = gridWidth / win.visibleCount;
    const double perVolume = gridHeight / maxVolume;
    QPolygon line;
    for (int i = win.beginIndex; i < win.endIndex; ++i) {
        const double v = win.series.bars[i].*field;
        // A zero average is left out, so the line joins the points on either side of it.
        if (v != 0)
            line << QPoint(px(win.candleWidth * 0.5 + leftMargin + (i - win.beginIndex) * step),
                           px(widgetHeight - (v / volumeUnit) * perVolume - bottomMargin));
    }
    QPainter painter(this);
    painter.setPen(period == 5 ? QColor(Qt::white) : QColor(Qt::yellow));
    painter.drawPolyline(line);
}
