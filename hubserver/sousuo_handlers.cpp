// The screening lists, from the synthetic market:
//  - mean turns red (135): stocks whose close rose above its 5-day mean today, with the close's
//    distance from its 5/20/60/120-day means as the four rates;
//  - turning angle (137): the same stocks with the slope angles of the 5- and 20-day means over
//    three days; a stock whose 5-day mean still falls is marked not shown;
//  - turns red with volume (138): stocks that rose today on more than their 5-day volume, with
//    the close against its 5/10/20-day means (SM) and the volume against its means (YM);
//  - turning points (142): every stock and fund with its 10-day gain and the days of the five
//    around today that are turning points (the two past days where the close was a local high or
//    low, the others forecast), with yesterday's close as the reference of today's gain;
//  - latest prices (141): every security's close today, keyed by its market key's number.
#include "bar_means.h"
#include "ctl_codes.h"
#include "hub_handler.h"
#include "market.h"
#include "records/sousuo.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int DAYS = 121;
constexpr int32_t CLOSE_TIME = 150000;

struct Tables {
    QByteArray junzhifanhong{int(sizeof(JUNZHIFANHONG_DATA)) * JUNZHIFANHONG_COUNT, '\0'};
    QByteArray zhuanxiangjiao{int(sizeof(ZHUANXIANGJIAO_DATA)) * ZHUANXIANGJIAO_COUNT, '\0'};
    QByteArray fanhongliang{int(sizeof(FANHONGLIANG_DATA)) * FANHONGLIANG_COUNT, '\0'};
    QByteArray zhuanjiao{int(sizeof(ZHUANJIAO_DATA)) * ZHUANJIAO_COUNT, '\0'};
    QByteArray zuixinjia{int(sizeof(ZUIXINJIA_DATA)) * ZUIXINJIA_COUNT, '\0'};
};

float pct(double value, double base) { return base > 0 ? float((value / base - 1.0) * 100.0) : 0.0f; }

// Slope of a mean over three days as an angle in degrees (one percent a day is 45 degrees).
float angle(double now, double before)
{
    return before > 0 ? float(std::atan((now / before - 1.0) * 100.0 / 3.0) * 180.0 / M_PI) : 0.0f;
}

// A forecast flag that looks random but is the same on every call: 1 for about one day in five.
int32_t forecast_turn(const QByteArray &key, int day, quint32 seed)
{
    const QByteArray h = QCryptographicHash::hash(key + char('0' + day) + QByteArray::number(seed),
                                                  QCryptographicHash::Md5);
    return quint8(h[0]) % 5 == 0 ? 1 : 0;
}

bool local_extreme(const std::vector<DayBar> &b, size_t at)
{
    const float c = b[at].close, before = b[at - 1].close, after = b[at + 1].close;
    return (c > before && c > after) || (c < before && c < after);
}

void copy_key(char *field, const QByteArray &key) { std::memcpy(field, key.constData(), size_t(key.size())); }

