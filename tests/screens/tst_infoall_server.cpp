// The combined record and the turning-point composite against a real hubserver: each block of
// the combined record is the security's record in that family's own list, and the composite's
// list and histories agree with each other and keep their bounds.
#include "ctl_codes.h"
#include "globals.h"
#include "hub_process.h"
#include "net_ctl.h"
#include "records/infoall.h"
#include "records/zonghe_xiaolv.h"
#include "wirehub.h"
#include "zonghe_xiaolv_family.h"

#include <QtTest>
#include <set>
#include <cstring>
#include <memory>

namespace {

// Describes where a family's record sits in the combined record and how to find the same record in
// that family's list. The size serves both as block length and as the step from one list record to
// the next. With intKey the record starts with an int32 key, otherwise with the key as text.
struct FamilyBlock {
    const char *name;
    int offset;
    int size;
    int32_t todayCode;
    bool intKey;
};

// Offsets follow the structure, but the sizes are literals and must be changed together with the
// record layouts.
const FamilyBlock kBlocks[] = {
    {"4KA", int(offsetof(INFOALL_DATA, ka4)), 80, CTL_4KA_TODAY, false},
    {"band window", int(offsetof(INFOALL_DATA, band)), 92, CTL_JIANGENZHENGFANG_TODAY, false},
    {"moving average", int(offsetof(INFOALL_DATA, junzhi)), 68, CTL_JUNZHI_TODAY, false},
    {"time resistance", int(offsetof(INFOALL_DATA, shijianmidu)), 72, CTL_SHIJIANMIDU_TODAY, false},
    {"volume zone", int(offsetof(INFOALL_DATA, lianggaoneng)), 56, CTL_YUCELIANGCHUANYUENWAY_TODAY, true},
    {"space gates", int(offsetof(INFOALL_DATA, gates)), 92, CTL_YINLICHANG_TODAY_ALL, false},
    {"pressure", int(offsetof(INFOALL_DATA, pressure)), 60, CTL_YALIZHICHENG_TODAY, false},
};

}  // namespace

// All tests share one server process and one connection, opened in initTestCase() and closed in
// cleanupTestCase().
class TstInfoallServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void blocksEqualEachFamilysList_data();
    void blocksEqualEachFamilysList();
    void unknownCodeAnswersEmptyBlocks();
    void compositeListAgreesWithHistories();
    void compositeHistoryIsStoredOnlyForItsDate();

private:
    QByteArray infoall(int32_t sid);
    std::unique_ptr<HubProcess> hub;
    ClientHandle *handle = nullptr;
};

// The fixed seed and market date make the data repeatable, which the checks for 20261211 rely on.
// The server has to run before the client connects, and the handle is made global only once it is
// open.
void TstInfoallServer::initTestCase()
{
    hub = std::make_unique<HubProcess>(QStringList{"--seed", "7"}, QByteArray("[market]\ntoday=20261211\n"));
    QVERIFY(hub->started());
    QCOMPARE(init_wirehub(), 0);
    QCOMPARE(ir_open_not_init(&handle, "127.0.0.1", hub->port(), 7, nullptr, 0), 0);
    g_pclient_handle = handle;
}

// The global is cleared before the handle is closed, so it never points at a closed connection.
// The handle stays null if the setup failed early. The server process ends later, with the test
// object.
void TstInfoallServer::cleanupTestCase()
{
    g_pclient_handle = nullptr;
    if (handle)
        ir_close_not_unint(handle);
    uninit_wirehub();
}

QByteArray TstInfoallServer::infoall(int32_t sid)
{
    // The 0x55 filling keeps bytes the server did not write from passing as an empty block. An
    // error returns an empty array, which the callers' size or content comparison catches.
    QByteArray answer(INFOALL_BYTES, '\x55');
    const int rc = net_ctl(nullptr, CTL_INFOALL, &sid, 4, answer.data(), INFOALL_BYTES);
    return rc < 0 ? QByteArray() : answer;
}

