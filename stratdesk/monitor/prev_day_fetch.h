// The day lines the monitor fetches itself, so that 昨开 .. 昨收 are known for every monitored
// stock and not only for those the chart page has shown this run. A code is fetched once per
// trading day, unless the day-line cache already holds a bar of today for it (then it was fed
// today, and its day before is the right one); a failed fetch is tried again a minute later.
// Runs on the monitor thread; the cache and the request are the chart views'.
#pragma once
#include <QHash>
#include <atomic>
#include <cstdint>
#include <functional>

class PrevDayFetches {
public:
    static constexpr int PER_CYCLE = 10;  // requests at most per call, so a cycle stays short
    static constexpr qint64 RETRY_MS = 60000;

    // Fetches the due day lines of codes (6-digit codes as numbers; the index and 0 are left
    // out) until stop is set. Returns the number of requests made.
    int run(const int32_t *codes, int n, int32_t today, qint64 now_ms, const std::atomic<bool> &stop);

    // What the cache holds and how a day line is fetched; the day-line cache's by default.
    using NewestDate = std::function<int32_t(const QString &key8)>;
    using Fetch = std::function<int(const QString &code6)>;  // 0 when the request succeeded
    void set_source(NewestDate newest, Fetch fetch);

private:
    struct State {
        int32_t done_day = 0;   // the trading day whose day line is in the cache
        qint64 retry_at = 0;    // after a failed fetch, not before this
    };
    QHash<int32_t, State> m_codes;
    NewestDate m_newest;
    Fetch m_fetch;
};
