/*
 * Judges a strategy text against a quote, and takes one row through the checks that come before
 * that judgement. Evaluator::evaluate drops quotes without a price or of another day, moves the
 * one-minute table, settles which day before counts, checks the window and the shown price, and
 * then calls rule. rule tries the fixed forms in order and leaves what remains to level, which
 * compares the latest price with the bounds the text names. m_minutes is the state kept between
 * calls, so results depend on the order in which quotes arrive.
 */
#include "condition_oracle.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

namespace oracle {
namespace {

const std::string::size_type npos = std::string::npos;

// The length of the blank at i (ASCII white space, no-break space, ideographic space), else 0.
size_t blank_at(const std::string &s, size_t i)
{
    // strchr also finds the terminating zero of its list, so a zero byte in s has to be ruled out
    // or it would count as a blank.
    if (std::strchr(" \t\n\v\f\r", s[i]) && s[i] != '\0')
        return 1;
    if (s.compare(i, 2, "\xC2\xA0") == 0)
        return 2;
    if (s.compare(i, 3, "\xE3\x80\x80") == 0)
        return 3;
    return 0;
}

// The front is cut by the length blank_at reports. At the back the length is not known, so 1, 2
// and 3 bytes are tried, and a cut needs a blank that ends exactly at to.
std::string trimmed(const std::string &s)
{
    size_t from = 0, to = s.size();
    for (size_t n; from < to && (n = blank_at(s, from)) > 0;)
        from += n;
    for (bool cut = true; cut && from < to;) {
        cut = false;
        for (size_t n : {1, 2, 3})
            if (to - from >= n && blank_at(s, to - n) == n) {
                to -= n;
                cut = true;
                break;
            }
    }
    return s.substr(from, to - from);
}

// A decimal number: sign, digits with at most one point (at least one digit), an exponent.
bool number(const std::string &text, double *out)
{
    const std::string t = trimmed(text);
    size_t i = 0, digits = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    const size_t body = i;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
            ++digits;
    // Turns away "", "." and a lone sign, and also "inf" and "nan", which from_chars would accept.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t exp = 0;
        for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
            ++exp;
        if (exp == 0)
            return false;
    }
    // Text behind the number makes it no number: "10abc" stops at 2 of 5.
    if (i != t.size())
        return false;
    double v = 0;
    // from_chars takes no leading plus, so it starts behind the sign, which is put back
    // afterwards. "1e400" comes back as out of range.
    const auto r = std::from_chars(t.data() + body, t.data() + t.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    *out = t[0] == '-' ? -v : v;
    return true;
}

// A number that stays a finite float above 0 (the precision of the prices it meets).
bool positive(const std::string &text, float *out)
{
    double v = 0;
    if (!number(text, &v) || !(v > 0) || v > FLT_MAX)
        return false;
    *out = float(v);
    // Checked again after the narrowing: 1e-50 is above 0 as a double but becomes 0 as a float.
    return *out > 0;
}

// The upper bound is tested after out was written, so on false out may hold a number above 100000.
bool price(const std::string &text, float *out) { return positive(text, out) && *out <= 100000.0f; }

bool usable(float v) { return std::isfinite(v) && v > 0; }

float scaled(uint32_t v) { return float(v) / 10000.0f; }

bool has(const std::string &s, const char *word) { return s.find(word) != npos; }

std::string after_first_colon(const std::string &s)
{
    const size_t at = s.find(':');
    return at == npos ? std::string() : s.substr(at + 1);
}

Verdict of(bool hit) { return hit ? HOLDS : NOT_HELD; }

// 大于 needs a price above the highest named bound, 小于 one below the lowest. A bound that is named
// but has no usable value yet gives NOT_HELD, so the remaining bounds do not decide without it.
Verdict level(const std::string &s, const Quote &q, int d, const Prior &prior)
{
    const bool greater = has(s, "大于"), less = has(s, "小于");
    float max = 0, min = 10000;
    int bounds = 0;
    bool known = true;
    const size_t at = s.find("价位:");
    if (at != npos) {
        const size_t from = at + std::strlen("价位:");
        const size_t comma = s.find(',', from);
        float p = 0;
        if (!price(s.substr(from, comma == npos ? npos : comma - from), &p))
            return UNREADABLE;
        ++bounds;
        max = p;
        // min starts at 10000 and a higher 价位 does not raise it: with 价位:20000 the price is still
        // compared with 10000.
        if (p < 10000)
            min = p;
    }
    // the day before counts only under a close that is a price
    const bool day_before = usable(prior.close);
    const struct {
        const char *word;
        float value;
    } refs[] = {{"今开", scaled(q.open)},
                {"今高", scaled(q.high)},
                {"今低", scaled(q.low)},
                {"今收", scaled(q.price)},
                {"昨开", day_before ? prior.open : 0.0f},
                {"昨高", day_before ? prior.high : 0.0f},
                {"昨低", day_before ? prior.low : 0.0f},
                {"昨收", day_before ? prior.close : 0.0f}};
    for (const auto &r : refs) {
        if (!has(s, r.word))
            continue;
        // Counted before the value is looked at, so a text naming an unknown reference stays
        // readable.
        ++bounds;
        if (!usable(r.value)) {
            known = false;
            continue;
        }
        max = std::max(max, r.value);
        min = std::min(min, r.value);
    }
    if (bounds == 0 || !(greater || less))
        return UNREADABLE;
    if (!known)
        return NOT_HELD;
    const float L = scaled(q.price);
    const bool down = !has(s, "1分钟向下") || d == -1;
    const bool above = greater && max > 0 && L > max && down;
    const bool below = less && min > 0 && L < min && down;
    return of(above || below);
}

int to_int(const std::string &s)
{
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (i == s.size())
        return 0;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])) || v > 1000000000LL)
            return 0;
        v = v * 10 + (s[i] - '0');
    }
    return int(s[0] == '-' ? -v : v);
}

