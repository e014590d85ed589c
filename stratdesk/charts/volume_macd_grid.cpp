/*
 * Draws the daily volume pane and the daily MACD pane under the candles. Each paint reloads the
 * day series, resets the visible window, works out the value range and candle width, and then
 * hands the drawing to drawLayer with a key of what the picture depends on. The range and width
 * are stored in the pane because axis, bars and lines must share one scale. The parameter dialogs
 * write to globals that the titles and indicator passes read, and their signal leads back here to
 * move the button and repaint.
 */
#include "volume_macd_grid.h"

#include "bar_batch.h"
#include "chart_draw.h"
#include "chart_params.h"
#include "param_dialogs.h"

#include <QDebug>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace {

const char kButtonStyle[] =
    "background-color:black;color: rgb(192, 192, 192);font-family:'宋体';font-size:13px;";

// The pane becomes the parent and so owns the button; the height is the pane's textHeight at the
// time of the call.
QPushButton *make_param_button(AutoGrid *pane)
{
    QPushButton *button = new QPushButton(QStringLiteral("修改参数"), pane);
    button->setFixedWidth(60);
    button->setFixedHeight(pane->textHeight);
    button->setStyleSheet(QString::fromUtf8(kButtonStyle));
    return button;
}

// One past the last bar a day pane draws: the window's end, the last real bar (projected days
// carry no volume or MACD) and the first bar dated after the last real day.
int draw_end(const KLineSeries &s, int begin, int end)
{
    int stop = std::min({end, int(s.bars.size()), int(s.realBars)});
    // This test finds bars dated after the last real day. A projected bar dated 0 passes it, so
    // there only realBars ends the range.
    for (int i = std::max(begin, 0); i < stop; ++i)
        if (s.bars[i].date > s.lastBarDate)
            return i;
    return stop;
}

void draw_title(QPainter &painter, AutoGrid *pane, const QString &text)
{
    painter.setPen(Qt::white);
    painter.drawText(pane->leftMargin + 2, pane->textHeight - 3, text);
}

QString vol_title() { return QString::asprintf("VOL(%d,%d)", g_vol_m1, g_vol_m2); }
QString macd_title() { return QString::asprintf("MACD(%d,%d,%d)", g_macd_n1, g_macd_n2, g_macd_n3); }

// Leaves a fifth of the slot as a gap: a slot of 10 pixels gives a candle of 8. Below 3 pixels the
// width is held at 3, so in a slot of 2 neighbouring candles overlap.
int candle_width(double step)
{
    const int s = px(step);
    return std::max(3, px(s - 0.2 * s));
}

}  // namespace

kVolumeGrid::kVolumeGrid(QWidget *parent) : AutoGrid(parent)
{
    // Loaded first, because the dialog's constructor copies the globals into its boxes and
    // readData builds the averages from them.
    loadVolParams();
    paramButton = make_param_button(this);
    connect(paramButton, &QPushButton::clicked, this, &kVolumeGrid::OnClickedButton1);
    // Without a parent the dialog is a window of its own, and Qt does not delete it with the pane;
    // the destructor does.
    paramDialog = new reset_vol_para_Dlg(nullptr);
    paramDialog->hide();
    connect(paramDialog, &reset_vol_para_Dlg::updateView, this, &kVolumeGrid::updateView);
    setMinRowSpacing(15.0);
    readData();
    bottomMargin = 0;
}

kVolumeGrid::~kVolumeGrid()
{
    delete paramDialog;
    // The volume dialog changes only the globals, so they are saved here, when the pane goes.
    saveVolParams();
}

void kVolumeGrid::readData()
{
    win.series.loadDay(win.code, 0);
    win.reset();
    // A zero maximum makes the drawing methods return early until calcVolumeRange has run, which
    // it does not for an empty series.
    maxVolume = 0.0;
}

int kVolumeGrid::drawEnd() const { return draw_end(win.series, win.beginIndex, win.endIndex); }

void kVolumeGrid::OnClickedButton1()
{
    qDebug() << "--------------------------------------------------";
    // show() does not block, so the pane repaints behind the dialog while a value is being
    // changed.
    paramDialog->show();
}

// The button stands right after the title, whose width changes with the digits, as from VOL(5,10)
// to VOL(5,100), so it is moved before the repaint.
void kVolumeGrid::updateView()
{
    placeParamButton();
    update();
}

