// The turning-point filter: both comparisons of both thresholds at and around their bounds, the
// five day tables, the latest-price join and where the lists end.
#include "zhuanjiao_filter.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <set>

namespace {

// Checks the filter through its results: records and latest prices are built in memory, passed to
// filter_zhuanjiao, and the returned tables are read back. The record helper zeroes everything
// first, so flags missing from a short list count as unset, and it copies no more than the code
// field holds. One data-driven test covers the thresholds and day flags; the other two cover the
// price lookup and the ends of the lists. The tests share no state.
ZHUANJIAO_DATA record(const char *key, float gain10, const QList<int> &turns, float ref)
{
    ZHUANJIAO_DATA r;
    std::memset(&r, 0, sizeof r);
    std::strncpy(r.code, key, sizeof r.code);
    r.gain10 = gain10;
    for (int k = 0; k < 5 && k < turns.size(); ++k)
        r.turn[k] = turns[k];
    r.ref_price = ref;
    return r;
}

// Tables (0 ... 5) that list the code.
QList<int> tables_listing(const ZhuanjiaoTables &t, const QString &code)
{
    // A table number is added once per matching row, so a code listed twice in one table gives a
    // repeated number and fails the comparison in filter(). Numbers come out ascending, the order
    // the expected lists must use.
    QList<int> out;
    for (int k = 0; k < ZHUANJIAO_TABLES; ++k)
        for (const ZhuanjiaoRow &row : t[size_t(k)])
            if (row.code == code)
                out << k;
    return out;
}

}  // namespace

class TstZhuanjiaoFilter : public QObject {
    Q_OBJECT
private slots:
    void filter_data();
    void filter();
    void latestPriceJoin();
    void listEnds();
};

