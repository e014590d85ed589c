// The 4KA day-state scans and stage texts from hand-built day arrays. Fixtures are written
// newest day first (index 0 = day 0), as the blob holds them; every other day is empty.
#include "ka4_scans.h"

#include <QtTest>
#include <cstring>
#include <vector>

namespace {

// Feeds small hand-built day lists to the day-state scan, the two predicates, the stage texts and
// the flag colours, and compares the results with fixed expectations. A Day holds the values a
// fixture sets, make() spreads a list of them over a full LIST_HIS_DAYS array, and fixture() gives
// such arrays names that the data tables can refer to. The index grows towards the past, so "above
// day i" in the row names means older days, at larger indexes, and a day's state follows from what
// lies there.
struct Day {
    int f1, f2, f3, f4;
    float ka1;
    // With the defaults ref stays under price, so a day marks no peak by its prices; the peak
    // fixtures raise ref to 11.2 or 12.
    float price = 10.0f;
    float ref = 9.9f;
    int add = 0;
    float ka2 = 0.0f;
};

using Days = std::vector<KA4_HIS_DAY>;

// Days past the end of the list stay zero, so their f4 is 0 and no run of f4 = 2 reaches into
// them. The list must not be longer than LIST_HIS_DAYS, since the index is not checked.
Days make(std::initializer_list<Day> newestFirst)
{
    Days days(LIST_HIS_DAYS);
    memset(days.data(), 0, days.size() * sizeof(KA4_HIS_DAY));
    int k = 0;
    for (const Day &d : newestFirst) {
        KA4_HIS_DAY &r = days[size_t(k++)];
        r.f1 = int8_t(d.f1);
        r.f2 = int8_t(d.f2);
        r.f3 = int8_t(d.f3);
        r.f4 = int8_t(d.f4);
        r.KA1 = d.ka1;
        r.price = d.price;
        r.ref_price = d.ref;
        r.add_point = int8_t(d.add);
        r.KA2 = d.ka2;
        // k has already moved on, so day 0 gets 20261210, day 1 gets 20261209 and so on: falling
        // numbers, as in a real blob, which need not be calendar dates.
        r.ddate = 20261211 - k;
    }
    return days;
}

// Pair, one day of f2 = -2, an arming day, a break of -10 and a day after it.
Days broken_walk(float breakKa1 = -10.0f, float ref1 = 9.9f)
{
    // By index: the pair is days 5 and 4, f2 = -2 is day 3, the arming day is 2, the break is day
    // 1 and day 0 follows it. Changing the order here shifts the i and row columns of the data
    // tables.
    return make({{2, 2, 2, 2, -3.0f},
                 {2, 2, 2, 2, breakKa1, 10.0f, ref1},
                 {2, 2, 2, 2, 5.0f},
                 {2, -2, 2, 2, 0.0f},
                 {2, 2, 2, 2, 1.0f},
                 {2, 2, 2, 2, 1.0f},
                 {0, 0, 0, 0, 0.0f}});
}

// Pair, then a run of f1 = -2 that falls below -N.
Days plunge_walk(float deepKa1 = -9.2f, float lastKa1 = -1.0f)
{
    // The pair is days 5 and 4, and days 3 to 1 are the f1 = -2 run with its deepest KA1 on day 2.
    // The default -9.2 stays above the peak threshold of -9.5, while the -9.6 of another fixture
    // passes it. lastKa1 is the KA1 of day 0, whose sign decides whether that day still counts as
    // a shake-out.
    return make({{1, 2, 2, 2, lastKa1},
                 {-2, 2, 2, 2, 1.0f},
                 {-2, 2, 2, 2, deepKa1},
                 {-2, 2, 2, 2, -5.0f},
                 {2, 2, 2, 2, 1.0f},
                 {2, 2, 2, 2, 1.0f},
                 {0, 0, 0, 0, 0.0f}});
}

// Gives each call a fresh array, so no test row can disturb another one.
Days fixture(const QString &name)
{
    // Days 2 and 1 form a pair, so the expected 0 comes from f4 = 1 on day 0 and not from a
    // missing pair.
    if (name == "gate")
        return make({{2, 2, 2, 1, 1.0f}, {2, 2, 2, 2, 1.0f}, {2, 2, 2, 2, 1.0f}});
    // All-2 days alternate with days of f1 = 1, so no two of them are neighbours.
    if (name == "no pair")
        return make({{1, 2, 2, 2, 1.0f}, {2, 2, 2, 2, 1.0f}, {1, 2, 2, 2, 1.0f}, {2, 2, 2, 2, 1.0f}});
    // The pair is days 2 and 1. Asked for day 0 it lies wholly above, giving 1; asked for day 1
    // only day 2 is above, giving 0.
    if (name == "pair")
        return make({{1, 2, 2, 2, 1.0f}, {2, 2, 2, 2, 1.0f}, {2, 2, 2, 2, 1.0f}, {0, 0, 0, 0, 0.0f}});
    if (name == "broken")
        return broken_walk();
    if (name == "broken, peak on day 1")
        return broken_walk(-10.0f, 12.0f);
    // Day 2 has f2 = -2 and day 1 arms, as in the broken walk, but f3 = 1 keeps day 0 from being
    // all-2.
    if (name == "armed, not all-2")
        return make({{2, 2, 1, 2, 4.0f}, {2, 2, 2, 2, 5.0f}, {2, -2, 2, 2, 0.0f}, {2, 2, 2, 2, 1.0f},
                     {2, 2, 2, 2, 1.0f}});
    if (name == "plunge")
        return plunge_walk();
    if (name == "plunge, fall counted")
        return plunge_walk(-9.2f, 2.0f);
    if (name == "plunge, peak mark")
        return plunge_walk(-9.6f);
    // Day 0 has no pair above it, so the expected 6 rests on its ref of 12 against a price of 10
    // alone.
    if (name == "excess today")
        return make({{1, 2, 2, 2, 1.0f, 10.0f, 12.0f}, {2, 2, 2, 2, 1.0f}, {1, 2, 2, 2, 1.0f}});
    if (name == "excess today, no price")
        return make({{1, 2, 2, 2, 1.0f, 0.0f, 12.0f}, {2, 2, 2, 2, 1.0f}, {1, 2, 2, 2, 1.0f}});
    // Day 0 keeps the harmless ref of 9.9. The expected 6 comes from day 1, whose ref of 11.2 is
    // held against the price of 10 on day 0, the next day in time.
    if (name == "rise past next day's price")
        return make({{1, 2, 2, 2, 1.0f, 10.0f}, {2, 2, 2, 2, 1.0f, 10.0f, 11.2f}, {1, 2, 2, 2, 1.0f}});
    // An unknown name yields an empty array, which dayState() rejects before a scan could read
    // from it.
    return {};
}

}  // namespace

