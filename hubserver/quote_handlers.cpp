// CTL_NEW_DATA and CTL_NEW_DATA_LIST: five-level quotes of the synthetic market at the server's
// local time, dated today.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "market.h"
#include "quotes.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Up and Down carry no price of their own: hub_quote works the limit out from the previous close
// on each request. Only Price reads the number stored beside it.
enum class Pin { Price, Up, Down };
struct Pinned {
    Pin pin;
    double price;
};

// Guards both maps below. It is not recursive, so hub_quote and answering_code must not be called
// while it is held.
std::mutex g_pin_mutex;
QHash<QByteArray, Pinned> g_pins;
QHash<QByteArray, QByteArray> g_answer_as;  // code -> the code whose quote answers for it

// Zero, negative and NaN prices all become 0, which also marks an empty order-book level. Rounding
// keeps a product that lands just under a whole number from losing a unit.
uint32_t scaled(double price) { return price > 0 ? uint32_t(std::llround(price * PRICE_SCALE)) : 0u; }

double on_tick(double price, double tick) { return std::round(price / tick) * tick; }

// Share of the trading session passed at t: 0 before 9:30, 1 from 15:00, the lunch break flat.
double session_share(const QTime &t)
{
    const int s = t.msecsSinceStartOfDay() / 1000;
    // Seconds since midnight. At 13:30 the morning's 7200 plus 1800 gives 9000 of 14400, a share
    // of 0.625.
    const int am0 = 9 * 3600 + 30 * 60, am1 = 11 * 3600 + 30 * 60, pm0 = 13 * 3600, pm1 = 15 * 3600;
    double done;
    if (s <= am0)
        done = 0;
    else if (s <= am1)
        done = s - am0;
    else if (s <= pm0)
        done = am1 - am0;
    else if (s <= pm1)
        done = (am1 - am0) + (s - pm0);
    else
        done = 4 * 3600;
    return done / (4.0 * 3600.0);
}

// The result is a fraction of the previous close. Indices would get 0.10 too, so the caller leaves
// them out.
double limit_rate(const Security &s)
{
    if (s.kind == SecKind::ChiNext || s.code.startsWith("688"))
        return 0.20;
    return 0.10;
}

}  // namespace

bool hub_quote(const QByteArray &code6, const QDateTime &now, NEW_DATA *out)
{
    // Cleared before the lookup, so an unknown code leaves a zero record rather than stale memory.
    std::memset(out, 0, sizeof *out);
    const Market &m = hub_market();
    const int i = m.index_of_code(code6);
    if (i < 0)
        return false;
    const Security &s = m.security(i);
    // Oldest first: today is at the back and the previous day at the front. A security with a
    // single bar takes today's open as its previous close.
    const std::vector<DayBar> bars = m.recent_bars(i, 2);
    const DayBar &day = bars.back();
    const double tick = Market::tick(s.kind);
    const double pc = bars.size() > 1 ? bars.front().close : day.open;

    // open -> low -> high -> close on a rising day, open -> high -> low -> close on a falling one
    const bool rising = day.close >= day.open;
    const double path[4] = {day.open, rising ? day.low : day.high, rising ? day.high : day.low, day.close};
    // Each of the three legs takes a third of the session. A share of 0.625 gives f = 1.875: leg
    // 1, seven eighths of the way along. At the close f is 3, and the cap at 2 makes that the end
    // of the last leg instead of reading past path.
    const double f = session_share(now.time()) * 3.0;
    const int leg = std::min(2, int(f));
    double price = path[leg] + (path[leg + 1] - path[leg]) * (f - leg);
    double high = std::max(double(day.open), price), low = std::min(double(day.open), price);
    // Only turning points already passed count, so the day's extremes widen as the session goes on
    // and don't reveal later prices.
    for (int k = 1; k <= leg; ++k) {
        high = std::max(high, path[k]);
        low = std::min(low, path[k]);
    }

    // Zero means no limit and switches off the level checks below. With a previous close of 10.03,
    // a tick of 0.01 and a rate of 0.10, the limits are 11.03 and 9.03.
    double limit_up = 0, limit_down = 0;
    if (s.kind != SecKind::Index) {
        limit_up = on_tick(pc * (1.0 + limit_rate(s)), tick);
        limit_down = on_tick(pc * (1.0 - limit_rate(s)), tick);
    }
    Pin pin = Pin::Price;
    bool pinned = false;
    {
        // A pin replaces the walked price, so the limits must be known by now.
        std::lock_guard<std::mutex> lk(g_pin_mutex);
        auto it = g_pins.constFind(code6);
        if (it != g_pins.cend()) {
            pinned = true;
            pin = it->pin;
            price = it->pin == Pin::Up ? limit_up : it->pin == Pin::Down ? limit_down : it->price;
        }
    }
    price = on_tick(price, tick);
    // Repeated after pinning and rounding, so the price never lies outside the day's range.
    high = std::max(high, price);
    low = std::min(low, price);

    // Decimal digits as HHMMSSmmm: 13:30:05.250 becomes 133005250.
    out->time = now.time().hour() * 10000000 + now.time().minute() * 100000 + now.time().second() * 1000 +
                now.time().msec();
    out->date = now.date().year() * 10000 + now.date().month() * 100 + now.date().day();
    out->pre_close = scaled(pc);
    out->open = scaled(day.open);
    out->high = scaled(high);
    out->low = scaled(low);
    out->price = scaled(price);
    out->limit_up = scaled(limit_up);
    out->limit_down = scaled(limit_down);
    for (int k = 0; k < 5; ++k) {
        // The first bid sits at the price itself and the first ask one tick above it.
        const double ask = price + (k + 1) * tick, bid = price - k * tick;
        // nothing offered above the limit-up price, nothing bid below the limit-down price
        const bool sealed_up = pinned && pin == Pin::Up, sealed_down = pinned && pin == Pin::Down;
        // The half tick absorbs floating-point error, so a level exactly at the limit stays. With
        // a price of 11.02 and a limit of 11.03, the first ask remains and the other four are 0.
        out->ask[k] = (sealed_up || (limit_up > 0 && ask > limit_up + tick / 2)) ? 0 : scaled(ask);
        out->bid[k] = (sealed_down || (limit_down > 0 && bid < limit_down - tick / 2)) ? 0 : scaled(bid);
    }
    std::memcpy(out->code, s.code.constData(), size_t(std::min<int>(s.code.size(), 63)));
    return true;
}

