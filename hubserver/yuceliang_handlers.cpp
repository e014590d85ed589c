// The predicted-volume lists: four groups for periods of 1, 5, 20 and 60 days. A group's volume
// averages are the mean period volume over the last 5 and 60 periods, its reference the period
// volume predicted from the last day, and its state the trend of the two averages (2 / -2 for a
// strong rise / fall, 1 / -1 for a rise / fall, 0 for none).
#include "bar_means.h"
#include "ctl_codes.h"
#include "list_answers.h"
#include "records/yuceliang.h"

#include <cstring>

namespace {

int32_t trend_state(double fast, double slow)
{
    if (!(slow > 0))
        return 0;
    const double r = fast / slow;
    if (r >= 1.6)
        return 2;
    if (r <= 0.5)
        return -2;
    if (r >= 1.25)
        return 1;
    if (r <= 0.75)
        return -1;
    return 0;
}

void make_day(const Market &, int, const std::vector<DayBar> &bars, size_t at, void *out)
{
    YUCELIANG_HIS_DAY d{};
    const size_t periods[4] = {1, 5, 20, 60};
    for (int g = 0; g < 4; ++g) {
        const size_t p = periods[g];
        YUCELIANG_GROUP &grp = d.group[g];
        grp.vma5 = float(mean_volume(bars, at, 5 * p) * double(p));
        grp.vma60 = float(mean_volume(bars, at, 60 * p) * double(p));
        grp.reference = float(double(bars[at].volume) * double(p));
        grp.state = trend_state(grp.vma5, grp.vma60);
    }
    d.price = bars[at].close;
    d.date = bars[at].date;
    std::memcpy(out, &d, sizeof d);
}

const ListAnswers answers{sizeof(YUCELIANG_DATA), sizeof(YUCELIANG_HIS_DAY), YUCELIANG_STAMP_OFFSET, make_day};

}  // namespace

HUB_HANDLER(CTL_YUCELIANG_TODAY) { return answers.today(request); }
HUB_HANDLER(CTL_YUCELIANG_HIS) { return answers.history(request); }
