// The price levels a fractal view draws: the four pressure and support levels and the thirteen
// space gates of its security, found in the two shared lists, the widening of a price range to
// the nearest levels outside it, and where a level is marked on today's minute line (the B/S
// marks of the level lines and the B2/S2 marks share one rule). QtCore only.
#pragma once
#include "fractal_rows.h"
#include "records/yalizhicheng.h"
#include "records/yinlichang.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

constexpr int PRESSURE_LEVELS = 4;
constexpr int SPACE_GATES = 13;

// One security's levels: both records (zero when the list has none) and their values:
// levels = zhicheng1, zhicheng2, yali1, yali2; gates = B4..B1, T1..T9 sorted ascending.
struct FractalLevels {
    YALIZHICHENG_DATA pressure;
    YINLICHANG_DATA gates;
    float levels[PRESSURE_LEVELS];
    float sortedGates[SPACE_GATES];
};

// The first record whose code, shown as a 6-digit code ("10000001" shows as "999999", any other
// 8-character key without its first two characters), equals sid6; the code field is read within
// its 32 bytes. Null when none.
const YALIZHICHENG_DATA *find_yalizhicheng(const YALIZHICHENG_DATA *table, int count, const QByteArray &sid6);
// The first record whose code equals the market key byte for byte, within its 32 bytes.
const YINLICHANG_DATA *find_yinlichang(const YINLICHANG_DATA *table, int count, const QByteArray &key8);

// Fills the values of levels from its two records.
void fill_level_values(FractalLevels *levels);
// The view's two loads of a 6-digit code, each from its mapped list under g_shared_lists_lock,
// whether or not a connection is open (the lists are local files): the space-gate record (found
// by the market key) into gates with sortedGates, the pressure/support record into pressure with
// levels. Each touches only its own half; no record, or a list that is not mapped, gives zeros.
void load_yinlichang(const QString &sid6, FractalLevels *levels);
void load_yalizhicheng(const QString &sid6, FractalLevels *levels);

// Main view: from the 17 levels, the largest positive one below min moves min to it less a
// step, the smallest one above max moves max to it plus the step (1.0 above 100, 0.1 above 10,
// else 0.05, judged by min).
void fit_price_range(const FractalLevels &levels, float *min, float *max);
// The variant nothing calls: the nearest pressure/support level and the nearest of the ten
// gates B4..B1, T1..T6 below min and above max are the candidates; the lowest positive one
// below min and the highest above max widen the range by 1.0 (min above 100) or 0.1.
void fit_price_range_levels(const FractalLevels &levels, float *min, float *max);
// Side view: the nearest level of each family below min2 and above max2 are the candidates;
// the lowest positive one below min2 and the highest above max2 widen the range by a step of
// 1.0 (reference above 100) or 0.1.
void fit_future_range(const FractalLevels &levels, float ref, float *min2, float *max2);

// A mark on today's line for a level: at the latest minute the price crossed it ("B" rising
// through, "S" falling through, drawn on the level's line), or else at the minute whose price
// came nearest, when that was within the threshold percent of the previous close (drawn at
// that minute's price: "B" when the price is above the level, "S" below).
struct LevelMark {
    bool found = false;
    bool buy = false;
    bool crossing = false;  // true: on the level's line; false: at the minute's price
    int slot = 0;
};
// 0.2 for the index 10000001 and keys above 20399000, else 0.3 (percent).
float level_mark_threshold(int32_t key);
// Searches rows last..0 (nothing for a negative last).
LevelMark level_mark(const MinuteRow *rows, int last, float level, float preClose, int32_t key);
