// The turning-point composite's data side: its history cache keyed by buy date with a small
// capacity, what the history and today requests carry, what failed or foreign answers do, the
// today thread's fixed interval, and the chart's axes.
#include "ctl_codes.h"
#include "fake_clock.h"
#include "globals.h"
#include "../lists/list_fixture.h"
#include "list_threads.h"
#include "small_cache_family.h"
#include "view_ids.h"
#include "zonghe_chart_data.h"
#include "zonghe_xiaolv_family.h"

#include <QtTest>
#include <cstring>
#include <memory>

namespace {

// Exercises the fetch and cache code against a scripted server, and the chart helpers as plain
// functions. The server is told its answer, the family fetches, and the test then looks at the
// return code, the bytes sent and the cache or today table. Three slots let three fetches fill the
// cache. The thread test replaces the step clock with a fake one, so its intervals of 30 and 40
// seconds are measured in simulated time.
constexpr int SLOTS = 3;
constexpr int BLOB = int(sizeof(ZONGHE_XIAOLV_HIS_DATA));

// A test that creates one gets its own pool and today table, apart from the process-wide cache
// that lookup_zonghe_xiaolv_his reads.
struct TestFamily : SmallCacheFamily<ZONGHE_XIAOLV_HIS_DATA> {
    TestFamily() : SmallCacheFamily(zonghe_xiaolv_spec(), SLOTS) {}
};

// A history of `days` days from the buy date, with `picks` stocks for model 2.
std::unique_ptr<ZONGHE_XIAOLV_HIS_DATA> make_blob(int key, int days, int picks = 0)
{
    auto b = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    std::memset(b.get(), 0, sizeof *b);
    b->key = key;
    b->dayCount = days;
    // dayCount keeps the requested number while the loop stops at the array's end, so asking for
    // 400 days gives a record whose count is larger than what it holds.
    for (int d = 0; d < days && d < ZONGHE_HIS_DAYS; ++d) {
        // Plain addition, not calendar arithmetic; expected dates must be formed the same way, as
        // in 20261202 + 2 = 20261204.
        b->days[d].date = key + d;
        for (int m = 0; m < ZONGHE_MODELS; ++m)
            b->days[d].modelGain[m] = float(m) + 0.5f * float(d);
        // After the first day these lie below the model gains. If the chart counted them, three
        // days would have a y minimum of -2, where chartAxes expects 0.
        b->days[d].indexGain[0] = -1.0f * float(d);
    }
    b->geguCount[2] = picks;
    for (int s = 0; s < picks; ++s)
        b->gegu[2][s].sid = 10600000 + s;
    return b;
}

QByteArray bytes_of_blob(const ZONGHE_XIAOLV_HIS_DATA &b)
{
    return QByteArray(reinterpret_cast<const char *>(&b), int(sizeof b));
}

}  // namespace

class TstZongHeXiaoLv : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cacheStoresFindsAndResetsWhenFull();
    void failedOrForeignAnswerStoresAndWipesNothing_data();
    void failedOrForeignAnswerStoresAndWipesNothing();
    void historyRequestCarriesLatestDayAndCounts();
    void todayRequestHasNoBodyAndKeepsTableOnFailure();
    void todayThreadRefreshesAtMostEvery30s();
    void chartAxes_data();
    void chartAxes();
    void dayLabelStep_data();
    void dayLabelStep();

private:
    std::unique_ptr<ScriptedServer> server;
};

void TstZongHeXiaoLv::init() { server = std::make_unique<ScriptedServer>(); }

void TstZongHeXiaoLv::cleanup()
{
    server.reset();
    // The fake clock is a local of the thread test and gone by now, so the pointer to it must not
    // stay installed for the next test.
    set_step_clock(nullptr);
}

