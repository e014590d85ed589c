// The condition evaluator from tables: the one reader of a condition's numbers, every rule of
// both strategy families (a number it cannot read never holds), the prior-day words, the
// window, the minute clamp, the one-minute direction and one row's evaluation; the day before
// counts only when today's fetch confirmed it and its close is the quote's previous close.
#include "condition_eval.h"
#include "condition_number.h"
#include "dayline_cache.h"
#include "fake_clock.h"
#include "monitor_fixture.h"
#include "prev_day_fetch.h"

#include <QtTest>
#include <cmath>
#include <cstring>

Q_DECLARE_METATYPE(QuoteValues)
Q_DECLARE_METATYPE(PrevDay)

namespace {

QuoteValues quote(float L, float O = 0, float H = 0, float W = 0, float PC = 0, float LU = 0)
{
    // through the wire's integers, as the monitor gets them
    NEW_DATA d{};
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

PrevDay g_test_prev;
PrevDay test_prev_lookup(const QString &key8) { return key8 == QLatin1String("10600000") ? g_test_prev : PrevDay(); }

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
    f.set_source([confirm](const QString &, int32_t) { return PrevDayFetches::Held{0, confirm}; },
                 [confirm](const QString &) { return confirm ? 0 : -1; });
    const int32_t code = 600000;
    const std::atomic<bool> stop{false};
    f.run(&code, 1, today, 0, stop);
}

}  // namespace

class TstConditionEval : public QObject {
    Q_OBJECT
private slots:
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
};

void TstConditionEval::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("price");  // valid as a price or range end
    QTest::addColumn<bool>("ratio");
    QTest::newRow("plain") << "10.5" << true << true;
    QTest::newRow("spaces around") << " 10.5 " << true << true;
    QTest::newRow("highest price") << "100000" << true << true;
    QTest::newRow("above the highest price") << "100000.01" << false << true;
    QTest::newRow("large, still a float") << "3e38" << false << true;
    QTest::newRow("beyond float, in double") << "3.5e38" << false << false;
    QTest::newRow("beyond double") << "1e400" << false << false;
    QTest::newRow("1e39") << "1e39" << false << false;
    QTest::newRow("inf") << "inf" << false << false;
    QTest::newRow("nan") << "nan" << false << false;
    QTest::newRow("0") << "0" << false << false;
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
    float v = -1;
    QCOMPARE(read_condition_price(text, &v), price);
    QVERIFY(price ? v > 0 : v == 0);
    v = -1;
    QCOMPARE(read_condition_ratio(text, &v), ratio);
    QVERIFY(ratio ? std::isfinite(v) && v > 0 : v == 0);
}

