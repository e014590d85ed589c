// The resonance list: per security an integer signal and a change for each of four periods,
// the latest price, a date and a flag. The answer of CTL_ZHOUQIYINYANGXIAN is 7000 records.
#pragma once
#include <cstddef>
#include <cstdint>

struct GONGZHEN_DATA {
    int32_t code;  // market key read as a number; 0 or negative ends the list
    int32_t d_signal;
    float d_change;
    int32_t w_signal;
    float w_change;
    int32_t m_signal;
    float m_change;
    int32_t s_signal;
    float s_change;
    float price;
    int32_t date;
    int32_t flag;  // non-zero: also in the lower grid
};
static_assert(sizeof(GONGZHEN_DATA) == 48, "GONGZHEN_DATA is 48 bytes");
static_assert(offsetof(GONGZHEN_DATA, s_change) == 32, "S change at 32");
static_assert(offsetof(GONGZHEN_DATA, price) == 36, "price at 36");
static_assert(offsetof(GONGZHEN_DATA, flag) == 44, "flag at 44");

constexpr int GONGZHEN_COUNT = 7000;
constexpr int GONGZHEN_LIST_BYTES = GONGZHEN_COUNT * int(sizeof(GONGZHEN_DATA));  // 336000
