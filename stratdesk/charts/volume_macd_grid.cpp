#include "volume_macd_grid.h"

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
    for (int i = std::max(begin, 0); i < stop; ++i)
        if (s.bars[i].date > s.lastBarDate)
            return i;
    return stop;
}

void draw_title(AutoGrid *pane, const QString &text)
{
    QPainter painter(pane);
    painter.setPen(Qt::white);
    painter.drawText(pane->leftMargin + 2, pane->textHeight - 3, text);
}

QString vol_title() { return QString::asprintf("VOL(%d,%d)", g_vol_m1, g_vol_m2); }
QString macd_title() { return QString::asprintf("MACD(%d,%d,%d)", g_macd_n1, g_macd_n2, g_macd_n3); }

int candle_width(double step)
{
    const int s = px(step);
    return std::max(3, px(s - 0.2 * s));
}

}  // namespace

kVolumeGrid::kVolumeGrid(QWidget *parent) : AutoGrid(parent)
{
    loadVolParams();
    paramButton = make_param_button(this);
    connect(paramButton, &QPushButton::clicked, this, &kVolumeGrid::OnClickedButton1);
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
    saveVolParams();
}

void kVolumeGrid::readData()
{
    win.series.loadDay(win.code, 0);
    win.reset();
    maxVolume = 0.0;
}

int kVolumeGrid::drawEnd() const { return draw_end(win.series, win.beginIndex, win.endIndex); }

void kVolumeGrid::OnClickedButton1()
{
    qDebug() << "--------------------------------------------------";
    paramDialog->show();
}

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

void kVolumeGrid::calcVolumeRange()
{
    const VolumeScale s = volume_scale(win.series.bars, win.beginIndex, win.endIndex);
    maxVolume = s.maxVolume;
    volumeUnit = s.volumeUnit;
}

void kVolumeGrid::drawVolumeTitle() { draw_title(this, vol_title()); }

void kVolumeGrid::drawVolumeAxis()
{
    calcVolumeRange();
    VolumeScale s;
    s.maxVolume = maxVolume;
    s.volumeUnit = volumeUnit;
    draw_volume_axis(this, s);
}

void kVolumeGrid::drawVolumeBars()
{
    // A window without volume has no scale.
    if (!(maxVolume > 0) || win.visibleCount <= 0)
        return;
    const double step = gridWidth / win.visibleCount;
    const double scale = gridHeight / maxVolume;
    win.candleWidth = candle_width(step);
    QPainter painter(this);
    const int base = widgetHeight - bottomMargin;
    for (int i = std::max(win.beginIndex, 0); i < drawEnd(); ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        const QColor colour = b.close < b.open ? QColor(85, 252, 252) : QColor(Qt::red);
        const int64_t v = volume_int(b.volume / volumeUnit);
        const int top = px(widgetHeight - v * scale - bottomMargin);
        const double x = leftMargin + (i - win.beginIndex) * step;
        if (b.open > b.close) {
            painter.setPen(QPen(colour, win.candleWidth, Qt::SolidLine, Qt::FlatCap));
            const int cx = px(win.candleWidth * 0.5 + x);
            painter.drawLine(cx, top, cx, base);
        } else {
            painter.setPen(QPen(colour, 1));
            const int left = px(x), right = px(x + win.candleWidth);
            painter.drawLine(left, top, right, top);
            painter.drawLine(right, top, right, base);
            painter.drawLine(right, base, left, base);
            painter.drawLine(left, base, left, top);
        }
    }
}

void kVolumeGrid::drawVolumeMA(int period)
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
    for (int i = std::max(win.beginIndex, 0); i < drawEnd(); ++i) {
        const double v = win.series.bars[i].*field;
        if (v != 0)
            line << QPoint(px(win.candleWidth * 0.5 + leftMargin + (i - win.beginIndex) * step),
                           px(widgetHeight - (v / volumeUnit) * scale - bottomMargin));
    }
    QPainter painter(this);
    painter.setPen(colour);
    painter.drawPolyline(line);
}

void kVolumeGrid::paintEvent(QPaintEvent *event)
{
    AutoGrid::paintEvent(event);
    readData();
    fill_pane(this, false);
    drawVolumeTitle();
    drawRightBorder();
    drawHGrid();
    if (win.series.bars.empty())
        return;
    drawVolumeAxis();
    drawVolumeBars();
    drawVolumeMA(5);
    drawVolumeMA(10);
}

macdGrid::macdGrid(QWidget *parent) : AutoGrid(parent)
{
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

void macdGrid::drawMacdTitle() { draw_title(this, macd_title()); }

void macdGrid::drawMacdAxis()
{
    calcMacdRange();
    if (hGridCount <= 0 || !(gridHeight > 0))
        return;
    QPainter painter(this);
    painter.setPen(Qt::red);
    const double step = (macdMax - macdMin) / hGridCount;
    const double s = (macdMax - macdMin) / gridHeight;
    int k = 0;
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
    for (int j = 0; j <= rows && step * j < macdMax; ++j)
        level(step * j, px(widgetHeight - bottomMargin - rowSpacing * j - k));
    for (int j = 0; j <= rows && macdMin < -step * j; ++j)
        level(-step * j, px(widgetHeight - bottomMargin + rowSpacing * j - k));
}

void macdGrid::drawMacdBars()
{
    if (win.visibleCount <= 0)
        return;
    const double step = gridWidth / win.visibleCount;
    const double scale = gridHeight / macdRange;
    auto y = [&](double v) { return px(widgetHeight - (v - macdMin) * scale - bottomMargin); };
    win.candleWidth = candle_width(step);
    QPainter painter(this);
    for (int i = std::max(win.beginIndex, 0); i < drawEnd(); ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        painter.setPen(QPen(b.close < b.open ? QColor(85, 252, 252) : QColor(Qt::red), 1));
        const int x = px(win.candleWidth * 0.5 + leftMargin + (i - win.beginIndex) * step);
        painter.drawLine(x, y(0), x, y(b.macd));
    }
}

void macdGrid::drawMacdLine(int which)
{
    if (win.visibleCount <= 0)
        return;
    const double step = gridWidth / win.visibleCount;
    win.candleWidth = candle_width(step);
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
    for (int i = std::max(win.beginIndex, 0); i < drawEnd(); ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        if (b.close != 0)
            line << QPoint(px(win.candleWidth * 0.5 + leftMargin + (i - win.beginIndex) * step),
                           px(widgetHeight - (b.*field - macdMin) * scale - bottomMargin));
    }
    QPainter painter(this);
    painter.setPen(colour);
    painter.drawPolyline(line);
}

void macdGrid::paintEvent(QPaintEvent *event)
{
    AutoGrid::paintEvent(event);
    readData();
    fill_pane(this, false);
    drawMacdTitle();
    drawRightBorder();
    drawMacdAxis();
    drawMacdBars();
    drawMacdLine(5);
    drawMacdLine(10);
}
