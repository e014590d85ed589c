// The broker settings of the order monitor (quanshang.ini, GB2312): which trading terminal the
// orders go to and at which quote level buys and sells are priced. The GUI thread writes them;
// the monitor thread reads the levels (atomics) and the terminal title (under a lock).
#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>

constexpr int QUANSHANG_LIST_COUNT = 100;
// A level read from the file outside 0..4: no quote field belongs to it, so no order is placed.
constexpr int32_t TIJIAO_INVALID = -1;

extern std::atomic<int32_t> g_nTiJiaoBuy;
extern std::atomic<int32_t> g_nTiJiaoSell;
extern QString g_strQuanShangName;                      // GUI thread only
extern QString g_strQuanShangList[QUANSHANG_LIST_COUNT];  // GUI thread only
// The title as GBK bytes (at most 255), the copy that crosses into brokerhand; written and read
// under g_quanshang_mutex (use quanshang_title()).
extern std::mutex g_quanshang_mutex;
extern char g_szQuanShangName[256];

// 0..4 stay, anything else is TIJIAO_INVALID.
int32_t normalise_tijiao_level(int32_t level);
// A consistent copy of g_szQuanShangName.
QByteArray quanshang_title();
// Whether brokerhand drives a terminal of this title (GBK) as the Wenhua client; every other
// title is a TDX terminal's.
bool is_wenhua_title(const QByteArray &title);
// Sets g_strQuanShangName and rewrites g_szQuanShangName from it (cut at a character boundary
// when its GBK form is longer than 255 bytes).
void set_quanshang_name(const QString &name);

QString quanshang_ini_path();
// Reads quanshang.ini into the variables; nothing is reported.
void loadini_quanshang();
// Sets the two levels and the title and writes the three keys; the other keys stay.
void save_quanshang(int32_t buy, int32_t sell, const QString &name);
