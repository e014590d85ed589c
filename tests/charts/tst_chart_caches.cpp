// The chart caches: the incremental merge of today's minutes, stores and lookups of both
// intraday caches and the day line, a full cache, an unmapped pool, the fractal table and the
// previous trading day the order monitor reads.
#include "chart_fixture.h"
#include "condition_eval.h"
#include "ctl_codes.h"
#include "dat_files.h"
#include "dayline_cache.h"
#include "fake_clock.h"
#include "fenshi_cache.h"
#include "fenxing_table.h"
#include "list_fixture.h"

#include <QDate>
#include <QtTest>
#include <cstring>
#include <vector>

// QTest::addColumn and QFETCH carry each cell through Qt's meta-type system, so the record has to
// be declared to it before merge_data can put whole answers into a column.
Q_DECLARE_METATYPE(FENSHI_DATA)

namespace {

// A date written as a yyyymmdd number. The tests add and subtract small steps from it, from DAY -
// 3 (20261211) to DAY + 5 (20261219), which stay real December days; DAY + 10000 is the same day
// one year on. A value near the end of a month would break last_second_of, which parses the sum as
// a calendar date.
constexpr int32_t DAY = 20261214;

int32_t today_int()
{
    const QDate d = QDate::currentDate();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The date must be a real calendar day, because fromString returns an invalid QDate for anything
// else.
QDateTime last_second_of(int32_t date)
{
    return QDateTime(QDate::fromString(QString::number(date), QStringLiteral("yyyyMMdd")), QTime(23, 59, 59));
}

// The answer of a request that held `c0` points: the day's points from c0 - 1 on (all of them
// for a new day), in front of the full header.
FENSHI_DATA answer_from(const FENSHI_DATA &day, int start)
{
    // Zeroing first leaves the points behind the copied ones at 0. The header keeps the count of
    // the whole day, not the number of points carried: a day of 15 points with start 9 gives 6
    // points at index 0 to 5 under a count of 15.
    FENSHI_DATA a;
    std::memset(&a, 0, sizeof a);
    a.head = day.head;
    if (start < day.head.count)
        std::memcpy(&a.points[0], &day.points[start], size_t(day.head.count - start) * sizeof(FENSHI_POINT));
    return a;
}

// Compares raw memory, so the points behind head.count take part too. A record that differs just
// in its unused tail is reported as different.
bool same_bytes(const void *a, const void *b, size_t n) { return std::memcmp(a, b, n) == 0; }

}  // namespace

// Qt Test runs the private slots in the order declared here and calls a slot once per row of the
// _data slot of the same name. The caches are shared by the whole program, so a test that needs
// pools makes its own MappedChartCaches, and the test of unmapped pools depends on the earlier
// tests having let theirs go.
class TstChartCaches : public QObject {
    Q_OBJECT
private slots:
    void merge_data();
    void merge();
    void mergeStoresANewCodeWhole();
    void previousDayKeepsTheNewer_data();
    void previousDayKeepsTheNewer();
    void fullCacheKeepsItsCodes();
    void unknownLookupsLeaveTheBufferAlone();
    void unmappedPoolsStoreAndFindNothing();
    void fenshiKeysAreTheScreenCodeNumber();
    void daylineStore();
    void daylineFetchStoresOnlyItsOwnAnswer_data();
    void daylineFetchStoresOnlyItsOwnAnswer();
    void prevDay_data();
    void prevDay();
    void prevDayFromTheCachedDayLine();
    void fenxingTable();
    void mappedWithAllDataFiles();
    void dayLineTablesClearedAtStartUp();
};

void TstChartCaches::merge_data()
{
    QTest::addColumn<FENSHI_DATA>("answer");
    QTest::addColumn<int>("d0");
    QTest::addColumn<int>("c0");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("lastPrice");  // price of point count - 1 afterwards
    QTest::addColumn<float>("point9");     // price of point 9 afterwards

    // Must be built with the same arguments as the record merge() stores, since the expected
    // values come from it: point 9 costs 10 + 9 * 0.01 = 10.09.
    const FENSHI_DATA cachedDay = make_fenshi(600000, DAY, 10, 10.0f, 0.01f);
    // The same day five minutes on; its last cached minute has moved.
    FENSHI_DATA later = make_fenshi(600000, DAY, 15, 10.0f, 0.01f);
    later.points[9].price = 9.5f;
    // With 10 points held, the answer starts at point 9, so its first point overwrites the last
    // cached minute (10.09 becomes 9.5) and the other five extend the record to 15. The last price
    // is 10 + 14 * 0.01 = 10.14.
    QTest::newRow("same day, new points") << answer_from(later, 9) << DAY << 10 << true << 15 << 10.14f << 9.5f;
    const FENSHI_DATA nextDay = make_fenshi(600000, DAY + 1, 3, 20.0f, 1.0f);
    // A later day takes over with its own count of 3 and a last price of 20 + 2 * 1 = 22. Point 9
    // still shows the old day's price, as the bytes behind the new count are not cleared; readers
    // have to stop at head.count.
    QTest::newRow("later day, fewer points") << answer_from(nextDay, 0) << DAY << 10 << true << 3 << 22.0f
                                             << cachedDay.points[9].price;
    FENSHI_DATA empty = make_fenshi(600000, DAY, 0);
    // An empty answer leaves a held record as it is. For a code without a slot the result differs,
    // see mergeStoresANewCodeWhole.
    QTest::newRow("count 0") << empty << DAY << 10 << false << 10 << 10.09f << 10.09f;
    FENSHI_DATA over = answer_from(later, 9);
    over.head.count = 301;
    QTest::newRow("count 301") << over << DAY << 10 << false << 10 << 10.09f << 10.09f;
    FENSHI_DATA negative = answer_from(later, 9);
    negative.head.count = -1;
    QTest::newRow("count -1") << negative << DAY << 10 << false << 10 << 10.09f << 10.09f;
    const FENSHI_DATA olderDay = make_fenshi(600000, DAY - 1, 40, 30.0f, 1.0f);
    QTest::newRow("older day") << answer_from(olderDay, 0) << DAY << 10 << false << 10 << 10.09f << 10.09f;
    // Here the request's own date agrees with the answer, so a comparison of those two alone would
    // let it through. The date of the record in the cache decides, and it is one day newer.
    QTest::newRow("older day, stale stamp") << answer_from(olderDay, 0) << DAY - 1 << 10 << false << 10 << 10.09f
                                            << 10.09f;
    // Points meant to follow 30 cached points cannot follow the 10 this cache holds.
    const FENSHI_DATA far = make_fenshi(600000, DAY, 40, 10.0f, 0.01f);
    // The answer begins at point 29 while the cache ends at point 9. Accepting it would leave
    // points 10 to 28 holding nothing that belongs to the day, under a count of 40.
    QTest::newRow("gap after the cached points") << answer_from(far, 29) << DAY << 30 << false << 10 << 10.09f
                                                 << 10.09f;
    // A c0 of 11 puts the answer's first point at index 10, which a header count of 10 does not
    // reach, so there is nothing to place and the merge must report no change.
    QTest::newRow("nothing new") << answer_from(cachedDay, 9) << DAY << 11 << false << 10 << 10.09f << 10.09f;
}

void TstChartCaches::merge()
{
    QFETCH(FENSHI_DATA, answer);
    QFETCH(int, d0);
    QFETCH(int, c0);
    QFETCH(bool, changed);
    QFETCH(int, count);
    QFETCH(float, lastPrice);
    QFETCH(float, point9);
    MappedChartCaches caches;
    const FENSHI_DATA cachedDay = make_fenshi(600000, DAY, 10, 10.0f, 0.01f);
    // The store takes the code as text and the merge below takes it as a number; both must reach
    // the same slot.
    QCOMPARE(store_fenshi("600000", &cachedDay, CTL_FENSHI_N), 0);

    QCOMPARE(merge_fenshi_n(600000, d0, c0, answer), changed);
    std::vector<FENSHI_DATA> out(1);
    std::memset(out.data(), 0, sizeof(FENSHI_DATA));
    lookup_fenshi_n("600000", out.data());
    QCOMPARE(out[0].head.count, count);
    QCOMPARE(out[0].points[count - 1].price, lastPrice);
    QCOMPARE(out[0].points[9].price, point9);
    // A successful merge takes over the complete header of the answer. A refused one must not have
    // touched a single byte, neither header nor points.
    if (changed)
        QVERIFY(same_bytes(&out[0].head, &answer.head, sizeof(FENSHI_HEAD)));
    else
        QVERIFY(same_bytes(out.data(), &cachedDay, sizeof(FENSHI_DATA)));
}

void TstChartCaches::mergeStoresANewCodeWhole()
{
    MappedChartCaches caches;
    FENSHI_DATA empty;
    std::memset(&empty, 0, sizeof empty);
    // A code without a slot takes one even for an empty record; later lookups return it.
    QVERIFY(merge_fenshi_n(399006, 0, 0, empty));
    FENSHI_DATA out;
    // A lookup that misses leaves the buffer alone, so a zeroed buffer would look just like the
    // empty record expected here. The 0xAB fill makes a miss visible.
    std::memset(&out, 0xAB, sizeof out);
    lookup_fenshi_n("399006", &out);
    QVERIFY(same_bytes(&out, &empty, sizeof out));
    QCOMPARE(fenshi_n_cache().count(), 1);
    // A record with a bad count never takes a slot.
    FENSHI_DATA bad = make_fenshi(1, DAY, 5);
    bad.head.count = 9000;
    QVERIFY(!merge_fenshi_n(1, 0, 0, bad));
    // store_fenshi returns 0 for the refused record as well, so the return value proves nothing;
    // the counts below show that no slot was taken.
    QCOMPARE(store_fenshi("000001", &bad, CTL_FENSHI_Y), 0);
    QCOMPARE(fenshi_n_cache().count(), 1);
    QCOMPARE(fenshi_y_cache().count(), 0);
}

void TstChartCaches::previousDayKeepsTheNewer_data()
{
    // Today is DAY + 1. A held date of 0 stands for an empty slot.
    QTest::addColumn<int>("heldDate");
    QTest::addColumn<int>("date");
    QTest::addColumn<bool>("replaces");
    QTest::newRow("older") << DAY << DAY - 3 << false;
    QTest::newRow("date 0") << DAY << 0 << false;
    QTest::newRow("same day") << DAY << DAY << true;
    QTest::newRow("newer, today") << DAY << DAY + 1 << true;
    // DAY + 2 is newer than the held date but lies after the clock's today, DAY + 1. Being newer
    // is therefore not enough: the date must not be in the future either.
    QTest::newRow("tomorrow") << DAY << DAY + 2 << false;
    QTest::newRow("next year") << DAY << DAY + 10000 << false;
    QTest::newRow("tomorrow, none held") << 0 << DAY + 2 << false;
    // The answer is older than the held record and still replaces it, because a held date after
    // today loses its claim to be the newer one.
    QTest::newRow("held dated after today") << DAY + 5 << DAY << true;
}

void TstChartCaches::previousDayKeepsTheNewer()
{
    QFETCH(int, heldDate);
    QFETCH(int, date);
    QFETCH(bool, replaces);
    MappedChartCaches caches;
    // The held record was stored on its own day, at the latest.
    FakeClock clock(last_second_of(qMax(heldDate, DAY + 1)));
    FENSHI_DATA held;
    // When no record is held, this zeroed one is the expected result: the lookup misses and leaves
    // the zeroed buffer below unchanged.
    std::memset(&held, 0, sizeof held);
    if (heldDate != 0) {
        held = make_fenshi(600000, heldDate, 240, 10.0f);
        store_fenshi("600000", &held, CTL_FENSHI_Y);
        // Confirms that the preparation worked. Had the held record been refused, the rows that
        // expect a replacement would pass without replacing anything.
        QCOMPARE(fenshi_y_cache().count(), 1);
    }
    // In the row with a held date of DAY + 5 this moves the clock back four days, which turns a
    // record that was accepted on its own day into one dated after today.
    clock.set(last_second_of(DAY + 1));
    const FENSHI_DATA answer = make_fenshi(600000, date, 30, 20.0f);
    QCOMPARE(store_fenshi("600000", &answer, CTL_FENSHI_Y), 0);
    FENSHI_DATA out;
    std::memset(&out, 0, sizeof out);
    lookup_fenshi_y("600000", &out);
    QVERIFY(same_bytes(&out, replaces ? &answer : &held, sizeof out));
    QCOMPARE(fenshi_y_cache().count(), heldDate != 0 || replaces ? 1 : 0);
}

void TstChartCaches::fullCacheKeepsItsCodes()
{
    // A private cache with room for three blocks can be filled in three stores, without touching
    // the global ones. The pool is declared before the cache, so it is destroyed after it.
    std::vector<char> pool(3 * sizeof(DAYLINE_BLOCK), 0);
    HisCache cache(int(sizeof(DAYLINE_BLOCK)), 3);
    // Under this policy a full cache refuses a new key and returns false from store. Keys it
    // already holds can still be updated in place, as key 2 shows below.
    cache.setWhenFull(CacheFull::DropNew);
    cache.attachPool(pool.data());
    for (int32_t key = 1; key <= 3; ++key) {
        const DAYLINE_BLOCK b = make_dayline(key, 5, DAY);
        QVERIFY(cache.store(key, &b));
    }
    const DAYLINE_BLOCK fourth = make_dayline(4, 5, DAY);
    QVERIFY(!cache.store(4, &fourth));
    const DAYLINE_BLOCK update = make_dayline(2, 7, DAY, 50.0f);
    QVERIFY(cache.store(2, &update));
    QCOMPARE(cache.count(), 3);
    DAYLINE_BLOCK out;
    std::memset(&out, 0, sizeof out);
    QVERIFY(!cache.lookup(4, &out));
    QVERIFY(cache.lookup(2, &out));
    QCOMPARE(out.count, 7);
    // Key 1 went in first and would be the likely loser if the fourth store had pushed an entry
    // out.
    QVERIFY(cache.lookup(1, &out));
    QCOMPARE(out.code, 1);
}

void TstChartCaches::unknownLookupsLeaveTheBufferAlone()
{
    MappedChartCaches caches;
    const FENSHI_DATA day = make_fenshi(600000, DAY, 10);
    store_fenshi("600000", &day, CTL_FENSHI_N);
    store_fenshi("600000", &day, CTL_FENSHI_Y);
    // Not const, because store_dayline takes the string by reference and may rewrite it to the
    // market key, as daylineStore checks.
    QString key = QStringLiteral("600000");
    const DAYLINE_BLOCK line = make_dayline(10600000, 20, DAY);
    store_dayline(key, &line);

    // One buffer of FENSHI_DATA size serves all the lookups. They return 0 on a miss too, so the
    // comparison with the untouched copy is what tells that nothing was written.
    std::vector<char> buf(sizeof(FENSHI_DATA), char(0xAB)), pristine = buf;
    QCOMPARE(lookup_fenshi_n("600001", reinterpret_cast<FENSHI_DATA *>(buf.data())), 0);
    QCOMPARE(lookup_fenshi_y("600001", reinterpret_cast<FENSHI_DATA *>(buf.data())), 0);
    QCOMPARE(lookup_dayline("10600001", reinterpret_cast<DAYLINE_BLOCK *>(buf.data())), 0);
    QCOMPARE(lookup_fenxing(10600001, reinterpret_cast<FENXING_DATA *>(buf.data())), 0);
    QVERIFY(buf == pristine);
    // The FenShi caches are keyed by the screen code, the day line by the market key.
    QCOMPARE(lookup_dayline("600000", reinterpret_cast<DAYLINE_BLOCK *>(buf.data())), 0);
    QVERIFY(buf == pristine);
}

void TstChartCaches::unmappedPoolsStoreAndFindNothing()
{
    // No MappedChartCaches is made here on purpose. Stores still return 0 without a pool, while
    // the merge, which reports whether something changed, returns false.
    const FENSHI_DATA day = make_fenshi(600000, DAY, 10);
    QString key = QStringLiteral("10600000");
    const DAYLINE_BLOCK line = make_dayline(10600000, 20, DAY);
    QCOMPARE(store_fenshi("600000", &day, CTL_FENSHI_N), 0);
    QVERIFY(!merge_fenshi_n(600000, 0, 0, day));
    QCOMPARE(store_dayline(key, &line), 0);
    QCOMPARE(fenshi_n_cache().count(), 0);
    QCOMPARE(dayline_cache().count(), 0);
    std::vector<char> buf(sizeof(FENSHI_DATA), char(0x5A)), pristine = buf;
    lookup_fenshi_n("600000", reinterpret_cast<FENSHI_DATA *>(buf.data()));
    lookup_dayline("10600000", reinterpret_cast<DAYLINE_BLOCK *>(buf.data()));
    QVERIFY(buf == pristine);
    PREV_DAY_DATA prev;
    QCOMPARE(find_prev_day_record_sid(key, &prev), -1);
}

void TstChartCaches::fenshiKeysAreTheScreenCodeNumber()
{
    MappedChartCaches caches;
    const FENSHI_DATA index = make_fenshi(999999, DAY, 5, 3000.0f);
    const FENSHI_DATA stock = make_fenshi(1, DAY, 5, 12.0f);
    store_fenshi("999999", &index, CTL_FENSHI_N);
    store_fenshi("000001", &stock, CTL_FENSHI_N);
    store_fenshi("000001", &stock, 1234);  // no such kind: nothing
    // The key is the plain number of the text: leading zeros vanish, so "000001" and "1" are one
    // entry, while "10000001" is another one. No market prefix is added or removed.
    QCOMPARE(fenshi_key("999999"), 999999);
    QCOMPARE(fenshi_key("000001"), 1);
    QCOMPARE(fenshi_key("10000001"), 10000001);
    FENSHI_DATA out;
    std::memset(&out, 0, sizeof out);
    lookup_fenshi_n("1", &out);
    QCOMPARE(out.head.open, 12.0f);
    // Cleared again because the previous lookup filled it; the count of 0 checked next is only a
    // sign of a miss if the buffer starts at 0.
    std::memset(&out, 0, sizeof out);
    lookup_fenshi_n("10000001", &out);  // a different entry
    QCOMPARE(out.head.count, 0);
    lookup_fenshi_n("999999", &out);
    QCOMPARE(out.head.open, 3000.0f);
    // The store with the unknown kind must not fall through to the second cache.
    QCOMPARE(fenshi_y_cache().count(), 0);
}

void TstChartCaches::daylineStore()
{
    MappedChartCaches caches;
    QString code = QStringLiteral("999999");
    const DAYLINE_BLOCK line = make_dayline(10000001, 20, DAY, 3000.0f);
    QCOMPARE(store_dayline(code, &line), 0);
    // The store rewrites the caller's string from the screen code of the index to its market key,
    // and the later calls in this test go on with the rewritten one.
    QCOMPARE(code, QStringLiteral("10000001"));
    QCOMPARE(store_dayline(code, nullptr), -1);
    QString zero = QStringLiteral("0");
    QCOMPARE(store_dayline(zero, &line), 0);
    DAYLINE_BLOCK bad = make_dayline(10600000, 20, DAY);
    QString other = QStringLiteral("10600000");
    bad.count = 201;
    QCOMPARE(store_dayline(other, &bad), 0);
    bad.count = -1;
    QCOMPARE(store_dayline(other, &bad), 0);
    // Of the stores so far only the first left an entry. The null pointer gave -1, but the zero
    // code and the counts 201 and -1 returned 0 without storing.
    QCOMPARE(dayline_cache().count(), 1);

    const DAYLINE_BLOCK update = make_dayline(10000001, 21, DAY + 1, 3000.0f);
    QCOMPARE(store_dayline(code, &update), 0);
    QCOMPARE(dayline_cache().count(), 1);
    DAYLINE_BLOCK out;
    std::memset(&out, 0, sizeof out);
    lookup_dayline("10000001", &out);
    QCOMPARE(out.count, 21);
    QCOMPARE(dayline_newest_date(out), DAY + 1);
    std::memset(&out, 0, sizeof out);
    QCOMPARE(dayline_newest_date(out), 0);
}

void TstChartCaches::daylineFetchStoresOnlyItsOwnAnswer_data()
{
    // the cache holds an older day line of 600000; what the request answers
    QTest::addColumn<int32_t>("code");  // of the block answered
    QTest::addColumn<int32_t>("count");
    QTest::addColumn<int>("rc");
    QTest::addColumn<int>("result");
    QTest::newRow("its own day line") << 10600000 << 20 << 0 << 0;
    // The request itself succeeds with rc 0, so only the code inside the block shows that the
    // answer belongs to another stock.
    QTest::newRow("another code's day line") << 10600001 << 20 << 0 << DAYLINE_NOT_STORED;
    QTest::newRow("a block out of bounds") << 10600000 << 201 << 0 << DAYLINE_NOT_STORED;
    // The block is a good one, but an rc other than 0 wins and is handed to the caller unchanged.
    QTest::newRow("a failed request") << 10600000 << 20 << -9 << -9;
}

// A request that stores nothing says so: the older day line left in the cache is not today's.
void TstChartCaches::daylineFetchStoresOnlyItsOwnAnswer()
{
    QFETCH(int32_t, code);
    QFETCH(int32_t, count);
    QFETCH(int, rc);
    QFETCH(int, result);
    MappedChartCaches caches;
    QString key = QStringLiteral("600000");
    const DAYLINE_BLOCK older = make_dayline(10600000, 20, DAY - 1);
    QCOMPARE(store_dayline(key, &older), 0);
    ScriptedServer server;
    DAYLINE_BLOCK answer = make_dayline(code, 20, DAY + 1);
    // Set after the block was built with 20 days, so the row with 201 carries a bad count without
    // make_dayline being asked for more days than a block holds.
    answer.count = count;
    server.answer(CTL_DAYLINE, bytes_of_record(answer), rc);
    QCOMPARE(fetch_dayline(key), result);
    DAYLINE_BLOCK held;
    std::memset(&held, 0, sizeof held);
    lookup_dayline("10600000", &held);
    // On each failure the older line must survive, so a caller that ignored the result would read
    // DAY - 1.
    QCOMPARE(dayline_newest_date(held), result == 0 ? DAY + 1 : DAY - 1);
}

void TstChartCaches::prevDay_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastDate");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("date");  // of the record found (its close tells: count - 1 + 10)
    // The newest day is today itself and has to be skipped, which gives DAY - 1. In the next row
    // the newest day already lies before today and is taken as it is.
    QTest::newRow("today is the newest day") << 5 << DAY << 0 << DAY - 1;
    QTest::newRow("day line ends yesterday") << 5 << DAY - 1 << 0 << DAY - 1;
    QTest::newRow("only today") << 1 << DAY << -1 << 0;
    QTest::newRow("empty") << 0 << 0 << -1 << 0;
    QTest::newRow("count above 200") << 201 << DAY << -1 << 0;
}