// Filter 1 compares the 10-day gain and filter 2 today's gain with their thresholds; 0 means at
// least, 1 at most, and both include the bound. Table 0 needs filter 1 and some flag equal to 1.
// Tables 1 to 5 need filter 2 as well and one flag each: turns[k] leads to table 5 - k, so {0, 1,
// 1, 0, 0} gives tables 4 and 3.
void TstZhuanjiaoFilter::filter_data()
{
    QTest::addColumn<float>("gain10");
    QTest::addColumn<QList<int>>("turns");  // two days before, day before, today, next day, day after next
    QTest::addColumn<float>("ref");
    QTest::addColumn<float>("latest");  // NaN: no latest price
    QTest::addColumn<int>("compare1");
    QTest::addColumn<float>("threshold1");
    QTest::addColumn<int>("compare2");
    QTest::addColumn<float>("threshold2");
    QTest::addColumn<QList<int>>("tables");  // 0 "当日在转角附近", 1 "二天后" ... 5 "前第二天"
    QTest::addColumn<float>("gain");

    const float none = std::nanf("");
    const QList<int> todayAndBefore{0, 1, 1, 0, 0};
    // Defaults: 10-day gain at most 10, today's gain at least 2.
    QTest::newRow("defaults, both bounds met exactly") << 10.0f << todayAndBefore << 100.0f << 102.0f << 1 << 10.0f
                                                     << 0 << 2.0f << QList<int>{0, 3, 4} << 2.0f;
    // (101 - 100) / 100 is 1 percent, under the threshold of 2. Table 0 does not ask for filter 2,
    // so it still lists the record.
    QTest::newRow("defaults, today's gain below 2: first table only")
        << 5.0f << todayAndBefore << 100.0f << 101.0f << 1 << 10.0f << 0 << 2.0f << QList<int>{0} << 1.0f;
    QTest::newRow("defaults, 10-day gain above 10: nowhere")
        << 10.5f << todayAndBefore << 100.0f << 110.0f << 1 << 10.0f << 0 << 2.0f << QList<int>{} << 10.0f;
    QTest::newRow("no flag set: nowhere") << 0.0f << QList<int>{0, 0, 0, 0, 0} << 100.0f << 110.0f << 1 << 10.0f << 0
                                          << 2.0f << QList<int>{} << 10.0f;
    QTest::newRow("flags other than 1 do not count") << 0.0f << QList<int>{2, -1, 0, 3, 0} << 100.0f << 110.0f << 1
                                                     << 10.0f << 0 << 2.0f << QList<int>{} << 10.0f;
    QTest::newRow("each day its table") << 0.0f << QList<int>{1, 1, 1, 1, 1} << 100.0f << 110.0f << 1 << 10.0f << 0
                                        << 2.0f << QList<int>{0, 1, 2, 3, 4, 5} << 10.0f;
    // Going from 4 to 5 is exactly 25 percent with no rounding in float, which lets later rows put
    // a threshold right on the gain.
    QTest::newRow("two days before") << 0.0f << QList<int>{1, 0, 0, 0, 0} << 4.0f << 5.0f << 1 << 10.0f << 0 << 2.0f
                                     << QList<int>{0, 5} << 25.0f;
    QTest::newRow("the day after next") << 0.0f << QList<int>{0, 0, 0, 0, 1} << 4.0f << 5.0f << 1 << 10.0f << 0
                                        << 2.0f << QList<int>{0, 1} << 25.0f;
    QTest::newRow("the next day") << 0.0f << QList<int>{0, 0, 0, 1, 0} << 4.0f << 5.0f << 1 << 10.0f << 0 << 2.0f
                                  << QList<int>{0, 2} << 25.0f;
    QTest::newRow("no latest price: gain 0, first table only")
        << 0.0f << todayAndBefore << 100.0f << none << 1 << 10.0f << 0 << 2.0f << QList<int>{0} << 0.0f;
    // With a reference of 0 the percentage has no divisor, so the gain is taken as 0. Filter 2 is
    // set to at most 0 here, which shows that this 0 is compared like other gains.
    QTest::newRow("reference 0: gain 0, passes at most 0")
        << 0.0f << QList<int>{1, 0, 0, 0, 1} << 0.0f << 10.0f << 1 << 10.0f << 1 << 0.0f << QList<int>{0, 1, 5} << 0.0f;
    QTest::newRow("filter 1 at least, at the bound") << 20.0f << todayAndBefore << 4.0f << 5.0f << 0 << 20.0f << 0
                                                     << 2.0f << QList<int>{0, 3, 4} << 25.0f;
    QTest::newRow("filter 1 at least, just below") << 19.99f << todayAndBefore << 4.0f << 5.0f << 0 << 20.0f << 0
                                                   << 2.0f << QList<int>{} << 25.0f;
    QTest::newRow("filter 1 at most, negative bound") << -5.0f << todayAndBefore << 4.0f << 5.0f << 1 << -5.0f << 0
                                                      << 2.0f << QList<int>{0, 3, 4} << 25.0f;
    QTest::newRow("filter 2 at least, exactly 25") << 0.0f << todayAndBefore << 4.0f << 5.0f << 1 << 10.0f << 0
                                                   << 25.0f << QList<int>{0, 3, 4} << 25.0f;
    QTest::newRow("filter 2 at most, exactly -25") << 0.0f << todayAndBefore << 4.0f << 3.0f << 1 << 10.0f << 1
                                                   << -25.0f << QList<int>{0, 3, 4} << -25.0f;
    QTest::newRow("filter 2 at most, above the bound") << 0.0f << todayAndBefore << 4.0f << 3.5f << 1 << 10.0f << 1
                                                       << -25.0f << QList<int>{0} << -12.5f;
    // The sign counts: -25 is less than -5, although the move is larger.
    QTest::newRow("filter 2 at least, a fall fails") << 0.0f << todayAndBefore << 4.0f << 3.0f << 1 << 10.0f << 0
                                                     << -5.0f << QList<int>{0} << -25.0f;
}

void TstZhuanjiaoFilter::filter()
{
    QFETCH(float, gain10);
    QFETCH(QList<int>, turns);
    QFETCH(float, ref);
    QFETCH(float, latest);
    QFETCH(int, compare1);
    QFETCH(float, threshold1);
    QFETCH(int, compare2);
    QFETCH(float, threshold2);
    QFETCH(QList<int>, tables);
    QFETCH(float, gain);

    // The record under test between two others that no filter lets through.
    const ZHUANJIAO_DATA list[3] = {record("10600001", 50.0f, {0, 0, 0, 0, 0}, 1.0f),
                                    record("20300750", gain10, turns, ref), record("10600002", 1e6f, {1, 1, 1, 1, 1}, 1.0f)};
    std::vector<ZUIXINJIA_DATA> prices{{10600001, 2.0f}, {10600002, 2.0f}};
    // A missing price is modelled by leaving the entry out, not by storing NaN in the list.
    if (!std::isnan(latest))
        prices.push_back({20300750, latest});
    ZhuanjiaoFilter f;
    f.compare1 = compare1;
    f.threshold1 = threshold1;
    f.compare2 = compare2;
    f.threshold2 = threshold2;

    const ZhuanjiaoTables t = filter_zhuanjiao(list, 3, prices.data(), int(prices.size()), f);
    // The records and prices use 20300750; the rows show it without its first two digits.
    QCOMPARE(tables_listing(t, "300750"), tables);
    const QHash<int32_t, float> index = zuixinjia_index(prices.data(), int(prices.size()));
    // Checked directly as well, because a record that reaches no table has no row to read its gain
    // from.
    QCOMPARE(zhuanjiao_gain(list[1], index), gain);
    for (const auto &table : t)
        for (const ZhuanjiaoRow &row : table)
            if (row.code == "300750")
                QCOMPARE(row.gain, gain);
}

