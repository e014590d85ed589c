/*
 * Draws a daily candlestick pane on a linear or logarithmic price scale, with a cross-hair driven
 * by mouse or keys. A paint reloads the bars, finds the price range, sizes the candles, draws the
 * keyed layer of grid, axis and bars, and then puts the cursor-dependent parts over it. The
 * handlers and the drawing meet in `win`: input changes the position, mode or window there and
 * asks for a repaint. priceToY serves nearly all the drawing and relies on the range that
 * calcPriceRange found for the current window.
 */
#include "kline_grid.h"

#include "bar_batch.h"
#include "chart_draw.h"
#include "chart_params.h"
#include "table_cells.h"

#include <QCursor>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

KLineGrid::KLineGrid(QWidget *parent) : AutoGrid(parent)
{
    // The WELOG dialog keeps its values in para.ini; the passes of the next run start from them.
    loadWelogParams();
    // Move events must arrive without a pressed button, since the cross-hair follows the bare
    // mouse.
    setAttribute(Qt::WA_MouseTracking);
    readData();
}

void KLineGrid::readData()
{
    win.series.loadDay(win.code, 0);
    win.reset();
    // Starting values for a search: a real high lies above 0 and a low is expected below 100000.
    win.highestPrice = 0.0;
    win.lowestPrice = 100000.0;
}

// The distance between neighbouring bars in pixels, fractional. It is 0 when the window shows no
// bars, which drawCursorVLine tests before it walks the columns.
double KLineGrid::barStep() const { return win.visibleCount > 0 ? gridWidth / win.visibleCount : 0.0; }

void KLineGrid::OnClickedButton_para() { qDebug() << "--------------------------------------------------"; }

void KLineGrid::paintEvent(QPaintEvent *event)
{
    AutoGrid::paintEvent(event);
    qDebug() << "KLineGrid::paintEvent(QPaintEvent *event) --------------";
    // Loading comes before any drawing because the range, the candle width and the layer all
    // depend on the bars.
    readData();
    QPainter painter(this);
    if (win.series.bars.empty()) {
        fill_pane(painter, this, false);
        return;
    }
    drawAll(painter);
}

void KLineGrid::resizeEvent(QResizeEvent *event)
{
    AutoGrid::resizeEvent(event);
    // The stored mouse position belongs to the old size, so the cross-hair goes until the next
    // left click.
    win.crossShown = false;
}

void KLineGrid::mouseMoveEvent(QMouseEvent *event)
{
    win.mouseX = qRound(event->localPos().x());
    win.mouseY = qRound(event->localPos().y());
    // Moving the mouse takes the cross-hair back from the keyboard: drawAll then draws it at the
    // pointer with a price tip instead of on a bar's close.
    win.keyMode = false;
    update();
}

void KLineGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        win.crossShown = !win.crossShown;
        update();
    }
    QWidget::mousePressEvent(event);
}

// Gives the index of the bar under the stored mouse position. With leftMargin 50, gridWidth 600
// and 60 visible bars, mouseX 150 is 10 bars after beginIndex. The result is held within the
// window, but for an empty window the lower bound wins, so a caller must check that bars exist
// before using it.
int KLineGrid::barAtMouse() const
{
    int index = win.beginIndex;
    if (gridWidth > 0)
        index = px(win.beginIndex + double(int64_t(win.mouseX - leftMargin) * win.visibleCount) / gridWidth);
    return std::max(std::max(win.beginIndex, 0), std::min(index, win.endIndex - 1));
}

void KLineGrid::keyPressEvent(QKeyEvent *event)
{
    win.keyMode = true;
    // The key moves start from the bar under the mouse, so the index is worked out afresh for each
    // key press.
    win.cursorIndex = gridWidth > 0 ? px((win.mouseX - leftMargin) / gridWidth * win.visibleCount + win.beginIndex) : win.beginIndex;
    // The cursor stays on a bar of the window whatever the mouse did before.
    win.clampCursor();
    const KeyMove move = move_bar_window(event->key(), int(win.series.bars.size()), win.cursorIndex, barStep(), leftMargin,
                                         widgetWidth - rightMargin, win);
    // An Unchanged key ends here; every other result goes on to the base class, after a repaint if
    // something moved.
    if (move == KeyMove::Unchanged)
        return;
    if (move == KeyMove::Moved)
        update();
    QWidget::keyPressEvent(event);
}

