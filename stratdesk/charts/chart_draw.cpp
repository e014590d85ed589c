/*
 * Paints what the classic panes have in common and works out what an arrow key does to a bar
 * window. volume_scale reduces the highest volume on screen to a short number and a unit, and
 * draw_volume_axis turns that pair into labels placed by the pane's grid geometry. The overloads
 * that take just a pane open a painter for the call, while the others draw with the caller's
 * painter and may leave their pen set on it. move_bar_window draws nothing: it changes the
 * BarWindow it is given and reports the outcome as a KeyMove.
 */
#include "chart_draw.h"

#include "auto_grid.h"

#include <QPainter>

void draw_scale_label(QPainter &painter, int x0, int y, int half, int width, const QString &text)
{
    // AlignRight without a vertical flag sets the text at the top of the box, so the extra height
    // does not move it.
    painter.drawText(QRect(x0, y - half, width, 2 * half + painter.fontMetrics().height()), Qt::AlignRight, text);
}

void fill_pane(AutoGrid *pane, bool leftBorder)
{
    // Qt allows one active painter per widget, so a caller that already has one open on the pane
    // must use the other overload.
    QPainter painter(pane);
    fill_pane(painter, pane, leftBorder);
}

void fill_pane(QPainter &painter, AutoGrid *pane, bool leftBorder)
{
    painter.fillRect(pane->rect(), Qt::black);
    if (leftBorder) {
        QPen pen;
        pen.setColor(QColor(176, 0, 0));
        painter.setPen(pen);
        painter.drawLine(pane->leftMargin, 0, pane->leftMargin, pane->widgetHeight);
    }
}

VolumeScale volume_scale(const std::vector<KLINE_DATA> &bars, int begin, int end)
{
    VolumeScale s;
    begin = std::max(begin, 0);
    end = std::min(end, int(bars.size()));
    if (begin >= end)
        return s;
    // Index volumes run past 32 bits; a volume that is no number does not set the scale.
    for (int i = begin; i < end; ++i)
        if (std::isfinite(bars[i].volume) && bars[i].volume > s.maxVolume)
            s.maxVolume = bars[i].volume;
    // The unit gets one zero per digit of q: a highest volume of 3450000 gives q = 34 and unit
    // 100, which leaves 34500. The scaled maximum stays below 100000 until the unit reaches its
    // cap.
    const int64_t q = volume_int(s.maxVolume / 100000.0);
    if (q >= 1) {
        int64_t unit = 1;
        for (int64_t v = q; v > 0 && unit < 1000000000; v /= 10)
            unit *= 10;
        s.volumeUnit = int32_t(std::min<int64_t>(unit, 1000000000));
        s.maxVolume /= s.volumeUnit;
    }
    return s;
}

void draw_volume_axis(AutoGrid *pane, const VolumeScale &scale)
{
    QPainter painter(pane);
    draw_volume_axis(painter, pane, scale);
}

void draw_volume_axis(QPainter &painter, AutoGrid *pane, const VolumeScale &scale)
{
    painter.setPen(Qt::red);
    const int n = pane->hGridCount;
    const int x0 = pane->widgetWidth - pane->rightMargin;
    const int half = (pane->textHeight - 4) / 2;
    // Rows count up from the bottom, and neither the base line nor the top row gets a label. A
    // maxVolume of 34500 over three rows gives 11500 and 23000.
    for (int i = 1; i < n; ++i) {
        const int64_t value = volume_int(scale.maxVolume / n * i);
        const int y = px(pane->widgetHeight - pane->bottomMargin - pane->rowSpacing * i);
        draw_scale_label(painter, x0, y, half, pane->labelWidth - 2, QString::number(value) + QLatin1Char(' '));
    }
    if (scale.volumeUnit > 1)
        painter.drawText(x0 + 2, pane->widgetHeight - pane->bottomMargin - 1,
                         QStringLiteral("X%1").arg(scale.volumeUnit));
}

KeyMove move_bar_window(int key, int n, int c, double step, int leftEdge, int rightEdge, BarWindow &w)
{
    switch (key) {
    case Qt::Key_Up: {
        const int half = w.visibleCount / 2;
        if (half <= 9) {
            w.visibleCount = 2 * half;
            return KeyMove::Unchanged;
        }
        const int q = w.visibleCount / 4;
        w.visibleCount = half;
        w.beginIndex = c - q;
        w.endIndex = c + q;
        // With 80 bars shown and c = 100 the window becomes 80 to 120; if n is 125, this limit
        // pushes it back to 75 to 115.
        if (w.endIndex > n - 10) {
            w.endIndex = n - 10;
            w.beginIndex = w.endIndex - half;
        }
        if (w.beginIndex < 0) {
            w.beginIndex = 0;
            w.endIndex = half;
        }
        return KeyMove::Moved;
    }
    case Qt::Key_Down: {
        if (w.visibleCount == n - 1)
            return KeyMove::Unchanged;
        // With n = 300, 150 bars shown and c = 225, wide is capped at 299 and the window becomes
        // 76 to 290. The count is taken from the clamped ends, here 214.
        const int wide = std::min(2 * w.visibleCount, n - 1);
        w.endIndex = std::min(c + wide / 2, n - 10);
        w.beginIndex = std::max(c - wide / 2, 0);
        w.visibleCount = w.endIndex - w.beginIndex;
        return KeyMove::Moved;
    }
    case Qt::Key_Left:
        // When the next step would leave the drawing area, the cross-hair stays put and the window
        // shifts by one bar instead.
        if (w.mouseX - step < leftEdge) {
            if (w.beginIndex <= 0)
                return KeyMove::Unchanged;
            --w.beginIndex;
            --w.endIndex;
        } else {
            w.mouseX = px(w.mouseX - step);
        }
        return KeyMove::Moved;
    case Qt::Key_Right:
        if (w.mouseX + step > rightEdge) {
            if (w.endIndex + 1 > n - 1)
                return KeyMove::Unchanged;
            ++w.beginIndex;
            ++w.endIndex;
        } else {
            w.mouseX = px(w.mouseX + step);
        }
        return KeyMove::Moved;
    default:
        return KeyMove::Other;
    }
}
