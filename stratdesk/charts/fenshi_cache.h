// The two intraday caches of the chart views: FenShi_N (the current trading day) and FenShi_Y
// (the day before), 7000 slots each in FenShi_N.dat / FenShi_Y.dat, keyed by the number of the
// 6-digit screen code ("999999" -> 999999, "000001" -> 1). The fractal feed is their writer;
// views and panes copy one whole record out under the cache's lock.
#pragma once
#include "his_cache.h"
#include "records/fenshi.h"

#include <QString>
#include <cstdint>

// The caches (their pools are attached by map_fenshi_files; unmapped, they store and find
// nothing). A full cache keeps updating the codes it holds and drops new ones.
HisCache &fenshi_n_cache();
HisCache &fenshi_y_cache();

int map_fenshi_files();  // maps FenShi_Y.dat, then FenShi_N.dat, and clears the fractal table
int map_fenshi_y_file();
int map_fenshi_n_file();
void unmap_fenshi_files();

// The cache key of a code text as the caller hands it in (its leading digits as a number).
int32_t fenshi_key(const char *code);
int32_t fenshi_key(const QString &code);

// A record whose point count lies within 0..300; no other record is ever copied into a cache.
bool fenshi_valid(const FENSHI_DATA &rec);

// Copy the cached record of code into out; out is untouched when nothing is cached. Always 0.
int lookup_fenshi_n(const char *code, FENSHI_DATA *out);
int lookup_fenshi_y(const char *code, FENSHI_DATA *out);

// Stores rec whole: kind CTL_FENSHI_Y into FenShi_Y, CTL_FENSHI_N into FenShi_N, other kinds
// nothing. A record with a bad point count is refused, and so is a FenShi_Y record dated after
// today (by the step clock) or before the one held for the code (unless that one is dated after
// today). Always 0.
int store_fenshi(const char *code, const FENSHI_DATA *rec, int32_t kind);

// The incremental merge of a FenShi_N answer R into a cached record, for a request that carried
// the cached date d0 and count c0. R's points begin with point c0 - 1 of the day (0 for a new
// day or an empty cache). Returns whether the record changed. Refused: a bad point count, a
// date before the cached day, and points that would not join the cached series.
bool fenshi_merge(FENSHI_DATA *cached, int32_t d0, int32_t c0, const FENSHI_DATA &answer);
// Merges answer into the FenShi_N slot of key, or stores it whole as the key's new slot.
bool merge_fenshi_n(int32_t key, int32_t d0, int32_t c0, const FENSHI_DATA &answer);

// Single-code fetches (nothing in the program calls them). -1 without a connection, else the
// result of the last request; nothing is stored from a failed request.
int fetch_fenshi_yn(const QString &code);
int fetch_fenshi(const QString &code, int mode);
