// Power consumption: the today record, its day record and the 300-day history blob. Five pairs
// of a fuel-tank value and a power value, the gain and the date. Little-endian, packed.
#pragma once
#include "list_records.h"

#include <cstddef>
#include <cstdint>

struct YOUXIANGGONGHAO_HIS_DAY {
    float t0;
    float g0;
    float t1;
    float g1;
    float t2;
    float g2;
    float t3;
    float g3;
    float t4;
    float g4;
    float reserved;
    float gain;
    int32_t date;  // yyyymmdd; below 1 ends a history
};
static_assert(sizeof(YOUXIANGGONGHAO_HIS_DAY) == 52, "YOUXIANGGONGHAO_HIS_DAY is 52 bytes");
static_assert(offsetof(YOUXIANGGONGHAO_HIS_DAY, date) == 48, "date at 48");

struct YOUXIANGGONGHAO_DATA {
    char code[LIST_CODE_BYTES];
    YOUXIANGGONGHAO_HIS_DAY day;
};
static_assert(sizeof(YOUXIANGGONGHAO_DATA) == 84, "YOUXIANGGONGHAO_DATA is 84 bytes");
static_assert(offsetof(YOUXIANGGONGHAO_DATA, day) + offsetof(YOUXIANGGONGHAO_HIS_DAY, g0) == 36, "G0 at 36");
static_assert(offsetof(YOUXIANGGONGHAO_DATA, day) + offsetof(YOUXIANGGONGHAO_HIS_DAY, g4) == 68, "G4 at 68");
static_assert(offsetof(YOUXIANGGONGHAO_DATA, day) + offsetof(YOUXIANGGONGHAO_HIS_DAY, gain) == 76, "gain at 76");

struct YOUXIANGGONGHAO_HIS_DATA {
    char code[LIST_CODE_BYTES];
    YOUXIANGGONGHAO_HIS_DAY days[LIST_HIS_DAYS];
};
static_assert(sizeof(YOUXIANGGONGHAO_HIS_DATA) == 15632, "YOUXIANGGONGHAO_HIS_DATA is 15632 bytes");

constexpr int YOUXIANGGONGHAO_STAMP_OFFSET = 80;
static_assert(offsetof(YOUXIANGGONGHAO_HIS_DATA, days) + offsetof(YOUXIANGGONGHAO_HIS_DAY, date) ==
                  YOUXIANGGONGHAO_STAMP_OFFSET,
              "stamp is day 0's date");
constexpr int YOUXIANGGONGHAO_TODAY_BYTES = LIST_TODAY_RECORDS * int(sizeof(YOUXIANGGONGHAO_DATA));
static_assert(YOUXIANGGONGHAO_TODAY_BYTES == 588000, "today table is 588000 bytes");
