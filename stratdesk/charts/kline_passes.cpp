// The indicator passes of KLineSeries. They keep the rounding the panes were tuned with: MACD in
// double, the swing and band values in single precision, both averages of MACD starting from 0,
// and the weighted averages with their weight 1 twenty bars back.
#include "chart_params.h"
#include "kline_series.h"

#include <algorithm>

namespace {

// (20 v(i) + 19 v(i-1) + ... + 2 v(i-18) + 1 v(i-last)) / 210; indexes below 0 read bar 0.
// last = 20 for the WELOG line and the day band, 19 for the zone and second band lines.
template <typename Value>
float weighted20(const std::vector<KLINE_DATA> &bars, int i, int last, Value value)
{
    // Reads before the first bar return bar 0, so early bars need no special case: at i = 0 all
    // the weights fall on one value and the result is that value.
    auto at = [&](int k) { return value(bars[std::max(k, 0)]); };
    float sum = 0;
    for (int k = 0; k <= 18; ++k)
        sum += float(20 - k) * at(i - k);
    // The loop's weights 20 down to 2 add up to 209 and this one makes 210, the divisor. With last
    // = 20 the bar 19 back is skipped; with last = 19 the window has no gap.
    sum += at(i - last);
    return sum / 210;
}

// The divisor is the whole length of bars, so this is a running mean only while bar i is the last
// one. buildMinutes keeps to that by pushing a bar just before its calcDayBand.
template <typename Value>
float mean_all(const std::vector<KLINE_DATA> &bars, Value value)
{
    float sum = 0;
    for (const KLINE_DATA &b : bars)
        sum += value(b);
    return bars.empty() ? 0.0f : sum / float(bars.size());
}

struct CloseRange {
    float high;
    float low;
};

// Needs at least one bar; the callers' index checks guarantee it.
CloseRange close_range(const std::vector<KLINE_DATA> &bars)
{
    CloseRange r{float(bars[0].close), float(bars[0].close)};
    for (const KLINE_DATA &b : bars) {
        r.high = std::max(r.high, float(b.close));
        r.low = std::min(r.low, float(b.close));
    }
    return r;
}

// The fields one band pass writes: the day band of the minute loader and the second band set.
using K = KLINE_DATA;
struct BandFields {
    float K::*upper, K::*lower, K::*mid, K::*up50, K::*down50, K::*up75, K::*down75, K::*up25, K::*down25;
    float K::*close, K::*wma, K::*trend, K::*rsv, K::*k, K::*d;
    int lastWeight;       // the weighted average's weight 1 falls this many bars back
    bool rsvOfCloses;     // the stochastic against the closes' range (else against the band)
};

// Both tables are filled by position, so their entries must follow the member order of BandFields.
const BandFields kDayBand = {&K::dayUpper, &K::dayLower, &K::baseLine, &K::upper50, &K::lower50, &K::upper75,
                             &K::lower75,  &K::upper25,  &K::lower25,  &K::dayClose, &K::dayWma, &K::trendLine,
                             &K::rsv,      &K::kLine,    &K::dLine,    20,           true};
const BandFields kAltBand = {&K::altUpper, &K::altLower, &K::altMid,  &K::altUp50, &K::altDown50, &K::altUp75,
                             &K::altDown75, &K::altUp25, &K::altDown25, &K::altClose, &K::altWma, &K::altTrend,
                             &K::altRsv,   &K::altK,     &K::altD,    19,          false};

// The band around the previous close and the day's closes, its lines at 25, 50 and 75 percent
// of each half, the weighted average of the close and its running mean, and the stochastic.
void band_pass(std::vector<KLINE_DATA> &bars, int i, const BandFields &f, const CloseRange &r)
{
    // Must be set before the pass runs; loadFenShi assigns it ahead of buildMinutes.
    const float pc = g_fPreClose;
    KLINE_DATA &b = bars[i];
    b.*f.upper = std::max(pc, r.high);
    b.*f.lower = std::min(r.low, pc);
    const float mid = (b.*f.upper + b.*f.lower) * 0.5f;
    b.*f.mid = mid;
    const float u = b.*f.upper - mid;
    const float d = mid - b.*f.lower;
    // With a previous close of 10 and closes from 9.8 to 10.6 the middle is 10.2, and the upper
    // lines at 25, 50 and 75 percent are 10.3, 10.4 and 10.5.
    b.*f.up50 = mid + 0.5f * u;
    b.*f.down50 = mid - 0.5f * d;
    b.*f.up75 = mid + 0.75f * u;
    b.*f.down75 = mid - 0.75f * d;
    b.*f.up25 = mid + 0.25f * u;
    b.*f.down25 = mid - 0.25f * d;
    // The order matters: the weighted average reads this close with weight 20, and the mean then
    // reads that average.
    b.*f.close = float(b.close);
    b.*f.wma = weighted20(bars, i, f.lastWeight, [&f](const KLINE_DATA &x) { return x.*f.close; });
    b.*f.trend = mean_all(bars, [&f](const KLINE_DATA &x) { return x.*f.wma; });
    // A flat range (every close at one price) has no place to put the close in.
    const float low = f.rsvOfCloses ? r.low : b.*f.lower;
    const float high = f.rsvOfCloses ? r.high : b.*f.upper;
    b.*f.rsv = high != low ? (float(b.close) - low) / (high - low) * 100 : 0.0f;
    if (i == 0) {
        b.*f.k = b.*f.d = b.*f.rsv;
    } else {
        // One third new value, two thirds the previous bar's, so bars must be passed in ascending
        // order. A stochastic of 80 after k = 50 and d = 50 gives k = 60 and d = 53.3.
        b.*f.k = (b.*f.rsv + 2 * bars[i - 1].*f.k) / 3;
        b.*f.d = (b.*f.k + 2 * bars[i - 1].*f.d) / 3;
    }
}

}  // namespace