void kVolumeGrid::placeParamButton()
{
    const int w = fontMetrics().horizontalAdvance(vol_title() + QLatin1Char(' '));
    paramButton->move(leftMargin + 4 + w, 0);
}

void kVolumeGrid::resizeEvent(QResizeEvent *event)
{
    AutoGrid::resizeEvent(event);
    placeParamButton();
}

// maxVolume is counted in volumeUnit, so a volume must be divided by the unit before it is
// multiplied by the pixel scale.
void kVolumeGrid::calcVolumeRange()
{
    const VolumeScale s = volume_scale(win.series.bars, win.beginIndex, win.endIndex);
    maxVolume = s.maxVolume;
    volumeUnit = s.volumeUnit;
}

void kVolumeGrid::drawVolumeTitle(QPainter &painter) { draw_title(painter, this, vol_title()); }

void kVolumeGrid::drawVolumeAxis(QPainter &painter)
{
    VolumeScale s;
    s.maxVolume = maxVolume;
    s.volumeUnit = volumeUnit;
    draw_volume_axis(painter, this, s);
}

// Needs the range from calcVolumeRange. The width is shared by bars and averages, which keeps the
// lines on the candle centres.
void kVolumeGrid::placeBars()
{
    if (!(maxVolume > 0) || win.visibleCount <= 0)
        return;
    win.candleWidth = candle_width(gridWidth / win.visibleCount);
}

void kVolumeGrid::drawVolumeBars(QPainter &painter)
{
    // A window without volume has no scale.
    if (!(maxVolume > 0) || win.visibleCount <= 0)
        return;
    const double step = gridWidth / win.visibleCount;
    // Pixels per unit: grid height 100 and a maximum of 50 give 2, so with a unit of 1000 a volume
    // of 25000 is 25 units and 50 pixels high.
    const double scale = gridHeight / maxVolume;
    BarBatch batch(painter);
    // A falling bar is a single line as thick as the candle, and the flat cap keeps it from
    // reaching past its top and base. A rising bar is an outline of four thin lines.
    const int falling = batch.addStyle(QPen(QColor(85, 252, 252), win.candleWidth, Qt::SolidLine, Qt::FlatCap));
    const int rising = batch.addStyle(QPen(QColor(Qt::red), 1));
    const int base = widgetHeight - bottomMargin;
    const int end = drawEnd();
    // The loop starts at bar 0 at the earliest, but x still counts from beginIndex: with a begin
    // of -3, bar 0 is drawn three steps in from the left.
    for (int i = std::max(win.beginIndex, 0); i < end; ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        const int64_t v = volume_int(b.volume / volumeUnit);
        const int top = px(widgetHeight - v * scale - bottomMargin);
        const double x = leftMargin + (i - win.beginIndex) * step;
        const int cx = px(win.candleWidth * 0.5 + x);
        const int left = px(x), right = px(x + win.candleWidth);
        // Open above close is the falling colour; an equal pair draws as rising.
        if (b.open > b.close) {
            batch.line(falling, cx, top, cx, base);
        } else {
            batch.line(rising, left, top, right, top);
            batch.line(rising, right, top, right, base);
            batch.line(rising, right, base, left, base);
            batch.line(rising, left, base, left, top);
        }
        batch.endBar();
    }
}

// 5 and 10 only choose the first or second average and its colour; the lengths are g_vol_m1 and
// g_vol_m2.
void kVolumeGrid::drawVolumeMA(QPainter &painter, int period)
{
    double KLINE_DATA::*field = nullptr;
    QColor colour;
    if (period == 5) {
        field = &KLINE_DATA::volMa1;
        colour = Qt::white;
    } else if (period == 10) {
        field = &KLINE_DATA::volMa2;
        colour = Qt::yellow;
    } else {
        return;
    }
    if (!(maxVolume > 0) || win.visibleCount <= 0)
        return;
    const double step = gridWidth / win.visibleCount;
    const double scale = gridHeight / maxVolume;
    QPolygon line;
    for (int i = std::max(win.beginIndex, 0), end = drawEnd(); i < end; ++i) {
        const double v = win.series.bars[i].*field;
        // A zero means that no average was written for this bar. Skipping it starts the line at
        // the first real value instead of on the base line.
        if (v != 0)
            line << QPoint(px(win.candleWidth * 0.5 + leftMargin + (i - win.beginIndex) * step),
                           px(widgetHeight - (v / volumeUnit) * scale - bottomMargin));
    }
    painter.setPen(colour);
    painter.drawPolyline(line);
}

