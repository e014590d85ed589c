// The server choice from measured delays, the delay of an open, the server label, and probes of
// three real servers behind slow paths.
#include "delay_relay.h"
#include "globals.h"
#include "ctl_codes.h"
#include "hub_process.h"
#include "net_fixture.h"
#include "server_select.h"
#include "wirehub.h"

#include <QtTest>
#include <memory>

// Checks how a server is picked from the delays and the automatic or manual setting, how the time
// of an open becomes a delay, and which label an address gets. The table-driven tests write the
// globals directly, call the selection code and read the outcome back through chosen_server(). The
// last test fills the same globals by probing hub processes through delaying relays, then applies
// the same rules to the measured values. Since all state is global, init() prepares it before each
// run.
class TestServerSelect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { init_wirehub(); }
    void cleanupTestCase() { uninit_wirehub(); }
    void init()
    {
        reset_connection_state();
        // Qt Test calls init() before each data row too, so the ports are set afresh for every
        // row. They differ from each other, so comparing the port tells which server was chosen.
        set_server_ports({5601, 5602, 5603});
    }

    void fastest_data();
    void fastest();
    void select_data();
    void select();
    void bad_manual_index_changes_nothing();
    void delay_of_open_data();
    void delay_of_open();
    void label_data();
    void label();
    void probes_of_three_servers();
};

void TestServerSelect::fastest_data()
{
    QTest::addColumn<int>("d0");
    QTest::addColumn<int>("d1");
    QTest::addColumn<int>("d2");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    // Servers 1 and 2 tie at 80; expecting 1 means a later server must be strictly faster to
    // replace an earlier one.
    QTest::newRow("equal delays keep the lower index") << 120 << 80 << 80 << 0 << 1;
    QTest::newRow("none answered: fallback 0") << 10000 << 10000 << 10000 << 0 << 0;
    QTest::newRow("none answered: fallback 2") << 10000 << 10000 << 10000 << 2 << 2;
    // Compared as a plain number, 0 would beat 30 and server 0 would win; it has to be skipped
    // before the minimum is taken.
    QTest::newRow("never probed counts as no answer") << 0 << 0 << 30 << 0 << 2;
    QTest::newRow("server 0 fastest") << 5 << 6 << 7 << 2 << 0;
    // The upper edge of the valid range: 9999 is accepted, 10000 is not.
    QTest::newRow("9999 still answers") << 10000 << 9999 << 10000 << 0 << 1;
    // With -3 skipped, 50 and 40 remain, so server 2 wins.
    QTest::newRow("negative is no answer") << -3 << 50 << 40 << 0 << 2;
}

void TestServerSelect::fastest()
{
    QFETCH(int, d0);
    QFETCH(int, d1);
    QFETCH(int, d2);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    g_server_delay[0] = d0;
    g_server_delay[1] = d1;
    g_server_delay[2] = d2;
    // The call must both return the index and store that server as the chosen one, which the next
    // two checks read back.
    QCOMPARE(choose_fastest_server(fallback), expected);
    QCOMPARE(chosen_server().port, g_server_port[expected]);
    QCOMPARE(chosen_server().ip, g_server_ip[expected]);
}

void TestServerSelect::select_data()
{
    QTest::addColumn<int>("automatic");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVector<int>>("delays");
    QTest::addColumn<int>("expected");
    QTest::newRow("auto picks the fastest") << 0 << 2 << QVector<int>{120, 80, 80} << 1;
    // The result is 0 although the index is 2: in automatic mode the manual index is not even used
    // as the fallback.
    QTest::newRow("auto, none answered") << 0 << 2 << QVector<int>{10000, 10000, 10000} << 0;
    QTest::newRow("manual 2 answering") << -1 << 2 << QVector<int>{100, 300, 200} << 2;
    QTest::newRow("manual 2 silent: fastest that answered") << -1 << 2 << QVector<int>{300, 100, 10000} << 1;
    // In manual mode the fallback is the configured index, unlike the automatic row above, which
    // ends at 0.
    QTest::newRow("manual 2, none answered: stays 2") << -1 << 2 << QVector<int>{10000, 10000, 10000} << 2;
    // Server 0 is the slowest at 300 but it answered, so the manual choice keeps it.
    QTest::newRow("any non-zero auto value is manual") << 1 << 0 << QVector<int>{300, 100, 50} << 0;
}

void TestServerSelect::select()
{
    QFETCH(int, automatic);
    QFETCH(int, index);
    QFETCH(QVector<int>, delays);
    QFETCH(int, expected);
    g_select_auto = automatic;
    g_select_index = index;
    for (int i = 0; i < 3; ++i)
        g_server_delay[i] = delays[i];
    QCOMPARE(select_server_lanchuan(), expected);
    QCOMPARE(chosen_server().port, g_server_port[expected]);
}

void TestServerSelect::bad_manual_index_changes_nothing()
{
    // Values that belong to none of the three configured servers, so any write to the choice would
    // show up below.
    set_chosen_server(QStringLiteral("10.0.0.9"), QStringLiteral("7000"));
    g_select_auto = -1;
    g_select_index = 5;
    // Server 0 gets a valid delay, so falling back to the fastest would return 0 here instead of
    // -1.
    g_server_delay[0] = 10;
    QCOMPARE(select_server_lanchuan(), -1);
    QCOMPARE(chosen_server().ip, QStringLiteral("10.0.0.9"));
    QCOMPARE(chosen_server().port, QStringLiteral("7000"));
}

