/*
 * Joins the turning-point records to their latest prices by numeric code and spreads them over six
 * tables. The price index is built once per call; each record then has to pass the 10-day test and
 * carry a turn flag of 1 before its gain today is worked out, and that gain decides whether it
 * goes beyond table 0.
 */
#include "zhuanjiao_filter.h"

#include "fixed_text.h"
#include "sid_map.h"

namespace {

// Table of each flag of ZHUANJIAO_DATA::turn (two days before ... the day after next).
constexpr int TABLE_OF_TURN[5] = {5, 4, 3, 2, 1};

}  // namespace

QHash<int32_t, float> zuixinjia_index(const ZUIXINJIA_DATA *prices, int count)
{
    QHash<int32_t, float> index;
    if (!prices)
        return index;
    index.reserve(count);
    for (int i = 0; i < count && prices[i].code >= 1; ++i) {
        // QHash::insert would replace an earlier price, so this test is what makes the first entry
        // count.
        if (!index.contains(prices[i].code))
            index.insert(prices[i].code, prices[i].price);
    }
    return index;
}

float zhuanjiao_gain(const ZHUANJIAO_DATA &record, const QHash<int32_t, float> &latest)
{
    if (record.ref_price == 0.0f)
        return 0.0f;
    // Text that is not a number converts to 0, a code the index cannot hold, so the gain is then
    // 0.
    const int32_t code = fixed_bytes(record.code, LIST_CODE_BYTES).toInt();
    const auto it = latest.constFind(code);
    if (it == latest.constEnd())
        return 0.0f;
    // A reference of 10 and a latest price of 10.5 give 5.
    return (it.value() - record.ref_price) / record.ref_price * 100.0f;
}

bool zhuanjiao_passes(int32_t compare, float value, float threshold)
{
    // Any compare value other than ZJ_AT_LEAST means at most.
    return compare == ZJ_AT_LEAST ? value >= threshold : !(value > threshold);
}

ZhuanjiaoTables filter_zhuanjiao(const ZHUANJIAO_DATA *list, int count, const ZUIXINJIA_DATA *prices,
                                 int priceCount, const ZhuanjiaoFilter &filter)
{
    ZhuanjiaoTables tables;
    if (!list)
        return tables;
    const QHash<int32_t, float> latest = zuixinjia_index(prices, priceCount);
    for (int i = 0; i < count; ++i) {
        const ZHUANJIAO_DATA &r = list[i];
        const QByteArray code = fixed_bytes(r.code, LIST_CODE_BYTES);
        if (code.isEmpty())
            break;
        if (!zhuanjiao_passes(filter.compare1, r.gain10, filter.threshold1))
            continue;
        bool near = false;
        for (int32_t flag : r.turn)
            near = near || flag == 1;
        if (!near)
            continue;
        const QString key = QString::fromLatin1(code);
        const ZhuanjiaoRow row{sid8_to_sid6(key), zhuanjiao_gain(r, latest), key};
        tables[0].push_back(row);
        if (!zhuanjiao_passes(filter.compare2, row.gain, filter.threshold2))
            continue;
        // One row can enter several tables: with turn[4] and turn[2] both 1 it goes to tables 1
        // and 3.
        for (int t = 4; t >= 0; --t) {
            if (r.turn[t] == 1)
                tables[size_t(TABLE_OF_TURN[t])].push_back(row);
        }
    }
    return tables;
}
