// The power-consumption lists: for windows of 5, 10, 20, 60 and 120 days the fuel-tank value
// (the close's distance below the window's highest high, in percent) and the power value (the
// close's change over the window, in percent); the gain is the day's change in percent.
#include "bar_means.h"
#include "ctl_codes.h"
#include "list_answers.h"
#include "records/youxianggonghao.h"

#include <algorithm>
#include <cstring>

namespace {

void make_day(const Market &, int, const std::vector<DayBar> &bars, size_t at, void *out)
{
    YOUXIANGGONGHAO_HIS_DAY d{};
    const double close = bars[at].close;
    const size_t windows[5] = {5, 10, 20, 60, 120};
    float *tank[5] = {&d.t0, &d.t1, &d.t2, &d.t3, &d.t4};
    float *power[5] = {&d.g0, &d.g1, &d.g2, &d.g3, &d.g4};
    for (int k = 0; k < 5; ++k) {
        const size_t from = at + 1 - std::min(windows[k], at + 1);
        double high = 0;
        for (size_t j = from; j <= at; ++j)
            high = std::max(high, double(bars[j].high));
        *tank[k] = high > 0 ? float((close / high - 1.0) * 100.0) : 0.0f;
        const double before = bars[from].close;
        *power[k] = before > 0 ? float((close / before - 1.0) * 100.0) : 0.0f;
    }
    const double previous = at > 0 ? bars[at - 1].close : close;
    d.gain = previous > 0 ? float((close / previous - 1.0) * 100.0) : 0.0f;
    d.date = bars[at].date;
    std::memcpy(out, &d, sizeof d);
}

const ListAnswers answers{sizeof(YOUXIANGGONGHAO_DATA), sizeof(YOUXIANGGONGHAO_HIS_DAY), YOUXIANGGONGHAO_STAMP_OFFSET, make_day};

}  // namespace

HUB_HANDLER(CTL_YOUXIANGGONGHAO_TODAY) { return answers.today(request); }
HUB_HANDLER(CTL_YOUXIANGGONGHAO_HIS) { return answers.history(request); }
