// MyThread in its modes against real servers: probe and version queries, the watch of the
// logged-in connection with its reconnect after a phone login, and a log-in from elsewhere.
// Waits run on a virtual clock, so the 12 s reconnect pacing takes milliseconds.
#include "app_dir.h"
#include "connection.h"
#include "ctl_codes.h"
#include "dat_files.h"
#include "delay_relay.h"
#include "fake_clock.h"
#include "fixed_text.h"
#include "globals.h"
#include "hub_process.h"
#include "log_capture.h"
#include "mythread.h"
#include "net_ctl.h"
#include "net_fixture.h"
#include "records/login.h"
#include "server_select.h"
#include "startup.h"
#include "temp_app_dir.h"
#include "wirehub.h"

#include <QtTest>
#include <atomic>
#include <future>
#include <memory>

namespace {

// Counts the thread's signals in the test's thread, and keeps the virtual time of the first
// broken-link title at the moment it was emitted.
struct Recorder : QObject {
    QVector<bool> titles;
    int reboots = 0;
    QVector<QPair<int, int>> delays;
    std::atomic<qint64> first_broken_ms{-1};

    void attach(MyThread *t)
    {
        connect(t, &MyThread::updatetitle, this, [this](bool b) { titles.append(b); }, Qt::QueuedConnection);
        connect(t, &MyThread::reboot, this, [this] { ++reboots; }, Qt::QueuedConnection);
        connect(t, &MyThread::update_delay, this, [this](int i, int d) { delays.append({i, d}); },
                Qt::QueuedConnection);
        connect(t, &MyThread::updatetitle, t, [this](bool b) {
            qint64 none = -1;
            if (b)
                first_broken_ms.compare_exchange_strong(none, step_clock()->now_ms());
        }, Qt::DirectConnection);
    }
};

int count_of(const QList<int> &log, int code) { return int(log.count(code)); }

// Lets the watch thread run the given virtual time while the test's thread keeps its events
// going and reads the server label, as the main window's timer does.
void run_virtual(FakeClock &clock, qint64 ms)
{
    const qint64 until = clock.now_ms() + ms;
    QTRY_VERIFY_WITH_TIMEOUT((server_label(), clock.now_ms() >= until), 60000);
}

// Opens the logged-in connection to 127.0.0.1:port as the logins do.
int open_to(int port, int32_t kind)
{
    set_chosen_server(QStringLiteral("127.0.0.1"), QString::number(port));
    {
        std::lock_guard<std::mutex> lock(g_server_mutex);
        g_serverip = g_serverip1;
    }
    return open_logged_in_connection(kind, 0);
}

// Logs the user in on the open connection with the given code; the login status.
int login_on_connection(const QString &user, const QString &password, int32_t code)
{
    LOGIN_REQUEST request = make_login_request(user, password);
    if (code == CTL_LOGIN) {
        LOGIN_ANSWER answer{};
        if (net_ctl(nullptr, code, &request, sizeof request, &answer, sizeof answer) != 0)
            return -100;
        g_strUserID = QString::number(answer.user_id);
        return answer.status;
    }
    if (net_ctl(nullptr, code, &request, sizeof request, &g_userInfo, sizeof g_userInfo) != 0)
        return -100;
    g_strUserID = QString::number(g_userInfo.user_id);
    return g_userInfo.status;
}

// Stops the thread when a test leaves early, so a failed check never destroys a running thread.
struct StopOnExit {
    MyThread &t;
    ~StopOnExit() { stop_and_wait(&t); }
};

// A new thread in one mode (the given flag set to 1) with its signals recorded, started; stopped
// whenever the test leaves, as StopOnExit does.
struct RecordedThread {
    MyThread t;
    Recorder rec;
    explicit RecordedThread(std::atomic<int32_t> MyThread::*mode)
    {
        rec.attach(&t);
        (t.*mode) = 1;
        t.start();
    }
    ~RecordedThread() { stop_and_wait(&t); }
};

}  // namespace

class TestWatchThread : public NetTest {
    Q_OBJECT
private slots:
    void link_status_callback();
    void no_mode_ends_at_once();
    void probe_mode_reports_each_server();
    void stop_during_probe_reports_nothing_more();
    void version_mode_three_at_once();
    void watch_marks_killed_server_within_one_pass();
    void healthy_link_never_takes_the_request_lock();
    void reconnect_after_phone_login();
    void library_reconnect_reannounces_once();
    void all_servers_down();
    void second_login_gives_one_reboot();
};