void TstInfoallServer::blocksEqualEachFamilysList_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<QByteArray>("key");
    // Seven blocks with three keys each give 21 rows; a new entry in kBlocks is picked up by
    // itself.
    for (int b = 0; b < int(sizeof kBlocks / sizeof kBlocks[0]); ++b) {
        for (const char *key : {"10000001", "10600000", "20300001"}) {
            const QByteArray k(key);
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kBlocks[b].name, key))) << b << k;
        }
    }
}

void TstInfoallServer::blocksEqualEachFamilysList()
{
    QFETCH(int, block);
    QFETCH(QByteArray, key);
    const FamilyBlock &b = kBlocks[block];
    const QByteArray info = infoall(key.toInt());
    QCOMPARE(info.size(), INFOALL_BYTES);
    const QByteArray got = info.mid(b.offset, b.size);

    // The lengths of request and answer come from the control code's description, so one test body
    // serves every family.
    const CtlInfo *ci = ctl_info(b.todayCode);
    QVERIFY(ci);
    QByteArray list(ci->answer_len, '\0');
    QByteArray request(ci->request_len, '\0');
    const int rc = net_ctl(nullptr, b.todayCode, request.data(), request.size(), list.data(), list.size());
    if (rc < 0) {
        // The family's list is not answered by this server: its block stays empty.
        QCOMPARE(got, QByteArray(b.size, '\0'));
        return;
    }
    QByteArray expected;
    // The bound admits whole records only. The text key is read over at most 32 bytes, which stays
    // inside even the smallest record of 56.
    for (int r = 0; r + b.size <= list.size(); r += b.size) {
        const char *rec = list.constData() + r;
        int32_t v;
        std::memcpy(&v, rec, 4);
        if (b.intKey ? v == key.toInt() : QByteArray(rec, int(strnlen(rec, 32))) == key) {
            expected = list.mid(r, b.size);
            break;
        }
    }
    QVERIFY2(!expected.isEmpty(), "the family's list holds the security");
    // Compared as hex so that a mismatch prints readable bytes.
    QCOMPARE(got.toHex(), expected.toHex());
}

// An unknown security is not an error: the call succeeds and every block is zero. As infoall()
// fills its buffer with 0x55, those zeros must come from the server.
void TstInfoallServer::unknownCodeAnswersEmptyBlocks()
{
    const QByteArray info = infoall(10999998);
    QCOMPARE(info, QByteArray(INFOALL_BYTES, '\0'));
}

