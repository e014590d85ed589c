// The 4KA lists from the synthetic market. The flags follow a 24-day cycle, shifted per
// security so that today's list shows every flag and colour, and every cycle walks through the
// stages the desk's day-state scan reads: a first rise, a shake-out, a main rise, a break at the
// top, a peak. KA1 carries the scripted values (doubled for codes of the wider daily limits);
// KA2 to KA4 and the gains are the security's own moves in percent; ref_price is 99% of the
// close except on the peak day, when it stands above the close by more than the peak threshold.
#include "ctl_codes.h"
#include "list_answers.h"
#include "records/ka4.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int CYCLE = 24;

struct Step {
    int8_t f1, f2, f3, f4;
    float ka1;
    int8_t yin_red, add_point, turn_point, accel_zone;
};

// In time order, oldest first.
constexpr Step k_cycle[CYCLE] = {
    {-2, -2, -2, -2, -6.0f, -1, 0, 0, 0},  // falling
    {-2, -2, -2, -2, -4.0f, 0, 0, 0, 0},
    {0, 0, 1, 1, 1.0f, 0, 0, 1, 0},
    {2, 2, 2, 2, 3.0f, 0, 0, 0, 0},        // the anchor pair
    {2, 2, 2, 2, 4.0f, 0, 0, 0, 0},
    {1, 2, 2, 2, 2.0f, 0, 0, 0, 0},        // first rise
    {-2, 2, 2, 2, -5.0f, 0, 0, 0, 0},
    {-2, 2, 2, 2, -9.3f, 1, 0, 0, 0},      // shake-out
    {2, -2, 1, 2, -2.0f, 0, 0, 0, 0},      // shake-out, T+0
    {2, -2, 2, 2, 1.0f, 0, 0, 0, 0},
    {2, 2, 2, 2, 6.0f, 0, 0, 0, 0},        // main rise (β)
    {2, 2, 2, 2, 12.0f, 0, 0, 0, 0},
    {2, 2, 1, 2, 8.0f, 0, 1, 0, 0},        // start
    {2, 2, 2, 2, 10.0f, 0, 0, 0, 0},
    {2, 2, 2, 2, -12.0f, 0, 0, -1, 0},     // broken at the top
    {2, 1, 2, 2, -3.0f, 0, 0, 0, 0},       // broken
    {2, 2, 2, 2, 11.0f, 0, 0, 0, 1},
    {1, 2, -2, 2, 4.0f, 0, 0, 0, 0},       // risk
    {0, 0, 0, -2, -1.0f, 0, 0, 0, 0},
    {2, 2, 2, 2, 2.0f, 0, 0, 0, 0},        // a second pair
    {2, 2, 2, 2, 3.0f, 0, 0, 0, 0},
    {2, 1, 1, 2, 5.0f, 0, 0, 0, 0},        // peak
    {1, 1, 1, 1, 0.0f, 0, 0, 0, 0},        // cost zone
    {0, 0, 0, 0, 0.5f, 0, 0, 0, 0},
};
constexpr int PEAK_STEP = 21;

bool wide_limits(const Security &s)
{
    const int code = s.code.toInt();
    return s.kind == SecKind::ChiNext || (code >= 688001 && code <= 699999);
}

float gain(const std::vector<DayBar> &bars, size_t at, size_t days)
{
    const size_t from = at - std::min(days, at);
    return (bars[at].close - bars[from].close) / bars[from].close * 100.0f;
}

void make_day(const Market &m, int sec, const std::vector<DayBar> &bars, size_t at, void *day)
{
    const Security &s = m.security(sec);
    const bool wide = wide_limits(s);
    const Step &st = k_cycle[(at + size_t(sec) * 7) % CYCLE];
    KA4_HIS_DAY d;
    std::memset(&d, 0, sizeof d);
    d.KA1 = st.ka1 * (wide ? 2.0f : 1.0f);
    d.KA2 = gain(bars, at, 5);
    d.KA3 = gain(bars, at, 10);
    d.KA4 = gain(bars, at, 20);
    d.f1 = st.f1;
    d.f2 = st.f2;
    d.f3 = st.f3;
    d.f4 = st.f4;
    float best = 0.0f;
    for (size_t k = at - std::min<size_t>(20, at); k <= at; ++k)
        best = std::max(best, gain(bars, k, 1));
    d.max_gain = best;
    d.cum_gain = gain(bars, at, 60);
    d.yin_red = st.yin_red;
    d.add_point = st.add_point;
    d.turn_point = st.turn_point;
    d.accel_zone = st.accel_zone;
    d.price = bars[at].close;
    d.ddate = bars[at].date;
    const bool peak = &st == &k_cycle[PEAK_STEP];
    d.ref_price = bars[at].close * (peak ? (wide ? 1.25f : 1.15f) : 0.99f);
    // One signal of the list lies below what the tables show.
    if (sec % 997 == 1)
        d.KA2 = -1500.0f;
    std::memcpy(day, &d, sizeof d);
}

const ListAnswers answers{sizeof(KA4_DATA), sizeof(KA4_HIS_DAY), KA4_STAMP_OFFSET, make_day};

}  // namespace

HUB_HANDLER(CTL_4KA_TODAY) { return answers.today(request); }

HUB_HANDLER(CTL_4KA_HIS) { return answers.history(request); }
