// The local server's gauges, resonance list and AK picks, through the real request path: well
// formed, for the securities asked, and spread over every colour and state the pages show.
#include "ctl_codes.h"
#include "globals.h"
#include "hub_process.h"
#include "net_ctl.h"
#include "records/ak.h"
#include "records/fadongji.h"
#include "records/gongzhen.h"
#include "wirehub.h"

#include <QtTest>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

// Runs one server process for the whole test object and reads its gauges, resonance list and AK
// picks over a real loopback connection, checking the returned records field by field.
// initTestCase stores the connection in the global handle before any test slot runs, and
// cleanupTestCase withdraws it after the last one. The slots share nothing else, so each can be
// run alone.
class TstScreensServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void gaugesCoverTheScales();
    void gaugeRequestIsChecked();
    void resonanceSignalsInEveryState();
    void akPicksAreKnownStocks();

private:
    FADONGJI_DATA ask(const char *key, int32_t date, int *rc);
    std::unique_ptr<HubProcess> hub;
    ClientHandle *handle = nullptr;
};

void TstScreensServer::initTestCase()
{
    // Every 20261211 expected in the slots below is this today setting; the two have to change
    // together.
    hub = std::make_unique<HubProcess>(QStringList{"--seed", "7"}, QByteArray("[market]\ntoday=20261211\n"));
    QVERIFY(hub->started());
    QCOMPARE(init_wirehub(), 0);
    QCOMPARE(ir_open_not_init(&handle, "127.0.0.1", hub->port(), 7, nullptr, 0), 0);
    g_pclient_handle = handle;
}

void TstScreensServer::cleanupTestCase()
{
    // The global is cleared first so that it never points at a closed connection, and the library
    // is shut down last. handle is still null if initTestCase stopped before the open.
    g_pclient_handle = nullptr;
    if (handle)
        ir_close_not_unint(handle);
    uninit_wirehub();
}

// One record is both request and answer: gauge 0 always asks for 10000001, gauge 1 for key, on the
// same date. After a failure the returned record may still hold the request, so callers look at rc
// before the fields. key has to fit the code field with its terminator, as strcpy does not check.
FADONGJI_DATA TstScreensServer::ask(const char *key, int32_t date, int *rc)
{
    FADONGJI_DATA q{};
    std::strcpy(q.gauges[0].code, "10000001");
    std::strcpy(q.gauges[1].code, key);
    q.gauges[0].date = date;
    q.gauges[1].date = date;
    *rc = net_ctl(nullptr, CTL_FADONGJI, &q, sizeof q, &q, sizeof q);
    return q;
}

void TstScreensServer::gaugesCoverTheScales()
{
    int rc = -1;
    const FADONGJI_DATA today = ask("20399300", 0, &rc);
    QCOMPARE(rc, 0);
    QCOMPARE(QByteArray(today.gauges[0].code), QByteArray("10000001"));
    QCOMPARE(QByteArray(today.gauges[1].code), QByteArray("20399300"));
    QCOMPARE(today.gauges[1].date, 20261211);  // 0 asks for the last day

    // The starting values lie outside the limits tested below in the wrong direction, so only
    // served values can satisfy them.
    float fuelMin = 1e9f, fuelMax = -1e9f, powerMin = 1e9f, powerMax = -1e9f;
    // Five keys over four days give 20 answers. Both gauges of each are counted, so 10000001 takes
    // part in the range too.
    for (const char *key : {"10600000", "20000001", "20300750", "20399300", "30159949"})
        for (int32_t date : {20261211, 20261210, 20261209, 20261208}) {
            const FADONGJI_DATA a = ask(key, date, &rc);
            QCOMPARE(rc, 0);
            QCOMPARE(a.gauges[1].date, date);
            for (const FADONGJI_GAUGE &g : a.gauges)
                for (const auto &c : g.columns) {
                    fuelMin = std::min(fuelMin, c.youxiang);
                    fuelMax = std::max(fuelMax, c.youxiang);
                    powerMin = std::min(powerMin, c.gonghao);
                    powerMax = std::max(powerMax, c.gonghao);
                }
        }
    // The extremes have to occur somewhere in the 20 answers, not for each security.
    QVERIFY2(fuelMin < -30.0f && fuelMax > 130.0f, qPrintable(QString("%1 %2").arg(fuelMin).arg(fuelMax)));
    QVERIFY2(powerMin < -1000.0f && powerMax > 1000.0f, qPrintable(QString("%1 %2").arg(powerMin).arg(powerMax)));

    // An unknown security answers with empty tanks, which the desk shows full.
    const FADONGJI_DATA unknown = ask("20999999", 20261211, &rc);
    QCOMPARE(rc, 0);
    // Only gauge 1 is looked at, since gauge 0 still asks for the known 10000001.
    for (const auto &c : unknown.gauges[1].columns)
        QCOMPARE(c.youxiang, 0.0f);
}

