// The indicator parameters of the chart panes: process-wide values that the bar passes read on
// every paint, loaded from para.ini when a pane is created and written back when it goes.
#pragma once
#include <cstdint>

extern int32_t g_vol_m1;    // /VOL/M1, first volume average (5)
extern int32_t g_vol_m2;    // /VOL/M2, second volume average (10)
extern int32_t g_macd_n1;   // /MACD/N1, short average (12)
extern int32_t g_macd_n2;   // /MACD/N2, long average (26)
extern int32_t g_macd_n3;   // /MACD/N3, signal average (9)
extern int32_t g_welog_n;   // /WELOG/N, golden-level window (80)
extern int32_t g_welog_p;   // /WELOG/P, high/low window (34)
extern int32_t g_welog_x;   // /WELOG/X (0), stored only
extern int32_t g_welog_y;   // /WELOG/Y (1), stored only
extern int32_t g_welog_d;   // /WELOG/D, second line's average (10)
extern int32_t g_welog_u;   // /WELOG/U, bars left out of the swing search (3)

// A missing or empty key gives the default; text that is no number gives 0, which the periods
// then raise to 1 (U to 0): a period below 1 would divide by zero or never end a window.
// Every parameter back to its value at program start.
void resetChartParams();
void loadVolParams();
void loadMacdParams();
void loadWelogParams();
void saveVolParams();
void saveMacdParams();
void saveWelogParams();