int window_time(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ':'), s.end());
    return to_int(s);
}

}  // namespace

Verdict rule(const std::string &s, const Quote &q, float shown, int d, const Prior &prior)
{
    const float L = scaled(q.price), H = scaled(q.high), PC = scaled(q.pre_close), LU = scaled(q.limit_up);
    float x = 0;
    // rfind from position 0 matches a prefix alone. " 小于:10" with its leading blank falls through
    // to level, which finds no bound in it.
    if (s.rfind("大于:", 0) == 0)
        return price(after_first_colon(s), &x) ? of(L > x) : UNREADABLE;
    if (s.rfind("小于:", 0) == 0)
        return price(after_first_colon(s), &x) ? of(L < x) : UNREADABLE;
    if (s.rfind("上穿:", 0) == 0)
        return price(after_first_colon(s), &x) ? of(L > x && shown <= x) : UNREADABLE;
    if (s.rfind("下穿:", 0) == 0)
        return price(after_first_colon(s), &x) ? of(L < x && shown >= x) : UNREADABLE;
    if (s == "涨停买") {
        if (!(PC > 0) || !(LU > 0))
            return NOT_HELD;
        const float change = ((L - PC) / PC) * 100;
        const double limit = LU / PC - 1;
        // Limit 11 on a previous close of 10 gives 0.1 and asks for 9.5 percent; limit 10.5 gives
        // 0.05 and asks for 4.5 percent.
        const float t = limit > 0.08 ? 0.095f : 0.045f;
        return of(change / 100 >= t);
    }
    if (s == "开板卖")
        return of(H == LU && L < LU);
    const size_t range = s.find("区间:");
    if (range != npos) {
        const std::string rest = s.substr(range + std::strlen("区间:"));
        const size_t colon = rest.find(':');
        float a = 0, b = 0;
        if (colon == npos || !price(rest.substr(0, colon), &a) || !price(rest.substr(colon + 1), &b))
            return UNREADABLE;
        return of(L >= std::min(a, b) && L <= std::max(a, b));
    }
    if (has(s, "小于今高比例:")) {
        const std::string body = after_first_colon(s);
        float r = 0;
        if (!positive(body.substr(0, body.find('%')), &r))
            return UNREADABLE;
        if (!(PC > 0))
            return NOT_HELD;
        const float from_high = (H - PC) / PC * 100;
        const float now = (L - PC) / PC * 100;
        // With a previous close of 10, a high of 10.8 and a price of 10.45 this is 8 - 4.5 = 3.5
        // points, which is more than 3.
        return of(from_high - now > r);
    }
    // Must come before level: "小于今高比例：3%" contains both 小于 and 今高 and would be read there as a
    // price below today's high.
    if (has(s, "小于今高比例"))
        return UNREADABLE;
    return level(s, q, d, prior);
}

