// Fund list jijin.dat: 2000 records back to back, as the answer to CTL_JIJIN sends them.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int JIJIN_COUNT = 2000;

enum JijinKind : int32_t { JIJIN_ETF = 1, JIJIN_LOF = 2, JIJIN_GRADED = 3 };

struct JIJIN_DATA {
    int32_t code;  // the 8-character market key read as a decimal number; 0 ends the list
    int32_t kind;  // JijinKind
};
static_assert(sizeof(JIJIN_DATA) == 8, "JIJIN_DATA is 8 bytes");

constexpr uint32_t JIJIN_BYTES = JIJIN_COUNT * sizeof(JIJIN_DATA);  // 16000
