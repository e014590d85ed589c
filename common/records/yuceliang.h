// Predicted volume: the today record, its day record and the 300-day history blob. Four groups
// of a reference value, a state and two volume averages. Little-endian, packed.
#pragma once
#include "list_records.h"

#include <cstddef>
#include <cstdint>

struct YUCELIANG_GROUP {
    float reference;
    int32_t state;
    float vma5;
    float vma60;
};
static_assert(sizeof(YUCELIANG_GROUP) == 16, "YUCELIANG_GROUP is 16 bytes");

struct YUCELIANG_HIS_DAY {
    YUCELIANG_GROUP group[4];
    float price;
    int32_t date;  // yyyymmdd; below 1 ends a history
};
static_assert(sizeof(YUCELIANG_HIS_DAY) == 72, "YUCELIANG_HIS_DAY is 72 bytes");
static_assert(offsetof(YUCELIANG_HIS_DAY, price) == 64, "price at 64");
static_assert(offsetof(YUCELIANG_HIS_DAY, date) == 68, "date at 68");

struct YUCELIANG_DATA {
    char code[LIST_CODE_BYTES];
    YUCELIANG_HIS_DAY day;
};
static_assert(sizeof(YUCELIANG_DATA) == 104, "YUCELIANG_DATA is 104 bytes");
static_assert(offsetof(YUCELIANG_DATA, day) + offsetof(YUCELIANG_HIS_DAY, price) == 96, "price at 96");

struct YUCELIANG_HIS_DATA {
    char code[LIST_CODE_BYTES];
    YUCELIANG_HIS_DAY days[LIST_HIS_DAYS];
};
static_assert(sizeof(YUCELIANG_HIS_DATA) == 21632, "YUCELIANG_HIS_DATA is 21632 bytes");

constexpr int YUCELIANG_STAMP_OFFSET = 100;
static_assert(offsetof(YUCELIANG_HIS_DATA, days) + offsetof(YUCELIANG_HIS_DAY, date) == YUCELIANG_STAMP_OFFSET,
              "stamp is day 0's date");
constexpr int YUCELIANG_TODAY_BYTES = LIST_TODAY_RECORDS * int(sizeof(YUCELIANG_DATA));
static_assert(YUCELIANG_TODAY_BYTES == 728000, "today table is 728000 bytes");
