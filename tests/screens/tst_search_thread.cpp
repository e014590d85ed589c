// The screening thread and its lists: which list it serves, when, with what request, what
// reaches the tables (only whole successful answers), and the power-consumption table that is
// not mapped.
#include "ctl_codes.h"
#include "fake_clock.h"
#include "globals.h"
#include "list_fixture.h"
#include "search_lists.h"
#include "search_thread.h"
#include "view_ids.h"
#include "youxianggonghao_family.h"

#include <QtTest>
#include <QElapsedTimer>
#include <atomic>
#include <cstring>
#include <mutex>
#include <memory>
#include <vector>

namespace {

struct StopAndJoin {
    void operator()(searchThread *t) const
    {
        t->stop();
        t->join();
        delete t;
    }
};
using ThreadPtr = std::unique_ptr<searchThread, StopAndJoin>;

// A whole answer of bytes bytes whose every byte is fill.
QByteArray filled(int bytes, char fill) { return QByteArray(bytes, fill); }

QByteArray table_of(ListFamily &family)
{
    QByteArray out(family.todayBytes(), '\0');
    family.copyToday(out.data());
    return out;
}

// Counts the thread's signals as they are emitted, in the thread (no posted event hands them
// over). Waits name the count they wait for.
class DirectCounter {
public:
    explicit DirectCounter(searchThread *thread) : m_count(std::make_shared<std::atomic<int>>(0))
    {
        QObject::connect(thread, &searchThread::updateView, thread, [c = m_count] { ++*c; }, Qt::DirectConnection);
    }
    int count() const { return m_count->load(); }
    bool waitFor(int n, int timeout_ms = 30000) const
    {
        QElapsedTimer t;
        t.start();
        while (count() < n) {
            if (t.elapsed() > timeout_ms)
                return false;
            QThread::msleep(1);
        }
        return true;
    }

private:
    std::shared_ptr<std::atomic<int>> m_count;
};

QList<int> codes_sent(const ScriptedServer &server)
{
    QList<int> codes;
    for (const SentRequest &r : server.sent())
        codes << r.code;
    return codes;
}

}  // namespace

class TstSearchThread : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void servesTheSelectedList_data();
    void servesTheSelectedList();
    void onlyWhileTheScreeningViewIsCurrent();
    void powerTableNotMapped();
    void minimumAges_data();
    void minimumAges();
    void failedAnswersLeaveTheTables();
    void positiveTurningPointResultEndsThePass();
    void offlineTellsThePageOnEveryWake();
    void stopIsPrompt();
    void clearSearchLists();

private:
    ThreadPtr startThread(int32_t selector);
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScriptedServer> server;
    std::vector<char> gonghao;  // stands in for the mapped youxianggonghao_today.dat
};

void TstSearchThread::init()
{
    clock = std::make_unique<FakeClock>();
    server = std::make_unique<ScriptedServer>();
    server->answer(CTL_SOUSUO_1, filled(60000, 1));
    server->answer(CTL_SOUSUO_3, filled(72000, 3));
    server->answer(CTL_SOUSUO_2, filled(100000, 2));
    server->answer(CTL_SOUSUO_4, filled(448000, 4));
    server->answer(CTL_SOUSUO_5, filled(56000, 5));
    server->answer(CTL_YOUXIANGGONGHAO_TODAY, filled(588000, 10));
    gonghao.assign(588000, 0);
    youxianggonghao_family().attachToday(gonghao.data());
    clear_search_lists();
    g_update_time_module = 60;
    g_nCurrentViewID = VIEW_SEARCH;
}

void TstSearchThread::cleanup()
{
    g_nCurrentViewID = 0;
    youxianggonghao_family().attachToday(nullptr);
    server.reset();
    clock.reset();
}

ThreadPtr TstSearchThread::startThread(int32_t selector)
{
    ThreadPtr t(new searchThread);
    t->nListSel = selector;
    t->start();
    return t;
}