// Finds the highest high and lowest low of the window and their bars. It must run before placeBars
// and any priceToY of the same paint, since both divide by this range.
void KLineGrid::calcPriceRange()
{
    win.highestPrice = 0.0;
    win.lowestPrice = 100000.0;
    win.highestIndex = win.lowestIndex = win.beginIndex;
    if (win.beginIndex >= win.endIndex) {
        // An empty window ends with the high at 0, below the low; priceToY then has no zero range
        // to divide by.
        win.lowestPrice = 99000.0;
        return;
    }
    for (int i = std::max(win.beginIndex, 0); i < win.endIndex && i < int(win.series.bars.size()); ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        if (b.high > win.highestPrice) {
            win.highestPrice = b.high;
            win.highestIndex = i;
        }
        if (b.low < win.lowestPrice) {
            win.lowestPrice = b.low;
            win.lowestIndex = i;
        }
    }
    // One percent of room on each side keeps the extreme bars off the edges: 10.00 becomes 10.10.
    // The two values are therefore scale limits, not traded prices.
    win.highestPrice *= 1.01;
    win.lowestPrice *= 0.99;
}

// Converts a price to a y pixel, larger prices being higher up. In linear mode with widgetHeight
// 400, bottomMargin 20, gridHeight 360 and a range of 10 to 20, one unit is 36 pixels and a price
// of 15 lies at 200. A range of zero returns -10, above the pane.
float KLineGrid::priceToY(float price)
{
    if (win.highestPrice - win.lowestPrice == 0)
        return -10.0f;
    if (axisMode != 2) {
        win.pixelsPerPrice = gridHeight / (win.highestPrice - win.lowestPrice);
        return float(widgetHeight - (price - win.lowestPrice) * win.pixelsPerPrice - bottomMargin);
    }
    // A logarithm needs positive numbers, so any other input returns the top of the widget.
    if (win.highestPrice <= 0 || win.lowestPrice <= 0 || price <= 0)
        return 0.0f;
    const double b = widgetHeight - bottomMargin;
    const double t = topMargin;
    // Equal ratios take equal heights here: between 10 and 40, a price of 20 falls in the middle.
    return float(b - (b - t) * (std::log10(price) - std::log10(win.lowestPrice)) /
                         (std::log10(win.highestPrice) - std::log10(win.lowestPrice)) +
                 0.5);
}

void KLineGrid::drawCode(QPainter &painter)
{
    painter.setPen(Qt::white);
    painter.drawText(leftMargin + 2, textHeight - 3, win.code);
}

// Range and candle width are set first because everything after them, inside the layer or over it,
// converts through them. They are computed on every paint, even if the layer itself can be reused.
void KLineGrid::drawAll(QPainter &painter)
{
    calcPriceRange();
    placeBars();
    // The ground, grid, scale and bars change only with the bars, the window, the size and the
    // code; the cursor's date, the trend line, the extremes and the cross-hair are drawn over them.
    PaneKey key = layerKey();
    // The axis mode changes the grid and labels, and markSize the dots. Anything new that the
    // layer draws from has to join the key as well, or a change in it could leave the old picture
    // standing.
    key << axisMode << markSize;
    drawLayer(painter, key, [this](QPainter &layerPainter) {
        drawRightBorder(layerPainter);
        // Evenly spaced rows suit a linear scale; in mode 2 drawPriceAxis sets its own ticks by
        // ratio.
        if (axisMode != 2)
            drawHGrid(layerPainter);
        drawCode(layerPainter);
        drawPriceAxis(layerPainter);
        drawBars(layerPainter);
    });
    drawCursorDate(painter);
    drawTrendLine(painter);
    drawExtremes(painter);
    if (win.crossShown) {
        if (!win.keyMode) {
            drawMouseCross(painter);
        } else {
            drawCursorVLine(painter);
            drawCursorHLine(painter);
        }
    }
}

