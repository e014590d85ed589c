// Pure rules of the intraday panes: the KKT0 oscillator of the minute closes and the search for
// the day's turning points (the dots of the price pane, the entry and exit lines of its variant).
#pragma once
#include "kline_series.h"

#include <vector>

constexpr int KKT0_MINUTES = 240;

// KKT0 of the first min(bars, 240) minutes into kkt0[240] (the rest 0): where each close lies in
// the range of the last 20 highs and 10 lows of the closes, 0 to 4, smoothed 3:2.
void calc_kkt0(const std::vector<KLINE_DATA> &bars, float kkt0[KKT0_MINUTES]);

struct TurnPoints {
    int hiIdx = 0;   // the day's highest close (the latest of equal ones)
    int loIdx = 0;   // the day's lowest close
    int upper = -1;  // walking back from the high, the second successively lower close
    int lower = -1;  // walking back from the low, the close that makes `rises` successive rises
};
// closes of minutes 0 .. count - 1; firstIndex is where the scan for the extremes stops.
// rises: 2 for the dots of the price pane, 4 for the entry line of its variant.
TurnPoints find_turn_points(const std::vector<float> &closes, int firstIndex, int rises);
