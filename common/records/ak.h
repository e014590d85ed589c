// The AK pick list: 34 rows of five picks each. The answer of CTL_AK_LIST is the 34 rows.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int AK_PICKS = 5;
constexpr int AK_ROWS = 34;

struct AK_DATA {
    struct Pick {
        int32_t code;  // market key read as a number
        int32_t unused;
        int32_t date;  // read from the first pick only: the row's date
    } picks[AK_PICKS];
};
static_assert(sizeof(AK_DATA) == 60, "AK_DATA is 60 bytes");
static_assert(offsetof(AK_DATA, picks[1].code) == 12, "pick 2 at 12");
static_assert(offsetof(AK_DATA, picks[0].date) == 8, "row date at 8");

constexpr int AK_LIST_BYTES = AK_ROWS * int(sizeof(AK_DATA));  // 2040
