/*
 * Draws the minute path of a trading day from its day bar, and packs minutes or day bars into the
 * records that answers carry. intraday_day() makes the minute data; fenshi_n_answer() cuts it down
 * to the points a client needs, and intraday_minutes_today() says how many of today's points exist
 * yet. The random generator is local to each call, so no state carries over from one call to the
 * next.
 */
#include "intraday.h"

#include "hub_handler.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the result is
// at least 0 and below 1.
double uniform(std::mt19937_64 &rng) { return double(rng() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace

// Slot 45 is 570 + 45 = 615 minutes after midnight, 10:15, and gives 101500.
int32_t intraday_slot_time(int slot)
{
    const int minutes = slot < 120 ? 9 * 60 + 30 + slot : 13 * 60 + (slot - 120);
    return (minutes / 60) * 10000 + (minutes % 60) * 100;
}

FENSHI_DATA intraday_day(const Market &m, int i, int daysBack, int minutes)
{
    FENSHI_DATA rec;
    std::memset(&rec, 0, sizeof rec);
    // One bar more than the day itself, for the previous close. With daysBack 1 three bars are
    // asked for: index 1 is the day and index 0 the day before it.
    const std::vector<DayBar> bars = m.recent_bars(i, daysBack + 2);
    const DayBar &day = bars[bars.size() - 1 - size_t(daysBack)];
    const DayBar &before = bars[bars.size() - 2 - size_t(daysBack)];
    const Security &s = m.security(i);
    const double tick = Market::tick(s.kind);
    minutes = std::clamp(minutes, 1, INTRADAY_SLOTS);

    // Seeded by market, security and date but not by minutes. The whole day is drawn on every call
    // and cut afterwards, so points already sent keep their values as the day grows.
    std::mt19937_64 rng(uint64_t(m.seed()) * 0x9E3779B97F4A7C15ull ^ uint64_t(s.key.toLongLong()) * 31u ^
                        uint64_t(day.date));
    // Anchors: the open at the first minute, the close at the last, the high and the low at two
    // minutes between; a bridge of random steps joins each pair, kept within the day's range.
    int tHigh = 1 + int(uniform(rng) * 238.0);
    int tLow = 1 + int(uniform(rng) * 238.0);
    // Equal times would let one anchor overwrite the other and lose the day's high or low. The
    // shift of 60 stays within 1..238: 119 becomes 179, 120 becomes 60.
    if (tLow == tHigh)
        tLow = tHigh < 120 ? tHigh + 60 : tHigh - 60;
    struct Anchor {
        int t;
        double p;
    };
    std::vector<Anchor> anchors{{0, day.open}, {tHigh, day.high}, {tLow, day.low}, {INTRADAY_SLOTS - 1, day.close}};
    std::sort(anchors.begin(), anchors.end(), [](const Anchor &a, const Anchor &b) { return a.t < b.t; });
    const double noise = std::max(double(day.high - day.low) * 0.06, tick);
    double price[INTRADAY_SLOTS];
    for (size_t k = 0; k + 1 < anchors.size(); ++k) {
        const Anchor a = anchors[k], b = anchors[k + 1];
        const int span = b.t - a.t;
        std::vector<double> walk(size_t(span) + 1, 0.0);
        for (int t = 1; t <= span; ++t)
            walk[size_t(t)] = walk[size_t(t) - 1] + (uniform(rng) - 0.5) * noise;
        for (int t = 0; t <= span; ++t) {
            const double f = span > 0 ? double(t) / span : 0.0;
            // The straight line from a to b plus the walk, less a growing share of the walk's
            // final value. At f = 0 this is a.p and at f = 1 it is b.p, whatever the random steps
            // were.
            const double p = a.p + (b.p - a.p) * f + walk[size_t(t)] - walk[size_t(span)] * f;
            price[a.t + t] = std::clamp(std::round(p / tick) * tick, double(day.low), double(day.high));
        }
    }
    // Rounding to ticks may have moved the anchors slightly; this puts the bar's exact prices
    // back.
    for (const Anchor &a : anchors)
        price[a.t] = a.p;

    // Volume: heavier at the open and the close.
    double weight[INTRADAY_SLOTS], total = 0;
    for (int t = 0; t < INTRADAY_SLOTS; ++t) {
        // Before the random factor of 0.6 to 1.4, the weight is about 2.5 in the first minute,
        // near 1 at midday and about 2 in the last.
        weight[t] = (1.0 + 1.5 * std::exp(-t / 20.0) + std::exp(-(239 - t) / 25.0)) * (0.6 + 0.8 * uniform(rng));
        total += weight[t];
    }

    FENSHI_HEAD &h = rec.head;
    h.code = s.code.toInt();
    h.preclose = before.close;
    h.open = day.open;
    h.high = h.low = float(price[0]);
    h.date = day.date;
    h.count = minutes;
    double volume = 0, amount = 0;
    for (int t = 0; t < minutes; ++t) {
        FENSHI_POINT &p = rec.points[t];
        const double prev = t > 0 ? price[t - 1] : day.open;
        // Divided by the weight of all 240 slots, not of those sent, so a partial day carries just
        // its share of the volume. The points store running totals, not the volume of a single
        // minute.
        const double v = double(day.volume) * weight[t] / total;
        volume += v;
        amount += v * price[t];
        p.price = float(price[t]);
        p.high = float(std::max(prev, price[t]));
        p.low = float(std::min(prev, price[t]));
        p.time = intraday_slot_time(t);
        p.volume = float(volume);
        p.amount = float(amount);
        h.high = std::max(h.high, p.high);
        h.low = std::min(h.low, p.low);
    }
    h.latest = float(price[minutes - 1]);
    h.volume = float(volume);
    h.amount = float(amount);
    return rec;
}

// With 50 points held and 60 in the day, start is 49 and 11 points follow the header, whose count
// stays 60. A count above the day's own gives the header with no points.
QByteArray fenshi_n_answer(const Market &m, int i, int32_t d0, int32_t c0)
{
    FENSHI_DATA rec = intraday_day(m, i, 0, intraday_minutes_today(m));
    int start = c0 - 1;
    if (d0 < rec.head.date || start < 0)
        start = 0;
    start = std::min(start, int(rec.head.count));
    const int sent = rec.head.count - start;
    std::memmove(&rec.points[0], &rec.points[start], size_t(sent) * sizeof(FENSHI_POINT));
    return QByteArray(reinterpret_cast<const char *>(&rec), int(sizeof(FENSHI_HEAD) + size_t(sent) * sizeof(FENSHI_POINT)));
}

int intraday_minutes_today(const Market &m)
{
    const QVariant set = hub_setting(QStringLiteral("market/minutes"));
    if (set.isValid())
        return std::clamp(set.toInt(), 1, INTRADAY_SLOTS);
    if (m.today() < QDate::currentDate())
        return INTRADAY_SLOTS;
    const QTime now = QTime::currentTime();
    // Minutes since local midnight. The minute in progress counts: 09:30 gives 1, 11:29 gives 120,
    // 13:00 gives 121, and from 14:59 on it is 240.
    const int t = now.hour() * 60 + now.minute();
    if (t < 9 * 60 + 30)
        return 1;
    if (t < 11 * 60 + 30)
        return t - (9 * 60 + 30) + 1;
    if (t < 13 * 60)
        return 120;
    return std::min(INTRADAY_SLOTS, 120 + t - 13 * 60 + 1);
}

DAYLINE_BLOCK dayline_block(const Market &m, int i)
{
    DAYLINE_BLOCK block;
    std::memset(&block, 0, sizeof block);
    const std::vector<DayBar> bars = m.recent_bars(i, DAYLINE_DAYS_MAX + 1);
    const bool index = m.security(i).kind == SecKind::Index;
    block.code = m.security(i).key.toInt();
    // Today's bar is built from the minutes; a new listing has no days before it.
    block.count = std::min(int32_t(bars.size()) - 1, int32_t(m.listed_days(i)) - 1);
    // The last bar is today's and is left out. With 201 bars and 29 days to send, first is 171 and
    // the block holds bars 171 to 199.
    const size_t first = bars.size() - 1 - size_t(block.count);
    for (int k = 0; k < block.count; ++k) {
        const DayBar &b = bars[first + size_t(k)];
        DAYLINE_DATA &d = block.days[k];
        d.open = b.open;
        d.high = b.high;
        d.low = b.low;
        d.close = b.close;
        d.volume = float(b.volume);
        // Estimated as volume times the mean of open and close: 1000 at 10 and 12 gives 11000, or
        // 110 for an index.
        d.amount = float(double(b.volume) * (b.open + b.close) * 0.5 * (index ? 0.01 : 1.0));
        d.date = b.date;
    }
    return block;
}

// The number has lost its leading zeros, so they are put back: 1 is looked up as 000001.
int index_of_code_number(const Market &m, int32_t number)
{
    if (number < 1 || number > 999999)
        return -1;
    return m.index_of_code(QByteArray::number(number).rightJustified(6, '0'));
}

int index_of_key_number(const Market &m, int32_t number)
{
    if (number < 10000000 || number > 99999999)
        return -1;
    return m.index_of_key(QByteArray::number(number));
}