void TestServerSelect::delay_of_open_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("answers");
    // An open of 0 ms yields 0, the same value as a server never probed, and so does not count as
    // an answer.
    QTest::newRow("0 ms") << qint64(0) << 0 << false;
    QTest::newRow("1 ms") << qint64(1) << 1 << true;
    QTest::newRow("100 ms") << qint64(100) << 100 << true;
    // Up to 100 ms the time is kept as it is; above that 100 is subtracted. So 101 gives 1 while
    // 100 gives 100, and a longer open can have the smaller delay.
    QTest::newRow("101 ms") << qint64(101) << 1 << true;
    QTest::newRow("250 ms") << qint64(250) << 150 << true;
}

void TestServerSelect::delay_of_open()
{
    QFETCH(qint64, elapsed);
    QFETCH(int, delay);
    QFETCH(bool, answers);
    QCOMPARE(delay_from_elapsed(elapsed), delay);
    QCOMPARE(delay_is_valid(delay), answers);
}

void TestServerSelect::label_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("list1");
    QTest::addColumn<QString>("list2");
    QTest::addColumn<QString>("label");
    QTest::newRow("not in the list") << "10.1.1.1" << "10.1.1.2" << "10.1.1.3" << QStringLiteral("阿里云服务器");
    QTest::newRow("entry 1") << "10.1.1.2" << "10.1.1.2" << "10.1.1.3" << QStringLiteral("杭州联通");
    QTest::newRow("entry 2") << "10.1.1.3" << "10.1.1.2" << "10.1.1.3" << QStringLiteral("杭州电信");
    QTest::newRow("entries 1 and 2 equal: the later wins") << "10.1.1.2" << "10.1.1.2" << "10.1.1.2"
                                                           << QStringLiteral("杭州电信");
    QTest::newRow("case-sensitive") << "Host.A" << "host.a" << "x" << QStringLiteral("阿里云服务器");
}

void TestServerSelect::label()
{
    QFETCH(QString, ip);
    QFETCH(QString, list1);
    QFETCH(QString, list2);
    QFETCH(QString, label);
    // No row asks for this address, so each expected label comes from entry 1, entry 2 or the
    // default.
    g_server_ip[0] = QStringLiteral("10.1.1.9");
    g_server_ip[1] = list1;
    g_server_ip[2] = list2;
    set_chosen_server(ip, QStringLiteral("5600"));
    QCOMPARE(server_label(), label);
}

// Three servers reached over paths of 800, 110 and 400 ms (all above 100 ms, so each delay
// is the open time less 100): the probe measures them, asks each for
// its version, and the choice follows the rules with real delays.
void TestServerSelect::probes_of_three_servers()
{
    HubProcess hub0({}, "[server]\nversion=11\n");
    HubProcess hub1({}, "[server]\nversion=12\n");
    HubProcess hub2({}, "[server]\nversion=13\n");
    QVERIFY(hub0.started() && hub1.started() && hub2.started());
    // The expected delays are about 700, 10 and 300, far enough apart that scheduling noise should
    // not change their order.
    DelayRelay slow(hub0.port(), 800), fast(hub1.port(), 110);
    // Held by pointer because this relay has to disappear in the middle of the test.
    auto middle = std::make_unique<DelayRelay>(hub2.port(), 400);
    set_server_ports({slow.port(), fast.port(), middle->port()});

    // A first round warms the paths up (threads, first connections), then the measured round.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3; ++i)
            probe_server(i, 1);
    // Only the order is checked, since exact times vary from run to run; the message prints all
    // three delays on failure.
    QVERIFY2(g_server_delay[0] > g_server_delay[2] && g_server_delay[2] > g_server_delay[1],
             qPrintable(QStringLiteral("%1 %2 %3").arg(g_server_delay[0]).arg(g_server_delay[1]).arg(g_server_delay[2])));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(delay_is_valid(g_server_delay[i]));
        QCOMPARE(g_server_version[i].load(), 11 + i);
    }
    // The probe connections are its own: no request reached the servers but the version query.
    QCOMPARE(hub1.requestLog(), (QList<int>{CTL_VERSION, CTL_VERSION}));

    g_select_auto = 0;
    QCOMPARE(select_server_lanchuan(), 1);
    QCOMPARE(chosen_server().port, QString::number(fast.port()));
    // Server 2 has answered, so the manual choice holds although server 1 is faster.
    g_select_auto = -1;
    g_select_index = 2;
    QCOMPARE(select_server_lanchuan(), 2);
    QCOMPARE(chosen_server().port, QString::number(middle->port()));

    // The configured server goes away: its probe fails and the choice falls back to the fastest.
    hub2.kill();
    // Probes go to the relay's port and not to the hub's, so the relay is taken away together with
    // the hub.
    middle.reset();
    QCOMPARE(probe_server(2, 1), 10000);
    QCOMPARE(g_server_version[2].load(), 13);  // only a successful open asks again
    // Server 2 is still the manual choice; the result changes from 2 to 1 only because the failed
    // probe replaced its earlier valid delay.
    QCOMPARE(select_server_lanchuan(), 1);
}

QTEST_GUILESS_MAIN(TestServerSelect)
#include "tst_server_select.moc"
