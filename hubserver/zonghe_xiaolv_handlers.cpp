// The turning-point composite, computed from the synthetic market. Every one of the last 250
// trading days is a buy date; on it each of six turning models picks the stocks whose last bars
// show its pattern (at most 1200 per model, in key order) and buys them at that day's close.
// A model's gain on a later day is the mean gain of its picks since their buy price; an index's
// gain is its own move since the buy date. The today list holds every buy date, newest first,
// with the gains at the last day; a history holds the same buy date day by day with the picks.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "market.h"
#include "records/zonghe_xiaolv.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int LOOKBACK = 5;  // bars before a buy date that the patterns read

// The index securities of the six benchmark slots; the last slot, the young Shenzhen stocks,
// is the mean of the newest ChiNext listings instead.
const char *const kIndexKeys[ZONGHE_INDEXES - 1] = {"10000001", "20399001", "20399300", "20399005", "20399006"};
constexpr int YOUNG_STOCKS = 50;

bool is_stock(SecKind k) { return k == SecKind::ShStock || k == SecKind::SzStock || k == SecKind::ChiNext; }

// Whether model m picks the stock on bar t (t >= LOOKBACK).
bool picks(int m, const std::vector<DayBar> &b, size_t t)
{
    auto c = [&b, t](size_t back) { return b[t - back].close; };
    const bool upToday = c(0) > c(1), upYesterday = c(1) > c(2), upBefore = c(2) > c(3);
    const bool turnedYesterday = upYesterday && c(2) < c(3);
    const bool turnedBefore = upBefore && c(3) < c(4);
    const bool yang = b[t].close > b[t].open;
    switch (m) {
    case 0: {  // turned yesterday, above the high of the days before
        float hi = 0;
        for (size_t k = 1; k <= LOOKBACK; ++k)
            hi = std::max(hi, b[t - k].high);
        return turnedYesterday && c(0) > hi;
    }
    case 1: return !upToday && !upYesterday && b[t].low > b[t - 1].low;  // may turn tomorrow
    case 2: return !upBefore && !upYesterday && upToday && yang;           // turned up today
    case 3: return upBefore && upYesterday && !upToday;                    // turned down today
    case 4: return turnedYesterday && yang;
    case 5: return turnedBefore && yang;
    default: return false;
    }
}

float gain(float from, float to) { return from > 0 ? (to / from - 1.0f) * 100.0f : 0.0f; }

struct Composite {
    const Market &m;
    std::vector<int32_t> dates;  // the market's trading days
    int first;                   // index into dates of the oldest buy date
    std::vector<int> indexes;    // securities of the first five benchmark slots
    std::vector<int> young;      // the young stocks of the last slot

    explicit Composite(const Market &market) : m(market), dates(market.dates())
    {
        first = std::max(LOOKBACK, int(dates.size()) - ZONGHE_TODAY_RECORDS);
        for (const char *k : kIndexKeys)
            indexes.push_back(m.index_of_key(k));
        for (int i = m.count() - 1; i >= 0 && int(young.size()) < YOUNG_STOCKS; --i)
            if (m.security(i).kind == SecKind::ChiNext)
                young.push_back(i);
    }

    int days() const { return int(dates.size()); }

    // The benchmark gains of day d since buy day t.
    void indexGains(int t, int d, float *out, const std::vector<std::vector<DayBar>> &idxBars,
                    const std::vector<std::vector<DayBar>> &youngBars) const
    {
        for (size_t s = 0; s < indexes.size(); ++s)
            out[s] = idxBars[s].empty() ? 0.0f : gain(idxBars[s][size_t(t)].close, idxBars[s][size_t(d)].close);
        double sum = 0;
        for (const auto &b : youngBars)
            sum += gain(b[size_t(t)].close, b[size_t(d)].close);
        out[ZONGHE_INDEXES - 1] = youngBars.empty() ? 0.0f : float(sum / double(youngBars.size()));
    }

    void benchBars(std::vector<std::vector<DayBar>> *idx, std::vector<std::vector<DayBar>> *yb) const
    {
        for (int i : indexes)
            idx->push_back(i >= 0 ? m.bars(i) : std::vector<DayBar>());
        for (int i : young)
            yb->push_back(m.bars(i));
    }

