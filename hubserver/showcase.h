// A few securities whose lists are shaped so that every overlay of the fractal views has
// something to show: the indices of the chart page (999999, 399300) and of the index page
// (399001, 399006), and three stocks (the second Shanghai stock, the first Shenzhen main-board
// stock and the first ChiNext stock). Their space gates and pressure and support levels lie
// inside today's range, their Gann-square levels make turns today and on days around it, and
// their time-density and Gann-square histories run SHOWCASE_FUTURE_DAYS trading days past today.
#pragma once
#include "market.h"

#include <vector>

constexpr int SHOWCASE_FUTURE_DAYS = 12;

bool hub_showcase(const Market &m, int sec);
// The security's bars followed by the trading days after today (weekdays), each holding
// today's close within half a percent.
std::vector<DayBar> showcase_bars(const Market &m, int sec);
// Trading days from today to bar `at` (0 today, -1 the day before, 1 the next trading day).
int showcase_offset(const Market &m, const std::vector<DayBar> &bars, size_t at);
// The outer (pho1) and inner (phi1) levels of a shaped day: outer turns (a whole multiple of
// 45) 3 and 1 days before today, today, and 1, 4 and 8 days after it; inner turns (a level just
// past 180 after a day at 200, crossing it in the afternoon) 2 days before, today, 2 and 6 days
// after. False for days more than 15 trading days away.
bool showcase_turn_levels(int offset, float *pho1, float *phi1);
