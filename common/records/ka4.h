// The 4KA signals of one security: four signal values with a flag each, two gain figures,
// four event flags, the day's price and date, as the today table record, the day record and
// the 300-day history blob. Little-endian, packed; the server fills them, the desk reads them.
// Flags are signed bytes: -2 is the byte 0xFE.
#pragma once
#include "list_records.h"

#include <cstddef>
#include <cstdint>

struct KA4_HIS_DAY {
    float KA1;
    float KA2;
    float KA3;
    float KA4;
    int8_t f1;  // flags of KA1..KA4: 2, 1, -2 carry meaning
    int8_t f2;
    int8_t f3;
    int8_t f4;
    float max_gain;
    float cum_gain;
    int8_t yin_red;  // event flags: 1 and -1 carry meaning
    int8_t add_point;
    int8_t turn_point;
    int8_t accel_zone;
    float price;
    int32_t ddate;      // yyyymmdd; below 1 ends a history
    float ref_price;    // read only by the day-state scan
    int32_t reserved;
};
static_assert(sizeof(KA4_HIS_DAY) == 48, "KA4_HIS_DAY is 48 bytes");
static_assert(offsetof(KA4_HIS_DAY, f1) == 16, "f1 at 16");
static_assert(offsetof(KA4_HIS_DAY, max_gain) == 20, "max_gain at 20");
static_assert(offsetof(KA4_HIS_DAY, yin_red) == 28, "yin_red at 28");
static_assert(offsetof(KA4_HIS_DAY, price) == 32, "price at 32");
static_assert(offsetof(KA4_HIS_DAY, ddate) == 36, "ddate at 36");
static_assert(offsetof(KA4_HIS_DAY, ref_price) == 40, "ref_price at 40");

// One security of the today table: the market key text and the latest day.
struct KA4_DATA {
    char code[LIST_CODE_BYTES];
    KA4_HIS_DAY day;
};
static_assert(sizeof(KA4_DATA) == 80, "KA4_DATA is 80 bytes");

// One security's history, newest day first (record k + 1 is the trading day before record k).
struct KA4_HIS_DATA {
    char code[LIST_CODE_BYTES];
    KA4_HIS_DAY days[LIST_HIS_DAYS];
};
static_assert(sizeof(KA4_HIS_DATA) == 14432, "KA4_HIS_DATA is 14432 bytes");

// The date of day 0: in the today record, in the blob and in the history request.
constexpr int KA4_STAMP_OFFSET = 68;
static_assert(offsetof(KA4_DATA, day) + offsetof(KA4_HIS_DAY, ddate) == KA4_STAMP_OFFSET, "today ddate at 68");
static_assert(offsetof(KA4_HIS_DATA, days) + offsetof(KA4_HIS_DAY, ddate) == KA4_STAMP_OFFSET, "blob stamp at 68");
constexpr int KA4_TODAY_BYTES = LIST_TODAY_RECORDS * int(sizeof(KA4_DATA));
static_assert(KA4_TODAY_BYTES == 560000, "today table is 560000 bytes");
