/*
 * Computes a smoothed 0 to 4 oscillator from minute closes and finds the day's extremes with the
 * turns before them. The two functions are independent, keep no state and work on the closes
 * alone.
 */
#include "intraday_lines.h"

#include <algorithm>

void calc_kkt0(const std::vector<KLINE_DATA> &bars, float kkt0[KKT0_MINUTES])
{
    std::fill(kkt0, kkt0 + KKT0_MINUTES, 0.0f);
    const int n = std::min<int>(int(bars.size()), KKT0_MINUTES);
    if (n == 0)
        return;
    // The first change of the close settles the value of a flat range below. Without a change the
    // whole array stays zero.
    int direction = 0;
    for (int k = 0; k + 1 < n; ++k) {
        if (bars[k + 1].close != bars[k].close) {
            direction = bars[k + 1].close > bars[k].close ? 1 : -1;
            break;
        }
    }
    if (direction == 0)
        return;
    for (int i = 0; i < n; ++i) {
        float hi = float(bars[i].close);
        for (int j = std::max(0, i - 19); j <= i; ++j)
            hi = std::max(hi, float(bars[j].close));
        float lo = float(bars[i].close);
        for (int j = std::max(0, i - 9); j <= i; ++j)
            lo = std::min(lo, float(bars[j].close));
        float raw;
        if (hi != lo)
            raw = float(4 * (bars[i].close - lo) / (hi - lo));
        else
            raw = direction == 1 ? 4.0f : 0.0f;
        // Two fifths of the new value are mixed in: a previous 2 and a raw 4 give 2.8.
        kkt0[i] = i == 0 ? raw : (3 * kkt0[i - 1] + 2 * raw) / 5;
    }
}

TurnPoints find_turn_points(const std::vector<float> &c, int firstIndex, int rises)
{
    TurnPoints t;
    const int last = int(c.size()) - 1;
    if (last < 0)
        return t;
    float hi = c[0], lo = c[0];
    // The scan runs from the latest close back with strict comparisons, starting from c[0]. A
    // later close that merely equals c[0] therefore leaves the index at 0.
    for (int i = last; i >= std::max(firstIndex, 0); --i) {
        if (c[i] > hi) {
            hi = c[i];
            t.hiIdx = i;
        }
        if (c[i] < lo) {
            lo = c[i];
            t.loIdx = i;
        }
    }
    float ref = hi;
    bool seen = false;
    // With a high of 10 and earlier closes 9.8, 9.9, 9.7 going back, 9.8 is the first lower one,
    // 9.9 is passed over and 9.7 becomes `upper`.
    for (int j = t.hiIdx - 1; j >= 0; --j) {
        if (c[j] < ref) {
            if (seen) {
                t.upper = j;
                break;
            }
            seen = true;
            ref = c[j];
        }
    }
    ref = lo;
    int count = 0;
    // Each counted close must exceed the one counted before it. If the day begins before `rises`
    // are found, `lower` stays -1.
    for (int j = t.loIdx - 1; j >= 0; --j) {
        if (c[j] > ref) {
            ref = c[j];
            if (++count >= rises) {
                t.lower = j;
                break;
            }
        }
    }
    return t;
}
