// Daily bars of one security: the day-line cache dayline_his.dat and the answer of CTL_DAYLINE
// (and of the day-line payload of CTL_FENXING_ZONGHE). Little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int DAYLINE_DAYS_MAX = 200;
constexpr int DAYLINE_SLOTS = 7000;

struct DAYLINE_DATA {
    float open;
    float high;
    float low;
    float close;
    float volume;  // shares
    float amount;
    int32_t date;  // yyyymmdd
};
static_assert(sizeof(DAYLINE_DATA) == 28, "DAYLINE_DATA is 28 bytes");
static_assert(offsetof(DAYLINE_DATA, date) == 24, "DAYLINE_DATA layout");

struct DAYLINE_BLOCK {
    int32_t code;   // market key as a number; below 1: empty block
    int32_t count;  // valid records, 0..200
    DAYLINE_DATA days[DAYLINE_DAYS_MAX];  // oldest first; days[count - 1] is the newest
};
static_assert(sizeof(DAYLINE_BLOCK) == 5608, "DAYLINE_BLOCK is 5608 bytes");

constexpr uint32_t DAYLINE_FILE_BYTES = uint32_t(DAYLINE_SLOTS) * sizeof(DAYLINE_BLOCK);  // 39256000

// The CTL_DAYLINE request.
struct DAYLINE_REQUEST {
    int32_t code;  // market key as a number
    int32_t date;  // newest cached day (0: nothing cached)
};
static_assert(sizeof(DAYLINE_REQUEST) == 8, "DAYLINE_REQUEST is 8 bytes");

// The previous trading day of one security, as the order monitor's conditions read it.
struct PREV_DAY_DATA {
    int32_t code;  // market key as a number
    float open;
    float high;
    float low;
    float close;
    int32_t reserved[3];
};
static_assert(sizeof(PREV_DAY_DATA) == 32, "PREV_DAY_DATA is 32 bytes");
