/*
 * Paints the intraday price pane. On each paint, loadIntraday refills win.series.bars with the
 * day's minutes and derives the close range, calcLayout derives the frame, and drawPlot copies
 * that frame into the plot rectangle. The x() and y() mappings depend on both the range and the
 * rectangle, so the turn marks come after drawPlot. The two panes differ in the LineSet they pass
 * to the shared base and in their drawTurns. The K-line methods use a separate mapping, yk(),
 * built on win.lowestPrice and win.pixelsPerPrice, and they read the same win.series.bars.
 */
#include "fline_grid.h"

#include "chart_draw.h"
#include "intraday_lines.h"
#include "table_cells.h"

#include <QDebug>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

using K = KLINE_DATA;

// The order here is the drawing order. The last two entries have no field of their own, so they
// retrace the close: magenta where dLine is at most 20, yellow where it is at least 80. The entry
// with label 2 also prints the dayUpper and dayLower values. The panes keep a reference to this
// set, so it has to outlive them, which a namespace constant does.
const LineSet kDayLines = {
    {{&K::baseLine, QColor(255, 153, 0), 1, false, 0, QColor(255, 153, 0), 2},
     {&K::upper50, QColor(136, 136, 136), 1, true, 0, QColor(), 1},
     {&K::lower50, QColor(136, 136, 136), 1, true, 0, QColor(), 1},
     {&K::upper75, QColor(64, 192, 64), 1, true, 0, QColor(64, 192, 64), 1},
     {&K::lower75, QColor(255, 0, 128), 1, true, 0, QColor(255, 0, 128), 1},
     {&K::upper25, QColor(136, 136, 136), 1, true, 0, QColor(), 1},
     {&K::lower25, QColor(136, 136, 136), 1, true, 0, QColor(), 1},
     {&K::trendLine, QColor(0, 102, 255), 2, false, 0, QColor(0, 102, 255), 1},
     {nullptr, QColor(255, 0, 255), 2, false, -1, QColor(), 0},
     {nullptr, QColor(255, 255, 0), 2, false, 1, QColor(), 0}},
    &K::dayUpper, &K::dayLower, &K::baseLine, &K::upper25, &K::dLine,
    QColor(204, 204, 204), QColor(204, 204, 204)};

const QColor kGrey(162, 162, 162);
// Same roles as in kDayLines but taken from the alt fields, with altD deciding where the two close
// overlays appear. The trend line has label 0 here, so its value is not printed.
const LineSet kAltLines = {
    {{&K::altMid, QColor(0, 153, 255), 2, false, 0, kGrey, 2},
     {&K::altUp50, QColor(64, 192, 64), 1, false, 0, kGrey, 1},
     {&K::altDown50, QColor(255, 0, 128), 1, false, 0, kGrey, 1},
     {&K::altUp75, QColor(64, 192, 64), 1, false, 0, kGrey, 1},
     {&K::altDown75, QColor(255, 0, 128), 1, false, 0, kGrey, 1},
     {&K::altUp25, QColor(64, 192, 64), 1, false, 0, kGrey, 1},
     {&K::altDown25, QColor(255, 0, 128), 1, false, 0, kGrey, 1},
     {&K::altTrend, QColor(255, 102, 0), 2, false, 0, QColor(), 0},
     {nullptr, QColor(255, 255, 51), 2, false, -1, QColor(), 0},
     {nullptr, QColor(51, 255, 255), 2, false, 1, QColor(), 0}},
    &K::altUpper, &K::altLower, &K::altMid, &K::altUp25, &K::altD,
    kGrey, kGrey};

// A null member pointer must be tested before it is applied to the bar; it stands for the close,
// which lets an entry recolour stretches of the price curve.
float line_value(const KLINE_DATA &b, const IndicatorLine &line)
{
    return line.value ? b.*line.value : float(b.close);
}

}  // namespace

// The font metrics are set up before the data is loaded. The readData call resolves to this
// class's version even if a subclass overrides it, because virtual calls in a base constructor do
// not reach the derived class.
FLineGridBase::FLineGridBase(const LineSet &lines, QWidget *parent)
    : AutoGrid(parent), m_lines(lines)
{
    initPaneSettings();
    // Without mouse tracking, Qt sends move events only while a button is held, and the crosshair
    // position would not follow a free pointer.
    setAttribute(Qt::WA_MouseTracking);
    readData();
}