// Each slot with a _data twin runs once per row of that table. The scans get plain arrays and
// return values, so no server, cache or window is needed.
class TstKa4Scans : public QObject {
    Q_OBJECT
private slots:
    void dayState_data();
    void dayState();
    void wideCodesNeedTwiceTheMove_data();
    void wideCodesNeedTwiceTheMove();
    void indexOutsideTheDaysReadsNothing();
    void predicates_data();
    void predicates();
    void stageTexts_data();
    void stageTexts();
    void colours_data();
    void colours();
};

// Rows that share a fixture follow one walk through time. For "broken", days 3, 2, 1 and 0 give 1,
// 3, 5 and 4: pending, main rise, top, then broken.
void TstKa4Scans::dayState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("state");
    QTest::newRow("f4 not 2") << "gate" << 0 << 0;
    QTest::newRow("no pair above day 1") << "no pair" << 1 << 0;
    QTest::newRow("no pair, day 0") << "no pair" << 0 << 0;
    QTest::newRow("pair's lower record is day i") << "pair" << 1 << 0;
    QTest::newRow("pair above: first rise") << "pair" << 0 << 1;
    QTest::newRow("armed, all-2: main rise") << "broken" << 2 << 3;
    QTest::newRow("armed, not all-2") << "armed, not all-2" << 0 << 0;
    QTest::newRow("pending only") << "broken" << 3 << 1;
    QTest::newRow("broken at -L: top") << "broken" << 1 << 5;
    QTest::newRow("broken, above -L") << "broken" << 0 << 4;
    // Compared with the row for the plain walk, only the ref of day 1 differs (12 instead of 9.9),
    // and neither day 1 nor day 0 may change its state for it.
    QTest::newRow("5 survives its own peak") << "broken, peak on day 1" << 1 << 5;
    QTest::newRow("4 stays 4 after a peak mark") << "broken, peak on day 1" << 0 << 4;
    QTest::newRow("plunge, KA1 below 0: shake-out") << "plunge" << 2 << 2;
    QTest::newRow("plunge, KA1 not below 0") << "plunge" << 1 << 1;
    QTest::newRow("plunge after a counted fall") << "plunge" << 0 << 2;
    // Only the KA1 of day 0 differs from the row before: 2 instead of -1 turns state 2 into 0.
    QTest::newRow("no plunge, fall counted") << "plunge, fall counted" << 0 << 0;
    QTest::newRow("KA1 at -L marks a peak") << "plunge, peak mark" << 0 << 0;
    QTest::newRow("excess on day 0 without pair: peak") << "excess today" << 0 << 6;
    QTest::newRow("price 0 is no peak") << "excess today, no price" << 0 << 0;
    QTest::newRow("A: next day's price") << "rise past next day's price" << 0 << 6;
}