// Labels the right-hand scale for modes 0 and 2 and leaves any other mode without labels.
void KLineGrid::drawPriceAxis(QPainter &painter)
{
    painter.setPen(Qt::red);
    const int x0 = widgetWidth - rightMargin;
    const int half = (textHeight - 4) / 2;
    const int n = hGridCount;
    auto label = [&](float price, int y) {
        draw_scale_label(painter, x0, y, half, labelWidth - 2,
                         format_price_ref(win.code, price, float(win.highestPrice)) + QLatin1Char(' '));
    };
    if (axisMode == 0) {
        if (n >= 1) {
            // The inner grid rows are labelled, not the bottom and top edges. A row's price is a
            // fraction of the range and its position a multiple of rowSpacing, so both must count
            // from the bottom.
            for (int i = 1; i < n; ++i)
                label(float(win.lowestPrice + (win.highestPrice - win.lowestPrice) / n * i),
                      px(widgetHeight - bottomMargin - rowSpacing * i));
        } else {
            label(float(win.lowestPrice), widgetHeight - bottomMargin);
            label(float(win.highestPrice), topMargin);
        }
        return;
    }
    if (axisMode != 2)
        return;
    // No logarithm of a price of 0 or less, and no ratio from a grid without rows.
    if (win.lowestPrice <= 0 || win.highestPrice <= 0 || n <= 0)
        return;
    // The ratio between neighbouring rows that would divide the range into n equal parts on a
    // logarithmic scale.
    const double r = std::pow(10.0, (std::log10(win.highestPrice) - std::log10(win.lowestPrice)) / n);
    if (!(r > 1))
        return;
    // Cut to hundredths and raised by 0.01: a ratio of 1.034 becomes 1.04.
    const float r2 = float(int(r * 100)) / 100 + 0.01f;
    if (r2 <= 1)
        return;
    float v = float(win.highestPrice);
    int m = 0;
    // Counts how many divisions take the high down to the low or below. From 12 to 10 at 1.04 that
    // is 5, so the labels run from 12 / 1.04^4, about 10.26, up to 12. The limit of 5001 bounds
    // the loop for an extreme range.
    while (v > win.lowestPrice && m < 5001) {
        v /= r2;
        ++m;
    }
    for (int j = m - 1; j >= 0; --j) {
        const float price = float(win.highestPrice / std::pow(double(r2), j));
        const int y = px(priceToY(price));
        painter.setPen(QPen(QColor(255, 0, 0)));
        painter.drawLine(x0 + 1, y, x0 + 6, y);
        label(price, y);
    }
}

void KLineGrid::placeBars()
{
    if (win.beginIndex < 0)
        return;
    // Set here as well as in priceToY because the logarithmic branch there leaves it alone, and
    // drawPriceTip reads it.
    if (win.highestPrice != win.lowestPrice)
        win.pixelsPerPrice = gridHeight / (win.highestPrice - win.lowestPrice);
    const int s = px(barStep());
    // A fifth of the step is left as a gap: a step of 10 gives a candle of 8. Very narrow steps
    // still get 3 pixels.
    win.candleWidth = std::max(3, px(s - 0.2 * s));
}