void FLineGridBase::initPaneSettings()
{
    paneFont = QFont(QStringLiteral("宋体"));
    paneFont.setPixelSize(13);
    setFont(paneFont);
    // Measured after setFont, so that the row height and both label columns fit the font the
    // painters will use. The columns are as wide as six and seven digits.
    const QFontMetrics fm(font());
    lineHeight = fm.height() + 2;
    leftLabelWidth = fm.horizontalAdvance(QStringLiteral("888888"));
    rightLabelWidth = fm.horizontalAdvance(QStringLiteral("8888888"));
    qDebug("y=%d", lineHeight);
    qDebug("x=%d", rightLabelWidth);
    // The session fields and minutesPerDay must agree: 9:30 to 11:30 and 13:00 to 15:00 give 120 +
    // 120 = 240 minutes. The grid positions come from the former and the horizontal scale from the
    // latter.
    openHour = 9;
    openMinute = 30;
    afternoonHour = 13;
    afternoonMinute = 0;
    noonHour = 11;
    noonMinute = 30;
    closeHour = 15;
    closeMinute = 0;
    minutesPerDay = 240;
}

void FLineGridBase::readData()
{
    win.series.loadDay(win.code, 0);
    win.reset();
    // The range starts inverted, highest below lowest, so that the first real bar replaces both
    // ends in calcPriceRange.
    win.highestPrice = 0.0;
    win.lowestPrice = 100000.0;
}

// Codes starting with 1 or 5 are printed with three decimals by lineLabel and drawPriceTip, others
// with two.
bool FLineGridBase::fundCode() const
{
    return win.code.startsWith(QLatin1Char('1')) || win.code.startsWith(QLatin1Char('5'));
}

// Gives the middle of a minute's column. With a plot 480 pixels wide and 240 minutes a column is 2
// pixels, so minute 0 lies 1 pixel and minute 239 lies 479 pixels right of plotLeft. Indexes run
// on across the noon break, which therefore takes no width.
int FLineGridBase::x(int i) const
{
    const float w = float(plotRight - plotLeft) / minutesPerDay;
    return px(plotLeft + w / 2 + (i - firstIndex) * w);
}

// Maps lowClose to plotBottom and highClose to plotTop. With a range of 10 to 11, top 20 and
// bottom 400, a value of 10.5 gives 400 - 190 + 0.5 = 210.5 before px. Values outside the range
// are not clamped and land beyond the plot's edges.
int FLineGridBase::y(float v) const
{
    // A flat range would divide by zero; -10 puts the point above the widget's top edge instead.
    const float r = highClose - lowClose;
    if (r == 0)
        return -10;
    return px(plotBottom + (v - lowClose) * (plotTop - plotBottom) / r + 0.5);
}

// One entry per bar, with none skipped, so an index into this vector is also an index into
// win.series.bars. The turn marks rely on that.
std::vector<float> FLineGridBase::closes() const
{
    std::vector<float> c;
    c.reserve(win.series.bars.size());
    for (const KLINE_DATA &b : win.series.bars)
        c.push_back(float(b.close));
    return c;
}

void FLineGridBase::paintEvent(QPaintEvent *event)
{
    AutoGrid::paintEvent(event);
    {
        // The inner block ends this painter before drawTitle opens its own, since Qt allows one
        // active painter on a widget at a time.
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), height()), Qt::black);
        loadIntraday();
        calcLayout();
        drawFrame(painter);
        drawTimeGrid(painter);
        drawPlot(painter);
        drawTurns(painter);
    }
    drawTitle();
}

// Reloads the minutes and finds the vertical range. With no bars it leaves lastIndex at 0 and the
// range as it was, so later steps test for empty bars themselves.
void FLineGridBase::loadIntraday()
{
    win.series.loadFenShi(win.code);
    prevClose = g_fPreClose;
    lastIndex = 0;
    if (win.series.bars.empty())
        return;
    lastIndex = int(win.series.bars.size()) - 1;
    // Starting both ends at the previous close keeps that price inside the scale. With a previous
    // close of 10 and closes from 10.2 to 10.6 the range is 10 to 10.6.
    lowClose = highClose = prevClose;
    for (int i = firstIndex; i <= lastIndex; ++i) {
        const float c = float(win.series.bars[i].close);
        // A minute without a price is no price level.
        if (!(c > 0))
            continue;
        if (c > highClose)
            highClose = c;
        if (c < lowClose)
            lowClose = c;
    }
}

void FLineGridBase::calcLayout()
{
    frameRight = width() - rightLabelWidth;
    frameLeft = leftLabelWidth;
    // This equals the larger of the widget height and two text rows. A height of 300 with rows of
    // 17 gives 266 + 34 = 300, while a height of 20 gives 34, so the bottom stays below the plot's
    // top at one row.
    frameBottom = std::max(height() - 2 * lineHeight, 0) + 2 * lineHeight;
}

void FLineGridBase::drawFrame(QPainter &painter)
{
    QPen pen;
    pen.setColor(QColor(176, 0, 0));
    painter.setPen(pen);
    painter.drawLine(frameLeft, frameBottom, frameRight + rightLabelWidth, frameBottom);
    painter.drawLine(frameRight, frameBottom + lineHeight + 1, frameRight, 0);
    if (frameLeft > 0)
        painter.drawLine(frameLeft, frameBottom + lineHeight + 1, frameLeft, 0);
}

