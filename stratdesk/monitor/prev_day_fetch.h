// The day lines the monitor fetches itself, so that 昨开 .. 昨收 are known for every monitored
// stock and not only for those the chart page has shown this run. A code is fetched once per
// trading day, unless the day-line cache already holds a bar of today for it (then it was fed
// today, and its day before is the right one). It is done for the day, its day before confirmed,
// only when the fetch stored the day line and the cache then holds a day before today; otherwise
// it is tried again a minute later, and reported once a day. A cached day line that no fetch of
// today confirmed may be days old: its newest day is not the day before. A day before read at
// another close than the quote's previous close (an ex-rights day) is told once a day. Runs on
// the monitor thread; the cache and the request are the chart views'.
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

    // What the cache holds of a code and how a day line is fetched; the day-line cache's by
    // default.
    struct Held {
        int32_t newest = 0;       // the date of the newest day, 0 when none
        bool day_before = false;  // a day before today
    };
    using Lookup = std::function<Held(const QString &key8, int32_t today)>;
    using Fetch = std::function<int(const QString &code6)>;  // 0 when the day line was stored
    void set_source(Lookup lookup, Fetch fetch);
    // Told that the code's day before cannot be had (6-digit code), until it returns true (it
    // was reported) once in a day.
    using Missing = std::function<bool(const QString &code6)>;
    void set_missing(Missing missing) { m_missing = std::move(missing); }
    // Told that the code's day before is read adjusted from its close to the quote's previous
    // close (6-digit code), once a day.
    using Adjusted = std::function<void(const QString &code6, float close, float pre_close)>;
    void set_adjusted(Adjusted adjusted) { m_adjusted = std::move(adjusted); }

    // Whether today's fetch (or a bar of today in the cache) confirmed the code's day before.
    bool confirmed(int32_t code, int32_t today) const;
    // Reports once a day that the code's day before cannot be had.
    void report_missing(int32_t code, int32_t today);
    // Reports once a day that the code's day before is read adjusted.
    void report_adjusted(int32_t code, int32_t today, float close, float pre_close);

private:
    struct State {
        int32_t done_day = 0;     // the trading day whose day before is in the cache
        int32_t missing_day = 0;  // the day its missing day before was reported
        int32_t adjusted_day = 0; // the day its adjusted day before was reported
        qint64 retry_at = 0;      // after a fetch that brought no day before, not before this
    };
    Held held(const QString &key8, int32_t today) const;

    QHash<int32_t, State> m_codes;
    Lookup m_lookup;
    Fetch m_fetch;
    Missing m_missing;
    Adjusted m_adjusted;
};
