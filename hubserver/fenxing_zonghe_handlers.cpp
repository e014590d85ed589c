// The batch answers of the fractal views: for each request entry (a code and the stamps of what
// the client holds) an item that points at the payloads the client lacks: today's minutes from
// the last one held on, and the day before, the two list histories and the day line only when
// the client's stamp differs from what the server has. 177 carries the day line, 175 does not.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "intraday.h"
#include "list_histories.h"
#include "records/fenxing_zonghe.h"

#include <cstring>

namespace {

HubAnswer zonghe_answer(const HubRequest &request, int entryBytes, int itemBytes)
{
    const int n = request.data.size() / entryBytes;
    if (n < 1 || n > ZONGHE_CODES_MAX || request.data.size() != n * entryBytes)
        return HubAnswer::fail();
    const bool withDayline = itemBytes >= int(sizeof(ZONGHE_ITEM));
    const Market &m = hub_market();
    QByteArray items(n * itemBytes, '\0');
    QByteArray payloads;
    const int payloadBase = int(sizeof(ZONGHE_HEAD)) + items.size();
    for (int k = 0; k < n; ++k) {
        ZONGHE_ENTRY e;
        std::memset(&e, 0, sizeof e);
        std::memcpy(&e, request.data.constData() + k * entryBytes, size_t(entryBytes));
        if (!withDayline)
            e.daylineDate = -1;
        ZONGHE_ITEM item;
        std::memset(&item, 0, sizeof item);
        item.nsid = e.code;
        const int i = index_of_key_number(m, e.code);
        auto put = [&](ZonghePayload part, const QByteArray &bytes) {
            item.parts[part].len = bytes.size();
            item.parts[part].offset = payloadBase + payloads.size();
            payloads += bytes;
        };
        if (i >= 0) {
            put(ZONGHE_FENSHI_N, fenshi_n_answer(m, i, e.fenshiNDate, e.fenshiNCount));
            const FENSHI_DATA y = intraday_day(m, i, 1, INTRADAY_SLOTS);
            if (e.fenshiYDate != y.head.date)
                put(ZONGHE_FENSHI_Y, QByteArray(reinterpret_cast<const char *>(&y), int(sizeof y)));
            // Both histories begin with today's day.
            if (e.shijianmiduDate != -1 && e.shijianmiduDate != m.today_int())
                put(ZONGHE_SHIJIANMIDU, hub_shijianmidu_history(i));
            if (e.jiangenzhengfangDate != m.today_int())
                put(ZONGHE_JIANGENZHENGFANG, hub_jiangenzhengfang_history(i));
            if (e.daylineDate != -1) {
                const DAYLINE_BLOCK line = dayline_block(m, i);
                if (e.daylineDate != line.days[line.count - 1].date)
                    put(ZONGHE_DAYLINE, QByteArray(reinterpret_cast<const char *>(&line), int(sizeof line)));
            }
        }
        std::memcpy(items.data() + k * itemBytes, &item, size_t(itemBytes));
    }
    ZONGHE_HEAD head{payloadBase + payloads.size(), n};
    return HubAnswer::ok(QByteArray(reinterpret_cast<const char *>(&head), int(sizeof head)) + items + payloads);
}

}  // namespace

HUB_HANDLER(CTL_FENXING_ZONGHE) { return zonghe_answer(request, int(sizeof(ZONGHE_ENTRY)), int(sizeof(ZONGHE_ITEM))); }

HUB_HANDLER(CTL_FENXING_ZONGHE2) { return zonghe_answer(request, ZONGHE2_ENTRY_BYTES, ZONGHE2_ITEM_BYTES); }
