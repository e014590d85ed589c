// Space-gate list yinlichang_today.dat: 7000 records, written whole by the answer to
// CTL_YINLICHANG_TODAY_ALL. Little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int YINLICHANG_COUNT = 7000;

struct YINLICHANG_DATA {
    char code[32];  // 8-character market key, terminated; empty ends the list
    float B4;
    float B3;
    float B2;
    float B1;
    float T1;
    float T2;
    float T3;
    float T4;
    float T5;
    float T6;
    float T7;
    float T8;
    float T9;
    float close;    // last close; the value every colour rule compares
    int32_t ddate;  // yyyymmdd
};
static_assert(sizeof(YINLICHANG_DATA) == 92, "YINLICHANG_DATA is 92 bytes");
static_assert(offsetof(YINLICHANG_DATA, close) == 84, "YINLICHANG_DATA layout");
static_assert(offsetof(YINLICHANG_DATA, ddate) == 88, "YINLICHANG_DATA layout");

constexpr uint32_t YINLICHANG_BYTES = YINLICHANG_COUNT * sizeof(YINLICHANG_DATA);  // 644000
