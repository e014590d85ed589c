/*
 * Smooths the position of each minute's price within its recent range, then turns threshold
 * crossings of that curve into arrows. signal_arrows computes the curve once and scans it five
 * times, so one move can yield arrows from several thresholds. Both functions cap `last` at the
 * final slot and expect the rows up to it to be filled.
 */
#include "fractal_signals.h"

#include <algorithm>

std::array<float, FRACTAL_SLOTS> stochastic_k(const MinuteRow *rows, int last)
{
    std::array<float, FRACTAL_SLOTS> k{};
    last = std::min(last, FRACTAL_SLOTS - 1);
    // The first price change of the day decides what a flat range counts as: 4 after a rise, 0
    // after a fall.
    int dir = 0;
    for (int i = 1; i <= last && dir == 0; ++i)
        if (rows[i].price != rows[i - 1].price)
            dir = rows[i].price > rows[i - 1].price ? 1 : -1;
    if (dir == 0)
        return k;
    for (int i = 0; i <= last; ++i) {
        float lo = rows[i].price, hi = rows[i].price;
        // The low looks back over 10 minutes and the high over 20, both including minute i and
        // both shorter at the start of the day.
        for (int j = i; j >= 0 && j > i - 10; --j)
            lo = std::min(lo, rows[j].price);
        for (int j = i; j >= 0 && j > i - 20; --j)
            hi = std::max(hi, rows[j].price);
        const float v = hi == lo ? (dir > 0 ? 4.0f : 0.0f) : 4 * (rows[i].price - lo) / (hi - lo);
        k[size_t(i)] = i == 0 ? v : k[size_t(i - 1)] * 3 / 5 + 2 * v / 5;
    }
    return k;
}

QVector<SignalArrow> signal_arrows(const MinuteRow *rows, int last)
{
    QVector<SignalArrow> arrows;
    last = std::min(last, FRACTAL_SLOTS - 1);
    if (last < 1)
        return arrows;
    const std::array<float, FRACTAL_SLOTS> k = stochastic_k(rows, last);
    auto pass = [&](bool buy, float threshold) {
        for (int i = 1; i <= last; ++i) {
            const float before = k[size_t(i - 1)], now = k[size_t(i)];
            if (buy ? !(before <= threshold && threshold < now) : !(now < threshold && threshold <= before))
                continue;
            // Back along the move that led into the crossing, to its low (buy) or high (sell).
            int j = i;
            // Equal prices count as part of the move, so the arrow lands on the earliest minute of
            // a flat low or high.
            while (j > 0 && (buy ? rows[j - 1].price <= rows[j].price : rows[j - 1].price >= rows[j].price))
                --j;
            arrows.append({buy, j, i});
            // With the loop's own increment, a crossing at 30 makes 51 the next minute tested.
            i += 20;
        }
    };
    for (const float t : {0.14f, 0.8f})
        pass(true, t);
    for (const float t : {3.8f, 3.61f, 3.55f})
        pass(false, t);
    return arrows;
}

QString signal_price_text(bool buy, float price)
{
    return QStringLiteral(" %1: %2").arg(buy ? QLatin1Char('B') : QLatin1Char('S')).arg(QString::number(double(price), 'g'));
}
