// The today and history threads on a virtual clock: when they fetch, that they wake early and
// stop promptly, and what they signal.
#include "ctl_codes.h"
#include "fake_clock.h"
#include "globals.h"
#include "jiangenzhengfang_family.h"
#include "list_fixture.h"
#include "list_threads.h"
#include "view_ids.h"

#include <QtTest>
#include <memory>

namespace {

constexpr int VIEW = VIEW_JIANGENZHENGFANG;

// A list family over two zeroed buffers that the rig itself owns. The family gets raw pointers to
// them, and the threads get a reference to the family, so each test declares its Rig before the
// threads and lets it outlive them.
struct Rig {
    ListFamilySpec spec;
    std::unique_ptr<ListFamily> family;
    std::vector<char> today = std::vector<char>(size_t(JIANGENZHENGFANG_TODAY_BYTES), 0);
    std::vector<char> pool = std::vector<char>(size_t(MAP_COUNT_MAX) * sizeof(JIANGENZHENGFANG_HIS_DATA), 0);

    explicit Rig(IntervalTest test = IntervalTest::AtLeast, StampRule rule = StampRule::A)
        : spec(jiangenzhengfang_spec())
    {
        // Both rules go into the spec before the family is built from it; the tests change nothing
        // in the spec afterwards.
        spec.intervalTest = test;
        spec.stampRule = rule;
        family = std::make_unique<ListFamily>(spec);
        family->attachToday(today.data());
        family->attachPool(pool.data());
    }
};


}  // namespace

class TstListThreads : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fetchesOnlyWhileViewIsCurrent();
    void intervalTest_data();
    void intervalTest();
    void wakeEndsTheWait();
    void stopsWithinAStep();
    void failedRequestIsRetriedWithoutSignal();
    void offlineSendsAndSignalsNothing();
    void historyPassFetchesTheHandedCode();
    void wakesDuringAFetchMakeOneMorePass();

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScriptedServer> server;
};

// Every test begins with its own clock and server, one good answer for the today table, a 60 s
// interval and the list's view current. Tests that need something else override it before they
// start a thread.
void TstListThreads::init()
{
    clock = std::make_unique<FakeClock>();
    server = std::make_unique<ScriptedServer>();
    server->answer(CTL_JIANGENZHENGFANG_TODAY, bytes_of_table({make_today("10600000", 9.5f, 355.f, 4, 20261214)}));
    g_update_time_module = 60;
    g_nCurrentViewID = VIEW;
}

void TstListThreads::cleanup()
{
    // Leaves no view current between tests; init() sets it again. The server then goes before the
    // clock, the reverse of their creation.
    g_nCurrentViewID = 0;
    server.reset();
    clock.reset();
}

void TstListThreads::fetchesOnlyWhileViewIsCurrent()
{
    Rig rig;
    g_nCurrentViewID = 201;
    ListTodayThread thread(*rig.family, nullptr);
    SignalCounter updated(&thread, &ListTodayThread::updateView);
    thread.start();
    // Neither the wakes nor the 300 virtual seconds, which are 15 checks and five full intervals,
    // may cause a request while another view is current. The interval has long passed, so only the
    // view can be holding the fetch back.
    for (int i = 0; i < 5; ++i)
        thread.wake();
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 300000));
    QCOMPARE(server->sent().size(), 0);
    QCOMPARE(updated.count(), 0);

    // The first pass with the view current fetches at once: the last fetch lies in 2010.
    g_nCurrentViewID = VIEW;
    // No wake() follows the change of view: the thread has to notice it at its next regular check.
    QVERIFY(updated.wait(30000));
    QCOMPARE(server->count(CTL_JIANGENZHENGFANG_TODAY), 1);
    thread.stop();
    QVERIFY(thread.join(30000));
}

void TstListThreads::intervalTest_data()
{
    // The enum travels as an int column and is cast back when the Rig is built.
    QTest::addColumn<int>("test");
    QTest::addColumn<int>("interval");
    QTest::addColumn<qint64>("gap");  // virtual ms between the first two fetches
    // Checks come every 20 s of waiting, so exactly 60 s after a fetch is a check.
    QTest::newRow("at least 60") << int(IntervalTest::AtLeast) << 60 << qint64(60000);
    // At the 60 s check 60 > 60 is false, so the fetch falls to the next check, at 80 s.
    QTest::newRow("greater than 60") << int(IntervalTest::Greater) << 60 << qint64(80000);
    QTest::newRow("at least 100") << int(IntervalTest::AtLeast) << 100 << qint64(100000);
    // An interval of 10 is treated as 60. Taken literally it would already be met at the first
    // check and give a gap of 20000.
    QTest::newRow("below the floor") << int(IntervalTest::AtLeast) << 10 << qint64(60000);
}