void TstChartCaches::prevDay()
{
    QFETCH(int, count);
    QFETCH(int, lastDate);
    QFETCH(int, result);
    QFETCH(int, date);
    DAYLINE_BLOCK block = make_dayline(10600000, qMin(count, 200), lastDate);
    block.count = count;
    PREV_DAY_DATA out;
    // The 0x7F fill shows that both outcomes write the record: success fills it and failure clears
    // it to zeros, unlike the cache lookups, which leave the buffer alone on a miss.
    std::memset(&out, 0x7F, sizeof out);
    QCOMPARE(prev_day_of_block(block, DAY, &out), result);
    if (result == 0) {
        // The dates run in steps of one, so the distance from the last date is also the distance
        // in the array. With 5 days ending at DAY and DAY - 1 wanted, the index is 5 - 1 - 1 = 3.
        const DAYLINE_DATA &d = block.days[count - 1 - (lastDate - date)];
        QCOMPARE(out.code, 10600000);
        QCOMPARE(out.close, d.close);
        QCOMPARE(out.open, d.open);
        QCOMPARE(out.high, d.high);
        QCOMPARE(out.low, d.low);
    } else {
        PREV_DAY_DATA zero;
        std::memset(&zero, 0, sizeof zero);
        QVERIFY(same_bytes(&out, &zero, sizeof out));
    }
}

