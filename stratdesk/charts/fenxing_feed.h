// The batch exchange of the fractal views: one stamp entry per code, built from what the caches
// hold, and the walk of the answer into the five caches (today's and yesterday's minutes, the
// day line and the two list histories). QtCore only; the thread of fenxing_thread.h runs it.
#pragma once
#include "records/fenxing_zonghe.h"

#include <QString>
#include <cstdint>

// The entry of one 6-digit code. withListStamps: the ShiJianMiDu and day-line stamps are taken
// from the caches (the chart page); otherwise both are -1 (not wanted).
ZONGHE_ENTRY zonghe_entry(const QString &code, bool withListStamps);

// What an answer of itemBytes-byte items (44 with the day line, 36 without) did.
struct ZongheResult {
    int items = 0;     // items the head announced
    int stored = 0;    // items taken into the caches
    int rejected = 0;  // items refused whole (nothing of them stored)
};

// Walks an answer of `bytes` bytes for the request `entries` (count of them): item i belongs to
// entry i. An item is refused whole when it lies outside the answer, has no entry, names
// another code than its entry, or has a payload whose length is negative or longer than its
// record or that lies outside the answer. Any other item is stored: today's minutes always
// (merged on the entry's stamp; a new code takes a slot even for an empty payload), the other
// payloads when their length is not 0.
ZongheResult store_zonghe_answer(const ZONGHE_ENTRY *entries, int count, const char *answer, int bytes,
                                 int itemBytes = int(sizeof(ZONGHE_ITEM)));
