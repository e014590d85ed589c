// The 4KA day-state scans over one security's history (300 KA4_HIS_DAY records, day 0 the
// newest, record k + 1 the trading day before record k), and the stage texts and colours the
// history table builds from them. Pure functions on the caller's copy of a blob: the KA4 page
// and the fund list page both call them. A day is "all-2" when its four flags are all 2.
#pragma once
#include "records/ka4.h"

#include <QString>
#include <cstdint>

// A signal value as every table shows it: below -999 it is -999.
float ka4_shown_value(float v);

// The day state of day i (0 ... 6) of the security with the 6-digit code: 1 first rise,
// 2 shake-out, 3 main rise, 4 broken, 5 broken at the top, 6 peak, 0 none. 0 for an index
// outside 0 ... 299 or a null array.
int ka4_day_state(QString code, int i, const KA4_HIS_DAY *days);
// The start predicate of day i (" - 启动"): 1 or 0.
int ka4_is_qidong(int i, const KA4_HIS_DAY *days);
// The chance predicate of day i (" - 机会"): 1 or 0.
int ka4_is_jihui(int i, const KA4_HIS_DAY *days);

// Backgrounds, as ARGB. kind "0" colours a signal by its flag (2 red, 1 yellow, -2 green), any
// other kind an event flag (1 red, -1 green); other values are fully transparent.
uint32_t ka4_flag_argb(int state, const QString &kind);
constexpr uint32_t KA4_TRANSPARENT_ARGB = 0x00010000u;  // red 1, alpha 0
constexpr uint32_t KA4_TOP_ARGB = 0xff8000ffu;           // the KA1 cell of a "绝顶" day

// The four signal cells of one history row: the value with 2 decimals and its stage suffix.
struct Ka4StageTexts {
    int state = 0;        // ka4_day_state of the row
    QString ka1, ka2, ka3, ka4;
    bool top = false;     // KA1 carries "绝顶": purple background
    bool beta = false;    // KA2 carries "β": white text
};
// code: the 6-digit code of the security; row 0 ... 299. betaMark: KA2 of a day with f2 = 2
// after a day with f2 = -2 reads "β" (the 4KA page; the fund page leaves it out).
Ka4StageTexts ka4_stage_texts(const QString &code, int row, const KA4_HIS_DAY *days, bool betaMark = true);
