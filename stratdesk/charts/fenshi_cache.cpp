/*
 * Keeps two memory-mapped caches of intraday series, N for the current day and Y for the day
 * before, both keyed by the numeric code. fetch_fenshi either requests both series at once or
 * sends the date and count it holds and merges the points that come back. That stamp travels with
 * the answer into fenshi_merge, which compares it with the record as it is by then. Whole records
 * go through store_fenshi, where the kind picks the cache and a Y record must also pass date
 * checks.
 */
#include "fenshi_cache.h"

#include "chart_cache.h"
#include "ctl_codes.h"
#include "dat_files.h"
#include "fenxing_table.h"
#include "list_family.h"
#include "step_clock.h"

#include <QDebug>
#include <cstring>
#include <vector>

namespace {

FENSHI_DATA *s_pFenShiN = nullptr;
FENSHI_DATA *s_pFenShiY = nullptr;
DatHandles s_hFenShiN{};
DatHandles s_hFenShiY{};

}  // namespace

HisCache &fenshi_n_cache()
{
    static ChartCache cache(int(sizeof(FENSHI_DATA)), FENSHI_SLOTS);
    return cache;
}

HisCache &fenshi_y_cache()
{
    static ChartCache cache(int(sizeof(FENSHI_DATA)), FENSHI_SLOTS);
    return cache;
}

int map_fenshi_y_file()
{
    map_dat_file(&s_pFenShiY, "FenShi_Y.dat", FENSHI_FILE_BYTES, &s_hFenShiY);
    fenshi_y_cache().attachPool(s_pFenShiY);
    return 0;
}

int map_fenshi_n_file()
{
    map_dat_file(&s_pFenShiN, "FenShi_N.dat", FENSHI_FILE_BYTES, &s_hFenShiN);
    fenshi_n_cache().attachPool(s_pFenShiN);
    return 0;
}

int map_fenshi_files()
{
    map_fenshi_y_file();
    map_fenshi_n_file();
    clear_fenxing_table();
    return 0;
}

void unmap_fenshi_files()
{
    // Readers lose the pools before the memory goes.
    fenshi_y_cache().attachPool(nullptr);
    fenshi_n_cache().attachPool(nullptr);
    unmap_data_file(&s_hFenShiY);
    unmap_data_file(&s_hFenShiN);
}

SD_REGISTER_DAT_FAMILY(fenshi, map_fenshi_files, unmap_fenshi_files)

int32_t fenshi_key(const char *code) { return code ? HisCache::keyOfText(code, std::strlen(code)) : 0; }

// The temporary byte array lives until the inner call returns, so its pointer must not be kept any
// longer.
int32_t fenshi_key(const QString &code) { return fenshi_key(code.toLatin1().constData()); }

// Copies and merges size their memory access by count, so a record has to pass this before its
// points are used.
bool fenshi_valid(const FENSHI_DATA &rec) { return rec.head.count >= 0 && rec.head.count <= FENSHI_POINTS_MAX; }

// Returns 0 for an absent code too, so a caller has to clear out beforehand to tell the
// difference.
int lookup_fenshi_n(const char *code, FENSHI_DATA *out)
{
    fenshi_n_cache().lookup(fenshi_key(code), out);
    return 0;
}

int lookup_fenshi_y(const char *code, FENSHI_DATA *out)
{
    fenshi_y_cache().lookup(fenshi_key(code), out);
    return 0;
}

// Returns 0 for a dropped record as well, so the result does not tell whether anything was kept.
// An N record replaces the held one whole, without a date check.
int store_fenshi(const char *code, const FENSHI_DATA *rec, int32_t kind)
{
    if (!rec || !fenshi_valid(*rec))
        return 0;
    if (kind == CTL_FENSHI_Y) {
        // A day after today cannot be the day before: kept, it would outrank every real one.
        const int32_t today = step_clock_today();
        if (rec->head.date > today)
            return 0;
        // An answer older than the day already held (a late or stale server) is dropped, unless
        // what is held is itself dated after today.
        fenshi_y_cache().storeOrMerge(fenshi_key(code), rec, [rec, today](char *slot) {
            // With today = 5, an answer for day 3 leaves a held day 4 in place but replaces a held
            // day 7.
            auto *held = reinterpret_cast<FENSHI_DATA *>(slot);
            if (rec->head.date < held->head.date && held->head.date <= today)
                return false;
            std::memcpy(held, rec, sizeof *held);
            return true;
        });
    } else if (kind == CTL_FENSHI_N)
        fenshi_n_cache().store(fenshi_key(code), rec);
    return 0;
}

