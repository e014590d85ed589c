// The turning-point composite: one record per buy date in the today list, and per buy date a
// history blob with the day-by-day gains of the six models and six benchmark indexes and the
// stocks each model picked. Little-endian, packed.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int ZONGHE_MODELS = 6;           // turning models, in their fixed order
constexpr int ZONGHE_INDEXES = 6;          // benchmark indexes, in their fixed order
constexpr int ZONGHE_TODAY_RECORDS = 250;  // buy dates of the today list
constexpr int ZONGHE_HIS_DAYS = 250;       // day records of one blob
constexpr int ZONGHE_GEGU_MAX = 1200;      // stock records of one model in one blob

struct ZONGHE_XIAOLV_HIS_DAY {
    float modelGain[ZONGHE_MODELS];  // cumulative gain of each model's picks up to this day
    float indexGain[ZONGHE_INDEXES];
    int32_t date;  // yyyymmdd
};
static_assert(sizeof(ZONGHE_XIAOLV_HIS_DAY) == 52, "ZONGHE_XIAOLV_HIS_DAY is 52 bytes");

// One buy date of the today list; also the history request (key, latest day, counts).
struct ZONGHE_XIAOLV_DATA {
    int32_t buyDate;  // below 1 ends the list; in a request the key
    ZONGHE_XIAOLV_HIS_DAY day;
    int32_t count[ZONGHE_MODELS];
};
static_assert(sizeof(ZONGHE_XIAOLV_DATA) == 80, "ZONGHE_XIAOLV_DATA is 80 bytes");
static_assert(offsetof(ZONGHE_XIAOLV_DATA, day) + offsetof(ZONGHE_XIAOLV_HIS_DAY, date) == 52, "date at 52");
static_assert(offsetof(ZONGHE_XIAOLV_DATA, count) == 56, "counts at 56");

struct ZONGHE_XIAOLV_GEGU_DATA {
    int32_t sid;  // the market key as a number (10000001 is "999999")
    int32_t unused1;
    int32_t unused2;
    float close;
    float buyPrice;
    float latest;
    float sumGain;
};
static_assert(sizeof(ZONGHE_XIAOLV_GEGU_DATA) == 28, "ZONGHE_XIAOLV_GEGU_DATA is 28 bytes");

struct ZONGHE_XIAOLV_HIS_DATA {
    int32_t key;  // the buy date; below 1 marks an empty blob
    int32_t dayCount;
    ZONGHE_XIAOLV_HIS_DAY days[ZONGHE_HIS_DAYS];  // oldest first, the latest at dayCount - 1
    int32_t geguCount[ZONGHE_MODELS];
    ZONGHE_XIAOLV_GEGU_DATA gegu[ZONGHE_MODELS][ZONGHE_GEGU_MAX];
};
static_assert(sizeof(ZONGHE_XIAOLV_HIS_DATA) == 214632, "ZONGHE_XIAOLV_HIS_DATA is 214632 bytes");
static_assert(offsetof(ZONGHE_XIAOLV_HIS_DATA, geguCount) == 13008, "stock counts at 13008");
static_assert(offsetof(ZONGHE_XIAOLV_HIS_DATA, gegu) == 13032, "stock records at 13032");

constexpr int ZONGHE_TODAY_BYTES = ZONGHE_TODAY_RECORDS * int(sizeof(ZONGHE_XIAOLV_DATA));
static_assert(ZONGHE_TODAY_BYTES == 20000, "today list is 20000 bytes");

// Counts as a reader takes them: a day count above 250 or a stock count above 1200 is capped,
// a negative one is 0.
inline int zonghe_day_count(const ZONGHE_XIAOLV_HIS_DATA &d)
{
    return d.dayCount < 0 ? 0 : (d.dayCount > ZONGHE_HIS_DAYS ? ZONGHE_HIS_DAYS : d.dayCount);
}
inline int zonghe_gegu_count(const ZONGHE_XIAOLV_HIS_DATA &d, int model)
{
    const int c = d.geguCount[model];
    return c < 0 ? 0 : (c > ZONGHE_GEGU_MAX ? ZONGHE_GEGU_MAX : c);
}
