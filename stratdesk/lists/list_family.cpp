/*
 * Carries the requests of a list family and keeps their answers: the today table in an attached
 * view, histories in a cache. Access to the view goes through m_todayMutex, which is released
 * while a request is under way. Requests go to net_ctl_numbered unless another function has been
 * set, and their numbers decide which today answer is the newest. A history fetch sends the cached
 * stamp along and stores the answer only if its key matches.
 */
#include "list_family.h"

#include "fixed_text.h"
#include "globals.h"
#include "net_ctl.h"
#include "sid_map.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<ListRequestFn> g_list_request{nullptr};

}  // namespace

void set_list_request(ListRequestFn fn) { g_list_request.store(fn); }

int list_request(int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len)
{
    uint64_t sent = 0;
    return list_request_numbered(&sent, code, in, in_len, out, out_len);
}

int list_request_numbered(uint64_t *sent, int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len)
{
    // Loaded once, so the pointer tested is the one called even if another thread replaces it
    // meanwhile.
    ListRequestFn fn = g_list_request.load();
    if (!fn)
        return net_ctl_numbered(sent, code, in, in_len, out, out_len);
    *sent = next_request_number();
    return fn(code, in, in_len, out, out_len);
}

bool list_connection_open() { return g_pclient_handle.load() != nullptr; }

QString list_market_key(const QString &code) { return code.size() == 6 ? sid6_to_sid8(code) : code; }

ListFamily::ListFamily(const ListFamilySpec &spec) : m_spec(spec), m_cache(spec.blobSize, spec.cacheSlots, spec.cacheResetLine) {}

void ListFamily::attachToday(void *view)
{
    // Taking the lock waits for a copy in progress. Once null has been attached, the methods here
    // no longer touch the old view.
    std::lock_guard<std::mutex> lock(m_todayMutex);
    m_today = static_cast<char *>(view);
}

bool ListFamily::hasToday() const
{
    std::lock_guard<std::mutex> lock(m_todayMutex);
    return m_today != nullptr;
}

bool ListFamily::copyToday(void *dst) const
{
    std::lock_guard<std::mutex> lock(m_todayMutex);
    if (!m_today)
        return false;
    memcpy(dst, m_today, size_t(todayBytes()));
    return true;
}

bool ListFamily::storeToday(const void *src)
{
    std::lock_guard<std::mutex> lock(m_todayMutex);
    if (!m_today)
        return false;
    memcpy(m_today, src, size_t(todayBytes()));
    return true;
}

bool ListFamily::clearToday()
{
    std::lock_guard<std::mutex> lock(m_todayMutex);
    if (!m_today)
        return false;
    memset(m_today, 0, size_t(todayBytes()));
    return true;
}

int ListFamily::fetchToday()
{
    // A negative setting means one whole record; zero sends a null pointer with length 0.
    const int requestBytes = m_spec.todayRequestBytes < 0 ? m_spec.recordSize : m_spec.todayRequestBytes;
    std::vector<char> request(static_cast<size_t>(requestBytes));
    {
        // The request is copied from the head of the table under the lock, which ends with this
        // block so that readers are not held up during the network call.
        std::lock_guard<std::mutex> lock(m_todayMutex);
        if (!m_today)
            return LIST_ERR_NOT_MAPPED;
        if (!request.empty())
            memcpy(request.data(), m_today, request.size());
    }
    // Each call its own answer buffer: two callers of one family never write into one another's.
    std::vector<char> answer(size_t(todayBytes()), 0);
    uint64_t sent = 0;
    const int rc = list_request_numbered(&sent, m_spec.todayCode, requestBytes ? request.data() : nullptr,
                                         requestBytes, answer.data(), todayBytes());
    // A failed request leaves the table and m_todaySent as they were.
    if (rc < 0)
        return rc;
    std::lock_guard<std::mutex> lock(m_todayMutex);
    // Tested again because the view may have been detached while the lock was free.
    if (!m_today)
        return LIST_ERR_NOT_MAPPED;
    // Another caller's answer to a later request may have landed first; it stays.
    if (sent < m_todaySent)
        return rc;
    // If requests 7 and 8 overlap and 8 lands first, this holds 8 and the answer to 7 is dropped,
    // though its caller still gets its own rc.
    m_todaySent = sent;
    memcpy(m_today, answer.data(), answer.size());
    return rc;
}

