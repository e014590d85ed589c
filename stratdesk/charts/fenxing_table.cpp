/*
 * Keeps the records in one fixed array behind one mutex and finds them by a linear scan. The
 * clear, count, lookup and store functions lock for themselves, and the mutex is not recursive, so
 * none of them may be called with it held. fetch_fenxing() goes through lookup and store, which
 * leaves the table unlocked while its request runs.
 */
#include "fenxing_table.h"

#include "ctl_codes.h"
#include "list_family.h"
#include "sid_map.h"

#include <QDebug>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_mutex_fenxing;
FENXING_DATA g_fenxing_table[FENXING_TABLE_COUNT];
int32_t g_nCount_fenxing = 0;

// Index of code among the records in use, or -1.
int find_locked(int32_t code)
{
    // The caller holds g_mutex_fenxing. A code of 0 ends the scan as well, so a search for 0 finds
    // nothing.
    for (int i = 0; i < g_nCount_fenxing && g_fenxing_table[i].code != 0; ++i)
        if (g_fenxing_table[i].code == code)
            return i;
    return -1;
}

}  // namespace

int clear_fenxing_table()
{
    std::lock_guard<std::mutex> lock(g_mutex_fenxing);
    // Records past the count were never written (or were cleared before): zero only those in use.
    std::memset(g_fenxing_table, 0, size_t(g_nCount_fenxing) * sizeof(FENXING_DATA));
    g_nCount_fenxing = 0;
    return 0;
}

int fenxing_table_count()
{
    std::lock_guard<std::mutex> lock(g_mutex_fenxing);
    return g_nCount_fenxing;
}

int lookup_fenxing(int32_t code, FENXING_DATA *out)
{
    std::lock_guard<std::mutex> lock(g_mutex_fenxing);
    const int i = find_locked(code);
    if (i >= 0 && out)
        *out = g_fenxing_table[i];
    return 0;
}

bool store_fenxing(const FENXING_DATA &rec)
{
    // A stored code of 0 would end the scan in find_locked() early and hide the records behind it.
    if (rec.code < 1)
        return false;
    std::lock_guard<std::mutex> lock(g_mutex_fenxing);
    int i = find_locked(rec.code);
    if (i < 0) {
        // Only an append needs room; a code already held is overwritten even in a full table.
        if (g_nCount_fenxing >= FENXING_TABLE_COUNT)
            return false;
        i = g_nCount_fenxing++;
    }
    g_fenxing_table[i] = rec;
    return true;
}

int fetch_fenxing(QString &code)
{
    if (!list_connection_open())
        return -1;
    if (code.size() == 6)
        code = sid6_to_sid8(code);
    const int32_t key = code.toInt();
    FENXING_DATA buf;
    std::memset(&buf, 0, sizeof buf);
    lookup_fenxing(key, &buf);
    // After a miss the buffer is still all zero, so the code has to be set before its front part
    // becomes the request.
    buf.code = key;
    char request[FENXING_REQUEST_BYTES];
    std::memcpy(request, &buf, sizeof request);
    // The same buffer takes the answer; cached bytes left in it could pass for received ones.
    std::memset(&buf, 0, sizeof buf);
    const int rc = list_request(CTL_FENXING, request, FENXING_REQUEST_BYTES, &buf, int32_t(sizeof buf));
    if (rc != 0) {
        qDebug() << "fetch_fenxing() CTL_FENXING is err" << rc;
        return rc;
    }
    if (buf.code == key)
        store_fenxing(buf);
    return 0;
}
