// The fractal layer of a main view: reference line, title, price scale, today's line, the trend
// line and the three fractal projections with their H and L marks and hover tips.
#include "qimageviewer.h"

#include "biaojifenxing.h"
#include "globals.h"
#include "kline_series.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QColor k_frame(176, 0, 0);

// Rises are red and falls green, as is usual for Chinese markets; an unchanged price is white.
QColor change_colour(float p, float ref)
{
    if (p > ref)
        return QColor(255, 0, 0);
    if (p < ref)
        return QColor(0, 255, 0);
    return QColor(255, 255, 255);
}

}  // namespace

// Sets m_rcPlot first, because the title, the scale and the fractals take their positions from it.
// Then it settles the price range, lets drawPriceScale adjust it, and draws the fractals last so
// that they share the range of the scale.
void QImageViewer::drawFractalLayer(QPainter &p, int flag)
{
    m_rcPlot = QRect(QPoint(m_nPlotLeft, m_nMarginTop), QPoint(m_nPlotRight, m_nPlotBottom));
    // Written as a negation so that NaN is refused along with zero and negative values. Without a
    // reference price only the title is drawn.
    if (!(m_fPreClose > 0)) {
        drawTitle(p, flag);
        return;
    }
    // A day without a single price leaves the range at its empty markers: show 1 % around the
    // reference instead of a range of 10^20.
    const float d = m_fMax < m_fMin ? m_fPreClose * 0.01f
                                    : std::max(std::fabs(m_fMax - m_fPreClose), std::fabs(m_fMin - m_fPreClose));
    // The larger distance is used on both sides, which centres the range on the reference: 10 with
    // a high of 10.5 and a low of 9.8 gives d = 0.5 and a range from 9.5 to 10.5.
    m_fMax = m_fPreClose + d;
    m_fMin = m_fPreClose - d;
    const int y = priceToY(m_fPreClose);
    p.setPen(k_frame);
    p.drawLine(m_rcPlot.left(), y, m_rcPlot.right() + 1, y);
    p.drawLine(m_rcPlot.left(), y - 1, m_rcPlot.right() + 1, y - 1);
    drawTitle(p, flag);
    if (m_nLastToday < 0)
        return;
    // Has to come before drawFractals, since it moves m_fMax and m_fMin onto the grid. A zero
    // range, left when the reference is the day's only price, has no steps to draw.
    if (m_fMax != m_fMin)
        drawPriceScale(p);
    drawFractals(p, flag);
    // An extra pass for the third fractal: with flag 0 drawFractals draws that line alone and
    // leaves the tip flag as the first pass set it.
    if (g_fenxing_mingri == 1)
        drawFractals(p, 0);
}

void QImageViewer::drawTitle(QPainter &p, int flag)
{
    const QFontMetrics fm(font());
    const int y = m_nMarginTop - 3;
    int x = m_rcPlot.left() + 4;
    // Each piece starts where the one before it ended. The widths are measured with font(), so the
    // painter has to be using that font, or the pieces overlap or drift apart.
    auto put = [&](const QString &text, const QColor &colour) {
        p.setPen(colour);
        p.drawText(x, y, text);
        x += fm.horizontalAdvance(text);
    };
    put(m_strSid + QLatin1Char(' ') + m_strName + QLatin1Char(' '), QColor(255, 255, 255));
    if (flag == 1) {
        put(QStringLiteral("<第一分形>"), QColor(255, 255, 0));
        if (g_fenxing_zuori == 1)
            put(QStringLiteral("<第二分形>"), QColor(0, 128, 255));
        if (g_fenxing_mingri == 1)
            put(QStringLiteral("<第三分形>"), QColor(250, 0, 255));
    } else if (g_fenxing_mingri == 1) {
        put(QStringLiteral("<第三分形>"), QColor(255, 255, 255));
    }
}

int QImageViewer::drawPriceScaleIfRange(QPainter &p) { return m_fMax != m_fMin ? drawPriceScale(p) : 0; }