// Uses a code with the narrow threshold of 9.5; the wide codes have their own test below.
void TstKa4Scans::dayState()
{
    QFETCH(QString, name);
    QFETCH(int, i);
    QFETCH(int, state);
    const Days days = fixture(name);
    QVERIFY(!days.empty());
    QCOMPARE(ka4_day_state(QStringLiteral("600000"), i, days.data()), state);
}

// The rows sit on both sides of the limits: 688000 is still narrow while 688001 and 699999 are
// wide.
void TstKa4Scans::wideCodesNeedTwiceTheMove_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("state");
    // A break of -10 lies between the two thresholds (9.5 and 19).
    QTest::newRow("300001") << "300001" << 3;
    // For a wide code -10 does not reach -19, so day 1 is no break and keeps the main rise of day
    // 2, state 3. For a narrow code it is past -9.5 and gives 5.
    QTest::newRow("688001") << "688001" << 3;
    QTest::newRow("699999") << "699999" << 3;
    QTest::newRow("600000") << "600000" << 5;
    QTest::newRow("688000") << "688000" << 5;
    QTest::newRow("999999") << "999999" << 5;
}

void TstKa4Scans::wideCodesNeedTwiceTheMove()
{
    QFETCH(QString, code);
    QFETCH(int, state);
    const Days days = broken_walk();
    QCOMPARE(ka4_day_state(code, 1, days.data()), state);
}

void TstKa4Scans::indexOutsideTheDaysReadsNothing()
{
    // Exactly 300 records: AddressSanitizer sees any read beyond them.
    std::unique_ptr<KA4_HIS_DAY[]> days(new KA4_HIS_DAY[LIST_HIS_DAYS]);
    memset(days.get(), 0, sizeof(KA4_HIS_DAY) * LIST_HIS_DAYS);
    // Every day is all-2, so a valid day with a pair above it gives 1. A 0 for a bad index
    // therefore comes from the index check and not from empty data.
    for (int k = 0; k < LIST_HIS_DAYS; ++k) {
        days[k].f1 = days[k].f2 = days[k].f3 = days[k].f4 = 2;
        days[k].price = days[k].ref_price = 10.0f;
    }
    // One before the first day, the first index past the end, and one far beyond it.
    for (int i : {-1, 300, 1000}) {
        QCOMPARE(ka4_day_state("600000", i, days.get()), 0);
        QCOMPARE(ka4_is_qidong(i, days.get()), 0);
        QCOMPARE(ka4_is_jihui(i, days.get()), 0);
        QCOMPARE(ka4_stage_texts("600000", i, days.get()).ka1, QString());
    }
    QCOMPARE(ka4_day_state("600000", 0, nullptr), 0);
    // The last days of an all-2 history: no pair above 299 or 298.
    QCOMPARE(ka4_day_state("600000", 299, days.get()), 0);
    // Day 298 has only day 299 above it. Day 297 is the first with two, 298 and 299, which make
    // the pair.
    QCOMPARE(ka4_day_state("600000", 298, days.get()), 0);
    QCOMPARE(ka4_day_state("600000", 297, days.get()), 1);
    // The last row never reads a day 300 for its β.
    QVERIFY(!ka4_stage_texts("600000", 299, days.get()).beta);
}

