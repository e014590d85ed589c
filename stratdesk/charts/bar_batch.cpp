#include "bar_batch.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

BarBatch::BarBatch(QPainter &painter) : m_painter(painter)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool whole = ratio == 1.0 && painter.transform().isIdentity();
    m_margin = whole ? 0 : 1;
    m_fillLines = whole && !painter.testRenderHint(QPainter::Antialiasing);
}

int BarBatch::addStyle(const QPen &pen, const QBrush &brush)
{
    // A pen of width w covers w / 2 columns left of a vertical line and (w - 1) / 2 right of it.
    const int reach = pen.widthF() > 1 ? int(std::ceil(pen.widthF() / 2)) : 0;
    m_styles.push_back(Style{pen, brush, reach, {}, {}, {}});
    return int(m_styles.size()) - 1;
}

void BarBatch::widen(int left, int right)
{
    m_barLeft = std::min(m_barLeft, left - m_margin);
    m_barRight = std::max(m_barRight, right + m_margin);
}

void BarBatch::line(int style, int x1, int y1, int x2, int y2)
{
    Style &s = m_styles[size_t(style)];
    s.lines.append(QLine(x1, y1, x2, y2));
    widen(std::min(x1, x2) - s.reach, std::max(x1, x2) + s.reach);
}

// An outlined rectangle or ellipse covers the columns x .. x + width.
void BarBatch::rect(int style, const QRect &r)
{
    Style &s = m_styles[size_t(style)];
    s.rects.append(r);
    widen(std::min(r.x(), r.x() + r.width()) - s.reach, std::max(r.x(), r.x() + r.width()) + s.reach);
}

void BarBatch::ellipse(int style, const QRect &r)
{
    Style &s = m_styles[size_t(style)];
    s.ellipses.append(r);
    widen(std::min(r.x(), r.x() + r.width()) - s.reach, std::max(r.x(), r.x() + r.width()) + s.reach);
}

void BarBatch::endBar()
{
    if (m_barLeft > m_barRight)
        return;
    if (m_barLeft <= m_right) {
        draw(false);
        m_right = INT_MIN;
    }
    m_right = std::max(m_right, m_barRight);
    m_barLeft = INT_MAX;
    m_barRight = INT_MIN;
    for (Style &s : m_styles) {
        s.barLines = s.lines.size();
        s.barRects = s.rects.size();
        s.barEllipses = s.ellipses.size();
    }
}

void BarBatch::flush()
{
    endBar();
    draw(true);
    m_right = INT_MIN;
    m_barLeft = INT_MAX;
    m_barRight = INT_MIN;
}

// Axis-aligned lines of a solid pen in whole pixels cover a rectangle, which is filled instead of
// stroking the line (the stroke took most of a paint). A pen of width 1 with square ends covers
// both end pixels; a wider one with flat ends covers the rows from the upper end to the row before
// the lower one and the columns x - w / 2 .. x + (w - 1) / 2 of a vertical line.
void BarBatch::drawLines(const Style &s, int count)
{
    const QPen &pen = s.pen;
    const int w = int(pen.widthF());
    const bool solid = m_fillLines && pen.widthF() == w && pen.style() == Qt::SolidLine &&
                       pen.brush().style() == Qt::SolidPattern;
    const bool thin = solid && w == 1 && pen.capStyle() == Qt::SquareCap;
    const bool wide = solid && w > 1 && pen.capStyle() == Qt::FlatCap;
    if (!thin && !wide) {
        m_painter.drawLines(s.lines.constData(), count);
        return;
    }
    const QColor colour = pen.color();
    for (int i = 0; i < count; ++i) {
        const QLine &l = s.lines[i];
        const int top = std::min(l.y1(), l.y2()), height = std::abs(l.y2() - l.y1());
        if (l.x1() == l.x2() && wide)
            m_painter.fillRect(QRect(l.x1() - w / 2, top, w, height), colour);
        else if (l.x1() == l.x2() && thin)
            m_painter.fillRect(QRect(l.x1(), top, 1, height + 1), colour);
        else if (l.y1() == l.y2() && thin)
            m_painter.fillRect(QRect(std::min(l.x1(), l.x2()), l.y1(), std::abs(l.x2() - l.x1()) + 1, 1), colour);
        else
            m_painter.drawLine(l);
    }
}

void BarBatch::draw(bool all)
{
    for (Style &s : m_styles) {
        const int lines = all ? s.lines.size() : s.barLines;
        const int rects = all ? s.rects.size() : s.barRects;
        const int ellipses = all ? s.ellipses.size() : s.barEllipses;
        if (lines + rects + ellipses > 0) {
            m_painter.setPen(s.pen);
            m_painter.setBrush(s.brush);
            if (lines > 0)
                drawLines(s, lines);
            if (rects > 0)
                m_painter.drawRects(s.rects.constData(), rects);
            for (int i = 0; i < ellipses; ++i)
                m_painter.drawEllipse(s.ellipses[i]);
            s.lines.remove(0, lines);
            s.rects.remove(0, rects);
            s.ellipses.remove(0, ellipses);
        }
        s.barLines = s.barRects = s.barEllipses = 0;
    }
}
