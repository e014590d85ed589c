/*
 * Holds the chosen terminal title and the buy and sell quote levels in globals and moves them to
 * and from the ini file. Loading and saving both pass levels through normalise_tijiao_level and
 * the title through set_quanshang_name, so the two forms of the title are updated together. The
 * lock covers the GBK copy alone; the levels are separate atomics, so a reader may see a new buy
 * level beside an old sell level.
 */
#include "broker_settings.h"

#include "app_dir.h"
#include "fixed_text.h"

#include <QSettings>

std::atomic<int32_t> g_nTiJiaoBuy{0};
std::atomic<int32_t> g_nTiJiaoSell{0};
QString g_strQuanShangName;
QString g_strQuanShangList[QUANSHANG_LIST_COUNT];
std::mutex g_quanshang_mutex;
char g_szQuanShangName[256] = {};

namespace {

// Must run before the first read or write, or Chinese text would go through the wrong codec.
void open_ini(QSettings &s) { s.setIniCodec("GB2312"); }

int32_t read_level(const QSettings &s, const QString &key)
{
    // missing or not a number reads as level 0; a number outside 0..4 has no quote field
    bool ok = false;
    const int32_t v = s.value(key).toInt(&ok);
    // "3" gives 3, "7" gives TIJIAO_INVALID, "abc" gives 0.
    return ok ? normalise_tijiao_level(v) : 0;
}

}  // namespace

int32_t normalise_tijiao_level(int32_t level) { return level >= 0 && level <= 4 ? level : TIJIAO_INVALID; }

QByteArray quanshang_title()
{
    std::lock_guard<std::mutex> lk(g_quanshang_mutex);
    return fixed_bytes(g_szQuanShangName);
}

bool is_wenhua_title(const QByteArray &title) { return title == to_gbk(QStringLiteral("文华交易客户端")); }

void set_quanshang_name(const QString &name)
{
    g_strQuanShangName = name;
    std::lock_guard<std::mutex> lk(g_quanshang_mutex);
    set_fixed_gbk(g_szQuanShangName, sizeof g_szQuanShangName, to_gbk(name));
}

QString quanshang_ini_path() { return app_path(QStringLiteral("quanshang.ini")); }

void loadini_quanshang()
{
    QSettings s(quanshang_ini_path(), QSettings::IniFormat);
    open_ini(s);
    g_nTiJiaoBuy = read_level(s, QStringLiteral("/QUANSHANG/TIJIAO_BUY"));
    g_nTiJiaoSell = read_level(s, QStringLiteral("/QUANSHANG/TIJIAO_SELL"));
    set_quanshang_name(s.value(QStringLiteral("/SELECT_QUANSHANG_NAME/NAME")).toString());
    // Keys count from 1 and slots from 0: NAME1 fills slot 0, NAME100 slot 99. A missing key
    // leaves an empty string.
    for (int i = 1; i <= QUANSHANG_LIST_COUNT; ++i)
        g_strQuanShangList[i - 1] = s.value(QStringLiteral("/QUANSHANG_NAME/NAME%1").arg(i)).toString();
}

void save_quanshang(int32_t buy, int32_t sell, const QString &name)
{
    // An out-of-range level is saved as -1 and loads as -1 again, so it does not turn into level
    // 0.
    buy = normalise_tijiao_level(buy);
    sell = normalise_tijiao_level(sell);
    g_nTiJiaoBuy = buy;
    g_nTiJiaoSell = sell;
    set_quanshang_name(name);
    QSettings s(quanshang_ini_path(), QSettings::IniFormat);
    open_ini(s);
    s.setValue(QStringLiteral("/QUANSHANG/TIJIAO_BUY"), QString::number(buy));
    s.setValue(QStringLiteral("/QUANSHANG/TIJIAO_SELL"), QString::number(sell));
    s.setValue(QStringLiteral("/SELECT_QUANSHANG_NAME/NAME"), name);
    s.sync();
}
