// The signal marks of the main view: B2/S2 at the feed's levels and the stars of the day's band.
#include "fenxing_thread.h"
#include "fractal_marks.h"
#include "fractal_overlays.h"
#include "globals.h"
#include "qimageviewer.h"
#include "sid_map.h"

#include <QPainter>

// Returns 0 when the option is off and 1 otherwise, even when nothing is drawn.
int drawLevelMarks(QPainter &p, QImageViewer &view)
{
    if (g_fenxing_liangjunjia == 0)
        return 0;
    FENXING_LEVELS record{};
    if (view.m_pThread)
        record = view.m_pThread->m_levels;
    const int32_t key = sid6_to_sid8(view.m_strSid).toInt();
    // The record is used only when its code equals this view's market key, so levels of another
    // security are not drawn here.
    if (!view.m_pThread || record.code != key)
        return 1;
    const QVector<float> levels = marked_levels(record);
    const QString text = marked_levels_text(levels);
    const QRect &r = view.m_rcPlot;
    // The text starts with one blank, so a longer one means at least one level.
    if (text.size() > 1) {
        p.setPen(QColor(250, 255, 0));
        p.drawText(r.left(), r.bottom() - r.top() - 2, text);
    }
    for (const float level : levels) {
        // A zero level ends the marking; levels after it get no mark, though the text above still
        // lists them.
        if (level == 0)
            break;
        if (!(level > 0 && view.m_fMin <= level && level <= view.m_fMax))
            continue;
        p.setFont(view.m_fontBold18);
        paint_level_mark(p, view, level_mark(view.m_rowsToday, view.m_nLastToday, level, view.m_fPreClose, key), level,
                         QStringLiteral("B2"), QStringLiteral("S2"), Qt::SquareCap);
        p.setFont(view.m_fontText);
    }
    return 1;
}

int drawStarMarks(QPainter &p, QImageViewer &view)
{
    if (g_fenxing_xianhao1 == 0)
        return 0;
    NEW_DATA quote{};
    if (view.m_pThread)
        quote = view.m_pThread->m_quote;
    // With no feed thread, or a quote for another code, star_band falls back to today's rows. The
    // quote is matched by the view's own code, whereas drawLevelMarks matches by the market key.
    const StarBand band =
        star_band(view.m_pThread ? &quote : nullptr, view.m_strSid.toInt(), view.m_fPreClose, view.m_rowsToday,
                  view.m_nLastToday);
    if (!band.valid)
        return 1;
    p.setFont(view.m_fontBold18);
    for (const StarMark &m : star_marks(view.m_rowsToday, view.m_nLastToday, band)) {
        const QColor colour = m.up ? QColor(0, 255, 0) : QColor(255, 0, 0);
        p.setPen(QPen(QBrush(colour, Qt::SolidPattern), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
        p.drawText(view.slotToX(m.slot), view.priceToY(view.m_rowsToday[m.slot].price), QStringLiteral("★"));
    }
    p.setFont(view.m_fontText);
    return 1;
}
