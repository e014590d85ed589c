// Means over a security's daily bars, as the list answers use them.
#pragma once
#include "market.h"

#include <cstddef>
#include <vector>

// Means over the n bars ending at `at` (fewer at the start of the history).
double mean_close(const std::vector<DayBar> &bars, size_t at, size_t n);
double mean_volume(const std::vector<DayBar> &bars, size_t at, size_t n);