// Returns 0 for an evaluated or disabled row, -1 without a price or outside the window, -2 for
// another day's quote or an unreadable shown price. On each early return v stays NOT_HELD.
int Evaluator::evaluate(const Row &row, const Quote &q, int32_t today, bool confirmed, const Prior &cached,
                        Verdict *v)
{
    *v = NOT_HELD;
    if (q.price == 0)
        return -1;
    if (q.date != today)
        return -2;
    int32_t code = 0;
    for (size_t i = 0; i < q.code.size() && i < 9 && std::isdigit(static_cast<unsigned char>(q.code[i])); ++i)
        code = code * 10 + (q.code[i] - '0');
    int m = q.time / 100000;
    if (m <= 929)
        m = 930;
    else if (m >= 1130 && m <= 1199)
        m = 1129;
    else if (m >= 1200 && m <= 1299)
        m = 1300;
    else if (m >= 1500)
        m = 1459;
    const float L = scaled(q.price);
    int d = 0;
    const auto it = m_minutes.find(code);
    if (it == m_minutes.end()) {
        if (m_minutes.size() < 7000)
            m_minutes[code] = Minute{L, m, 0};
    } else if (m > it->second.minute) {
        // The entry keeps the first price of its minute, so the direction compares the first
        // prices of two successive entries; an equal price gives 0.
        d = it->second.price > L ? -1 : 0;
        it->second = Minute{L, m, d};
    } else {
        d = it->second.direction;
    }
    if (row.enabled != 1)
        return 0;
    // the cached day before only when today's fetch confirmed it and its close is a price; where
    // the quote has a previous close that is not that close (an ex-rights day), its prices times
    // previous close / close
    Prior prior;
    if (confirmed && usable(cached.close)) {
        prior = cached;
        const double pc = double(q.pre_close) / 10000;
        if (q.pre_close > 0 && std::fabs(double(cached.close) - pc) >= 0.0005) {
            // Close 10.5 with a previous close of 9.45 gives k = 0.9, so a high of 11 is read as
            // 9.9. Differences below 0.0005 are taken as float rounding of the same close.
            const double k = pc / double(cached.close);
            prior = Prior{float(double(cached.open) * k), float(double(cached.high) * k), float(double(cached.low) * k),
                          float(pc)};
        }
    }
    const size_t dash = row.window.find('-');
    // Without a dash both ends are the same text, so the window is a single second.
    const std::string start = dash == npos ? row.window : row.window.substr(0, dash);
    const std::string end = dash == npos ? row.window : row.window.substr(dash + 1);
    const int t = q.time / 1000;
    if (t < window_time(start) || t > window_time(end))
        return -1;
    float shown = 0;
    if (!price(row.latest, &shown))
        return -2;
    *v = rule(row.strategy, q, shown, d, prior);
    return 0;
}

std::string Evaluator::minute_of(int32_t code) const
{
    const auto it = m_minutes.find(code);
    if (it == m_minutes.end())
        return "none";
    return "price " + std::to_string(it->second.price) + " minute " + std::to_string(it->second.minute) +
           " direction " + std::to_string(it->second.direction);
}

}  // namespace oracle
