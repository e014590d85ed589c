// The data side that every indicator list family shares: the family's settings, its mapped
// today table (behind the family's lock), its history cache, and the requests that refresh
// them. A family is one ListFamily object built from a ListFamilySpec; its threads and its
// page work on that object.
#pragma once
#include "his_cache.h"
#include "records/list_records.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <mutex>
#include <vector>

// How the seconds since the last fetch are compared with the refresh interval (None: every pass
// with the view current is due).
enum class IntervalTest { AtLeast, Greater, None };

// When the today thread renews the time of its last fetch:
//  A - after a successful request, and when no connection is open;
//  B - after a successful request only;
//  C - before the request is sent, whatever follows.
enum class StampRule { A, B, C };

// How a history is keyed: by the code text at offset 0 (most families) or by an int32 code at
// offset 0 of the request and of the answer.
enum class HisKeyKind { Text, Int32 };

struct ListFamilySpec {
    const char *todayThreadName;  // class name written in the today thread's debug line
    const char *hisThreadName;
    int32_t viewId;
    int32_t alsoViewId = -1;  // a second view whose page shows the family's tables; -1: none
    int32_t todayCode;
    int32_t hisCode;
    int32_t recordSize;   // R: one today record, also the history request
    int32_t blobSize;     // B: one history blob
    int32_t stampOffset;  // S: the date of day 0, in the blob and in the request
    int32_t waitSteps = 1000;
    IntervalTest intervalTest = IntervalTest::Greater;
    StampRule stampRule = StampRule::B;
    HisKeyKind hisKey = HisKeyKind::Text;
    int32_t hisHeaderBytes = LIST_CODE_BYTES;  // bytes in front of day record 0 of a blob
    int32_t todayRecords = 7000;
    int32_t stepMs = 20;
    int32_t cacheSlots = MAP_COUNT_MAX;
    // Debug lines where a family's differ from "<thread name> :: +++...": after each refresh,
    // after each history pass, and when the full cache is cleared (null: none).
    const char *todayDebugLine = nullptr;
    const char *hisDebugLine = nullptr;
    const char *cacheResetLine = nullptr;
    int32_t todayRequestBytes = -1;  // request of the today table: -1 record 0, 0 no body
    bool signalOffline = false;      // tell the page when a due pass finds no connection
    bool signalFailure = false;      // tell the page after a failed request
    // Above 0: the today thread's minimum interval in seconds instead of /MODULE/module.
    int32_t fixedIntervalSecs = 0;
    // Builds the history request (recordSize bytes, zeroed) from the key and the cached blob
    // (zeroed when nothing is cached); null: the key and the stamp of the cached blob.
    void (*buildHisRequest)(int32_t key, const char *cached, char *request) = nullptr;
};


// Whether the view id is one of the family's views (its threads fetch only then).
inline bool list_view_current(const ListFamilySpec &spec, int32_t id)
{
    return id == spec.viewId || (spec.alsoViewId >= 0 && id == spec.alsoViewId);
}

// Result of a request made while the family's files are not mapped.
constexpr int LIST_ERR_NOT_MAPPED = -2000;

// The request path of every list family: net_ctl unless a test installs its own function.
using ListRequestFn = int (*)(int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len);
void set_list_request(ListRequestFn fn);
int list_request(int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len);
// The same; when the request is sent, *sent receives its number (a later request, a larger one).
int list_request_numbered(uint64_t *sent, int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len);
// True while the logged-in connection is open.
bool list_connection_open();

class ListFamily {
public:
    explicit ListFamily(const ListFamilySpec &spec);
    ListFamily(const ListFamily &) = delete;
    ListFamily &operator=(const ListFamily &) = delete;

    const ListFamilySpec &spec() const { return m_spec; }
    HisCache &cache() { return m_cache; }

    // The mapped files (null while not mapped). Called by the family's mapper and unmapper.
    void attachToday(void *view);
    void attachPool(void *view) { m_cache.attachPool(view); }

    // The today table: readers copy it out, the today thread copies a whole answer in; both
    // under the family's lock, so no reader sees half a table.
    bool hasToday() const;
    // Copies the whole table (todayRecords x R bytes) into dst; false when not mapped.
    bool copyToday(void *dst) const;
    // The lock of the today table, for a writer outside the family's own threads.
    std::mutex &todayLock() const { return m_todayMutex; }
    // Replaces the whole table with src (todayBytes() bytes); false when not mapped. For threads
    // that build the answer themselves.
    bool storeToday(const void *src);
    // Sets the whole table to zero; false when not mapped.
    bool clearToday();
    // Bytes of the whole table.
    int todayBytes() const { return m_spec.todayRecords * m_spec.recordSize; }
    // Bytes of one day record of a blob, and the date of day i of a blob.
    int dayBytes() const { return (m_spec.blobSize - m_spec.hisHeaderBytes) / LIST_HIS_DAYS; }
    int32_t dayDate(const char *blob, int day) const;

    // One refresh of the today table: record 0 as the request, the answer into a buffer of the
    // call's own, and the answer copied into the mapped table only when the request succeeded.
    // Callers on several threads may refresh one family at once: the answer to the request sent
    // last wins, whichever lands last. Returns the request's result, or LIST_ERR_NOT_MAPPED.
    int fetchToday();

    // Copies the cached history of code (the market key text) into out; out is untouched when
    // nothing is cached. Always 0.
    int lookupHis(const char *code, void *out) const;
    int lookupHis(const QString &code, void *out) const;
    // Requests one security's history and stores it when the request succeeded and the answer
    // is for the code asked. A 6-digit code is turned into its market key first. Returns -1
    // without a connection, else the request's result.
    int fetchHis(QString code);
    // Stores a history received elsewhere under code (6 digits: its market key). -1 for a null
    // blob, else 0 (also when nothing was stored).
    int storeHis(QString code, const void *blob);

private:
    int32_t requestKey(const QString &code) const;
    int32_t blobKey(const char *blob) const;

    const ListFamilySpec m_spec;
    HisCache m_cache;
    mutable std::mutex m_todayMutex;
    char *m_today = nullptr;
    uint64_t m_todaySent = 0;  // number of the request whose answer the table holds
};

// The 8-character market key for a code of exactly 6 characters; other codes unchanged.
QString list_market_key(const QString &code);
