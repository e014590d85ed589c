// The day-line cache: up to 7000 DAYLINE_BLOCKs of daily bars in dayline_his.dat, keyed by the
// market key as a number ("999999" -> 10000001). The fractal feed stores the blocks the server
// sends; the K-line series and the feed itself copy them out under the cache's lock. The order
// monitor's previous-day values come from here too.
#pragma once
#include "his_cache.h"
#include "records/dayline.h"

#include <QString>
#include <cstdint>

HisCache &dayline_cache();

int map_dayline_file();
int unmap_dayline_file();
// The start-up clearing of the tables that go with the day line (map_all_dat_files runs it
// before mapping the file, before any monitor thread): each table registered by its owner is
// cleared; the order monitor registers its one-minute table g_minute_bar, whose entries are
// zeroed and count left as it is. The previous day has no table to clear: it is read from the
// day-line cache, whose index starts empty with the mapping. Returns 0.
int clear_dayline_tables();
// Adds a table to that clearing (from a static initialiser of its owner). Always true.
bool register_dayline_table(void (*clear)());

// A block whose count lies within 0..200; no other block is ever copied into the cache.
bool dayline_valid(const DAYLINE_BLOCK &block);
// The date of the newest record of a block (record count - 1, or record 0 when the count is not
// positive), read within the block.
int32_t dayline_newest_date(const DAYLINE_BLOCK &block);

// Copies the block of code (the 8-character market key text) into out; out is untouched when
// absent. Always 0.
int lookup_dayline(const char *code, DAYLINE_BLOCK *out);
// Stores block under code; a 6-character code is replaced by its 8-character key in the
// caller's string. -1 for a missing block, else 0 (also when nothing was stored).
int store_dayline(QString &code, const DAYLINE_BLOCK *block);
// fetch_dayline's result for a request that succeeded but whose answer was not stored.
constexpr int DAYLINE_NOT_STORED = -2000;
// One code's day line by CTL_DAYLINE (the order monitor fetches its stocks' with it). -1 without a
// connection, else the request's result; stored only after a successful request that answered
// for the code asked, DAYLINE_NOT_STORED when it did not or the cache kept nothing.
int fetch_dayline(QString &code);

// The previous trading day of a block: the newest record dated before today (yyyymmdd).
// Returns 0 and fills out, or -1 with out zeroed when the block holds no such day.
int prev_day_of_block(const DAYLINE_BLOCK &block, int32_t today, PREV_DAY_DATA *out);
// The previous trading day of a security (market key as a number, or its text) from the cached
// day line, before today's date. 0 when found, -1 (out zeroed) when not.
int find_prev_day_record(int32_t code, PREV_DAY_DATA *out);
int find_prev_day_record_sid(const QString &code, PREV_DAY_DATA *out);
