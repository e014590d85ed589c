/*
 * Looks up a code's pressure and gate records in the shared lists, widens a price range until the
 * nearest levels fit in it, and tells whether the minute prices crossed a level or came close to
 * one. The loaders copy a record into FractalLevels and rebuild its levels and sortedGates, so
 * they have to run before the fit functions that read these. A code that is not listed leaves
 * zeros, which the fits do not take as a lower level.
 */
#include "fractal_levels.h"

#include "dat_files.h"
#include "sid_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <shared_mutex>
#include <vector>

namespace {

constexpr size_t k_codeBytes = sizeof(YALIZHICHENG_DATA::code);

// The 6-digit form of a key field (as sid8_to_sid6 gives it) compared in place: the lists hold
// 7000 records and every paint searches them.
bool key_field_shows(const char *field, const QByteArray &sid6)
{
    // The length is bounded by the field, so a code that fills it without a terminator is not read
    // past its end.
    const size_t n = strnlen(field, k_codeBytes);
    if (n == 0)
        return false;
    if (n == 8 && std::memcmp(field, "10000001", 8) == 0)
        return sid6 == "999999";
    // An 8-character key is compared without its first two characters, so "20123456" shows as
    // "123456"; other lengths are compared whole.
    const char *shown = n == 8 ? field + 2 : field;
    const size_t len = n == 8 ? 6 : n;
    return size_t(sid6.size()) == len && std::memcmp(shown, sid6.constData(), len) == 0;
}

// The margin left beyond a level, by price: 1 at 150, 0.1 at 50 and 0.05 at 5. The bounds are
// strict, so exactly 100 still gets 0.1.
float fit_step(float min)
{
    if (min > 100)
        return 1.0f;
    if (min > 10)
        return 0.1f;
    return 0.05f;
}

}  // namespace

// The result points into the table, so a caller searching a shared list has to hold its lock until
// the record is copied. A null table or an empty code gives null.
const YALIZHICHENG_DATA *find_yalizhicheng(const YALIZHICHENG_DATA *table, int count, const QByteArray &sid6)
{
    // Every view looks its code up on every paint, mostly in vain (an index is not in the
    // list): a field can only show the code from its first byte, or from its third in an
    // 8-character key, so the others are passed over at a glance.
    const char first = sid6.isEmpty() ? '\0' : sid6.at(0);
    const bool index = sid6 == "999999";
    for (int i = 0; table && i < count; ++i) {
        const char *field = table[i].code;
        // The index is exempt from the quick test, because its field "10000001" has no 9 in either
        // place and would be passed over.
        if (!index && field[0] != first && field[2] != first)
            continue;
        if (key_field_shows(field, sid6))
            return &table[i];
    }
    return nullptr;
}

const YINLICHANG_DATA *find_yinlichang(const YINLICHANG_DATA *table, int count, const QByteArray &key8)
{
    const size_t n = size_t(key8.size());
    // A key with a NUL in it equals no terminated field.
    if (n == 0 || n >= k_codeBytes || key8.contains('\0'))
        return nullptr;
    for (int i = 0; table && i < count; ++i) {
        const char *field = table[i].code;
        // The terminator has to follow directly, or a longer key with the same beginning would
        // match. The size test above keeps field[n] inside the field.
        if (field[0] == key8.at(0) && std::memcmp(field, key8.constData(), n) == 0 && field[n] == '\0')
            return &table[i];
    }
    return nullptr;
}

namespace {

void fill_pressure_values(FractalLevels *l)
{
    const YALIZHICHENG_DATA &p = l->pressure;
    const float levels[PRESSURE_LEVELS] = {p.zhicheng1, p.zhicheng2, p.yali1, p.yali2};
    std::copy(std::begin(levels), std::end(levels), l->levels);
}

// Sorted upwards, so gates that are 0 come before the positive ones.
void fill_gate_values(FractalLevels *l)
{
    const YINLICHANG_DATA &g = l->gates;
    const float gates[SPACE_GATES] = {g.B1, g.B2, g.B3, g.B4, g.T1, g.T2, g.T3, g.T4, g.T5, g.T6, g.T7, g.T8, g.T9};
    std::copy(std::begin(gates), std::end(gates), l->sortedGates);
    std::sort(std::begin(l->sortedGates), std::end(l->sortedGates));
}

}  // namespace

void fill_level_values(FractalLevels *l)
{
    fill_pressure_values(l);
    fill_gate_values(l);
}

void load_yinlichang(const QString &sid6, FractalLevels *l)
{
    const QByteArray key = sid6_to_sid8(sid6).toLatin1();
    // Cleared first, so a code without a record shows no gates instead of those of the code
    // before.
    std::memset(&l->gates, 0, sizeof l->gates);
    {
        // The lock covers just the search and the copy. Sorting is done afterwards on this view's
        // own record.
        std::shared_lock<std::shared_mutex> lock(g_shared_lists_lock);
        if (const YINLICHANG_DATA *r = find_yinlichang(g_pYinlichangToday, YINLICHANG_COUNT, key))
            l->gates = *r;
    }
    fill_gate_values(l);
}

