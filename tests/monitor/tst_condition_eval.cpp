// The condition evaluator from tables: the one reader of a condition's numbers, every rule of
// both strategy families (a number it cannot read never holds, a text without a bound it can
// read is unreadable and logged once), the prior-day words, the window, the minute clamp, the
// one-minute direction and one row's evaluation; the day before counts only when today's fetch
// confirmed it and its close is a price and the quote's previous close. A random sweep holds the
// evaluator against a second one written apart (condition_oracle): CONDITION_SWEEP=seed:cases
// runs more cases than the suite's.
#include "condition_entry.h"
#include "condition_eval.h"
#include "condition_number.h"
#include "condition_oracle.h"
#include "dayline_cache.h"
#include "fake_clock.h"
#include "jiankong_thread.h"
#include "monitor_fixture.h"
#include "prev_day_fetch.h"
#include "step_clock.h"

#include <QScopeGuard>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

// QtTest carries table values in a QVariant, so a type used in addColumn and QFETCH has to be
// declared to Qt's type system first.
Q_DECLARE_METATYPE(QuoteValues)
Q_DECLARE_METATYPE(PrevDay)

namespace {

// Arguments left out become 0, which the rules treat as a value not known yet. A row of the tables
// below therefore gives just the prices its rule looks at.
QuoteValues quote(float L, float O = 0, float H = 0, float W = 0, float PC = 0, float LU = 0)
{
    // through the wire's integers, as the monitor gets them
    NEW_DATA d{};
    // Rounded and not cut: 9.99f is slightly below 9.99, so a cut at a scale of 10000 would give
    // 99899 where the wire has 99900.
    auto s = [](float v) { return uint32_t(std::lround(double(v) * PRICE_SCALE)); };
    d.price = s(L);
    d.open = s(O);
    d.high = s(H);
    d.low = s(W);
    d.pre_close = s(PC);
    d.limit_up = s(LU);
    return quote_values(d);
}

PrevDay prev(float o, float h, float l, float c)
{
    PrevDay p;
    p.open = o;
    p.high = h;
    p.low = l;
    p.close = c;
    return p;
}

// The lookup is installed as a plain function pointer and can capture nothing, so the day it
// returns is passed through this global. A test sets it before it evaluates a row.
PrevDay g_test_prev;
// "10600000" is the key under which 600000 is looked up. Other keys get a default PrevDay, which
// counts as no day before.
PrevDay test_prev_lookup(const QString &key8) { return key8 == QLatin1String("10600000") ? g_test_prev : PrevDay(); }

// A row that passes the checks on the way to its rule as long as the window fits. latest has to be
// a readable price, since evaluate_row stops before the rule without one.
JIANKONG_DATA enabled_row(const QString &window, const QString &strategy)
{
    JIANKONG_DATA row;
    row.enabled = 1;
    row.jiaoyi_shijian = window;
    row.code = "600000";
    row.strategy = strategy;
    row.latest = "10.00";
    return row;
}

// Prices are in ten-thousandths and time is hhmmss * 1000, so 100000000 is 10:00:00. Open, high,
// low and previous close all equal the latest price; a test that needs another previous close sets
// it afterwards.
NEW_DATA wire_quote(const char *code, int32_t time, int32_t date, uint32_t price)
{
    NEW_DATA d{};
    std::strcpy(d.code, code);
    d.time = time;
    d.date = date;
    d.price = d.open = d.high = d.low = d.pre_close = price;
    return d;
}

// Today's fetch of 600000 confirmed its day before when confirm, else it failed.
void fetch_600000(PrevDayFetches &f, int32_t today, bool confirm)
{
    // Both sources give the same answer: with confirm false the lookup does not confirm the day
    // and the request fails with -1 as well.
    f.set_source([confirm](const QString &, int32_t) { return PrevDayFetches::Held{0, confirm}; },
                 [confirm](const QString &) { return confirm ? 0 : -1; });
    const int32_t code = 600000;
    const std::atomic<bool> stop{false};
    f.run(&code, 1, today, 0, stop);
}

}  // namespace

// The tests go from single numbers over rule texts to whole rows, and end with the random
// comparison. The minute table and the fetch results are made anew in each test that needs them,
// while the day-before lookup is global and has to be set back.
class TstConditionEval : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs a slot ending in _data first and then the slot of the same name once for each
    // row of the table it filled.
    void numbers_data();
    void numbers();
    void rules_data();
    void rules();
    void trading_minute_data();
    void trading_minute();
    void window_data();
    void window();
    void one_minute_direction();
    void evaluate_row_order();
    void prior_day_of_today_data();
    void prior_day_of_today();
    void prior_day_from_dayline_cache();
    void prior_day_across_a_date_change();
    void unreadable_rules_data();
    void unreadable_rules();
    void unusable_prior_day_data();
    void unusable_prior_day();
    void unreadable_row_logged_once();
    void oracle_sweep();
};

// A ratio takes the numbers a price takes and also those above 100000, as long as they fit a
// float.
void TstConditionEval::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("price");  // valid as a price or range end
    QTest::addColumn<bool>("ratio");
    QTest::newRow("plain") << "10.5" << true << true;
    QTest::newRow("spaces around") << " 10.5 " << true << true;
    QTest::newRow("highest price") << "100000" << true << true;
    QTest::newRow("above the highest price") << "100000.01" << false << true;
    // The largest float is about 3.4e38, so 3e38 is still a ratio while 3.5e38, a good double, is
    // not.
    QTest::newRow("large, still a float") << "3e38" << false << true;
    QTest::newRow("beyond float, in double") << "3.5e38" << false << false;
    QTest::newRow("beyond double") << "1e400" << false << false;
    QTest::newRow("1e39") << "1e39" << false << false;
    QTest::newRow("inf") << "inf" << false << false;
    QTest::newRow("nan") << "nan" << false << false;
    QTest::newRow("0") << "0" << false << false;
    // Above 0 as a double but 0 once it is a float, and so refused like a plain 0.
    QTest::newRow("below float's least") << "1e-50" << false << false;
    QTest::newRow("negative") << "-1" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("text") << "abc" << false << false;
    QTest::newRow("number and text") << "10abc" << false << false;
}

void TstConditionEval::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, price);
    QFETCH(bool, ratio);
    // Starts at -1 so that a reader which leaves its output alone is noticed: on refusal it has to
    // write 0.
    float v = -1;
    QCOMPARE(read_condition_price(text, &v), price);
    QVERIFY(price ? v > 0 : v == 0);
    v = -1;
    QCOMPARE(read_condition_ratio(text, &v), ratio);
    QVERIFY(ratio ? std::isfinite(v) && v > 0 : v == 0);
}