int32_t ListFamily::dayDate(const char *blob, int day) const
{
    int32_t date;
    // memcpy reads the stamp at any alignment; day is not checked and must lie within the blob.
    memcpy(&date, blob + m_spec.stampOffset + size_t(day) * size_t(dayBytes()), sizeof date);
    return date;
}

int ListFamily::lookupHis(const char *code, void *out) const
{
    m_cache.lookup(HisCache::keyOfText(code, LIST_CODE_BYTES), out);
    return 0;
}

int ListFamily::lookupHis(const QString &code, void *out) const
{
    const QByteArray text = code.toLatin1();
    return lookupHis(text.constData(), out);
}

int32_t ListFamily::requestKey(const QString &code) const
{
    const QByteArray text = code.toLatin1();
    return HisCache::keyOfText(text.constData(), size_t(text.size()));
}

int32_t ListFamily::blobKey(const char *blob) const
{
    // The key sits at the start of the blob, either as a binary number or as text, depending on
    // the family.
    if (m_spec.hisKey == HisKeyKind::Int32) {
        int32_t key;
        memcpy(&key, blob, sizeof key);
        return key;
    }
    return HisCache::keyOfText(blob, LIST_CODE_BYTES);
}

int ListFamily::fetchHis(QString code)
{
    if (!list_connection_open())
        return -1;
    // Must come before the key is computed, so that the lookup, the request and the check of the
    // answer all use the same form of the code.
    code = list_market_key(code);
    const QByteArray text = code.toLatin1();
    const int32_t key = requestKey(code);

    // Zero-filled because a lookup without a hit leaves it untouched; the request then carries a
    // stamp of 0.
    std::vector<char> cached(size_t(m_spec.blobSize), 0);
    lookupHis(text.constData(), cached.data());

    // Only the code and the stamp carry meaning; every other byte of the request is zero.
    std::vector<char> request(size_t(m_spec.recordSize), 0);
    if (m_spec.buildHisRequest) {
        m_spec.buildHisRequest(key, cached.data(), request.data());
    } else {
        // The text is cut at the stamp's offset where that comes before LIST_CODE_BYTES, so the
        // code cannot run into the stamp field.
        if (m_spec.hisKey == HisKeyKind::Int32)
            memcpy(request.data(), &key, sizeof key);
        else
            set_fixed_bytes(request.data(), size_t(qMin(m_spec.stampOffset, int(LIST_CODE_BYTES))), text);
        memcpy(request.data() + m_spec.stampOffset, cached.data() + m_spec.stampOffset, sizeof(int32_t));
    }

    std::vector<char> answer(size_t(m_spec.blobSize), 0);
    const int rc = list_request(m_spec.hisCode, request.data(), m_spec.recordSize, answer.data(), m_spec.blobSize);
    if (rc < 0)
        return rc;
    // An answer for another security than the one asked for is not kept.
    if (key >= 1 && blobKey(answer.data()) == key)
        m_cache.store(key, answer.data());
    // The result is the same whether or not the answer was kept, so a non-negative value does not
    // prove that the cache changed.
    return rc;
}

int ListFamily::storeHis(QString code, const void *blob)
{
    if (!blob)
        return -1;
    code = list_market_key(code);
    bool ok = false;
    // Text that does not parse as a decimal number is passed on as key 0.
    const int key = code.toInt(&ok, 10);
    m_cache.store(ok ? key : 0, blob);
    return 0;
}