// The predicates look from day i towards older days for an event, so event and stop days are at i
// or a larger index.
void TstKa4Scans::predicates_data()
{
    QTest::addColumn<int>("f2");
    QTest::addColumn<int>("f3");
    QTest::addColumn<int>("event");  // day on which add_point is 1 (-1: none)
    QTest::addColumn<int>("stop");   // day whose f4 is stopValue (-1: none)
    QTest::addColumn<int>("stopValue");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("qidong");
    QTest::addColumn<int>("jihui");
    QTest::newRow("event on the day") << 2 << 1 << 5 << -1 << 0 << 5 << 1 << 1;
    QTest::newRow("event further back") << 2 << 1 << 9 << -1 << 0 << 5 << 1 << 1;
    // Day 7 lies between day 5 and the event on day 9, so the search meets the stop first. An f4
    // of 1 ends the search for a start but not the one for a chance; -2 ends both.
    QTest::newRow("f4 of 1 stops only the start") << 2 << 1 << 9 << 7 << 1 << 5 << 0 << 1;
    QTest::newRow("f4 of -2 stops both") << 2 << 1 << 9 << 7 << -2 << 5 << 0 << 0;
    QTest::newRow("f2 -2") << -2 << 1 << 5 << -1 << 0 << 5 << 0 << 0;
    // An f3 of 2 is where the two predicates part: it rules out a start and still allows a chance.
    QTest::newRow("f3 2: no start, a chance") << 2 << 2 << 5 << -1 << 0 << 5 << 0 << 1;
    QTest::newRow("f3 -2") << 2 << -2 << 5 << -1 << 0 << 5 << 0 << 0;
    QTest::newRow("no event") << 2 << 1 << -1 << -1 << 0 << 5 << 0 << 0;
    QTest::newRow("day 299, event on it") << 2 << 1 << 299 << -1 << 0 << 299 << 1 << 1;
    // Day 299 is the oldest, so the search has to end there without reading a day 300.
    QTest::newRow("day 299, nothing beyond") << 2 << 1 << -1 << -1 << 0 << 299 << 0 << 0;
}

void TstKa4Scans::predicates()
{
    QFETCH(int, f2);
    QFETCH(int, f3);
    QFETCH(int, event);
    QFETCH(int, stop);
    QFETCH(int, stopValue);
    QFETCH(int, i);
    QFETCH(int, qidong);
    QFETCH(int, jihui);
    Days days(LIST_HIS_DAYS);
    memset(days.data(), 0, days.size() * sizeof(KA4_HIS_DAY));
    // With f4 = 2 everywhere, only the stop day of a row can end the search early.
    for (KA4_HIS_DAY &d : days)
        d.f4 = 2;
    // Only day i gets f2 and f3. The days back to the event keep 0 there, so the rows with an
    // event on day 9 also show that these two flags are judged on day i alone.
    days[size_t(i)].f2 = int8_t(f2);
    days[size_t(i)].f3 = int8_t(f3);
    if (event >= 0)
        days[size_t(event)].add_point = 1;
    if (stop >= 0)
        days[size_t(stop)].f4 = int8_t(stopValue);
    QCOMPARE(ka4_is_qidong(i, days.data()), qidong);
    QCOMPARE(ka4_is_jihui(i, days.data()), jihui);
}

