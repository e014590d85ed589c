// Orders back to back on a client that answers at once: the terminal's time (virtual, the
// driver's waits) each order costs, and the machine's time the driver spends on it. A Wenhua
// order costs its answer window after the confirmation and little else: three orders must take
// less than 3 × (watch + 1 s).
#include "bh_fixture.h"
#include "order_reading.h"
#include "sim_tdx.h"
#include "sim_wenhua.h"

#include <QElapsedTimer>
#include <QtTest>

class BenchOrderCalls : public BrokerhandTest {
    Q_OBJECT
private slots:
    void three_orders_data();
    void three_orders();
};

void BenchOrderCalls::three_orders_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::newRow("Wenhua, prompt") << true;
    QTest::newRow("TDX, prompt") << false;
}

void BenchOrderCalls::three_orders()
{
    QFETCH(bool, wenhua);
    std::unique_ptr<SimTdx> tdx(wenhua ? nullptr : new SimTdx);
    std::unique_ptr<SimWenhua> wh(wenhua ? new SimWenhua : nullptr);
    const HWND terminal = wenhua ? wh->main() : tdx->main();
    const QByteArray title = wenhua ? SimWenhua::title() : tdx->title();
    const char *codes[] = {"600000", "600036", "000001"};
    QElapsedTimer wall;
    wall.start();
    const qint64 from_us = winsim::desktop().now_us();
    for (const char *code : codes)
        QCOMPARE(Sell_Operation(terminal, code, "10.52", "500", title.constData()), 0);
    const qint64 virtual_ms = (winsim::desktop().now_us() - from_us) / 1000;
    const qint64 bound_ms = wenhua ? 3 * (order_waits::kWenhuaWatch + 1000) : 3 * 1000;
    qInfo("three orders: %lld ms of the terminal's time (bound %lld ms), %lld ms of the machine's", virtual_ms,
          bound_ms, qint64(wall.elapsed()));
    QVERIFY(virtual_ms < bound_ms);
}

QTEST_GUILESS_MAIN(BenchOrderCalls)
#include "bench_order_calls.moc"