// Each row names a text, a quote, the price the row showed, the one-minute direction, the day
// before and whether the rule holds. Many refusal rows use a price at which the rule would hold if
// the bad number were read as 0 or the bad part skipped, so a wrong reading shows.
void TstConditionEval::rules_data()
{
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<QuoteValues>("q");
    QTest::addColumn<float>("shown");
    QTest::addColumn<int>("d");
    QTest::addColumn<PrevDay>("prev");
    QTest::addColumn<bool>("holds");
    const PrevDay none;
    // Streams the values in the order of the columns above; QtTest matches them by position, so a
    // new column needs its place in both.
    auto row = [&](const char *name, const QString &s, QuoteValues q, float shown, int d, PrevDay p, bool h) {
        QTest::newRow(name) << s << q << shown << d << p << h;
    };
    row("大于 at X", "大于:10", quote(10.00f), 9.f, 0, none, false);
    row("大于 above", "大于:10", quote(10.01f), 9.f, 0, none, true);
    row("小于 below", "小于:10", quote(9.99f), 9.f, 0, none, true);
    row("小于 at X", "小于:10", quote(10.00f), 9.f, 0, none, false);
    // A crossing needs two prices: the row showed 9.99, not above 10, and the latest is 10.01. The
    // next row showed 10.05 already and so does not cross.
    row("上穿 crossing", "上穿:10", quote(10.01f), 9.99f, 0, none, true);
    row("上穿 already above", "上穿:10", quote(10.10f), 10.05f, 0, none, false);
    // A shown price exactly on the threshold still counts as the far side, so 10.00 to 9.99
    // crosses downwards.
    row("下穿 crossing", "下穿:10", quote(9.99f), 10.00f, 0, none, true);
    row("下穿 already below", "下穿:10", quote(9.97f), 9.98f, 0, none, false);
    // thresholds that do not read as a price: none holds, whatever the latest price
    row("大于 text", "大于:abc", quote(0.01f), 9.f, 0, none, false);
    row("大于 empty", "大于:", quote(0.01f), 9.f, 0, none, false);
    row("大于 negative", "大于:-5", quote(0.01f), 9.f, 0, none, false);
    row("大于 beyond float", "大于:1e39", quote(5.0f), 9.f, 0, none, false);
    row("大于 beyond float, in double", "大于:3.5e38", quote(5.0f), 9.f, 0, none, false);
    row("大于 inf", "大于:inf", quote(5.0f), 9.f, 0, none, false);
    row("大于 above any quote", "大于:100000.01", quote(5.0f), 9.f, 0, none, false);
    row("小于 beyond float", "小于:1e39", quote(5.0f), 9.f, 0, none, false);
    row("小于 nan", "小于:nan", quote(5.0f), 9.f, 0, none, false);
    // 100000 itself is still a price, as the upper bound is included.
    row("小于 the highest price", "小于:100000", quote(5.0f), 9.f, 0, none, true);
    row("上穿 text", "上穿:abc", quote(5.0f), 0.f, 0, none, false);
    row("下穿 inf", "下穿:inf", quote(5.0f), 1e30f, 0, none, false);
    // 5.0 lies between 0 and 10, so an unreadable end taken as 0 would make the range hold.
    row("区间 end beyond float", "区间:10:1e39", quote(5.0f), 9.f, 0, none, false);
    row("区间 start beyond float", "区间:1e39:10", quote(5.0f), 9.f, 0, none, false);
    row("区间 one end only", "区间:10", quote(5.0f), 9.f, 0, none, false);
    row("区间 text end", "区间:abc:10", quote(5.0f), 9.f, 0, none, false);
    // The high is 8 points above the previous close and the latest price 0 points, so a ratio
    // taken as 0 would hold here.
    row("小于今高 ratio beyond float", "小于今高比例:1e39%", quote(10.00f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    row("小于今高 ratio inf", "小于今高比例:inf%", quote(10.00f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    // 10.01 is above today's open of 10, so 今开 alone would hold. The unreadable 价位 has to refuse
    // the whole text.
    row("level text 价位 with 今开", "大于,价位:abc,今开", quote(10.01f, 10), 9.f, 0, none, false);
    row("level 价位 beyond float", "小于,价位:1e39,今高", quote(1.0f, 10, 10.8f), 9.f, 0, none, false);
    row("level empty 价位", "大于,价位:,今开", quote(10.01f, 10), 9.f, 0, none, false);
    // Limit 11 on 10 is a 10 percent stock, which needs a rise of 9.5 percent: 10.96 is 9.6 and
    // holds, 10.90 is 9 and does not.
    row("涨停买 10% limit hit", "涨停买", quote(10.96f, 10, 10.96f, 10, 10, 11), 9.f, 0, none, true);
    row("涨停买 10% limit short", "涨停买", quote(10.90f, 10, 10.9f, 10, 10, 11), 9.f, 0, none, false);
    // Limit 10.5 on 10 is a 5 percent stock, which needs 4.5 percent: 10.46 holds, 10.44 does not.
    row("涨停买 5% limit hit", "涨停买", quote(10.46f, 10, 10.46f, 10, 10, 10.5f), 9.f, 0, none, true);
    row("涨停买 5% limit short", "涨停买", quote(10.44f, 10, 10.44f, 10, 10, 10.5f), 9.f, 0, none, false);
    row("涨停买 previous close 0", "涨停买", quote(10.96f, 10, 10.96f, 10, 0, 11), 9.f, 0, none, false);
    row("涨停买 limit price 0", "涨停买", quote(10.96f, 10, 10.96f, 10, 10, 0), 9.f, 0, none, false);
    // Needs a high that touched the limit and a latest price below it again. The next two rows
    // each lack one of the two.
    row("开板卖 opened", "开板卖", quote(10.99f, 10, 11, 10, 10, 11), 9.f, 0, none, true);
    row("开板卖 never touched", "开板卖", quote(10.98f, 10, 10.99f, 10, 10, 11), 9.f, 0, none, false);
    row("开板卖 still sealed", "开板卖", quote(11, 10, 11, 10, 10, 11), 9.f, 0, none, false);
    // The ends stand in falling order on purpose of the rule: it takes them either way round, and
    // both ends belong to the range.
    row("区间 lower bound", "区间:10.2:9.8", quote(9.8f), 9.f, 0, none, true);
    row("区间 upper bound", "区间:10.2:9.8", quote(10.2f), 9.f, 0, none, true);
    row("区间 above", "区间:10.2:9.8", quote(10.21f), 9.f, 0, none, false);
    // The difference is taken in points of the previous close: the high is at 8, the price at 4.5,
    // and 3.5 is more than 3. The next row has 8 - 5.5 = 2.5.
    row("小于今高 3.5 points", "小于今高比例:3%", quote(10.45f, 10, 10.8f, 10, 10), 9.f, 0, none, true);
    row("小于今高 2.5 points", "小于今高比例:3%", quote(10.55f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    row("小于今高 ratio not a number", "小于今高比例:x%", quote(10.00f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    row("小于今高 ratio 0", "小于今高比例:0%", quote(10.00f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    // The text still contains 小于 and 今高, and 10.00 is below the high of 10.8, so a fallback to the
    // level rule would hold.
    row("小于今高 full-width colon", "小于今高比例：3%", quote(10.00f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    row("小于今高 previous close 0", "小于今高比例:3%", quote(10.00f, 10, 10.8f, 10, 0), 9.f, 0, none, false);
    // 10.79 is above 10.5 but not above the high of 10.8: with 大于 the highest named bound decides.
    row("大于 价位 今高 below high", "大于,价位:10.5,今高", quote(10.79f, 10, 10.8f), 9.f, 0, none, false);
    row("大于 价位 今高 above high", "大于,价位:10.5,今高", quote(10.81f, 10, 10.8f), 9.f, 0, none, true);
    // The words 1分钟向下 add a condition on the direction: -1 meets it, 0 does not, although 9.9 is
    // below 10 in both rows.
    row("小于 价位 1分钟向下 falling", "小于,价位:10,1分钟向下", quote(9.9f), 9.f, -1, none, true);
    row("小于 价位 1分钟向下 flat", "小于,价位:10,1分钟向下", quote(9.9f), 9.f, 0, none, false);
    row("大于 今开", "大于,今开", quote(10.01f, 10), 9.f, 0, none, true);
    row("大于 今低", "大于,今低", quote(9.6f, 10, 10, 9.5f), 9.f, 0, none, true);
    row("小于 今低", "小于,今低", quote(9.6f, 10, 10, 9.5f), 9.f, 0, none, false);
    // 今收 stands for the latest price itself, and no price is above itself.
    row("大于 今收 never", "大于,今收", quote(9.6f, 10), 9.f, 0, none, false);
    // 10.5 lies between the open of 10 and the high of 10.6, so it passes one bound but not the
    // higher one.
    row("大于 今开 今高 takes the higher", "大于,今开,今高", quote(10.5f, 10, 10.6f, 9), 9.f, 0, none, false);
    // 9.4 is below both the open of 10 and the low of 9.5; the lower one is the bound that counts.
    row("小于 今开 今低 takes the lower", "小于,今开,今低", quote(9.4f, 10, 10.6f, 9.5f), 9.f, 0, none, true);
    const PrevDay y = prev(10, 11, 9, 10.5f);
    row("大于 昨开", "大于,昨开", quote(10.01f), 9.f, 0, y, true);
    row("大于 昨开 below", "大于,昨开", quote(9.99f), 9.f, 0, y, false);
    row("大于 昨高", "大于,昨高", quote(11.01f), 9.f, 0, y, true);
    row("小于 昨低", "小于,昨低", quote(8.99f), 9.f, 0, y, true);
    row("小于 昨收", "小于,昨收", quote(10.49f), 9.f, 0, y, true);
    row("小于 昨收 above", "小于,昨收", quote(10.51f), 9.f, 0, y, false);
    row("小于 昨高 without a prior day", "小于,昨高", quote(1.0f), 9.f, 0, none, false);
    // a named reference that is not known yet never lets the other levels decide alone
    row("大于 价位 昨高 unknown", "大于,价位:10,昨高", quote(10.01f), 9.f, 0, none, false);
    // Same text and price as the row before but with the day known: 10.01 is above 10 and still
    // below yesterday's high of 11.
    row("大于 价位 昨高 known, below it", "大于,价位:10,昨高", quote(10.01f), 9.f, 0, y, false);
    row("大于 价位 昨高 known, above it", "大于,价位:10,昨高", quote(11.01f), 9.f, 0, y, true);
    row("大于 价位 今开 before the open", "大于,价位:10,今开", quote(10.01f), 9.f, 0, none, false);
    row("大于 今开 昨收 prior day unknown", "大于,今开,昨收", quote(10.01f, 10), 9.f, 0, none, false);
    row("大于 今开 昨收 prior day known", "大于,今开,昨收", quote(10.51f, 10), 9.f, 0, y, true);
    row("大于 价位 昨收 1分钟向下 falling", "大于,价位:10,1分钟向下,昨收", quote(10.6f), 9.f, -1, y, true);
    row("大于 价位 昨收 1分钟向下 flat", "大于,价位:10,1分钟向下,昨收", quote(10.6f), 9.f, 0, y, false);
    // a 小于 without a bound it can read would hold below the level rule's starting minimum
    row("小于 alone", "小于", quote(5.0f), 9.f, 0, none, false);
    row("小于 full-width colon", "小于：10", quote(9.99f), 9.f, 0, none, false);
    row("小于 leading blank", " 小于:10", quote(9.99f), 9.f, 0, none, false);
    row("小于 价位 full-width colon", "小于,价位：10", quote(9.99f), 9.f, 0, none, false);
    // a day line may hold inf: no 昨 value at all, not one above every price
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A latest price of 1.0 is below any real bound here, so an infinite value used as a bound
    // would make these rows hold.
    row("小于 昨低 inf", "小于,昨低", quote(1.0f), 9.f, 0, prev(10, 11, inf, 10.5f), false);
    row("小于 昨高 inf", "小于,昨高", quote(1.0f), 9.f, 0, prev(10, inf, 9, 10.5f), false);
    row("小于 昨开 inf", "小于,昨开", quote(1.0f), 9.f, 0, prev(inf, 11, 9, 10.5f), false);
    row("小于 昨收 inf", "小于,昨收", quote(1.0f), 9.f, 0, prev(10, 11, 9, inf), false);
    // no close that is a price, no day before
    row("小于 昨低 close 0", "小于,昨低", quote(8.99f), 9.f, 0, prev(10, 11, 9, 0), false);
    row("小于 昨低 close negative", "小于,昨低", quote(8.99f), 9.f, 0, prev(10, 11, 9, -10.5f), false);
    row("小于 昨低 close NaN", "小于,昨低", quote(8.99f), 9.f, 0, prev(10, 11, 9, nan), false);
    row("小于 昨低 close inf", "小于,昨低", quote(8.99f), 9.f, 0, prev(10, 11, 9, inf), false);
    // 9.4 is below today's low of 9.5 and would hold by that alone. The infinite 昨低 is named but
    // unknown, so nothing holds.
    row("小于 今低 昨低 inf", "小于,今低,昨低", quote(9.4f, 10, 10.6f, 9.5f), 9.f, 0, prev(10, 11, inf, 10.5f), false);
}

// rule_holds gives a bool, so an unreadable text and a rule that does not hold look alike here.
// unreadable_rules tells the two apart.
void TstConditionEval::rules()
{
    QFETCH(QString, strategy);
    QFETCH(QuoteValues, q);
    QFETCH(float, shown);
    QFETCH(int, d);
    QFETCH(PrevDay, prev);
    QFETCH(bool, holds);
    QCOMPARE(rule_holds(strategy, q, shown, d, prev), holds);
}

// Times outside trading move to its nearest minute: before 9:30 to 930, from 11:30 to 1129, the
// noon hour to 1300 and from 15:00 to 1459. Quotes of a pause so share one minute of the table.
void TstConditionEval::trading_minute_data()
{
    QTest::addColumn<int>("time");  // hhmmss * 1000
    QTest::addColumn<int>("minute");
    QTest::newRow("09:25:00") << 92500000 << 930;
    QTest::newRow("09:31:59") << 93159999 << 931;
    QTest::newRow("11:30:00") << 113000000 << 1129;
    QTest::newRow("12:10:00") << 121000000 << 1300;
    QTest::newRow("13:00:00") << 130000000 << 1300;
    QTest::newRow("14:59:59") << 145959000 << 1459;
    QTest::newRow("15:00:05") << 150005000 << 1459;
}

void TstConditionEval::trading_minute()
{
    QFETCH(int, time);
    QFETCH(int, minute);
    // Dividing by 100000 drops seconds and milliseconds: 93159999 becomes 931.
    QCOMPARE(clamp_trading_minute(time / 100000), minute);
}

// t is the time as hhmmss read as one number, so 9:30:00 is 93000. Both ends belong to the window.
void TstConditionEval::window_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("t");
    QTest::addColumn<bool>("inside");
    QTest::newRow("end included") << "9:30:00-11:30:00" << 113000 << true;
    QTest::newRow("after end") << "9:30:00-11:30:00" << 113001 << false;
    QTest::newRow("start included") << "9:30:00-11:30:00" << 93000 << true;
    QTest::newRow("before start") << "9:30:00-11:30:00" << 92959 << false;
    // A window without a dash starts and ends at the same second.
    QTest::newRow("no dash: one instant") << "10:00:00" << 100000 << true;
    QTest::newRow("no dash: other time") << "10:00:00" << 100001 << false;
}

void TstConditionEval::window()
{
    QFETCH(QString, window);
    QFETCH(int, t);
    QFETCH(bool, inside);
    QCOMPARE(in_trading_window(window, t), inside);
}

// An entry keeps the first price of its minute. The 9.0 seen later in 931 is not stored, so 9.9 in
// 932 is compared with 10.0 and gives -1; 9.95 in 933 is compared with 9.9 and gives 0.
void TstConditionEval::one_minute_direction()
{
    MinuteBars bars;
    QCOMPARE(bars.update(600000, quote(10.0f), 931), 0);  // first sight
    QCOMPARE(bars.update(600000, quote(9.0f), 931), 0);   // same minute: entry stays
    QCOMPARE(bars.update(600000, quote(9.9f), 932), -1);  // started lower than the minute before
    QCOMPARE(bars.update(600000, quote(8.0f), 932), -1);  // holds through the minute
    QCOMPARE(bars.update(600000, quote(9.95f), 933), 0);  // started higher again
    QCOMPARE(bars.update(1, quote(5.0f), 933), 0);
    // Two codes were seen, however many quotes each had.
    QCOMPARE(bars.count(), 2);
    // a full table stores no newcomer
    MinuteBars *full = new MinuteBars;
    for (int c = 1; c <= MinuteBars::CAPACITY; ++c)
        full->update(c, quote(1.0f), 930);
    // The newcomer is answered with direction 0, as at first sight, and the count stays at the
    // capacity.
    QCOMPARE(full->update(999999, quote(1.0f), 930), 0);
    QCOMPARE(full->count(), MinuteBars::CAPACITY);
    delete full;
}

// Follows evaluate_row through its checks in order: price, date, minute table, enabled, window,
// shown price, rule. The count of the table after each step shows which checks come before it is
// moved.
void TstConditionEval::evaluate_row_order()
{
    MinuteBars *bars = new MinuteBars;
    PrevDayFetches prev_days;
    JIANKONG_DATA row = enabled_row("9:30:00-11:30:00", "大于:10");
    const int today = 20261214;
    // Starts true so that the first call, which ends early, has to clear it.
    bool holds = true;

    // A price of 0 ends the evaluation before the minute table, so no entry is made.
    NEW_DATA q = wire_quote("600000", 100000000, today, 0);
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_NO_PRICE_OR_WINDOW));
    QVERIFY(!holds);
    QCOMPARE(bars->count(), 0);

    q = wire_quote("600000", 100000000, 20261211, 102000);
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_NOT_TODAY_OR_NOT_SHOWN));
    QCOMPARE(bars->count(), 0);  // a quote of another day leaves the minute table alone

    row.enabled = 0;
    q = wire_quote("600000", 100000000, today, 102000);
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_DONE));
    QVERIFY(!holds);
    QCOMPARE(bars->count(), 1);  // disabled rows still move the minute

    row.enabled = 1;
    // 11:30:01, one second past the end of the window; 11:30:00 below is still inside.
    q.time = 113001000;
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_NO_PRICE_OR_WINDOW));
    q.time = 113000000;
    // An empty shown price ends the evaluation after the window check and before the rule, with
    // the same result as a quote of another day.
    row.latest.clear();
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_NOT_TODAY_OR_NOT_SHOWN));
    row.latest = "10.00";
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_DONE));
    QVERIFY(holds);
    // a row stored with a threshold the form would refuse never fires
    for (const char *stored : {"大于:abc", "大于:", "大于:1e39", "区间:10:1e39", "小于今高比例:inf%"}) {
        row.strategy = QString::fromUtf8(stored);
        // An unreadable threshold is no failure of the evaluation: the result is EVAL_DONE and the
        // rule does not hold.
        QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_DONE));
        QVERIFY2(!holds, stored);
    }
    delete bars;
}

