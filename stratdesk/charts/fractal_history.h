// What the fractal views take from the two history families: the time-density days from the
// trading date on (bars of the side view's calendar, its dots and its text panel) and the
// price-time turns of the JiangEnZhengFang history (the turn reference, the main view's turn
// notes and their tip minute). QtCore only.
#pragma once
#include "records/jiangenzhengfang.h"
#include "records/shijianmidu.h"

#include <QString>
#include <QVector>
#include <cstdint>

// Copies the blob's days dated on or after the trading date into copy, oldest first (the blob
// is newest first), zeroing the rest; keeps the blob's code. Returns how many.
int copy_density_days(const SHIJIANMIDU_HIS_DATA &blob, int32_t tradingDate, SHIJIANMIDU_HIS_DATA *copy);
// The level (offset 0) of the newest day before the trading date with a price-time text in
// either mode; false (reference untouched) when no day has one.
bool turn_reference(const JIANGENZHENGFANG_HIS_DAY *days, int32_t tradingDate, float *reference);

// The texts of one kind of turn (mode 1 outer, 0 inner) around day i of a history.
struct TurnTexts {
    QString today, yesterday, tomorrow;
};
// Index of the first day dated `date`; -1 for none (or a date below 1).
int turn_day_index(const JIANGENZHENGFANG_HIS_DAY *days, int32_t date);
TurnTexts turn_texts(const JIANGENZHENGFANG_HIS_DAY *days, int i, int mode);
// A price-time text counts as a turn when it is longer than one character.
inline bool is_turn(const QString &text) { return text.size() > 1; }
// The minute slot the tip of a turn text stands over: its time after the first "-", moved into
// the trading hours (before 9:30 to 0, the lunch break to 11:29 or 13:00, 15:00 on to 239).
int turn_tip_slot(const QString &text);
// The tip's time as written, with a colon: "931" reads "9:31", "1130" reads "11:30".
QString turn_tip_time(const QString &text);

// One bar of the density calendar: its record, left x and width, top y, and its dots.
struct DensityBar {
    int record;
    int x;
    int width;
    int top;
    bool outer;  // red dot: an outer turn on the bar's date
    bool inner;  // blue dot: an inner turn
    int dotX;    // left of the dots, kept inside the area
};
struct DensityLayout {
    int last = 0;  // last visible record
    QVector<DensityBar> bars;
};
// Lays out the bars of records first..last over the area (left, top, right, bottom): zoom
// shows count / zoom records, scroll is the offset of the first; a bar never crosses the
// right edge and no bar follows the last copied record. Heights are the total density, capped
// at 1000.
DensityLayout density_layout(const SHIJIANMIDU_HIS_DATA &copy, int count, const JIANGENZHENGFANG_HIS_DAY *turns,
                             int scrollFirst, int scroll, int zoom, int left, int top, int right, int bottom);
// The record the text panel shows: with the cursor over the area, the visible bar under its x
// (-1 over a gap); elsewhere record 1 when today is past record 0's date, else record 0.
int density_info_record(const SHIJIANMIDU_HIS_DATA &copy, const DensityLayout &layout, bool cursorInside,
                        int cursorX, int32_t today);