void kVolumeGrid::paintEvent(QPaintEvent *event)
{
    AutoGrid::paintEvent(event);
    // The order matters: loading clears the window and the maximum, the range needs the window,
    // and the candle width needs the range.
    readData();
    const bool bars = !win.series.bars.empty();
    if (bars) {
        calcVolumeRange();
        placeBars();
    }
    PaneKey key = layerKey();
    // The title shows both lengths, so they belong in the key. Anything else the lambda comes to
    // depend on must go in too, or the old picture stays.
    key << g_vol_m1 << g_vol_m2;
    QPainter painter(this);
    drawLayer(painter, key, [this, bars](QPainter &layerPainter) {
        drawVolumeTitle(layerPainter);
        drawRightBorder(layerPainter);
        drawHGrid(layerPainter);
        if (bars) {
            drawVolumeAxis(layerPainter);
            drawVolumeBars(layerPainter);
            drawVolumeMA(layerPainter, 5);
            drawVolumeMA(layerPainter, 10);
        }
    });
}

macdGrid::macdGrid(QWidget *parent) : AutoGrid(parent)
{
    // As in the volume pane, the parameters must be there before the dialog copies them and before
    // the first load uses them.
    loadMacdParams();
    paramButton = make_param_button(this);
    connect(paramButton, &QPushButton::clicked, this, &macdGrid::OnClickedButton1);
    paramDialog = new reset_macd_para_Dlg(nullptr);
    paramDialog->hide();
    connect(paramDialog, &reset_macd_para_Dlg::updateView, this, &macdGrid::updateView);
    setMinRowSpacing(15.0);
    readData();
}

macdGrid::~macdGrid()
{
    delete paramDialog;
    saveMacdParams();
}

void macdGrid::readData()
{
    win.series.loadDay(win.code, 0);
    win.reset();
    macdRange = 0.0;
}

int macdGrid::drawEnd() const { return draw_end(win.series, win.beginIndex, win.endIndex); }

void macdGrid::OnClickedButton1()
{
    qDebug() << "--------------------------------------------------";
    paramDialog->show();
}

void macdGrid::updateView()
{
    placeParamButton();
    update();
}

void macdGrid::placeParamButton()
{
    const int w = fontMetrics().horizontalAdvance(macd_title());
    paramButton->move(leftMargin + 4 + w, 0);
}

void macdGrid::resizeEvent(QResizeEvent *event)
{
    AutoGrid::resizeEvent(event);
    placeParamButton();
}

// Zero is always inside the range: the maximum starts at 0 and a positive minimum is pulled down
// to 0, so values from 0.2 to 0.5 give a range of 0.5. With no bars or only zeros the range
// becomes 1, so that the scale never divides by 0.
void macdGrid::calcMacdRange()
{
    macdRange = 0;
    macdMax = 0;
    macdMin = 100000.0;
    const int end = drawEnd();
    if (std::max(win.beginIndex, 0) >= end) {
        macdMin = 0;
        macdRange = 1.0;
        return;
    }
    for (int i = std::max(win.beginIndex, 0); i < end; ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        macdMax = std::max({macdMax, b.dif, b.dea, b.macd});
        macdMin = std::min({macdMin, b.dif, b.dea, b.macd});
    }
    if (macdMin > 0)
        macdMin = 0;
    macdRange = macdMax - macdMin;
    if (macdRange == 0)
        macdRange = 1.0;
}

void macdGrid::drawMacdTitle(QPainter &painter) { draw_title(painter, this, macd_title()); }

