// Intraday series of one security for one trading day (the FenShi_N and FenShi_Y caches and the
// answers of CTL_FENSHI_N/Y/YN), and the fractal record of CTL_FENXING. Little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int FENSHI_POINTS_MAX = 300;  // room for minute points in one record
constexpr int FENSHI_SLOTS = 7000;      // slots of each pool file

struct FENSHI_POINT {
    char reserved[4];
    float high;
    float low;
    float price;  // not above 0: no trade in this minute
    int32_t time;  // hhmmss
    float volume;  // cumulative from the open
    float amount;  // cumulative from the open
};
static_assert(sizeof(FENSHI_POINT) == 28, "FENSHI_POINT is 28 bytes");
static_assert(offsetof(FENSHI_POINT, time) == 16, "FENSHI_POINT layout");

struct FENSHI_HEAD {
    int32_t code;  // numeric security code; 0 in an empty record
    char reserved1[28];
    float preclose;  // the reference price of the intraday charts
    float open;
    float high;
    float low;
    float latest;
    char reserved2[4];
    int32_t date;  // yyyymmdd; a later date is a new day
    float volume;
    float amount;
    int32_t count;  // valid points, 0..300
};
static_assert(sizeof(FENSHI_HEAD) == 72, "FENSHI_HEAD is 72 bytes");
static_assert(offsetof(FENSHI_HEAD, preclose) == 32, "FENSHI_HEAD layout");
static_assert(offsetof(FENSHI_HEAD, date) == 56, "FENSHI_HEAD layout");
static_assert(offsetof(FENSHI_HEAD, count) == 68, "FENSHI_HEAD layout");

struct FENSHI_DATA {
    FENSHI_HEAD head;
    FENSHI_POINT points[FENSHI_POINTS_MAX];  // oldest first
};
static_assert(sizeof(FENSHI_DATA) == 8472, "FENSHI_DATA is 8472 bytes");

constexpr uint32_t FENSHI_FILE_BYTES = uint32_t(FENSHI_SLOTS) * sizeof(FENSHI_DATA);  // 59304000

// The CTL_FENSHI_N request: the code text, then the date and point count of the cached record.
struct FENSHI_N_REQUEST {
    char code[32];
    int32_t date;
    int32_t count;
};
static_assert(sizeof(FENSHI_N_REQUEST) == 40, "FENSHI_N_REQUEST is 40 bytes");

// The fractal record: the market key as a number, two values the next request sends back, and
// bytes carried as received.
struct FENXING_DATA {
    int32_t code;
    int32_t stamp[2];
    char body[2880];
};
static_assert(sizeof(FENXING_DATA) == 2892, "FENXING_DATA is 2892 bytes");
constexpr int FENXING_TABLE_COUNT = 7000;
constexpr int FENXING_REQUEST_BYTES = 12;
