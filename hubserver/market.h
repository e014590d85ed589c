// The synthetic market the stand-in server answers from: about 7000 securities (indices,
// Shanghai and Shenzhen stocks, ChiNext, funds) with GBK names and a daily bar history each,
// all derived from one seed, so one security looks the same in every list and chart.
//
//   const Market &m = hub_market();          // the server's market (--seed, market/today)
//   for (int i = 0; i < m.count(); ++i) {
//       const Security &s = m.security(i);   // s.key "10600000", s.code "600000", s.name_gbk
//       std::vector<DayBar> bars = m.bars(i);       // oldest first, the last one is today
//       float close = m.recent_bars(i, 1)[0].close;  // the same close, one day's work
//   }
//   int i = m.index_of_key("10000001");      // -1 when unknown; also index_of_code("999999")
//
// Securities are ordered by key (as a number), so index 0 is the Shanghai index "10000001".
#pragma once
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <cstdint>
#include <vector>

enum class SecKind : int32_t {
    Index = 0,
    ShStock = 1,   // key "10" + 60xxxx / 688xxx
    SzStock = 2,   // key "20" + 00xxxx
    ChiNext = 3,   // key "20" + 30xxxx
    Fund = 4,      // key "30" + 1xxxxx / 5xxxxx
};

struct Security {
    QByteArray key;       // 8-character market key
    QByteArray code;      // 6-digit display code ("999999" for the Shanghai index)
    QByteArray name_gbk;  // GBK, at most 31 bytes
    SecKind kind;
    int32_t fund_kind;    // funds: 1 ETF, 2 LOF, 3 graded; 0 otherwise
};

struct DayBar {
    int32_t date;  // yyyymmdd
    float open;
    float high;
    float low;
    float close;
    int64_t volume;  // shares
};

class Market {
public:
    static constexpr int SECURITY_COUNT = 7000;
    static constexpr int HISTORY_DAYS = 320;

    // today: the last trading day of every history (moved back to a weekday).
    Market(quint32 seed, const QDate &today);

    quint32 seed() const { return m_seed; }
    QDate today() const { return m_today; }
    int32_t today_int() const { return m_dates.back(); }

    int count() const { return int(m_securities.size()); }
    const Security &security(int i) const { return m_securities[size_t(i)]; }
    int index_of_key(const QByteArray &key) const { return m_by_key.value(key, -1); }
    int index_of_code(const QByteArray &code) const { return m_by_code.value(code, -1); }

    // The trading days of every history, oldest first (HISTORY_DAYS of them, weekdays).
    const std::vector<int32_t> &dates() const { return m_dates; }
    // Daily bars of security i, one per date of dates(), oldest first. Made afresh on each call
    // (about 10 us; nothing is kept, so a pass over all securities stays small); any thread.
    std::vector<DayBar> bars(int i) const { return recent_bars(i, HISTORY_DAYS); }
    // The last n bars of security i: exactly the tail of bars(i), at the cost of n days.
    std::vector<DayBar> recent_bars(int i, int n) const;

    // The securities whose day bars carry the chart shapes: the first Shanghai stock (a rise, a
    // fall, a one-price limit-up day that gaps over the day before, a suspended day without
    // volume) and the last ChiNext stock, listed today (one day of history).
    int shaped_stock() const { return m_shaped; }
    int new_listing() const { return m_new_listing; }
    // Trading days of security i up to today: 1 for the new listing, HISTORY_DAYS otherwise.
    int listed_days(int i) const { return i == m_new_listing ? 1 : HISTORY_DAYS; }
    // Days before today of the shaped stock's limit-up and suspended days.
    static constexpr int LIMIT_UP_DAYS_BACK = 15;
    static constexpr int SUSPENDED_DAYS_BACK = 30;

    // Tick of a security's prices: 0.001 for funds, 0.01 otherwise.
    static float tick(SecKind kind) { return kind == SecKind::Fund ? 0.001f : 0.01f; }

private:
    void add(const char *code, const QByteArray &name_gbk, SecKind kind, int32_t fund_kind = 0);

    quint32 m_seed;
    QDate m_today;
    std::vector<Security> m_securities;
    QHash<QByteArray, int> m_by_key;
    QHash<QByteArray, int> m_by_code;
    std::vector<int32_t> m_dates;
    int m_shaped = -1;
    int m_new_listing = -1;
};

// The server's market: hub_seed() and the setting market/today (yyyymmdd; the current date
// when missing). Built on first use.
const Market &hub_market();
