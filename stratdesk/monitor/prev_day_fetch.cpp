/*
 * Decides per code whether today's day line still has to be fetched, fetches the due ones and
 * remembers the outcome in m_codes. run() asks held() before a request and again after it, so a
 * code is marked done by what the cache then holds and not by the fetch result alone. Lookup and
 * fetch use the functions given to set_source(), or the day-line cache when none are set.
 * confirmed() reads the same State that run() writes, and the two report methods keep their
 * once-a-day marks in it.
 */
#include "prev_day_fetch.h"

#include "dayline_cache.h"
#include "sid_map.h"

#include <QDebug>
#include <cstring>
#include <memory>

namespace {

const int32_t kIndexCode = 999999;

// The block is zeroed before the lookup, so one that stays unfilled has code 0 and gives an empty
// Held: newest 0 and no day before.
PrevDayFetches::Held cached_days(const QString &key8, int32_t today)
{
    auto block = std::make_unique<DAYLINE_BLOCK>();
    std::memset(block.get(), 0, sizeof(DAYLINE_BLOCK));
    lookup_dayline(key8.toLatin1().constData(), block.get());
    PrevDayFetches::Held h;
    if (block->code < 1)
        return h;
    h.newest = dayline_newest_date(*block);
    PREV_DAY_DATA before;
    h.day_before = prev_day_of_block(*block, today, &before) == 0;
    return h;
}

int fetch_code_dayline(const QString &code6)
{
    QString code = code6;
    return fetch_dayline(code);
}

}  // namespace

void PrevDayFetches::set_source(Lookup lookup, Fetch fetch)
{
    m_lookup = std::move(lookup);
    m_fetch = std::move(fetch);
}

bool PrevDayFetches::confirmed(int32_t code, int32_t today) const
{
    const auto it = m_codes.constFind(code);
    return it != m_codes.cend() && it->done_day == today;
}

void PrevDayFetches::report_missing(int32_t code, int32_t today)
{
    State &s = m_codes[code];
    // The day is marked only when the callback returns true. Without a callback, or when it
    // returns false, the next call tries again.
    if (s.missing_day != today && m_missing &&
        m_missing(QString::number(code).rightJustified(6, QLatin1Char('0'))))
        s.missing_day = today;
}

void PrevDayFetches::report_adjusted(int32_t code, int32_t today, float close, float pre_close)
{
    State &s = m_codes[code];
    if (s.adjusted_day == today)
        return;
    s.adjusted_day = today;
    if (m_adjusted)
        m_adjusted(QString::number(code).rightJustified(6, QLatin1Char('0')), close, pre_close);
}

PrevDayFetches::Held PrevDayFetches::held(const QString &key8, int32_t today) const
{
    return m_lookup ? m_lookup(key8, today) : cached_days(key8, today);
}

int PrevDayFetches::run(const int32_t *codes, int n, int32_t today, qint64 now_ms, const std::atomic<bool> &stop)
{
    int requests = 0;
    // The limit counts requests and not codes: codes that are skipped or already covered by the
    // cache use up none of the 10.
    for (int k = 0; k < n && requests < PER_CYCLE && !stop; ++k) {
        const int32_t code = codes[k];
        if (code < 1 || code > 999999 || code == kIndexCode)
            continue;
        State &s = m_codes[code];
        if (s.done_day == today || now_ms < s.retry_at)
            continue;
        const QString code6 = QString::number(code).rightJustified(6, QLatin1Char('0'));
        const QString key8 = sid6_to_sid8(code6);
        const Held before = held(key8, today);
        if (before.newest >= today && before.day_before) {
            s.done_day = today;
            continue;
        }
        ++requests;
        const int rc = m_fetch ? m_fetch(code6) : fetch_code_dayline(code6);
        // stored; a new listing may still have no day before today
        if (rc == 0 && held(key8, today).day_before) {
            s.done_day = today;
            continue;
        }
        qDebug() << "PrevDayFetches::run no day before today for" << code6 << "request" << rc;
        // Counted from the time passed in: with now_ms 1000000 the code is skipped until a call
        // brings 1060000 or more.
        s.retry_at = now_ms + RETRY_MS;
        report_missing(code, today);
    }
    return requests;
}
