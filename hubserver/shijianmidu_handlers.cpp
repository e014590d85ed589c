// The time-resistance lists: today's densities of every security and one security's 300-day
// history, from the synthetic market. A density counts the days of a window (5, 20, 60, 120
// and 250 days, and every day known) whose range held the day's close: the more days the price
// spent there, the more time it takes to pass. High and low are the 20-day extremes.
#include "ctl_codes.h"
#include "list_answers.h"
#include "list_histories.h"
#include "records/shijianmidu.h"
#include "showcase.h"

#include <algorithm>
#include <cstring>

namespace {

void make_day(const Market &m, int sec, const std::vector<DayBar> &bars, size_t at, void *day)
{
    SHIJIANMIDU_HIS_DAY d;
    std::memset(&d, 0, sizeof d);
    const float close = bars[at].close;
    auto density = [&](size_t days) {
        int32_t n = 0;
        for (size_t k = at + 1 - std::min(days, at + 1); k <= at; ++k)
            n += bars[k].low <= close && close <= bars[k].high;
        return n;
    };
    d.day_density = density(5);
    d.week_density = density(20);
    d.month_density = density(60);
    d.quarter_density = density(120);
    d.year_density = density(250);
    d.total_density = density(at + 1);
    // The showcase counts the whole history in thousandths of its days, the scale of the
    // fractal views' density calendar.
    if (hub_showcase(m, sec))
        d.total_density = int32_t(1000 * int64_t(d.total_density) / int64_t(at + 1));
    d.high = bars[at].high;
    d.low = bars[at].low;
    for (size_t k = at + 1 - std::min<size_t>(20, at + 1); k <= at; ++k) {
        d.high = std::max(d.high, bars[k].high);
        d.low = std::min(d.low, bars[k].low);
    }
    d.price = close;
    d.date = bars[at].date;
    std::memcpy(day, &d, sizeof d);
}

const ListAnswers answers{sizeof(SHIJIANMIDU_DATA), sizeof(SHIJIANMIDU_HIS_DAY), SHIJIANMIDU_STAMP_OFFSET, make_day,
                          ListKey::Text, true};

}  // namespace

HUB_HANDLER(CTL_SHIJIANMIDU_TODAY) { return answers.today(request); }

HUB_HANDLER(CTL_SHIJIANMIDU_HIS) { return answers.history(request); }

QByteArray hub_shijianmidu_history(int sec) { return answers.historyOf(sec); }