void TstZongHeXiaoLv::cacheStoresFindsAndResetsWhenFull()
{
    TestFamily f;
    for (int key : {20261201, 20261202, 20261203}) {
        server->answer(CTL_ZONGHE_XIAOLV_HIS, bytes_of_blob(*make_blob(key, 3)));
        QCOMPARE(f.family.fetchHis(QString::number(key)), 0);
    }
    QCOMPARE(f.family.cache().count(), 3);
    auto out = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    QCOMPARE(lookup_zonghe_xiaolv_his(20261202, out.get()), 0);  // the process-wide cache: nothing
    QVERIFY(f.family.cache().lookup(20261202, out.get()));
    QCOMPARE(out->key, 20261202);
    QCOMPARE(out->days[2].date, 20261204);

    // Full: the next store, of a key cached already, empties the cache and takes slot 0.
    server->answer(CTL_ZONGHE_XIAOLV_HIS, bytes_of_blob(*make_blob(20261202, 4)));
    // Being full is what triggers the reset, even though 20261202 already has a slot.
    QCOMPARE(f.family.fetchHis(QStringLiteral("20261202")), 0);
    QCOMPARE(f.family.cache().count(), 1);
    QVERIFY(!f.cached(20261201));
    QVERIFY(!f.cached(20261203));
    QVERIFY(f.family.cache().lookup(20261202, out.get()));
    QCOMPARE(out->dayCount, 4);
    // The slots after the first were cleared with the cache.
    QCOMPARE(f.pool[size_t(BLOB) * 2], '\0');
}

void TstZongHeXiaoLv::failedOrForeignAnswerStoresAndWipesNothing_data()
{
    QTest::addColumn<int>("answerKey");
    QTest::addColumn<int>("rc");
    QTest::newRow("failed") << 20261209 << -3;
    QTest::newRow("foreign date") << 20261208 << 0;
    QTest::newRow("empty answer") << 0 << 0;
}

void TstZongHeXiaoLv::failedOrForeignAnswerStoresAndWipesNothing()
{
    QFETCH(int, answerKey);
    QFETCH(int, rc);
    TestFamily f;
    for (int key : {20261201, 20261202, 20261203}) {
        server->answer(CTL_ZONGHE_XIAOLV_HIS, bytes_of_blob(*make_blob(key, 2)));
        QCOMPARE(f.family.fetchHis(QString::number(key)), 0);
    }
    // The cache is full; this answer would reset it if it were stored.
    server->answer(CTL_ZONGHE_XIAOLV_HIS, bytes_of_blob(*make_blob(answerKey, 5)), rc);
    // The return code is passed on unchanged, so a foreign or empty answer yields 0 although
    // nothing was stored. A caller cannot take 0 as proof of a cached history.
    QCOMPARE(f.family.fetchHis(QStringLiteral("20261209")), rc);
    QCOMPARE(f.family.cache().count(), 3);
    for (int key : {20261201, 20261202, 20261203})
        QVERIFY(f.cached(key));
    QVERIFY(!f.cached(20261209));
    // Nor may a foreign answer be kept under the date it names itself.
    QVERIFY(!f.cached(20261208));
}

void TstZongHeXiaoLv::historyRequestCarriesLatestDayAndCounts()
{
    TestFamily f;
    // Nothing cached: the key and zeros.
    QCOMPARE(f.family.fetchHis(QStringLiteral("20261201")), -9);
    QByteArray expected(80, '\0');
    const int32_t key = 20261201;
    std::memcpy(expected.data(), &key, 4);
    QCOMPARE(server->sent().last().request.toHex(), expected.toHex());

    auto blob = make_blob(key, 3, 7);
    server->answer(CTL_ZONGHE_XIAOLV_HIS, bytes_of_blob(*blob));
    QCOMPARE(f.family.fetchHis(QStringLiteral("20261201")), 0);
    // The request describes what is cached before the answer arrives: the fetch above still had
    // nothing to report, and this one can carry the history it stored.
    QCOMPARE(f.family.fetchHis(QStringLiteral("20261201")), 0);
    const QByteArray req = server->sent().last().request;
    QCOMPARE(req.size(), 80);
    ZONGHE_XIAOLV_DATA r;
    std::memcpy(&r, req.constData(), 80);
    QCOMPARE(r.buyDate, key);
    // The latest day is days[dayCount - 1], here days[2], and it is sent as its raw 52 bytes.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&r.day), 52).toHex(),
             QByteArray(reinterpret_cast<const char *>(&blob->days[2]), 52).toHex());
    QCOMPARE(r.count[2], 7);
    QCOMPARE(r.count[0], 0);

    // Offline: nothing sent.
    const int before = server->count(CTL_ZONGHE_XIAOLV_HIS);
    server->setOnline(false);
    QCOMPARE(f.family.fetchHis(QStringLiteral("20261201")), -1);
    QCOMPARE(server->count(CTL_ZONGHE_XIAOLV_HIS), before);
}

