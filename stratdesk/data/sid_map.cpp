/*
 * Converts between the two forms of a security code and keeps an integer-keyed index over the
 * mapped security list. Loading copies a new list into the mapping and indexes it under one mutex;
 * lookups parse their text before locking and then reach records through pointers into that
 * mapping. Names are decoded on demand by find_sid_name() or in batches by name_sids(), and both
 * mark the entry so the work is done once. A generation counter tells the batch when to start
 * over.
 */
#include "sid_map.h"

#include "dat_files.h"
#include "fixed_text.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>

std::mutex g_mapSid_mutex;
std::map<int32_t, SidEntry> g_mapSid;

QString sid6_to_sid8(QString code)
{
    // 999999 and 900016 begin with 9, which no prefix rule below covers, so without these tests
    // they would come back unchanged.
    if (code == QLatin1String("999999"))
        return QStringLiteral("10000001");
    if (code == QLatin1String("159949"))
        return QStringLiteral("30159949");
    if (code == QLatin1String("900016"))
        return QStringLiteral("20900016");
    // Must come before at(0), which requires a non-empty string.
    if (code.isEmpty())
        return code;
    const QChar first = code.at(0);
    if (first == QLatin1Char('6'))
        return QStringLiteral("10") + code;
    if (first == QLatin1Char('0') || first == QLatin1Char('3') || first == QLatin1Char('8'))
        return QStringLiteral("20") + code;
    if (first == QLatin1Char('1') || first == QLatin1Char('5'))
        return QStringLiteral("30") + code;
    return code;
}

QString sid8_to_sid6(QString key)
{
    // Must precede the length test, which would turn this key into "000001".
    if (key == QLatin1String("10000001"))
        return QStringLiteral("999999");
    if (key.size() == 8)
        return key.mid(2);
    return key;
}

int32_t sid_key(const char *sid)
{
    // atoi within the field's bound: optional blanks and sign, then digits.
    const size_t cap = sizeof(SidInfo::sid);
    size_t i = 0;
    while (i < cap && (sid[i] == ' ' || (sid[i] >= '\t' && sid[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < cap && (sid[i] == '-' || sid[i] == '+'))
        negative = sid[i++] == '-';
    int64_t value = 0;
    for (; i < cap && sid[i] >= '0' && sid[i] <= '9'; ++i) {
        value = value * 10 + (sid[i] - '0');
        // Checked after every digit, so the 64-bit value cannot overflow however many digits
        // follow. "2147483648" gives INT32_MAX, and with a minus sign INT32_MIN.
        if (value > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
    }
    return int32_t(negative ? -value : value);
}

namespace {

std::atomic<uint32_t> g_sidMapGeneration{0};

// Caller holds g_mapSid_mutex.
void index_list()
{
    sid_map_changed();
    if (!g_pModuleSid)
        return;
    for (int i = 0; i < SID_INFO_COUNT; ++i) {
        const SidInfo *rec = g_pModuleSid + i;
        // An empty sid ends the list; records after it are not indexed.
        if (rec->sid[0] == '\0')
            break;
        g_mapSid.emplace(sid_key(rec->sid), SidEntry{rec, QString()});  // keeps the first of equal keys
    }
}

}  // namespace

int find_sid_info(const char *sid, SidInfo *out)
{
    const int32_t key = sid_key(sid);
    std::lock_guard<std::mutex> lock(g_mapSid_mutex);
    auto it = g_mapSid.find(key);
    if (it != g_mapSid.end())
        std::memcpy(out, it->second.rec, sizeof(SidInfo));
    return 0;
}

QString find_sid_name(const char *sid)
{
    const int32_t key = sid_key(sid);
    std::lock_guard<std::mutex> lock(g_mapSid_mutex);
    auto it = g_mapSid.find(key);
    if (it == g_mapSid.end())
        return QString();
    SidEntry &e = it->second;
    // The flag, not an empty name, decides: a name that decodes to nothing is not decoded again.
    if (!e.named) {
        e.name = sid_info_name(*e.rec);
        e.named = true;
    }
    return e.name;
}

bool name_sids(int count)
{
    static uint32_t s_generation = 0;
    static int32_t s_next = std::numeric_limits<int32_t>::min();  // the first key not looked at
    std::lock_guard<std::mutex> lock(g_mapSid_mutex);
    // The resume point is a key, not an iterator, because the index may be emptied between calls.
    // A changed generation sends it back to the lowest key.
    if (s_generation != sid_map_generation()) {
        s_generation = sid_map_generation();
        s_next = std::numeric_limits<int32_t>::min();
    }
    auto it = g_mapSid.lower_bound(s_next);
    for (; it != g_mapSid.end() && count > 0; ++it) {
        SidEntry &e = it->second;
        // Entries already named do not use up count.
        if (e.named)
            continue;
        e.name = sid_info_name(*e.rec);
        e.named = true;
        --count;
    }
    if (it == g_mapSid.end()) {
        // Later calls then find nothing left and return false until the generation changes.
        s_next = std::numeric_limits<int32_t>::max();
        return false;
    }
    s_next = it->first;
    return true;
}

void load_sid_map(const void *list)
{
    if (!list)
        return;
    std::lock_guard<std::mutex> lock(g_mapSid_mutex);
    // Emptied before the copy because the entries point into the memory about to be overwritten,
    // and because emplace would keep old entries, with their old names.
    g_mapSid.clear();
    sid_map_changed();
    if (!g_pModuleSid)
        return;
    std::memcpy(g_pModuleSid, list, MODULE_SID_BYTES);
    index_list();
}

void build_sid_map()
{
    std::lock_guard<std::mutex> lock(g_mapSid_mutex);
    index_list();
}

uint32_t sid_map_generation() { return g_sidMapGeneration.load(); }

void sid_map_changed() { ++g_sidMapGeneration; }

QString sid_info_sid(const SidInfo &info) { return QString::fromLatin1(fixed_bytes(info.sid)); }

QString sid_info_name(const SidInfo &info) { return from_gbk_field(info.name); }