int QImageViewer::drawPriceScale(QPainter &p)
{
    const int top = m_rcPlot.top(), bottom = m_rcPlot.bottom();
    if (bottom - top < 2)
        return 1;
    // Taken from the range as it came in, before the lines below move it onto the grid.
    const float magnitude = std::max(std::fabs(m_fMax), std::fabs(m_fMin));
    const int n = price_grid_steps(bottom - top, m_nGridStep);
    const float step = price_grid_step(m_fMin, m_fMax, n);
    m_fMax = m_fPreClose + float(n / 2) * step;
    m_fMin = m_fPreClose - float(n / 2) * step;
    p.setPen(k_frame);
    for (int i = 1; i <= n; ++i) {
        const int y = priceToY(m_fMin + float(i) * step);
        if (y > top - 1 && y < bottom - 3)
            p.drawLine(m_rcPlot.right() + 1, y, m_rcPlot.right() + 6, y);
    }
    const int h = p.fontMetrics().height();
    for (int i = 0; i <= n; ++i) {
        const float price = m_fMin + float(i) * step;
        const int y = priceToY(price);
        // Labels this close to the lower edge are left out, and their percentages with them.
        if (y >= bottom - 5)
            continue;
        const QColor colour = change_colour(price, m_fPreClose);
        p.setPen(colour);
        const int labelTop = y - (m_nMarginTop - 4) / 2;
        p.drawText(QRect(QPoint(m_rcPlot.left() - m_nMarginX, labelTop), QPoint(m_rcPlot.left() - 3, labelTop + h)),
                   Qt::AlignRight | Qt::AlignTop, scale_label(m_strSid, price, magnitude));
        // The percentage keeps the pen colour of its price label: 10.5 against a reference of 10
        // reads 5.0% in red.
        if (y < bottom - 4 && y >= top - 1 && m_fPreClose > 0) {
            const QString pct =
                QString::number(double((price - m_fPreClose) * 100 / m_fPreClose), 'f', 1) + QLatin1Char('%');
            p.drawText(QRect(QPoint(m_rcPlot.right(), labelTop), QPoint(m_rcPlot.right() + m_nMarginX - 3, labelTop + h)),
                       Qt::AlignRight | Qt::AlignTop, pct);
        }
    }
    return 1;
}

void QImageViewer::drawExtremes(QPainter &p, int xHigh, float high, int32_t timeHigh, int xLow, float low,
                                int32_t timeLow)
{
    const QFontMetrics fm(font());
    const QPoint cursor = cursorPos();
    p.setPen(QColor(255, 0, 0));
    auto mark = [&](const QString &letter, int x, int yMark, bool isHigh, float price, int32_t time) {
        const int w = fm.horizontalAdvance(letter), h = fm.height();
        const int left = x - w / 2;
        // The box follows the letter, which drawText places by its baseline: H stands above its
        // point and L hangs below it.
        const QRect box = isHigh ? QRect(left, yMark - 1 - h, w, h) : QRect(left, yMark, w, h);
        p.drawText(left, isHigh ? yMark : yMark + h, letter);
        // This leaves the lambda only, so L is still tested after H. If the cursor is in both
        // boxes, L's text replaces H's.
        if (!box.contains(cursor))
            return;
        m_bTipShown = 1;
        int ty = cursor.y() + 18;
        // Near the lower edge the tip is moved up until it ends at the bottom of the plot.
        if (ty + m_pLegend->height() > m_rcPlot.bottom())
            ty = m_rcPlot.bottom() - m_pLegend->height();
        m_pLegend->move(left + w, ty);
        m_pLegend->priceLabel()->setText(QStringLiteral(" %1: %2").arg(letter, QString::number(double(price), 'g')));
        m_pLegend->timeLabel()->setText(QStringLiteral(" T: %1").arg(tip_time_text(time)));
        m_pLegend->show();
    };
    mark(QStringLiteral("H"), xHigh, priceToY(high), true, high, timeHigh);
    mark(QStringLiteral("L"), xLow, priceToY(low), false, low, timeLow);
}

