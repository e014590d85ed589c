// The single-code chart requests against a real hubserver: the intraday days agree with the day
// line, a second FenShi_N request brings only what is new, the day line and the fractal record
// land under the market key, and failures store nothing.
#include "chart_fixture.h"
#include "ctl_codes.h"
#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "fenxing_table.h"
#include "globals.h"
#include "hub_link.h"
#include "hub_process.h"
#include "net_ctl.h"

#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Both constants repeat the today and minutes values of the ini text in initTestCase(), so they
// have to be changed together.
constexpr int32_t MARKET_TODAY = 20261211;
constexpr int MINUTES = 100;

// All bytes start at zero, padding included, because the tests compare whole records with memcmp
// and read unfilled points as 0.
std::vector<FENSHI_DATA> zeroed_days(int n)
{
    std::vector<FENSHI_DATA> v(static_cast<size_t>(n));
    std::memset(v.data(), 0, v.size() * sizeof(FENSHI_DATA));
    return v;
}

}  // namespace

// One hubserver process and one connection serve all the tests, while the caches are made anew
// around each test. The tests therefore share the server's data but not what was fetched from it.
class TstChartServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void intradayDaysAgreeWithTheDayLine();
    void secondFenShiNRequestBringsOnlyTheNew();
    void fetchFenShiMergesAndAddsYesterday();
    void failuresStoreNothing();
    void fenxingRecord();
    void offline();

private:
    std::unique_ptr<HubProcess> hub;
    std::unique_ptr<HubLink> link;
    std::unique_ptr<MappedChartCaches> caches;
};

void TstChartServer::initTestCase()
{
    // The fixed seed is passed so that runs work on the same market. If a check here fails, Qt
    // Test runs none of the test functions.
    hub = std::make_unique<HubProcess>(QStringList{"--seed", "7"},
                                       QByteArray("[market]\ntoday=20261211\nminutes=100\n"));
    QVERIFY(hub->started());
    link = std::make_unique<HubLink>(hub->port());
    QVERIFY(link->open());
}

void TstChartServer::cleanupTestCase()
{
    // The connection is closed before the server process it talks to goes away.
    link.reset();
    hub.reset();
}

void TstChartServer::init() { caches = std::make_unique<MappedChartCaches>(); }

void TstChartServer::cleanup() { caches.reset(); }

void TstChartServer::intradayDaysAgreeWithTheDayLine()
{
    QString code = QStringLiteral("600000");
    // fetch_dayline() rewrites its argument to the market key, here "600000" to "10600000". The
    // day line is looked up under that key, the intraday days under the plain six digits.
    QCOMPARE(fetch_dayline(code), 0);
    QCOMPARE(code, QStringLiteral("10600000"));
    DAYLINE_BLOCK line;
    std::memset(&line, 0, sizeof line);
    lookup_dayline("10600000", &line);
    QCOMPARE(line.code, 10600000);
    QCOMPARE(line.count, 200);
    QVERIFY(line.days[0].date < line.days[199].date);
    QVERIFY(dayline_newest_date(line) < MARKET_TODAY);  // today's bar comes from the minutes

    QCOMPARE(fetch_fenshi_yn(QStringLiteral("600000")), 0);
    auto days = zeroed_days(2);
    lookup_fenshi_y("600000", &days[0]);
    lookup_fenshi_n("600000", &days[1]);
    const FENSHI_DATA &y = days[0], &n = days[1];
    // With 200 days held, this is days[199], and yesterday's preclose must be the close of
    // days[198].
    const DAYLINE_DATA &last = line.days[line.count - 1];
    QCOMPARE(y.head.date, last.date);
    QCOMPARE(y.head.count, 240);
    QCOMPARE(y.head.open, last.open);
    QCOMPARE(y.head.high, last.high);
    QCOMPARE(y.head.low, last.low);
    QCOMPARE(y.head.latest, last.close);
    QCOMPARE(y.head.preclose, line.days[line.count - 2].close);
    // Times are written as hhmmss without a leading zero. Points 0 to 119 run from 9:30 to 11:29
    // and points 120 to 239 from 13:00 to 14:59, which gives the 240 minutes of a full day.
    QCOMPARE(y.points[0].time, 93000);
    QCOMPARE(y.points[119].time, 112900);
    QCOMPARE(y.points[120].time, 130000);
    QCOMPARE(y.points[239].time, 145900);
    QCOMPARE(y.points[239].price, last.close);
    for (int i = 0; i < 240; ++i)
        QVERIFY(y.points[i].price >= last.low && y.points[i].price <= last.high);
    QVERIFY(y.points[239].volume > y.points[0].volume);

    QCOMPARE(n.head.date, MARKET_TODAY);
    QCOMPARE(n.head.count, MINUTES);
    // The three sources join up: the day line's last close is both yesterday's latest price and
    // today's preclose.
    QCOMPARE(n.head.preclose, last.close);
    QCOMPARE(n.head.latest, n.points[MINUTES - 1].price);
    // The previous trading day the order monitor reads is the newest day of the day line.
    PREV_DAY_DATA prev;
    QCOMPARE(find_prev_day_record_sid(QStringLiteral("10600000"), &prev), 0);
    QCOMPARE(prev.close, last.close);
}

