/*
 * Keeps fixed-size blobs in numbered slots of a pool that the caller supplies, with a map from key
 * to slot. The public calls that touch the pool or index take the mutex and check for a pool
 * first, then leave slot choice to slotLocked(), which may empty the whole cache. Blobs are copied
 * in and out, so no slot pointer outlives the lock.
 */
#include "his_cache.h"

#include <QDebug>
#include <cstring>

HisCache::HisCache(int blobSize, int capacity, const char *resetLine)
    : m_blobSize(blobSize), m_capacity(capacity), m_resetLine(resetLine)
{
}

void HisCache::attachPool(void *pool)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pool = static_cast<char *>(pool);
    m_index.clear();
    m_count = 0;
}

bool HisCache::hasPool() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pool != nullptr;
}

bool HisCache::lookup(int32_t key, void *out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pool || !out)
        return false;
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return false;
    // Widened before multiplying: slot 999 with blobs of 3,000,000 bytes lies beyond the range of
    // int.
    memcpy(out, m_pool + size_t(it->second) * size_t(m_blobSize), size_t(m_blobSize));
    return true;
}

void HisCache::resetLocked()
{
    if (m_resetLine)
        qDebug("%s", m_resetLine);
    m_index.clear();
    m_count = 0;
    memset(m_pool, 0, size_t(m_capacity) * size_t(m_blobSize));
}

// Caller holds m_mutex and has checked m_pool. In ClearWhole mode the fullness test comes before
// the search, so a full cache is cleared even for a key it holds: with capacity 1000, the store
// after the 1000th new key starts again at slot 0.
char *HisCache::slotLocked(int32_t key)
{
    if (m_full == CacheFull::ClearWhole && m_count > m_capacity - 1)
        resetLocked();
    if (key < 1)
        return nullptr;
    int slot;
    const auto it = m_index.find(key);
    if (it != m_index.end()) {
        slot = it->second;
    } else {
        if (m_count >= m_capacity)
            return nullptr;
        slot = m_count++;
        m_index.emplace(key, slot);
    }
    return m_pool + size_t(slot) * size_t(m_blobSize);
}

bool HisCache::store(int32_t key, const void *blob)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pool || !blob)
        return false;
    char *slot = slotLocked(key);
    if (!slot)
        return false;
    memcpy(slot, blob, size_t(m_blobSize));
    return true;
}

bool HisCache::storeOrMerge(int32_t key, const void *blob, const Merge &merge)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pool || !blob)
        return false;
    // Searched before slotLocked(), which could clear a full cache and lose the very blob to be
    // merged. merge runs with the mutex held, so it must not call back into this cache.
    const auto it = m_index.find(key);
    if (it != m_index.end())
        return merge(m_pool + size_t(it->second) * size_t(m_blobSize));
    char *slot = slotLocked(key);
    if (!slot)
        return false;
    memcpy(slot, blob, size_t(m_blobSize));
    return true;
}

int HisCache::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

int32_t HisCache::keyOfText(const char *text, size_t cap)
{
    if (!text)
        return 0;
    int64_t v = 0;
    for (size_t i = 0; i < cap && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Too large a number yields 0, which slotLocked() refuses as a key, so it cannot share a
        // slot with a real one.
        if (v > INT32_MAX)
            return 0;
    }
    return int32_t(v);
}