void macdGrid::drawMacdAxis(QPainter &painter)
{
    if (hGridCount <= 0 || !(gridHeight > 0))
        return;
    painter.setPen(Qt::red);
    const double step = (macdMax - macdMin) / hGridCount;
    const double s = (macdMax - macdMin) / gridHeight;
    int k = 0;
    // Counts the pixel rows from the bottom up to the zero level. For a minimum of -1, a maximum
    // of 3 and a grid height of 256, one row is worth 1/64, so k becomes 64.
    while (k < gridHeight && macdMin + s * k < 0)
        ++k;
    const int x0 = widgetWidth - rightMargin;
    const int half = (textHeight - 4) / 2;
    auto level = [&](double value, int y) {
        painter.setPen(Qt::red);
        draw_scale_label(painter, x0, y, half, labelWidth - 2, QString::asprintf("%.2f", value) + QLatin1Char(' '));
        QPen dotted(QColor(Qt::red));
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.drawLine(leftMargin, y, widgetWidth - rightMargin, y);
        painter.setPen(Qt::red);
        painter.drawLine(x0 + 1, y, x0 + 6, y);
    };
    // A flat scale has only its zero level; the row count bounds both passes.
    const int rows = hGridCount + 1;
    // One row per step upwards from zero. In the same example with 4 rows the step is 1: 1 and 2
    // get a level, while 3, equal to the maximum, does not.
    for (int j = 0; j <= rows && step * j < macdMax; ++j)
        level(step * j, px(widgetHeight - bottomMargin - rowSpacing * j - k));
    for (int j = 0; j <= rows && macdMin < -step * j; ++j)
        level(-step * j, px(widgetHeight - bottomMargin + rowSpacing * j - k));
}

// Unlike the volume pane, this does not depend on the range, which is never 0 after calcMacdRange.
void macdGrid::placeBars()
{
    if (win.visibleCount > 0)
        win.candleWidth = candle_width(gridWidth / win.visibleCount);
}

void macdGrid::drawMacdBars(QPainter &painter)
{
    if (win.visibleCount <= 0)
        return;
    const double step = gridWidth / win.visibleCount;
    const double scale = gridHeight / macdRange;
    // Puts macdMin on the bottom edge of the grid, so y(0) is the line from which positive bars
    // rise and negative ones hang.
    auto y = [&](double v) { return px(widgetHeight - (v - macdMin) * scale - bottomMargin); };
    BarBatch batch(painter);
    const int falling = batch.addStyle(QPen(QColor(85, 252, 252), 1));
    const int rising = batch.addStyle(QPen(QColor(Qt::red), 1));
    const int end = drawEnd();
    for (int i = std::max(win.beginIndex, 0); i < end; ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        const int x = px(win.candleWidth * 0.5 + leftMargin + (i - win.beginIndex) * step);
        // The colour follows the day's candle, not the sign of the MACD value: a positive bar on a
        // falling day is drawn in the falling colour. An equal open and close counts as rising.
        batch.line(b.close < b.open ? falling : rising, x, y(0), x, y(b.macd));
        batch.endBar();
    }
}

// 5 selects dif in white and 10 selects dea in yellow; neither is a period, and other values draw
// nothing.
void macdGrid::drawMacdLine(QPainter &painter, int which)
{
    if (win.visibleCount <= 0)
        return;
    const double step = gridWidth / win.visibleCount;
    double KLINE_DATA::*field = nullptr;
    QColor colour;
    if (which == 5) {
        field = &KLINE_DATA::dif;
        colour = Qt::white;
    } else if (which == 10) {
        field = &KLINE_DATA::dea;
        colour = Qt::yellow;
    } else {
        return;
    }
    const double scale = gridHeight / macdRange;
    QPolygon line;
    for (int i = std::max(win.beginIndex, 0), end = drawEnd(); i < end; ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        // The close is tested rather than the value, since dif and dea may well be 0 on a real
        // bar; only a bar without a close is skipped.
        if (b.close != 0)
            line << QPoint(px(win.candleWidth * 0.5 + leftMargin + (i - win.beginIndex) * step),
                           px(widgetHeight - (b.*field - macdMin) * scale - bottomMargin));
    }
    painter.setPen(colour);
    painter.drawPolyline(line);
}

void macdGrid::paintEvent(QPaintEvent *event)
{
    AutoGrid::paintEvent(event);
    readData();
    // Called for an empty series as well, because the axis and bars below are drawn without a
    // check and need a usable range.
    calcMacdRange();
    placeBars();
    PaneKey key = layerKey();
    key << g_macd_n1 << g_macd_n2 << g_macd_n3;
    QPainter painter(this);
    drawLayer(painter, key, [this](QPainter &layerPainter) {
        drawMacdTitle(layerPainter);
        drawRightBorder(layerPainter);
        drawMacdAxis(layerPainter);
        drawMacdBars(layerPainter);
        drawMacdLine(layerPainter, 5);
        drawMacdLine(layerPainter, 10);
    });
}
