// Minute series of the synthetic market: one trading day of a security as the intraday caches
// hold it, drawn as a path from the day bar's open through its high and low to its close, so
// the minutes agree with the day bars every other answer serves. Deterministic per security and
// date.
//
//   const Market &m = hub_market();
//   FENSHI_DATA today = intraday_day(m, i, 0, intraday_minutes_today(m));  // points so far
//   FENSHI_DATA yesterday = intraday_day(m, i, 1, 240);                     // the whole day
#pragma once
#include "market.h"
#include "records/dayline.h"
#include "records/fenshi.h"

#include <QByteArray>

constexpr int INTRADAY_SLOTS = 240;

// Slot 0 is 09:30, 119 is 11:29, 120 is 13:00 and 239 is 14:59; the time as hhmmss.
int32_t intraday_slot_time(int slot);

// Day daysBack before the market's today (0: today) of security i, with its first `minutes`
// points (1..240). The header carries the previous close, open, the extremes and the volume so
// far; code is the number of the 6-digit code.
FENSHI_DATA intraday_day(const Market &m, int i, int daysBack, int minutes);

// The answer to a FenShi_N request that held the date d0 and count c0: today's header, then the
// points from the last one held on (within the same day; from point 0 for a new day or an
// empty cache). Only the bytes that carry points are sent.
QByteArray fenshi_n_answer(const Market &m, int i, int32_t d0, int32_t c0);

// Points of today so far: the setting market/minutes when given (1..240); the whole day when
// the market's today lies before the current date; else the minutes of the session passed by
// the clock (at least 1).
int intraday_minutes_today(const Market &m);

// The day line of security i: the up to 200 days before today, oldest first.
DAYLINE_BLOCK dayline_block(const Market &m, int i);

// The security of the number of a 6-digit code (999999 and 1 are the two indices and stocks
// apart: the number is the code's own digits), or -1.
int index_of_code_number(const Market &m, int32_t number);
// The security of the number of an 8-character market key, or -1.
int index_of_key_number(const Market &m, int32_t number);
