// The side view's time-density calendar: the history copies, the bars with their turn dots and
// the "时间密度" text panel.
#include "fractal_overlays.h"

#include "jiangenzhengfang_family.h"
#include "qimageviewer.h"
#include "shijianmidu_family.h"
#include "fixed_text.h"
#include "sid_map.h"

#include <QDate>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {
const QColor k_frame(176, 0, 0);
}  // namespace

// Fills the copies that the two drawing methods read, so it has to run before them, with
// m_densityBlob, m_density and m_turns already allocated. The result of the turn search is kept in
// m_turnSearch, which saves building up to two texts per history day when nothing has changed.
void FractalOverlaySet::load_his_copies(QImageViewer &view)
{
    const QByteArray key = sid6_to_sid8(view.m_strSid).toLatin1();
    // Cleared first, so a lookup that writes nothing leaves zeroed days instead of those of the
    // code loaded before.
    std::memset(m_densityBlob.get(), 0, sizeof *m_densityBlob);
    lookup_shijianmidu_his(key.constData(), m_densityBlob.get());
    view.m_nHisCount = copy_density_days(*m_densityBlob, view.m_nDateToday, m_density.get());
    std::memset(m_turns.get(), 0, sizeof *m_turns);
    lookup_jiangenzhengfang_his(key.constData(), m_turns.get());
    TurnSearch &s = m_turnSearch;
    // Searches on the first call and then only when the trading date or a byte of the turns
    // differs. The pointer is tested first, which keeps memcmp off a null copy.
    if (!s.days || s.tradingDate != view.m_nDateToday || std::memcmp(s.days.get(), m_turns.get(), sizeof *m_turns) != 0) {
        if (!s.days)
            s.days = std::make_unique<JIANGENZHENGFANG_HIS_DATA>();
        std::memcpy(s.days.get(), m_turns.get(), sizeof *m_turns);
        s.tradingDate = view.m_nDateToday;
        s.found = turn_reference(m_turns->days, view.m_nDateToday, &s.reference);
    }
    // Without a turn the reference stays as it was, as the search leaves it.
    if (s.found)
        view.m_fJezfFirst = s.reference;
}

// Draws the frame even without a history, then the bars that density_layout places. The layout
// stays in m_layout for draw_shijianmidu_info, which has to run afterwards to find the bars that
// are on screen.
void FractalOverlaySet::draw_shijianmidu(QPainter &p, QImageViewer &view)
{
    // Before the second minute there is no earlier row: the first row stands for it.
    const float price = view.m_rowsToday[std::clamp(view.m_nLastToday - 1, 0, FRACTAL_SLOTS - 1)].price;
    p.setBrush(price > view.m_fJezfFirst   ? QColor(255, 0, 0)
               : price < view.m_fJezfFirst ? QColor(0, 255, 0)
                                           : QColor(0, 0, 0));
    const QRect &r = view.m_rcSide;
    const int L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    const int H = view.m_nMarginTop, W = view.m_nMarginX;
    p.setPen(k_frame);
    p.drawLine(L, B, R + W, B);
    p.drawLine(R, B + 1 + H, R, 0);
    p.drawLine(L, H, R, H);
    if (L > 0)
        p.drawLine(L, B + 1 + H, L, 0);

    // Emptied before the early return, so a view without history leaves no old bars for the text
    // panel to hit.
    m_layout = DensityLayout();
    if (view.m_nHisCount == 0)
        return;
    m_layout = density_layout(*m_density, view.m_nHisCount, m_turns->days, view.m_nScrollFirst, view.m_nScroll,
                              view.m_nZoomLevel, L, T, R, B);
    view.m_nScrollLast = m_layout.last;
    for (const DensityBar &bar : m_layout.bars) {
        // Both corners are inclusive: x = 10 and width 4 cover 10 to 13. The outline falls one
        // pixel further right and down, which puts its lower edge on the frame line at B.
        const QRect rect(QPoint(bar.x, bar.top), QPoint(bar.x + bar.width - 1, B - 1));
        p.drawRects(&rect, 1);
        if (bar.outer) {
            p.setPen(k_frame);
            p.setBrush(Qt::red);
            // Outer dots take the rows T + 1 to T + 10 and inner ones T + 12 to T + 21, so a date
            // with both turns shows two separate dots.
            p.drawEllipse(QRect(QPoint(bar.dotX, T + 1), QPoint(bar.dotX + 9, T + 10)));
            p.setBrush(Qt::black);
        }
        if (bar.inner) {
            p.setPen(QColor(0, 0, 255));
            p.setBrush(Qt::blue);
            p.drawEllipse(QRect(QPoint(bar.dotX, T + 12), QPoint(bar.dotX + 9, T + 21)));
            // Back to the frame colour, or the next bar would get a blue outline.
            p.setPen(k_frame);
            p.setBrush(Qt::black);
        }
    }
}

void FractalOverlaySet::draw_shijianmidu_info(QPainter &p, QImageViewer &view)
{
    const QRect &r = view.m_rcSide;
    const QPoint cursor = view.cursorPos();
    // The height is tested from 0 and not from r.top(), so a strip above the area counts as inside
    // too.
    const bool inside = r.left() <= cursor.x() && cursor.x() <= r.right() && 0 <= cursor.y() && cursor.y() <= r.bottom();
    const QDate today = QDate::currentDate();
    // Year, month and day packed into one integer compare in calendar order, as
    // density_info_record needs to set today against a record's date.
    const int32_t todayInt = today.year() * 10000 + today.month() * 100 + today.day();
    // A negative index means that the cursor is inside but over no bar; the panel then stays
    // empty.
    const int shown = density_info_record(*m_density, m_layout, inside, cursor.x(), todayInt);
    if (shown < 0)
        return;
    const SHIJIANMIDU_HIS_DAY &day = m_density->days[shown];
    const int step = p.fontMetrics().height() + 2;
    const int x = r.right() + 3;
    auto line = [&](int k, const QColor &colour, const QString &text) {
        p.setPen(colour);
        p.drawText(x, k * step + 43, text);
    };
    const QColor white(255, 255, 255), red(255, 0, 0);
    line(1, white, QString::number(day.date));
    line(2, red, QStringLiteral("时间密度"));
    line(3, white, sid8_to_sid6(QString::fromLatin1(fixed_bytes(m_density->code))));
    line(4, red, QStringLiteral("日:%1").arg(day.day_density));
    line(5, red, QStringLiteral("周:%1").arg(day.week_density));
    line(6, red, QStringLiteral("月:%1").arg(day.month_density));
    line(7, red, QStringLiteral("季:%1").arg(day.quarter_density));
    line(8, red, QStringLiteral("年:%1").arg(day.year_density));
    line(9, red, QStringLiteral("总:%1").arg(day.total_density));
    // Every day of that date writes over the same two lines; a pair just written is not
    // written again (a history without days matches 300 times).
    QString drawn;
    for (const JIANGENZHENGFANG_HIS_DAY &turn : m_turns->days) {
        if (turn.date != day.date)
            continue;
        const QString outer = QStringLiteral("外:%1").arg(double(turn.pho1), 0, 'f', 1);
        const QString inner = QStringLiteral("内:%1").arg(double(turn.phi1), 0, 'f', 1);
        if (outer + inner == drawn)
            continue;
        drawn = outer + inner;
        line(10, white, outer);
        line(11, white, inner);
    }
}