void TstInfoallServer::compositeListAgreesWithHistories()
{
    std::vector<ZONGHE_XIAOLV_DATA> list(ZONGHE_TODAY_RECORDS);
    QVERIFY(net_ctl(nullptr, CTL_ZONGHE_XIAOLV_TODAY, nullptr, 0, list.data(), ZONGHE_TODAY_BYTES) >= 0);
    int n = 0;
    // Counts the leading rows with a date; reaching the full record count means the list has no
    // gap or empty tail.
    while (n < ZONGHE_TODAY_RECORDS && list[size_t(n)].buyDate >= 1)
        ++n;
    QCOMPARE(n, ZONGHE_TODAY_RECORDS);
    QCOMPARE(list[0].buyDate, 20261211);
    // Strictly falling dates also rule out duplicates.
    for (int r = 1; r < n; ++r)
        QVERIFY(list[size_t(r)].buyDate < list[size_t(r - 1)].buyDate);
    // Each model picks a number that changes with the day, not the cap on every date.
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        std::set<int32_t> counts;
        for (int r = 0; r < n; ++r)
            counts.insert(list[size_t(r)].count[m]);
        QVERIFY2(counts.size() > 10, qPrintable(QString("model %1").arg(m)));
        // The set is sorted, so its last element is the largest count; the size check before it
        // guarantees that there is one.
        QVERIFY2(*counts.rbegin() < ZONGHE_GEGU_MAX, qPrintable(QString("model %1").arg(m)));
    }

    // The newest date, one in the middle and the oldest, whose history is cut at 250 days.
    for (int r : {0, 1, 120, n - 1}) {
        const ZONGHE_XIAOLV_DATA &rec = list[size_t(r)];
        ZONGHE_XIAOLV_DATA req{};
        req.buyDate = rec.buyDate;
        auto blob = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
        QVERIFY(net_ctl(nullptr, CTL_ZONGHE_XIAOLV_HIS, &req, 80, blob.get(), int(sizeof *blob)) >= 0);
        QCOMPARE(blob->key, rec.buyDate);
        // Row r was bought r trading days before the newest, and the buy day counts too: row 0 has
        // 1 day, row 1 has 2 and row 120 has 121, up to the limit.
        QCOMPARE(blob->dayCount, std::min(r + 1, ZONGHE_HIS_DAYS));
        const ZONGHE_XIAOLV_HIS_DAY &last = blob->days[blob->dayCount - 1];
        // The list row repeats the last day of its own history, so for a history that was cut it
        // shows the day of the cut, not the newest date.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&last), 52).toHex(),
                 QByteArray(reinterpret_cast<const char *>(&rec.day), 52).toHex());
        QCOMPARE(blob->days[0].date, rec.buyDate);
        int picked = 0;
        for (int m = 0; m < ZONGHE_MODELS; ++m) {
            QCOMPARE(blob->geguCount[m], rec.count[m]);
            QVERIFY(blob->geguCount[m] >= 0 && blob->geguCount[m] <= ZONGHE_GEGU_MAX);
            picked += blob->geguCount[m];
            for (int s = 0; s < blob->geguCount[m]; ++s) {
                const ZONGHE_XIAOLV_GEGU_DATA &g = blob->gegu[m][s];
                // The key must lie above 10000001, so the index itself is never a pick. The
                // positive buy price keeps the division below defined.
                QVERIFY(g.sid > 10000001 && g.buyPrice > 0);
                // The gain is in percent: bought at 10 and now at 11 gives (11 / 10 - 1) * 100 =
                // 10.
                QCOMPARE(g.sumGain, (g.latest / g.buyPrice - 1.0f) * 100.0f);
            }
        }
        // Without a single pick the loop above would pass without having checked anything.
        QVERIFY(picked > 0);
        // Day 0 is the buy date itself: no gain yet.
        for (int m = 0; m < ZONGHE_MODELS; ++m)
            QCOMPARE(blob->days[0].modelGain[m], 0.0f);
    }
}

// Runs the family's own fetch and cache code on local buffers. They are declared before the
// family, so they are destroyed after it.
void TstInfoallServer::compositeHistoryIsStoredOnlyForItsDate()
{
    std::vector<char> today(size_t(ZONGHE_TODAY_BYTES), 0);
    std::vector<char> pool(size_t(4) * sizeof(ZONGHE_XIAOLV_HIS_DATA), 0);
    ListFamilySpec spec = zonghe_xiaolv_spec();
    // Must match the pool above, which has room for four histories.
    spec.cacheSlots = 4;
    ListFamily family(spec);
    family.attachToday(today.data());
    family.attachPool(pool.data());
    QVERIFY(family.fetchToday() >= 0);
    const auto *list = reinterpret_cast<const ZONGHE_XIAOLV_DATA *>(today.data());
    // The second newest date has a history of two days, which the last check expects back from the
    // cache.
    const int key = list[1].buyDate;
    QVERIFY(family.fetchHis(QString::number(key)) >= 0);
    QCOMPARE(family.cache().count(), 1);
    // A date that is no buy date is refused and stores nothing.
    QVERIFY(family.fetchHis(QStringLiteral("20261213")) < 0);
    QCOMPARE(family.cache().count(), 1);
    auto blob = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    QVERIFY(family.cache().lookup(key, blob.get()));
    QCOMPARE(blob->dayCount, 2);
}

QTEST_GUILESS_MAIN(TstInfoallServer)
#include "tst_infoall_server.moc"
