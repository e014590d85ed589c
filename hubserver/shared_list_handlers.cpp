// The four shared lists (security list, fund list, space gates, pressure and support), built
// from the synthetic market, and their MD5 probes: a probe answers 1 when the client's digest
// differs from the server's copy, else 0.
//
// Faults for tests (settings): lists/fail_fetch = <data code> refuses that list's fetch;
// lists/cut_fetch = <data code> sends half of that list and ends the link (it turns the
// server's "short" switch on, as the command "short on" does; "short off" ends it).
#include "ctl_codes.h"
#include "hub_handler.h"
#include "hub_server.h"
#include "market.h"
#include "records/jijin.h"
#include "records/sid_info.h"
#include "records/yalizhicheng.h"
#include "records/yinlichang.h"
#include "showcase.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum class SharedListId { ModuleSid, Jijin, Yinlichang, Yalizhicheng };

float round_to(double v, float tick) { return float(std::round(v / tick) * tick); }

QByteArray build_module_sid(const Market &m)
{
    QByteArray bytes(int(MODULE_SID_BYTES), '\0');
    auto *recs = reinterpret_cast<SidInfo *>(bytes.data());
    for (int i = 0; i < std::min(m.count(), SID_INFO_COUNT); ++i) {
        const Security &s = m.security(i);
        std::memcpy(recs[i].sid, s.key.constData(), size_t(std::min(s.key.size(), 31)));
        std::memcpy(recs[i].name, s.name_gbk.constData(), size_t(std::min(s.name_gbk.size(), 31)));
    }
    return bytes;
}

QByteArray build_jijin(const Market &m)
{
    QByteArray bytes(int(JIJIN_BYTES), '\0');
    auto *recs = reinterpret_cast<JIJIN_DATA *>(bytes.data());
    int n = 0;
    for (int i = 0; i < m.count() && n < JIJIN_COUNT; ++i) {
        const Security &s = m.security(i);
        if (s.kind != SecKind::Fund)
            continue;
        recs[n].code = s.key.toInt();
        recs[n].kind = s.fund_kind;
        ++n;
    }
    return bytes;
}

// Thirteen gates spread evenly over the last 60 days' range, ascending from B4 (the lowest low)
// over B1 and T1 to T9 (the highest high), so the close lies between two of them.
QByteArray build_yinlichang(const Market &m)
{
    QByteArray bytes(int(YINLICHANG_BYTES), '\0');
    auto *recs = reinterpret_cast<YINLICHANG_DATA *>(bytes.data());
    for (int i = 0; i < std::min(m.count(), YINLICHANG_COUNT); ++i) {
        const Security &s = m.security(i);
        const std::vector<DayBar> bars = m.recent_bars(i, 60);
        const float tick = Market::tick(s.kind);
        float hi = 0, lo = 1e30f;
        for (const DayBar &b : bars) {
            hi = std::max(hi, b.high);
            lo = std::min(lo, b.low);
        }
        double step = std::max(double(tick), (hi - lo) / 12.0);
        YINLICHANG_DATA &r = recs[i];
        std::memcpy(r.code, s.key.constData(), size_t(std::min(s.key.size(), 31)));
        float *levels[] = {&r.B4, &r.B3, &r.B2, &r.B1, &r.T1, &r.T2, &r.T3,
                           &r.T4, &r.T5, &r.T6, &r.T7, &r.T8, &r.T9};
        // The showcase: gates two fifths of today's range apart, the close half a step from B1
        // and T1, so today's line crosses some of them.
        const bool shaped = hub_showcase(m, i);
        const DayBar &today = bars.back();
        if (shaped)
            step = std::max(double(tick), (today.high - today.low) / 2.5);
        for (int k = 0; k < 13; ++k)
            *levels[k] = std::max(tick, shaped ? round_to(today.close + step * (k - 3.5), tick)
                                               : round_to(lo + step * k, tick));
        r.close = bars.back().close;
        r.ddate = m.today_int();
    }
    return bytes;
}