bool hub_pin_quote(const QByteArray &code6, const QByteArray &what)
{
    if (hub_market().index_of_code(code6) < 0)
        return false;
    std::lock_guard<std::mutex> lk(g_pin_mutex);
    if (what == "off") {
        g_pins.remove(code6);
    } else if (what == "up") {
        g_pins.insert(code6, {Pin::Up, 0});
    } else if (what == "down") {
        g_pins.insert(code6, {Pin::Down, 0});
    } else {
        bool ok = false;
        const double v = what.toDouble(&ok);
        // Written as !(v > 0) so that NaN is refused as well. A refused value leaves an earlier
        // pin in place.
        if (!ok || !(v > 0) || v > 400000)
            return false;
        g_pins.insert(code6, {Pin::Price, v});
    }
    return true;
}

// The redirection is one step: if A answers as B and B as C, A still gets B's quote. That quote
// has B's pin and B's code in the record.
bool hub_answer_as(const QByteArray &code6, const QByteArray &other6)
{
    const Market &m = hub_market();
    if (m.index_of_code(code6) < 0 || (other6 != "off" && m.index_of_code(other6) < 0))
        return false;
    std::lock_guard<std::mutex> lk(g_pin_mutex);
    if (other6 == "off")
        g_answer_as.remove(code6);
    else
        g_answer_as.insert(code6, other6);
    return true;
}

namespace {

// Restores the leading zeros a number loses: 1 becomes "000001".
QByteArray code_text(int32_t code) { return QByteArray::number(code).rightJustified(6, '0'); }

QByteArray answering_code(const QByteArray &code6)
{
    std::lock_guard<std::mutex> lk(g_pin_mutex);
    return g_answer_as.value(code6, code6);
}

}  // namespace

HUB_HANDLER(CTL_NEW_DATA)
{
    (void)session;
    if (request.data.size() < 4)
        return HubAnswer::fail();
    const int32_t code = qFromLittleEndian<qint32>(request.data.constData());
    QByteArray answer(int(sizeof(NEW_DATA)), '\0');
    NEW_DATA q;
    // An unknown or out-of-range code still gets a successful answer, holding the zero record.
    if (code > 0 && code <= 999999 && hub_quote(answering_code(code_text(code)), QDateTime::currentDateTime(), &q))
        std::memcpy(answer.data(), &q, sizeof q);
    return HubAnswer::ok(answer);
}

HUB_HANDLER(CTL_NEW_DATA_LIST)
{
    (void)session;
    // Covers the whole request array, so the loop can read each entry without its own check.
    if (request.data.size() < NEW_DATA_LIST_REQ_BYTES)
        return HubAnswer::fail();
    QByteArray answer(NEW_DATA_LIST_ANSWER_BYTES, '\0');
    // Taken once, so all records in the answer carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    // Counts records written, not codes read: if the second of three codes is unknown, the third
    // goes into slot 1 and the unused slots stay zero.
    int n = 0;
    for (int k = 0; k < NEW_DATA_LIST_COUNT; ++k) {
        const int32_t code = qFromLittleEndian<qint32>(request.data.constData() + k * int(sizeof(NEW_DATA_REQ)));
        NEW_DATA q;
        // unknown codes are left out: a zero record would end the client's list
        if (code > 0 && code <= 999999 && hub_quote(code_text(code), now, &q))
            std::memcpy(answer.data() + (n++) * int(sizeof(NEW_DATA)), &q, sizeof q);
    }
    return HubAnswer::ok(answer);
}