void FLineGridBase::drawTimeGrid(QPainter &painter)
{
    painter.setPen(QPen(QColor(102, 102, 102), 1, Qt::SolidLine));
    // Minutes of the morning and afternoon sessions, (11 - 9) * 60 + 30 - 30 = 120 and (15 - 13) *
    // 60 = 120. The afternoon marks are offset by m because the noon break has no width.
    const int m = (noonHour - openHour) * 60 + noonMinute - openMinute;
    const int a = (closeHour - afternoonHour) * 60 + closeMinute - afternoonMinute;
    const double s = double(frameRight - frameLeft) / minutesPerDay;
    auto X = [&](int k) { return px(frameLeft + k * s); };
    painter.drawLine(frameLeft, lineHeight, frameRight, lineHeight);
    painter.drawLine(frameLeft, frameBottom - 1, frameRight, frameBottom - 1);
    // With 120 minutes in both sessions the marks fall at 30, 60, 90, 120, 150, 180 and 210, one
    // per half hour of trading.
    for (int k : {m, m / 2, m + a / 2, m / 4, 3 * m / 4, m + a / 4, m + 3 * a / 4})
        painter.drawLine(X(k), lineHeight, X(k), frameBottom);
}

// Publishes the plot rectangle even when nothing is plotted, because drawTurns maps through it
// afterwards. The top row is left free for the title.
void FLineGridBase::drawPlot(QPainter &painter)
{
    plotLeft = frameLeft;
    plotTop = lineHeight;
    plotRight = frameRight;
    plotBottom = frameBottom;
    if (prevClose > 0 && lastIndex >= 0) {
        // The axis divides by the range, so it is skipped for a flat day. This test has to precede
        // drawPriceLines, which widens a flat range.
        if (highClose != lowClose)
            drawPriceAxis(painter);
        drawPriceLines(painter);
    }
}

void FLineGridBase::drawPriceAxis(QPainter &painter)
{
    const int L = plotLeft, T = plotTop, R = plotRight, B = plotBottom;
    if (B - T < 2)
        return;
    const int rows = (B - T) / priceRowSpacing;
    // The count is made even and larger than rows. A plot of 380 pixels at spacing 20 has 19 rows
    // and gets 20 steps; one of 400 has 20 rows and gets 22.
    const int count = (rows + 1) % 2 == 0 ? rows + 1 : rows + 2;
    const float r = highClose - lowClose;
    float step = r / count;
    // Steps are rounded up to a readable price unit: 0.025 becomes 0.03, and below one hundredth
    // 0.0025 becomes 0.003. Because of the rounding up, the top steps can pass highClose, which is
    // why rows are checked against T below.
    if (step < 0.01f)
        step = float(int(std::ceil(step * 1000.0f))) / 1000;
    else
        step = float(int(std::ceil(step * 100.0f))) / 100;
    // A step that rounds to nothing would stack every label on one row.
    if (!(step > 0))
        return;
    QPen tick;
    tick.setColor(QColor(176, 0, 0));
    painter.setPen(tick);
    for (int i = 1; i <= count; ++i) {
        const int yy = y(lowClose + i * step);
        if (yy >= T && yy < B - 3)
            painter.drawLine(R + 1, yy, R + 6, yy);
    }
    const int top = (lineHeight - 4) / 2;
    for (int j = 0; j <= count; ++j) {
        const float v = lowClose + j * step;
        const int yy = y(v);
        // Rows close to the bottom edge get no text. The row of lowClose itself maps onto that
        // edge, so its price is not printed.
        if (!(yy < B - 5))
            continue;
        const QColor colour = v > prevClose ? QColor(255, 0, 0) : v == prevClose ? QColor(255, 255, 255)
                                                                                  : QColor(0, 255, 0);
        painter.setPen(colour);
        painter.drawText(QRect(L - leftLabelWidth, yy - top, leftLabelWidth - 3, lineHeight), Qt::AlignRight,
                         format_price_ref(win.code, v, highClose));
        // The percentage column additionally needs the row to lie inside the plot and a previous
        // close to divide by. A price of 10.25 against a previous close of 10 prints 2.50%.
        if (yy >= T - 1 && yy < B - 4 && prevClose > 0) {
            const QString change = QString::number((v - prevClose) * 100 / prevClose, 'f', 2) + QLatin1Char('%');
            painter.drawText(QRect(R, yy - top, rightLabelWidth - 3, lineHeight), Qt::AlignRight, change);
        }
    }
}