void load_yalizhicheng(const QString &sid6, FractalLevels *l)
{
    // This list is searched by the 6-digit code, unlike the gates, which need the 8-character key.
    const QByteArray code = sid6.toLatin1();
    std::memset(&l->pressure, 0, sizeof l->pressure);
    {
        std::shared_lock<std::shared_mutex> lock(g_shared_lists_lock);
        if (const YALIZHICHENG_DATA *r = find_yalizhicheng(g_pYalizhicheng, YALIZHICHENG_COUNT, code))
            l->pressure = *r;
    }
    fill_pressure_values(l);
}

void fit_price_range(const FractalLevels &l, float *min, float *max)
{
    float all[PRESSURE_LEVELS + SPACE_GATES];
    std::copy(std::begin(l.levels), std::end(l.levels), all);
    std::copy(std::begin(l.sortedGates), std::end(l.sortedGates), all + PRESSURE_LEVELS);
    std::sort(std::begin(all), std::end(all));
    // Chosen before min moves, so both ends get the same margin.
    const float step = fit_step(*min);
    // From the highest down, the first positive level below min is the nearest one: min 9.8 with
    // levels 9.5 and 9.0 becomes 9.45. The break matters, as 9.0 would otherwise pull it down
    // further.
    for (auto it = std::rbegin(all); it != std::rend(all); ++it)
        if (*it > 0 && *min > *it) {
            *min = *it - step;
            break;
        }
    for (const float c : all)
        if (c > *max) {
            *max = c + step;
            break;
        }
}

namespace {

// The nearest candidates of two families outside [min, max] (0 where a family has none) widen
// the range: the lowest positive one below min and the highest above max, each by step.
void widen_to_candidates(const std::vector<float> &first, const std::vector<float> &second, float step, float *min,
                         float *max)
{
    float c[4] = {0, 0, 0, 0};
    // Both loops let the last hit win: going up, that is the highest value below min; going down,
    // the lowest above max. The vector is taken by value, so sorting leaves the caller's order
    // alone.
    auto nearest = [&](std::vector<float> v, float *below, float *above) {
        std::sort(v.begin(), v.end());
        for (const float x : v)
            if (*min > x)
                *below = x;
        for (auto it = v.rbegin(); it != v.rend(); ++it)
            if (*it > *max)
                *above = *it;
    };
    nearest(first, &c[0], &c[1]);
    nearest(second, &c[2], &c[3]);
    std::sort(std::begin(c), std::end(c));
    // The lower of the two families' candidates is taken, so both fit: 9.5 and 9.2 under a min of
    // 10 lead to 9.2 less the step.
    for (const float v : c)
        if (v > 0 && *min > v) {
            *min = v - step;
            break;
        }
    // Needs no break: the first hit is the largest, and once max has passed it the smaller ones
    // fail the test.
    for (auto it = std::rbegin(c); it != std::rend(c); ++it)
        if (*it > 0 && *it > *max)
            *max = *it + step;
}

}  // namespace

// Leaves T7 to T9 out, while fit_future_range considers all of sortedGates and picks its step by
// ref instead of min.
void fit_price_range_levels(const FractalLevels &l, float *min, float *max)
{
    const YINLICHANG_DATA &g = l.gates;
    widen_to_candidates(std::vector<float>(std::begin(l.levels), std::end(l.levels)),
                        {g.B4, g.B3, g.B2, g.B1, g.T1, g.T2, g.T3, g.T4, g.T5, g.T6}, *min > 100 ? 1.0f : 0.1f, min,
                        max);
}

void fit_future_range(const FractalLevels &l, float ref, float *min2, float *max2)
{
    widen_to_candidates(std::vector<float>(std::begin(l.levels), std::end(l.levels)),
                        std::vector<float>(std::begin(l.sortedGates), std::end(l.sortedGates)), ref > 100 ? 1.0f : 0.1f,
                        min2, max2);
}

// In percent of the previous close, as level_mark compares it.
float level_mark_threshold(int32_t key) { return key == 10000001 || key > 20399000 ? 0.2f : 0.3f; }

LevelMark level_mark(const MinuteRow *rows, int last, float level, float preClose, int32_t key)
{
    LevelMark m;
    if (last < 0)
        return m;
    last = std::min(last, FRACTAL_SLOTS - 1);
    // Runs from the newest minute back, so the latest crossing wins. Leaving a level counts and
    // reaching it does not: with level 10, the prices 9.98, 10.00, 10.01 cross at the slot of
    // 10.01.
    for (int i = last; i >= 1; --i) {
        const float p = rows[i].price, q = rows[i - 1].price;
        if (q <= level && level < p) {
            m = {true, true, true, i};
            return m;
        }
        if (p < level && level <= q) {
            m = {true, false, true, i};
            return m;
        }
    }
    // Without a crossing, the minute closest to the level is sought; the strict comparison keeps
    // the later one on a tie.
    float best = 10000.0f;
    int at = last;
    for (int i = last; i >= 0; --i) {
        const float d = std::fabs(level - rows[i].price);
        if (d < best) {
            best = d;
            at = i;
        }
    }
    // With a previous close of 10, a gap of 0.025 is 0.25 percent: near enough under the 0.3
    // threshold, too far under 0.2. The negated tests also refuse NaN.
    if (!(preClose > 0) || !(best / preClose * 100 < level_mark_threshold(key)))
        return m;
    const float p = rows[at].price;
    if (level < p)
        m = {true, true, false, at};
    else if (level > p)
        m = {true, false, false, at};
    return m;
}