// d0 and c0 are the date and count held when the request was sent. The answer's head.count is the
// length of the full series, but its points begin at index start of that series. The head is
// written after the last test, so a false result leaves the cached record unchanged.
bool fenshi_merge(FENSHI_DATA *cached, int32_t d0, int32_t c0, const FENSHI_DATA &answer)
{
    if (!fenshi_valid(answer) || answer.head.date < cached->head.date)
        return false;
    // The last held point is overwritten as well: c0 = 100 and an answer count of 103 give start
    // 99, and four points land at 99 to 102. With nothing held, or an answer of a newer day, the
    // series is written from 0.
    int start = c0 - 1;
    if (d0 < answer.head.date || start < 0)
        start = 0;
    // Keeps the copy length below positive; together with the count limit it also keeps the write
    // inside points.
    if (start >= answer.head.count)
        return false;
    // Points that continue the cached series must continue this day's series, without a gap
    // (a stamp taken before another writer changed the record no longer fits it).
    if (start > 0 && (cached->head.date != answer.head.date || start > cached->head.count))
        return false;
    cached->head = answer.head;
    std::memcpy(&cached->points[start], &answer.points[0], size_t(answer.head.count - start) * sizeof(FENSHI_POINT));
    return true;
}

bool merge_fenshi_n(int32_t key, int32_t d0, int32_t c0, const FENSHI_DATA &answer)
{
    // Checked here as well because storeOrMerge also receives the answer itself, outside the check
    // in fenshi_merge.
    if (!fenshi_valid(answer))
        return false;
    return fenshi_n_cache().storeOrMerge(key, &answer, [&](char *slot) {
        return fenshi_merge(reinterpret_cast<FENSHI_DATA *>(slot), d0, c0, answer);
    });
}

int fetch_fenshi_yn(const QString &code)
{
    if (!list_connection_open())
        return -1;
    const QByteArray text = code.toLatin1();
    const int32_t key = fenshi_key(text.constData());
    std::vector<FENSHI_DATA> answer(2);
    // A half the server leaves out keeps code 0 and is skipped below, so the held record survives.
    std::memset(answer.data(), 0, 2 * sizeof(FENSHI_DATA));
    const int rc = list_request(CTL_FENSHI_YN, &key, int32_t(sizeof key), answer.data(), int32_t(2 * sizeof(FENSHI_DATA)));
    if (rc != 0)
        return rc;
    // Both records arrive in one block with Y first, so the order of these two elements is fixed.
    if (answer[0].head.code != 0)
        store_fenshi(text.constData(), &answer[0], CTL_FENSHI_Y);
    if (answer[1].head.code != 0)
        store_fenshi(text.constData(), &answer[1], CTL_FENSHI_N);
    return rc;
}

int fetch_fenshi(const QString &code, int mode)
{
    if (mode == 0)
        return fetch_fenshi_yn(code);
    if (!list_connection_open())
        return -1;
    const QByteArray text = code.toLatin1();
    const int32_t key = fenshi_key(text.constData());
    std::vector<FENSHI_DATA> buf(1);
    // An absent code leaves these zeroes in place, and the request then carries date 0 and count
    // 0.
    std::memset(buf.data(), 0, sizeof(FENSHI_DATA));
    lookup_fenshi_n(text.constData(), buf.data());
    // Saved now because buf is reused for the answer, while the merge still needs the values that
    // were sent.
    const int32_t d0 = buf[0].head.date;
    const int32_t c0 = buf[0].head.count;

    FENSHI_N_REQUEST request;
    std::memset(&request, 0, sizeof request);
    // Copies at most one byte less than the field holds, so the cleared last byte ends the text.
    std::memcpy(request.code, text.constData(), size_t(qMin(text.size(), int(sizeof request.code) - 1)));
    request.date = d0;
    request.count = c0;
    int rc = list_request(CTL_FENSHI_N, &request, int32_t(sizeof request), buf.data(), int32_t(sizeof(FENSHI_DATA)));
    if (rc != 0) {
        qDebug() << "fetch_fenshi() CTL_FENSHI_N is err" << rc;
        return rc;
    }
    merge_fenshi_n(key, d0, c0, buf[0]);
    // An answer of a newer day than the one held, or a first answer with d0 = 0, means the day
    // before has changed too, so Y is fetched again. The function then returns the result of this
    // second request, even though N has already been merged.
    if (d0 < buf[0].head.date) {
        std::memset(buf.data(), 0, sizeof(FENSHI_DATA));
        rc = list_request(CTL_FENSHI_Y, &key, int32_t(sizeof key), buf.data(), int32_t(sizeof(FENSHI_DATA)));
        if (rc == 0)
            store_fenshi(text.constData(), buf.data(), CTL_FENSHI_Y);
        else
            qDebug() << "fetch_fenshi() CTL_FENSHI_Y is err" << rc;
    }
    return rc;
}
