// The engine gauges: for each of the two keys of the request, five fuel-tank and five power
// values of the asked date (0: the market's last day). The values come from the security's own
// bars around that date, spread so that the whole colour scale of the page shows up: fuel from
// below -30 to above 130, power past +-1000 either way. A key the market does not know answers
// with zero fuel values, which the desk shows as full tanks.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "market.h"
#include "records/fadongji.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The fuel and power steps every gauge walks through, offset by the security and the date.
constexpr float FUEL[] = {-45.0f, -22.0f, -6.0f, 18.0f, 47.0f, 76.0f, 104.0f, 115.0f, 129.0f, 146.0f, 0.5f};
constexpr float POWER[] = {-1350.0f, -640.0f, -130.0f, -4.0f, 0.0f, 3.7f, 260.0f, 720.0f, 980.0f, 1420.0f};

void fill_gauge(FADONGJI_GAUGE &g, const Market &m)
{
    const QByteArray key(g.code, int(strnlen(g.code, sizeof g.code)));
    const int i = m.index_of_key(key);
    if (g.date == 0)
        g.date = m.today_int();
    if (i < 0) {
        for (FADONGJI_GAUGE::Column &c : g.columns)
            c = {0.0f, 0.0f};
        return;
    }
    const std::vector<int32_t> &dates = m.dates();
    const auto at = std::upper_bound(dates.begin(), dates.end(), g.date);
    const size_t day = at == dates.begin() ? 0 : size_t(at - dates.begin() - 1);
    const std::vector<DayBar> bars = m.bars(i);
    const DayBar &bar = bars[day];
    // The day's own move nudges each value, so neighbouring days differ a little.
    const float move = bar.open > 0 ? (bar.close - bar.open) / bar.open * 100.0f : 0.0f;
    const size_t shift = size_t(i) * 7u + day * 3u;
    for (size_t c = 0; c < FADONGJI_COLUMNS; ++c) {
        const float fuel = FUEL[(shift + c * 2) % std::size(FUEL)];
        const float power = POWER[(shift + c * 3 + 1) % std::size(POWER)];
        g.columns[c].youxiang = fuel == 0.5f ? fuel : fuel + std::round(move * 10.0f) / 10.0f;
        g.columns[c].gonghao = std::fabs(power) < 10.0f ? power : power + std::round(move * 10.0f);
    }
}

}  // namespace

HUB_HANDLER(CTL_FADONGJI)
{
    if (request.data.size() != int(sizeof(FADONGJI_DATA)))
        return HubAnswer::fail();
    FADONGJI_DATA record;
    std::memcpy(&record, request.data.constData(), sizeof record);
    const Market &m = hub_market();
    for (FADONGJI_GAUGE &g : record.gauges) {
        g.code[sizeof g.code - 1] = '\0';
        fill_gauge(g, m);
    }
    return HubAnswer::ok(QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record)));
}