void TstSearchThread::servesTheSelectedList_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<int>>("bodies");  // request bytes of each
    QTest::addColumn<int>("fill");           // what the first target holds afterwards; -1: untouched

    QTest::newRow("均值翻红") << 0 << QList<int>{135} << QList<int>{0} << 1;
    QTest::newRow("大单: nothing asked") << 1 << QList<int>{} << QList<int>{} << -1;
    QTest::newRow("均值翻红转向角") << 2 << QList<int>{137} << QList<int>{0} << 3;
    QTest::newRow("翻红-量") << 3 << QList<int>{138} << QList<int>{0} << 2;
    QTest::newRow("转角涨幅: the pair") << 4 << QList<int>{142, 141} << QList<int>{64, 0} << 4;
    QTest::newRow("功耗") << 5 << QList<int>{110} << QList<int>{84} << 10;
    QTest::newRow("unknown selector") << 9 << QList<int>{} << QList<int>{} << -1;
}

void TstSearchThread::servesTheSelectedList()
{
    QFETCH(int, selector);
    QFETCH(QList<int>, codes);
    QFETCH(QList<int>, bodies);
    QFETCH(int, fill);

    ThreadPtr thread = startThread(selector);
    DirectCounter updated(thread.get());
    thread->wake();
    QVERIFY(updated.waitFor(1));
    QCOMPARE(codes_sent(*server), codes);
    for (int k = 0; k < bodies.size(); ++k)
        QCOMPARE(server->sent().at(k).request.size(), bodies[k]);

    if (ListFamily *family = search_family(selector)) {
        const QByteArray table = table_of(*family);
        QCOMPARE(table, filled(table.size(), fill < 0 ? 0 : char(fill)));
    }
    if (selector == SEARCH_ZHUANJIAO)
        QCOMPARE(table_of(zuixinjia_family()), filled(56000, 5));
    // The big-order table is never fetched.
    QCOMPARE(table_of(*search_family(SEARCH_DADAN)), filled(104000, 0));
}

void TstSearchThread::onlyWhileTheScreeningViewIsCurrent()
{
    g_nCurrentViewID = VIEW_GONGZHEN;
    ThreadPtr thread = startThread(SEARCH_JUNZHIFANHONG);
    DirectCounter updated(thread.get());
    for (int i = 0; i < 5; ++i) {
        thread->wake();
        QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 30000));
    }
    QCOMPARE(server->sent().size(), 0);
    QCOMPARE(updated.count(), 0);

    // The first wake with the view current asks at once: every list starts as due.
    g_nCurrentViewID = VIEW_SEARCH;
    const qint64 woken = clock->now_ms();
    thread->wake();
    QVERIFY(updated.waitFor(1));
    QCOMPARE(codes_sent(*server), QList<int>{CTL_SOUSUO_1});
    QVERIFY(server->sent().at(0).at_ms - woken < 1000);  // on the wake, not at the end of a wait

    // A tab switch to another list with the view current asks for that list only.
    thread->nListSel = SEARCH_FANHONGLIANG;
    thread->wake();
    QVERIFY(updated.waitFor(2));
    QCOMPARE(codes_sent(*server), (QList<int>{CTL_SOUSUO_1, CTL_SOUSUO_2}));
}

void TstSearchThread::powerTableNotMapped()
{
    youxianggonghao_family().attachToday(nullptr);
    ThreadPtr thread = startThread(SEARCH_GONGHAO);
    DirectCounter updated(thread.get());
    for (bool online : {true, false}) {
        server->setOnline(online);
        for (int i = 0; i < 3; ++i) {
            thread->wake();
            QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 30000));
        }
    }
    QCOMPARE(server->sent().size(), 0);
    QCOMPARE(updated.count(), 0);

    // Mapped again, the same selector fetches into the file.
    server->setOnline(true);
    youxianggonghao_family().attachToday(gonghao.data());
    thread->wake();
    QVERIFY(updated.waitFor(1));
    QCOMPARE(codes_sent(*server), QList<int>{CTL_YOUXIANGGONGHAO_TODAY});
    QCOMPARE(table_of(youxianggonghao_family()), filled(588000, 10));
}

