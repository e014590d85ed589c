// Special numbers of one security: the day's limit-up and limit-down prices and four top and
// bottom marks, as the today table record, the day record and the 300-day history blob.
// Little-endian, packed; the server fills them, the desk reads them. Marks are signed bytes.
#pragma once
#include "list_records.h"

#include <cstddef>
#include <cstdint>

struct TEYISHUZI_HIS_DAY {
    float limit_up;
    float limit_down;
    int8_t log_top;  // marks: 1 = marked
    int8_t swing_top;
    int8_t log_bottom;
    int8_t swing_bottom;
    int32_t date;  // yyyymmdd; below 1 ends a history
};
static_assert(sizeof(TEYISHUZI_HIS_DAY) == 16, "TEYISHUZI_HIS_DAY is 16 bytes");
static_assert(offsetof(TEYISHUZI_HIS_DAY, log_top) == 8, "marks at 8");
static_assert(offsetof(TEYISHUZI_HIS_DAY, date) == 12, "date at 12");

// One security of the today table: the market key text and today's day record.
struct TEYISHUZI_DATA {
    char code[LIST_CODE_BYTES];
    TEYISHUZI_HIS_DAY day;
};
static_assert(sizeof(TEYISHUZI_DATA) == 48, "TEYISHUZI_DATA is 48 bytes");

// One security's history, newest day first.
struct TEYISHUZI_HIS_DATA {
    char code[LIST_CODE_BYTES];
    TEYISHUZI_HIS_DAY days[LIST_HIS_DAYS];
};
static_assert(sizeof(TEYISHUZI_HIS_DATA) == 4832, "TEYISHUZI_HIS_DATA is 4832 bytes");

// The date of day 0: in the today record, in the blob and in the history request.
constexpr int TEYISHUZI_STAMP_OFFSET = 44;
static_assert(offsetof(TEYISHUZI_DATA, day) + offsetof(TEYISHUZI_HIS_DAY, date) == TEYISHUZI_STAMP_OFFSET,
              "today date at 44");
static_assert(offsetof(TEYISHUZI_HIS_DATA, days) + offsetof(TEYISHUZI_HIS_DAY, date) == TEYISHUZI_STAMP_OFFSET,
              "blob stamp at 44");
constexpr int TEYISHUZI_TODAY_BYTES = LIST_TODAY_RECORDS * int(sizeof(TEYISHUZI_DATA));
static_assert(TEYISHUZI_TODAY_BYTES == 336000, "today table is 336000 bytes");
