/*
 * Keeps daily bars in a memory-mapped file behind a cache keyed by the numeric market key.
 * fetch_dayline asks the server for a code's day line, stating the newest date already held, and
 * stores the answer after checking it. The previous-day functions copy a block out of the cache
 * and search the copy. The file is mapped and unmapped through the registered family, and tables
 * registered by other code are cleared just before mapping.
 */
#include "dayline_cache.h"

#include "chart_cache.h"
#include "ctl_codes.h"
#include "dat_files.h"
#include "list_family.h"
#include "sid_map.h"
#include "step_clock.h"

#include <QDate>
#include <QDebug>
#include <cstring>
#include <vector>

namespace {

DAYLINE_BLOCK *s_pDayline = nullptr;
DatHandles s_hDayline{};

// Text that is no number gives 0, which fetch_dayline refuses as a key when it comes to storing.
int32_t key_of(const QString &code)
{
    bool ok = false;
    const int32_t key = code.toInt(&ok, 10);
    return ok ? key : 0;
}

}  // namespace

HisCache &dayline_cache()
{
    static ChartCache cache(int(sizeof(DAYLINE_BLOCK)), DAYLINE_SLOTS);
    return cache;
}

int map_dayline_file()
{
    const int rc = map_dat_file(&s_pDayline, "dayline_his.dat", DAYLINE_FILE_BYTES, &s_hDayline);
    dayline_cache().attachPool(s_pDayline);
    return rc;
}

int unmap_dayline_file()
{
    // Detached before the unmapping, so that the cache no longer points into memory that is about
    // to go.
    dayline_cache().attachPool(nullptr);
    unmap_data_file(&s_hDayline);
    return 0;
}

namespace {
std::vector<void (*)()> &dayline_tables()
{
    // Built on first use, so static initialisers in other source files can register whatever order
    // they run in.
    static std::vector<void (*)()> tables;
    return tables;
}
}  // namespace

bool register_dayline_table(void (*clear)())
{
    dayline_tables().push_back(clear);
    return true;
}

int clear_dayline_tables()
{
    for (void (*clear)() : dayline_tables())
        clear();
    return 0;
}

namespace {
int map_dayline_family()
{
    clear_dayline_tables();
    return map_dayline_file();
}
void unmap_dayline_family() { unmap_dayline_file(); }
}  // namespace

SD_REGISTER_DAT_FAMILY(dayline, map_dayline_family, unmap_dayline_family)

bool dayline_valid(const DAYLINE_BLOCK &block) { return block.count >= 0 && block.count <= DAYLINE_DAYS_MAX; }

int32_t dayline_newest_date(const DAYLINE_BLOCK &block)
{
    // A count of 3 reads record 2, and a count above the maximum reads the last record. An empty,
    // zeroed block gives date 0.
    const int i = block.count > 0 ? qMin(block.count, DAYLINE_DAYS_MAX) - 1 : 0;
    return block.days[i].date;
}

int lookup_dayline(const char *code, DAYLINE_BLOCK *out)
{
    dayline_cache().lookup(code ? HisCache::keyOfText(code, std::strlen(code)) : 0, out);
    return 0;
}

int store_dayline(QString &code, const DAYLINE_BLOCK *block)
{
    if (!block)
        return -1;
    if (code.size() == 6)
        code = sid6_to_sid8(code);
    if (dayline_valid(*block))
        dayline_cache().store(key_of(code), block);
    return 0;
}

int fetch_dayline(QString &code)
{
    if (!list_connection_open())
        return -1;
    if (code.size() == 6)
        code = sid6_to_sid8(code);
    const int32_t key = key_of(code);
    DAYLINE_BLOCK buf;
    // The lookup leaves buf untouched for an absent code, so the zeroes make the request say date
    // 0.
    std::memset(&buf, 0, sizeof buf);
    lookup_dayline(code.toLatin1().constData(), &buf);
    const DAYLINE_REQUEST request{key, dayline_newest_date(buf)};
    // The same buffer takes the answer. Without this, the cached block's code could remain in it
    // and pass the check against key below.
    std::memset(&buf, 0, sizeof buf);
    const int rc = list_request(CTL_DAYLINE, &request, int32_t(sizeof request), &buf, int32_t(sizeof buf));
    if (rc != 0) {
        qDebug() << "fetch_dayline() CTL_DAYLINE is err" << rc;
        return rc;
    }
    // an answer for another code, a bad block or a cache not mapped leaves the cached day line
    // as it was: the caller must not take it for today's
    if (!(key >= 1 && buf.code == key && dayline_valid(buf) && dayline_cache().store(key, &buf)))
        return DAYLINE_NOT_STORED;
    return rc;
}

int prev_day_of_block(const DAYLINE_BLOCK &block, int32_t today, PREV_DAY_DATA *out)
{
    std::memset(out, 0, sizeof *out);
    if (!dayline_valid(block))
        return -1;
    // Searches from the end, relying on records stored oldest first. Records dated 101, 102 and
    // 103 with today = 103 give the one dated 102; a record without a date is skipped.
    for (int i = block.count - 1; i >= 0; --i) {
        const DAYLINE_DATA &d = block.days[i];
        if (d.date >= 1 && d.date < today) {
            out->code = block.code;
            out->open = d.open;
            out->high = d.high;
            out->low = d.low;
            out->close = d.close;
            return 0;
        }
    }
    return -1;
}

int find_prev_day_record(int32_t code, PREV_DAY_DATA *out)
{
    DAYLINE_BLOCK block;
    // An absent code leaves count at 0, so the search finds nothing and returns -1.
    std::memset(&block, 0, sizeof block);
    dayline_cache().lookup(code, &block);
    return prev_day_of_block(block, step_clock_today(), out);
}

int find_prev_day_record_sid(const QString &code, PREV_DAY_DATA *out)
{
    // The conversion yields a temporary, so the caller's string stays as it is, unlike in
    // store_dayline.
    return find_prev_day_record(key_of(code.size() == 6 ? sid6_to_sid8(code) : code), out);
}
