// The main view's price-time turn notes: today's, yesterday's and tomorrow's outer and inner
// turns across the top of the chart, and the tip over the minute of today's turn.
#include "fractal_overlays.h"

#include "globals.h"
#include "qimageviewer.h"

#include <QFontMetrics>
#include <QPainter>

// Writes nothing unless a day is loaded, the switch is 1 and that day is found in the turn list.
// Yesterday's note stands at the left, today's in the middle and tomorrow's at the right.
void FractalOverlaySet::draw_zhuanjiao(QPainter &p, QImageViewer &view)
{
    if (view.m_nDateToday < 1 || g_fenxing_zhuanjiao != 1)
        return;
    const int i = turn_day_index(m_turns->days, view.m_nDateToday);
    if (i < 0)
        return;
    const int L = view.m_rcPlot.left(), R = view.m_rcPlot.right(), H = view.m_nMarginTop;
    // Width of one slot in pixels, kept fractional so that the tip does not drift across the plot.
    const float w = float(R - L) / float(view.m_nSlots);
    const QFontMetrics widget(view.font());
    struct Kind {
        int mode;
        int y;
        const char *today, *yesterday, *tomorrow;
    };
    // H is the top margin and serves as the line height: outer turns use the second line, inner
    // turns the third, and the tip the fourth.
    const Kind kinds[] = {{1, 2 * H - 3, "今外转", "昨外转", "明外转"}, {0, 3 * H - 3, "今内转", "昨内转", "明内转"}};
    for (const Kind &k : kinds) {
        const TurnTexts t = turn_texts(m_turns->days, i, k.mode);
        if (is_turn(t.today)) {
            p.setPen(QColor(255, 255, 0));
            p.drawText(L + (R - L + 1) / 2, k.y, QString::fromUtf8(k.today) + t.today);
            const int s = turn_tip_slot(t.today);
            // Slot m_nFirstSlot + 1 falls in the first column: with L = 50, w = 4 and m_nFirstSlot
            // = 0, slot 1 gives 52.
            const int x = int(float(L) + (w + 1) * 0.5f + float(s - view.m_nFirstSlot - 1) * w);
            p.drawText(x, 4 * H - 3,
                       QStringLiteral("★") + turn_tip_time(t.today) + QStringLiteral("前后出现日内或波段高低点"));
        }
        if (is_turn(t.yesterday)) {
            p.setPen(QColor(0, 128, 255));
            p.drawText(L, k.y, QString::fromUtf8(k.yesterday) + t.yesterday);
        }
        if (is_turn(t.tomorrow)) {
            p.setPen(QColor(250, 0, 255));
            const QString text = QString::fromUtf8(k.tomorrow) + t.tomorrow;
            // Starting one text width before R makes the note end at the right edge.
            p.drawText(R - widget.horizontalAdvance(text), k.y, text);
        }
    }
}