void TestWatchThread::link_status_callback()
{
    LinkStatus s{1, 0, 7};
    on_link_status(&s);
    QCOMPARE(g_link_status[0].load(), 1);
    QCOMPARE(g_link_status[2].load(), 7);
    QCOMPARE(g_login_elsewhere.load(), 0);
    LinkStatus e{0, 1, 0};
    on_link_status(&e);
    QCOMPARE(e.nflag_login_exit, 0);  // cleared in the library's record too
    QCOMPARE(g_link_status[1].load(), 0);
    QCOMPARE(g_login_elsewhere.load(), 1);
}

void TestWatchThread::no_mode_ends_at_once()
{
    MyThread t;
    t.start();
    StopOnExit guard{t};
    QVERIFY(t.join(10000));
}

void TestWatchThread::probe_mode_reports_each_server()
{
    HubProcess hub0, hub1, hub2;
    QVERIFY(hub0.started() && hub1.started() && hub2.started());
    set_server_ports({hub0.port(), hub1.port(), hub2.port()});
    hub1.kill();
    RecordedThread run(&MyThread::m_nProbe);
    MyThread &t = run.t;
    Recorder &rec = run.rec;
    QTRY_COMPARE_WITH_TIMEOUT(rec.delays.size(), 3, 20000);
    QCOMPARE(rec.delays[0].first, 0);
    QVERIFY(delay_is_valid(rec.delays[0].second));
    QCOMPARE(rec.delays[1], qMakePair(1, 10000));
    QCOMPARE(rec.delays[2].first, 2);
    // The dialog's button asks again.
    t.m_nProbe = 1;
    t.wake();
    QTRY_COMPARE_WITH_TIMEOUT(rec.delays.size(), 6, 20000);
    QVERIFY(stop_and_wait(&t) == 0 && t.isFinished());
}

void TestWatchThread::stop_during_probe_reports_nothing_more()
{
    HubProcess hub0, hub1;
    QVERIFY(hub0.started() && hub1.started());
    DelayRelay slow(hub0.port(), 400);
    set_server_ports({slow.port(), hub1.port(), hub1.port()});
    g_server_delay[1] = -7;
    g_server_delay[2] = -7;
    RecordedThread run(&MyThread::m_nProbe);
    MyThread &t = run.t;
    Recorder &rec = run.rec;
    // The first probe is under way (its open waits on the slow path) when the stop comes.
    QTRY_VERIFY_WITH_TIMEOUT(slow.accepted() > 0, 10000);
    t.stop();
    QVERIFY(t.join(20000));
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QVERIFY2(rec.delays.isEmpty(), "no delay reported after the stop");
    QVERIFY(delay_is_valid(g_server_delay[0]));
    QVERIFY(delay_is_valid(g_server_delay[1]));  // the remaining servers were still probed
    QVERIFY(delay_is_valid(g_server_delay[2]));
}

void TestWatchThread::version_mode_three_at_once()
{
    HubProcess hub0({}, "[server]\nversion=21\n"), hub1({}, "[server]\nversion=22\n"), hub2;
    QVERIFY(hub0.started() && hub1.started() && hub2.started());
    set_server_ports({hub0.port(), hub1.port(), hub2.port()});
    hub2.kill();
    MyThread own[3];
    MyThread *threads[3] = {&own[0], &own[1], &own[2]};
    Recorder rec;
    for (int i = 0; i < 3; ++i) {
        rec.attach(threads[i]);
        threads[i]->m_nVersion = 1;
        threads[i]->m_nIndex = i;
    }
    for (MyThread *t : threads)
        t->start();
    // Each thread ends by itself after its one query.
    for (MyThread *t : threads)
        QVERIFY(t->join(20000));
    QCOMPARE(g_server_version[0].load(), 21);
    QCOMPARE(g_server_version[1].load(), 22);
    QCOMPARE(g_server_version[2].load(), 0);
    QCOMPARE(g_server_delay[2].load(), 10000);
    QVERIFY(delay_is_valid(g_server_delay[0]));
    QCoreApplication::processEvents();
    QVERIFY(rec.delays.isEmpty() && rec.titles.isEmpty());
}

void TestWatchThread::watch_marks_killed_server_within_one_pass()
{
    HubProcess hub;
    QVERIFY(hub.started());
    QCOMPARE(open_to(hub.port(), CLIENT_KIND_PASSWORD), 0);
    ClientHandle *h = g_pclient_handle.load();
    FakeClock clock;
    RecordedThread run(&MyThread::m_nWatch);
    MyThread &t = run.t;
    Recorder &rec = run.rec;
    run_virtual(clock, 3000);
    QVERIFY(rec.titles.isEmpty());  // a healthy link changes nothing

    hub.kill();
    QTRY_COMPARE_WITH_TIMEOUT(h->link_state.load(), 1, 10000);
    const qint64 seen_broken = clock.now_ms();
    QTRY_VERIFY_WITH_TIMEOUT(rec.first_broken_ms.load() >= 0, 10000);
    QVERIFY2(rec.first_broken_ms.load() - seen_broken <= 1100,
             qPrintable(QString::number(rec.first_broken_ms.load() - seen_broken)));
    run_virtual(clock, 5000);
    // Marked once; a password login does not replace the connection.
    QCOMPARE(rec.titles, QVector<bool>{true});
    QCOMPARE(g_pclient_handle.load(), h);
    stop_and_wait(&t);
}

