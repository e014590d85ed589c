// The monitor thread against a real hubserver and the simulated TDX terminal: a condition fires
// once, brokerhand types the fresh quote's price, the row ends disabled; with no terminal the
// failure is logged and nothing is ordered; a failed batch request empties the quote table.
#include "bh_fixture.h"
#include "broker_settings.h"
#include "condition_eval.h"
#include "fixed_text.h"
#include "jiankong_thread.h"
#include "monitor_fixture.h"
#include "net_ctl.h"
#include "order_functions.h"
#include "quote_table.h"
#include "sim_tdx.h"

#include <QtTest>
#include <cstring>
#include <memory>

namespace {

// Runs a monitor-mode thread over the model; the GUI side writes 最新 as the page does.
struct Monitor {
    JianKongModel model;
    std::unique_ptr<jiankongThread> thread;
    QObject gui;
    // what the GUI thread received, queued as the page receives it
    QStringList lines;
    QList<quint64> checked;
    QList<NEW_DATA> dapan;

    Monitor()
    {
        clear_new_data_list();
        g_minute_bar.clear();
        thread.reset(new jiankongThread(&model));
        QObject::connect(thread.get(), &jiankongThread::update_new_price, &gui, [this](NEW_DATA q) {
            model.set_latest(QString::fromLatin1(fixed_bytes(q.code)),
                             QString::number(double(quote_values(q).latest), 'f', 2));
        });
        QObject::connect(&model, &JianKongModel::add_strMeg, &gui, [this](QString line) { lines << line; });
        QObject::connect(thread.get(), &jiankongThread::update_check, &gui, [this](quint64 id) { checked << id; });
        QObject::connect(thread.get(), &jiankongThread::update_dapan, &gui, [this](NEW_DATA q) { dapan << q; });
        thread->m_nJianKong = 1;
    }
    ~Monitor()
    {
        thread->stop();
        thread->join();
    }
};

bool has_line(const QStringList &lines, const QString &part)
{
    for (const QString &line : lines)
        if (line.contains(part))
            return true;
    return false;
}

}  // namespace

class TstMonitorThread : public BrokerhandTest {
    Q_OBJECT
private slots:
    void fires_once_while_gui_blocked();
    void no_terminal_logs_failure();
    void failed_batch_empties_quotes();
    void order_prices_data();
    void order_prices();
};

void TstMonitorThread::fires_once_while_gui_blocked()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    const QString code = quoted_stock();
    QVERIFY(!code.isEmpty());
    SimTdx tdx;
    set_quanshang_name(from_gbk(tdx.title()));
    g_nTiJiaoBuy = 1;  // 卖一

    QVERIFY(hub.pin(code, "10.00"));
    Monitor m;
    const QStringList &log = m.lines;
    const QList<quint64> &checked = m.checked;
    const QList<NEW_DATA> &dapan = m.dapan;
    const quint64 id = m.model.add(monitor_row(code, "买入", "大于:10.5"));
    m.model.add(monitor_row("999998", "买入", "大于:1"));  // a code the server does not know
    m.thread->start();

    QTRY_VERIFY_WITH_TIMEOUT(m.model.rows()[0].latest == "10.00", 20000);
    QVERIFY(hub.pin(code, "11.00"));
    // the GUI thread is busy for three seconds while the monitor sees the condition hold
    QThread::sleep(3);
    QTRY_VERIFY_WITH_TIMEOUT(has_line(log, QStringLiteral("条件买入%1,price=11.01,count=500").arg(code)), 20000);
    QCOMPARE(tdx.orders().size(), 1);
    QCOMPARE(tdx.orders()[0].side, QString("buy"));
    QCOMPARE(tdx.orders()[0].code, code);
    QCOMPARE(tdx.orders()[0].price, QString("11.01"));  // first ask of the fresh quote
    QCOMPARE(tdx.orders()[0].amount, QString("500"));
    QVERIFY(has_line(log, QStringLiteral("%1,500,大于:10.5,最新价:11  条件买入").arg(code)));
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked[0], id);
    QCOMPARE(m.model.rows()[0].enabled, 0);

    // later cycles see the row disabled
    const int cycles = dapan.size();
    QTRY_VERIFY_WITH_TIMEOUT(dapan.size() >= cycles + 2, 20000);
    QCOMPARE(tdx.orders().size(), 1);
    QCOMPARE(checked.size(), 1);
    // the index line carries the index's quote, looked up by its code
    NEW_DATA index = dapan.last();
    QCOMPARE(new_data_code(index), 999999);
    QVERIFY(index.date > 0);
    QVERIFY(hub.pin(code, "off"));
}

