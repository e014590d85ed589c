// The JiangEnZhengFang requests end to end: net_ctl to a real hubserver, the answers checked
// against the server's other lists, and the history request's code and stamp.
#include "ctl_codes.h"
#include "globals.h"
#include "hub_process.h"
#include "jiangenzhengfang_family.h"
#include "net_ctl.h"
#include "records/yinlichang.h"
#include "wirehub.h"

#include <QtTest>
#include <cstring>
#include <memory>

// Runs the family's today and history requests against one hubserver process and compares the
// answers with each other and with the YINLICHANG list. initTestCase() puts an open client handle
// into g_pclient_handle and attaches this object's buffers to the process-wide family, so the
// tests read the stored table directly. The tests share the family's cache and the server's
// request log. The history test expects exactly one cached security and two history requests, so a
// test that fetches histories must not run before it.
class TstJiangEnZhengFangServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void todayTableAgreesWithOtherLists();
    void historyFollowsTheTodayRecord();
    void unknownCodeStoresNothing();

private:
    std::unique_ptr<HubProcess> hub;
    // Stays null when initTestCase() stops at a failed check; cleanupTestCase() runs even then and
    // must not close it.
    ClientHandle *handle = nullptr;
    std::vector<char> today = std::vector<char>(size_t(JIANGENZHENGFANG_TODAY_BYTES), 0);
    std::vector<char> pool = std::vector<char>(size_t(MAP_COUNT_MAX) * sizeof(JIANGENZHENGFANG_HIS_DATA), 0);
};

void TstJiangEnZhengFangServer::initTestCase()
{
    // The configured market day comes back as the date of the last today record, checked in
    // todayTableAgreesWithOtherLists().
    hub = std::make_unique<HubProcess>(QStringList{"--seed", "7"}, QByteArray("[market]\ntoday=20261211\n"));
    QVERIFY(hub->started());
    QCOMPARE(init_wirehub(), 0);
    QCOMPARE(ir_open_not_init(&handle, "127.0.0.1", hub->port(), 7, nullptr, 0), 0);
    g_pclient_handle = handle;
    jiangenzhengfang_family().attachToday(today.data());
    jiangenzhengfang_family().attachPool(pool.data());
}

void TstJiangEnZhengFangServer::cleanupTestCase()
{
    // The global goes first, so nothing can send through a handle that is already closed.
    g_pclient_handle = nullptr;
    if (handle)
        ir_close_not_unint(handle);
    uninit_wirehub();
    jiangenzhengfang_family().attachToday(nullptr);
    jiangenzhengfang_family().attachPool(nullptr);
}

void TstJiangEnZhengFangServer::todayTableAgreesWithOtherLists()
{
    QCOMPARE(jiangenzhengfang_family().fetchToday(), 0);
    const auto *recs = reinterpret_cast<const JIANGENZHENGFANG_DATA *>(today.data());
    int n = 0;
    while (n < LIST_TODAY_RECORDS && recs[n].code[0])
        ++n;
    // An almost empty table would let the loop below pass with hardly a comparison.
    QVERIFY2(n > 6500, qPrintable(QString::number(n)));
    QCOMPARE(QByteArray(recs[0].code), QByteArray("10000001"));

    std::vector<YINLICHANG_DATA> gates(YINLICHANG_COUNT);
    QCOMPARE(net_ctl(nullptr, CTL_YINLICHANG_TODAY_ALL, gates.data(), 92, gates.data(), int(YINLICHANG_BYTES)), 0);
    // Records are paired by position, so both lists must hold the same securities in the same
    // order.
    for (int i = 0; i < n; ++i) {
        QCOMPARE(QByteArray(recs[i].code), QByteArray(gates[size_t(i)].code));
        QCOMPARE(recs[i].day.price, gates[size_t(i)].close);
        QCOMPARE(recs[i].day.date, gates[size_t(i)].ddate);
        const JIANGENZHENGFANG_HIS_DAY &d = recs[i].day;
        for (float level : {d.phi1, d.pho1, d.phi5, d.pho5})
            QVERIFY(level > 0.0f && level <= 360.0f);
        QVERIFY(d.low <= d.price && d.price <= d.high);
    }
    QCOMPARE(recs[n - 1].day.date, 20261211);
}

void TstJiangEnZhengFangServer::historyFollowsTheTodayRecord()
{
    QCOMPARE(jiangenzhengfang_family().fetchToday(), 0);
    QCOMPARE(fetch_jiangenzhengfang_his("600000"), 0);
    JIANGENZHENGFANG_HIS_DATA his;
    memset(&his, 0, sizeof his);
    lookup_jiangenzhengfang_his("10600000", &his);
    QCOMPARE(QByteArray(his.code), QByteArray("10600000"));

    const auto *recs = reinterpret_cast<const JIANGENZHENGFANG_DATA *>(today.data());
    int i = 0;
    while (QByteArray(recs[i].code) != "10600000")
        ++i;
    QCOMPARE(memcmp(&his.days[0], &recs[i].day, sizeof his.days[0]), 0);
    // Strictly falling dates also demand a filled history: two empty days in a row, both dated 0,
    // would fail.
    for (int d = 1; d < LIST_HIS_DAYS; ++d)
        QVERIFY(his.days[d].date < his.days[d - 1].date);

    // A second fetch sends the cached first date and gets the same history back.
    QCOMPARE(fetch_jiangenzhengfang_his("10600000"), 0);
    JIANGENZHENGFANG_HIS_DATA again;
    memset(&again, 0, sizeof again);
    lookup_jiangenzhengfang_his("10600000", &again);
    QCOMPARE(memcmp(&his, &again, sizeof his), 0);
    // Both fetches end in one slot, the screen code 600000 and the key 10600000 being one
    // security; the log shows that a cached history is still asked for again.
    QCOMPARE(jiangenzhengfang_family().cache().count(), 1);
    QCOMPARE(hub->requestLog().count(CTL_JIANGENZHENGFANG_HIS), 2);
}

void TstJiangEnZhengFangServer::unknownCodeStoresNothing()
{
    // Earlier tests may have left entries in the shared cache, so the count is compared with
    // itself, not with 0.
    const int before = jiangenzhengfang_family().cache().count();
    QVERIFY(fetch_jiangenzhengfang_his("10699999") < 0);
    QCOMPARE(jiangenzhengfang_family().cache().count(), before);
}

QTEST_GUILESS_MAIN(TstJiangEnZhengFangServer)
#include "tst_jiangenzhengfang_server.moc"