void TstListThreads::intervalTest()
{
    QFETCH(int, test);
    QFETCH(int, interval);
    QFETCH(qint64, gap);
    g_update_time_module = interval;
    Rig rig{IntervalTest(test)};
    ListTodayThread thread(*rig.family, nullptr);
    SignalCounter updated(&thread, &ListTodayThread::updateView);
    thread.start();
    thread.wake();
    // Two signals stand for two completed fetches. The gap itself is taken from the times the
    // server recorded, so a late delivery of the signals cannot distort it.
    QVERIFY(updated.waitFor(2, 60000));
    thread.stop();
    QVERIFY(thread.join(30000));
    // Read after join(), when the thread can add no more requests. A third one may have been sent
    // before the stop, hence "at least two".
    const QList<SentRequest> sent = server->sent();
    QVERIFY(sent.size() >= 2);
    QCOMPARE(sent[1].at_ms - sent[0].at_ms, gap);
}

void TstListThreads::wakeEndsTheWait()
{
    // Checks come 20, 40, 60 and 80 s after the first fetch; 62 s pass between the last two.
    g_update_time_module = 62;
    Rig rig;
    ListTodayThread thread(*rig.family, nullptr);
    SignalCounter updated(&thread, &ListTodayThread::updateView);
    thread.start();
    thread.wake();
    QVERIFY(updated.wait(30000));
    // Let the interval pass without reaching the next 20-second check, then wake.
    const qint64 first = server->sent().at(0).at_ms;
    // 65 s lies past the 62 s interval and past the 60 s check that came too early, but 15 s ahead
    // of the check at 80 s.
    QVERIFY(virtual_wait_until(*clock, first + 65000));
    const qint64 woken = clock->now_ms();
    thread.wake();
    QVERIFY(updated.wait(30000));
    thread.stop();
    QVERIFY(thread.join(30000));
    const qint64 second = server->sent().at(1).at_ms;
    // Without the wake the fetch would come about 15 s later, so a delay under 10 s can only be
    // the wake's doing. The two checks below add that the interval was still respected.
    QVERIFY2(second - woken < 10000, qPrintable(QString::number(second - woken)));
    QVERIFY(second - first >= 62000);
    QVERIFY(second - first < 80000);  // before the next regular check
}

void TstListThreads::stopsWithinAStep()
{
    Rig rig;
    // With no view current the thread does nothing but wait, so the stop hits it in the middle of
    // a 20 s wait.
    g_nCurrentViewID = 0;
    ListTodayThread today(*rig.family, nullptr);
    today.start();
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 5000));
    const qint64 before = clock->now_ms();
    today.stop();
    QVERIFY(today.join(30000));
    // The limit is in virtual time. A thread that slept its whole wait in one piece would need
    // about 15 s more here instead of at most 40 ms.
    QVERIFY2(clock->now_ms() - before <= 40, qPrintable(QString::number(clock->now_ms() - before)));

    // This thread is never woken, so the same limit is checked for its idle wait.
    ListHisThread his(*rig.family, nullptr);
    his.start();
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 5000));
    const qint64 before2 = clock->now_ms();
    his.stop();
    QVERIFY(his.join(30000));
    QVERIFY(clock->now_ms() - before2 <= 40);
}

void TstListThreads::failedRequestIsRetriedWithoutSignal()
{
    Rig rig;
    server->answer(CTL_JIANGENZHENGFANG_TODAY, QByteArray(100, 'x'), -6);
    ListTodayThread thread(*rig.family, nullptr);
    SignalCounter updated(&thread, &ListTodayThread::updateView);
    thread.start();
    thread.wake();
    QTRY_VERIFY_WITH_TIMEOUT(server->count(CTL_JIANGENZHENGFANG_TODAY) >= 3, 60000);
    // Each failure is repeated after the next 20-second wait.
    const QList<SentRequest> sent = server->sent();
    // 20 s and not 60 s: a failed fetch does not count as the last fetch, so the interval stays
    // overdue and each check tries again.
    QCOMPARE(sent[1].at_ms - sent[0].at_ms, qint64(20000));
    QCOMPARE(sent[2].at_ms - sent[1].at_ms, qint64(20000));
    // Replaces the failing answer while the thread is running; its next try succeeds.
    server->answer(CTL_JIANGENZHENGFANG_TODAY, bytes_of_table({make_today("10600000", 9.5f, 355.f, 4, 20261214)}));
    QVERIFY(updated.wait(30000));
    thread.stop();
    QVERIFY(thread.join(30000));
    // Delivers signals that are still queued before they are counted. Exactly one means that none
    // of the failures signalled.
    QCoreApplication::processEvents();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(QByteArray(rig.today.data(), 8), QByteArray("10600000"));
}