void TstConditionEval::rules_data()
{
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<QuoteValues>("q");
    QTest::addColumn<float>("shown");
    QTest::addColumn<int>("d");
    QTest::addColumn<PrevDay>("prev");
    QTest::addColumn<bool>("holds");
    const PrevDay none;
    auto row = [&](const char *name, const QString &s, QuoteValues q, float shown, int d, PrevDay p, bool h) {
        QTest::newRow(name) << s << q << shown << d << p << h;
    };
    row("大于 at X", "大于:10", quote(10.00f), 9.f, 0, none, false);
    row("大于 above", "大于:10", quote(10.01f), 9.f, 0, none, true);
    row("小于 below", "小于:10", quote(9.99f), 9.f, 0, none, true);
    row("小于 at X", "小于:10", quote(10.00f), 9.f, 0, none, false);
    row("上穿 crossing", "上穿:10", quote(10.01f), 9.99f, 0, none, true);
    row("上穿 already above", "上穿:10", quote(10.10f), 10.05f, 0, none, false);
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
    row("小于 the highest price", "小于:100000", quote(5.0f), 9.f, 0, none, true);
    row("上穿 text", "上穿:abc", quote(5.0f), 0.f, 0, none, false);
    row("下穿 inf", "下穿:inf", quote(5.0f), 1e30f, 0, none, false);
    row("区间 end beyond float", "区间:10:1e39", quote(5.0f), 9.f, 0, none, false);
    row("区间 start beyond float", "区间:1e39:10", quote(5.0f), 9.f, 0, none, false);
    row("区间 one end only", "区间:10", quote(5.0f), 9.f, 0, none, false);
    row("区间 text end", "区间:abc:10", quote(5.0f), 9.f, 0, none, false);
    row("小于今高 ratio beyond float", "小于今高比例:1e39%", quote(10.00f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    row("小于今高 ratio inf", "小于今高比例:inf%", quote(10.00f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    row("level text 价位 with 今开", "大于,价位:abc,今开", quote(10.01f, 10), 9.f, 0, none, false);
    row("level 价位 beyond float", "小于,价位:1e39,今高", quote(1.0f, 10, 10.8f), 9.f, 0, none, false);
    row("level empty 价位", "大于,价位:,今开", quote(10.01f, 10), 9.f, 0, none, false);
    row("涨停买 10% limit hit", "涨停买", quote(10.96f, 10, 10.96f, 10, 10, 11), 9.f, 0, none, true);
    row("涨停买 10% limit short", "涨停买", quote(10.90f, 10, 10.9f, 10, 10, 11), 9.f, 0, none, false);
    row("涨停买 5% limit hit", "涨停买", quote(10.46f, 10, 10.46f, 10, 10, 10.5f), 9.f, 0, none, true);
    row("涨停买 5% limit short", "涨停买", quote(10.44f, 10, 10.44f, 10, 10, 10.5f), 9.f, 0, none, false);
    row("涨停买 previous close 0", "涨停买", quote(10.96f, 10, 10.96f, 10, 0, 11), 9.f, 0, none, false);
    row("涨停买 limit price 0", "涨停买", quote(10.96f, 10, 10.96f, 10, 10, 0), 9.f, 0, none, false);
    row("开板卖 opened", "开板卖", quote(10.99f, 10, 11, 10, 10, 11), 9.f, 0, none, true);
    row("开板卖 never touched", "开板卖", quote(10.98f, 10, 10.99f, 10, 10, 11), 9.f, 0, none, false);
    row("开板卖 still sealed", "开板卖", quote(11, 10, 11, 10, 10, 11), 9.f, 0, none, false);
    row("区间 lower bound", "区间:10.2:9.8", quote(9.8f), 9.f, 0, none, true);
    row("区间 upper bound", "区间:10.2:9.8", quote(10.2f), 9.f, 0, none, true);
    row("区间 above", "区间:10.2:9.8", quote(10.21f), 9.f, 0, none, false);
    row("小于今高 3.5 points", "小于今高比例:3%", quote(10.45f, 10, 10.8f, 10, 10), 9.f, 0, none, true);
    row("小于今高 2.5 points", "小于今高比例:3%", quote(10.55f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    row("小于今高 ratio not a number", "小于今高比例:x%", quote(10.00f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    row("小于今高 ratio 0", "小于今高比例:0%", quote(10.00f, 10, 10.8f, 10, 10), 9.f, 0, none, false);
    row("小于今高 previous close 0", "小于今高比例:3%", quote(10.00f, 10, 10.8f, 10, 0), 9.f, 0, none, false);
    row("大于 价位 今高 below high", "大于,价位:10.5,今高", quote(10.79f, 10, 10.8f), 9.f, 0, none, false);
    row("大于 价位 今高 above high", "大于,价位:10.5,今高", quote(10.81f, 10, 10.8f), 9.f, 0, none, true);
    row("小于 价位 1分钟向下 falling", "小于,价位:10,1分钟向下", quote(9.9f), 9.f, -1, none, true);
    row("小于 价位 1分钟向下 flat", "小于,价位:10,1分钟向下", quote(9.9f), 9.f, 0, none, false);
    row("大于 今开", "大于,今开", quote(10.01f, 10), 9.f, 0, none, true);
    row("大于 今低", "大于,今低", quote(9.6f, 10, 10, 9.5f), 9.f, 0, none, true);
    row("小于 今低", "小于,今低", quote(9.6f, 10, 10, 9.5f), 9.f, 0, none, false);
    row("大于 今收 never", "大于,今收", quote(9.6f, 10), 9.f, 0, none, false);
    row("大于 今开 今高 takes the higher", "大于,今开,今高", quote(10.5f, 10, 10.6f, 9), 9.f, 0, none, false);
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
    row("大于 价位 昨高 known, below it", "大于,价位:10,昨高", quote(10.01f), 9.f, 0, y, false);
    row("大于 价位 昨高 known, above it", "大于,价位:10,昨高", quote(11.01f), 9.f, 0, y, true);
    row("大于 价位 今开 before the open", "大于,价位:10,今开", quote(10.01f), 9.f, 0, none, false);
    row("大于 今开 昨收 prior day unknown", "大于,今开,昨收", quote(10.01f, 10), 9.f, 0, none, false);
    row("大于 今开 昨收 prior day known", "大于,今开,昨收", quote(10.51f, 10), 9.f, 0, y, true);
    row("大于 价位 昨收 1分钟向下 falling", "大于,价位:10,1分钟向下,昨收", quote(10.6f), 9.f, -1, y, true);
    row("大于 价位 昨收 1分钟向下 flat", "大于,价位:10,1分钟向下,昨收", quote(10.6f), 9.f, 0, y, false);
}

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
    QCOMPARE(clamp_trading_minute(time / 100000), minute);
}

void TstConditionEval::window_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("t");
    QTest::addColumn<bool>("inside");
    QTest::newRow("end included") << "9:30:00-11:30:00" << 113000 << true;
    QTest::newRow("after end") << "9:30:00-11:30:00" << 113001 << false;
    QTest::newRow("start included") << "9:30:00-11:30:00" << 93000 << true;
    QTest::newRow("before start") << "9:30:00-11:30:00" << 92959 << false;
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

void TstConditionEval::one_minute_direction()
{
    MinuteBars bars;
    QCOMPARE(bars.update(600000, quote(10.0f), 931), 0);  // first sight
    QCOMPARE(bars.update(600000, quote(9.0f), 931), 0);   // same minute: entry stays
    QCOMPARE(bars.update(600000, quote(9.9f), 932), -1);  // started lower than the minute before
    QCOMPARE(bars.update(600000, quote(8.0f), 932), -1);  // holds through the minute
    QCOMPARE(bars.update(600000, quote(9.95f), 933), 0);  // started higher again
    QCOMPARE(bars.update(1, quote(5.0f), 933), 0);
    QCOMPARE(bars.count(), 2);
    // a full table stores no newcomer
    MinuteBars *full = new MinuteBars;
    for (int c = 1; c <= MinuteBars::CAPACITY; ++c)
        full->update(c, quote(1.0f), 930);
    QCOMPARE(full->update(999999, quote(1.0f), 930), 0);
    QCOMPARE(full->count(), MinuteBars::CAPACITY);
    delete full;
}

void TstConditionEval::evaluate_row_order()
{
    MinuteBars *bars = new MinuteBars;
    PrevDayFetches prev_days;
    JIANKONG_DATA row = enabled_row("9:30:00-11:30:00", "大于:10");
    const int today = 20261214;
    bool holds = true;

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
    q.time = 113001000;
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_NO_PRICE_OR_WINDOW));
    q.time = 113000000;
    row.latest.clear();
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_NOT_TODAY_OR_NOT_SHOWN));
    row.latest = "10.00";
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_DONE));
    QVERIFY(holds);
    // a row stored with a threshold the form would refuse never fires
    for (const char *stored : {"大于:abc", "大于:", "大于:1e39", "区间:10:1e39", "小于今高比例:inf%"}) {
        row.strategy = QString::fromUtf8(stored);
        QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), int(EVAL_DONE));
        QVERIFY2(!holds, stored);
    }
    delete bars;
}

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
    QTest::newRow("confirmed, the quote carries no previous close") << true << true << 0u << true << 10.5f << 104000u;
    QTest::newRow("confirmed, nothing cached: MIN 0, nothing below it") << false << true << 105000u << false << 10.5f
                                                                        << 104000u;
    QTest::newRow("not confirmed today") << true << false << 105000u << false << 10.5f << 104000u;
    QTest::newRow("another close than the quote's previous close") << true << true << 104900u << false << 10.5f
                                                                   << 104000u;
    QTest::newRow("ex-rights: the previous close adjusted below it") << true << true << 94500u << false << 10.5f
                                                                     << 104000u;
    // the day line's float holds 2345.67 as 2345.66992...
    QTest::newRow("a dear stock's close, as a float") << true << true << 23456700u << true << 2345.67f << 23400000u;
    QTest::newRow("a dear stock, a cent apart") << true << true << 23456800u << false << 2345.67f << 23400000u;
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
    const JIANKONG_DATA row = enabled_row("0:00:00-23:59:59", "小于,昨收");
    NEW_DATA q = wire_quote("600000", 100000000, 20261214, latest);
    q.pre_close = pre_close;
    bool fired = !holds;
    QCOMPARE(evaluate_row(row, q, 20261214, *bars, prev_days, &fired), 0);
    QCOMPARE(fired, holds);
    set_prev_day_lookup(nullptr);
    delete bars;
}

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
    const int today = QDate::currentDate().toString("yyyyMMdd").toInt();
    // a bar of today in the cache confirms its day before without a request
    PrevDayFetches prev_days;
    const int32_t code_number = 600000;
    const std::atomic<bool> stop{false};
    QCOMPARE(prev_days.run(&code_number, 1, today, 0, stop), 0);
    NEW_DATA q = wire_quote("600000", 100000000, today, 110100);
    q.pre_close = 105000;
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), 0);
    QVERIFY(holds);  // 11.01 above yesterday's high 11.00
    q.price = 109900;
    QCOMPARE(evaluate_row(row, q, today, *bars, prev_days, &holds), 0);
    QVERIFY(!holds);
    delete bars;
}

