/*
 * Cuts the two daily histories down to what the views draw: a copy of the density days, the bars
 * laid over an area, the reference price and the turn texts with their tip minute. Nothing is kept
 * between calls; the caller passes the copy and count from copy_density_days to density_layout,
 * and that layout to density_info_record. The turn history is read newest first, so a higher index
 * is an earlier day.
 */
#include "fractal_history.h"

#include "jiangenzhengfang_price_time.h"

#include <algorithm>
#include <cstring>

int copy_density_days(const SHIJIANMIDU_HIS_DATA &blob, int32_t tradingDate, SHIJIANMIDU_HIS_DATA *copy)
{
    // The copy is wiped before the days are read, so it must not be the blob itself.
    std::memset(copy, 0, sizeof *copy);
    std::memcpy(copy->code, blob.code, sizeof copy->code);
    int count = 0;
    // Going from the highest index down turns newest first into oldest first. Zeroed records fail
    // the date test as long as the trading date is above 0.
    for (int i = LIST_HIS_DAYS - 1; i >= 0; --i)
        if (blob.days[i].date >= tradingDate)
            copy->days[count++] = blob.days[i];
    return count;
}

bool turn_reference(const JIANGENZHENGFANG_HIS_DAY *days, int32_t tradingDate, float *reference)
{
    for (int i = 0; i < LIST_HIS_DAYS; ++i) {
        if (days[i].date >= tradingDate)
            continue;
        if (is_turn(jiangenzhengfang_price_time(days, i, 0)) || is_turn(jiangenzhengfang_price_time(days, i, 1))) {
            *reference = days[i].price;
            return true;
        }
    }
    return false;
}

int turn_day_index(const JIANGENZHENGFANG_HIS_DAY *days, int32_t date)
{
    // Zeroed records carry the date 0, and a search for 0 would hit the first of them.
    if (date < 1)
        return -1;
    for (int i = 0; i < LIST_HIS_DAYS; ++i)
        if (days[i].date == date)
            return i;
    return -1;
}

TurnTexts turn_texts(const JIANGENZHENGFANG_HIS_DAY *days, int i, int mode)
{
    TurnTexts t;
    if (i < 0 || i >= LIST_HIS_DAYS)
        return t;
    t.today = jiangenzhengfang_price_time(days, i, mode);
    // The neighbours are reversed because the newest day comes first. At either end of the history
    // the absent neighbour's text stays empty.
    if (i < LIST_HIS_DAYS - 1)
        t.yesterday = jiangenzhengfang_price_time(days, i + 1, mode);
    if (i > 0)
        t.tomorrow = jiangenzhengfang_price_time(days, i - 1, mode);
    return t;
}

namespace {
// Without a "-" the result is empty, which turn_tip_slot reads as 0 and moves to slot 0.
QString time_part(const QString &text) { return text.section(QLatin1Char('-'), 1); }
}  // namespace

int turn_tip_slot(const QString &text)
{
    int t = time_part(text).toInt();
    if (t < 930)
        t = 930;
    else if (t >= 1130 && t <= 1199)
        t = 1129;
    else if (t >= 1200 && t <= 1299)
        t = 1300;
    else if (t >= 1500)
        t = 1459;
    // Each full hour in an hhmm number skips 40 values, which are taken out again: 1015 gives 115
    // - 40 - 30 = 45, the minutes since 9:30. In the afternoon 1459 gives 159 - 40 + 120 = 239.
    if (t <= 1129)
        return (t - 900) - 40 * ((t - 900) / 100) - 30;
    return (t - 1300) - 40 * ((t - 1300) / 100) + 120;
}

QString turn_tip_time(const QString &text)
{
    QString t = time_part(text);
    if (t.size() == 3)
        t.insert(1, QLatin1Char(':'));
    else if (t.size() == 4)
        t.insert(2, QLatin1Char(':'));
    return t;
}

DensityLayout density_layout(const SHIJIANMIDU_HIS_DATA &copy, int count, const JIANGENZHENGFANG_HIS_DAY *turns,
                             int scrollFirst, int scroll, int zoom, int left, int top, int right, int bottom)
{
    DensityLayout layout;
    layout.last = scrollFirst - 1;
    count = std::clamp(count, 0, LIST_HIS_DAYS);
    if (count == 0 || zoom < 1)
        return layout;
    layout.last = scrollFirst + count / zoom;
    // With 100 records, zoom 4 and an area 400 wide, 25 records fill the width and the pitch is 16
    // pixels.
    const float pitch = float(zoom * (right - left)) / float(count);
    if (scrollFirst > layout.last || scrollFirst > count || scrollFirst < 0)
        return layout;
    const int w = std::max(int(pitch + 0.5f), 1);
    for (int i = scrollFirst; i <= layout.last && i < count; ++i) {
        const int x = int(float(i - scroll) * pitch + float(left));
        // Only whole bars are laid out; x grows with i, so nothing after the first misfit can fit
        // either.
        if (x > right || x + w > right)
            break;
        const SHIJIANMIDU_HIS_DAY &day = copy.days[i];
        const int v = std::min(day.total_density, 1000);
        // Linear from bottom to top: with top 100 and bottom 300, a density of 500 gives 200.
        DensityBar bar{i, x, w, int(float(bottom) + float(v) * float(top - bottom) / 1000 + 0.5f), false, false, x};
        for (int j = 0; j < LIST_HIS_DAYS; ++j) {
            if (turns[j].date != day.date)
                continue;
            bar.outer = bar.outer || is_turn(jiangenzhengfang_price_time(turns, j, 1));
            bar.inner = bar.inner || is_turn(jiangenzhengfang_price_time(turns, j, 0));
        }
        // A dot is 10 pixels wide. With right = 400 and x = 396 it moves to 390 and ends at 399.
        if (x + 9 >= right)
            bar.dotX = x - (x + 10 - right);
        layout.bars.append(bar);
    }
    return layout;
}

int density_info_record(const SHIJIANMIDU_HIS_DATA &copy, const DensityLayout &layout, bool cursorInside,
                        int cursorX, int32_t today)
{
    if (!cursorInside)
        return today > copy.days[0].date ? 1 : 0;
    // The right end is inclusive, so a pixel shared by two touching bars goes to the left one,
    // which comes first.
    for (const DensityBar &bar : layout.bars)
        if (bar.record <= layout.last && bar.x <= cursorX && cursorX <= bar.x + bar.width)
            return bar.record;
    return -1;
}
