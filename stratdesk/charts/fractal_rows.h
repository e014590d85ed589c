// The minute rows of the fractal view: 240 one-minute slots (09:30 is slot 0, 11:29 slot 119,
// 13:00 slot 120, 14:59 slot 239), the display scale that stretches the last 150 minutes over
// the 240 slots, and the rules of the price scale. Pure functions, QtCore only.
#pragma once
#include "records/fenshi.h"

#include <QString>
#include <cstdint>

constexpr int FRACTAL_SLOTS = 240;

struct MinuteRow {
    int32_t time;  // hhmmss
    float preclose;
    float open;
    float high;
    float low;
    float price;
};

// Slots and their times are those of the bar series (minute_slot, slot_time in kline_series.h);
// slot 240, one past the axis, is 15:00:00.
// " T: " text of a time: 93000 reads 9:30:00, 143000 reads 14:30:00.
QString tip_time_text(int32_t hhmmss);

// Fills 240 rows from a day's record (its point count clamped to 0..300): each point lands in
// the slot of its time, a later point of the same slot wins, a point whose time has no slot is
// skipped, an empty row repeats the row before it. Returns the slot of the last point kept (0
// when there is none).
int load_minute_rows(const FENSHI_DATA &day, MinuteRow rows[FRACTAL_SLOTS]);

// The display slot of a source slot n (n up to 90: 0; 239: 239).
int display_slot(int n);
// Prices of display slots 0..last from the rows (11:00 to 14:59 stretched over 240 slots).
void fill_display(const MinuteRow rows[FRACTAL_SLOTS], int last, float disp[FRACTAL_SLOTS]);

// Daily price-limit factors of a 6-digit code: 1.2/0.8 for ChiNext (3...) and 688001..699999,
// else 1.1/0.9.
void limit_factors(const QString &code, float *up, float *down);

// The price grid of a plot of `height` pixels over [min, max]: an even number of steps n (at
// least 2) of about gridStep pixels, and a step rounded up to 0.01 (0.001 for steps below 0.01).
int price_grid_steps(int height, int gridStep);
float price_grid_step(float min, float max, int steps);
// Label of a price on the scale: indices whole, funds 3 decimals, else 1 decimal when the
// scale's larger magnitude is above 100, 2 otherwise.
QString scale_label(const QString &code, float price, float magnitude);