void TstZongHeXiaoLv::todayRequestHasNoBodyAndKeepsTableOnFailure()
{
    TestFamily f;
    QByteArray list(ZONGHE_TODAY_BYTES, '\0');
    auto *recs = reinterpret_cast<ZONGHE_XIAOLV_DATA *>(list.data());
    recs[0].buyDate = 20261211;
    recs[1].buyDate = 20261210;
    server->answer(CTL_ZONGHE_XIAOLV_TODAY, list);
    QCOMPARE(f.family.fetchToday(), 0);
    QCOMPARE(server->sent().last().request.size(), 0);
    QCOMPARE(QByteArray(f.today.data(), ZONGHE_TODAY_BYTES), list);

    // A filler that differs from the stored list would show up if the table were written despite
    // the failed return code.
    server->answer(CTL_ZONGHE_XIAOLV_TODAY, QByteArray(ZONGHE_TODAY_BYTES, '\x11'), -4);
    QCOMPARE(f.family.fetchToday(), -4);
    QCOMPARE(QByteArray(f.today.data(), ZONGHE_TODAY_BYTES), list);
}

void TstZongHeXiaoLv::todayThreadRefreshesAtMostEvery30s()
{
    FakeClock clock;
    set_step_clock(&clock);
    TestFamily f;
    server->answer(CTL_ZONGHE_XIAOLV_TODAY, QByteArray(ZONGHE_TODAY_BYTES, '\0'));
    g_update_time_module = 600;  // does not apply to this family
    g_nCurrentViewID = VIEW_ZHUANJIAOZONGHE;
    ListTodayThread thread(f.family, nullptr);
    // Set up before the thread starts, so the first announcement is counted.
    SignalCounter updates(&thread, &ListTodayThread::updateView);
    thread.start();
    thread.wake();
    QVERIFY(updates.waitFor(1));
    const qint64 first = server->sent().last().at_ms;
    // A wake 10 s later finds less than 30 s passed: no request.
    clock.advance_ms(10000);
    const qint64 woken = clock.now_ms();
    thread.wake();
    // Without wakes the next look comes after the 40 s wait and fetches again. The thread's own
    // sleeps move the clock too, however long this thread took to wake it.
    QVERIFY(updates.waitFor(2));
    // Two announcements with two requests also mean that the look 10 s after the first fetch
    // announced nothing.
    QCOMPARE(server->count(CTL_ZONGHE_XIAOLV_TODAY), 2);
    // With a first fetch at 0 and the wake at 10000, a 40 s wait leads to about 50000: a gap of
    // 50000, and 40000 after the wake. The upper bound is taken from the wake and leaves 1 s of
    // slack.
    const qint64 gap = server->sent().last().at_ms - first, after_wake = server->sent().last().at_ms - woken;
    QVERIFY2(gap > 30000 && after_wake <= 41000, qPrintable(QStringLiteral("%1 %2").arg(gap).arg(after_wake)));

    // Offline the thread still announces each look, without a request.
    server->setOnline(false);
    thread.wake();
    QVERIFY(updates.waitFor(3));
    QCOMPARE(server->count(CTL_ZONGHE_XIAOLV_TODAY), 2);
    thread.stop();
    // The thread works on f and the fake clock, both locals, so it has to end before this function
    // returns.
    QVERIFY(thread.join(60000));
    g_nCurrentViewID = VIEW_CHART;
}