void TstChartServer::secondFenShiNRequestBringsOnlyTheNew()
{
    // The request names the date and the number of points already held. Zeros mean that nothing is
    // held, so the whole day comes back.
    const FENSHI_N_REQUEST first{"399006", 0, 0};
    auto whole = zeroed_days(1);
    QCOMPARE(net_ctl(nullptr, CTL_FENSHI_N, &first, int32_t(sizeof first), whole.data(), int32_t(sizeof(FENSHI_DATA))), 0);
    QCOMPARE(whole[0].head.count, MINUTES);
    QCOMPARE(whole[0].head.code, 399006);

    // With 100 points held, the last one has index 99, and the answer starts again from that
    // point, placed at points[0].
    const FENSHI_N_REQUEST again{"399006", whole[0].head.date, MINUTES};
    auto part = zeroed_days(1);
    QCOMPARE(net_ctl(nullptr, CTL_FENSHI_N, &again, int32_t(sizeof again), part.data(), int32_t(sizeof(FENSHI_DATA))), 0);
    // The head still describes the whole day, so its count of 100 is not the number of points
    // sent. A caller has to place the points itself.
    QVERIFY(std::memcmp(&part[0].head, &whole[0].head, sizeof(FENSHI_HEAD)) == 0);
    // Only the last held minute comes again; nothing follows it.
    QVERIFY(std::memcmp(&part[0].points[0], &whole[0].points[MINUTES - 1], sizeof(FENSHI_POINT)) == 0);
    QCOMPARE(part[0].points[1].time, 0);

    // The held count matters only for the same date. Here the date is a day old, so the 50 is
    // ignored and the full series is sent.
    const FENSHI_N_REQUEST olderDay{"399006", MARKET_TODAY - 1, 50};
    QCOMPARE(net_ctl(nullptr, CTL_FENSHI_N, &olderDay, int32_t(sizeof olderDay), part.data(), int32_t(sizeof(FENSHI_DATA))), 0);
    QVERIFY(std::memcmp(part.data(), whole.data(), sizeof(FENSHI_DATA)) == 0);
}

void TstChartServer::fetchFenShiMergesAndAddsYesterday()
{
    QCOMPARE(fetch_fenshi(QStringLiteral("999999"), 1), 0);
    auto days = zeroed_days(2);
    lookup_fenshi_n("999999", &days[0]);
    lookup_fenshi_y("999999", &days[1]);
    QCOMPARE(days[0].head.count, MINUTES);
    QCOMPARE(days[1].head.count, 240);
    QVERIFY(days[1].head.date < days[0].head.date);
    // The same day again: the merge keeps the series whole and fetches no FenShi_Y.
    const QList<int> before = hub->requestLog();
    QCOMPARE(fetch_fenshi(QStringLiteral("999999"), 1), 0);
    // mid() drops the requests logged before the second fetch, leaving just those it caused.
    QCOMPARE(hub->requestLog().mid(before.size()), QList<int>{CTL_FENSHI_N});
    auto again = zeroed_days(1);
    lookup_fenshi_n("999999", &again[0]);
    QVERIFY(std::memcmp(again.data(), &days[0], sizeof(FENSHI_DATA)) == 0);
}

void TstChartServer::failuresStoreNothing()
{
    // Codes the market does not have: every fetch reports the failure and stores nothing.
    QVERIFY(fetch_fenshi_yn(QStringLiteral("699998")) < 0);
    QVERIFY(fetch_fenshi(QStringLiteral("699998"), 1) < 0);
    // The day line is asked for by a full market key here, the fractal record by six digits. The
    // latter is rewritten to its key even though the fetch fails.
    QString key = QStringLiteral("10699998");
    QVERIFY(fetch_dayline(key) < 0);
    QString fx = QStringLiteral("699998");
    QVERIFY(fetch_fenxing(fx) < 0);
    QCOMPARE(fx, QStringLiteral("10699998"));
    QCOMPARE(fenshi_n_cache().count(), 0);
    QCOMPARE(fenshi_y_cache().count(), 0);
    QCOMPARE(dayline_cache().count(), 0);
    QCOMPARE(fenxing_table_count(), 0);
}

void TstChartServer::fenxingRecord()
{
    QString code = QStringLiteral("510050");
    QCOMPARE(fetch_fenxing(code), 0);
    QCOMPARE(code, QStringLiteral("30510050"));
    FENXING_DATA rec;
    std::memset(&rec, 0, sizeof rec);
    lookup_fenxing(30510050, &rec);
    QCOMPARE(rec.code, 30510050);
    QCOMPARE(rec.stamp[0], MARKET_TODAY);
    // The table is emptied by hand so that this record does not stay behind for a later test.
    clear_fenxing_table();
}

void TstChartServer::offline()
{
    // With the global handle taken away, each fetch must give up with -1. The handle is put back
    // for whatever runs next.
    ClientHandle *h = g_pclient_handle.exchange(nullptr);
    QString code = QStringLiteral("600000");
    QCOMPARE(fetch_fenshi_yn(code), -1);
    QCOMPARE(fetch_fenshi(code, 1), -1);
    QCOMPARE(fetch_dayline(code), -1);
    QCOMPARE(fetch_fenxing(code), -1);
    g_pclient_handle = h;
    QCOMPARE(fenshi_n_cache().count(), 0);
    QCOMPARE(dayline_cache().count(), 0);
}

QTEST_GUILESS_MAIN(TstChartServer)
#include "tst_chart_server.moc"
