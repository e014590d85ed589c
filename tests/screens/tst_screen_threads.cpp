// The polling threads of the fuel-tank, resonance and AK pages: one table of pass decisions
// across the three, and each thread on a virtual clock (view, interval, connection, failure,
// wake, stop).
#include "ak_list.h"
#include "ctl_codes.h"
#include "fadongji_thread.h"
#include "fake_clock.h"
#include "globals.h"
#include "gongzhen_list.h"
#include "list_fixture.h"
#include "view_ids.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace {

enum Kind { FaDongJi, GongZhen, Ak };

const ListFamilySpec &spec_of(int kind)
{
    switch (kind) {
    case FaDongJi: return fadongji_spec();
    case GongZhen: return gongzhen_spec();
    default: return ak_spec();
    }
}

ListTodayThread *new_thread(int kind)
{
    switch (kind) {
    case FaDongJi: return new fadongjiThread;
    case GongZhen: return new QGongZhenThread;
    default: return new QAkThread;
    }
}

// Stops and joins the thread however the test ends.
struct StopAndJoin {
    void operator()(ListTodayThread *t) const
    {
        t->stop();
        t->join();
        delete t;
    }
};
using ThreadPtr = std::unique_ptr<ListTodayThread, StopAndJoin>;
ThreadPtr make_thread(int kind) { return ThreadPtr(new_thread(kind)); }

}  // namespace

class TstScreenThreads : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void passDecision_data();
    void passDecision();
    void onlyWhileViewIsCurrent_data();
    void onlyWhileViewIsCurrent();
    void regularPasses_data();
    void regularPasses();
    void failureAndOffline_data();
    void failureAndOffline();
    void wakeAndStop_data();
    void wakeAndStop();

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScriptedServer> server;
};

void TstScreenThreads::init()
{
    clock = std::make_unique<FakeClock>();
    server = std::make_unique<ScriptedServer>();
    server->answer(CTL_FADONGJI, QByteArray(int(sizeof(FADONGJI_DATA)), '\0'));
    server->answer(CTL_ZHOUQIYINYANGXIAN, QByteArray(GONGZHEN_LIST_BYTES, '\0'));
    server->answer(CTL_AK_LIST, QByteArray(AK_LIST_BYTES, '\0'));
    g_update_time_module = 60;
    g_nCurrentViewID = 0;
}

void TstScreenThreads::cleanup()
{
    g_nCurrentViewID = 0;
    server.reset();
    clock.reset();
}

void TstScreenThreads::passDecision_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("current");
    QTest::addColumn<int>("secs");  // since the last fetch; the interval is 60
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("rc");
    QTest::addColumn<bool>("due");
    QTest::addColumn<bool>("signal");
    QTest::addColumn<bool>("stamp");

    for (int kind : {FaDongJi, GongZhen, Ak}) {
        const QByteArray k = spec_of(kind).todayThreadName;
        const bool gauges = kind == FaDongJi;
        QTest::newRow(k + " other view") << kind << false << 9999 << true << 0 << false << false << false;
        // The gauges ask on every pass; the lists only once more than the interval has passed.
        QTest::newRow(k + " at the interval") << kind << true << 60 << true << 0 << gauges << true << true;
        QTest::newRow(k + " just after it") << kind << true << 61 << true << 0 << true << true << true;
        QTest::newRow(k + " just asked") << kind << true << 0 << true << 0 << gauges << true << true;
        // Every one tells its page when there is no connection; only the gauges after a failure
        // (the page then redraws its last answer, unchanged). Neither renews the stamp.
        QTest::newRow(k + " offline") << kind << true << 61 << false << 0 << true << true << false;
        QTest::newRow(k + " failed") << kind << true << 61 << true << -3 << true << gauges << false;
    }
}

void TstScreenThreads::passDecision()
{
    QFETCH(int, kind);
    QFETCH(bool, current);
    QFETCH(int, secs);
    QFETCH(bool, online);
    QFETCH(int, rc);
    QFETCH(bool, due);
    const ListFamilySpec &s = spec_of(kind);
    QCOMPARE(today_pass_due(s, current ? s.viewId : s.viewId + 1, secs, 60), due);
    if (!due)
        return;
    const TodayOutcome out = today_outcome(s, online, rc);
    QTEST(out.announce, "signal");
    QTEST(out.stamp, "stamp");
}

void TstScreenThreads::onlyWhileViewIsCurrent_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("fadongjiThread") << int(FaDongJi);
    QTest::newRow("QGongZhenThread") << int(GongZhen);
    QTest::newRow("QAkThread") << int(Ak);
}

