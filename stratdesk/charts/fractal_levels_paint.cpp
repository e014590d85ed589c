// The level lines of the main view and the "未来时空" ladder of the side view.
#include "fractal_overlays.h"

#include "fixed_text.h"
#include "globals.h"
#include "qimageviewer.h"
#include "sid_map.h"
#include "table_cells.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

// Shared by the level lines, where green means pressure and yellow support, and by the marks,
// where red means buy and green sell.
const QColor k_green(0, 255, 0);
const QColor k_yellow(255, 255, 0);
const QColor k_red(255, 0, 0);

QPen dotted_pen(const QColor &colour, Qt::PenCapStyle cap)
{
    return QPen(QBrush(colour, Qt::SolidPattern), 1.0, Qt::DotLine, cap, Qt::BevelJoin);
}

// Yields 0 when the mapped code is not a plain number, since toInt reports failure that way.
int32_t key_number(const QString &sid6) { return sid6_to_sid8(sid6).toInt(); }

}  // namespace

// Must run before either range fit: it refills both halves of m_levels and restarts the secondary
// range from the main one, so widening from an earlier paint does not add up.
void FractalOverlaySet::load_levels(QImageViewer &view)
{
    load_yinlichang(view.m_strSid, &m_levels);
    load_yalizhicheng(view.m_strSid, &m_levels);
    // The pressure record's price becomes the reference that splits the side view's gates into
    // pressure and support; without a record it is 0, so each positive gate there counts as
    // pressure.
    view.m_fRef2 = m_levels.pressure.price;
    view.m_fMin2 = view.m_fMin;
    view.m_fMax2 = view.m_fMax;
}

void paint_level_mark(QPainter &p, QImageViewer &view, const LevelMark &mark, float level, const QString &buy,
                      const QString &sell, Qt::PenCapStyle cap)
{
    // slot is 0 by default, so a mark not found would otherwise be drawn at the first minute.
    if (!mark.found)
        return;
    const int x = view.slotToX(mark.slot);
    const int y = view.priceToY(mark.crossing ? level : view.m_rowsToday[mark.slot].price);
    p.setPen(dotted_pen(mark.buy ? k_red : k_green, cap));
    // drawText takes the baseline: the buy text sits just above the point, while the sell text is
    // pushed down by m_nMarginTop - 4 so that it hangs below.
    if (mark.buy)
        p.drawText(x, y - 1, buy);
    else
        p.drawText(x, y + view.m_nMarginTop - 4, sell);
}

void FractalOverlaySet::draw_level_lines(QPainter &p, QImageViewer &view, const float *values, int count, bool gates)
{
    const bool fund = view.m_strSid.startsWith(QLatin1Char('1')) || view.m_strSid.startsWith(QLatin1Char('5'));
    const int32_t key = key_number(view.m_strSid);
    for (int k = 0; k < count; ++k) {
        const float v = values[k];
        // Gates carry no kind, so the previous close divides them; the other four are stored
        // supports first, so indexes 2 and 3 are pressure. With a previous close of 10.00, a gate
        // at 10.40 is pressure and one at 9.80 support.
        const bool pressure = gates ? v > view.m_fPreClose : k >= 2;
        // Written as a negated test so that NaN is skipped along with zero, the value of a level
        // with no record.
        if (!(v > 0 && v <= view.m_fMax && view.m_fMin <= v))
            continue;
        const QColor colour = pressure ? k_green : k_yellow;
        const QString label = (pressure ? QStringLiteral("压力线") : QStringLiteral("支撑线")) +
                              QString::number(double(v), 'f', fund ? 3 : 2);
        if (gates)
            p.setPen(dotted_pen(colour, Qt::FlatCap));
        else
            p.setPen(colour);
        const int y = view.priceToY(v);
        p.drawLine(view.m_nPlotLeft, y, view.m_nPlotRight + 1, y);
        p.setFont(view.m_fontSmall);
        p.drawText(view.m_nPlotLeft, y - 2, label);
        p.setFont(view.m_fontText);
        if (g_fenxing_bs_biaozhi == 0)
            continue;
        p.setFont(view.m_fontBold18);
        paint_level_mark(p, view, level_mark(view.m_rowsToday, view.m_nLastToday, v, view.m_fPreClose, key), v,
                         QStringLiteral("B"), QStringLiteral("S"), Qt::FlatCap);
        p.setFont(view.m_fontText);
    }
}

void FractalOverlaySet::draw_yinlichang_lines(QPainter &p, QImageViewer &view)
{
    draw_level_lines(p, view, m_levels.sortedGates, SPACE_GATES, true);
}

void FractalOverlaySet::draw_yalizhicheng_lines(QPainter &p, QImageViewer &view)
{
    draw_level_lines(p, view, m_levels.levels, PRESSURE_LEVELS, false);
}

void FractalOverlaySet::draw_weilaishikong(QPainter &p, QImageViewer &view)
{
    const QRect &r = view.m_rcSide;
    const int L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    const int h = p.fontMetrics().height();
    auto label = [&](int y, const QString &text) {
        const int top = y - (view.m_nMarginTop - 4) / 2;
        p.drawText(QRect(QPoint(L - view.m_nMarginX, top), QPoint(L - 3, top + h)), Qt::AlignRight, text);
    };
    auto level = [&](float v, const QPen &pen) {
        p.setPen(pen);
        if (!(v > 0 && v <= view.m_fMax2 && view.m_fMin2 <= v))
            return;
        const int y = view.priceToSideY(v);
        label(y, format_price(view.m_strSid, v));
        p.drawLine(L, y, R - 1, y);
    };

    const YINLICHANG_DATA &g = m_levels.gates;
    const QString title = sid8_to_sid6(QString::fromLatin1(fixed_bytes(g.code))) + QLatin1Char(' ') +
                          view.m_strName + QLatin1Char(' ') + QStringLiteral("<%1>").arg(g.ddate);
    const int y0 = view.m_nMarginTop - 3;
    p.setPen(QColor(255, 255, 255));
    p.drawText(L + 4, y0, title);
    p.setPen(k_yellow);
    p.drawText(L + 4 + QFontMetrics(view.font()).horizontalAdvance(title), y0, QStringLiteral("未来时空"));

    const float c = g.close;
    // The close is labelled at mid-height before the range is set, because the next lines centre
    // the range on it.
    label(T + (B - T) / 2, format_price(view.m_strSid, c));
    // The larger distance is taken on both sides, so neither end loses a level that was in range:
    // with a close of 10.00 and a range of 9.50 to 10.20, d is 0.50 and the range becomes 9.50 to
    // 10.50.
    const float d = std::max(std::fabs(view.m_fMax2 - c), std::fabs(view.m_fMin2 - c));
    view.m_fMax2 = c + d;
    view.m_fMin2 = c - d;
    const int yc = view.priceToSideY(c);
    p.drawLine(L, yc, R - 1, yc);

    for (const float v : m_levels.sortedGates)
        level(v, dotted_pen(v > view.m_fRef2 ? k_green : k_yellow, Qt::FlatCap));
    for (int k = 0; k < PRESSURE_LEVELS; ++k)
        level(m_levels.levels[k], QPen(k >= 2 ? k_green : k_yellow));
}
