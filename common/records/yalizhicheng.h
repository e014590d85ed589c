// Pressure and support list yalizhicheng.dat: 7000 records, written whole by the answer to
// CTL_YALIZHICHENG_TODAY. Little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int YALIZHICHENG_COUNT = 7000;

struct YALIZHICHENG_DATA {
    char code[32];  // 8-character market key, terminated; empty ends the list
    float price;    // latest price
    int32_t time;   // time of the list (hhmmss)
    int32_t date;   // yyyymmdd
    float zhicheng1;
    float zhicheng2;
    float yali1;
    float yali2;
};
static_assert(sizeof(YALIZHICHENG_DATA) == 60, "YALIZHICHENG_DATA is 60 bytes");
static_assert(offsetof(YALIZHICHENG_DATA, zhicheng1) == 44, "YALIZHICHENG_DATA layout");
static_assert(offsetof(YALIZHICHENG_DATA, yali2) == 56, "YALIZHICHENG_DATA layout");

constexpr uint32_t YALIZHICHENG_BYTES = YALIZHICHENG_COUNT * sizeof(YALIZHICHENG_DATA);  // 420000
