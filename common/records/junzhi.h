// Moving-average rates: the today record, its day record and the 300-day history blob.
// Little-endian, packed; the server fills them, the desk reads them.
#pragma once
#include "list_records.h"

#include <cstddef>
#include <cstdint>

struct JUNZHI_HIS_DAY {
    float dayValue;
    float dayRate;
    float weekValue;
    float weekRate;
    float monthValue;
    float monthRate;
    float quarterValue;
    float quarterRate;
    int32_t date;  // yyyymmdd; below 1 ends a history
};
static_assert(sizeof(JUNZHI_HIS_DAY) == 36, "JUNZHI_HIS_DAY is 36 bytes");
static_assert(offsetof(JUNZHI_HIS_DAY, date) == 32, "date at 32");

struct JUNZHI_DATA {
    char code[LIST_CODE_BYTES];
    JUNZHI_HIS_DAY day;
};
static_assert(sizeof(JUNZHI_DATA) == 68, "JUNZHI_DATA is 68 bytes");
static_assert(offsetof(JUNZHI_DATA, day) == 32, "values from 32");

struct JUNZHI_HIS_DATA {
    char code[LIST_CODE_BYTES];
    JUNZHI_HIS_DAY days[LIST_HIS_DAYS];
};
static_assert(sizeof(JUNZHI_HIS_DATA) == 10832, "JUNZHI_HIS_DATA is 10832 bytes");

// The date of day 0 in the blob, and where the history request carries it.
constexpr int JUNZHI_STAMP_OFFSET = 64;
static_assert(offsetof(JUNZHI_HIS_DATA, days) + offsetof(JUNZHI_HIS_DAY, date) == JUNZHI_STAMP_OFFSET,
              "stamp is day 0's date");
constexpr int JUNZHI_TODAY_BYTES = LIST_TODAY_RECORDS * int(sizeof(JUNZHI_DATA));
static_assert(JUNZHI_TODAY_BYTES == 476000, "today table is 476000 bytes");
