#include "prev_day_fetch.h"

#include "dayline_cache.h"
#include "sid_map.h"

#include <QDebug>
#include <cstring>
#include <memory>

namespace {

const int32_t kIndexCode = 999999;

int32_t cached_newest_date(const QString &key8)
{
    auto block = std::make_unique<DAYLINE_BLOCK>();
    std::memset(block.get(), 0, sizeof(DAYLINE_BLOCK));
    lookup_dayline(key8.toLatin1().constData(), block.get());
    return block->code >= 1 ? dayline_newest_date(*block) : 0;
}

int fetch_code_dayline(const QString &code6)
{
    QString code = code6;
    return fetch_dayline(code);
}

}  // namespace

void PrevDayFetches::set_source(NewestDate newest, Fetch fetch)
{
    m_newest = std::move(newest);
    m_fetch = std::move(fetch);
}

int PrevDayFetches::run(const int32_t *codes, int n, int32_t today, qint64 now_ms, const std::atomic<bool> &stop)
{
    int requests = 0;
    for (int k = 0; k < n && requests < PER_CYCLE && !stop; ++k) {
        const int32_t code = codes[k];
        if (code < 1 || code > 999999 || code == kIndexCode)
            continue;
        State &s = m_codes[code];
        if (s.done_day == today || now_ms < s.retry_at)
            continue;
        const QString code6 = QString::number(code).rightJustified(6, QLatin1Char('0'));
        const int32_t newest = m_newest ? m_newest(sid6_to_sid8(code6)) : cached_newest_date(sid6_to_sid8(code6));
        if (newest >= today) {
            s.done_day = today;
            continue;
        }
        ++requests;
        const int rc = m_fetch ? m_fetch(code6) : fetch_code_dayline(code6);
        if (rc == 0) {
            s.done_day = today;
        } else {
            qDebug() << "PrevDayFetches::run day line of" << code6 << "failed" << rc;
            s.retry_at = now_ms + RETRY_MS;
        }
    }
    return requests;
}
