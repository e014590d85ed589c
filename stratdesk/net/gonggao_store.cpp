/*
 * Keeps three mapped message files current by sending the key of the last stored record and
 * merging what comes back, and prepares stored records for display. A fetch reads the key under
 * the lock, runs the request without it, and takes it again for the merge. The merge's skip loop
 * and the backward search for unread records both rely on records lying oldest first.
 */
#include "gonggao_store.h"

#include "dat_files.h"
#include "fixed_text.h"
#include "globals.h"
#include "net_ctl.h"

#include <QDebug>
#include <cstring>
#include <memory>
#include <vector>

GONGGAO_STORE *g_pGongGao = nullptr;
GONGGAO_STORE *g_pGongGaoLanchuan1 = nullptr;
GONGGAO_STORE *g_pGongGaoLanchuan2 = nullptr;
std::mutex g_gonggao_mutex;

static DatHandles s_hGongGao{};
static DatHandles s_hLanchuan1{};
static DatHandles s_hLanchuan2{};

int map_gonggao_file()
{
    map_dat_file(&g_pGongGao, "gonggao.dat", sizeof(GONGGAO_STORE), &s_hGongGao);
    return 0;
}

int unmap_gonggao_file()
{
    // Unmapping and clearing the pointer happen under one lock, so a reader that loads the pointer
    // while holding it cannot pick up an address already unmapped.
    std::lock_guard<std::mutex> lock(g_gonggao_mutex);
    unmap_data_file(&s_hGongGao);
    g_pGongGao = nullptr;
    return 0;
}

int map_gonggao_lanchuan_files()
{
    map_dat_file(&g_pGongGaoLanchuan1, "gonggao_lanchuan1.dat", sizeof(GONGGAO_STORE), &s_hLanchuan1);
    map_dat_file(&g_pGongGaoLanchuan2, "gonggao_lanchuan2.dat", sizeof(GONGGAO_STORE), &s_hLanchuan2);
    return 0;
}

int unmap_gonggao_lanchuan_files()
{
    std::lock_guard<std::mutex> lock(g_gonggao_mutex);
    unmap_data_file(&s_hLanchuan1);
    unmap_data_file(&s_hLanchuan2);
    g_pGongGaoLanchuan1 = nullptr;
    g_pGongGaoLanchuan2 = nullptr;
    return 0;
}

static void unmap_gonggao_family() { unmap_gonggao_file(); }
static void unmap_gonggao_lanchuan_family() { unmap_gonggao_lanchuan_files(); }
SD_REGISTER_DAT_FAMILY(gonggao, map_gonggao_file, unmap_gonggao_family)
SD_REGISTER_DAT_FAMILY(gonggao_lanchuan, map_gonggao_lanchuan_files, unmap_gonggao_lanchuan_family)

int gonggao_count(const GONGGAO_STORE *store)
{
    if (!store)
        return 0;
    const int32_t n = store->count;
    return n < 0 ? 0 : (n > GONGGAO_SLOTS ? GONGGAO_SLOTS : n);
}

int merge_gonggao_batch(GONGGAO_STORE *store, const GONGGAO_DATA *batch, int nrec)
{
    if (!store || !batch)
        return 0;
    if (nrec > GONGGAO_SLOTS)
        nrec = GONGGAO_SLOTS;

    // The valid records of the answer, in the order received.
    std::vector<const GONGGAO_DATA *> got;
    for (int i = 0; i < nrec; ++i) {
        const GONGGAO_DATA &r = batch[i];
        if (r.user_id < 1) {
            if (r.date == 0 && r.time == 0)
                break;  // a cleared slot: the answer ends here
            // Only this record is lost. Since it has a date or a time, it is not taken for the end
            // of the answer.
            continue;   // an unusable record must not hide the newer ones behind it
        }
        got.push_back(&r);
    }
    const int m = int(got.size());
    if (m >= 1)
        qDebug().noquote() << QStringLiteral("merge_gonggao 接收到公告: %1 条").arg(m);
    if (m == 0)
        return 0;

    int n = gonggao_count(store);
    int first = 0;
    if (n > 0) {
        const GONGGAO_DATA &last = store->rec[n - 1];
        // Only the leading run of old records is tested. The first newer one ends the loop and
        // everything after it is appended unchecked, so the answer must be in ascending order.
        while (first < m && !gonggao_newer(got[first]->date, got[first]->time, last.date, last.time))
            ++first;
        if (first == m)
            return 0;
    }
    int add = m - first;
    if (add > GONGGAO_SLOTS) {
        first = m - GONGGAO_SLOTS;
        add = GONGGAO_SLOTS;
    }
    // A full store makes room by dropping its oldest records.
    const int drop = n + add > GONGGAO_SLOTS ? n + add - GONGGAO_SLOTS : 0;
    // With n = 990 and add = 30, drop is 20: records 20 to 989 move to the front, n becomes 970,
    // the new ones fill 970 to 999 and the count ends at 1000. The ranges overlap, hence memmove.
    if (drop > 0) {
        std::memmove(&store->rec[0], &store->rec[drop], size_t(n - drop) * sizeof(GONGGAO_DATA));
        n -= drop;
    }
    for (int i = 0; i < add; ++i)
        std::memcpy(&store->rec[n + i], got[first + i], sizeof(GONGGAO_DATA));
    store->count = n + add;
    return add;
}

