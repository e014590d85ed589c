#include "bar_batch.h"

#include <QPainter>

int BarBatch::addStyle(const QPen &pen, const QBrush &brush)
{
    m_styles.push_back(Style{pen, brush, {}, {}, {}});
    return int(m_styles.size()) - 1;
}

void BarBatch::startBar(int left, int right)
{
    if (left <= m_right)
        flush();
    m_right = std::max(m_right, right);
}

void BarBatch::flush()
{
    for (Style &s : m_styles) {
        if (s.lines.isEmpty() && s.rects.isEmpty() && s.ellipses.isEmpty())
            continue;
        m_painter.setPen(s.pen);
        m_painter.setBrush(s.brush);
        if (!s.lines.isEmpty())
            m_painter.drawLines(s.lines);
        if (!s.rects.isEmpty())
            m_painter.drawRects(s.rects);
        for (const QRect &r : s.ellipses)
            m_painter.drawEllipse(r);
        s.lines.clear();
        s.rects.clear();
        s.ellipses.clear();
    }
    m_right = INT_MIN;
}
