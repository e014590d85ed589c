// The AK pick list: row r (AK1 .. AK34) holds the five stocks with the largest gain of their
// close over the last r + 1 days, best first, each with the market's last day as its date.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "market.h"
#include "records/ak.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

const QByteArray &ak_table()
{
    // Built on the first request and kept, so later requests get the same bytes.
    static const QByteArray table = [] {
        const Market &m = hub_market();
        std::vector<int> stocks;
        std::vector<std::vector<DayBar>> bars;
        for (int i = 0; i < m.count(); ++i) {
            const SecKind kind = m.security(i).kind;
            if (kind == SecKind::Index || kind == SecKind::Fund)
                continue;
            stocks.push_back(i);
            // One bar more than there are rows, as the last row looks back AK_ROWS days from the
            // newest bar.
            bars.push_back(m.recent_bars(i, AK_ROWS + 1));
        }
        QByteArray bytes(AK_LIST_BYTES, '\0');
        auto *rows = reinterpret_cast<AK_DATA *>(bytes.data());
        std::vector<float> gain(stocks.size());
        std::vector<size_t> order(stocks.size());
        for (int r = 0; r < AK_ROWS; ++r) {
            for (size_t k = 0; k < stocks.size(); ++k) {
                const std::vector<DayBar> &b = bars[k];
                // Of 35 bars, row 0 compares the newest (index 34) with index 33, and row 33
                // compares it with index 0. The index is unsigned, so each history must hold
                // AK_ROWS + 1 bars.
                const float then = b[b.size() - 2 - size_t(r)].close;
                // A ratio, 1.1 for a rise of 10 percent; a stock without a positive old close gets
                // 0.
                gain[k] = then > 0 ? b.back().close / then : 0.0f;
            }
            std::iota(order.begin(), order.end(), size_t(0));
            const size_t n = std::min<size_t>(AK_PICKS, order.size());
            // Only the first n places are sorted, and equal gains go to the lower index so that
            // the order is fixed. With fewer than AK_PICKS stocks the remaining picks stay zero.
            std::partial_sort(order.begin(), order.begin() + long(n), order.end(),
                              [&gain](size_t a, size_t b) { return gain[a] > gain[b] || (gain[a] == gain[b] && a < b); });
            for (size_t p = 0; p < n; ++p) {
                const size_t k = order[p];
                rows[r].picks[p].code = m.security(stocks[k]).key.toInt();
                rows[r].picks[p].date = bars[k].back().date;
            }
        }
        return bytes;
    }();
    return table;
}

}  // namespace

HUB_HANDLER(CTL_AK_LIST)
{
    if (!request.data.isEmpty())
        return HubAnswer::fail();
    return HubAnswer::ok(ak_table());
}