void TstSearchThread::minimumAges_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("module");  // /MODULE/module
    QTest::addColumn<int>("notDue");  // seconds after the first fetch: a wake asks nothing
    QTest::addColumn<int>("due");     // a wake asks again

    // A wake 10 s before the age is reached asks nothing; one at that age asks again.
    QTest::newRow("均值翻红, interval 60") << 0 << 60 << 50 << 60;
    QTest::newRow("功耗, interval 60") << 5 << 60 << 50 << 60;
    QTest::newRow("翻红-量, interval 90") << 3 << 90 << 80 << 90;
    QTest::newRow("转角涨幅: 30 s whatever the interval") << 4 << 300 << 20 << 30;
    QTest::newRow("转角涨幅, interval 60") << 4 << 60 << 20 << 30;
}

void TstSearchThread::minimumAges()
{
    QFETCH(int, selector);
    QFETCH(int, module);
    QFETCH(int, notDue);
    QFETCH(int, due);
    g_update_time_module = module;
    const int perPass = selector == SEARCH_ZHUANJIAO ? 2 : 1;

    ThreadPtr thread = startThread(selector);
    DirectCounter updated(thread.get());
    thread->wake();
    QVERIFY(updated.waitFor(1));
    const qint64 first = server->sent().at(0).at_ms;

    // Too young: the wake ends the wait, nothing is asked and the page is not told.
    QVERIFY(virtual_wait_until(*clock, first + notDue * 1000));
    thread->wake();
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 500));
    QCOMPARE(server->sent().size(), perPass);
    QCOMPARE(updated.count(), 1);

    QVERIFY(virtual_wait_until(*clock, first + due * 1000));
    thread->wake();
    QVERIFY(updated.waitFor(2));
    QCOMPARE(server->sent().size(), 2 * perPass);
    const qint64 second = server->sent().at(perPass).at_ms - first;
    // Asked on the wake: not before the age was reached, and before the wait that followed the
    // first wake would have ended by itself.
    const qint64 waitMs = qint64(searchThread::WAIT_STEPS) * searchThread::STEP_MS;
    QVERIFY2(second >= due * 1000 && second <= notDue * 1000 + waitMs, qPrintable(QString::number(second)));
}

void TstSearchThread::failedAnswersLeaveTheTables()
{
    // The latest prices fail with a half-written answer: the turning points are new, the
    // latest prices keep their old contents, the page is not told, and both are asked again at
    // the next pass (the time of the last fetch did not move).
    const QByteArray oldPrices = filled(56000, 7);
    zuixinjia_family().storeToday(oldPrices.constData());
    server->answer(CTL_SOUSUO_5, filled(30000, 9), -4);
    ThreadPtr thread = startThread(SEARCH_ZHUANJIAO);
    DirectCounter updated(thread.get());
    thread->wake();
    QTRY_VERIFY_WITH_TIMEOUT(server->count(CTL_SOUSUO_5) >= 1, 30000);
    QCOMPARE(table_of(*search_family(SEARCH_ZHUANJIAO)), filled(448000, 4));
    QCOMPARE(table_of(zuixinjia_family()), oldPrices);
    QTRY_VERIFY_WITH_TIMEOUT(server->count(CTL_SOUSUO_5) >= 2, 30000);  // the next pass, unwoken
    QCOMPARE(table_of(zuixinjia_family()), oldPrices);
    QCOMPARE(updated.count(), 0);

    server->answer(CTL_SOUSUO_5, filled(56000, 5));
    thread->wake();
    QVERIFY(updated.waitFor(1));
    const QList<SentRequest> sent = server->sent();
    QVERIFY(sent.size() >= 6 && sent.size() % 2 == 0);
    for (int k = 0; k < sent.size(); ++k)
        QCOMPARE(sent[k].code, k % 2 == 0 ? int(CTL_SOUSUO_4) : int(CTL_SOUSUO_5));
    QCOMPARE(table_of(zuixinjia_family()), filled(56000, 5));
    // Later requests carried record 0 of the table as it stood: the first answer's.
    QCOMPARE(sent[0].request, filled(64, 0));
    QCOMPARE(sent[2].request, filled(64, 4));
    thread->stop();
    QVERIFY(thread->join(30000));

    // A failed list of another kind keeps its table whole as well.
    const QByteArray before = table_of(*search_family(SEARCH_JUNZHIFANHONG));
    server->answer(CTL_SOUSUO_1, filled(60000, 8), -2);
    ThreadPtr other = startThread(SEARCH_JUNZHIFANHONG);
    DirectCounter otherUpdated(other.get());
    other->wake();
    QTRY_VERIFY_WITH_TIMEOUT(server->count(CTL_SOUSUO_1) >= 2, 30000);
    QCOMPARE(table_of(*search_family(SEARCH_JUNZHIFANHONG)), before);
    QCOMPARE(otherUpdated.count(), 0);
}

