/*
 * Finds the minute at which a level passes a grid line by taking it as the value at 11:30 and
 * adding or subtracting a fixed step per minute. Both public functions first settle levels already
 * on a multiple of 45, then scan the afternoon forwards and the morning backwards, and a morning
 * hit replaces an afternoon one. Without a crossing, one returns an empty string and the other the
 * bare level.
 */
#include "jiangenzhengfang_price_time.h"

#include <cmath>
#include <cstdint>

namespace {

// Conversion toward zero, kept in range for levels no server sends.
int64_t trunc_i(double x)
{
    // Casting a non-finite or out-of-range double to int64_t is undefined, so those values are
    // settled before the cast.
    if (!std::isfinite(x))
        return 0;
    if (x > 9.0e18)
        return INT64_MAX;
    if (x < -9.0e18)
        return INT64_MIN;
    return int64_t(x);
}

// The fraction is dropped first, so 45.7 counts as on the grid.
bool multiple_of_45(float level) { return trunc_i(double(level)) % 45 == 0; }

// The level rounded to 2 decimals as the labels show it.
double label_level(float level) { return double(trunc_i(double(level) * 100 + 0.05)) / 100; }

// Adds 40 per full hour: 690 minutes hold 11 hours, and 690 + 440 = 1130.
int hhmm(int minutes) { return minutes + (minutes / 60) * 40; }

// First minute of the afternoon (from 13:01) at which the level crosses the grid; 0 for none.
int afternoon_crossing(float p, float step, double unit)
{
    for (int k = 1; k <= 120; ++k) {
        const int64_t a = trunc_i((double(p) + (k - 1) * double(step) - 0.000001) / unit);
        const int64_t b = trunc_i((double(p) + k * double(step) - 0.000001) / unit);
        if (a != b) {
            const int t = hhmm(780 + k);
            // The last step, k = 120, gives 1500 and is not reported.
            if (t <= 1499)
                return t;
        }
    }
    return 0;
}

// First minute of the morning, from 11:30 backwards, at which the level crosses; 0 for none.
int morning_crossing(float p, float step, double unit)
{
    for (int j = 0; j <= 120; ++j) {
        const int64_t a = trunc_i((double(p) - j * double(step) + 0.000001) / unit);
        const int64_t b = trunc_i((double(p) - (j + 1) * double(step) + 0.000001) / unit);
        if (a != b)
            return hhmm(690 - j);
    }
    return 0;
}

// Half the difference is spread over 120 minutes. With p 46 and next 40 the step is 0.025; going
// back, the level drops below 45 after j = 40, which gives 1050.
float step_to(float p, float next) { return float((double(p) - double(next)) * 0.5 / 120); }

}  // namespace

QString jiangenzhengfang_price_time(const JIANGENZHENGFANG_HIS_DAY *days, int i, int mode)
{
    if (!days || i < 0 || i >= LIST_HIS_DAYS)
        return QString();
    if (mode == 1) {
        const float p = days[i].pho1;
        return multiple_of_45(p) ? QStringLiteral("%1-1130").arg(double(p)) : QString();
    }
    const float p = days[i].phi1;
    if (multiple_of_45(p))
        return QStringLiteral("%1-1130").arg(double(p));
    // The index test must come first, as it guards the read of days[i + 1].
    if (i > 298 || days[i + 1].date < 1)
        return QString();
    const float step = step_to(p, days[i + 1].phi1);
    int t = afternoon_crossing(p, step, 45.0);
    if (const int m = morning_crossing(p, step, 45.0))
        t = m;
    if (!t)
        return QString();
    return QStringLiteral("%1-%2").arg(label_level(p)).arg(t);
}

QString jiangenzhengfang_page_price_time(const JIANGENZHENGFANG_HIS_DAY *days, int i, bool pho1Column)
{
    if (!days || i < 0 || i > 298)
        return QString();
    const JIANGENZHENGFANG_HIS_DAY &day = days[i];
    const JIANGENZHENGFANG_HIS_DAY &next = days[i + 1];
    const float p = pho1Column ? day.pho1 : day.phi1;
    if (multiple_of_45(p))
        return QStringLiteral("%1 - 1130").arg(double(p));
    int t = 0;
    if (next.date >= 1 && !(pho1Column && next.pho1 == 360.0f)) {
        const double d = double(p) - double(pho1Column ? next.pho1 : next.phi1);
        const float step = float(d * 0.5 / 120);
        // d is signed, so a fall of any size also takes the 22.5 grid.
        const double unit = d <= 5.0 ? 22.5 : 45.0;
        t = afternoon_crossing(p, step, unit);
        if (const int m = morning_crossing(p, step, unit))
            t = m;
    }
    if (t)
        return QStringLiteral("%1 - %2").arg(label_level(p)).arg(t);
    return QStringLiteral("%1").arg(label_level(p));
}