void TstZhuanjiaoFilter::latestPriceJoin()
{
    // The first entry of a code counts; the list ends at a code below 1.
    const ZUIXINJIA_DATA prices[5] = {{10600000, 11.0f}, {10600000, 99.0f}, {20000001, 4.0f}, {0, 1.0f}, {20000002, 8.0f}};
    const QHash<int32_t, float> index = zuixinjia_index(prices, 5);
    QCOMPARE(index.size(), 2);
    QCOMPARE(index.value(10600000), 11.0f);
    QVERIFY(!index.contains(20000002));
    // (11 - 10) / 10 gives 10 percent; the later entry of 99 would give 890.
    QCOMPARE(zhuanjiao_gain(record("10600000", 0, {}, 10.0f), index), 10.0f);
    // A code without a price has gain 0; using the 8.0 behind the end of the list would give -20.
    QCOMPARE(zhuanjiao_gain(record("20000002", 0, {}, 10.0f), index), 0.0f);
    // The index "10000001" is looked up by its number and shown as 999999.
    const ZUIXINJIA_DATA indexPrice[1] = {{10000001, 3300.0f}};
    // Only today's flag is set, which leads to table 3, and (3300 - 3000) / 3000 gives the 10
    // percent expected below.
    const ZHUANJIAO_DATA shanghai = record("10000001", 1.0f, {0, 0, 1, 0, 0}, 3000.0f);
    const ZhuanjiaoTables t = filter_zhuanjiao(&shanghai, 1, indexPrice, 1, ZhuanjiaoFilter());
    QCOMPARE(t[3].size(), size_t(1));
    QCOMPARE(t[3][0].code, QStringLiteral("999999"));
    QCOMPARE(t[3][0].gain, 10.0f);
}

void TstZhuanjiaoFilter::listEnds()
{
    // A code that fills its 32 bytes is read within them; the list ends at the first empty
    // code, also when records follow it.
    ZHUANJIAO_DATA list[4] = {record("", 0.0f, {0, 0, 1, 0, 0}, 1.0f), record("20000001", 0.0f, {0, 0, 1, 0, 0}, 1.0f),
                              record("", 0.0f, {0, 0, 1, 0, 0}, 1.0f), record("20000002", 0.0f, {0, 0, 1, 0, 0}, 1.0f)};
    // Filling the whole field leaves no terminating zero, so a reader that relies on one would run
    // on into the fields behind it.
    std::memset(list[0].code, '7', sizeof list[0].code);
    // Without prices the gains are 0, so the checks look at table 0, which does not need filter 2.
    const ZhuanjiaoTables t = filter_zhuanjiao(list, 4, nullptr, 0, ZhuanjiaoFilter());
    QCOMPARE(t[0].size(), size_t(2));
    QCOMPARE(t[0][0].code, QString(32, '7'));
    QCOMPARE(t[0][1].code, QStringLiteral("000001"));
    // Ends at the count too.
    QCOMPARE(filter_zhuanjiao(list + 1, 1, nullptr, 0, ZhuanjiaoFilter())[0].size(), size_t(1));
    // A null list gives an empty table whatever count comes with it.
    QCOMPARE(filter_zhuanjiao(nullptr, 7000, nullptr, 0, ZhuanjiaoFilter())[0].size(), size_t(0));
}

QTEST_GUILESS_MAIN(TstZhuanjiaoFilter)
#include "tst_zhuanjiao_filter.moc"