void TstChartCaches::prevDayFromTheCachedDayLine()
{
    MappedChartCaches caches;
    // Taken from the real clock, since find_prev_day_record_sid gets no date from its caller,
    // unlike prev_day_of_block.
    const int32_t today = today_int();
    // Four days ending today (dates as numbers; any date before today counts as before it).
    DAYLINE_BLOCK line = make_dayline(10600000, 4, today, 20.0f);
    QString key = QStringLiteral("10600000");
    store_dayline(key, &line);
    PREV_DAY_DATA out;
    QCOMPARE(find_prev_day_record_sid(QStringLiteral("10600000"), &out), 0);
    // The closes are 20, 21, 22 and 23, the last one today's, so yesterday closed at 22. High, low
    // and open lie at +1, -1.5 and -0.5 from it.
    QCOMPARE(out.close, 22.0f);
    QCOMPARE(out.high, 23.0f);
    QCOMPARE(find_prev_day_record(10600000, &out), 0);
    QCOMPARE(out.low, 20.5f);
    QCOMPARE(find_prev_day_record_sid(QStringLiteral("600000"), &out), 0);
    QCOMPARE(out.open, 21.5f);
    QCOMPARE(find_prev_day_record_sid(QStringLiteral("10600001"), &out), -1);
    // The buffer still held yesterday's values from the lookup before; a failed search has to wipe
    // them.
    QCOMPARE(out.close, 0.0f);
}

