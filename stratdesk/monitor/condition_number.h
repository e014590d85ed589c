// The numbers of a condition (a price, a range end, a ratio) read one way: the form refuses what
// this refuses, and the evaluator lets no rule hold on a number it refuses.
#pragma once
#include <QString>

// No quote reaches this; anything above it is a typing slip, not a price.
constexpr float CONDITION_PRICE_MAX = 100000.0f;

// A price or a range end: a finite float above 0 and at most CONDITION_PRICE_MAX.
bool read_condition_price(const QString &text, float *out);
// A ratio: a finite float above 0.
bool read_condition_ratio(const QString &text, float *out);
