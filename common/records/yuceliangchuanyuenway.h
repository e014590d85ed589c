// Volume energy zones: the today record, its day record and the 300-day history blob. Unlike
// the other lists the code is a number (the market key's value, 10000001 for "10000001"), and
// each period carries three signed count codes: 0 no value, v > 0 rising with count v - 1,
// v < 0 falling with count -(v + 1). Little-endian, packed.
#pragma once
#include "list_records.h"

#include <cstddef>
#include <cstdint>

// Count codes of one period: vma5, vma60 and the period's own.
struct YUCELIANGCHUANYUENWAY_PERIOD {
    int32_t vma5;
    int32_t vma60;
    int32_t count;
};

struct YUCELIANGCHUANYUENWAY_HIS_DAY {
    YUCELIANGCHUANYUENWAY_PERIOD period[4];  // day, week, month, quarter
    int32_t date;  // yyyymmdd; below 1 ends a history
};
static_assert(sizeof(YUCELIANGCHUANYUENWAY_HIS_DAY) == 52, "YUCELIANGCHUANYUENWAY_HIS_DAY is 52 bytes");
static_assert(offsetof(YUCELIANGCHUANYUENWAY_HIS_DAY, date) == 48, "date at 48");

struct YUCELIANGCHUANYUENWAY_DATA {
    int32_t code;  // below 1 ends the list
    YUCELIANGCHUANYUENWAY_HIS_DAY day;
};
static_assert(sizeof(YUCELIANGCHUANYUENWAY_DATA) == 56, "YUCELIANGCHUANYUENWAY_DATA is 56 bytes");
static_assert(offsetof(YUCELIANGCHUANYUENWAY_DATA, day) == 4, "counts from 4");

struct YUCELIANGCHUANYUENWAY_HIS_DATA {
    int32_t code;
    YUCELIANGCHUANYUENWAY_HIS_DAY days[LIST_HIS_DAYS];
};
static_assert(sizeof(YUCELIANGCHUANYUENWAY_HIS_DATA) == 15604, "YUCELIANGCHUANYUENWAY_HIS_DATA is 15604 bytes");

constexpr int YUCELIANGCHUANYUENWAY_HEADER_BYTES = 4;
constexpr int YUCELIANGCHUANYUENWAY_STAMP_OFFSET = 52;
static_assert(offsetof(YUCELIANGCHUANYUENWAY_HIS_DATA, days) + offsetof(YUCELIANGCHUANYUENWAY_HIS_DAY, date) ==
                  YUCELIANGCHUANYUENWAY_STAMP_OFFSET,
              "stamp is day 0's date");
constexpr int YUCELIANGCHUANYUENWAY_TODAY_BYTES = LIST_TODAY_RECORDS * int(sizeof(YUCELIANGCHUANYUENWAY_DATA));
static_assert(YUCELIANGCHUANYUENWAY_TODAY_BYTES == 392000, "today table is 392000 bytes");