// The program runs on from one day into the next and the new day's request fails: the cached day
// line still ends the day before yesterday, which is no 昨高 for today.
void TstConditionEval::prior_day_across_a_date_change()
{
    FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    MappedDayline dayline;
    QVERIFY(dayline.mapped);
    // what the fetch of the 15th stored: the days up to the 14th
    QVERIFY(cache_two_days("600000", DAYLINE_DATA{42.0f, 42.4f, 41.8f, 42.1f, 1e6f, 1e7f, 20261211},
                           DAYLINE_DATA{42.1f, 42.65f, 42.0f, 42.5f, 1e6f, 1e7f, 20261214}));
    bool fails = false;
    PrevDayFetches prev_days;
    prev_days.set_source(PrevDayFetches::Lookup(), [&fails](const QString &) { return fails ? -1 : 0; });
    const int32_t code = 600000;
    const std::atomic<bool> stop{false};
    MinuteBars *bars = new MinuteBars;
    const JIANKONG_DATA row = enabled_row("0:00:00-23:59:59", "大于,价位:1,昨高");
    bool holds = false;

    // on the 15th the 14th is the day before: 43.07 is above its high 42.65
    QCOMPARE(prev_days.run(&code, 1, 20261215, clock.now_ms(), stop), 1);
    NEW_DATA q = wire_quote("600000", 100000000, 20261215, 430700);
    q.pre_close = 425000;
    QCOMPARE(evaluate_row(row, q, 20261215, *bars, prev_days, &holds), 0);
    QVERIFY(holds);

    // on the 16th the day before is the 15th (high 43.49), which the failed request did not bring
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    fails = true;
    QCOMPARE(prev_days.run(&code, 1, 20261216, clock.now_ms(), stop), 1);
    QVERIFY(!prev_days.confirmed(code, 20261216));
    q.date = 20261216;
    for (uint32_t pre_close : {0u, 432000u}) {
        q.pre_close = pre_close;
        holds = true;
        QCOMPARE(evaluate_row(row, q, 20261216, *bars, prev_days, &holds), 0);
        QVERIFY2(!holds, qPrintable(QString::number(pre_close)));
    }
    delete bars;
}

QTEST_GUILESS_MAIN(TstConditionEval)
#include "tst_condition_eval.moc"