// The rows vary whether the day before is there, whether today's fetch confirmed it, and how its
// close relates to the quote's previous close.
void TstConditionEval::prior_day_of_today_data()
{
    // "小于,昨收" at 10.40 (or the latest given), with yesterday's close 10.50 (or the close
    // given) when the lookup has one
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("confirmed");  // today's fetch confirmed the day before
    QTest::addColumn<uint>("pre_close");  // the quote's, 0 when it carries none
    QTest::addColumn<bool>("holds");
    QTest::addColumn<float>("close");
    QTest::addColumn<uint>("latest");
    QTest::newRow("confirmed, the quote's previous close") << true << true << 105000u << true << 10.5f << 104000u;
    // Without a previous close on the quote there is nothing to adjust to, and the cached close of
    // 10.50 counts as it is.
    QTest::newRow("confirmed, the quote carries no previous close") << true << true << 0u << true << 10.5f << 104000u;
    QTest::newRow("confirmed, nothing cached: MIN 0, nothing below it") << false << true << 105000u << false << 10.5f
                                                                        << 104000u;
    // The cached close is the same as in the first row and 10.40 is below it, but without a
    // confirmation from today it does not count.
    QTest::newRow("not confirmed today") << true << false << 105000u << false << 10.5f << 104000u;
    // an ex-rights day: the day before read adjusted to the quote's previous close
    QTest::newRow("another close than the quote's previous close, read at it")
        << true << true << 104900u << true << 10.5f << 104000u;
    // The close of 10.50 is read as 9.45, and 10.40 is not below that. Unadjusted it would hold.
    QTest::newRow("ex-rights: the previous close adjusted below the latest") << true << true << 94500u << false
                                                                             << 10.5f << 104000u;
    // the day line's float holds 2345.67 as 2345.66992...
    QTest::newRow("a dear stock's close, as a float") << true << true << 23456700u << true << 2345.67f << 23400000u;
    QTest::newRow("a dear stock, a cent apart, read at the previous close")
        << true << true << 23456800u << true << 2345.67f << 23400000u;
    // The previous close is 2339.99 and the latest price 2340.00, so the adjusted close lies one
    // cent below it. The cached 2345.67 would make the rule hold.
    QTest::newRow("a dear stock, adjusted a cent below the latest")
        << true << true << 23399900u << false << 2345.67f << 23400000u;
}

