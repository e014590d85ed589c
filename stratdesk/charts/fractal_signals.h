// The buy and sell arrows of a fractal view: a smoothed stochastic of today's minute prices on a
// 0..4 scale, buy arrows where it rises through 0.14 or 0.8 and sell arrows where it falls
// through 3.8, 3.61 or 3.55, each standing at the low or high that led into the crossing.
// QtCore only.
#pragma once
#include "fractal_rows.h"

#include <QString>
#include <QVector>
#include <array>

// K of rows 0..last (zero beyond, and everywhere for a day without a move).
std::array<float, FRACTAL_SLOTS> stochastic_k(const MinuteRow *rows, int last);

struct SignalArrow {
    bool buy;
    int slot;   // the minute the arrow stands at
    int cross;  // the minute the stochastic crossed
};
// Every arrow in the order they are drawn: the two buy passes, then the three sell passes. Each
// pass skips the 20 minutes after one of its crossings.
QVector<SignalArrow> signal_arrows(const MinuteRow *rows, int last);

// Texts of an arrow's tip box: " B: 10.5" or " S: 10.5", and " T: 9:31:00".
QString signal_price_text(bool buy, float price);
