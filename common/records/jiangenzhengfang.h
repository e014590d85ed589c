// Gann-square levels of one security: the today table record, the day record and the
// 300-day history blob. Little-endian, packed; the server fills them, the desk reads them.
#pragma once
#include "list_records.h"

#include <cstddef>
#include <cstdint>

struct JIANGENZHENGFANG_HIS_DAY {
    float price;
    float pho5;
    float phi5;
    float pho4;
    float phi4;
    float pho3;
    float phi3;
    float pho2;
    float phi2;
    float pho1;
    float phi1;
    float high;
    float low;
    int32_t date;  // yyyymmdd; below 1 ends a history
    int32_t step;
};
static_assert(sizeof(JIANGENZHENGFANG_HIS_DAY) == 60, "JIANGENZHENGFANG_HIS_DAY is 60 bytes");
static_assert(offsetof(JIANGENZHENGFANG_HIS_DAY, pho1) == 36, "pho1 at 36");
static_assert(offsetof(JIANGENZHENGFANG_HIS_DAY, phi1) == 40, "phi1 at 40");
static_assert(offsetof(JIANGENZHENGFANG_HIS_DAY, date) == 52, "date at 52");

// One security of the today table: the market key text and today's day record.
struct JIANGENZHENGFANG_DATA {
    char code[LIST_CODE_BYTES];
    JIANGENZHENGFANG_HIS_DAY day;
};
static_assert(sizeof(JIANGENZHENGFANG_DATA) == 92, "JIANGENZHENGFANG_DATA is 92 bytes");
static_assert(offsetof(JIANGENZHENGFANG_DATA, day) + offsetof(JIANGENZHENGFANG_HIS_DAY, date) == 84,
              "today date at 84");

// One security's history, newest day first.
struct JIANGENZHENGFANG_HIS_DATA {
    char code[LIST_CODE_BYTES];
    JIANGENZHENGFANG_HIS_DAY days[LIST_HIS_DAYS];
};
static_assert(sizeof(JIANGENZHENGFANG_HIS_DATA) == 18032, "JIANGENZHENGFANG_HIS_DATA is 18032 bytes");

// The history request: the code text, and at the stamp offset the date of day 0 of the blob
// the desk already holds (0 when none). Same size as the today record.
constexpr int JIANGENZHENGFANG_STAMP_OFFSET = 84;
constexpr int JIANGENZHENGFANG_TODAY_BYTES = LIST_TODAY_RECORDS * int(sizeof(JIANGENZHENGFANG_DATA));
static_assert(JIANGENZHENGFANG_TODAY_BYTES == 644000, "today table is 644000 bytes");