void TstConditionEval::prior_day_of_today()
{
    QFETCH(bool, cached);
    QFETCH(bool, confirmed);
    QFETCH(uint, pre_close);
    QFETCH(bool, holds);
    QFETCH(float, close);
    QFETCH(uint, latest);
    MinuteBars *bars = new MinuteBars;
    PrevDayFetches prev_days;
    fetch_600000(prev_days, 20261214, confirmed);
    g_test_prev = prev(10, 11, 9, close);
    if (cached)
        set_prev_day_lookup(&test_prev_lookup);
    // back to the cache also when a comparison fails
    const auto restore = qScopeGuard([] { set_prev_day_lookup(nullptr); });
    // The window spans the whole day, so the time of the quote plays no part and the day before
    // decides.
    const JIANKONG_DATA row = enabled_row("0:00:00-23:59:59", "小于,昨收");
    NEW_DATA q = wire_quote("600000", 100000000, 20261214, latest);
    q.pre_close = pre_close;
    // Starts as the opposite of what is expected, so a call that does not write it fails in both
    // kinds of rows.
    bool fired = !holds;
    QCOMPARE(evaluate_row(row, q, 20261214, *bars, prev_days, &fired), 0);
    QCOMPARE(fired, holds);
    delete bars;
}

// Runs without an installed lookup, so the day before comes from the mapped day-line cache itself.
void TstConditionEval::prior_day_from_dayline_cache()
{
    MappedDayline dayline;
    QVERIFY(dayline.mapped);
    // today's own bar is not yesterday
    QVERIFY(cache_two_days("600000", DAYLINE_DATA{10.0f, 11.0f, 9.0f, 10.5f, 1e6f, 1e7f, 20000103},
                           DAYLINE_DATA{10.6f, 10.8f, 10.1f, 10.2f, 1e6f, 1e7f, 29991231}));
    MinuteBars *bars = new MinuteBars;
    const JIANKONG_DATA row = enabled_row("0:00:00-23:59:59", "大于,昨高");
    bool holds = false;
    // The real date. The stored bars of 20000103 and 29991231 lie on both sides of it, so the
    // second one is no day before today.
    const int today = QDate::currentDate().toString("yyyyMMdd").toInt();
    // a bar of today in the cache confirms its day before without a request
    PrevDayFetches prev_days;
    const int32_t code_number = 600000;
    const std::atomic<bool> stop{false};
    QCOMPARE(prev_days.run(&code_number, 1, today, 0, stop), 0);
    NEW_DATA q = wire_quote("600000", 100000000, today, 110100);
    // Equal to the close of the older bar, 10.5, so its high is used unadjusted.
    q.pre_close = 105000;
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), 0);
    QVERIFY(holds);  // 11.01 above yesterday's high 11.00
    // 10.99 is above the newer bar's high of 10.80 and below the older one's 11.00. Taking the
    // newer bar for yesterday would make this hold.
    q.price = 109900;
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), 0);
    QVERIFY(!holds);
    delete bars;
}

