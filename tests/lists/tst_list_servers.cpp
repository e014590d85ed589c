// The list families' requests end to end: net_ctl to a real hubserver. For every family the
// today table covers the market, day 0 of a history is the security's today record, and a
// second fetch sends the cached stamp; then what each family's values must satisfy.
#include "ctl_codes.h"
#include "globals.h"
#include "hub_process.h"
#include "ka4_family.h"
#include "ka4_scans.h"
#include "shijianmidu_family.h"
#include "teyishuzi_family.h"
#include "sid_map.h"
#include "wirehub.h"
#include "yuceliangchuanyuenway_family.h"

#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The family pointer is borrowed from the accessor that returns it by reference. The tests expect
// fetch to give 0 on success and a negative number for a refused security.
struct FamilyCase {
    ListFamily *family;
    std::function<int(QString)> fetch;
};

QHash<QString, FamilyCase> families()
{
    return {
        {"shijianmidu", {&shijianmidu_family(), fetch_shijianmidu_his}},
        {"4ka", {&ka4_family(), fetch_4ka_his}},
        {"teyishuzi", {&teyishuzi_family(), fetch_teyishuzi_his}},
    };
}

// Stands in for the memory a family writes into. The family objects outlive a test, so the tests
// attach nullptr at their end, before these vectors are freed.
struct Mapped {
    std::vector<char> today, pool;
    // The zero fill matters: an unused record then begins with a zero byte, which is where count()
    // stops. The pool holds cacheSlots histories of blobSize bytes each.
    explicit Mapped(ListFamily &f)
        : today(size_t(f.todayBytes()), 0), pool(size_t(f.spec().cacheSlots) * size_t(f.spec().blobSize), 0)
    {
        f.attachToday(today.data());
        f.attachPool(pool.data());
    }
    // Index of the today record of key; -1 when missing.
    int find(const ListFamily &f, const char *key) const
    {
        // The code is NUL-terminated text at the start of a record, so an unused slot compares as
        // an empty string and matches no real key.
        for (int i = 0; i < LIST_TODAY_RECORDS; ++i)
            if (!strcmp(today.data() + size_t(i) * size_t(f.spec().recordSize), key))
                return i;
        return -1;
    }
    int count(const ListFamily &f) const
    {
        int n = 0;
        // Records are packed from the front, so the first empty code ends the table. The bound is
        // tested before the byte is read, and a full table gives LIST_TODAY_RECORDS.
        while (n < LIST_TODAY_RECORDS && today[size_t(n) * size_t(f.spec().recordSize)])
            ++n;
        return n;
    }
};

}  // namespace

// One hub and one connection serve all the tests, while each test attaches buffers of its own to
// the shared family objects.
class TstListServers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void todayAndHistoryAgree_data();
    void todayAndHistoryAgree();
    void shijianmiduValues();
    void ka4FlagsAndValues();
    void teyishuziLimitsFollowCloses();
    void volumeZoneCountsAreOffsetByOne();

private:
    std::unique_ptr<HubProcess> hub;
    ClientHandle *handle = nullptr;
};

void TstListServers::initTestCase()
{
    // The date set here is the one todayAndHistoryAgree expects in record 0.
    hub = std::make_unique<HubProcess>(QStringList{"--seed", "7"}, QByteArray("[market]\ntoday=20261211\n"));
    QVERIFY(hub->started());
    QCOMPARE(init_wirehub(), 0);
    QCOMPARE(ir_open_not_init(&handle, "127.0.0.1", hub->port(), 7, nullptr, 0), 0);
    // The fetch calls take no handle, so the open one is published here before the first test
    // runs.
    g_pclient_handle = handle;
}

void TstListServers::cleanupTestCase()
{
    // Cleared before the close so that the global never points at a closed handle. QtTest also
    // runs this function when initTestCase fails, hence the null test that follows.
    g_pclient_handle = nullptr;
    if (handle)
        ir_close_not_unint(handle);
    uninit_wirehub();
}