// Queues the shapes of each visible bar in a batch, styled by whether it fell, stayed level or
// rose. It needs the price range and candle width of the current paint.
void KLineGrid::drawBars(QPainter &painter)
{
    if (win.beginIndex < 0)
        return;
    const int d = markSize;
    // One style per shape of a bar, in the order a bar draws them.
    BarBatch batch(painter);
    // The order in which styles are added is the order within a bar, so it decides what covers
    // what. The rising wick precedes the rising body, whose black fill hides the part of the wick
    // inside it.
    const int redMark = batch.addStyle(QColor(176, 0, 0), Qt::red);
    const int blueMark = batch.addStyle(QColor(0, 0, 255), Qt::blue);
    const QColor falling(85, 252, 252), level(255, 255, 255), rising(Qt::red);
    // A falling body is one thick vertical line. The flat cap keeps its length equal to the
    // distance from open to close; another cap would lengthen it.
    const int fallingBody = batch.addStyle(QPen(falling, win.candleWidth, Qt::SolidLine, Qt::FlatCap));
    const int fallingWick = batch.addStyle(QPen(falling, 1));
    const int levelLines = batch.addStyle(QPen(level, 1));
    const int risingWick = batch.addStyle(QPen(rising, 1));
    const int risingBody = batch.addStyle(QPen(rising, 1), Qt::black);
    const int end = std::min(win.endIndex, int(win.series.bars.size()));
    for (int i = win.beginIndex; i < end; ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        const double lx = leftX(i);
        const double rx = lx + win.candleWidth;
        const double cx = centreX(i);
        const int xm = px(cx);
        const int yh = px(priceToY(float(b.high)));
        // Both dots can appear over one bar without overlapping: with d = 6 the red one starts 18
        // pixels above the high and the blue one 12.
        if (b.redMark == 1)
            batch.ellipse(redMark, QRect(xm - d / 2, yh - 3 * d, d, d));
        if (b.blueMark == 1)
            batch.ellipse(blueMark, QRect(xm - d / 2, yh - 2 * d, d, d));
        const double yOpen = priceToY(float(b.open));
        const double yClose = priceToY(float(b.close));
        const double yHigh = priceToY(float(b.high));
        const double yLow = priceToY(float(b.low));
        if (b.open > b.close) {
            int top = px(yOpen), bottom = px(yClose);
            // An open and close that round to the same pixel still get a body one pixel long.
            if (bottom < top + 1)
                bottom = top + 1;
            batch.line(fallingBody, px(cx), top, px(cx), bottom);
            batch.line(fallingWick, px(cx), px(yHigh), px(cx), px(yLow));
        } else if (b.open == b.close) {
            batch.line(levelLines, px(lx), px(yOpen), px(rx), px(yOpen));
            if (b.high != b.low)
                batch.line(levelLines, px(cx), px(yHigh), px(cx), px(yLow));
        } else {
            batch.line(risingWick, px(cx), px(yHigh), px(cx), px(yLow));
            // The close lies above the open on screen, so the height is negative and the rectangle
            // extends upwards: an open at 200 and a close at 164 give -36.
            batch.rect(risingBody, QRect(px(lx), px(yOpen), px(rx - lx), px(yClose - yOpen)));
        }
        batch.endBar();
    }
}

// Uses the live pointer position rather than the stored one, so the date appears without the
// cross-hair and before any move event. Between two candles no date is shown.
void KLineGrid::drawCursorDate(QPainter &painter)
{
    if (win.beginIndex < 0)
        return;
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (cursor.y() < topMargin || cursor.y() > widgetHeight - bottomMargin)
        return;
    const int end = std::min(win.endIndex, int(win.series.bars.size()));
    for (int i = win.beginIndex; i < end; ++i) {
        const double lx = leftX(i);
        if (cursor.x() >= px(lx) && cursor.x() <= px(lx + win.candleWidth)) {
            painter.setPen(Qt::white);
            painter.drawText(cursor.x(), widgetHeight, QString::number(win.series.bars[i].date));
        }
    }
}

void KLineGrid::drawTrendLine(QPainter &painter)
{
    if (win.beginIndex < 0)
        return;
    const int end = std::min(win.endIndex, int(win.series.bars.size()));
    // Trend line from the last marked day before the last real bar through its close.
    int a = -1, last = -1;
    // Both dates are looked for inside the window alone; if either bar is scrolled out, no line is
    // drawn.
    for (int i = win.beginIndex; i < end; ++i) {
        if (win.series.bars[i].date == win.series.lastBarDate)
            a = i;
        if (win.series.bars[i].date == win.series.lastCachedDate)
            last = i;
    }
    if (a >= 0) {
        auto marked = [&](int i) { return win.series.bars[i].redMark == 1 || win.series.bars[i].blueMark == 1; };
        // With no marked bar before `a`, the line starts from bar 0.
        int s0 = 0;
        for (int i = a - 1; i > 0; --i) {
            if (marked(i)) {
                s0 = i;
                break;
            }
        }
        int e = 0;
        for (int i = a; i < end; ++i) {
            if (marked(i)) {
                e = i;
                break;
            }
        }
        // One bar has no slope.
        if (last >= 0 && a != s0) {
            // From a high of 10 at bar 10 to a close of 12 at bar 20 the slope is 0.2 per bar;
            // carried on to a marked bar 25, the line ends at 13. It is yellow when that end is at
            // or above the starting high, green when below.
            const float slope = float((win.series.bars[a].close - win.series.bars[s0].high) / (a - s0));
            const float p = float(win.series.bars[a].close + (e - a) * slope);
            painter.setPen(QPen(p >= win.series.bars[s0].high ? QColor(Qt::yellow) : QColor(Qt::green), 2));
            painter.drawLine(px(centreX(s0)), px(priceToY(float(win.series.bars[s0].high))), px(centreX(e)),
                             px(priceToY(p)));
        }
    }
}

