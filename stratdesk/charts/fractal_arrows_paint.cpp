// The main view's buy and sell arrows and their hover tips.
#include "fractal_overlays.h"

#include "biaojifenxing.h"
#include "fractal_signals.h"
#include "globals.h"
#include "qimageviewer.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

// Solid arrow from the tail (x1, y1) to the tip (x2, y2). The head is a triangle s long and about
// s wide, set along the cosine and sine of the direction, so it works at any angle.
void draw_arrow(QPainter &p, const QColor &colour, int x1, int y1, int x2, int y2, int s)
{
    const double a = std::atan2(double(y2 - y1), double(x2 - x1));
    const double c = std::cos(a), n = std::sin(a);
    const QPointF p1(x2 - s * c - (s / 2) * n, y2 - s * n + (s / 2) * c);
    const QPointF p2(x2 - s * c + (s / 2) * n, y2 - s * n - (s / 2) * c);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 1));
    p.setBrush(QBrush(colour, Qt::SolidPattern));
    p.drawPolygon(QPolygonF({QPointF(x2, y2), p1, p2}), Qt::OddEvenFill);
    // Pulls the base corners of the head towards the axis by a third of s, which makes the shaft a
    // thin wedge: with s = 12 its half width falls from 6 to 2.
    const int dx = int(s * n / 3), dy = int(s * c / 3);
    p.drawPolygon(QPolygonF({QPointF(x1, y1), QPointF(p1.x() + dx, p1.y() - dy), QPointF(p2.x() - dx, p2.y() + dy)}),
                  Qt::OddEvenFill);
}

void FractalOverlaySet::draw_buysell_signals(QPainter &p, QImageViewer &view)
{
    if (g_fenxing_xianhao2 == 0)
        return;
    p.setFont(view.m_fontBold25);
    const int h = QFontMetrics(view.font()).height();
    const QPoint cursor = view.cursorPos();
    for (const SignalArrow &arrow : signal_arrows(view.m_rowsToday, view.m_nLastToday)) {
        const MinuteRow &row = view.m_rowsToday[arrow.slot];
        const int x = view.slotToX(arrow.slot);
        QRect box;
        if (arrow.buy) {
            const int y = view.priceToY(row.price) + h;
            draw_arrow(p, Qt::red, x, y + 5, x, y - 13, 12);
            // QRect counts both corners as inside, so the box is 12 wide and 18 high, here from y
            // - 13 to y + 4.
            box = QRect(QPoint(x - 6, y - 13), QPoint(x + 5, y + 4));
        } else {
            const int y = view.priceToY(row.price);
            draw_arrow(p, Qt::green, x, y - 18, x, y, 12);
            box = QRect(QPoint(x - 6, y - 18), QPoint(x + 5, y - 1));
        }
        // Stored before the hover test, so arrows away from the cursor are recorded as well.
        m_marks.append({box, row});
        if (!box.contains(cursor))
            continue;
        view.m_bTipShown = 1;
        biaojifenxing *tip = view.m_pLegend;
        tip->move(x, std::min(cursor.y() + 18, view.m_rcPlot.bottom() - tip->height()));
        tip->priceLabel()->setText(signal_price_text(arrow.buy, row.price));
        tip->timeLabel()->setText(QStringLiteral(" T: %1").arg(tip_time_text(row.time)));
        tip->show();
    }
    // The tip is shared with drawExtremes, and the flag is cleared in drawFractals, not here, so a
    // tip shown by an H or L mark stays up.
    if (view.m_bTipShown == 0)
        view.m_pLegend->hide();
    p.setFont(view.m_fontText);
}
