/*
 * Turns the synthetic market into the fixed-size byte blobs of one list family. today() and
 * history() both refuse a request that is not exactly one record long; each row or blob then
 * starts with the security's key, and the family's day maker fills in the days. The today table is
 * built once and shared by later callers, while a history is built afresh for each call. Buffers
 * start zeroed, so rows and days without data stay zero.
 */
#include "list_answers.h"

#include "records/list_records.h"
#include "showcase.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The field must already be zeroed: a text key fills at most LIST_CODE_BYTES - 1 bytes and no
// terminator is written here.
void set_code(char *field, ListKey kind, const QByteArray &key)
{
    if (kind == ListKey::Int32) {
        const int32_t number = key.toInt();
        std::memcpy(field, &number, sizeof number);
        return;
    }
    std::memcpy(field, key.constData(), size_t(std::min(key.size(), LIST_CODE_BYTES - 1)));
}

}  // namespace

bool hub_is_date(int32_t v)
{
    // 20240315 splits into 2024, 3 and 15. Zero fails on the year, which is why history() lets a
    // stamp of 0 through separately.
    const int y = v / 10000, mo = v / 100 % 100, d = v % 100;
    return y >= 1990 && y <= 2100 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31;
}

ListAnswers::ListAnswers(int recordSize, int daySize, int stampOffset, ListDayMaker makeDay, ListKey key,
                         bool withFuture)
    : m_recordSize(recordSize), m_daySize(daySize), m_stampOffset(stampOffset), m_makeDay(makeDay), m_key(key),
      m_withFuture(withFuture),
      m_keyBytes(key == ListKey::Int32 ? int(sizeof(int32_t)) : LIST_CODE_BYTES)
{
}

HubAnswer ListAnswers::today(const HubRequest &request) const
{
    if (request.data.size() != m_recordSize)
        return HubAnswer::fail();
    // Built on first use by whichever session asks first; the others wait for it.
    std::call_once(m_todayOnce, [this] {
        const Market &m = hub_market();
        m_todayBytes = QByteArray(LIST_TODAY_RECORDS * m_recordSize, '\0');
        for (int i = 0; i < std::min(m.count(), LIST_TODAY_RECORDS); ++i) {
            char *rec = m_todayBytes.data() + size_t(i) * size_t(m_recordSize);
            const std::vector<DayBar> bars = m.bars(i);
            set_code(rec, m_key, m.security(i).key);
            m_makeDay(m, i, bars, bars.size() - 1, rec + m_keyBytes);
        }
    });
    return HubAnswer::ok(m_todayBytes);
}

QByteArray ListAnswers::historyOf(int sec) const
{
    const Market &m = hub_market();
    QByteArray bytes(m_keyBytes + LIST_HIS_DAYS * m_daySize, '\0');
    set_code(bytes.data(), m_key, m.security(sec).key);
    const std::vector<DayBar> bars = m_withFuture && hub_showcase(m, sec) ? showcase_bars(m, sec) : m.bars(sec);
    // Day 0 takes the last bar, so the blob runs newest first; a shorter series leaves the tail
    // zero.
    for (int day = 0; day < LIST_HIS_DAYS && size_t(day) < bars.size(); ++day)
        m_makeDay(m, sec, bars, bars.size() - 1 - size_t(day),
                  bytes.data() + m_keyBytes + size_t(day) * size_t(m_daySize));
    return bytes;
}

HubAnswer ListAnswers::history(const HubRequest &request) const
{
    if (request.data.size() != m_recordSize)
        return HubAnswer::fail();
    const char *text = request.data.constData();
    QByteArray key;
    if (m_key == ListKey::Int32) {
        int32_t number;
        std::memcpy(&number, text, sizeof number);
        key = QByteArray::number(number);
    } else {
        // The length stops at the stamp offset, so a key without a terminator cannot run on into
        // the stamp.
        key = QByteArray(text, int(strnlen(text, size_t(std::min(m_stampOffset, LIST_CODE_BYTES)))));
    }
    int32_t stamp;
    std::memcpy(&stamp, text + m_stampOffset, sizeof stamp);
    if (stamp != 0 && !hub_is_date(stamp))
        return HubAnswer::fail();
    const int i = hub_market().index_of_key(key);
    if (i < 0)
        return HubAnswer::fail();
    return HubAnswer::ok(historyOf(i));
}