void TstListThreads::offlineSendsAndSignalsNothing()
{
    Rig rig;
    server->setOnline(false);
    ListTodayThread today(*rig.family, nullptr);
    ListHisThread his(*rig.family, nullptr);
    SignalCounter updated(&today, &ListTodayThread::updateView);
    SignalCounter updatedHis(&his, &ListHisThread::updateView_HIS);
    today.start();
    his.start();
    today.wake();
    his.setSid("10600000");
    his.wake();
    // The history pass still signals, so the page shows what the cache holds.
    QVERIFY(updatedHis.wait(30000));
    // 200 s are ten checks and more than three intervals, enough for the today thread to have
    // tried several times.
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 200000));
    today.stop();
    his.stop();
    QVERIFY(today.join(30000));
    QVERIFY(his.join(30000));
    QCoreApplication::processEvents();
    QCOMPARE(updated.count(), 0);
    QVERIFY(server->sent().isEmpty());
}

void TstListThreads::historyPassFetchesTheHandedCode()
{
    Rig rig;
    server->answer(CTL_JIANGENZHENGFANG_HIS, bytes_of(make_his("10600000", 4, 20261214)));
    ListHisThread his(*rig.family, nullptr);
    SignalCounter updated(&his, &ListHisThread::updateView_HIS);
    his.start();
    QCOMPARE(his.sid(), QStringLiteral("0"));

    // A wake while another view is current is used up without a fetch or a signal.
    g_nCurrentViewID = 201;
    // The code is set only here. It must survive the used-up wake, because the second wake() below
    // comes without another setSid().
    his.setSid("10600000");
    his.wake();
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 10000));
    QCOMPARE(updated.count(), 0);
    QVERIFY(server->sent().isEmpty());

    g_nCurrentViewID = VIEW;
    his.wake();
    QVERIFY(updated.wait(30000));
    his.stop();
    QVERIFY(his.join(30000));
    QCOMPARE(server->count(CTL_JIANGENZHENGFANG_HIS), 1);
    QCOMPARE(server->sent().at(0).request.left(8), QByteArray("10600000"));
    JIANGENZHENGFANG_HIS_DATA out{};
    rig.family->lookupHis("10600000", &out);
    // The dates of the made history fall by one per index, so days[3] holds 20261211. Reading it
    // back shows that the answer reached the family's cache.
    QCOMPARE(out.days[3].date, 20261214 - 3);
}

void TstListThreads::wakesDuringAFetchMakeOneMorePass()
{
    Rig rig;
    server->answer(CTL_JIANGENZHENGFANG_HIS, bytes_of(make_his("10600000", 4, 20261214)));
    // Holding the answer keeps the first fetch open, so that the two later wakes surely fall
    // inside it.
    server->holdCode(CTL_JIANGENZHENGFANG_HIS);
    ListHisThread his(*rig.family, nullptr);
    SignalCounter updated(&his, &ListHisThread::updateView_HIS);
    his.setSid("10600000");
    his.start();
    his.wake();
    // Once the server has counted the request, the thread is inside the fetch and has used up the
    // first wake.
    QTRY_COMPARE_WITH_TIMEOUT(server->count(CTL_JIANGENZHENGFANG_HIS), 1, 30000);
    his.wake();
    his.wake();
    // One release for the held fetch and one for the pass that the wakes ask for.
    server->release();
    server->release();
    QVERIFY(updated.waitFor(2, 30000));
    // Leaves time for a wrong third pass to show up. Two wakes during one fetch merge into one, so
    // the totals are two signals and two requests.
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 10000));
    his.stop();
    QVERIFY(his.join(30000));
    QCoreApplication::processEvents();
    QCOMPARE(updated.count(), 2);
    QCOMPARE(server->count(CTL_JIANGENZHENGFANG_HIS), 2);
}

QTEST_GUILESS_MAIN(TstListThreads)
#include "tst_list_threads.moc"