void TstSearchThread::positiveTurningPointResultEndsThePass()
{
    server->answer(CTL_SOUSUO_4, filled(448000, 6), 1);
    ThreadPtr thread = startThread(SEARCH_ZHUANJIAO);
    DirectCounter updated(thread.get());
    thread->wake();
    QVERIFY(updated.waitFor(1));
    QCOMPARE(codes_sent(*server), QList<int>{CTL_SOUSUO_4});
    QCOMPARE(table_of(*search_family(SEARCH_ZHUANJIAO)), filled(448000, 6));
}

void TstSearchThread::offlineTellsThePageOnEveryWake()
{
    server->setOnline(false);
    ThreadPtr thread(new searchThread);
    DirectCounter updated(thread.get());
    // The virtual time of every signal, taken in the thread as it signals.
    std::mutex mutex;
    std::vector<qint64> at;
    connect(thread.get(), &searchThread::updateView, thread.get(), [&] {
        std::lock_guard<std::mutex> lock(mutex);
        at.push_back(clock->now_ms());
    }, Qt::DirectConnection);
    thread->start();
    for (int n = 1; n <= 3; ++n) {
        thread->wake();
        QVERIFY(updated.waitFor(n));
    }
    // Unwoken, once at the end of every 20-s wait (the last wake is used up by the first of
    // the next three).
    QVERIFY(updated.waitFor(updated.count() + 3, 60000));
    thread->stop();
    QVERIFY(thread->join(30000));
    std::lock_guard<std::mutex> lock(mutex);
    const qint64 waitMs = qint64(searchThread::WAIT_STEPS) * searchThread::STEP_MS;
    QVERIFY(at.size() >= 6);
    const size_t n = at.size();
    QCOMPARE(at[n - 1] - at[n - 2], waitMs);
    QCOMPARE(at[n - 2] - at[n - 3], waitMs);
    QCOMPARE(server->sent().size(), 0);
}

void TstSearchThread::stopIsPrompt()
{
    ThreadPtr thread = startThread(SEARCH_JUNZHIFANHONG);
    DirectCounter updated(thread.get());
    thread->wake();
    QVERIFY(updated.waitFor(1));
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 3000));
    const qint64 before = clock->now_ms();
    thread->stop();
    QVERIFY(thread->join(30000));
    QVERIFY2(clock->now_ms() - before <= 2 * searchThread::STEP_MS, qPrintable(QString::number(clock->now_ms() - before)));
}

void TstSearchThread::clearSearchLists()
{
    for (int32_t sel : {0, 1, 2, 3, 4}) {
        ListFamily *f = search_family(sel);
        f->storeToday(filled(f->todayBytes(), 3).constData());
    }
    zuixinjia_family().storeToday(filled(56000, 3).constData());
    gonghao.assign(gonghao.size(), 3);
    QCOMPARE(clear_search_lists(), 0);
    for (int32_t sel : {0, 1, 2, 3, 4})
        QCOMPARE(table_of(*search_family(sel)), filled(search_family(sel)->todayBytes(), 0));
    QCOMPARE(table_of(zuixinjia_family()), filled(56000, 0));
    QCOMPARE(table_of(youxianggonghao_family()), filled(588000, 3));
}

QTEST_GUILESS_MAIN(TstSearchThread)
#include "tst_search_thread.moc"
