#include "condition_eval.h"

#include "condition_number.h"
#include "dayline_cache.h"
#include "sid_map.h"

#include <algorithm>
#include <cmath>

namespace {

// The previous trading day from the day-line cache.
PrevDay dayline_prev_day(const QString &key8)
{
    PREV_DAY_DATA d;
    PrevDay p;
    if (find_prev_day_record_sid(key8, &d) == 0) {
        p.open = d.open;
        p.high = d.high;
        p.low = d.low;
        p.close = d.close;
    }
    return p;
}

std::atomic<PrevDayLookup> g_prev_day_lookup{&dayline_prev_day};

QString after_first_colon(const QString &text)
{
    const int at = text.indexOf(QLatin1Char(':'));
    return at < 0 ? QString() : text.mid(at + 1);
}

RuleVerdict level_rule(const QString &s, const QuoteValues &q, int d, const PrevDay &prev_given)
{
    float max = 0, min = 10000;
    int bounds = 0;
    const QString price_key = QStringLiteral("价位:");
    const int at = s.indexOf(price_key);
    if (at >= 0) {
        const int from = at + price_key.size();
        const int comma = s.indexOf(QLatin1Char(','), from);
        float p;
        // a level it cannot read decides nothing
        if (!read_condition_price(s.mid(from, comma < 0 ? -1 : comma - from), &p))
            return RULE_UNREADABLE;
        ++bounds;
        max = p;
        if (p < 10000)
            min = p;
    }
    const PrevDay prev = usable_prev_day(prev_given);
    const struct {
        const char16_t *word;
        float value;
    } refs[] = {{u"今开", q.open},      {u"今高", q.high},      {u"今低", q.low},       {u"今收", q.latest},
                {u"昨开", prev.open},   {u"昨高", prev.high},   {u"昨低", prev.low},    {u"昨收", prev.close}};
    bool known = true;
    for (const auto &r : refs)
        if (s.contains(QString::fromUtf16(r.word))) {
            ++bounds;
            // a reference not known yet (the day before not fetched, no open) decides nothing:
            // left out, the other levels alone would fire
            if (!(r.value > 0))
                known = false;
            max = std::max(max, r.value);
            min = std::min(min, r.value);
        }
    const bool greater = s.contains(QStringLiteral("大于"));
    const bool less = s.contains(QStringLiteral("小于"));
    // without a bound MIN would stay at its start and "小于" hold below it at any price
    if (bounds == 0 || !(greater || less))
        return RULE_UNREADABLE;
    if (!known)
        return RULE_NOT_HELD;
    const bool need_down = s.contains(QStringLiteral("1分钟向下"));
    const bool down_ok = !need_down || d == -1;
    bool hit = false;
    if (greater && max > 0)
        hit = q.latest > max && down_ok;
    if (min > 0 && less && q.latest < min && down_ok)
        hit = true;
    return hit ? RULE_HOLDS : RULE_NOT_HELD;
}

bool positive_finite(float v) { return std::isfinite(v) && v > 0; }

// A rule whose numbers read decides by its comparison; one whose numbers do not holds for no quote.
RuleVerdict verdict(bool readable, bool hit)
{
    if (!readable)
        return RULE_UNREADABLE;
    return hit ? RULE_HOLDS : RULE_NOT_HELD;
}

}  // namespace

MinuteBars g_minute_bar;
// Its entries are zeroed at start-up with the day-line tables.
[[maybe_unused]] static const bool s_minuteBarCleared = register_dayline_table([] { g_minute_bar.zeroEntries(); });

QuoteValues quote_values(const NEW_DATA &q)
{
    const float k = float(PRICE_SCALE);
    QuoteValues v;
    v.latest = float(q.price) / k;
    v.open = float(q.open) / k;
    v.high = float(q.high) / k;
    v.low = float(q.low) / k;
    v.pre_close = float(q.pre_close) / k;
    v.limit_up = float(q.limit_up) / k;
    return v;
}

void set_prev_day_lookup(PrevDayLookup lookup) { g_prev_day_lookup = lookup ? lookup : &dayline_prev_day; }

