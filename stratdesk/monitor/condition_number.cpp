#include "condition_number.h"

#include <cmath>

namespace {

// The text as a float above 0 that stays finite in single precision, the precision of the
// quote's prices it is compared with.
bool positive_float(const QString &text, float *out)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    const float f = ok && std::isfinite(d) ? float(d) : 0.0f;
    *out = 0.0f;
    if (!std::isfinite(f) || !(f > 0.0f))
        return false;
    *out = f;
    return true;
}

}  // namespace

bool read_condition_price(const QString &text, float *out)
{
    float v = 0.0f;
    const bool ok = positive_float(text, &v) && v <= CONDITION_PRICE_MAX;
    *out = ok ? v : 0.0f;
    return ok;
}

bool read_condition_ratio(const QString &text, float *out) { return positive_float(text, out); }