    // The whole history of buy day t.
    QByteArray history(int t) const
    {
        QByteArray bytes(int(sizeof(ZONGHE_XIAOLV_HIS_DATA)), '\0');
        auto *h = reinterpret_cast<ZONGHE_XIAOLV_HIS_DATA *>(bytes.data());
        const int n = std::min(ZONGHE_HIS_DAYS, days() - t);
        h->key = dates[size_t(t)];
        h->dayCount = n;
        std::vector<double> sums(size_t(ZONGHE_MODELS) * size_t(n), 0.0);
        for (int i = 0; i < m.count(); ++i) {
            if (!is_stock(m.security(i).kind))
                continue;
            const std::vector<DayBar> b = m.bars(i);
            for (int model = 0; model < ZONGHE_MODELS; ++model) {
                if (h->geguCount[model] >= ZONGHE_GEGU_MAX || !picks(model, b, size_t(t)))
                    continue;
                ZONGHE_XIAOLV_GEGU_DATA &g = h->gegu[model][h->geguCount[model]++];
                g.sid = m.security(i).key.toInt();
                g.close = b[size_t(t) - 1].close;
                g.buyPrice = b[size_t(t)].close;
                g.latest = b.back().close;
                g.sumGain = gain(g.buyPrice, g.latest);
                for (int d = 0; d < n; ++d)
                    sums[size_t(model * n + d)] += double(gain(g.buyPrice, b[size_t(t + d)].close));
            }
        }
        std::vector<std::vector<DayBar>> idx, yb;
        benchBars(&idx, &yb);
        for (int d = 0; d < n; ++d) {
            ZONGHE_XIAOLV_HIS_DAY &day = h->days[d];
            for (int model = 0; model < ZONGHE_MODELS; ++model) {
                const int c = h->geguCount[model];
                day.modelGain[model] = c > 0 ? float(sums[size_t(model * n + d)] / c) : 0.0f;
            }
            indexGains(t, t + d, day.indexGain, idx, yb);
            day.date = dates[size_t(t + d)];
        }
        return bytes;
    }

    // Every buy date, newest first, with its gains at the last day: the last day record of its
    // history, summed in the same order so both agree to the bit.
    QByteArray todayList() const
    {
        const int last = days() - 1;
        const int buyDays = days() - first;
        std::vector<int32_t> counts(size_t(buyDays) * ZONGHE_MODELS, 0);
        std::vector<double> sums(size_t(buyDays) * ZONGHE_MODELS, 0.0);
        for (int i = 0; i < m.count(); ++i) {
            if (!is_stock(m.security(i).kind))
                continue;
            const std::vector<DayBar> b = m.bars(i);
            for (int t = first; t <= last; ++t) {
                for (int model = 0; model < ZONGHE_MODELS; ++model) {
                    const size_t at = size_t(t - first) * ZONGHE_MODELS + size_t(model);
                    if (counts[at] >= ZONGHE_GEGU_MAX || !picks(model, b, size_t(t)))
                        continue;
                    ++counts[at];
                    // The gain on the history's last day, which is the market's last day
                    // unless the history is cut at 250 days.
                    const int end = std::min(last, t + ZONGHE_HIS_DAYS - 1);
                    sums[at] += double(gain(b[size_t(t)].close, b[size_t(end)].close));
                }
            }
        }
        std::vector<std::vector<DayBar>> idx, yb;
        benchBars(&idx, &yb);
        QByteArray bytes(ZONGHE_TODAY_BYTES, '\0');
        auto *recs = reinterpret_cast<ZONGHE_XIAOLV_DATA *>(bytes.data());
        int r = 0;
        for (int t = last; t >= first && r < ZONGHE_TODAY_RECORDS; --t, ++r) {
            const int end = std::min(last, t + ZONGHE_HIS_DAYS - 1);
            ZONGHE_XIAOLV_DATA &rec = recs[r];
            rec.buyDate = dates[size_t(t)];
            for (int model = 0; model < ZONGHE_MODELS; ++model) {
                const size_t at = size_t(t - first) * ZONGHE_MODELS + size_t(model);
                rec.count[model] = counts[at];
                rec.day.modelGain[model] = counts[at] > 0 ? float(sums[at] / counts[at]) : 0.0f;
            }
            indexGains(t, end, rec.day.indexGain, idx, yb);
            rec.day.date = dates[size_t(end)];
        }
        return bytes;
    }

    int dayIndex(int32_t date) const
    {
        const auto it = std::lower_bound(dates.begin() + first, dates.end(), date);
        return it != dates.end() && *it == date ? int(it - dates.begin()) : -1;
    }
};

const Composite &composite()
{
    static const Composite c(hub_market());
    return c;
}

}  // namespace

HUB_HANDLER(CTL_ZONGHE_XIAOLV_TODAY)
{
    if (!request.data.isEmpty())
        return HubAnswer::fail();
    static const QByteArray list = composite().todayList();
    return HubAnswer::ok(list);
}

// The request carries the buy date at offset 0 (the rest is what the client holds; the answer
// is always the whole history). A date that is not a buy date is refused.
HUB_HANDLER(CTL_ZONGHE_XIAOLV_HIS)
{
    if (request.data.size() != int(sizeof(ZONGHE_XIAOLV_DATA)))
        return HubAnswer::fail();
    int32_t key;
    std::memcpy(&key, request.data.constData(), sizeof key);
    const int t = composite().dayIndex(key);
    if (t < 0)
        return HubAnswer::fail();
    return HubAnswer::ok(composite().history(t));
}