void TstListServers::todayAndHistoryAgree_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : families().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TstListServers::todayAndHistoryAgree()
{
    QFETCH(QString, name);
    const FamilyCase c = families().value(name);
    ListFamily &f = *c.family;
    const ListFamilySpec &s = f.spec();
    Mapped m(f);
    QCOMPARE(f.fetchToday(), 0);
    const int n = m.count(f);
    QVERIFY2(n > 6500, qPrintable(QString::number(n)));
    QCOMPARE(QByteArray(m.today.data()), QByteArray("10000001"));
    int32_t date;
    // Copied bytewise because an offset into a char buffer need not be aligned for an int32_t.
    memcpy(&date, m.today.data() + s.stampOffset, 4);
    QCOMPARE(date, 20261211);

    QCOMPARE(c.fetch("600000"), 0);
    std::vector<char> his(size_t(s.blobSize), 0);
    f.lookupHis("10600000", his.data());
    QCOMPARE(QByteArray(his.data()), QByteArray("10600000"));
    const int at = m.find(f, "10600000");
    QVERIFY(at >= 0);
    // A today record is a code and one day; a history is a code and LIST_HIS_DAYS days, newest
    // first. Past the code, both therefore start with the same day. The explicit length makes
    // QByteArray compare zero bytes too instead of stopping at the first.
    const int dayBytes = s.recordSize - LIST_CODE_BYTES;
    QCOMPARE(QByteArray(his.data() + LIST_CODE_BYTES, dayBytes),
             QByteArray(m.today.data() + size_t(at) * size_t(s.recordSize) + LIST_CODE_BYTES, dayBytes));
    for (int d = 1; d < LIST_HIS_DAYS; ++d)
        QVERIFY(f.dayDate(his.data(), d) < f.dayDate(his.data(), d - 1));

    // The second fetch sends the cached stamp and gets the same history again.
    QCOMPARE(c.fetch("10600000"), 0);
    std::vector<char> again(size_t(s.blobSize), 0);
    f.lookupHis("10600000", again.data());
    QVERIFY(his == again);
    // "600000" and "10600000" name one security, so the two fetches must share a single cache
    // entry.
    QCOMPARE(f.cache().count(), 1);
    // An unknown security is refused and stores nothing.
    QVERIFY(c.fetch("10699999") < 0);
    QCOMPARE(f.cache().count(), 1);
    f.attachToday(nullptr);
    f.attachPool(nullptr);
}

void TstListServers::shijianmiduValues()
{
    ListFamily &f = shijianmidu_family();
    Mapped m(f);
    QCOMPARE(f.fetchToday(), 0);
    const auto *recs = reinterpret_cast<const SHIJIANMIDU_DATA *>(m.today.data());
    for (int i = 0; i < m.count(f); ++i) {
        const SHIJIANMIDU_HIS_DAY &d = recs[i].day;
        // Wider windows count at least as many days, and the day itself always counts.
        QVERIFY(1 <= d.day_density && d.day_density <= 5);
        QVERIFY(d.day_density <= d.week_density && d.week_density <= d.month_density);
        QVERIFY(d.month_density <= d.quarter_density && d.quarter_density <= d.year_density);
        QVERIFY(d.year_density <= d.total_density);
        QVERIFY(d.low <= d.price && d.price <= d.high);
    }
    f.attachToday(nullptr);
    f.attachPool(nullptr);
}

void TstListServers::ka4FlagsAndValues()
{
    ListFamily &f = ka4_family();
    Mapped m(f);
    QCOMPARE(f.fetchToday(), 0);
    const auto *recs = reinterpret_cast<const KA4_DATA *>(m.today.data());
    // The sets gather values over the whole market. Comparing them for equality later fails both
    // on an unexpected value and on an expected one that never occurs.
    QSet<int> flags, events;
    int below = 0;
    for (int i = 0; i < m.count(f); ++i) {
        const KA4_HIS_DAY &d = recs[i].day;
        for (int8_t v : {d.f1, d.f2, d.f3, d.f4})
            flags.insert(v);
        for (int8_t v : {d.yin_red, d.add_point, d.turn_point, d.accel_zone})
            events.insert(v);
        // Each comparison adds 0 or 1, so below counts values under -999 and not records.
        for (float v : {d.KA1, d.KA2, d.KA3, d.KA4})
            below += v < -999.0f;
        QVERIFY(d.ref_price > 0.0f);
    }
    QCOMPARE(flags, (QSet<int>{2, 1, -2, 0}));
    QCOMPARE(events, (QSet<int>{1, -1, 0}));
    QVERIFY(below >= 1);
    // -2 travels as the byte 0xFE.
    for (int i = 0; i < m.count(f); ++i) {
        if (recs[i].day.f4 == -2) {
            // Reads the raw byte, not the struct member, which pins f4 to offset 51 of the record.
            // As an unsigned byte -2 is 256 - 2 = 254, or 0xFE.
            QCOMPARE(uint8_t(m.today[size_t(i) * sizeof(KA4_DATA) + 51]), uint8_t(0xFE));
            break;
        }
    }
    // Every stage the history table names turns up in a narrow and in a wide security.
    for (const char *code : {"600000", "300001"}) {
        QCOMPARE(fetch_4ka_his(code), 0);
        KA4_HIS_DATA his;
        memset(&his, 0, sizeof his);
        // The cache is looked up by the eight-character code, while the fetch and ka4_day_state
        // take the six-digit one.
        lookup_4ka_his(qPrintable(sid6_to_sid8(code)), &his);
        QSet<int> states;
        for (int i = 0; i < LIST_HIS_DAYS; ++i)
            states.insert(ka4_day_state(code, i, his.days));
        QVERIFY2(states.contains(1) && states.contains(2) && states.contains(3) && states.contains(5) &&
                     states.contains(6),
                 code);
    }
    f.attachToday(nullptr);
    f.attachPool(nullptr);
}