// The program runs on from one day into the next and the new day's request fails: the cached day
// line still ends the day before yesterday, which is no 昨高 for today.
void TstConditionEval::prior_day_across_a_date_change()
{
    // The clock is fixed, so the two days do not depend on when the test runs.
    FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    MappedDayline dayline;
    QVERIFY(dayline.mapped);
    // what the fetch of the 15th stored: the days up to the 14th
    QVERIFY(cache_two_days("600000", DAYLINE_DATA{42.0f, 42.4f, 41.8f, 42.1f, 1e6f, 1e7f, 20261211},
                           DAYLINE_DATA{42.1f, 42.65f, 42.0f, 42.5f, 1e6f, 1e7f, 20261214}));
    bool fails = false;
    PrevDayFetches prev_days;
    // The lookup is left empty, so the confirmation rests on the request. Its answer follows the
    // flag, which the test turns over for the second day.
    prev_days.set_source(PrevDayFetches::Lookup(), [&fails](const QString &) { return fails ? -1 : 0; });
    const int32_t code = 600000;
    const std::atomic<bool> stop{false};
    MinuteBars *bars = new MinuteBars;
    // 价位:1 is met by both days' prices, so 昨高 decides.
    const JIANKONG_DATA row = enabled_row("0:00:00-23:59:59", "大于,价位:1,昨高");
    bool holds = false;

    // on the 15th the 14th is the day before: 43.07 is above its high 42.65
    QCOMPARE(prev_days.run(&code, 1, 20261215, clock.now_ms(), stop), 1);
    NEW_DATA q = wire_quote("600000", 100000000, 20261215, 430700);
    // The close of the 14th, 42.5, so its high of 42.65 counts unadjusted on the 15th.
    q.pre_close = 425000;
    QCOMPARE(evaluate_row(row, q, 20261215, *bars, prev_days, &holds), 0);
    QVERIFY(holds);

    // on the 16th the day before is the 15th (high 43.49), which the failed request did not bring
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    fails = true;
    // run returns 1 for the failed request as it did for the good one, so its result does not tell
    // success; confirmed does.
    QCOMPARE(prev_days.run(&code, 1, 20261216, clock.now_ms(), stop), 1);
    QVERIFY(!prev_days.confirmed(code, 20261216));
    q.date = 20261216;
    // With no previous close the stale high of 42.65 would be below 43.07 and make the rule hold.
    // The second value, 43.20, is a previous close that differs from the cached 42.5.
    for (uint32_t pre_close : {0u, 432000u}) {
        q.pre_close = pre_close;
        // Set again for each round so that the evaluation has to clear it.
        holds = true;
        QCOMPARE(evaluate_row(row, q, 20261216, *bars, prev_days, &holds), 0);
        QVERIFY2(!holds, qPrintable(QString::number(pre_close)));
    }
    delete bars;
}

// Splits texts by whether they can be read at all, apart from whether they hold. Full-width
// colons, a leading blank, a missing bound or a missing 大于 or 小于 make a text unreadable.
void TstConditionEval::unreadable_rules_data()
{
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<bool>("unreadable");
    // the form's texts, and a prior day not known yet, which waits and is no fault of the text
    for (const char *readable : {"小于:10", "大于:10", "小于,价位:10", "小于,价位:20000", "大于,今高", "小于,1分钟向下,今低",
                                 "小于,昨低", "涨停买", "开板卖", "区间:9.8:10.2", "小于今高比例:3%"})
        QTest::newRow(readable) << QString::fromUtf8(readable) << false;
    for (const char *unreadable : {"小于", "小于：10", " 小于:10", "小于,价位：10", "大于", "大于：10", " 大于:10",
                                   "大于,价位：10", "小于,1分钟向下", "abc", "", "大于:abc", "区间:10",
                                   "小于今高比例:x%", "小于今高比例：3%", "小于,价位:abc,今高", "价位:10,今高"})
        QTest::newRow(unreadable) << QString::fromUtf8(unreadable) << true;
}

void TstConditionEval::unreadable_rules()
{
    QFETCH(QString, strategy);
    QFETCH(bool, unreadable);
    // Whether a text can be read depends on the text alone, so the answer has to be the same at
    // each of these prices and for both directions.
    for (float L : {0.01f, 9.5f, 9.99f, 10.01f, 10.9f, 9999.0f}) {
        const QuoteValues q = quote(L, 10, 10.8f, 9.6f, 10, 11);
        for (int d : {-1, 0}) {
            // The day before is unknown here, so 小于,昨低 counts as readable and waits.
            const RuleVerdict v = rule_verdict(strategy, q, 9.f, d, PrevDay());
            QCOMPARE(v == RULE_UNREADABLE, unreadable);
            // Ties the two entry points together: rule_holds is true exactly when the verdict is
            // RULE_HOLDS.
            QCOMPARE(rule_holds(strategy, q, 9.f, d, PrevDay()), v == RULE_HOLDS);
        }
    }
}

