// Time resistance of one security: six time densities, a high and a low level and the price,
// as the today table record, the day record and the 300-day history blob. Little-endian,
// packed; the server fills them, the desk and the chart feed read them.
#pragma once
#include "list_records.h"

#include <cstddef>
#include <cstdint>

struct SHIJIANMIDU_HIS_DAY {
    int32_t day_density;
    int32_t week_density;
    int32_t month_density;
    int32_t quarter_density;
    int32_t year_density;
    int32_t total_density;
    float high;
    float low;
    float price;
    int32_t date;  // yyyymmdd; below 1 ends a history
};
static_assert(sizeof(SHIJIANMIDU_HIS_DAY) == 40, "SHIJIANMIDU_HIS_DAY is 40 bytes");
static_assert(offsetof(SHIJIANMIDU_HIS_DAY, high) == 24, "high at 24");
static_assert(offsetof(SHIJIANMIDU_HIS_DAY, price) == 32, "price at 32");
static_assert(offsetof(SHIJIANMIDU_HIS_DAY, date) == 36, "date at 36");

// One security of the today table: the market key text and today's day record.
struct SHIJIANMIDU_DATA {
    char code[LIST_CODE_BYTES];
    SHIJIANMIDU_HIS_DAY day;
};
static_assert(sizeof(SHIJIANMIDU_DATA) == 72, "SHIJIANMIDU_DATA is 72 bytes");

// One security's history, newest day first.
struct SHIJIANMIDU_HIS_DATA {
    char code[LIST_CODE_BYTES];
    SHIJIANMIDU_HIS_DAY days[LIST_HIS_DAYS];
};
static_assert(sizeof(SHIJIANMIDU_HIS_DATA) == 12032, "SHIJIANMIDU_HIS_DATA is 12032 bytes");

// The date of day 0: in the today record, in the blob and in the history request.
constexpr int SHIJIANMIDU_STAMP_OFFSET = 68;
static_assert(offsetof(SHIJIANMIDU_DATA, day) + offsetof(SHIJIANMIDU_HIS_DAY, date) == SHIJIANMIDU_STAMP_OFFSET,
              "today date at 68");
static_assert(offsetof(SHIJIANMIDU_HIS_DATA, days) + offsetof(SHIJIANMIDU_HIS_DAY, date) == SHIJIANMIDU_STAMP_OFFSET,
              "blob stamp at 68");
constexpr int SHIJIANMIDU_TODAY_BYTES = LIST_TODAY_RECORDS * int(sizeof(SHIJIANMIDU_DATA));
static_assert(SHIJIANMIDU_TODAY_BYTES == 504000, "today table is 504000 bytes");
