// The resonance list: for every security of the market the change of its close over a day (D),
// a week (W, 5 days), a month (M, 20 days) and a season (S, 60 days), each with a signal from
// -5 to 5 that follows the change (one step per 2 percent, so flat periods give 0); the latest
// close, the market's last day, and the flag set when all four periods move the same way.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "market.h"
#include "records/gongzhen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void period(const std::vector<DayBar> &bars, size_t days, int32_t *signal, float *change)
{
    const float now = bars.back().close;
    const float then = bars[bars.size() - 1 - std::min(days, bars.size() - 1)].close;
    *change = then > 0 ? (now - then) / then * 100.0f : 0.0f;
    *signal = int32_t(std::max(-5.0f, std::min(5.0f, std::trunc(*change / 2.0f))));
}

const QByteArray &gongzhen_table()
{
    static const QByteArray table = [] {
        const Market &m = hub_market();
        QByteArray bytes(GONGZHEN_LIST_BYTES, '\0');
        auto *recs = reinterpret_cast<GONGZHEN_DATA *>(bytes.data());
        for (int i = 0; i < std::min(m.count(), GONGZHEN_COUNT); ++i) {
            const std::vector<DayBar> bars = m.recent_bars(i, 61);
            GONGZHEN_DATA &r = recs[i];
            r.code = m.security(i).key.toInt();
            period(bars, 1, &r.d_signal, &r.d_change);
            period(bars, 5, &r.w_signal, &r.w_change);
            period(bars, 20, &r.m_signal, &r.m_change);
            period(bars, 60, &r.s_signal, &r.s_change);
            r.price = bars.back().close;
            r.date = bars.back().date;
            const int32_t s[4] = {r.d_signal, r.w_signal, r.m_signal, r.s_signal};
            const bool up = std::all_of(s, s + 4, [](int32_t v) { return v > 0; });
            const bool down = std::all_of(s, s + 4, [](int32_t v) { return v < 0; });
            r.flag = up || down ? 1 : 0;
        }
        return bytes;
    }();
    return table;
}

}  // namespace

HUB_HANDLER(CTL_ZHOUQIYINYANGXIAN)
{
    if (!request.data.isEmpty())
        return HubAnswer::fail();
    return HubAnswer::ok(gongzhen_table());
}
