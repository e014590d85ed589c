// The Gann-square lists: today's levels of every security and one security's 300-day history,
// computed from the synthetic market, so a stock's price and dates agree with every other list.
// A level is the angle of a price on the square of nine, (sqrt(price) x 180 - 225) mod 360, in
// tenths of a degree from 0.1 to 360.0; phi/pho k are the angles of the lowest low and highest
// high of the last 3, 5, 10, 20 and 60 days; high and low are the 20-day extremes; step is the
// day's move of the close's angle in whole degrees.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "market.h"
#include "records/jiangenzhengfang.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

float square_angle(double price)
{
    if (!(price > 0))
        return 360.0f;
    double deg = std::fmod(std::sqrt(price) * 180.0 - 225.0, 360.0);
    if (deg < 0)
        deg += 360.0;
    double tenths = std::round(deg * 10.0) / 10.0;
    if (tenths <= 0.0)
        tenths = 360.0;
    return float(tenths);
}

// The day record of bar `at` (an index into the security's bars).
JIANGENZHENGFANG_HIS_DAY day_record(const std::vector<DayBar> &bars, size_t at)
{
    auto extremes = [&bars, at](size_t days, float *lo, float *hi) {
        *lo = bars[at].low;
        *hi = bars[at].high;
        for (size_t k = at + 1 - std::min(days, at + 1); k <= at; ++k) {
            *lo = std::min(*lo, bars[k].low);
            *hi = std::max(*hi, bars[k].high);
        }
    };
    JIANGENZHENGFANG_HIS_DAY d;
    std::memset(&d, 0, sizeof d);
    d.price = bars[at].close;
    const size_t windows[5] = {3, 5, 10, 20, 60};
    float *inner[5] = {&d.phi1, &d.phi2, &d.phi3, &d.phi4, &d.phi5};
    float *outer[5] = {&d.pho1, &d.pho2, &d.pho3, &d.pho4, &d.pho5};
    for (int k = 0; k < 5; ++k) {
        float lo, hi;
        extremes(windows[k], &lo, &hi);
        *inner[k] = square_angle(lo);
        *outer[k] = square_angle(hi);
    }
    extremes(20, &d.low, &d.high);
    d.date = bars[at].date;
    const double before = at > 0 ? square_angle(bars[at - 1].close) : square_angle(bars[at].close);
    d.step = int32_t(std::lround(std::fabs(square_angle(bars[at].close) - before))) % 10;
    return d;
}

void set_code(char (&field)[LIST_CODE_BYTES], const QByteArray &key)
{
    std::memcpy(field, key.constData(), size_t(std::min(key.size(), LIST_CODE_BYTES - 1)));
}

const QByteArray &today_table()
{
    static const QByteArray table = [] {
        const Market &m = hub_market();
        QByteArray bytes(JIANGENZHENGFANG_TODAY_BYTES, '\0');
        auto *recs = reinterpret_cast<JIANGENZHENGFANG_DATA *>(bytes.data());
        for (int i = 0; i < std::min(m.count(), LIST_TODAY_RECORDS); ++i) {
            const std::vector<DayBar> &bars = m.bars(i);
            set_code(recs[i].code, m.security(i).key);
            recs[i].day = day_record(bars, bars.size() - 1);
        }
        return bytes;
    }();
    return table;
}

bool is_date(int32_t v)
{
    const int y = v / 10000, mo = v / 100 % 100, d = v % 100;
    return y >= 1990 && y <= 2100 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31;
}

}  // namespace

HUB_HANDLER(CTL_JIANGENZHENGFANG_TODAY)
{
    if (request.data.size() != int(sizeof(JIANGENZHENGFANG_DATA)))
        return HubAnswer::fail();
    return HubAnswer::ok(today_table());
}

// The request names the security (its market key at offset 0) and the first date of the
// history the client holds (0: none). The answer is always the whole history, newest day first:
// the client replaces its copy with it, and a client whose first date is the newest one gets the
// same bytes again. An unknown security or a stamp that is not a date is refused.
HUB_HANDLER(CTL_JIANGENZHENGFANG_HIS)
{
    if (request.data.size() != int(sizeof(JIANGENZHENGFANG_DATA)))
        return HubAnswer::fail();
    const char *text = request.data.constData();
    const QByteArray key(text, int(strnlen(text, LIST_CODE_BYTES)));
    int32_t stamp;
    std::memcpy(&stamp, text + JIANGENZHENGFANG_STAMP_OFFSET, sizeof stamp);
    if (stamp != 0 && !is_date(stamp))
        return HubAnswer::fail();
    const Market &m = hub_market();
    const int i = m.index_of_key(key);
    if (i < 0)
        return HubAnswer::fail();

    QByteArray bytes(int(sizeof(JIANGENZHENGFANG_HIS_DATA)), '\0');
    auto *his = reinterpret_cast<JIANGENZHENGFANG_HIS_DATA *>(bytes.data());
    set_code(his->code, m.security(i).key);
    const std::vector<DayBar> &bars = m.bars(i);
    for (int day = 0; day < LIST_HIS_DAYS && size_t(day) < bars.size(); ++day)
        his->days[day] = day_record(bars, bars.size() - 1 - size_t(day));
    return HubAnswer::ok(bytes);
}