// Writes the price beside the highest and lowest bar, read from the bars themselves because the
// limits in `win` carry the extra one percent.
void KLineGrid::drawExtremes(QPainter &painter)
{
    if (win.beginIndex < 0)
        return;
    painter.setPen(Qt::white);
    if (win.highestIndex >= 0 && win.highestIndex < int(win.series.bars.size())) {
        const double h = win.series.bars[win.highestIndex].high;
        painter.drawText(px(centreX(win.highestIndex)), px((textHeight - 2) / 2 + priceToY(float(h))),
                         QStringLiteral("←%1").arg(h, 0, 'g'));
    }
    if (win.lowestIndex >= 0 && win.lowestIndex < int(win.series.bars.size())) {
        const double l = win.series.bars[win.lowestIndex].low;
        painter.drawText(px(centreX(win.lowestIndex)), px((textHeight - 2) / 2 + priceToY(float(l))),
                         QStringLiteral("←%1").arg(l, 0, 'g'));
    }
}

void KLineGrid::drawMouseCross(QPainter &painter)
{
    drawMouseHLine(painter);
    drawMouseVLine(painter);
    drawPriceTip(painter);
}

// The edges of the plot count as inside. All three parts of the mouse cross use this test, so they
// appear and vanish together.
static bool inside_area(const AutoGrid *g, int x, int y)
{
    return x >= g->leftMargin && x <= g->widgetWidth - g->rightMargin && y >= g->topMargin &&
           y <= g->widgetHeight - g->bottomMargin;
}

void KLineGrid::drawMouseHLine(QPainter &painter)
{
    if (!inside_area(this, win.mouseX, win.mouseY))
        return;
    painter.setPen(QPen(QColor(QStringLiteral("#FFFFFF")), 1));
    painter.drawLine(leftMargin, win.mouseY, widgetWidth - rightMargin, win.mouseY);
}

void KLineGrid::drawMouseVLine(QPainter &painter)
{
    if (!inside_area(this, win.mouseX, win.mouseY))
        return;
    painter.setPen(QPen(QColor(QStringLiteral("#FFFFFF")), 1));
    painter.drawLine(win.mouseX, topMargin, win.mouseX, widgetHeight - bottomMargin);
}

void KLineGrid::drawPriceTip(QPainter &painter)
{
    if (!inside_area(this, win.mouseX, win.mouseY))
        return;
    // The inverse of the linear priceToY, measured from the top: with a high of 20 and 36 pixels
    // per unit, 72 pixels below the top margin reads 18.
    double price = win.pixelsPerPrice != 0 ? win.highestPrice - (win.mouseY - topMargin) / win.pixelsPerPrice : win.highestPrice;
    const int b = widgetHeight - bottomMargin;
    if (axisMode == 2 && win.lowestPrice > 0 && win.highestPrice > 0 && topMargin != b) {
        // The logarithmic inverse: the height above the bottom edge, as a share of the plot, is
        // applied to the logarithms and raised back to a price. The test above keeps the divisor
        // from being zero.
        const float lh = std::log10(float(win.highestPrice)), ll = std::log10(float(win.lowestPrice));
        price = std::pow(10.0f, (lh - ll) * float(win.mouseY - b) / float(topMargin - b) + ll);
    }
    const int x0 = widgetWidth - rightMargin;
    painter.setBrush(QColor(64, 0, 128));
    painter.setPen(Qt::white);
    painter.drawRect(x0, px(win.mouseY - 10.0), 60, 20);
    const bool fund = win.code.startsWith(QLatin1Char('1')) || win.code.startsWith(QLatin1Char('5'));
    painter.drawText(QRect(x0 + 3, px(win.mouseY - 5.0), 60, 20), 0,
                     QString::asprintf(fund ? "%.3f" : "%.2f", price));
}

