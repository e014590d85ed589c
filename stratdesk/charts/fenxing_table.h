// The fractal table: up to 7000 FENXING_DATA records in memory, keyed by the market key as a
// number, filled from index 0 without gaps. Nothing in the program fetches into it yet; it is
// cleared when the intraday files are mapped.
#pragma once
#include "records/fenshi.h"

#include <QString>
#include <cstdint>

int clear_fenxing_table();
int fenxing_table_count();
// Copies the record of code into out; out untouched when absent. Always 0.
int lookup_fenxing(int32_t code, FENXING_DATA *out);
// Stores rec under its own code (below 1: nothing): overwrites that code's record, or appends
// while fewer than 7000 are in use. Returns whether it was stored.
bool store_fenxing(const FENXING_DATA &rec);
// Fetches one record by CTL_FENXING. A 6-character code is replaced by its 8-character key in
// the caller's string. -1 without a connection, else the request's result; the answer is stored
// only after a successful request that answered for the code asked.
int fetch_fenxing(QString &code);
