// The batch request of the fractal views (CTL_FENXING_ZONGHE, and CTL_FENXING_ZONGHE2 without
// the day line): one stamp entry per code, and an answer of a head, one item per entry and the
// payloads the items point at. Little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int ZONGHE_CODES_MAX = 9;
constexpr int ZONGHE_ANSWER_BYTES = 2097152;

struct ZONGHE_ENTRY {
    int32_t code;         // market key as a number
    int32_t fenshiNDate;  // of the cached FenShi_N record
    int32_t fenshiNCount;
    int32_t fenshiYDate;
    int32_t shijianmiduDate;       // newest cached day; -1: not wanted
    int32_t jiangenzhengfangDate;  // newest cached day
    int32_t daylineDate;           // newest cached day; -1: not wanted (ZONGHE only)
};
static_assert(sizeof(ZONGHE_ENTRY) == 28, "ZONGHE_ENTRY is 28 bytes");
constexpr int ZONGHE2_ENTRY_BYTES = 24;  // the entry without the day-line date

struct ZONGHE_HEAD {
    int32_t nsize;   // bytes of the answer
    int32_t ncount;  // items
};
static_assert(sizeof(ZONGHE_HEAD) == 8, "ZONGHE_HEAD is 8 bytes");

// One payload of an item: its length (0: none) and where it starts in the answer.
struct ZONGHE_PART {
    int32_t len;
    int32_t offset;
};

enum ZonghePayload : int { ZONGHE_FENSHI_N, ZONGHE_FENSHI_Y, ZONGHE_SHIJIANMIDU, ZONGHE_JIANGENZHENGFANG, ZONGHE_DAYLINE };

struct ZONGHE_ITEM {
    int32_t nsid;  // market key as a number
    ZONGHE_PART parts[5];  // indexed by ZonghePayload
};
static_assert(sizeof(ZONGHE_ITEM) == 44, "ZONGHE_ITEM is 44 bytes");
static_assert(offsetof(ZONGHE_ITEM, parts) == 4, "ZONGHE_ITEM layout");
constexpr int ZONGHE2_ITEM_BYTES = 36;  // the item without the day line