// Snaps to a candle instead of following the mouse. With leftMargin 50 and a step of 10, mouseX 73
// walks to the column at 70, and half a candle width is added.
void KLineGrid::drawCursorVLine(QPainter &painter)
{
    const double step = barStep();
    // A window without width has no column to walk to.
    if (!(step > 0))
        return;
    double x = leftMargin;
    while (win.mouseX - x > step)
        x += step;
    x += win.candleWidth * 0.5;
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(px(x), topMargin, px(x), widgetHeight - bottomMargin);
}

void KLineGrid::drawCursorHLine(QPainter &painter)
{
    if (win.endIndex <= win.beginIndex || win.series.bars.empty())
        return;
    // Painting also updates cursorIndex, so the horizontal line follows the same stored mouse
    // position as the vertical one. The second limit matters when endIndex reaches beyond the
    // loaded bars.
    win.cursorIndex = std::min(barAtMouse(), int(win.series.bars.size()) - 1);
    const int y = px(priceToY(float(win.series.bars[win.cursorIndex].close)));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(leftMargin, y, widgetWidth - rightMargin, y);
}

void KLineGrid::drawCursorLines(QPainter &painter)
{
    drawCursorVLine(painter);
    drawCursorHLine(painter);
}

// Joins one field of the visible bars into a line, converting through centreX and priceToY. It
// opens its own painter on the widget, so it belongs in a paint event at a point where no other
// painter is active on it.
template <typename T>
void KLineGrid::drawPolyline(T KLINE_DATA::*field, const QColor &colour)
{
    QPainter painter(this);
    painter.setPen(colour);
    QPolygon line;
    const int end = std::min(win.endIndex, int(win.series.bars.size()));
    for (int i = std::max(win.beginIndex, 0); i < end; ++i) {
        const T v = win.series.bars[i].*field;
        // Zero stands for no value; such a bar adds no point and the line runs straight across it.
        if (v != 0)
            line << QPoint(px(centreX(i)), px(priceToY(float(v))));
    }
    painter.drawPolyline(line);
}

void KLineGrid::drawMALine(int period)
{
    switch (period) {
    case 5: drawPolyline(&KLINE_DATA::ma5, Qt::white); break;
    case 10: drawPolyline(&KLINE_DATA::ma10, Qt::yellow); break;
    case 20: drawPolyline(&KLINE_DATA::ma20, Qt::magenta); break;
    case 30: drawPolyline(&KLINE_DATA::ma30, Qt::green); break;
    case 60: drawPolyline(&KLINE_DATA::ma60, Qt::cyan); break;
    default: break;
    }
}

void KLineGrid::drawWelogLine(int which)
{
    if (which == 0)
        drawPolyline(&KLINE_DATA::welogLine1, QColor(255, 0, 255));
    else if (which == 1)
        drawPolyline(&KLINE_DATA::welogLine2, Qt::green);
}

void KLineGrid::drawGoldenBand()
{
    const float h = win.series.bandHigh, l = win.series.bandLow, d = h - l;
    // The band covers the last bandSpan bars. If it begins before the window, the shading starts
    // at the left margin.
    const int start = int(win.series.bars.size()) - win.series.bandSpan;
    const double x1 = start > win.beginIndex ? leftMargin + (start - win.beginIndex) * barStep() : leftMargin;
    const int top = px(priceToY(l + 0.618f * d));
    const int bottom = px(priceToY(l + 0.382f * d));
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(px(x1), top), QPoint(px(gridWidth), bottom)), QColor(34, 34, 34));
}

void KLineGrid::drawBandMark(QPainter &painter, int index, int label)
{
    if (index < win.beginIndex || index >= win.endIndex)
        return;
    // One pixel to the left, because the pen is two pixels wide.
    const int x = px(centreX(index) - 1.0);
    painter.setPen(QPen(QColor(51, 51, 51), 2));
    painter.drawLine(x, px(priceToY(win.series.bandHigh)), x, px(priceToY(win.series.bandLow)));
    painter.setPen(Qt::white);
    painter.drawText(x + 1, px(priceToY(win.series.bandLow)) - 2, QString::number(label));
}
