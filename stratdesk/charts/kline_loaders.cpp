// The two loaders of KLineSeries: they copy what the caches hold for one code (under each
// cache's own lock) and build the bars from the copies.
#include "chart_params.h"
#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "jiangenzhengfang_family.h"
#include "kline_series.h"
#include "sid_map.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <mutex>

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

// Everything a day build reads: the code and period, the three cached records as copied and the
// parameters of the passes.
struct KLineSeries::DayInputs {
    QString code;
    int period = 0;
    int32_t params[9] = {};
    DAYLINE_BLOCK block;
    FENSHI_HEAD today;
    JIANGENZHENGFANG_HIS_DATA his;

    bool operator==(const DayInputs &o) const
    {
        return code == o.code && period == o.period && std::memcmp(params, o.params, sizeof params) == 0 &&
               std::memcmp(&block, &o.block, sizeof block) == 0 && std::memcmp(&today, &o.today, sizeof today) == 0 &&
               std::memcmp(&his, &o.his, sizeof his) == 0;
    }
};

namespace {

// The last series loadDay built, for the other panes that load the same code from the same data.
std::mutex g_lastDayMutex;
std::shared_ptr<const KLineSeries> g_lastDay;

}  // namespace

int KLineSeries::loadDay(QString code, int period)
{
    const bool indexCode = is_index_code(code_value(code));
    const QString key = code.size() == 6 ? sid6_to_sid8(code) : code;
    const QByteArray keyText = key.toLatin1();

    auto in = std::make_shared<DayInputs>();
    in->code = code;
    in->period = period;
    const int32_t params[9] = {g_vol_m1, g_vol_m2, g_macd_n1, g_macd_n2, g_macd_n3,
                               g_welog_n, g_welog_p, g_welog_d, g_welog_u};
    std::memcpy(in->params, params, sizeof params);
    std::memset(&in->block, 0, sizeof(DAYLINE_BLOCK));
    lookup_dayline(keyText.constData(), &in->block);
    auto today = std::make_unique<FENSHI_DATA>();
    std::memset(today.get(), 0, sizeof(FENSHI_DATA));
    lookup_fenshi_n(code.toLatin1().constData(), today.get());
    in->today = today->head;
    std::memset(&in->his, 0, sizeof(JIANGENZHENGFANG_HIS_DATA));
    lookup_jiangenzhengfang_his(keyText.constData(), &in->his);

    if (m_dayInputs && *m_dayInputs == *in)
        return 0;
    {
        std::lock_guard<std::mutex> lock(g_lastDayMutex);
        if (g_lastDay && g_lastDay->m_dayInputs && *g_lastDay->m_dayInputs == *in) {
            *this = *g_lastDay;
            return 0;
        }
    }

    const DAYLINE_BLOCK *block = &in->block;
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
    const FENSHI_HEAD &t = in->today;
    if (last < t.date && t.latest > 0) {
        days.push_back(raw_day(t.open, t.high, t.low, t.latest, t.volume, t.amount, t.date));
        lastBarDate = t.date;
    }

    buildDays(days, period, indexCode, &in->his);
    m_dayInputs = std::move(in);

    auto built = std::make_shared<const KLineSeries>(*this);
    std::lock_guard<std::mutex> lock(g_lastDayMutex);
    g_lastDay = std::move(built);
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
    startBuild();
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