void TestWatchThread::healthy_link_never_takes_the_request_lock()
{
    HubProcess hub;
    QVERIFY(hub.started());
    QCOMPARE(open_to(hub.port(), CLIENT_KIND_PHONE), 0);
    FakeClock clock;
    g_last_reconnect_time = clock.now().addSecs(-60);
    std::unique_lock<std::mutex> lock(g_ctl_mutex);
    auto done = std::async(std::launch::async, [] { return reconnect_link(); });
    QVERIFY2(done.wait_for(std::chrono::seconds(10)) == std::future_status::ready, "reconnect waited for the lock");
    lock.unlock();
    QCOMPARE(done.get(), 0);
    QCOMPARE(g_last_reconnect_time, clock.now());
}

// After a phone login the server dies: the reconnect waits out its 12 s from the last moment the
// link was up, finds the servers, opens a new connection, the user is announced once on it, and
// the shared lists are refreshed once the link is up.
void TestWatchThread::reconnect_after_phone_login()
{
    TempAppDir dir;
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("dat"))));
    QCOMPARE(map_yinlichang_file(), 0);
    HubProcess hub0({}, accounts_ini()), hub1({}, accounts_ini()), hub2({}, accounts_ini());
    QVERIFY(hub0.started() && hub1.started() && hub2.started());
    set_server_ports({hub0.port(), hub1.port(), hub2.port()});
    // The account is known on every server (it logged in there before from another client).
    for (HubProcess *hub : {&hub1, &hub2}) {
        ClientHandle *other = nullptr;
        QCOMPARE(login_other_client(hub->port(), QStringLiteral("13800138000"), QStringLiteral("phonepw"), &other,
                                    CTL_LOGIN_SHOUJIHAO), 0);
        ir_close_not_unint(other);
    }
    QCOMPARE(open_to(hub0.port(), CLIENT_KIND_PHONE), 0);
    QCOMPARE(login_on_connection(QStringLiteral("13800138000"), QStringLiteral("phonepw"), CTL_LOGIN_SHOUJIHAO), 0);
    QCOMPARE(g_strUserID, QStringLiteral("2002"));
    g_login_mode = 1;
    g_select_auto = -1;  // the user's server 1, as long as it answers
    g_select_index = 1;

    LogCapture log;
    FakeClock clock;
    g_last_reconnect_time = clock.now();
    MyThread t;
    Recorder rec;
    rec.attach(&t);
    std::atomic<bool> up_again{false};
    connect(&t, &MyThread::updatetitle, &t, [&up_again](bool broken) {
        if (!broken)
            up_again.store(true, std::memory_order_relaxed);
    }, Qt::DirectConnection);
    t.m_nWatch = 1;
    t.start();
    StopOnExit guard{t};
    run_virtual(clock, 30000);  // long enough for a reconnect if the pacing counted from the start
    QVERIFY(!log.contains("find server"));

    // The GUI thread keeps reading the server label while the watch thread replaces the
    // connection. It touches nothing else the watch thread writes (not even the clock), so
    // ThreadSanitizer sees these reads against the reconnect's writes unordered by accident.
    const qint64 killed_at = clock.now_ms();
    hub0.kill();
    QElapsedTimer spin;
    spin.start();
    int labels = 0;
    while (!up_again.load(std::memory_order_relaxed) && spin.elapsed() < 60000)
        labels += server_label().isEmpty() ? 0 : 1;
    QVERIFY(labels > 0);
    QVERIFY(log.contains("ir_open_not_init is ok"));
    const qint64 opened_at = log.time_of("ir_open_not_init is ok");
    // The link was last seen up at most one pass before the kill.
    QVERIFY2(opened_at - killed_at >= 12000 - 1100, qPrintable(log.all()));
    QCOMPARE(log.count("net broken, find server"), 1);
    QCOMPARE(log.count("net broken,ir_close_not_unint"), 1);
    QVERIFY(g_pclient_handle.load());
    QCOMPARE(chosen_server().port, QString::number(hub1.port()));

    QTRY_VERIFY_WITH_TIMEOUT(rec.titles.contains(false), 30000);
    run_virtual(clock, 5000);
    const QList<int> log1 = hub1.requestLog();
    QCOMPARE(count_of(log1, CTL_SHOUJI_LOGIN_AGAIN), 1);
    QCOMPARE(count_of(log1, CTL_YINLICHANG_TODAY_MD5), 1);
    QVERIFY(log1.indexOf(CTL_SHOUJI_LOGIN_AGAIN) < log1.indexOf(CTL_YINLICHANG_TODAY_MD5));
    QCOMPARE(count_of(hub2.requestLog(), CTL_SHOUJI_LOGIN_AGAIN), 0);
    QCOMPARE(g_ncount_con_client.load(), 1);
    QCOMPARE(rec.titles, (QVector<bool>{true, false}));
    stop_and_wait(&t);
    unmap_all_dat_files();
}

