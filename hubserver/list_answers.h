// The answers every indicator list family gives, built the same way from the synthetic market:
// a today table of 7000 records (the market key text, then today's day record) and a history
// blob (the key text, then 300 day records, newest first). A family supplies only how one day
// record is made from a security's bars.
//
//   void make_day(const Market &m, int sec, const std::vector<DayBar> &bars, size_t at, void *day);
//   static const ListAnswers answers{sizeof(X_DATA), sizeof(X_HIS_DAY), X_STAMP_OFFSET, make_day};
//   HUB_HANDLER(CTL_X_TODAY) { return answers.today(request); }
//   HUB_HANDLER(CTL_X_HIS) { return answers.history(request); }
#pragma once
#include "hub_handler.h"
#include "market.h"

#include <QByteArray>
#include <cstdint>
#include <mutex>
#include <vector>

// Writes the day record of bar `at` of security `sec` (bars oldest first, the last is today)
// into day, which the caller has zeroed.
using ListDayMaker = void (*)(const Market &m, int sec, const std::vector<DayBar> &bars, size_t at, void *day);

// How records name their security: the market key text in 32 bytes, or its number as an int32
// (in the today record, the history blob and the history request alike).
enum class ListKey { Text, Int32 };

class ListAnswers {
public:
    // withFuture: the histories of the showcase securities (showcase.h) run past today.
    ListAnswers(int recordSize, int daySize, int stampOffset, ListDayMaker makeDay, ListKey key = ListKey::Text,
                bool withFuture = false);

    // The today table (computed once). A request that is not one today record is refused.
    HubAnswer today(const HubRequest &request) const;
    // One security's whole history, newest day first. The request names the security (its
    // market key at offset 0) and the first date of the history the client holds (0: none); a
    // client whose first date is the newest gets the same bytes again. An unknown security, a
    // request of the wrong size or a stamp that is not a date is refused.
    HubAnswer history(const HubRequest &request) const;
    // The history blob of security sec, as history() answers it.
    QByteArray historyOf(int sec) const;

private:
    const int m_recordSize;
    const int m_daySize;
    const int m_stampOffset;
    const ListDayMaker m_makeDay;
    const ListKey m_key;
    const bool m_withFuture;
    const int m_keyBytes;
    mutable std::once_flag m_todayOnce;
    mutable QByteArray m_todayBytes;
};

// True for a yyyymmdd date between 1990 and 2100.
bool hub_is_date(int32_t v);