// Each row lists the four cell texts exactly, spaces included, since the comparison is by whole
// string.
void TstKa4Scans::stageTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("ka1");
    QTest::addColumn<QString>("ka2");
    QTest::addColumn<QString>("ka3");
    QTest::addColumn<QString>("ka4");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("beta");
    // A cell without a stage name carries eleven spaces after its number.
    const QString b11(11, QLatin1Char(' '));
    QTest::newRow("top: purple, selling starts") << "broken" << 1 << "-10.00 -   绝顶" << "0.00" + b11
                                                 << "0.00" + b11 << "0.00 - 开始出货" << true << false;
    // Day 2 is all-2 and the day before it, day 3, has f2 = -2, which brings the β mark in the KA2
    // cell.
    QTest::newRow("main rise after f2 -2: β") << "broken" << 2 << "5.00 - 主升浪" << "0.00       β  "
                                             << "0.00" + b11 << "0.00 - 机会" << false << true;
    // The KA2 of this day is -1500, but the cell shows -999.00: the text has a lower limit.
    QTest::newRow("short term, start, chance") << "stages" << 3 << "1.00 - 第一次拉升" << "-999.00 - 超短"
                                               << "0.00 - 启动" << "0.00 - 机会" << false << false;
    QTest::newRow("T+0 and holding") << "stages" << 2 << "-1.00 - 第一次拉升" << "0.00 - T+0" << "0.00" + b11
                                     << "0.00 - 持仓" << false << false;
    // Here KA4 is the bare number, without even the padding that the other cells without a stage
    // name have.
    QTest::newRow("risk: no KA4 suffix") << "stages" << 1 << "-1.00 - 第一次拉升" << "0.00" + b11
                                         << "0.00 - 风险" << "0.00" << false << false;
    // Day 6 has f4 = 1, so there is no stage name for KA1 and the KA4 cell names the cost zone.
    QTest::newRow("cost zone") << "stages" << 6 << "1.00" + b11 << "0.00" + b11 << "0.00" + b11
                               << "0.00 - 成本区" << false << false;
}

// Day 3 of "stages" is the one entry that sets the optional fields: add = 1 is the event behind
// the start and chance texts, and ka2 = -1500 tests the lower limit.
void TstKa4Scans::stageTexts()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    // The pair is days 5 and 4; day 6 ends the run with f4 = 1.
    Days days = name == "stages" ? make({{2, 2, 2, 2, 1.0f},
                                         {1, -2, -2, 2, -1.0f},
                                         {1, -2, 2, 2, -1.0f},
                                         {1, 1, 1, 2, 1.0f, 10.0f, 9.9f, 1, -1500.0f},
                                         {2, 2, 2, 2, 1.0f},
                                         {2, 2, 2, 2, 1.0f},
                                         {1, 1, 1, 1, 1.0f},
                                         {0, 0, 0, 0, 0.0f}})
                                   : fixture(name);
    const Ka4StageTexts t = ka4_stage_texts(QStringLiteral("600000"), row, days.data());
    QTEST(t.ka1, "ka1");
    QTEST(t.ka2, "ka2");
    QTEST(t.ka3, "ka3");
    QTEST(t.ka4, "ka4");
    QTEST(t.top, "top");
    QTEST(t.beta, "beta");
    // The value in the blob is never changed.
    if (name == "stages")
        QCOMPARE(days[3].KA2, -1500.0f);
}

// The same number means different things by kind: 1 is yellow as a signal and red as an event, and
// 2 is red as a signal but transparent as an event. Values without a colour must give the
// transparent one.
void TstKa4Scans::colours_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("argb");
    QTest::newRow("signal 2") << 2 << "0" << 0xffff0000u;
    QTest::newRow("signal 1") << 1 << "0" << 0xffffff00u;
    QTest::newRow("signal -2") << -2 << "0" << 0xff00ff00u;
    QTest::newRow("signal 0") << 0 << "0" << KA4_TRANSPARENT_ARGB;
    QTest::newRow("signal -1") << -1 << "0" << KA4_TRANSPARENT_ARGB;
    QTest::newRow("event 1") << 1 << "1" << 0xffff0000u;
    QTest::newRow("event -1") << -1 << "1" << 0xff00ff00u;
    QTest::newRow("event 2") << 2 << "1" << KA4_TRANSPARENT_ARGB;
    QTest::newRow("event 0") << 0 << "1" << KA4_TRANSPARENT_ARGB;
}

void TstKa4Scans::colours()
{
    QFETCH(int, state);
    QFETCH(QString, kind);
    QFETCH(uint, argb);
    // QCOMPARE needs the same type on both sides, hence the cast to the column's uint.
    QCOMPARE(uint(ka4_flag_argb(state, kind)), argb);
}

QTEST_GUILESS_MAIN(TstKa4Scans)
#include "tst_ka4_scans.moc"
