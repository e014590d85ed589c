// The moving-average rate lists: for each period (5, 20, 60 and 120 days for day, week, month
// and quarter) the moving average of the close and the close's distance from it in percent.
#include "bar_means.h"
#include "ctl_codes.h"
#include "list_answers.h"
#include "records/junzhi.h"

#include <cstring>

namespace {

void make_day(const Market &, int, const std::vector<DayBar> &bars, size_t at, void *out)
{
    JUNZHI_HIS_DAY d{};
    const double close = bars[at].close;
    const size_t windows[4] = {5, 20, 60, 120};
    float *values[4] = {&d.dayValue, &d.weekValue, &d.monthValue, &d.quarterValue};
    float *rates[4] = {&d.dayRate, &d.weekRate, &d.monthRate, &d.quarterRate};
    for (int k = 0; k < 4; ++k) {
        const double ma = mean_close(bars, at, windows[k]);
        *values[k] = float(ma);
        *rates[k] = ma > 0 ? float((close / ma - 1.0) * 100.0) : 0.0f;
    }
    d.date = bars[at].date;
    std::memcpy(out, &d, sizeof d);
}

const ListAnswers answers{sizeof(JUNZHI_DATA), sizeof(JUNZHI_HIS_DAY), JUNZHI_STAMP_OFFSET, make_day};

}  // namespace

HUB_HANDLER(CTL_JUNZHI_TODAY) { return answers.today(request); }
HUB_HANDLER(CTL_JUNZHI_HIS) { return answers.history(request); }