void FLineGridBase::drawPriceLines(QPainter &painter)
{
    // A day without movement gets a tiny range so that y() can place its line halfway up instead
    // of returning -10. A price of 10 is then scaled between 9.999 and 10.001. The widened range
    // also serves drawTurns and lasts until a load with bars resets it.
    if (highClose == lowClose) {
        highClose += 0.001f;
        lowClose -= 0.001f;
    }
    if (!(plotBottom - plotTop > 1) || firstIndex > lastIndex || win.series.bars.empty())
        return;
    painter.setPen(QPen(QColor(255, 255, 255), 2));
    QPoint previous(x(firstIndex), y(float(win.series.bars[0].close)));
    for (int i = std::max(firstIndex, 0); i <= lastIndex; ++i) {
        const QPoint point(x(i), y(float(win.series.bars[i].close)));
        painter.drawLine(QLineF(previous, point));
        previous = point;
    }
    // Drawn after the white price line, so the last two entries, which follow the close, cover it
    // with their colour in the stretches where they apply.
    for (int index = 0; index < 10; ++index) {
        const IndicatorLine &line = m_lines.lines[index];
        drawIndicatorLine(painter, index, line.colour, line.width, line.dotted);
    }
}

QString FLineGridBase::lineLabel(float value) const { return QString::number(value, 'f', fundCode() ? 3 : 2); }

void FLineGridBase::drawLineLabel(QPainter &painter, int x0, int top, const QString &text, int extra)
{
    const int w = painter.fontMetrics().horizontalAdvance(text);
    // A label that would cross the right edge is moved left: at x0 470 with 40 pixels of text and
    // an edge at 500 it starts at 460. The extra width is left out of this test, as the text is
    // left-aligned and does not use it.
    if (x0 + w > plotRight)
        x0 = plotRight - w;
    painter.drawText(QRect(x0, top, w + extra, lineHeight), Qt::AlignLeft, text);
}

// The caller chooses the pen, while the value, the drawing condition and the label come from the
// table entry at index. An index outside 0 to 9 draws nothing.
void FLineGridBase::drawIndicatorLine(QPainter &painter, int index, const QColor &colour, int width, bool dotted)
{
    if (index < 0 || index >= 10 || win.series.bars.empty())
        return;
    const IndicatorLine &line = m_lines.lines[index];
    painter.setPen(QPen(colour, width, dotted ? Qt::DotLine : Qt::SolidLine));
    const int last = std::min(lastIndex, int(win.series.bars.size()) - 1);
    QPoint previous;
    for (int i = std::max(firstIndex, 0); i <= last; ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        const QPoint point(x(i), y(line_value(b, line)));
        // The condition is judged at the minute where the segment ends, so a coloured stretch
        // begins with the segment leading into the first matching minute.
        const bool drawn = line.when == 0 || (line.when < 0 && b.*m_lines.slow <= 20) ||
                           (line.when > 0 && b.*m_lines.slow >= 80);
        if (i != 0 && drawn)
            painter.drawLine(previous, point);
        // Remembered for undrawn minutes too. Otherwise the first segment after a gap would start
        // at the last drawn point and bridge the gap with a straight line.
        previous = point;
        // Values are printed once, beside the last minute. A day with a single bar gets no labels.
        if (i == last && last != 0 && line.label != 0) {
            const QPen pen = painter.pen();
            painter.setPen(m_lines.defaultLabel);
            if (line.labelColour.isValid())
                painter.setPen(line.labelColour);
            const float v = line_value(b, line);
            drawLineLabel(painter, x(i) + 2, y(v) - lineHeight / 2, lineLabel(v), 15);
            // The limits appear as text at their own heights; no line is drawn for them here.
            if (line.label == 2) {
                painter.setPen(m_lines.limitLabel);
                const float up = b.*m_lines.upper, down = b.*m_lines.lower;
                drawLineLabel(painter, x(i) + 2, y(up) - lineHeight / 2, lineLabel(up), 15);
                drawLineLabel(painter, x(i) + 2, y(down) - (lineHeight - 2), lineLabel(down), 15);
            }
            painter.setPen(pen);
        }
    }
}

void FLineGridBase::drawTurnLine(QPainter &painter, int i, const QColor &colour)
{
    painter.setPen(QPen(colour, 2));
    const int yy = y(float(win.series.bars[i].close));
    painter.drawLine(x(i), yy, x(lastIndex), yy);
}

