/*
 * Averages one field of the daily bars, chosen by a getter, over a window ending at a given bar.
 */
#include "bar_means.h"

#include <algorithm>

namespace {

template <class Get> double mean_of(const std::vector<DayBar> &bars, size_t at, size_t n, Get get)
{
    // With at = 2 and n = 5 the window shrinks to bars 0 to 2; n must be at least 1.
    const size_t from = at + 1 - std::min(n, at + 1);
    double sum = 0;
    for (size_t k = from; k <= at; ++k)
        sum += get(bars[k]);
    return sum / double(at + 1 - from);
}

}  // namespace

double mean_close(const std::vector<DayBar> &bars, size_t at, size_t n)
{
    return mean_of(bars, at, n, [](const DayBar &b) { return double(b.close); });
}

double mean_volume(const std::vector<DayBar> &bars, size_t at, size_t n)
{
    return mean_of(bars, at, n, [](const DayBar &b) { return double(b.volume); });
}
