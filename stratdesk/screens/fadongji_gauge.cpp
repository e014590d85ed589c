/*
 * Turns fuel and power values into what a gauge cell shows: stretch factors, frames and style
 * sheets, without touching a widget. fill_empty_tanks and the two clamps adjust values, while the
 * look functions limit the stretch factors themselves and so also take NaN or a value off the
 * scale. Both replace a stretch of 0 with 1, so neither part of a cell gets a zero factor.
 */
#include "fadongji_gauge.h"

#include "fixed_text.h"
#include "sid_map.h"

#include <algorithm>
#include <cmath>

namespace {

const QString WHITE = QStringLiteral("background-color: rgb(255,255,255)");
const QString RED = QStringLiteral("background-color: rgb(255,0,0)");
const QString GREEN = QStringLiteral("background-color: rgb(0,255,0)");
const QString NONE = QStringLiteral("background-color: transparent");

// Truncated toward zero and kept within [lo, hi].
int truncated_within(float value, int lo, int hi)
{
    // The limits are applied while the value is still a float, because converting a float beyond
    // the range of int is undefined. Callers replace NaN beforehand.
    return int(std::max(float(lo), std::min(float(hi), std::trunc(value))));
}

}  // namespace

void fill_empty_tanks(FADONGJI_DATA *record)
{
    for (FADONGJI_GAUGE &g : record->gauges) {
        // One value other than 0 is enough to leave the gauge alone, its zeros included.
        const bool empty = std::all_of(std::begin(g.columns), std::end(g.columns),
                                       [](const FADONGJI_GAUGE::Column &c) { return c.youxiang == 0.0f; });
        if (empty)
            for (FADONGJI_GAUGE::Column &c : g.columns)
                c.youxiang = YOUXIANG_MAX;
    }
}

float clamp_youxiang(float value)
{
    if (std::isnan(value))
        return YOUXIANG_MAX;
    return std::max(YOUXIANG_MIN, std::min(YOUXIANG_MAX, value));
}

float clamp_gonghao(float value)
{
    // Without this test NaN would come out of the min and max below as 1000, a full bar.
    if (std::isnan(value))
        return 0.0f;
    value = std::max(-GONGHAO_MAX, std::min(GONGHAO_MAX, value));
    if (value > 0.0f && value < 10.0f)
        return 10.0f;
    if (value < 0.0f && value > -10.0f)
        return -10.0f;
    return value;
}

YouXiangCellLook youxiang_cell_look(float v, int blink)
{
    if (std::isnan(v))
        v = YOUXIANG_MAX + 1.0f;  // drawn as above the scale
    const int span = int(YOUXIANG_MAX - YOUXIANG_MIN);  // 160
    // Adding 30 moves the bottom of the scale to 0. A value of 50 gives 80 for the spacer and 80
    // for the cell; 130 gives 160 and 0, and the 0 becomes 1.
    const int s = truncated_within(v + 30.0f, 0, span);
    YouXiangCellLook look;
    look.spacerStretch = s == 0 ? 1 : s;
    look.cellStretch = span - s == 0 ? 1 : span - s;
    const bool b = blink != 0;
    // The tests climb the scale, so each relies on the ones before it: exactly -10 is already in
    // the second band. Values from 0 up to but not including 100 keep their colour; the other
    // bands on the scale turn white when blink is 0.
    if (v < -10.0f)
        look.style = b ? QStringLiteral("background-color: rgb(160,32,240)") : WHITE;
    else if (v < 0.0f)
        look.style = b ? QStringLiteral("background-color: rgb(0,0,255)") : WHITE;
    else if (v < 50.0f)
        look.style = RED;
    else if (v < 100.0f)
        look.style = QStringLiteral("background-color: rgb(255,128,0)");
    else if (v < 110.0f)
        look.style = b ? QStringLiteral("background-color: rgb(255,255,0)") : WHITE;
    else if (v <= 130.0f)
        look.style = b ? GREEN : WHITE;
    else
        look.style = WHITE;  // above the scale
    return look;
}

GongHaoCellLook gonghao_cell_look(float v)
{
    if (std::isnan(v))
        v = 0.0f;
    const int max = int(GONGHAO_MAX);
    const int n = truncated_within(v, -max, max);
    // The bar and the rest share 1000 parts: -250.7 is truncated to -250, giving a bar of 250 and
    // a spacer of 750.
    const int rest = max - std::abs(n);
    GongHaoCellLook look;
    // Zero counts as positive and shows a red upper bar of stretch 1.
    look.positive = !(v < 0.0f);
    look.spacerStretch = rest == 0 ? 1 : rest;
    look.barStretch = n == 0 ? 1 : std::abs(n);
    look.upperFrame = look.positive ? 1 : 0;
    look.lowerFrame = look.positive ? 0 : 1;
    if (v < 0.0f) {
        look.upperStyle = NONE;
        look.lowerStyle = GREEN;
    } else if (v <= GONGHAO_MAX) {
        look.upperStyle = RED;
        look.lowerStyle = NONE;
    } else {
        look.upperStyle = WHITE;  // above the scale
        look.lowerStyle = WHITE;
    }
    return look;
}

QString gauge_display_code(const FADONGJI_GAUGE &gauge)
{
    return sid8_to_sid6(QString::fromLatin1(fixed_bytes(gauge.code)));
}
