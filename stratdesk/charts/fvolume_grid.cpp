#include "fvolume_grid.h"

#include "chart_draw.h"

#include <QPainter>

fVolumeGrid::fVolumeGrid(QWidget *parent) : AutoGrid(parent), code(QStringLiteral("399300"))
{
    setRightReserve(0);
    setMinRowSpacing(15.0);
    readData();
    setBottomMargin(0);
    setTopMargin(0);
}

void fVolumeGrid::readData()
{
    series.loadFenShi(code);
    visibleCount = 240;
    beginIndex = 0;
    maxVolume = 0.0;
    endIndex = int(series.bars.size());
}

void fVolumeGrid::paintEvent(QPaintEvent *event)
{
    AutoGrid::paintEvent(event);
    readData();
    fill_pane(this, true);
    drawRightBorder();
    drawHGrid();

    const VolumeScale scale = volume_scale(series.bars, beginIndex, endIndex);
    maxVolume = scale.maxVolume;
    volumeUnit = scale.volumeUnit;
    draw_volume_axis(this, scale);

    // No scale without volume.
    if (!(maxVolume > 0))
        return;
    candleWidth = px(gridWidth / visibleCount);
    const float step = float(gridWidth / visibleCount);
    const double perVolume = gridHeight / maxVolume;
    QPainter painter(this);
    painter.setPen(QPen(QColor(192, 192, 0), 1));
    for (int i = beginIndex; i < endIndex; ++i) {
        const double x = leftMargin + step * 0.5 + step * (i - beginIndex);
        const int64_t v = int64_t(series.bars[i].volume / volumeUnit);
        painter.drawLine(QLineF(x, widgetHeight - v * perVolume - bottomMargin, x, widgetHeight - bottomMargin));
    }
}

void fVolumeGrid::drawVolumeMA(int period)
{
    double KLINE_DATA::*field = period == 5 ? &KLINE_DATA::volMa1 : period == 10 ? &KLINE_DATA::volMa2 : nullptr;
    if (!field || !(maxVolume > 0))
        return;
    const double step = gridWidth / visibleCount;
    const double perVolume = gridHeight / maxVolume;
    QPolygon line;
    for (int i = beginIndex; i < endIndex; ++i) {
        const double v = series.bars[i].*field;
        if (v != 0)
            line << QPoint(px(candleWidth * 0.5 + leftMargin + (i - beginIndex) * step),
                           px(widgetHeight - (v / volumeUnit) * perVolume - bottomMargin));
    }
    QPainter painter(this);
    painter.setPen(period == 5 ? QColor(Qt::white) : QColor(Qt::yellow));
    painter.drawPolyline(line);
}