// Separates a day without a usable close, which is reported as missing, from a day with a good
// close and one bad value, which is not reported and loses that value only.
void TstConditionEval::unusable_prior_day_data()
{
    // what the day-line cache holds for 600000, today's fetch having confirmed it
    QTest::addColumn<PrevDay>("cached");
    QTest::addColumn<uint>("pre_close");  // the quote's, 0 when it carries none
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<uint>("latest");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<bool>("reported");  // the day before as missing, for the rows that wait on it
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto row = [](const char *name, PrevDay p, uint pc, const char *s, uint latest, bool holds, bool reported) {
        QTest::newRow(name) << p << pc << QString::fromUtf8(s) << latest << holds << reported;
    };
    // The ordinary case: 8.99 is below yesterday's low of 9.
    row("a day line that closed at a price", prev(10, 11, 9, 10.5f), 105000, "小于,昨低", 89900, true, false);
    row("close 0", prev(10, 11, 9, 0), 105000, "小于,昨低", 89900, false, true);
    row("close 0, no previous close on the quote", prev(10, 11, 9, 0), 0, "小于,昨低", 89900, false, true);
    row("close negative", prev(10, 11, 9, -10.5f), 105000, "小于,昨低", 89900, false, true);
    row("close NaN", prev(10, 11, 9, nan), 105000, "小于,昨低", 89900, false, true);
    row("close inf, no previous close on the quote", prev(10, 11, 9, inf), 0, "小于,昨低", 89900, false, true);
    // a day with a close: only the value that is no price is left out
    row("low inf", prev(10, 11, inf, 10.5f), 105000, "小于,昨低", 10000, false, false);
    // A latest price of 1.00 is below any real value of that day, so a bad value used as a bound
    // would show as a rule that holds.
    row("high inf", prev(10, inf, 9, 10.5f), 105000, "小于,昨高", 10000, false, false);
    row("open inf", prev(inf, 11, 9, 10.5f), 105000, "小于,昨开", 10000, false, false);
    row("low NaN", prev(10, 11, nan, 10.5f), 105000, "小于,昨低", 10000, false, false);
    // The infinite high does not spoil the day: 10.51 is above its close of 10.50.
    row("high inf, the close still counts", prev(10, inf, 9, 10.5f), 105000, "大于,昨收", 105100, true, false);
}

void TstConditionEval::unusable_prior_day()
{
    QFETCH(PrevDay, cached);
    QFETCH(uint, pre_close);
    QFETCH(QString, strategy);
    QFETCH(uint, latest);
    QFETCH(bool, holds);
    QFETCH(bool, reported);
    MinuteBars *bars = new MinuteBars;
    PrevDayFetches prev_days;
    // The fetch is confirmed in each row, so a report of a missing day comes from the cached
    // values and not from a failed request.
    fetch_600000(prev_days, 20261214, true);
    int missing = 0;
    // Counts the reports, so the check below sees both a missing report and a repeated one.
    prev_days.set_missing([&missing](const QString &) { return ++missing > 0; });
    g_test_prev = cached;
    set_prev_day_lookup(&test_prev_lookup);
    NEW_DATA q = wire_quote("600000", 100000000, 20261214, latest);
    q.pre_close = pre_close;
    bool fired = !holds;
    QCOMPARE(evaluate_row(enabled_row("0:00:00-23:59:59", strategy), q, 20261214, *bars, prev_days, &fired), 0);
    QCOMPARE(fired, holds);
    QCOMPARE(missing, reported ? 1 : 0);
    set_prev_day_lookup(nullptr);
    delete bars;
}

// The monitor's log tells once per row that its rule cannot be read; a row that is not evaluated
// (disabled) or that reads says nothing.
void TstConditionEval::unreadable_row_logged_once()
{
    JianKongModel model;
    jiankongThread thread(&model);
    // The spy collects the lines the model is asked to log, in order.
    QSignalSpy log(&model, &JianKongModel::add_strMeg);
    model.add(enabled_row("0:00:00-23:59:59", QStringLiteral("小于：10")));
    model.add(enabled_row("0:00:00-23:59:59", QStringLiteral("小于,价位：10")));
    model.add(enabled_row("0:00:00-23:59:59", QStringLiteral("小于:10")));
    JIANKONG_DATA disabled = enabled_row("0:00:00-23:59:59", QStringLiteral("小于"));
    disabled.enabled = 0;
    model.add(disabled);
    const NEW_DATA q = wire_quote("600000", 100000000, step_clock_today(), 105000);  // 10.50: nothing fires
    // Three cycles over four rows make twelve calls. The two unreadable rows account for one line
    // each, in the order they were added.
    for (int cycle = 0; cycle < 3; ++cycle)
        for (const JIANKONG_DATA &row : model.rows())
            QCOMPARE(thread.check_jiankong_condition(&row, &q), 0);
    QCOMPARE(log.count(), 2);
    QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("600000 交易策略无法识别:小于：10"));
    QCOMPARE(log.at(1).at(0).toString(), QStringLiteral("600000 交易策略无法识别:小于,价位：10"));
    // a row removed and entered again is a new row
    const std::vector<JIANKONG_DATA> rows = model.rows();
    // The mark that a row was reported goes by its id. The removed id gives nothing, while the
    // same text entered again has a new id and reports once more.
    model.remove(rows[0].id);
    const quint64 again = model.add(enabled_row("0:00:00-23:59:59", QStringLiteral("小于：10")));
    QVERIFY(!model.take_unreadable(rows[0].id));
    QVERIFY(model.take_unreadable(again));
    QVERIFY(!model.take_unreadable(again));
}