void TstZongHeXiaoLv::chartAxes_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<int>("xTicks");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    // Gains of model m on day d are m + 0.5 d (0 .. 5 + 0.5 (n - 1)); flat: all 2.0.
    QTest::newRow("no points: initial axes") << 0 << false << 0 << 100.0 << 5 << -10.0 << 10.0;
    // A range of 0 .. 0 would have no width, so one point gets 0 .. 1 with a tick at each end.
    QTest::newRow("one point") << 1 << false << 1 << 1.0 << 2 << 0.0 << 5.0;
    // The gains are all 2, so the range is widened by 1 on both sides.
    QTest::newRow("flat series") << 4 << true << 4 << 3.0 << 4 << 1.0 << 3.0;
    // The points sit at x = 0, 1 and 2; the top is model 5 on day 2, 5 + 0.5 * 2 = 6.
    QTest::newRow("three days") << 3 << false << 3 << 2.0 << 3 << 0.0 << 6.0;
    QTest::newRow("250 days") << 250 << false << 250 << 249.0 << 250 << 0.0 << 129.5;
    QTest::newRow("day count above 250") << 400 << false << 250 << 249.0 << 250 << 0.0 << 129.5;
}

void TstZongHeXiaoLv::chartAxes()
{
    QFETCH(int, days);
    QFETCH(bool, flat);
    QFETCH(int, points);
    QFETCH(double, xMax);
    QFETCH(int, xTicks);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    auto blob = make_blob(days ? 20261201 : 0, days);
    if (flat)
        for (int d = 0; d < days; ++d)
            for (float &g : blob->days[d].modelGain)
                g = 2.0f;
    const ZongheChartData data = zonghe_chart_data(*blob);
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        QCOMPARE(data.series[m].size(), points);
        // x is the day's index from 0, and last() may only be called on a series that has points.
        if (points)
            QCOMPARE(data.series[m].last(), QPointF(points - 1, flat ? 2.0 : m + 0.5 * (points - 1)));
    }
    QCOMPARE(data.axes.xMin, 0.0);
    QCOMPARE(data.axes.xMax, xMax);
    QCOMPARE(data.axes.xTicks, xTicks);
    QCOMPARE(data.axes.yMin, yMin);
    QCOMPARE(data.axes.yMax, yMax);
    QVERIFY(data.axes.xMax > data.axes.xMin && data.axes.yMax > data.axes.yMin);
}

void TstZongHeXiaoLv::dayLabelStep_data()
{
    QTest::addColumn<double>("xMax");
    QTest::addColumn<int>("maxLabels");
    QTest::addColumn<int>("step");
    QTest::newRow("250 days, room for 25") << 249.0 << 25 << 10;
    // A step of 20 would need 13 labels, 0 to 240, one more than fits, so 50 is taken.
    QTest::newRow("250 days, room for 12") << 249.0 << 12 << 50;
    QTest::newRow("250 days, room for 5") << 249.0 << 5 << 50;
    QTest::newRow("exactly fits: 0..240 by 10") << 240.0 << 25 << 10;
    QTest::newRow("one over: 0..250 by 10 is 26") << 250.0 << 25 << 20;
    QTest::newRow("few days: every day") << 2.0 << 25 << 1;
    QTest::newRow("one day") << 1.0 << 25 << 1;
    // Without a positive span, NaN included, the step falls back to 1 and not to 0.
    QTest::newRow("no span") << 0.0 << 25 << 1;
    QTest::newRow("negative span") << -1.0 << 25 << 1;
    QTest::newRow("NaN span") << qQNaN() << 25 << 1;
    // A step of 5 gives the two labels 0 and 5; a step of 2 would give five.
    QTest::newRow("room for one is taken as two") << 9.0 << 1 << 5;
}

void TstZongHeXiaoLv::dayLabelStep()
{
    QFETCH(double, xMax);
    QFETCH(int, maxLabels);
    QFETCH(int, step);
    QCOMPARE(zonghe_x_label_step(xMax, maxLabels), step);
    // NaN fails this comparison too, so its row checks only the step. The room counts as at least
    // two, as in the span of 9 with step 5: int(9 / 5) + 1 = 2.
    if (xMax > 0)  // the labels 0, step, 2 step, ... up to xMax fit
        QVERIFY(int(xMax / step) + 1 <= std::max(maxLabels, 2));
}

QTEST_GUILESS_MAIN(TstZongHeXiaoLv)
#include "tst_zonghe_xiaolv.moc"