// With flag 0 it draws only the third fractal and returns. Otherwise it draws today's line, the
// trend line and the first and second fractals, each behind its own switch except today's line.
// The flag 1 pass has to come first, because it resets the tip state that later painting adds to.
void QImageViewer::drawFractals(QPainter &p, int flag)
{
    const int left = m_rcPlot.left();
    const float step = float(m_rcPlot.right() - left) / float(m_nSlots);
    const int first = m_nFirstSlot;
    const int start = std::max(first, 0);
    // Both give the middle of slot i, counted from the first visible slot. xs cuts the fraction
    // off and xp adds half a pixel first, which rounds: with left 0 and step 3 the first slot is
    // at 1 for xs and at 2 for xp.
    auto xs = [&](int i) { return int(float(left) + step / 2 + float(i - first) * step); };
    auto xp = [&](int i) { return int(float(left) + (step + 1) / 2 + float(i - first) * step); };

    // The tip belongs to the pass that draws the H and L marks: the third fractal's pass runs
    // after it and must not forget a tip the marks showed.
    if (flag == 1)
        m_bTipShown = 0;
    // A flat day arrives here with a zero range, which is opened by a hair on both sides to give
    // the prices a height to be placed in.
    if (m_fMax == m_fMin) {
        m_fMax += 0.001f;
        m_fMin -= 0.001f;
    }
    if (m_rcPlot.bottom() - m_rcPlot.top() < 2 || m_nLastToday < first)
        return;
    const int lastToday = std::min(m_nLastToday, FRACTAL_SLOTS - 1);

    if (flag == 0) {
        const int last = std::min(m_nLastTodayDisp, FRACTAL_SLOTS - 1);
        if (last < 1 || last < start)
            return;
        QPolygon line;
        line << QPoint(xs(start), priceToY(m_dispToday[0]));
        for (int i = start; i <= last; ++i)
            line << QPoint(xp(i), priceToY(m_dispToday[i]));
        p.setPen(QColor(255, 0, 255));
        p.drawPolyline(line);
        return;
    }

    QPolygon today;
    today << QPoint(xs(start), priceToY(m_rowsToday[0].price));
    for (int i = start; i <= lastToday; ++i)
        today << QPoint(xp(i), priceToY(m_rowsToday[i].price));
    p.setPen(QColor(255, 255, 255));
    p.drawPolyline(today);

    // More than 66 means that row 67, read below, has been reached.
    if (g_fenxing_jinri_qushi == 1 && m_nLastToday > 66) {
        p.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const float at = m_rowsToday[67].price;
        // Carries the average change per minute since the open over the remaining 172 minutes of
        // 240: open 10 and 10.34 at slot 67 give 10.34 + 0.34 / 68 * 172 = 11.20.
        float t = at + (at - m_fOpen) / 68 * 172;
        // The limit is a factor on the reference: with 10 and a factor of 1.1, the 11.20 above is
        // cut to 11.
        if (t > 0)
            t = std::min(t, m_fPreClose * m_fLimitUp);
        else if (t < 0)
            t = std::max(t, m_fPreClose * m_fLimitDown);
        p.drawLine(xs(start), priceToY(m_fOpen), xp(239), priceToY(t));
    }

    // One fractal: a line from x0 through the points of slots from..to, and the slots of its
    // highest and lowest prices (the earliest wins a tie).
    struct Trace {
        float high = 0.0f, low = 100000.0f;
        int hi = 0, lo = 0;
    };
    auto trace = [&](const QColor &colour, int x0, float firstPrice, int from, int to,
                     const std::function<float(int)> &priceAt, const std::function<int(int)> &xAt) {
        // An empty slot range returns these start values, which are no real prices, so the callers
        // draw the marks only when start <= last.
        Trace t;
        QPolygon line;
        line << QPoint(x0, priceToY(firstPrice));
        for (int i = from; i <= to; ++i) {
            const float price = priceAt(i);
            line << QPoint(xAt(i), priceToY(price));
            if (price > t.high) {
                t.high = price;
                t.hi = i;
            }
            if (price < t.low) {
                t.low = price;
                t.lo = i;
            }
        }
        p.setPen(colour);
        p.drawPolyline(line);
        return t;
    };

    if (g_fenxing_jinri == 1) {
        // Today's first 31 minutes stretched seven times from 10:00 on.
        const int last = std::min(30, lastToday);
        // Minute 0 lands on slot 30 and minute 10 on slot 100.
        auto axis = [](int minute) { return 7 * minute + 30; };
        const Trace t = trace(QColor(255, 255, 0), xs(start + 30), m_rowsToday[0].price, start, last,
                              [&](int i) { return m_rowsToday[i].price; }, [&](int i) { return xp(axis(i)); });
        // hi and lo are minutes of the source rows, so they go through axis again, both for the
        // position and for the time in the tip.
        if (start <= last)
            drawExtremes(p, xp(axis(t.hi)), t.high, slot_time(axis(t.hi)), xp(axis(t.lo)), t.low,
                         slot_time(axis(t.lo)));
    }

    if (g_fenxing_zuori == 1) {
        const int last = std::min(m_nLastYesterday, FRACTAL_SLOTS - 1);
        const Trace t = trace(QColor(0, 0, 255), xs(start), m_dispYesterday[0], start, last,
                              [&](int i) { return m_dispYesterday[i]; }, xp);
        // Yesterday's values lie on the same slots as today's, so position and time need no
        // conversion.
        if (start <= last)
            drawExtremes(p, xp(t.hi), t.high, slot_time(t.hi), xp(t.lo), t.low, slot_time(t.lo));
    }

    // Reached only after the marks were tested; the third fractal's pass returns earlier and
    // cannot hide their tip.
    if (!m_bTipShown)
        m_pLegend->hide();
}