Tables build(const Market &m)
{
    Tables t;
    auto *jz = reinterpret_cast<JUNZHIFANHONG_DATA *>(t.junzhifanhong.data());
    auto *jx = reinterpret_cast<ZHUANXIANGJIAO_DATA *>(t.zhuanxiangjiao.data());
    auto *fl = reinterpret_cast<FANHONGLIANG_DATA *>(t.fanhongliang.data());
    auto *zj = reinterpret_cast<ZHUANJIAO_DATA *>(t.zhuanjiao.data());
    auto *zx = reinterpret_cast<ZUIXINJIA_DATA *>(t.zuixinjia.data());
    int njz = 0, nfl = 0, nzj = 0, nzx = 0;
    const int32_t today = m.today_int();

    for (int i = 0; i < m.count(); ++i) {
        const Security &s = m.security(i);
        const std::vector<DayBar> b = m.recent_bars(i, DAYS);
        const size_t last = b.size() - 1;
        const DayBar &bar = b[last];
        if (nzx < ZUIXINJIA_COUNT)
            zx[nzx++] = ZUIXINJIA_DATA{s.key.toInt(), bar.close};
        if (s.kind == SecKind::Index || m.listed_days(i) < 12)
            continue;

        if (nzj < ZHUANJIAO_COUNT) {
            ZHUANJIAO_DATA &r = zj[nzj++];
            copy_key(r.code, s.key);
            r.gain10 = pct(bar.close, b[last - 10].close);
            r.turn[0] = local_extreme(b, last - 2) ? 1 : 0;
            r.turn[1] = local_extreme(b, last - 1) ? 1 : 0;
            for (int d = 2; d < 5; ++d)
                r.turn[d] = forecast_turn(s.key, d, m.seed());
            r.ref_price = b[last - 1].close;
        }
        if (s.kind == SecKind::Fund)
            continue;

        const double ma5 = mean_close(b, last, 5), ma5_before = mean_close(b, last - 1, 5);
        if (bar.close > ma5 && b[last - 1].close <= ma5_before && njz < JUNZHIFANHONG_COUNT) {
            JUNZHIFANHONG_DATA head{};
            copy_key(head.code, s.key);
            head.day_rate = pct(bar.close, ma5);
            head.week_rate = pct(bar.close, mean_close(b, last, 20));
            head.month_rate = pct(bar.close, mean_close(b, last, 60));
            head.quarter_rate = pct(bar.close, mean_close(b, last, 120));
            head.price = bar.close;
            head.time = CLOSE_TIME;
            head.date = today;
            jz[njz] = head;
            ZHUANXIANGJIAO_DATA &a = jx[njz];
            a.head = head;
            a.pho1 = angle(ma5, mean_close(b, last - 3, 5));
            a.phi1 = angle(mean_close(b, last, 20), mean_close(b, last - 3, 20));
            a.shown = a.pho1 > 0 ? 1 : 0;
            ++njz;
        }

        const double vol5 = mean_volume(b, last - 1, 5);
        if (bar.close > b[last - 1].close && double(bar.volume) > vol5 && nfl < FANHONGLIANG_COUNT) {
            FANHONGLIANG_DATA &r = fl[nfl++];
            copy_key(r.code, s.key);
            r.price = bar.close;
            r.time = CLOSE_TIME;
            r.date = today;
            const size_t windows[3] = {5, 10, 20};
            for (int k = 0; k < 3; ++k) {
                const bool above = bar.close > mean_close(b, last, windows[k]);
                const bool busy = double(bar.volume) > mean_volume(b, last - 1, windows[k]);
                r.sm[k] = FANHONG_MARK{above ? 1 : -1, busy ? 1 : -1};
                r.ym[k] = FANHONG_MARK{busy ? 1 : -1, above ? 1 : -1};
            }
        }
    }
    return t;
}

const Tables &tables()
{
    static const Tables t = build(hub_market());
    return t;
}

}  // namespace

HUB_HANDLER(CTL_SOUSUO_1)
{
    if (!request.data.isEmpty())
        return HubAnswer::fail();
    return HubAnswer::ok(tables().junzhifanhong);
}

HUB_HANDLER(CTL_SOUSUO_3)
{
    if (!request.data.isEmpty())
        return HubAnswer::fail();
    return HubAnswer::ok(tables().zhuanxiangjiao);
}

HUB_HANDLER(CTL_SOUSUO_2)
{
    if (!request.data.isEmpty())
        return HubAnswer::fail();
    return HubAnswer::ok(tables().fanhongliang);
}

// The request is the client's first record; the answer is the whole list whatever it holds.
HUB_HANDLER(CTL_SOUSUO_4)
{
    if (request.data.size() != int(sizeof(ZHUANJIAO_DATA)))
        return HubAnswer::fail();
    return HubAnswer::ok(tables().zhuanjiao);
}

HUB_HANDLER(CTL_SOUSUO_5)
{
    if (!request.data.isEmpty())
        return HubAnswer::fail();
    return HubAnswer::ok(tables().zuixinjia);
}