// Prints the code and, from the last bar, the band width as an amount and in per mille of the
// base. A base of 10 with up25 at 10.05 gives 0.050 and 5.00. Each text starts where the measured
// width of the one before it ends.
void FLineGridBase::drawTitle()
{
    QPainter painter(this);
    painter.setPen(Qt::white);
    const int x0 = leftLabelWidth + leftMargin + 2;
    const int yy = lineHeight - 3;
    painter.drawText(x0, yy, win.code);
    if (win.series.bars.empty())
        return;
    const KLINE_DATA &b = win.series.bars.back();
    const float base = b.*m_lines.base;
    const float width = b.*m_lines.up25 - base;
    const QString first = QString::asprintf("  [带宽:%.3f元 ", width);
    const int x1 = x0 + painter.fontMetrics().horizontalAdvance(win.code);
    painter.setPen(QColor(0, 204, 255));
    painter.drawText(x1, yy, first);
    // A band around 0 has no ratio.
    if (base == 0)
        return;
    painter.setPen(QColor(255, 0, 102));
    painter.drawText(x1 + painter.fontMetrics().horizontalAdvance(first), yy,
                     QString::asprintf("      %.2f‰] ", width / base * 1000));
}

void FLineGridBase::mouseMoveEvent(QMouseEvent *event)
{
    win.mouseX = qRound(event->localPos().x());
    win.mouseY = qRound(event->localPos().y());
    // Moving the mouse hands the crosshair back from the keyboard: drawKLineLayer then draws it at
    // the pointer instead of snapping to a bar.
    win.keyMode = false;
    update();
}

void FLineGridBase::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        win.crossShown = !win.crossShown;
        update();
    }
    // QWidget's own handler ignores the press, so it also travels on to the parent widget.
    QWidget::mousePressEvent(event);
}

void FLineGridBase::resizeEvent(QResizeEvent *event)
{
    AutoGrid::resizeEvent(event);
    win.crossShown = false;
}

void FLineGridBase::keyPressEvent(QKeyEvent *event)
{
    win.keyMode = true;
    // The key move starts from the bar under the mouse. With beginIndex 100, 50 visible bars, a
    // 500 pixel grid and the mouse 200 pixels into it, that is 100 + 50 * 200 / 500 = 120. The
    // result is clamped before move_bar_window uses it, since the mouse may be outside the grid.
    win.cursorIndex = gridWidth > 0 ? px(win.beginIndex + win.visibleCount * (win.mouseX - leftMargin) / gridWidth) : win.beginIndex;
    win.clampCursor();
    // Other keys are ignored and not passed on.
    if (move_bar_window(event->key(), int(win.series.bars.size()), win.cursorIndex, kStep(), leftMargin,
                        widgetWidth - rightMargin, win) == KeyMove::Moved)
        update();
}

// Full hours of trading get solid lines in whatever pen the caller has set, the half hours between
// them dotted red ones.
void FLineGridBase::drawTimeAxis(QPainter &painter)
{
    const int m = (noonHour - openHour) * 60 + noonMinute - openMinute;
    const int a = (closeHour - afternoonHour) * 60 + closeMinute - afternoonMinute;
    const double s = double(frameRight - frameLeft) / minutesPerDay;
    auto X = [&](int k) { return px(frameLeft + k * s); };
    painter.drawLine(frameLeft, lineHeight, frameRight, lineHeight);
    for (int k : {m, m / 2, m + a / 2})
        painter.drawLine(X(k), lineHeight, X(k), frameBottom);
    painter.setPen(QPen(QColor(176, 0, 0), 1, Qt::DotLine));
    for (int k : {m / 4, 3 * m / 4, m + a / 4, m + 3 * a / 4})
        painter.drawLine(X(k), lineHeight, X(k), frameBottom);
    const int h = painter.fontMetrics().height();
    auto text = [&](int x0, const char *t) {
        painter.drawText(QRect(x0, frameBottom, 60, h), 0, QString::fromLatin1(t));
    };
    // These texts are fixed while their positions follow the session fields, so a change to the
    // session times has to be made in both places. The last one is shifted 30 pixels left to end
    // near the frame's edge.
    text(frameLeft, "09:30");
    text(px(frameLeft + (m / 2) * s - 10), "10:30");
    text(px(frameLeft + m * s - 10), "11:30");
    text(px(frameLeft + (m + a / 2) * s - 10), "14:00");
    text(px(frameLeft + (m + a) * s - 30), "15:00");
}

void FLineGridBase::drawPriceAxisIfRange(QPainter &painter)
{
    if (highClose != lowClose)
        drawPriceAxis(painter);
}