// The library restores a dropped link by itself (password login): the user is announced again
// once, on the same handle.
void TestWatchThread::library_reconnect_reannounces_once()
{
    HubProcess hub({}, accounts_ini());
    QVERIFY(hub.started());
    QCOMPARE(open_to(hub.port(), CLIENT_KIND_PASSWORD), 0);
    QCOMPARE(login_on_connection(QStringLiteral("alice"), QStringLiteral("secret1"), CTL_LOGIN), 0);
    ClientHandle *h = g_pclient_handle.load();
    FakeClock clock;
    MyThread t;
    t.m_nWatch = 1;
    t.start();
    StopOnExit guard{t};
    QVERIFY(hub.command(QStringLiteral("drop")));
    QTRY_COMPARE_WITH_TIMEOUT(h->ncount_con.load(), 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(g_ncount_con_client.load(), 2, 20000);
    run_virtual(clock, 5000);
    QCOMPARE(count_of(hub.requestLog(), CTL_SHOUJI_LOGIN_AGAIN), 1);
    QCOMPARE(g_pclient_handle.load(), h);
    stop_and_wait(&t);
}

void TestWatchThread::all_servers_down()
{
    QVector<int> ports;
    {
        HubProcess a, b, c;  // ports that were just in use and now have nobody listening
        ports = {a.port(), b.port(), c.port()};
    }
    set_server_ports(ports);
    g_login_mode = 1;
    LogCapture log;
    FakeClock clock;
    g_last_reconnect_time = clock.now().addSecs(-20);
    RecordedThread run(&MyThread::m_nWatch);
    MyThread &t = run.t;
    Recorder &rec = run.rec;
    QTRY_VERIFY_WITH_TIMEOUT(log.count("not find server") >= 2, 60000);
    QVERIFY(!g_pclient_handle.load());
    QVERIFY(!log.contains("ir_open_not_init "));
    const QVector<qint64> attempts = log.times("net broken, find server");
    QVERIFY(attempts.size() >= 2);
    QVERIFY2(attempts[1] - attempts[0] >= 12000, qPrintable(log.all()));
    QVERIFY(stop_and_wait(&t) == 0 && t.isFinished());
    QCoreApplication::processEvents();
    QVERIFY(!rec.titles.isEmpty() && !rec.titles.contains(false));
}

void TestWatchThread::second_login_gives_one_reboot()
{
    HubProcess hub({}, accounts_ini());
    QVERIFY(hub.started());
    QCOMPARE(open_to(hub.port(), CLIENT_KIND_PASSWORD), 0);
    QCOMPARE(login_on_connection(QStringLiteral("alice"), QStringLiteral("secret1"), CTL_LOGIN), 0);
    FakeClock clock;
    RecordedThread run(&MyThread::m_nWatch);
    MyThread &t = run.t;
    Recorder &rec = run.rec;
    run_virtual(clock, 2000);

    ClientHandle *other = nullptr;
    QCOMPARE(login_other_client(hub.port(), QStringLiteral("alice"), QStringLiteral("secret1"), &other, CTL_LOGIN), 0);
    QTRY_COMPARE_WITH_TIMEOUT(rec.reboots, 1, 20000);
    const int requests = hub.requestLog().size();
    QVERIFY(hub.command(QStringLiteral("elsewhere")));  // the notice again, to both clients
    QVERIFY(hub.command(QStringLiteral("drop")));       // and a broken link
    run_virtual(clock, 5000);
    QCOMPARE(rec.reboots, 1);
    QVERIFY(rec.titles.isEmpty());
    QCOMPARE(hub.requestLog().size(), requests);
    stop_and_wait(&t);
    ir_close_not_unint(other);
}

QTEST_GUILESS_MAIN(TestWatchThread)
#include "tst_watch_thread.moc"