void TstChartCaches::fenxingTable()
{
    // The table outlives a single test, so it is emptied before and after, which makes the
    // absolute counts below hold.
    clear_fenxing_table();
    FENXING_DATA rec;
    std::memset(&rec, 0, sizeof rec);
    rec.code = 10000001;
    rec.stamp[0] = 7;
    QVERIFY(store_fenxing(rec));
    rec.stamp[0] = 8;
    QVERIFY(store_fenxing(rec));
    rec.code = 0;
    QVERIFY(!store_fenxing(rec));
    // Two stores under one code share an entry, and the zero code was refused, which leaves 1.
    QCOMPARE(fenxing_table_count(), 1);
    FENXING_DATA out;
    std::memset(&out, 0, sizeof out);
    lookup_fenxing(10000001, &out);
    QCOMPARE(out.stamp[0], 8);
    clear_fenxing_table();
    QCOMPARE(fenxing_table_count(), 0);
}

void TstChartCaches::mappedWithAllDataFiles()
{
    QVERIFY(dat_family_registered("fenshi"));
    QVERIFY(dat_family_registered("dayline"));
    TempAppDir dir;
    QCOMPARE(map_all_dat_files(), 0);
    // One call has to give a pool to all three caches, and the matching unmap further down has to
    // take all three away.
    QVERIFY(fenshi_n_cache().hasPool() && fenshi_y_cache().hasPool() && dayline_cache().hasPool());
    QCOMPARE(dat_file_view("FenShi_N.dat") != nullptr, true);
    const FENSHI_DATA day = make_fenshi(600000, DAY, 3);
    store_fenshi("600000", &day, CTL_FENSHI_Y);
    QCOMPARE(fenshi_y_cache().count(), 1);
    QCOMPARE(unmap_all_dat_files(), 0);
    QVERIFY(!fenshi_n_cache().hasPool() && !fenshi_y_cache().hasPool() && !dayline_cache().hasPool());
    // The next run starts with empty indexes over the kept bytes.
    QCOMPARE(map_all_dat_files(), 0);
    QCOMPARE(fenshi_y_cache().count(), 0);
    QCOMPARE(unmap_all_dat_files(), 0);
}

