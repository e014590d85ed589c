// The level record of the fractal feed: up to ten price levels of one security, which the
// view's B2/S2 marks read. Little-endian, packed.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int FENXING_LEVELS_MAX = 10;

struct FENXING_LEVEL_ITEM {
    int32_t field1;
    int32_t field2;
    float price;
};
static_assert(sizeof(FENXING_LEVEL_ITEM) == 12, "FENXING_LEVEL_ITEM is 12 bytes");

struct FENXING_LEVELS {
    int32_t code;   // the market key as a number (10000001 for the Shanghai index)
    int32_t count;  // above 10 counts as 10, below 1 as none
    FENXING_LEVEL_ITEM items[FENXING_LEVELS_MAX];
};
static_assert(sizeof(FENXING_LEVELS) == 128, "FENXING_LEVELS is 128 bytes");
static_assert(offsetof(FENXING_LEVELS, items) + offsetof(FENXING_LEVEL_ITEM, price) == 16, "first level at 16");