void TstListServers::teyishuziLimitsFollowCloses()
{
    ListFamily &f = teyishuzi_family();
    Mapped m(f);
    // Only the history is fetched here; the today table stays zero.
    QCOMPARE(fetch_teyishuzi_his("300001"), 0);
    TEYISHUZI_HIS_DATA his;
    memset(&his, 0, sizeof his);
    lookup_teyishuzi_his("20300001", &his);
    QCOMPARE(QByteArray(his.code), QByteArray("20300001"));
    // A reference into his: the second lookup overwrites what it shows, so the Shanghai check
    // reads his.days[0] afresh.
    const auto &today = his.days[0];
    QVERIFY(today.limit_up > today.limit_down);
    // ChiNext moves 20% either way from the previous close; a Shanghai stock 10%.
    const double mid = (double(today.limit_up) + double(today.limit_down)) / 2;
    // The midpoint of the limits recovers the previous close. A close of 10 gives limits 12 and 8,
    // midpoint 10 and ratio 1.2; at 10% they are 11 and 9, ratio 1.1. The tolerance absorbs
    // rounding of the limits.
    QVERIFY(qAbs(double(today.limit_up) / mid - 1.2) < 0.01);
    QCOMPARE(fetch_teyishuzi_his("600000"), 0);
    lookup_teyishuzi_his("10600000", &his);
    const double mid2 = (double(his.days[0].limit_up) + double(his.days[0].limit_down)) / 2;
    QVERIFY(qAbs(double(his.days[0].limit_up) / mid2 - 1.1) < 0.01);
    f.attachToday(nullptr);
    f.attachPool(nullptr);
}

void TstListServers::volumeZoneCountsAreOffsetByOne()
{
    ListFamily &f = yuceliangchuanyuenway_family();
    Mapped m(f);
    QCOMPARE(f.fetchToday(), 0);
    const auto *recs = reinterpret_cast<const YUCELIANGCHUANYUENWAY_DATA *>(m.today.data());
    QSet<int> codes;
    int n = 0;
    // The code is a number in this family, so the end is the first code below 1. count() tests a
    // single byte, and a number such as 600064 (0x92800) has a zero low byte.
    for (; n < LIST_TODAY_RECORDS && recs[n].code >= 1; ++n) {
        for (const YUCELIANGCHUANYUENWAY_PERIOD &p : recs[n].day.period) {
            // A run of k blocks travels as k + 1 and the page shows k: a run is never empty.
            for (int32_t v : {p.vma5, p.vma60, p.count}) {
                // Runs of one and three blocks arrive as 2 and 4, or -2 and -4 the other way. A 1
                // or -1 would mean a run of no blocks, while 0 marks a cell without a value.
                QVERIFY2(v != 1 && v != -1, qPrintable(QString::number(recs[n].code)));
                codes.insert(v);
            }
        }
    }
    QVERIFY(n > 6000);
    // Rises and falls of several lengths, and cells with no value.
    for (int v : {0, 2, -2, 3, -3, 4, -4})
        QVERIFY2(codes.contains(v), qPrintable(QString::number(v)));
    f.attachToday(nullptr);
    f.attachPool(nullptr);
}

// Supplies a main() that needs no display. The .moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstListServers)
#include "tst_list_servers.moc"