// The index selects one of eight zone fields; outside 0 to 7 the value is 0 for the whole line.
// Indexes 0, 1, 2 and 7 also get a name beside the last minute, in the line's own colour.
void FLineGridBase::drawLegacyLine(QPainter &painter, int index, const QColor &colour, int width, bool dotted)
{
    static float KLINE_DATA::*const fields[8] = {&K::zoneTop,   &K::zoneBottom, &K::zoneBase,  &K::zoneUp1,
                                                 &K::zoneUp2,   &K::zoneDown1,  &K::zoneDown2, &K::zoneTrend};
    if (win.series.bars.empty())
        return;
    painter.setPen(QPen(colour, width, dotted ? Qt::DotLine : Qt::SolidLine));
    const int last = std::min(lastIndex, int(win.series.bars.size()) - 1);
    QPoint previous;
    for (int i = std::max(firstIndex, 0); i <= last; ++i) {
        const float v = index >= 0 && index < 8 ? win.series.bars[i].*fields[index] : 0.0f;
        const QPoint point(x(i), y(v));
        if (i != 0)
            painter.drawLine(previous, point);
        previous = point;
        if (i == last && last != 0) {
            const char *text = index == 0 ? "阻力线" : index == 1 ? "支撑线" : index == 2 ? "基准线" : index == 7 ? "趋势线" : nullptr;
            if (text)
                painter.drawText(QRect(x(i) + 2, y(v) - (lineHeight - 4) / 2, leftLabelWidth - 3, lineHeight),
                                 Qt::AlignLeft, QString::fromUtf8(text));
        }
    }
}

// Scans the visible bars, beginIndex up to but excluding endIndex, cut to the bars that exist.
// Strict comparisons keep the first of several equal extremes. With no bars in view the inverted
// start values stay and both indexes equal beginIndex.
void FLineGridBase::calcPriceRange()
{
    win.highestPrice = 0.0;
    win.lowestPrice = 100000.0;
    win.highestIndex = win.lowestIndex = win.beginIndex;
    for (int i = std::max(win.beginIndex, 0); i < win.endIndex && i < int(win.series.bars.size()); ++i) {
        if (win.series.bars[i].high > win.highestPrice) {
            win.highestPrice = win.series.bars[i].high;
            win.highestIndex = i;
        }
        if (win.series.bars[i].low < win.lowestPrice) {
            win.lowestPrice = win.series.bars[i].low;
            win.lowestIndex = i;
        }
    }
}

// Puts lowestPrice on the bottom margin and higher prices above it: at 100 pixels per unit, a
// price 0.5 above the lowest lies 50 pixels higher. It needs calcPriceRange and a current
// pixelsPerPrice, which the candle, average and golden level methods set when the range is not
// flat.
int FLineGridBase::yk(double v) const { return px(widgetHeight - (v - win.lowestPrice) * win.pixelsPerPrice - bottomMargin); }

void FLineGridBase::drawKPriceLabels()
{
    QPainter painter(this);
    painter.setPen(Qt::red);
    const int x0 = widgetWidth - rightMargin;
    const int half = (lineHeight - 4) / 2;
    auto label = [&](double price, int yy) {
        draw_scale_label(painter, x0, yy, half, leftLabelWidth - 2,
                         format_price_ref(win.code, float(price), float(win.highestPrice)) + QLatin1Char(' '));
    };
    // Without grid rows the two extremes are labelled. Otherwise the labels go to the inner rows
    // alone: a range of 10 to 12 in 4 rows shows 10.5, 11 and 11.5.
    if (hGridCount <= 0) {
        label(win.lowestPrice, widgetHeight - bottomMargin);
        label(win.highestPrice, topMargin);
        return;
    }
    for (int i = 1; i < hGridCount; ++i)
        label(win.lowestPrice + (win.highestPrice - win.lowestPrice) / hGridCount * i,
              px(widgetHeight - bottomMargin - rowSpacing * i));
}

void FLineGridBase::drawGoldenLevels()
{
    if (win.highestPrice != win.lowestPrice)
        win.pixelsPerPrice = gridHeight / (win.highestPrice - win.lowestPrice);
    // Texts, colours and goldenLevels are matched by position, so their order must stay the same
    // in all three.
    static const char *const texts[7] = {"顶点", "低点", "%12.5", "%38.2", "%50", "%61.8", "%87.5"};
    const QColor colours[7] = {Qt::white, Qt::white, Qt::yellow, Qt::magenta, Qt::red, Qt::magenta, Qt::magenta};
    QPainter painter(this);
    for (int k = 0; k < 7; ++k) {
        const int yy = yk(win.series.goldenLevels[k]);
        painter.setPen(QPen(colours[k], 1));
        painter.drawLine(leftMargin, yy, px(gridWidth), yy);
        painter.drawText(QRect(widgetWidth - rightMargin - rightReserve, yy - (lineHeight - 4) / 2, leftLabelWidth - 2,
                               lineHeight),
                         Qt::AlignLeft, QString::fromUtf8(texts[k]));
    }
}