PrevDay prev_day_of(const QString &key8)
{
    return g_prev_day_lookup.load()(key8);
}

PrevDay usable_prev_day(const PrevDay &p)
{
    PrevDay u;
    if (!positive_finite(p.close))
        return u;
    u.close = p.close;
    u.open = positive_finite(p.open) ? p.open : 0;
    u.high = positive_finite(p.high) ? p.high : 0;
    u.low = positive_finite(p.low) ? p.low : 0;
    return u;
}

RuleVerdict rule_verdict(const QString &s, const QuoteValues &q, float shown, int d, const PrevDay &prev)
{
    // A threshold that does not read as a price never holds: read as 0 it would fire at once.
    const float L = q.latest;
    float x = 0;
    if (s.startsWith(QStringLiteral("大于:"))) {
        const bool ok = read_condition_price(after_first_colon(s), &x);
        return verdict(ok, L > x);
    }
    if (s.startsWith(QStringLiteral("小于:"))) {
        const bool ok = read_condition_price(after_first_colon(s), &x);
        return verdict(ok, L < x);
    }
    if (s.startsWith(QStringLiteral("上穿:"))) {
        const bool ok = read_condition_price(after_first_colon(s), &x);
        return verdict(ok, L > x && shown <= x);
    }
    if (s.startsWith(QStringLiteral("下穿:"))) {
        const bool ok = read_condition_price(after_first_colon(s), &x);
        return verdict(ok, L < x && shown >= x);
    }
    if (s == QStringLiteral("涨停买")) {
        // without a previous close or a limit price the change has no meaning
        if (!(q.pre_close > 0) || !(q.limit_up > 0))
            return RULE_NOT_HELD;
        const float change = ((L - q.pre_close) / q.pre_close) * 100.0f;
        const float t = double(q.limit_up / q.pre_close - 1.0f) > 0.08 ? 0.095f : 0.045f;
        return verdict(true, change / 100.0f >= t);
    }
    if (s == QStringLiteral("开板卖"))
        return verdict(true, q.high == q.limit_up && L < q.limit_up);
    const QString range_key = QStringLiteral("区间:");
    const int range_at = s.indexOf(range_key);
    if (range_at >= 0) {
        const QString rest = s.mid(range_at + range_key.size());
        const int colon = rest.indexOf(QLatin1Char(':'));
        float a = 0, b = 0;
        const bool ok = colon >= 0 && read_condition_price(rest.left(colon), &a) &&
                        read_condition_price(rest.mid(colon + 1), &b);
        return verdict(ok, L >= std::min(a, b) && L <= std::max(a, b));
    }
    if (s.contains(QStringLiteral("小于今高比例:"))) {
        const QString body = after_first_colon(s);
        const int pct = body.indexOf(QLatin1Char('%'));
        float r = 0;
        if (!read_condition_ratio(pct < 0 ? body : body.left(pct), &r))
            return RULE_UNREADABLE;
        if (!(q.pre_close > 0))
            return RULE_NOT_HELD;
        const float pc = q.pre_close;
        return verdict(true, (q.high - pc) / pc * 100.0f - (L - pc) / pc * 100.0f > r);
    }
    // the ratio rule written with another colon ("小于今高比例：3%"): its ratio does not read, and
    // read as a level rule it would hold anywhere below today's high
    if (s.contains(QStringLiteral("小于今高比例")))
        return RULE_UNREADABLE;
    return level_rule(s, q, d, prev);
}

bool rule_holds(const QString &s, const QuoteValues &q, float shown, int d, const PrevDay &prev)
{
    return rule_verdict(s, q, shown, d, prev) == RULE_HOLDS;
}

bool reads_prior_day(const QString &strategy) { return strategy.contains(QChar(0x6628)); }  // 昨

int clamp_trading_minute(int m)
{
    if (m <= 929)
        return 930;
    if (m >= 1130 && m <= 1199)
        return 1129;
    if (m >= 1200 && m <= 1299)
        return 1300;
    if (m >= 1500)
        return 1459;
    return m;
}