namespace {

// Random numbers of one sweep case, from the run's seed and the case's number.
class CaseRandom {
public:
    // The state comes from the seed and the case number alone, so a case draws the same values
    // whether or not the cases before it ran.
    CaseRandom(quint64 seed, quint64 n) : m_state(seed * 0x9E3779B97F4A7C15ULL + n) {}
    // SplitMix64: the state moves on by a fixed odd step, and shifts and multiplications mix a
    // copy of it. The arithmetic is meant to wrap, which unsigned numbers do.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n has to be above 0, as it divides; callers with a string that may be
    // empty add 1 or check first.
    int below(int n) { return int(next() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, size_t N> const T &pick(const T (&a)[N]) { return a[below(int(N))]; }

private:
    quint64 m_state;
};

// Prices on a grid of cents from 9.00 to 11.00, so that quotes meet the texts' numbers often.
uint32_t grid_price(CaseRandom &r) { return uint32_t(900 + r.below(201)) * 100; }

// Writes two decimals and drops a ".00": 100000 becomes "10", 105000 stays "10.50". The texts so
// come in both forms.
QString price_text(uint32_t p)
{
    QString t = QString::number(p / 10000.0, 'f', 2);
    return t.endsWith(QLatin1String("00")) ? t.left(t.size() - 3) : t;
}

// Mostly a grid price, else one of the border cases: numbers to refuse, numbers at or past the
// limits, and unusual spellings that do read, such as ".5" or "1e1".
QString number_text(CaseRandom &r)
{
    static const char *const odd[] = {"",     "0",   "-1",   "abc",    "inf",  "nan", "1e39", "3e38", "100000",
                                      "100000.01", "20000", "10000", "1e-50", "10abc", " 10 ", "+10", "1e1",
                                      ".5",   "10.", "0.001", "9.99"};
    return r.chance(85) ? price_text(grid_price(r)) : QString::fromUtf8(r.pick(odd));
}

QString ratio_text(CaseRandom &r)
{
    static const char *const ratios[] = {"3", "0.5", "2.5", "1", "10", "0", "-1", "", "x", "inf", "1e39", "3e38"};
    return QString::fromUtf8(r.pick(ratios));
}

// A text the entry form builds from random choices; *accepted when the form lets it be stored.
QString form_text(CaseRandom &r, bool *accepted)
{
    // Fills in all fields whatever rule was drawn, and builds the text even when the form's check
    // refuses it. Refused texts are swept like stored ones; accepted just marks those that must be
    // readable.
    if (r.chance(45)) {
        Family1Input in;
        in.side = r.chance(50) ? QStringLiteral("买入") : QStringLiteral("卖出");
        in.rule = Family1Rule(r.below(8));
        in.code = QStringLiteral("600000");
        in.count = QStringLiteral("100");
        in.price = number_text(r);
        in.range1 = number_text(r);
        in.range2 = number_text(r);
        in.ratio = ratio_text(r);
        *accepted = check_family1(in).isEmpty();
        return strategy_family1(in);
    }
    Family2Input in;
    in.greater = r.chance(50);
    in.use_price = r.chance(50);
    in.one_minute_down = r.chance(30);
    for (bool &ref : in.refs)
        ref = r.chance(20);
    in.code = QStringLiteral("600000");
    in.count = QStringLiteral("100");
    in.price = number_text(r);
    *accepted = check_family2(in).isEmpty();
    return strategy_family2(in);
}

// A random position of ch in s, -1 when none.
int any_of(CaseRandom &r, const QString &s, QChar ch)
{
    QVector<int> at;
    for (int i = 0; i < s.size(); ++i)
        if (s[i] == ch)
            at << i;
    // An empty list is answered before the draw, since below(0) would divide by zero.
    return at.isEmpty() ? -1 : at[r.below(at.size())];
}

// What a stored or edited text may become: full-width marks, blanks, numbers gone or odd,
// pieces cut off or added, or words thrown together.
QString mutated(CaseRandom &r, QString s)
{
    static const char *const added[] = {",今高", ",昨低", ",昨收", ",今开", ",1分钟向下", ",价位:10", "%", ":10", "大于", "小于"};
    static const char *const pieces[] = {"大于", "小于", "价位:", "10", "9.99", ",", "今高", "昨低", ":", "：",
                                         "区间:", "小于今高比例:", "涨停买", "开板卖", "上穿:", "%", " "};
    static const char16_t *const blanks[] = {u" ", u"\u3000", u"\t"};
    // Forty percent of the texts stay as they are, so the form's own texts are swept as well; the
    // others go through one to three changes.
    const int steps = r.chance(40) ? 0 : 1 + r.below(3);
    for (int k = 0; k < steps; ++k) {
        switch (r.below(10)) {
        case 0:
            if (const int at = any_of(r, s, QLatin1Char(':')); at >= 0)
                s[at] = QChar(0xFF1A);  // ：
            break;
        case 1:
            if (const int at = any_of(r, s, QLatin1Char(',')); at >= 0)
                s[at] = QChar(0xFF0C);  // ，
            break;
        case 2: {
            // At the front in 40 percent of the cases, at the end in 30, and at a random place in
            // the remaining 30.
            const int at = r.chance(40) ? 0 : r.chance(50) ? s.size() : r.below(s.size() + 1);
            s.insert(at, QString::fromUtf16(r.pick(blanks)));
            break;
        }
        case 3:
        // Two of the ten cases lead here, so numbers are changed twice as often as the other
        // parts.
        case 4:
            if (const int at = any_of(r, s, QLatin1Char(':')); at >= 0) {
                // The number runs from behind the colon to the next comma or the end: in
                // "大于,价位:10,今高" it is the 10.
                const int comma = s.indexOf(QLatin1Char(','), at);
                const int to = comma < 0 ? s.size() : comma;
                if (r.chance(50))
                    s.remove(at + 1, to - at - 1);  // the number dropped
                else
                    s.replace(at + 1, to - at - 1, number_text(r));
            }
            break;
        case 5:
            if (const int at = any_of(r, s, QLatin1Char(':')); at >= 0)
                s.remove(at, 1);
            break;
        case 6:
            s.truncate(r.below(s.size() + 1));
            break;
        case 7:
            s += QString::fromUtf8(r.pick(added));
            break;
        case 8:
            if (!s.isEmpty())
                s.remove(r.below(s.size()), 1);
            break;
        default:
            // Throws the text away and joins one to four pieces, which brings up combinations the
            // form does not build.
            s.clear();
            for (int n = 1 + r.below(4); n > 0; --n)
                s += QString::fromUtf8(r.pick(pieces));
            break;
        }
    }
    return s;
}

// A day line's value: mostly a price, else what a server may send.
float day_value(CaseRandom &r)
{
    static const float odd[] = {0.0f,
                                -1.0f,
                                -10.5f,
                                std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                1e30f};
    return r.chance(80) ? float(grid_price(r)) / 10000.0f : r.pick(odd);
}

// Takes an int so that it names the verdicts of both evaluators; this rests on their enumerators
// having the same values in the same order.
const char *verdict_name(int v) { return v == oracle::HOLDS ? "holds" : v == oracle::UNREADABLE ? "unreadable" : "not held"; }

// The day of the current case, set before each row's evaluation because the installed lookup takes
// no other input than the key.
PrevDay g_sweep_prev;
PrevDay sweep_prev_lookup(const QString &key8) { return key8 == QLatin1String("10600000") ? g_sweep_prev : PrevDay(); }

}  // namespace

// Random rules (the form's texts and what storing or editing may make of them) with random
// quotes and days before: the evaluator and the oracle agree on every verdict and every row's
// evaluation. A mismatch names the seed and the case; the evaluation of a row depends on the
// cases of its run before it (the one-minute table), so a run of that seed up to the case
// repeats it.
void TstConditionEval::oracle_sweep()
{
    quint64 seed = 44;
    quint64 cases = 20000;
    const QList<QByteArray> given = qgetenv("CONDITION_SWEEP").split(':');
    // Without the variable the split does not give two parts and the suite's own seed and number
    // of cases stand.
    if (given.size() == 2) {
        seed = given[0].toULongLong();
        cases = given[1].toULongLong();
    }
    const int32_t today = 20261214;
    // An empty window reads as 0 at both ends and "9:30:00-" ends at 0, so neither admits a time
    // of the sweep, which start at 9:00.
    static const char *const windows[] = {"9:30:00-15:00:00", "0:00:00-23:59:59", "10:00:00-10:30:00",
                                          "13:00:00-14:00:00", "10:15:00", "", "9:30:00-"};
    // 600000 stands three times so that it is drawn most often: it is the one code the lookup has
    // a day for.
    static const char *const codes[] = {"600000", "600000", "600000", "000001", "300750"};
    static const char *const odd_shown[] = {"", "0", "abc", "inf"};
    const int32_t code_numbers[] = {600000, 1, 300750};
    const std::atomic<bool> stop{false};
    // Confirmation is settled once before the sweep. A row then takes one or the other object,
    // which lets it change from case to case without a new fetch.
    PrevDayFetches fetched, unfetched;
    fetched.set_source([](const QString &, int32_t) { return PrevDayFetches::Held{0, true}; },
                       [](const QString &) { return 0; });
    unfetched.set_source([](const QString &, int32_t) { return PrevDayFetches::Held{0, false}; },
                         [](const QString &) { return -1; });
    fetched.run(code_numbers, 3, today, 0, stop);
    unfetched.run(code_numbers, 3, today, 0, stop);
    set_prev_day_lookup(&sweep_prev_lookup);
    // Both minute tables live through the whole sweep and see the same quotes in the same order. A
    // reset of one inside the loop would make them drift apart.
    MinuteBars *bars = new MinuteBars;
    oracle::Evaluator theirs;
    qint64 held = 0, unreadable = 0, form = 0, form_held = 0, rows_fired = 0, rows_unreadable = 0;

    for (quint64 n = 0; n < cases; ++n) {
        CaseRandom r(seed, n);
        bool accepted = false;
        QString text = form_text(r, &accepted);
        const QString stored = mutated(r, text);
        // The promise that a form's text can be read holds for the unchanged text, so a change of
        // any kind takes the mark away.
        accepted = accepted && stored == text;
        text = stored;

        NEW_DATA nd{};
        nd.price = r.chance(97) ? grid_price(r) : 0;
        nd.open = r.chance(90) ? grid_price(r) : 0;
        nd.high = r.chance(90) ? grid_price(r) : 0;
        nd.low = r.chance(90) ? grid_price(r) : 0;
        // Braces fix the order of the four draws from left to right, so a seed gives the same day
        // each time.
        const PrevDay p{day_value(r), day_value(r), day_value(r), day_value(r)};
        // In part of the cases the quote's previous close is the cached close, so no adjustment
        // happens; otherwise it is usually another price and the day is adjusted. The bound of
        // 1000 keeps 1e30 out, which would not fit the integer.
        if (r.chance(40) && std::isfinite(p.close) && p.close > 0 && p.close < 1000)
            nd.pre_close = uint32_t(std::lround(double(p.close) * PRICE_SCALE));
        else
            nd.pre_close = r.chance(85) ? grid_price(r) : 0;
        const int limit = r.below(5);
        // Limits of 10 and 5 percent rounded to a cent, e.g. 99900 * 1.1 / 100 = 1098.9 gives
        // 109900. The case equal to the high lets 开板卖 hold, and 0 stands for no limit.
        nd.limit_up = limit == 0   ? uint32_t(std::lround(nd.pre_close * 1.1 / 100)) * 100
                      : limit == 1 ? uint32_t(std::lround(nd.pre_close * 1.05 / 100)) * 100
                      : limit == 2 ? nd.high
                      : limit == 3 ? grid_price(r)
                                   : 0;
        const char *code = r.pick(codes);
        std::strcpy(nd.code, code);
        nd.time = ((9 + r.below(7)) * 10000 + r.below(60) * 100 + r.below(60)) * 1000 + r.below(1000);
        nd.date = r.chance(95) ? today : today - 1;
        const float shown = r.chance(90) ? float(grid_price(r)) / 10000.0f : 0.0f;
        // Used for the rule alone; in the row's evaluation each side works out the direction from
        // its own minute table.
        const int d = r.chance(50) ? -1 : 0;

        oracle::Quote oq;
        // The wire's integers are copied unscaled, so the oracle does its own conversion to
        // prices.
        oq.price = nd.price;
        oq.open = nd.open;
        oq.high = nd.high;
        oq.low = nd.low;
        oq.pre_close = nd.pre_close;
        oq.limit_up = nd.limit_up;
        oq.time = nd.time;
        oq.date = nd.date;
        oq.code = code;
        const oracle::Prior op{p.open, p.high, p.low, p.close};
        const std::string utf8 = text.toStdString();
        // Called on a mismatch alone, so the text is not built for cases that agree.
        auto describe = [&]() {
            return QStringLiteral("seed %1 case %2: \"%3\" price %4 open %5 high %6 low %7 pre_close %8 limit_up %9 "
                                  "prior (%10, %11, %12, %13)")
                .arg(seed)
                .arg(n)
                .arg(text)
                .arg(nd.price)
                .arg(nd.open)
                .arg(nd.high)
                .arg(nd.low)
                .arg(nd.pre_close)
                .arg(nd.limit_up)
                .arg(double(p.open))
                .arg(double(p.high))
                .arg(double(p.low))
                .arg(double(p.close));
        };

        // the rule alone
        const RuleVerdict ours = rule_verdict(text, quote_values(nd), shown, d, p);
        const oracle::Verdict expected = oracle::rule(utf8, oq, shown, d, op);
        // The verdicts are compared as numbers, so both enums have to keep the order not held,
        // holds, unreadable. rule_holds is checked against the same answer.
        if (int(ours) != int(expected) || rule_holds(text, quote_values(nd), shown, d, p) != (expected == oracle::HOLDS))
            QFAIL(qPrintable(describe() + QStringLiteral(" shown %1 d %2: rule %3, oracle %4")
                                              .arg(double(shown))
                                              .arg(d)
                                              .arg(verdict_name(ours))
                                              .arg(verdict_name(expected))));
        // a text the form stores is never unreadable
        if (accepted && expected == oracle::UNREADABLE)
            QFAIL(qPrintable(describe() + QStringLiteral(": the form's own text is unreadable")));
        held += expected == oracle::HOLDS;
        unreadable += expected == oracle::UNREADABLE;
        form += accepted;
        form_held += accepted && expected == oracle::HOLDS;

        // the row's evaluation
        JIANKONG_DATA row;
        row.enabled = r.chance(90) ? 1 : 0;
        row.jiaoyi_shijian = QString::fromUtf8(r.pick(windows));
        row.code = QString::fromLatin1(code);
        row.latest = r.chance(85) ? price_text(grid_price(r)) : QString::fromUtf8(r.pick(odd_shown));
        row.strategy = text;
        const bool confirmed = r.chance(80);
        // Has to be set before evaluate_row, which reaches it through the lookup.
        g_sweep_prev = p;
        bool fires = false, cannot_read = false;
        const int result = evaluate_row(row, nd, today, *bars, confirmed ? fetched : unfetched, &fires, &cannot_read);
        oracle::Row orow;
        orow.enabled = row.enabled;
        orow.window = row.jiaoyi_shijian.toStdString();
        orow.code = code;
        orow.latest = row.latest.toStdString();
        orow.strategy = utf8;
        oracle::Verdict v = oracle::NOT_HELD;
        // The lookup knows a day for 600000 alone, so for the other codes the oracle is given an
        // empty one.
        const int their_result =
            theirs.evaluate(orow, oq, today, confirmed, std::strcmp(code, "600000") == 0 ? op : oracle::Prior(), &v);
        // Result, firing and readability have to agree, also for rows that end before the rule,
        // where both flags stay false. The report adds the oracle's minute entry, since the
        // direction depends on earlier cases.
        if (result != their_result || fires != (v == oracle::HOLDS) || cannot_read != (v == oracle::UNREADABLE))
            QFAIL(qPrintable(describe() +
                             QStringLiteral(" row enabled %1 window \"%2\" code %3 shown \"%4\" time %5 date %6 "
                                            "confirmed %7 minute entry after it %8: evaluate %9 %10%11, oracle %12 %13")
                                 .arg(row.enabled)
                                 .arg(row.jiaoyi_shijian, row.code, row.latest)
                                 .arg(nd.time)
                                 .arg(nd.date)
                                 .arg(confirmed)
                                 .arg(QString::fromStdString(theirs.minute_of(new_data_code(nd))))
                                 .arg(result)
                                 .arg(fires ? "fires" : "does not fire")
                                 .arg(cannot_read ? ", unreadable" : "")
                                 .arg(their_result)
                                 .arg(verdict_name(v))));
        rows_fired += fires;
        rows_unreadable += cannot_read;
    }
    // Puts the lookup back to the day-line cache, as it is shared by the whole program.
    set_prev_day_lookup(nullptr);
    delete bars;
    qInfo().noquote() << QStringLiteral("seed %1, %2 cases: %3 rules hold, %4 unreadable; %5 of the form's texts, %6 "
                                        "holding; %7 rows fire, %8 rows unreadable")
                             .arg(seed)
                             .arg(cases)
                             .arg(held)
                             .arg(unreadable)
                             .arg(form)
                             .arg(form_held)
                             .arg(rows_fired)
                             .arg(rows_unreadable);
    // a sweep that never reaches a verdict proves nothing
    if (cases >= 10000)
        QVERIFY(held > 0 && unreadable > 0 && form_held > 0 && rows_fired > 0 && rows_unreadable > 0);
}

// No widget is used here, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TstConditionEval)
#include "tst_condition_eval.moc"