void FLineGridBase::drawCandles()
{
    if (win.beginIndex < 0 || win.visibleCount <= 0)
        return;
    if (win.highestPrice != win.lowestPrice)
        win.pixelsPerPrice = gridHeight / (win.highestPrice - win.lowestPrice);
    const double step = kStep();
    const int s = px(step);
    // The body takes 80 percent of the bar pitch, leaving a gap between neighbours: a pitch of 10
    // gives 8. Below 3 pixels the outline and wick could not be told apart, so 3 is the minimum.
    // The width is stored in win because the average lines and the cursor centre on it.
    win.candleWidth = std::max(3, px(s - 0.2 * s));
    QPainter painter(this);
    for (int i = win.beginIndex; i < win.endIndex && i < int(win.series.bars.size()); ++i) {
        const KLINE_DATA &b = win.series.bars[i];
        const int lx = px(leftMargin + (i - win.beginIndex) * step);
        const int rx = px(leftMargin + (i - win.beginIndex) * step + win.candleWidth);
        const int cx = px(leftMargin + (i - win.beginIndex) * step + win.candleWidth / 2);
        if (b.close < b.open) {
            // A falling body is one thick vertical stroke. The flat cap makes it end exactly at
            // open and close; Qt's default square cap would add half the pen width at both ends.
            painter.setPen(QPen(QColor(85, 252, 252), win.candleWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(cx, yk(b.open), cx, yk(b.close));
            painter.setPen(QPen(QColor(85, 252, 252), 1));
            painter.drawLine(cx, yk(b.high), cx, yk(b.low));
        } else {
            painter.setPen(QPen(Qt::red, 1));
            const int yo = yk(b.open), yc = yk(b.close);
            painter.drawLine(lx, yo, rx, yo);
            painter.drawLine(rx, yo, rx, yc);
            painter.drawLine(rx, yc, lx, yc);
            painter.drawLine(lx, yc, lx, yo);
            // The wick is drawn in two parts, above and below the body, so the box of a rising or
            // unchanged bar stays hollow.
            painter.drawLine(cx, yk(b.high), cx, yk(std::max(b.open, b.close)));
            painter.drawLine(cx, yk(std::min(b.open, b.close)), cx, yk(b.low));
        }
    }
}

// A period other than 5, 10, 20, 30 or 60 has no field and yields an empty line. The points use
// win.candleWidth, so drawCandles has to run first for them to meet the candle centres.
void FLineGridBase::drawMALine(int period)
{
    double KLINE_DATA::*field = period == 5 ? &K::ma5 : period == 10 ? &K::ma10 : period == 20 ? &K::ma20
                              : period == 30 ? &K::ma30 : period == 60 ? &K::ma60 : nullptr;
    const QColor colour = period == 5 ? QColor(Qt::white) : period == 10 ? QColor(Qt::yellow)
                        : period == 20 ? QColor(Qt::magenta) : period == 30 ? QColor(Qt::green) : QColor(Qt::cyan);
    if (win.highestPrice != win.lowestPrice)
        win.pixelsPerPrice = gridHeight / (win.highestPrice - win.lowestPrice);
    QPolygon line;
    if (field) {
        for (int i = std::max(win.beginIndex, 0); i < win.endIndex && i < int(win.series.bars.size()); ++i) {
            const double v = win.series.bars[i].*field;
            // Zero values are left out, so that the line is not pulled far below the grid.
            if (v != 0)
                line << QPoint(px(leftMargin + (i - win.beginIndex) * kStep() + win.candleWidth / 2), yk(v));
        }
    }
    QPainter painter(this);
    painter.setPen(colour);
    painter.drawPolyline(line);
}

int FLineGridBase::kBarAtMouse() const
{
    int index = win.beginIndex;
    // Multiplied in 64 bits so that a large bar count times the pixel offset cannot overflow an
    // int.
    if (gridWidth > 0)
        index = px(double(int64_t(win.mouseX - leftMargin) * win.visibleCount) / gridWidth + win.beginIndex);
    // Keeps the result within the visible and loaded bars. With no bars it still returns at least
    // 0, which is no valid index, so callers check for empty bars first.
    return std::max(std::max(win.beginIndex, 0), std::min(index, std::min(win.endIndex, int(win.series.bars.size())) - 1));
}

void FLineGridBase::drawCursorVLine()
{
    const double step = kStep();
    // A step of zero would keep the loop below from ending.
    if (!(step > 0))
        return;
    double xx = leftMargin;
    // Snaps to the column under the mouse. With no left margin, a step of 10 and the mouse at 37,
    // it stops at 30, and half a candle of 8 then puts the line at 34.
    while (win.mouseX - xx > step)
        xx += step;
    xx += win.candleWidth * 0.5;
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(px(xx), topMargin, px(xx), widgetHeight - bottomMargin);
}

void FLineGridBase::drawMouseVLine()
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(win.mouseX, topMargin, win.mouseX, widgetHeight - bottomMargin);
}

void FLineGridBase::drawMouseHLine()
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(leftMargin, win.mouseY, widgetWidth - rightMargin, win.mouseY);
}