int merge_gonggao(GONGGAO_STORE *store, char *recv, int32_t code, int *appended)
{
    if (appended)
        *appended = 0;
    if (!g_pclient_handle.load())
        return NET_ERR_NO_CONNECTION;
    if (!store || !recv)
        return GONGGAO_ERR_NOT_MAPPED;

    GONGGAO_KEY key{0, 0};
    {
        std::lock_guard<std::mutex> lock(g_gonggao_mutex);
        const int n = gonggao_count(store);
        if (n > 0) {
            key.time = store->rec[n - 1].time;
            key.date = store->rec[n - 1].date;
        }
    }
    // The merge is handed all slots as its batch and learns no received length. Slots that the
    // answer did not reach must therefore read as user id 0, date 0 and time 0, which ends its
    // scan; leftovers of an earlier answer would be taken for records.
    std::memset(recv, 0, size_t(GONGGAO_ANSWER_BYTES));
    const int rc = net_ctl(g_pclient_handle.load(), code, &key, int32_t(sizeof key), recv, GONGGAO_ANSWER_BYTES);
    if (rc != 0)
        return rc;  // nothing of a failed answer reaches the store

    std::lock_guard<std::mutex> lock(g_gonggao_mutex);
    const int added = merge_gonggao_batch(store, reinterpret_cast<const GONGGAO_DATA *>(recv), GONGGAO_SLOTS);
    if (appended)
        *appended = added;
    return rc;
}

// One receive buffer per store, allocated at the first fetch (each holds 1000 records).
static char *receive_buffer(int which)
{
    // The mutex covers the allocation alone. The contents are shared by all calls with the same
    // index, so two fetches of one store must not run at the same time.
    static std::unique_ptr<char[]> buffers[3];
    static std::mutex alloc_mutex;
    std::lock_guard<std::mutex> lock(alloc_mutex);
    if (!buffers[which])
        buffers[which].reset(new char[size_t(GONGGAO_ANSWER_BYTES)]);
    return buffers[which].get();
}

int fetch_gonggao_lanchuan1(int *appended)
{
    return merge_gonggao(g_pGongGaoLanchuan1, receive_buffer(0), CTL_GONGGAO_LANCHUAN1, appended);
}

int fetch_gonggao_lanchuan2(int *appended)
{
    return merge_gonggao(g_pGongGaoLanchuan2, receive_buffer(1), CTL_GONGGAO_LANCHUAN2, appended);
}

int fetch_gonggao(int *appended)
{
    return merge_gonggao(g_pGongGao, receive_buffer(2), CTL_GONGGAO, appended);
}

QString gonggao_text(const GONGGAO_DATA &rec)
{
    return from_gbk_field(rec.text).trimmed();
}

QString gonggao_time_line(const GONGGAO_DATA &rec)
{
    // Both numbers are packed decimals: date 20240305 and time 93007 give "2024-03-05 09:30:07".
    return QString::asprintf("%4d-%02d-%02d %02d:%02d:%02d", rec.date / 10000, rec.date / 100 % 100,
                             rec.date % 100, rec.time / 10000, rec.time / 100 % 100, rec.time % 100);
}

int gonggao_first_to_show(const GONGGAO_STORE *store, int32_t shown_time, int32_t shown_date)
{
    const int n = gonggao_count(store);
    if (n < 1)
        return -1;
    // With five records of which 3 and 4 are newer than the shown key, the loop stops at 2 and
    // returns 3. If it stops at the newest record there is nothing to show, and if it never stops
    // every record is new and the result is 0.
    for (int i = n - 1; i >= 0; --i) {
        const GONGGAO_DATA &r = store->rec[i];
        if (!gonggao_newer(r.date, r.time, shown_date, shown_time))
            return i == n - 1 ? -1 : i + 1;
    }
    return 0;
}