void TstMonitorThread::no_terminal_logs_failure()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    const QString code = quoted_stock();
    set_quanshang_name(QStringLiteral("通达信网上交易"));
    QVERIFY(hub.pin(code, "9.00"));
    Monitor m;
    const QStringList &log = m.lines;
    m.model.add(monitor_row(code, "卖出", "小于:10"));
    m.model.add(monitor_row(code, "卖出", "小于:10", "100", 0));  // disabled: never fires
    m.thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(has_line(log, QStringLiteral("条件卖出失败:未找到交易终端")), 20000);
    QCOMPARE(log.size(), 1);
    QVERIFY(!has_line(log, QStringLiteral("条件卖出%1").arg(code)));
    QCOMPARE(m.model.rows()[0].enabled, 0);
    QCOMPARE(m.model.rows()[1].enabled, 0);
    QVERIFY(hub.pin(code, "off"));
}

void TstMonitorThread::failed_batch_empties_quotes()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    Monitor m;
    const QList<NEW_DATA> &dapan = m.dapan;
    m.thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(!dapan.isEmpty() && dapan.last().date > 0, 20000);
    QVERIFY(hub.hub().command("short on"));
    QTRY_VERIFY_WITH_TIMEOUT(dapan.last().date == 0, 20000);
    NEW_DATA held;
    QVERIFY(!find_new_data(999999, &held));
    QVERIFY(hub.hub().command("short off"));
    QTRY_VERIFY_WITH_TIMEOUT(dapan.last().date > 0, 20000);
}

void TstMonitorThread::order_prices_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("sealed");  // the level's price is 0
    QTest::addColumn<float>("price");
    QTest::newRow("buy level 0 is the fifth ask") << true << 0 << false << 10.55f;
    QTest::newRow("buy level 1 is the first ask") << true << 1 << false << 10.51f;
    QTest::newRow("sell level 0 is the fifth bid") << false << 0 << false << 10.46f;
    QTest::newRow("sell level 4 is the fourth bid") << false << 4 << false << 10.47f;
    QTest::newRow("sealed limit-up buys at the limit") << true << 0 << true << 11.0f;
    QTest::newRow("sealed limit-down sells at the limit") << false << 2 << true << 9.0f;
    QTest::newRow("level outside 0..4 has no price") << true << 5 << false << 0.0f;
}

void TstMonitorThread::order_prices()
{
    QFETCH(bool, buy);
    QFETCH(int, level);
    QFETCH(bool, sealed);
    QFETCH(float, price);
    NEW_DATA q{};
    for (int k = 0; k < 5; ++k) {
        q.ask[k] = sealed ? 0 : 105100 + 100 * k;
        q.bid[k] = sealed ? 0 : 105000 - 100 * k;
    }
    q.limit_up = 110000;
    q.limit_down = 90000;
    QCOMPARE(order_price(q, buy, level), price);
    QCOMPARE(order_price_text("510050", 1.023f), QString("1.023"));
    QCOMPARE(order_price_text("600000", 9.8f), QString("9.80"));
}

QTEST_MAIN(TstMonitorThread)
#include "tst_monitor_thread.moc"
