/*
 * Turns a day's minute record into a gap-free table of 240 rows, stretches the later part of it
 * for display, and does the arithmetic of the price scale. The slot returned by load_minute_rows
 * is the `last` that bounds fill_display, and display_slot maps a source slot onto the same
 * stretched axis in whole numbers. The step count from price_grid_steps is meant for
 * price_grid_step. Nothing is kept between calls.
 */
#include "fractal_rows.h"

#include "kline_series.h"

#include <algorithm>
#include <cmath>
#include <cstring>

QString tip_time_text(int32_t hhmmss)
{
    // A morning hour has no leading zero, hence five digits. The right-hand colon goes in first so
    // that the left position still holds: 93000, 930:00, 9:30:00.
    QString s = QString::number(hhmmss);
    if (s.size() == 5) {
        s.insert(3, QLatin1Char(':'));
        s.insert(1, QLatin1Char(':'));
    } else if (s.size() == 6) {
        s.insert(4, QLatin1Char(':'));
        s.insert(2, QLatin1Char(':'));
    }
    return s;
}

int load_minute_rows(const FENSHI_DATA &day, MinuteRow rows[FRACTAL_SLOTS])
{
    std::memset(rows, 0, sizeof(MinuteRow) * FRACTAL_SLOTS);
    const int count = std::clamp(day.head.count, 0, FENSHI_POINTS_MAX);
    int last = 0;
    const FENSHI_POINT *first = nullptr;
    for (int i = 0; i < count; ++i) {
        const FENSHI_POINT &p = day.points[i];
        const int slot = minute_slot(p.time);
        if (slot == NO_MINUTE_SLOT)
            continue;
        rows[slot] = {p.time, day.head.preclose, day.head.open, p.high, p.low, p.price};
        last = slot;
        if (!first)
            first = &p;
    }
    // The carry below needs a start, so slot 0 borrows the first kept price; its other fields stay
    // zero. Without any kept point every row stays zero.
    if (rows[0].price == 0.0f && first)
        rows[0].price = first->price;
    // Whole rows are copied, time included, and the carry runs on past `last` to slot 239.
    for (int i = 1; i < FRACTAL_SLOTS; ++i)
        if (!(rows[i].price > 0.0f))
            rows[i] = rows[i - 1];
    return last;
}

int display_slot(int n)
{
    if (n <= 90)
        return 0;
    // Integer division: 91 gives 1, 178 gives 117.
    if (n <= 178)
        return (n - 90) * 119 / 89;
    if (n == 179)
        return 119;
    if (n == 180)
        return 120;
    if (n <= 238)
        return (n - 180) * 119 / 59 + 120;
    return 239;
}

void fill_display(const MinuteRow rows[FRACTAL_SLOTS], int last, float disp[FRACTAL_SLOTS])
{
    std::fill(disp, disp + FRACTAL_SLOTS, 0.0f);
    last = std::clamp(last, 0, FRACTAL_SLOTS - 1);
    for (int i = 0; i <= last; ++i) {
        int k;
        double f;
        // Rows 90..179 feed the first half at 0.75 row per slot, rows 180..239 the second at 0.5.
        // Slot 2 lies at 1.5, so it is halfway between rows 91 and 92.
        if (i < 120) {
            k = 90 + i * 90 / 120;
            f = i * 90 / 120.0 - (k - 90);
        } else {
            k = 180 + (i - 120) / 2;
            f = (i - 120) * 60 / 120.0 - (i - 120) / 2;
        }
        const float s0 = rows[k].price;
        const float s1 = k + 1 < FRACTAL_SLOTS ? rows[k + 1].price : s0;
        // The ends of both halves read their source slot alone.
        if (i == 119 || i == 239)
            disp[i] = rows[i == 119 ? 179 : 239].price;
        else
            disp[i] = f == 0.0 ? s0 : float(s0 + (s1 - s0) * f);
    }
}

void limit_factors(const QString &code, float *up, float *down)
{
    const int v = code.toInt();
    const bool wide = code.startsWith(QLatin1Char('3')) || (v >= 688001 && v <= 699999);
    *up = wide ? 1.2f : 1.1f;
    *down = wide ? 0.8f : 0.9f;
}

int price_grid_steps(int height, int gridStep)
{
    // A height of 240 with a gridStep of 40 gives 7, made even as 8.
    int n = height / std::max(gridStep, 1) + 1;
    if (n % 2)
        ++n;
    return std::max(n, 2);
}

float price_grid_step(float min, float max, int steps)
{
    // Rounding up makes the steps cover the range: 1.00 over 8 steps is 0.125, which becomes 0.13.
    const float raw = (max - min) / float(std::max(steps, 1));
    const float scale = raw < 0.01f ? 1000.0f : 100.0f;
    return float(int(std::ceil(raw * scale))) / scale;
}

QString scale_label(const QString &code, float price, float magnitude)
{
    const int v = code.toInt();
    if (code.startsWith(QLatin1Char('9')) || (v >= 399001 && v <= 399999))
        return QString::number(int(price));
    if (code.startsWith(QLatin1Char('1')) || code.startsWith(QLatin1Char('5')))
        return QString::number(double(price), 'f', 3);
    return QString::number(double(price), 'f', magnitude > 100.0f ? 1 : 2);
}