void TstScreensServer::gaugeRequestIsChecked()
{
    char shortRequest[100] = {};
    FADONGJI_DATA out{};
    // The answer buffer has its full size, so the request's length is the only thing wrong with
    // this call.
    QVERIFY(net_ctl(nullptr, CTL_FADONGJI, shortRequest, sizeof shortRequest, &out, sizeof out) < 0);
    // A key without a terminator is cut at its field, not read past it.
    FADONGJI_DATA q;
    std::memset(&q, '1', sizeof q);
    q.gauges[0].date = 20261211;
    q.gauges[1].date = 20261211;
    // The dates are valid again by now, which leaves the unterminated codes as the only oddity.
    // The answer overwrites q, where byte 31 held '1' before the call, so a zero there came with
    // the answer.
    QCOMPARE(net_ctl(nullptr, CTL_FADONGJI, &q, sizeof q, &q, sizeof q), 0);
    QCOMPARE(q.gauges[1].code[31], '\0');
}

void TstScreensServer::resonanceSignalsInEveryState()
{
    std::vector<GONGZHEN_DATA> list(GONGZHEN_COUNT);
    QCOMPARE(net_ctl(nullptr, CTL_ZHOUQIYINYANGXIAN, nullptr, 0, list.data(), GONGZHEN_LIST_BYTES), 0);
    QCOMPARE(list[0].code, 10000001);
    int n = 0, flagged = 0;
    std::set<int> states;
    // The filled rows end at the first code that is not positive, or at the end of the array when
    // it is full.
    while (n < GONGZHEN_COUNT && list[size_t(n)].code > 0) {
        const GONGZHEN_DATA &r = list[size_t(n)];
        for (int s : {r.d_signal, r.w_signal, r.m_signal, r.s_signal}) {
            QVERIFY(s >= -5 && s <= 5);
            // Only the sign is kept: 4 becomes 1, -5 becomes -1 and 0 stays 0, so the set ends
            // with three members at most.
            states.insert(s > 0 ? 1 : s < 0 ? -1 : 0);
        }
        QVERIFY(r.price > 0);
        QCOMPARE(r.date, 20261211);
        flagged += r.flag != 0;
        ++n;
    }
    QVERIFY2(n > 6500, qPrintable(QString::number(n)));
    QCOMPARE(states, (std::set<int>{-1, 0, 1}));
    QVERIFY(flagged > 0 && flagged < n);
}

void TstScreensServer::akPicksAreKnownStocks()
{
    AK_DATA rows[AK_ROWS];
    // A pick the answer left unwritten would keep these bytes and fail the eight-digit check
    // below.
    std::memset(rows, 0xff, sizeof rows);
    QCOMPARE(net_ctl(nullptr, CTL_AK_LIST, nullptr, 0, rows, AK_LIST_BYTES), 0);
    for (const AK_DATA &row : rows) {
        QCOMPARE(row.picks[0].date, 20261211);
        for (const auto &p : row.picks) {
            const QString key = QString::number(p.code);
            QCOMPARE(key.size(), 8);
            // For example, 10600000 passes and 30159949 would not.
            QVERIFY2(key.startsWith("10") || key.startsWith("20"), qPrintable(key));
        }
    }
}

QTEST_GUILESS_MAIN(TstScreensServer)
#include "tst_screens_server.moc"
