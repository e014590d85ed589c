/*
 * Builds the stamps of a batch request from what the caches hold, and later takes the answer apart
 * into the same caches. zonghe_entry() makes one entry per code. store_zonghe_answer() needs those
 * same entries in the order they were sent, because items are matched to them by index and today's
 * minutes are merged on the stamps they carry. All payloads of an item pass part_fits() before
 * payload_record() copies the first, so a bad part leaves nothing of its item half stored.
 */
#include "fenxing_feed.h"

#include "ctl_codes.h"
#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "jiangenzhengfang_family.h"
#include "shijianmidu_family.h"
#include "sid_map.h"

#include <QDebug>
#include <cstring>
#include <vector>

namespace {

// The full record size of each payload, in ZonghePayload order.
constexpr int k_record_bytes[5] = {int(sizeof(FENSHI_DATA)), int(sizeof(FENSHI_DATA)), int(sizeof(SHIJIANMIDU_HIS_DATA)),
                                   int(sizeof(JIANGENZHENGFANG_HIS_DATA)), int(sizeof(DAYLINE_BLOCK))};

// Offsets count from the start of the whole answer, not from the item. An empty part passes
// whatever its offset says, since nothing is read from it. The sum is formed in 64 bits, so a huge
// offset plus the length cannot wrap round and pass as small.
bool part_fits(const ZONGHE_PART &p, int payload, int bytes)
{
    if (p.len < 0 || p.len > k_record_bytes[payload])
        return false;
    return p.len == 0 || (p.offset >= 0 && int64_t(p.offset) + p.len <= bytes);
}

// A zeroed record of the payload's full size with the payload copied in front.
std::vector<char> payload_record(const char *answer, const ZONGHE_PART &p, int payload)
{
    // The store functions take a whole record by pointer, while the answer may carry only its
    // front. The zeros fill the rest, and a length of 0 gives an all-zero record.
    std::vector<char> rec(size_t(k_record_bytes[payload]), 0);
    if (p.len > 0)
        std::memcpy(rec.data(), answer + p.offset, size_t(p.len));
    return rec;
}

}  // namespace

ZONGHE_ENTRY zonghe_entry(const QString &code, bool withListStamps)
{
    ZONGHE_ENTRY e;
    std::memset(&e, 0, sizeof e);
    const QByteArray text = code.toLatin1();
    // The minute caches are asked with the code as given, the other three with the 8-character
    // key. A text that is not 6 characters long is taken to be such a key already.
    const QString key = code.size() == 6 ? sid6_to_sid8(code) : code;
    const QByteArray keyText = key.toLatin1();
    e.code = key.toInt();

    std::vector<FENSHI_DATA> fenshi(1);
    std::memset(fenshi.data(), 0, sizeof(FENSHI_DATA));
    lookup_fenshi_n(text.constData(), fenshi.data());
    e.fenshiNDate = fenshi[0].head.date;
    e.fenshiNCount = fenshi[0].head.count;
    // Cleared again because a miss leaves the record untouched: today's date would otherwise go
    // out as the stamp of the day before.
    std::memset(fenshi.data(), 0, sizeof(FENSHI_DATA));
    lookup_fenshi_y(text.constData(), fenshi.data());
    e.fenshiYDate = fenshi[0].head.date;

    std::vector<char> his(sizeof(JIANGENZHENGFANG_HIS_DATA), 0);
    lookup_jiangenzhengfang_his(keyText.constData(), reinterpret_cast<JIANGENZHENGFANG_HIS_DATA *>(his.data()));
    e.jiangenzhengfangDate = reinterpret_cast<const JIANGENZHENGFANG_HIS_DATA *>(his.data())->days[0].date;
    if (withListStamps) {
        std::vector<char> midu(sizeof(SHIJIANMIDU_HIS_DATA), 0);
        lookup_shijianmidu_his(keyText.constData(), reinterpret_cast<SHIJIANMIDU_HIS_DATA *>(midu.data()));
        e.shijianmiduDate = reinterpret_cast<const SHIJIANMIDU_HIS_DATA *>(midu.data())->days[0].date;
        std::vector<DAYLINE_BLOCK> line(1);
        std::memset(line.data(), 0, sizeof(DAYLINE_BLOCK));
        lookup_dayline(keyText.constData(), line.data());
        e.daylineDate = dayline_newest_date(line[0]);
    } else {
        e.shijianmiduDate = -1;
        e.daylineDate = -1;
    }
    return e;
}

