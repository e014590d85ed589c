// The special-number lists from the synthetic market: the day's limit prices from the previous
// close (20% for ChiNext and the 688 board, 10% otherwise, on the security's tick), and the
// marks: log top or bottom when the close is the highest or lowest of 20 days (2 when also of
// 60), swing top or bottom when the high or low is the extreme of 5 days. One security in 500
// carries all four marks today.
#include "ctl_codes.h"
#include "list_answers.h"
#include "records/teyishuzi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

double limit_of(const Security &s)
{
    const int code = s.code.toInt();
    return s.kind == SecKind::ChiNext || (code >= 688001 && code <= 699999) ? 0.20 : 0.10;
}

// 1 when pick(value of bar at) is the extreme of the last `days` bars, 2 when also of `wider`.
template <class Better> int8_t mark(const std::vector<DayBar> &bars, size_t at, size_t days, size_t wider, Better better)
{
    auto extreme_of = [&](size_t n) {
        for (size_t k = at - std::min(n - 1, at); k < at; ++k)
            if (better(bars[k], bars[at]))
                return false;
        return true;
    };
    if (!extreme_of(days))
        return 0;
    return wider && extreme_of(wider) ? 2 : 1;
}

void make_day(const Market &m, int sec, const std::vector<DayBar> &bars, size_t at, void *day)
{
    const Security &s = m.security(sec);
    const double tick = Market::tick(s.kind);
    const double prev = bars[at > 0 ? at - 1 : at].close;
    TEYISHUZI_HIS_DAY d;
    std::memset(&d, 0, sizeof d);
    d.limit_up = float(std::round(prev * (1.0 + limit_of(s)) / tick) * tick);
    d.limit_down = float(std::max(tick, std::round(prev * (1.0 - limit_of(s)) / tick) * tick));
    d.log_top = mark(bars, at, 20, 60, [](const DayBar &a, const DayBar &b) { return a.close > b.close; });
    d.swing_top = mark(bars, at, 5, 0, [](const DayBar &a, const DayBar &b) { return a.high > b.high; });
    d.log_bottom = mark(bars, at, 20, 60, [](const DayBar &a, const DayBar &b) { return a.close < b.close; });
    d.swing_bottom = mark(bars, at, 5, 0, [](const DayBar &a, const DayBar &b) { return a.low < b.low; });
    if (sec % 500 == 3 && at + 1 == bars.size())
        d.log_top = d.swing_top = d.log_bottom = d.swing_bottom = 1;
    d.date = bars[at].date;
    std::memcpy(day, &d, sizeof d);
}

const ListAnswers answers{sizeof(TEYISHUZI_DATA), sizeof(TEYISHUZI_HIS_DAY), TEYISHUZI_STAMP_OFFSET, make_day};

}  // namespace

HUB_HANDLER(CTL_TEYISHUZI_TODAY) { return answers.today(request); }

HUB_HANDLER(CTL_TEYISHUZI_HIS) { return answers.history(request); }