QByteArray build_yalizhicheng(const Market &m)
{
    QByteArray bytes(int(YALIZHICHENG_BYTES), '\0');
    auto *recs = reinterpret_cast<YALIZHICHENG_DATA *>(bytes.data());
    for (int i = 0; i < std::min(m.count(), YALIZHICHENG_COUNT); ++i) {
        const Security &s = m.security(i);
        const std::vector<DayBar> bars = m.recent_bars(i, 30);
        auto extremes = [&bars](size_t days, float *lo, float *hi) {
            *lo = 1e30f;
            *hi = 0;
            for (size_t k = bars.size() - std::min(days, bars.size()); k < bars.size(); ++k) {
                *lo = std::min(*lo, bars[k].low);
                *hi = std::max(*hi, bars[k].high);
            }
        };
        YALIZHICHENG_DATA &r = recs[i];
        std::memcpy(r.code, s.key.constData(), size_t(std::min(s.key.size(), 31)));
        r.price = bars.back().close;
        r.time = 150000;
        r.date = m.today_int();
        extremes(10, &r.zhicheng1, &r.yali1);
        extremes(30, &r.zhicheng2, &r.yali2);
        if (hub_showcase(m, i)) {  // the nearer pair inside today's range
            const DayBar &today = bars.back();
            const float tick = Market::tick(s.kind);
            r.zhicheng1 = round_to(today.low + 0.3 * (today.high - today.low), tick);
            r.yali1 = round_to(today.high - 0.3 * (today.high - today.low), tick);
        }
    }
    return bytes;
}

struct SharedList {
    QByteArray bytes;
    QByteArray md5_hex;  // 32 lowercase hex characters
};

SharedList make(QByteArray bytes)
{
    const QByteArray hex = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    return {std::move(bytes), hex};
}

const SharedList &list_of(SharedListId id)
{
    // Each built on first use.
    switch (id) {
    case SharedListId::ModuleSid: {
        static const SharedList sid = make(build_module_sid(hub_market()));
        return sid;
    }
    case SharedListId::Jijin: {
        static const SharedList jijin = make(build_jijin(hub_market()));
        return jijin;
    }
    case SharedListId::Yinlichang: {
        static const SharedList yinlichang = make(build_yinlichang(hub_market()));
        return yinlichang;
    }
    case SharedListId::Yalizhicheng:
        break;
    }
    static const SharedList yalizhicheng = make(build_yalizhicheng(hub_market()));
    return yalizhicheng;
}

// 1 when the client's 64-byte digest text differs from the server's copy.
HubAnswer probe(SharedListId id, const HubRequest &request)
{
    const QByteArray theirs = request.data.left(64);
    const int end = theirs.indexOf('\0');
    const int32_t changed = (end < 0 ? theirs : theirs.left(end)) != list_of(id).md5_hex ? 1 : 0;
    return HubAnswer::ok(QByteArray(reinterpret_cast<const char *>(&changed), sizeof changed));
}

HubAnswer fetch(SharedListId id, const HubRequest &request)
{
    if (hub_setting(QStringLiteral("lists/fail_fetch")).toInt() == request.code)
        return HubAnswer::fail();
    if (hub_setting(QStringLiteral("lists/cut_fetch")).toInt() == request.code)
        hub_set_short(true);
    return HubAnswer::ok(list_of(id).bytes);
}

}  // namespace

HUB_HANDLER(CTL_MODULE_SID_MD5) { return probe(SharedListId::ModuleSid, request); }
HUB_HANDLER(CTL_JIJIN_MD5) { return probe(SharedListId::Jijin, request); }
HUB_HANDLER(CTL_YINLICHANG_TODAY_MD5) { return probe(SharedListId::Yinlichang, request); }
HUB_HANDLER(CTL_YALIZHICHENG_TODAY_MD5) { return probe(SharedListId::Yalizhicheng, request); }

HUB_HANDLER(CTL_MODULE_SID) { return fetch(SharedListId::ModuleSid, request); }
HUB_HANDLER(CTL_JIJIN) { return fetch(SharedListId::Jijin, request); }
HUB_HANDLER(CTL_YINLICHANG_TODAY_ALL) { return fetch(SharedListId::Yinlichang, request); }
HUB_HANDLER(CTL_YALIZHICHENG_TODAY) { return fetch(SharedListId::Yalizhicheng, request); }
