// The turning-point filter of the screening page: the turning-point list with its latest
// prices, narrowed by two thresholds and spread over six tables. Pure: the page copies the two
// lists and shows what this returns.
#pragma once
#include "records/sousuo.h"

#include <QHash>
#include <QString>
#include <array>
#include <vector>

enum ZhuanjiaoCompare : int32_t { ZJ_AT_LEAST = 0, ZJ_AT_MOST = 1 };  // "大于等于", "小于等于"

struct ZhuanjiaoFilter {
    int32_t compare1 = ZJ_AT_MOST;  // on the 10-day gain
    float threshold1 = 10.0f;
    int32_t compare2 = ZJ_AT_LEAST;  // on today's gain
    float threshold2 = 2.0f;
};

struct ZhuanjiaoRow {
    QString code;  // as shown
    float gain;    // today's gain in percent
    QString key;   // the security's full key
};

// The six tables, in the page's order: 0 every stock near a turning point that passes filter 1;
// 1 .. 5 the day after next, the next day, today, the day before, two days before, each
// narrowed by filter 2. Rows in list order (the page sorts them).
constexpr int ZHUANJIAO_TABLES = 6;
using ZhuanjiaoTables = std::array<std::vector<ZhuanjiaoRow>, ZHUANJIAO_TABLES>;

// The latest price of every code in the list, by code; the first entry of a code counts and
// the list ends at a code below 1 or after count entries.
QHash<int32_t, float> zuixinjia_index(const ZUIXINJIA_DATA *prices, int count);

// Today's gain of a record: (latest - reference) / reference x 100, 0 when its code has no
// latest price or the reference price is 0.
float zhuanjiao_gain(const ZHUANJIAO_DATA &record, const QHash<int32_t, float> &latest);

// Whether value passes a comparison against threshold (both bounds inclusive).
bool zhuanjiao_passes(int32_t compare, float value, float threshold);

// Filters up to count records (ending at the first empty code).
ZhuanjiaoTables filter_zhuanjiao(const ZHUANJIAO_DATA *list, int count, const ZUIXINJIA_DATA *prices,
                                 int priceCount, const ZhuanjiaoFilter &filter);
