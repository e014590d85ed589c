// The screening lists: mean-turns-red, turning angle, turns-red-with-volume, turning points
// with their latest prices, and big orders. Little-endian, packed; each answer fills a whole
// table, whose list ends at the first record with an empty code (latest prices: a code
// below 1) or at the table's end.
#pragma once
#include "list_records.h"

#include <cstddef>
#include <cstdint>

// Rates of the mean-turns-red screen (CTL_SOUSUO_1), also the head of the turning-angle record.
struct JUNZHIFANHONG_DATA {
    char code[LIST_CODE_BYTES];  // 8-character market key
    float day_rate;
    float week_rate;
    float month_rate;
    float quarter_rate;
    float price;
    int32_t time;
    int32_t date;
};
static_assert(sizeof(JUNZHIFANHONG_DATA) == 60, "JUNZHIFANHONG_DATA is 60 bytes");
static_assert(offsetof(JUNZHIFANHONG_DATA, price) == 48, "price at 48");
static_assert(offsetof(JUNZHIFANHONG_DATA, date) == 56, "date at 56");

// Turning angle (CTL_SOUSUO_3).
struct ZHUANXIANGJIAO_DATA {
    JUNZHIFANHONG_DATA head;
    float pho1;
    float phi1;
    int32_t shown;  // 0: the page skips the record
};
static_assert(sizeof(ZHUANXIANGJIAO_DATA) == 72, "ZHUANXIANGJIAO_DATA is 72 bytes");
static_assert(offsetof(ZHUANXIANGJIAO_DATA, pho1) == 60, "pho1 at 60");
static_assert(offsetof(ZHUANXIANGJIAO_DATA, shown) == 68, "shown flag at 68");

// A value with its flag (1 or -1 carry meaning).
struct FANHONG_MARK {
    int32_t value;
    int32_t flag;
};

// Turns red with volume (CTL_SOUSUO_2).
struct FANHONGLIANG_DATA {
    char code[LIST_CODE_BYTES];
    float price;
    int32_t time;
    int32_t date;
    int32_t unused1;
    FANHONG_MARK sm[3];
    int32_t unused2;
    FANHONG_MARK ym[3];
};
static_assert(sizeof(FANHONGLIANG_DATA) == 100, "FANHONGLIANG_DATA is 100 bytes");
static_assert(offsetof(FANHONGLIANG_DATA, sm) == 48, "SM1 at 48");
static_assert(offsetof(FANHONGLIANG_DATA, ym) == 76, "YM1 at 76");

// Turning points (CTL_SOUSUO_4): turn[0] two days before today ... turn[4] the day after next.
struct ZHUANJIAO_DATA {
    char code[LIST_CODE_BYTES];
    float gain10;    // total gain of the last 10 days, percent
    int32_t turn[5];  // 1: that day is a turning point
    int32_t unused;
    float ref_price;  // today's gain is computed from it
};
static_assert(sizeof(ZHUANJIAO_DATA) == 64, "ZHUANJIAO_DATA is 64 bytes");
static_assert(offsetof(ZHUANJIAO_DATA, turn) == 36, "first flag at 36");
static_assert(offsetof(ZHUANJIAO_DATA, ref_price) == 60, "reference price at 60");

// Latest prices of the turning-point list (CTL_SOUSUO_5).
struct ZUIXINJIA_DATA {
    int32_t code;  // the market key read as a number; below 1 ends the list
    float price;
};
static_assert(sizeof(ZUIXINJIA_DATA) == 8, "ZUIXINJIA_DATA is 8 bytes");

// Big orders; no request fills them.
struct DADAN_DATA {
    char code[LIST_CODE_BYTES];  // 6-digit code
    float price;
    int32_t time;
    int32_t date;
    int32_t amount;
    int32_t direction;  // 1 buy, -1 sell
};
static_assert(sizeof(DADAN_DATA) == 52, "DADAN_DATA is 52 bytes");

constexpr int JUNZHIFANHONG_COUNT = 1000;
constexpr int DADAN_COUNT = 2000;
constexpr int ZHUANXIANGJIAO_COUNT = 1000;
constexpr int FANHONGLIANG_COUNT = 1000;
constexpr int ZHUANJIAO_COUNT = 7000;
constexpr int ZUIXINJIA_COUNT = 7000;
static_assert(JUNZHIFANHONG_COUNT * sizeof(JUNZHIFANHONG_DATA) == 60000, "answer of 135");
static_assert(ZHUANXIANGJIAO_COUNT * sizeof(ZHUANXIANGJIAO_DATA) == 72000, "answer of 137");
static_assert(FANHONGLIANG_COUNT * sizeof(FANHONGLIANG_DATA) == 100000, "answer of 138");
static_assert(ZHUANJIAO_COUNT * sizeof(ZHUANJIAO_DATA) == 448000, "answer of 142");
static_assert(ZUIXINJIA_COUNT * sizeof(ZUIXINJIA_DATA) == 56000, "answer of 141");
static_assert(DADAN_COUNT * sizeof(DADAN_DATA) == 104000, "big-order table");
