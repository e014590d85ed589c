// A list family's history cache: up to MAP_COUNT_MAX histories of one fixed blob size, kept in
// the slots of a memory-mapped pool and found through an index from the numeric market key.
// Slots are used in order and never freed singly; when all are in use, the next store clears
// the whole cache first (or, for the chart caches, new keys are dropped while the held ones keep
// being updated). Every access copies whole blobs under the cache's own mutex, which is never
// held across a server request.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

constexpr int MAP_COUNT_MAX = 1000;

// What a store of a new key does when every slot is in use.
enum class CacheFull { ClearWhole, DropNew };

class HisCache {
public:
    explicit HisCache(int blobSize, int capacity = MAP_COUNT_MAX, const char *resetLine = nullptr);
    HisCache(const HisCache &) = delete;
    HisCache &operator=(const HisCache &) = delete;

    // The mapped pool of capacity x blobSize bytes, or null while it is not mapped. Attaching
    // (or detaching) empties the index: the pool's old bytes are never read back.
    void attachPool(void *pool);
    bool hasPool() const;

    // Copies the cached blob of key into out; out is untouched when nothing is cached.
    // Returns true when a blob was copied.
    bool lookup(int32_t key, void *out) const;
    // Stores blob under key (key below 1, or no pool: nothing). A full cache is cleared whole
    // first. Returns true when the blob was stored.
    bool store(int32_t key, const void *blob);
    // Under the lock: when key has a slot, merge(slot bytes) changes what it decides to and
    // returns whether it changed anything; otherwise blob is stored as store() would. Returns
    // whether the cache changed.
    using Merge = std::function<bool(char *slot)>;
    bool storeOrMerge(int32_t key, const void *blob, const Merge &merge);

    // ClearWhole unless set (before the cache is used).
    void setWhenFull(CacheFull full) { m_full = full; }

    int count() const;
    int capacity() const { return m_capacity; }
    int blobSize() const { return m_blobSize; }

    // The leading decimal digits of a text field of at most cap bytes, as the key (0 when there
    // are none; a number too large for a key gives 0 too).
    static int32_t keyOfText(const char *text, size_t cap);

private:
    void resetLocked();
    char *slotLocked(int32_t key);  // the key's slot, taken when new; null when none can be

    const int m_blobSize;
    const int m_capacity;
    const char *const m_resetLine;  // logged when a full cache is cleared
    mutable std::mutex m_mutex;
    char *m_pool = nullptr;
    std::map<int32_t, int> m_index;  // key -> slot
    int m_count = 0;
    CacheFull m_full = CacheFull::ClearWhole;
};
