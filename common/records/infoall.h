// The combined record of one security (CTL_INFOALL): a leading int32 and one block per indicator
// family, each block in its family's own today-record layout. Little-endian, packed.
#pragma once
#include "jiangenzhengfang.h"
#include "ka4.h"
#include "shijianmidu.h"
#include "yalizhicheng.h"
#include "yinlichang.h"

#include <cstddef>
#include <cstdint>

// Lays out one security's combined record as a fixed 572-byte image, so a reader can take each
// indicator family's block straight from its offset. Blocks whose family header is included reuse
// that header's today record, while the moving-average and volume-zone blocks are declared here.
// The static_asserts pin block starts and single fields, so a size change in an included record
// stops the build instead of shifting every later block.
struct INFOALL_JUNZHI {  // the moving-average today record
    char code[32];
    // Rates sit at the odd indexes: day at 1, week at 3, month at 5, quarter at 7.
    float rate[8];   // pairs: (not shown, day), (not shown, week), (not shown, month), (not shown, quarter)
    int32_t date;
};
static_assert(sizeof(INFOALL_JUNZHI) == 68, "moving-average block is 68 bytes");

struct INFOALL_LIANGGAONENG {  // the high-energy volume zone today record
    int32_t head;
    struct {
        // Keeps count at byte 8 of each 12-byte zone.
        char unused[8];
        int32_t count;
    } zone[4];  // day, week, month, quarter
    int32_t date;
};
static_assert(sizeof(INFOALL_LIANGGAONENG) == 56, "volume-zone block is 56 bytes");


struct INFOALL_DATA {
    int32_t head;
    KA4_DATA ka4;
    JIANGENZHENGFANG_DATA band;
    // Holds bytes 176 to 223; without it the moving-average block would not start at 224.
    char unused[48];
    INFOALL_JUNZHI junzhi;
    SHIJIANMIDU_DATA shijianmidu;
    INFOALL_LIANGGAONENG lianggaoneng;
    YINLICHANG_DATA gates;
    YALIZHICHENG_DATA pressure;
};

static_assert(sizeof(INFOALL_DATA) == 572, "INFOALL_DATA is 572 bytes");
static_assert(offsetof(INFOALL_DATA, ka4) == 4, "4KA block at 4");
static_assert(offsetof(INFOALL_DATA, ka4) + offsetof(KA4_DATA, day) == 36, "KA1 at 36");
static_assert(offsetof(INFOALL_DATA, ka4) + offsetof(KA4_DATA, day) + offsetof(KA4_HIS_DAY, yin_red) == 64, "marks at 64");
static_assert(offsetof(INFOALL_DATA, ka4) + KA4_STAMP_OFFSET == 72, "4KA date at 72");
static_assert(offsetof(INFOALL_DATA, band) == 84, "band-window block at 84");
// 84 for the block, 32 for its code text and 56 for step inside the day record give 172.
static_assert(offsetof(INFOALL_DATA, band) + offsetof(JIANGENZHENGFANG_DATA, day) +
                      offsetof(JIANGENZHENGFANG_HIS_DAY, step) == 172, "pho1 addend at 172");
static_assert(offsetof(INFOALL_DATA, junzhi) == 224, "moving-average block at 224");
static_assert(offsetof(INFOALL_DATA, junzhi) + offsetof(INFOALL_JUNZHI, date) == 288, "rates date at 288");
static_assert(offsetof(INFOALL_DATA, shijianmidu) == 292, "time-resistance block at 292");
static_assert(offsetof(INFOALL_DATA, shijianmidu) + offsetof(SHIJIANMIDU_DATA, day) + offsetof(SHIJIANMIDU_HIS_DAY, date) == 360, "density date at 360");
static_assert(offsetof(INFOALL_DATA, lianggaoneng) == 364, "volume-zone block at 364");
// The 8 skips the zone's unused bytes: 364 + 4 + 8 = 376. The week, month and quarter counts
// follow at 388, 400 and 412.
static_assert(offsetof(INFOALL_DATA, lianggaoneng) + offsetof(INFOALL_LIANGGAONENG, zone) + 8 == 376, "day count at 376");
static_assert(offsetof(INFOALL_DATA, lianggaoneng) + offsetof(INFOALL_LIANGGAONENG, date) == 416, "zone date at 416");
static_assert(offsetof(INFOALL_DATA, gates) == 420, "space-gate block at 420");
static_assert(offsetof(INFOALL_DATA, gates) + offsetof(YINLICHANG_DATA, close) == 504, "close at 504");
static_assert(offsetof(INFOALL_DATA, pressure) == 512, "pressure block at 512");
static_assert(offsetof(INFOALL_DATA, pressure) + offsetof(YALIZHICHENG_DATA, yali2) == 568, "pressure 2 at 568");

constexpr int INFOALL_BYTES = int(sizeof(INFOALL_DATA));