void KLineSeries::calcMACD()
{
    if (bars.empty() || bars[0].close < 0.1)
        return;
    // The first close under 0.1 ends the pass, and the bars from there on keep the values they
    // had.
    for (int i = 1; i < int(bars.size()) && bars[i].close >= 0.1; ++i)
        calcMACDStep(i);
}

// Reads only bar i - 1 and bar i, so one bar can be worked out again once those before it are
// done. Bar 0 is never written and serves as the zero start.
void KLineSeries::calcMACDStep(int i)
{
    if (i < 1 || i >= int(bars.size()))
        return;
    const KLINE_DATA &p = bars[i - 1];
    KLINE_DATA &b = bars[i];
    const int n1 = g_macd_n1, n2 = g_macd_n2, n3 = g_macd_n3;
    b.ema1 = (n1 - 1) * p.ema1 / (n1 + 1) + 2 * b.close / (n1 + 1);
    b.ema2 = 2 * b.close / (n2 + 1) + (n2 - 1) * p.ema2 / (n2 + 1);
    b.dif = b.ema1 - b.ema2;
    b.dea = 2 * b.dif / (n3 + 1) + (n3 - 1) * p.dea / (n3 + 1);
    b.macd = 2 * (b.dif - b.dea);
}

void KLineSeries::calcGoldenLevels()
{
    const int n = int(bars.size());
    if (n < 4) {
        std::fill(goldenLevels, goldenLevels + 7, 0.0f);
        return;
    }
    // The newest three bars stay out of the range. With g_welog_n = 5 it covers bars n - 4 back to
    // n - 8.
    float h = float(bars[n - 4].high);
    float l = float(bars[n - 4].low);
    int seen = 1;
    for (int i = n - 5; i >= 0; --i) {
        h = std::max(h, float(bars[i].high));
        l = std::min(l, float(bars[i].low));
        if (++seen >= g_welog_n)
            break;
    }
    const float r = h - l;
    goldenLevels[0] = h;
    goldenLevels[1] = l;
    // The levels are measured down from the high: for 20 and 10 they are 18.75, 16.18, 15, 13.82
    // and 11.25.
    goldenLevels[2] = float(h - 0.125 * r);
    goldenLevels[3] = float(h - 0.382 * r);
    goldenLevels[4] = float(h - 0.5 * r);
    goldenLevels[5] = float(h - 0.618 * r);
    goldenLevels[6] = float(h - 0.875 * r);
}

