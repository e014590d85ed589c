// Live quotes of the order monitor: NEW_DATA is the answer of CTL_NEW_DATA (one record) and of
// CTL_NEW_DATA_LIST (100 records). Prices are unsigned integers scaled by 10000; 0 means none.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t PRICE_SCALE = 10000;

struct NEW_DATA {
    int32_t time;          // hhmmss * 1000 + milliseconds
    char reserved0[4];
    uint32_t pre_close;
    uint32_t open;
    uint32_t high;
    uint32_t low;
    uint32_t price;        // latest
    uint32_t ask[5];       // 卖一 .. 卖五
    char reserved1[60];
    uint32_t bid[5];       // 买一 .. 买五
    char reserved2[112];
    uint32_t limit_up;
    uint32_t limit_down;
    char reserved3[36];
    char code[64];         // 6 ASCII digits, terminated
    int32_t date;          // yyyyMMdd; 0 when the server has no quote
};
static_assert(sizeof(NEW_DATA) == 352, "NEW_DATA is 352 bytes");
static_assert(offsetof(NEW_DATA, pre_close) == 8, "NEW_DATA layout");
static_assert(offsetof(NEW_DATA, ask) == 28, "NEW_DATA layout");
static_assert(offsetof(NEW_DATA, bid) == 108, "NEW_DATA layout");
static_assert(offsetof(NEW_DATA, limit_up) == 240, "NEW_DATA layout");
static_assert(offsetof(NEW_DATA, code) == 284, "NEW_DATA layout");
static_assert(offsetof(NEW_DATA, date) == 348, "NEW_DATA layout");

// One entry of the CTL_NEW_DATA_LIST request: the code and the quote the client already holds.
struct NEW_DATA_REQ {
    int32_t code;  // the 6-digit code as a number (999999 for the index)
    int32_t time;  // hhmmss of the held quote, 0 when none
    int32_t date;  // yyyyMMdd of the held quote, 0 when none
};
static_assert(sizeof(NEW_DATA_REQ) == 12, "NEW_DATA_REQ is 12 bytes");

constexpr int NEW_DATA_LIST_COUNT = 100;
constexpr int NEW_DATA_LIST_REQ_BYTES = NEW_DATA_LIST_COUNT * int(sizeof(NEW_DATA_REQ));  // 1200
constexpr int NEW_DATA_LIST_ANSWER_BYTES = NEW_DATA_LIST_COUNT * int(sizeof(NEW_DATA));   // 35200

// The code text of a record read as an integer: its leading digits, 0 when none.
inline int32_t new_data_code(const NEW_DATA &d)
{
    int32_t v = 0;
    for (size_t i = 0; i < sizeof d.code && d.code[i] >= '0' && d.code[i] <= '9'; ++i) {
        if (v > 99999999)
            break;
        v = v * 10 + (d.code[i] - '0');
    }
    return v;
}