ZongheResult store_zonghe_answer(const ZONGHE_ENTRY *entries, int count, const char *answer, int bytes, int itemBytes)
{
    ZongheResult result;
    if (!answer || bytes < int(sizeof(ZONGHE_HEAD)))
        return result;
    ZONGHE_HEAD head;
    // Copied out rather than cast, since the answer is a plain byte buffer with no promise of
    // alignment.
    std::memcpy(&head, answer, sizeof head);
    qDebug() << "FenXingThread::store_zonghe_answer() head.nsize=" << head.nsize << "head.ncount=" << head.ncount;
    result.items = head.ncount;
    // The item size alone tells the layout: 44 bytes hold five parts, 36 only four. itemBytes must
    // not exceed sizeof(ZONGHE_ITEM), the room the copy below has.
    const int parts = itemBytes >= int(sizeof(ZONGHE_ITEM)) ? 5 : 4;
    for (int i = 0; i < head.ncount; ++i) {
        const int64_t at = int64_t(sizeof head) + int64_t(i) * itemBytes;
        // With 9 items announced and 7 entries sent, the loop ends at i = 7 and counts the last 2
        // as rejected; the items before them stay stored.
        if (i >= count || at + itemBytes > bytes) {
            // Past the request's entries, or past the answer: nothing further can be trusted.
            result.rejected += head.ncount - i;
            break;
        }
        ZONGHE_ITEM item;
        std::memset(&item, 0, sizeof item);
        std::memcpy(&item, answer + at, size_t(itemBytes));
        // The code must match first: the stamps of entries[i] would be wrong for another code's
        // minutes.
        bool ok = item.nsid == entries[i].code;
        for (int p = 0; ok && p < parts; ++p)
            ok = part_fits(item.parts[p], p, bytes);
        if (!ok) {
            qDebug() << "FenXingThread::store_zonghe_answer() item refused, nsid=" << item.nsid;
            ++result.rejected;
            continue;
        }
        qDebug() << "nsid=" << item.nsid << "fenxing_N nlen=" << item.parts[ZONGHE_FENSHI_N].len;
        const QString key8 = QString::number(item.nsid);
        const QByteArray code6 = sid8_to_sid6(key8).toLatin1();

        const std::vector<char> today = payload_record(answer, item.parts[ZONGHE_FENSHI_N], ZONGHE_FENSHI_N);
        // Merged on the stamps that were sent, not on the cache's present ones, because the
        // answer's points begin relative to the sent count: for a count of 31 they begin with
        // point 30.
        merge_fenshi_n(fenshi_key(code6.constData()), entries[i].fenshiNDate, entries[i].fenshiNCount,
                       *reinterpret_cast<const FENSHI_DATA *>(today.data()));
        if (item.parts[ZONGHE_FENSHI_Y].len > 0) {
            const std::vector<char> y = payload_record(answer, item.parts[ZONGHE_FENSHI_Y], ZONGHE_FENSHI_Y);
            store_fenshi(code6.constData(), reinterpret_cast<const FENSHI_DATA *>(y.data()), CTL_FENSHI_Y);
        }
        if (item.parts[ZONGHE_SHIJIANMIDU].len != 0) {
            const std::vector<char> h = payload_record(answer, item.parts[ZONGHE_SHIJIANMIDU], ZONGHE_SHIJIANMIDU);
            store_shijianmidu_his(key8, reinterpret_cast<const SHIJIANMIDU_HIS_DATA *>(h.data()));
        }
        if (item.parts[ZONGHE_JIANGENZHENGFANG].len != 0) {
            const std::vector<char> h =
                payload_record(answer, item.parts[ZONGHE_JIANGENZHENGFANG], ZONGHE_JIANGENZHENGFANG);
            store_jiangenzhengfang_his(key8, reinterpret_cast<const JIANGENZHENGFANG_HIS_DATA *>(h.data()));
        }
        if (parts == 5 && item.parts[ZONGHE_DAYLINE].len != 0) {
            const std::vector<char> d = payload_record(answer, item.parts[ZONGHE_DAYLINE], ZONGHE_DAYLINE);
            QString key = key8;
            store_dayline(key, reinterpret_cast<const DAYLINE_BLOCK *>(d.data()));
        }
        // Counts items handed on. The results of the stores are not looked at, so an item whose
        // record a cache refuses still counts here.
        ++result.stored;
    }
    return result;
}
