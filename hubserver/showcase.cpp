/*
 * Chooses a small set of securities by code and by order in the market, then supplies the extra
 * days and levels that shape their lists. The set is found on first use and kept as market
 * indices. showcase_bars extends the history past today, showcase_offset turns a position in such
 * a list into a distance from today, and showcase_turn_levels maps that distance to two levels.
 */
#include "showcase.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>

namespace {

// Market indices of the showcase securities, found once.
const QSet<int> &showcase_of(const Market &m)
{
    // Later calls ignore their argument, so the indices fit only the Market passed first.
    static const QSet<int> set = [&m] {
        QSet<int> s;
        for (const char *code : {"999999", "399300", "399001", "399006"})
            if (const int i = m.index_of_code(code); i >= 0)
                s.insert(i);
        int shanghai = 0;
        bool shenzhen = false, chinext = false;
        for (int i = 0; i < m.count(); ++i) {
            const SecKind kind = m.security(i).kind;
            // The counter rises for each Shanghai stock but equals 2 once, so just the second is
            // taken.
            if (kind == SecKind::ShStock && ++shanghai == 2)
                s.insert(i);
            else if (kind == SecKind::SzStock && !shenzhen)
                shenzhen = true, s.insert(i);
            else if (kind == SecKind::ChiNext && !chinext && i != m.new_listing())
                chinext = true, s.insert(i);
        }
        return s;
    }();
    return set;
}

QDate date_of(int32_t yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }

}  // namespace

bool hub_showcase(const Market &m, int sec) { return showcase_of(m).contains(sec); }

std::vector<DayBar> showcase_bars(const Market &m, int sec)
{
    // Needs at least one bar; the last is taken as today.
    std::vector<DayBar> bars = m.bars(sec);
    const DayBar today = bars.back();
    QDate d = date_of(today.date);
    for (int k = 0; k < SHOWCASE_FUTURE_DAYS; ++k) {
        // Steps at least one day, then on past Saturday and Sunday: Friday leads to Monday.
        do
            d = d.addDays(1);
        while (d.dayOfWeek() > 5);
        DayBar b{d.year() * 10000 + d.month() * 100 + d.day(), today.close, today.close * 1.005f,
                 today.close * 0.995f, today.close, 0};
        bars.push_back(b);
    }
    return bars;
}

int showcase_offset(const Market &m, const std::vector<DayBar> &bars, size_t at)
{
    const int32_t today = m.today_int();
    // Bars must not be empty, or this wraps round. With twelve future days appended, the walk
    // stops at size - 13.
    size_t t = bars.size() - 1;
    while (t > 0 && bars[t].date > today)
        --t;
    return int(at) - int(t);
}

bool showcase_turn_levels(int offset, float *pho1, float *phi1)
{
    if (std::abs(offset) > 15)
        return false;
    const bool outer = offset == -3 || offset == -1 || offset == 0 || offset == 1 || offset == 4 || offset == 8;
    const bool inner = offset == -2 || offset == 0 || offset == 2 || offset == 6;
    // Adding 16 keeps the remainder non-negative down to -15, which the range check ensures.
    // Offset -3 gives 13: wobble 1, pho1 135.5 and phi1 200.5.
    const float wobble = float((offset + 16) % 4);
    *pho1 = outer ? 90.5f + 45.0f * float((offset + 16) % 2) : 100.3f + wobble;
    *phi1 = inner ? 183.0f - 0.5f * wobble : 200.0f + 0.5f * wobble;
    return true;
}