void TstChartCaches::dayLineTablesClearedAtStartUp()
{
    // A stock the one-minute table holds is found again (no new entry) until the clearing; then
    // it takes a new entry behind the zeroed ones, whose count stays.
    QuoteValues q;
    q.latest = 10.0f;
    // The table is global, and the counts below are absolute, so it has to start and end this test
    // empty.
    g_minute_bar.clear();
    g_minute_bar.update(10600000, q, 930);
    g_minute_bar.update(10000001, q, 930);
    g_minute_bar.update(10600000, q, 931);
    // Three updates, but two stocks: the second one for 10600000 found its entry.
    QCOMPARE(g_minute_bar.count(), 2);
    QCOMPARE(clear_dayline_tables(), 0);
    QCOMPARE(g_minute_bar.count(), 2);
    g_minute_bar.update(10600000, q, 932);
    QCOMPARE(g_minute_bar.count(), 3);
    // The mapping at start-up runs it.
    TempAppDir dir;
    QCOMPARE(map_all_dat_files(), 0);
    g_minute_bar.update(10600000, q, 933);
    // The mapping zeroed the entries once more, so the same stock is not found and takes a fourth
    // one.
    QCOMPARE(g_minute_bar.count(), 4);
    QCOMPARE(unmap_all_dat_files(), 0);
    g_minute_bar.clear();
}

// Runs the tests under a plain QCoreApplication, which is enough as nothing here paints. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TstChartCaches)
#include "tst_chart_caches.moc"