// Runs in buildDays before the oldest bars are dropped and before the merge appends bars. The
// swing distances count back from the newest bar, so dropping old ones leaves them right.
void KLineSeries::calcWelog()
{
    const int n = int(bars.size());
    const int p = g_welog_p;
    const int d = g_welog_d;
    for (int i = 0; i < n; ++i) {
        KLINE_DATA &b = bars[i];
        float hi = float(b.high);
        float lo = float(b.low);
        // A period below 1 opens the window to all bars up to i.
        for (int j = i; j >= 0 && (p < 1 || i - j < p); --j) {
            hi = std::max(hi, float(bars[j].high));
            lo = std::min(lo, float(bars[j].low));
        }
        b.welogHigh = hi;
        b.welogLow = lo;

        // Distance to the latest marked bar, which may lie outside the current window. Without a
        // mark it is i + 1, one step before bar 0.
        auto age = [&](float KLINE_DATA::*markField) {
            for (int j = i; j >= 0; --j)
                if (bars[j].*markField == 1)
                    return float(i - j);
            return float(i + 1);
        };
        // The bar's double price against the single-precision window extreme.
        if (b.high == double(hi)) {
            b.welogHighMark = 1;
            b.welogHighAge = 0;
        } else {
            b.welogHighAge = age(&KLINE_DATA::welogHighMark);
        }
        if (b.low == double(lo)) {
            b.welogLowMark = 1;
            b.welogLowAge = 0;
        } else {
            b.welogLowAge = age(&KLINE_DATA::welogLowMark);
        }
        // Bars from i back to the older of the two marks, both ends counted: ages 3 and 7 give 8.
        b.welogSpan = std::max(b.welogHighAge + 1, b.welogLowAge + 1);
        b.welogPrice = float((3 * b.close + b.low + b.open + b.high) / 6);
        b.welogLine1 = weighted20(bars, i, 20, [](const KLINE_DATA &x) { return x.welogPrice; });
        float sum = 0;
        int count = 0;
        // Includes bar i, whose welogLine1 was just stored, so count is at least 1. Early bars
        // average what there is.
        for (int j = i; j >= 0 && (d < 1 || count < d); --j, ++count)
            sum += bars[j].welogLine1;
        b.welogLine2 = sum / float(count);
    }

    // The swing search starts g_welog_u bars before the newest; a series too short for that leaves
    // the band fields unchanged.
    const int j = n - 1 - g_welog_u;
    if (j < 0)
        return;
    const int span = int(bars[j].welogSpan);
    float hi = float(bars[j].high), lo = float(bars[j].low);
    int iH = j, iL = j;
    for (int k = j; k >= 0 && k > j - span; --k) {
        // The strict comparison keeps the newer bar when two share an extreme.
        if (float(bars[k].high) > hi) {
            hi = float(bars[k].high);
            iH = k;
        }
        if (float(bars[k].low) < lo) {
            lo = float(bars[k].low);
            iL = k;
        }
    }
    bandHigh = hi;
    bandLow = lo;
    // With n = 100 and the high at bar 90, swingHighAgo is 9 and swingHighSpan 10, as the span
    // counts both ends.
    swingHighAgo = (n - 1) - iH;
    swingLowAgo = (n - 1) - iL;
    swingHighSpan = n - iH;
    swingLowSpan = n - iL;
    bandSpanShort = std::min(n - iH, n - iL);
    bandSpan = std::max(n - iH, n - iL);
}

void KLineSeries::calcDayBand(int i)
{
    if (i < 0 || i >= int(bars.size()))
        return;
    // The range covers the bars present at the call, so in buildMinutes each bar keeps the
    // extremes of the day up to its own minute.
    const CloseRange r = close_range(bars);
    bars[i].dayHighClose = r.high;
    bars[i].dayLowClose = r.low;
    band_pass(bars, i, kDayBand, r);
}

void KLineSeries::calcZoneLines(int i)
{
    if (i < 0 || i >= int(bars.size()))
        return;
    const CloseRange r = close_range(bars);
    const float pc = g_fPreClose;
    const float hi = std::max(pc, r.high);
    const float lo = std::min(r.low, pc);
    const float range = hi - lo;
    KLINE_DATA &b = bars[i];
    // For a range of 100 to 109.6 the top is 108.4, the bottom 100.6 and the base 104.5; the inner
    // lines are 105.8 and 107.1 above, 103.2 and 101.9 below. The float literal avoids an integer
    // 7 / 8, which is 0.
    b.zoneTop = lo + 7.0f / 8 * range;
    b.zoneBottom = lo + range / 16;
    b.zoneBase = (b.zoneTop + b.zoneBottom) / 2;
    b.zoneUp1 = b.zoneBase + (b.zoneTop - b.zoneBase) / 3;
    b.zoneUp2 = b.zoneBase + 2 * (b.zoneTop - b.zoneBase) / 3;
    b.zoneDown1 = b.zoneBase - (b.zoneBase - b.zoneBottom) / 3;
    b.zoneDown2 = b.zoneBase - 2 * (b.zoneBase - b.zoneBottom) / 3;
    // Stored per bar because the weighted average reads zoneClose of earlier bars, which must have
    // been through this pass already.
    b.zoneClose = float(b.close);
    b.zoneWma = weighted20(bars, i, 19, [](const KLINE_DATA &x) { return x.zoneClose; });
    b.zoneTrend = mean_all(bars, [](const KLINE_DATA &x) { return x.zoneWma; });
}

void KLineSeries::calcAltBand(int i)
{
    if (i < 0 || i >= int(bars.size()))
        return;
    // This stochastic includes the previous close in its range: with 9 before and closes from 10
    // to 12, a close of 11 gives 66.7, where calcDayBand gives 50.
    band_pass(bars, i, kAltBand, close_range(bars));
}
