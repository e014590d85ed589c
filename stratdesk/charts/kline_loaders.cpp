// The two loaders of KLineSeries: they copy what the caches hold for one code (under each
// cache's own lock) and build the bars from the copies.
#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "jiangenzhengfang_family.h"
#include "kline_series.h"
#include "sid_map.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace {

int code_value(const QString &code) { return std::atoi(code.toLatin1().constData()); }

KLINE_DATA raw_day(float open, float high, float low, float close, float volume, float amount, int32_t date)
{
    KLINE_DATA r{};
    r.open = open;
    r.high = high;
    r.low = low;
    r.close = close;
    r.volume = volume;
    r.amount = amount;
    r.date = date;
    return r;
}

}  // namespace

int KLineSeries::loadDay(QString code, int period)
{
    const bool indexCode = is_index_code(code_value(code));
    const QString key = code.size() == 6 ? sid6_to_sid8(code) : code;
    const QByteArray keyText = key.toLatin1();

    auto block = std::make_unique<DAYLINE_BLOCK>();
    std::memset(block.get(), 0, sizeof(DAYLINE_BLOCK));
    lookup_dayline(keyText.constData(), block.get());
    auto today = std::make_unique<FENSHI_DATA>();
    std::memset(today.get(), 0, sizeof(FENSHI_DATA));
    lookup_fenshi_n(code.toLatin1().constData(), today.get());

    // A count the layout does not admit reads as the nearest one it does.
    const int count = std::clamp<int>(block->count, 0, DAYLINE_DAYS_MAX);
    const int32_t last = count > 0 ? block->days[count - 1].date : block->days[0].date;
    lastBarDate = lastCachedDate = last;

    // Room for 200 cached days and today's.
    std::vector<KLINE_DATA> days;
    days.reserve(count + 1);
    for (int i = 0; i < count; ++i) {
        const DAYLINE_DATA &d = block->days[i];
        days.push_back(raw_day(d.open, d.high, d.low, d.close, d.volume, d.amount, d.date));
    }
    // Today's record becomes a candle once the security has traded.
    const FENSHI_HEAD &t = today->head;
    if (last < t.date && t.latest > 0) {
        days.push_back(raw_day(t.open, t.high, t.low, t.latest, t.volume, t.amount, t.date));
        lastBarDate = t.date;
    }

    auto his = std::make_unique<JIANGENZHENGFANG_HIS_DATA>();
    std::memset(his.get(), 0, sizeof(JIANGENZHENGFANG_HIS_DATA));
    lookup_jiangenzhengfang_his(keyText.constData(), his.get());
    buildDays(days, period, indexCode, his.get());
    return 0;
}

int KLineSeries::loadFenShi(QString code)
{
    g_fPreClose = 0;
    const bool indexCode = is_index_code(code_value(code));
    auto today = std::make_unique<FENSHI_DATA>();
    std::memset(today.get(), 0, sizeof(FENSHI_DATA));
    lookup_fenshi_n(code.toLatin1().constData(), today.get());
    const int count = std::clamp<int>(today->head.count, 0, FENSHI_POINTS_MAX);
    g_fPreClose = today->head.preclose;
    buildMinutes(today->points, count, indexCode);
    return 0;
}

void KLineSeries::buildMinutes(const FENSHI_POINT *points, int count, bool indexCode)
{
    count = std::clamp(count, 0, FENSHI_POINTS_MAX);
    FENSHI_POINT grid[240];
    std::memset(grid, 0, sizeof grid);
    int barCount = 0;
    for (int i = 0; i < count; ++i) {
        const int slot = minute_slot(points[i].time);
        if (slot == NO_MINUTE_SLOT)
            continue;
        grid[slot] = points[i];
        barCount = slot + 1;
    }

    // Minutes before the first trade show the first traded price, not a zero that would pull
    // the price scale down to 0.
    int first = 0;
    while (first < barCount && !(grid[first].price > 0))
        ++first;
    if (first < barCount) {
        for (int s = 0; s < first; ++s) {
            FENSHI_POINT &g = grid[s];
            g.high = g.low = g.price = grid[first].price;
            g.time = slot_time(s);
            g.volume = g.amount = 0;
        }
    }
    for (int s = 1; s < 240; ++s)
        if (!(grid[s].price > 0))
            grid[s] = grid[s - 1];

    bars.clear();
    bars.reserve(barCount);
    for (int k = 0; k < barCount; ++k) {
        const FENSHI_POINT &g = grid[k];
        KLINE_DATA bar{};
        bar.high = g.high;
        bar.low = g.low;
        bar.close = g.price;
        const float volume = k > 0 ? g.volume - grid[k - 1].volume : g.volume;
        bar.volume = indexCode ? volume : volume / 100;
        bar.amount = k > 0 ? g.amount - grid[k - 1].amount : g.amount;
        bar.time = g.time;
        bars.push_back(bar);
        calcDayBand(k);
    }
    calcMA();
    calcVolMA1();
    calcVolMA2();
}
