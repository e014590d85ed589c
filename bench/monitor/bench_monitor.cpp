// The monitor's cycle against a local hubserver: one cycle with 100 rows (copy, one
// CTL_NEW_DATA_LIST through net_ctl, store, evaluate), and the way from a cycle whose quote
// meets a condition to the terminal call, the simulated terminal's own time taken out.
#include "bh_fixture.h"
#include "broker_settings.h"
#include "condition_eval.h"
#include "fixed_text.h"
#include "jiankong_thread.h"
#include "monitor_fixture.h"
#include "quote_table.h"
#include "globals.h"
#include "net_ctl.h"
#include "sim_tdx.h"

#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>

namespace {

// Works on a copy, which must not be empty. With an even count it takes the upper of the two
// middle values: 20 samples give index 10, the eleventh smallest.
qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// Qt Test runs the test slots in the order declared here, between initTestCase and
// cleanupTestCase. If drive_init() does not return 0, none of the measurements run.
class BenchMonitor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(drive_init(), 0); }
    void cleanupTestCase() { QCOMPARE(drive_destory(), 0); }
    void cycle_with_100_rows();
    void condition_to_terminal_call();
    void request_alone();
};

// Gives the cost of the bare request, to set beside the full cycle: it asks for as many codes as
// cycle_with_100_rows() has rows, without the model or the evaluation.
void BenchMonitor::request_alone()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    NEW_DATA_REQ req[100] = {};
    for (int k = 0; k < 100; ++k)
        req[k].code = 600000 + k;
    std::vector<NEW_DATA> answer(100);
    std::vector<qint64> ns;
    for (int k = 0; k < 20; ++k) {
        QElapsedTimer t;
        t.start();
        // The two byte sizes are literals that belong to 100 records, so they have to change
        // together with the array sizes above.
        net_ctl(g_pclient_handle, CTL_NEW_DATA_LIST, req, 1200, answer.data(), 35200);
        ns.push_back(t.nsecsElapsed());
    }
    qInfo("CTL_NEW_DATA_LIST alone: median %.3f ms", median(ns) / 1e6);
}

void BenchMonitor::cycle_with_100_rows()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    JianKongModel model;
    for (int k = 0; k < 100; ++k) {
        // The codes run from 600000 to 600099, the same ones request_alone() asks for, so the two
        // figures can be compared.
        JIANKONG_DATA r = monitor_row(QString::number(600000 + k), "买入", "大于,价位:100000,今高,昨收");
        r.latest = "10.00";
        model.add(r);
    }
    clear_new_data_list();
    // The thread object is never started. run_cycle() is called directly, so each cycle runs on
    // the test's own thread and has ended when the clock is read.
    jiankongThread thread(&model);
    for (int k = 0; k < 5; ++k)
        thread.run_cycle();  // the server's market built, first quotes held
    std::vector<qint64> ns, eval;
    for (int k = 0; k < 200; ++k) {
        QElapsedTimer t;
        t.start();
        thread.run_cycle();
        ns.push_back(t.nsecsElapsed());
    }
    // the client's own part: the same 100 rows evaluated against the held quotes
    JIANKONG_DATA rows[100];
    int copied = 0;
    model.read_jiankong_rows(rows, &copied);
    for (int k = 0; k < 200; ++k) {
        QElapsedTimer t;
        t.start();
        for (const JIANKONG_DATA &r : rows) {
            NEW_DATA q;
            // A row whose code has no held quote is skipped, so the sample then holds only the
            // failed lookup for it.
            if (find_new_data(r.code.toInt(), &q))
                thread.check_jiankong_condition(&r, &q);
        }
        eval.push_back(t.nsecsElapsed());
    }
    // Sorted in a copy for the percentile: 200 cycles give index 180, which leaves 19 slower
    // samples above it.
    std::vector<qint64> sorted = ns;
    std::sort(sorted.begin(), sorted.end());
    qInfo("one cycle, 100 rows: median %.3f ms, 90th percentile %.3f ms over %d cycles; evaluating the 100 rows "
          "alone: median %.3f ms",
          median(ns) / 1e6, sorted[sorted.size() * 9 / 10] / 1e6, int(ns.size()), median(eval) / 1e6);
}

// Times a whole cycle that places an order, then the same order entered directly, and takes the
// difference of the two medians as the client's own share.
void BenchMonitor::condition_to_terminal_call()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    const QString code = quoted_stock();
    fresh_desktop();
    SimTdx tdx;
    set_quanshang_name(from_gbk(tdx.title()));
    g_nTiJiaoBuy = 1;
    JianKongModel model;
    // The limit of 0.01 lies far below a normal stock price, so the quote meets the condition in
    // every cycle.
    JIANKONG_DATA r = monitor_row(code, "买入", "大于:0.01");
    r.latest = "10.00";
    const quint64 id = model.add(r);
    clear_new_data_list();
    jiankongThread thread(&model);
    std::vector<qint64> cycle, terminal;
    for (int k = 0; k < 30; ++k) {
        // Switched on again before each cycle, because every one of the 30 cycles has to place an
        // order.
        model.set_enabled(id, true);
        QElapsedTimer t;
        t.start();
        thread.run_cycle();
        cycle.push_back(t.nsecsElapsed());
        // the terminal's own share: the same order entered straight
        t.restart();
        Buy_Operation(tdx.main(), code.toLatin1().constData(), "10.00", "500", tdx.title().constData());
        terminal.push_back(t.nsecsElapsed());
    }
    // Each round leaves two orders, one from the cycle and one entered directly, so 30 rounds make
    // 60. A cycle that did not fire would fail here instead of lowering the median.
    QCOMPARE(tdx.orders().size(), 60);
    qInfo("cycle that fires: median %.3f ms; terminal alone: median %.3f ms; to the terminal call: %.3f ms",
          median(cycle) / 1e6, median(terminal) / 1e6, (median(cycle) - median(terminal)) / 1e6);
}

// The Q_OBJECT class lives in this .cpp file, so the moc output has to be included after it.
QTEST_MAIN(BenchMonitor)
#include "bench_monitor.moc"