bool in_trading_window(const QString &window, int t)
{
    const int dash = window.indexOf(QLatin1Char('-'));
    QString start = dash < 0 ? window : window.left(dash);
    QString end = dash < 0 ? window : window.mid(dash + 1);
    const int s = start.remove(QLatin1Char(':')).toInt();
    const int e = end.remove(QLatin1Char(':')).toInt();
    return !(t < s || t > e);
}

int MinuteBars::update(int32_t code, const QuoteValues &q, int minute)
{
    for (int i = 0; i < m_count; ++i) {
        MinuteBar &b = m_bars[i];
        if (b.code != code)
            continue;
        if (minute > b.minute) {
            b.direction = b.price > q.latest ? -1 : 0;
            b.open = q.open;
            b.high = q.high;
            b.low = q.low;
            b.price = q.latest;
            b.minute = minute;
        }
        return b.direction;
    }
    if (m_count >= CAPACITY)
        return 0;
    m_bars[m_count++] = MinuteBar{code, q.open, q.high, q.low, q.latest, minute, 0};
    return 0;
}

void MinuteBars::begin_day(int32_t day)
{
    if (day != m_day)
        clear();
    m_day = day;
}

void MinuteBars::clear()
{
    zeroEntries();
    m_count = 0;
}

void MinuteBars::zeroEntries()
{
    for (MinuteBar &b : m_bars)
        b = MinuteBar{};
}

PrevDay prior_day_of_quote(const QString &code6, const NEW_DATA &quote, int32_t today, PrevDayFetches &prev_days)
{
    const int32_t code = code6.toInt();
    // not fetched today yet, or the fetch failed, which it reports itself
    if (!prev_days.confirmed(code, today))
        return PrevDay();
    PrevDay p = usable_prev_day(prev_day_of(sid6_to_sid8(code6)));
    // a day line without a close that is a price is no day before
    if (!(p.close > 0)) {
        prev_days.report_missing(code, today);
        return PrevDay();
    }
    // the wire's previous close against the day line's close, a float: equal within half the
    // smallest price step (0.001) of the dearest stocks' float spacing
    const double pre_close = double(quote.pre_close) / PRICE_SCALE;
    if (quote.pre_close > 0 && std::fabs(double(p.close) - pre_close) >= 0.0005) {
        prev_days.report_adjusted(code, today, p.close, float(pre_close));
        const double k = pre_close / double(p.close);
        p.open = float(double(p.open) * k);
        p.high = float(double(p.high) * k);
        p.low = float(double(p.low) * k);
        p.close = float(pre_close);
    }
    return p;
}

int evaluate_row(const JIANKONG_DATA &row, const NEW_DATA &quote, int32_t today, MinuteBars &bars,
                 PrevDayFetches &prev_days, bool *holds, bool *unreadable)
{
    *holds = false;
    if (unreadable)
        *unreadable = false;
    if (quote.price == 0)
        return EVAL_NO_PRICE_OR_WINDOW;
    if (quote.date != today)
        return EVAL_NOT_TODAY_OR_NOT_SHOWN;
    const QuoteValues q = quote_values(quote);
    bars.begin_day(today);
    const int d = bars.update(new_data_code(quote), q, clamp_trading_minute(quote.time / 100000));
    if (row.enabled != 1)
        return EVAL_DONE;
    // the lookup copies a whole day line
    const PrevDay prev =
        reads_prior_day(row.strategy) ? prior_day_of_quote(row.code, quote, today, prev_days) : PrevDay();
    if (!in_trading_window(row.jiaoyi_shijian, quote.time / 1000))
        return EVAL_NO_PRICE_OR_WINDOW;
    float shown = 0;
    if (!read_condition_price(row.latest, &shown))
        return EVAL_NOT_TODAY_OR_NOT_SHOWN;
    const RuleVerdict v = rule_verdict(row.strategy, q, shown, d, prev);
    *holds = v == RULE_HOLDS;
    if (unreadable)
        *unreadable = v == RULE_UNREADABLE;
    return EVAL_DONE;
}
