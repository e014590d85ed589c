// The Gann-square lists: today's levels of every security and one security's 300-day history,
// computed from the synthetic market, so a stock's price and dates agree with every other list.
// A level is the angle of a price on the square of nine, (sqrt(price) x 180 - 225) mod 360, in
// tenths of a degree from 0.1 to 360.0; phi/pho k are the angles of the lowest low and highest
// high of the last 3, 5, 10, 20 and 60 days; high and low are the 20-day extremes; step is the
// day's move of the close's angle in whole degrees.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "list_answers.h"
#include "list_histories.h"
#include "market.h"
#include "records/jiangenzhengfang.h"
#include "showcase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

float square_angle(double price)
{
    if (!(price > 0))
        return 360.0f;
    double deg = std::fmod(std::sqrt(price) * 180.0 - 225.0, 360.0);
    if (deg < 0)
        deg += 360.0;
    double tenths = std::round(deg * 10.0) / 10.0;
    if (tenths <= 0.0)
        tenths = 360.0;
    return float(tenths);
}

// The day record of bar `at` (an index into the security's bars).
JIANGENZHENGFANG_HIS_DAY day_record(const std::vector<DayBar> &bars, size_t at)
{
    auto extremes = [&bars, at](size_t days, float *lo, float *hi) {
        *lo = bars[at].low;
        *hi = bars[at].high;
        for (size_t k = at + 1 - std::min(days, at + 1); k <= at; ++k) {
            *lo = std::min(*lo, bars[k].low);
            *hi = std::max(*hi, bars[k].high);
        }
    };
    JIANGENZHENGFANG_HIS_DAY d;
    std::memset(&d, 0, sizeof d);
    d.price = bars[at].close;
    const size_t windows[5] = {3, 5, 10, 20, 60};
    float *inner[5] = {&d.phi1, &d.phi2, &d.phi3, &d.phi4, &d.phi5};
    float *outer[5] = {&d.pho1, &d.pho2, &d.pho3, &d.pho4, &d.pho5};
    for (int k = 0; k < 5; ++k) {
        float lo, hi;
        extremes(windows[k], &lo, &hi);
        *inner[k] = square_angle(lo);
        *outer[k] = square_angle(hi);
    }
    extremes(20, &d.low, &d.high);
    d.date = bars[at].date;
    const double before = at > 0 ? square_angle(bars[at - 1].close) : square_angle(bars[at].close);
    d.step = int32_t(std::lround(std::fabs(square_angle(bars[at].close) - before))) % 10;
    return d;
}

void make_day(const Market &m, int sec, const std::vector<DayBar> &bars, size_t at, void *day)
{
    JIANGENZHENGFANG_HIS_DAY d = day_record(bars, at);
    if (hub_showcase(m, sec))
        showcase_turn_levels(showcase_offset(m, bars, at), &d.pho1, &d.phi1);
    std::memcpy(day, &d, sizeof d);
}

const ListAnswers answers{sizeof(JIANGENZHENGFANG_DATA), sizeof(JIANGENZHENGFANG_HIS_DAY),
                          JIANGENZHENGFANG_STAMP_OFFSET, make_day, ListKey::Text, true};

}  // namespace

HUB_HANDLER(CTL_JIANGENZHENGFANG_TODAY) { return answers.today(request); }

HUB_HANDLER(CTL_JIANGENZHENGFANG_HIS) { return answers.history(request); }

QByteArray hub_jiangenzhengfang_history(int sec) { return answers.historyOf(sec); }
