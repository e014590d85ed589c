// The volume energy zone lists, keyed by the market key's number. For periods of 1, 5, 20 and
// 60 days the period volumes are summed in blocks, newest first; each count code is the run of
// blocks in which a series kept rising or falling, n blocks long, sent offset by one as +(n + 1)
// or -(n + 1) (the page shows n), or 0 when there are too few blocks to compare or the last two
// are equal: the block volume itself, and its 5- and 60-block means.
#include "bar_means.h"
#include "ctl_codes.h"
#include "list_answers.h"
#include "records/yuceliangchuanyuenway.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int MAX_RUN = 30;

// Run code of a series given newest first: +(n + 1) / -(n + 1) for n steps of rise / fall; 0 for none.
int32_t run_code(const std::vector<double> &s)
{
    if (s.size() < 2 || s[0] == s[1])
        return 0;
    const bool up = s[0] > s[1];
    int32_t n = 0;
    while (size_t(n) + 1 < s.size() && n < MAX_RUN && (up ? s[size_t(n)] > s[size_t(n) + 1] : s[size_t(n)] < s[size_t(n) + 1]))
        ++n;
    return up ? n + 1 : -(n + 1);
}

// Means over `window` blocks, newest first, as long as whole windows exist (at most MAX_RUN + 1).
std::vector<double> block_means(const std::vector<double> &blocks, size_t window)
{
    std::vector<double> means;
    for (size_t j = 0; j + window <= blocks.size() && means.size() <= size_t(MAX_RUN); ++j) {
        double sum = 0;
        for (size_t k = j; k < j + window; ++k)
            sum += blocks[k];
        means.push_back(sum / double(window));
    }
    return means;
}

void make_day(const Market &, int, const std::vector<DayBar> &bars, size_t at, void *out)
{
    YUCELIANGCHUANYUENWAY_HIS_DAY d{};
    const size_t periods[4] = {1, 5, 20, 60};
    for (int k = 0; k < 4; ++k) {
        const size_t p = periods[k];
        std::vector<double> blocks;  // newest first
        for (size_t end = at + 1; end >= p && blocks.size() < size_t(60 + MAX_RUN + 1); end -= p) {
            double sum = 0;
            for (size_t j = end - p; j < end; ++j)
                sum += double(bars[j].volume);
            blocks.push_back(sum);
        }
        YUCELIANGCHUANYUENWAY_PERIOD &pd = d.period[k];
        pd.count = run_code(blocks);
        pd.vma5 = run_code(block_means(blocks, 5));
        pd.vma60 = run_code(block_means(blocks, 60));
    }
    d.date = bars[at].date;
    std::memcpy(out, &d, sizeof d);
}

const ListAnswers answers{sizeof(YUCELIANGCHUANYUENWAY_DATA), sizeof(YUCELIANGCHUANYUENWAY_HIS_DAY), YUCELIANGCHUANYUENWAY_STAMP_OFFSET, make_day, ListKey::Int32};

}  // namespace

HUB_HANDLER(CTL_YUCELIANGCHUANYUENWAY_TODAY) { return answers.today(request); }
HUB_HANDLER(CTL_YUCELIANGCHUANYUENWAY_HIS) { return answers.history(request); }