void TstScreenThreads::onlyWhileViewIsCurrent()
{
    QFETCH(int, kind);
    const ListFamilySpec &s = spec_of(kind);
    ThreadPtr thread = make_thread(kind);
    SignalCounter updated(thread.get(), &ListTodayThread::updateView);
    thread->start();
    for (int i = 0; i < 5; ++i)
        thread->wake();
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 120000));
    QCOMPARE(server->sent().size(), 0);
    QCOMPARE(updated.count(), 0);

    // The first look with the view current asks at once (the last fetch lies in 2010), without
    // a request body for the lists and with the page's query for the gauges.
    g_nCurrentViewID = s.viewId;
    thread->wake();
    QVERIFY(updated.wait(30000));
    QVERIFY(server->count(s.todayCode) >= 1);
    QCOMPARE(server->sent().at(0).request.size(), kind == FaDongJi ? int(sizeof(FADONGJI_DATA)) : 0);
    thread->stop();
    QVERIFY(thread->join(30000));
}

void TstScreenThreads::regularPasses_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("gap");  // virtual ms between two requests without wakes
    // The gauges ask at the end of every 30-s wait; the lists wait in 20-s steps until more
    // than 60 s have passed, so the check at exactly 60 s does not count.
    QTest::newRow("fadongjiThread") << int(FaDongJi) << qint64(30000);
    QTest::newRow("QGongZhenThread") << int(GongZhen) << qint64(80000);
    QTest::newRow("QAkThread") << int(Ak) << qint64(80000);
}

void TstScreenThreads::regularPasses()
{
    QFETCH(int, kind);
    QFETCH(qint64, gap);
    const ListFamilySpec &s = spec_of(kind);
    g_nCurrentViewID = s.viewId;
    ThreadPtr thread = make_thread(kind);
    SignalCounter updated(thread.get(), &ListTodayThread::updateView);
    thread->start();
    thread->wake();
    QVERIFY(updated.waitFor(3, 60000));
    thread->stop();
    QVERIFY(thread->join(30000));
    const QList<SentRequest> sent = server->sent();
    QVERIFY(sent.size() >= 3);
    QCOMPARE(sent[1].at_ms - sent[0].at_ms, gap);
    QCOMPARE(sent[2].at_ms - sent[1].at_ms, gap);
}

void TstScreenThreads::failureAndOffline_data() { onlyWhileViewIsCurrent_data(); }

void TstScreenThreads::failureAndOffline()
{
    QFETCH(int, kind);
    const ListFamilySpec &s = spec_of(kind);
    g_nCurrentViewID = s.viewId;
    server->answer(s.todayCode, QByteArray(), -6);
    ThreadPtr thread = make_thread(kind);
    SignalCounter updated(thread.get(), &ListTodayThread::updateView);
    thread->start();
    thread->wake();
    // A failure is tried again at the end of the next wait, with no new stamp.
    QTRY_VERIFY_WITH_TIMEOUT(server->count(s.todayCode) >= 2, 60000);
    const QList<SentRequest> sent = server->sent();
    QCOMPARE(sent[1].at_ms - sent[0].at_ms, qint64(s.stepMs) * s.waitSteps);
    if (kind == FaDongJi)
        QVERIFY(updated.waitFor(2, 30000));
    else
        QCOMPARE(updated.count(), 0);

    // Without a connection nothing is sent, but every thread still tells its page.
    server->setOnline(false);
    const int before = server->sent().size();
    const int signalled = updated.count();
    QVERIFY(updated.waitFor(signalled + 2, 60000));
    QVERIFY(server->sent().size() <= before + 1);  // at most the pass already under way
    thread->stop();
    QVERIFY(thread->join(30000));
}

void TstScreenThreads::wakeAndStop_data() { onlyWhileViewIsCurrent_data(); }

void TstScreenThreads::wakeAndStop()
{
    QFETCH(int, kind);
    const ListFamilySpec &s = spec_of(kind);
    g_nCurrentViewID = s.viewId;
    ThreadPtr thread = make_thread(kind);
    SignalCounter updated(thread.get(), &ListTodayThread::updateView);
    thread->start();
    thread->wake();
    QVERIFY(updated.wait(30000));
    const qint64 first = server->sent().at(0).at_ms;

    // After the interval a wake asks at once, long before the end of the wait.
    QVERIFY(virtual_wait_until(*clock, first + 61000 + 5));
    const int asked = server->sent().size();
    const qint64 woken = clock->now_ms();
    thread->wake();
    QTRY_VERIFY_WITH_TIMEOUT(server->sent().size() > asked, 30000);
    const qint64 second = server->sent().at(asked).at_ms;
    QVERIFY2(second - woken <= 5 * s.stepMs, qPrintable(QString::number(second - woken)));

    // A stop ends the thread within one step.
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 5000));
    const qint64 before = clock->now_ms();
    thread->stop();
    QVERIFY(thread->join(30000));
    QVERIFY2(clock->now_ms() - before <= 2 * s.stepMs, qPrintable(QString::number(clock->now_ms() - before)));
}

QTEST_GUILESS_MAIN(TstScreenThreads)
#include "tst_screen_threads.moc"