void FLineGridBase::drawCursorHLine()
{
    if (win.series.bars.empty() || win.endIndex <= win.beginIndex)
        return;
    // Besides placing the line, this stores the bar under the mouse as the current cursor bar.
    win.cursorIndex = kBarAtMouse();
    const int yy = yk(win.series.bars[win.cursorIndex].close);
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(leftMargin, yy, widgetWidth - rightMargin, yy);
}

void FLineGridBase::drawCursorTip()
{
    if (win.series.bars.empty() || win.endIndex <= win.beginIndex)
        return;
    const int c = kBarAtMouse();
    const double y0 = widgetHeight - bottomMargin - (win.series.bars[c].close - win.lowestPrice) * win.pixelsPerPrice;
    QPainter painter(this);
    painter.setBrush(QColor(64, 0, 128));
    painter.setPen(Qt::white);
    painter.drawRect(widgetWidth - rightMargin, px(y0 - 10), 60, 20);
    painter.drawText(QRect(widgetWidth - rightMargin + 15, px(y0 - 5), 60, 20), 0,
                     QString::asprintf("%.2f", win.series.bars[c].close));
}

void FLineGridBase::drawPriceTip()
{
    // Reads the price back from the pointer's height, counting down from highestPrice at the top
    // margin. With 12 at the top and 100 pixels per unit, 50 pixels lower is 11.5. Before a scale
    // is set the top price is shown.
    const double price = win.pixelsPerPrice != 0 ? win.highestPrice - (win.mouseY - topMargin) / win.pixelsPerPrice : win.highestPrice;
    const int x0 = widgetWidth - rightMargin;
    QPainter painter(this);
    painter.setBrush(QColor(64, 0, 128));
    painter.setPen(Qt::white);
    painter.drawRect(x0, px(win.mouseY - 10.0), 60, 20);
    painter.drawText(QRect(x0 + 3, px(win.mouseY - 5.0), 60, 20), 0,
                     QString::asprintf(fundCode() ? "%.3f" : "%.2f", price));
}

void FLineGridBase::drawCursorCross()
{
    drawCursorVLine();
    drawCursorHLine();
    drawCursorTip();
}

void FLineGridBase::drawMouseCross()
{
    drawMouseHLine();
    drawMouseVLine();
    drawPriceTip();
}

// The order matters: calcPriceRange feeds the labels and candles, and drawCandles sets the scale
// and candle width that the crosshair and its price box use.
void FLineGridBase::drawKLineLayer()
{
    drawHGrid();
    calcPriceRange();
    if (!win.series.bars.empty()) {
        drawKPriceLabels();
        drawCandles();
    }
    if (win.crossShown) {
        if (win.keyMode)
            drawCursorCross();
        else
            drawMouseCross();
    }
}

FLineGrid3::FLineGrid3(QWidget *parent) : FLineGridBase(kDayLines, parent) {}

// Draws a level line and a dot at the upper turn in green and at the lower one in red. A negative
// index means that no such turn was found, and its mark is left out.
void FLineGrid3::drawTurnMarkers(QPainter &painter)
{
    if (win.series.bars.empty())
        return;
    // The level lines end at the minute lastIndex, so it must name a bar that exists.
    lastIndex = int(win.series.bars.size()) - 1;
    const TurnPoints t = find_turn_points(closes(), firstIndex, 2);
    const int d = markSize;
    auto dot = [&](int i, const QColor &line, const QColor &colour) {
        drawTurnLine(painter, i, line);
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawEllipse(x(i) - d / 2, y(float(win.series.bars[i].close)), d, d);
    };
    if (t.upper >= 0) {
        qDebug().nospace() << "H6_index = " << t.upper << "----------";
        dot(t.upper, QColor(0, 255, 0), QColor(0, 220, 150));
    }
    if (t.lower >= 0)
        dot(t.lower, QColor(255, 0, 0), QColor(255, 222, 0));
}

FLineGrid2::FLineGrid2(QWidget *parent) : FLineGridBase(kAltLines, parent) {}

void FLineGrid2::drawEntryExitLines(QPainter &painter)
{
    if (win.series.bars.empty())
        return;
    lastIndex = int(win.series.bars.size()) - 1;
    const TurnPoints t = find_turn_points(closes(), firstIndex, 4);
    // The text is drawn in the pen that drawTurnLine leaves set, so it has the colour of its line.
    // That call must stay first.
    auto mark = [&](int i, const QColor &colour, const char *text) {
        drawTurnLine(painter, i, colour);
        drawLineLabel(painter, x(i), y(float(win.series.bars[i].close)) - lineHeight / 2, QString::fromUtf8(text), 0);
    };
    if (t.upper >= 0) {
        qDebug().nospace() << "H6_index = " << t.upper << "----------";
        mark(t.upper, QColor(0, 255, 0), "离场线");
    }
    if (t.lower >= 0)
        mark(t.lower, QColor(255, 0, 0), "进场线");
}
