// The moving-average and volume families on the one list machinery: the exact bytes of their
// history requests, the int32-keyed history store, the today thread's stamp rules, the one lock
// of the power-consumption today table, and their files in the data-file table.
#include "ctl_codes.h"
#include "dat_files.h"
#include "fake_clock.h"
#include "globals.h"
#include "junzhi_family.h"
#include "list_fixture.h"
#include "list_threads.h"
#include "temp_app_dir.h"
#include "view_ids.h"
#include "youxianggonghao_family.h"
#include "yuceliang_family.h"
#include "yuceliangchuanyuenway_family.h"

#include <QtTest>
#include <functional>
#include <memory>
#include <thread>

namespace {

using SpecFn = const ListFamilySpec &(*)();

// A list family with private memory: it copies the spec, builds a ListFamily from that copy and
// attaches zero-filled buffers, so a test starts from an empty today table and an empty history
// pool without touching the global families.
struct Rig {
    ListFamilySpec spec;
    std::unique_ptr<ListFamily> family;
    std::vector<char> today;
    std::vector<char> pool;

    explicit Rig(const ListFamilySpec &s)
        : spec(s), today(size_t(s.todayRecords) * size_t(s.recordSize), 0),
          pool(size_t(MAP_COUNT_MAX) * size_t(s.blobSize), 0)
    {
        family = std::make_unique<ListFamily>(spec);
        family->attachToday(today.data());
        family->attachPool(pool.data());
    }
};

// A blob of the family naming key (text, or its number for an int32 family) whose day 0 has date.
QByteArray blob_of(const ListFamilySpec &s, const QByteArray &key, int32_t date)
{
    // Zero filling matters: a key shorter than its field ends in zero bytes, and the days after
    // the first have no date.
    QByteArray blob(s.blobSize, '\0');
    // An Int32 family starts its blob with the number itself in four bytes, a text family with the
    // digits: the key 10600000 takes 4 bytes in one and 8 in the other.
    if (s.hisKey == HisKeyKind::Int32) {
        const int32_t code = key.toInt();
        memcpy(blob.data(), &code, sizeof code);
    } else {
        memcpy(blob.data(), key.constData(), size_t(key.size()));
    }
    memcpy(blob.data() + s.stampOffset, &date, sizeof date);
    return blob;
}

}  // namespace

// Needed for SpecFn to travel through QVariant, which addColumn and QFETCH use; the macro must
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SpecFn)

class TstVolumeFamilies : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void historyRequestBytes_data();
    void historyRequestBytes();
    void int32HistoryIsStoredUnderTheAnswersCode();
    void todayOutcome_data();
    void todayOutcome();
    void failedRequestWaitsForTheIntervalUnderRuleC_data();
    void failedRequestWaitsForTheIntervalUnderRuleC();
    void powerTableHasOneLock();
    void filesAreMappedWithTheOthers();

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScriptedServer> server;
};

void TstVolumeFamilies::init()
{
    clock = std::make_unique<FakeClock>();
    server = std::make_unique<ScriptedServer>();
    g_update_time_module = 60;
}

void TstVolumeFamilies::cleanup()
{
    // One test makes its family's view the current one; 0 keeps that from leaking into the next
    // test.
    g_nCurrentViewID = 0;
    // The server goes before the clock, the reverse of the order in which init makes them.
    server.reset();
    clock.reset();
}

void TstVolumeFamilies::historyRequestBytes_data()
{
    QTest::addColumn<SpecFn>("specFn");
    QTest::addColumn<QString>("code");       // as the page hands it over
    QTest::addColumn<QByteArray>("key");     // the market key the request must carry
    QTest::addColumn<int32_t>("cachedDate"); // day 0 of the cached blob; 0: nothing cached
    const struct {
        const char *name;
        SpecFn fn;
    } families[] = {{"junzhi", &junzhi_spec},
                    {"yuceliang", &yuceliang_spec},
                    {"youxianggonghao", &youxianggonghao_spec},
                    {"yuceliangchuanyuenway", &yuceliangchuanyuenway_spec}};
    // Each family gets three rows: a full key with nothing cached, a full key with a cached day,
    // and a six-digit index code that must be turned into its market key, 999999 into 10000001.
    for (const auto &f : families) {
        QTest::newRow(qPrintable(QString("%1 uncached").arg(f.name))) << f.fn << "20600001" << QByteArray("20600001") << 0;
        QTest::newRow(qPrintable(QString("%1 cached").arg(f.name))) << f.fn << "10600000" << QByteArray("10600000")
                                                                    << 20261211;
        QTest::newRow(qPrintable(QString("%1 index").arg(f.name))) << f.fn << "999999" << QByteArray("10000001") << 0;
    }
}

void TstVolumeFamilies::historyRequestBytes()
{
    QFETCH(SpecFn, specFn);
    QFETCH(QString, code);
    QFETCH(QByteArray, key);
    QFETCH(int32_t, cachedDate);
    Rig rig(specFn());
    const ListFamilySpec &s = rig.spec;
    if (cachedDate) {
        const QByteArray cached = blob_of(s, key, cachedDate);
        QVERIFY(rig.family->cache().store(key.toInt(), cached.constData()));
    }

    // No answer is scripted: the test is about what goes out, so the return value is not looked
    // at.
    rig.family->fetchHis(code);

    const QList<SentRequest> sent = server->sent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].code, s.hisCode);
    // A request is one record, not a whole blob: zeros, the key at the start and the cached day's
    // date at the stamp offset. It carries 20261211 when that day is cached and 0 when nothing is.
    QByteArray expected(s.recordSize, '\0');
    if (s.hisKey == HisKeyKind::Int32) {
        const int32_t number = key.toInt();
        memcpy(expected.data(), &number, sizeof number);
    } else {
        memcpy(expected.data(), key.constData(), size_t(key.size()));
    }
    memcpy(expected.data() + s.stampOffset, &cachedDate, sizeof cachedDate);
    QCOMPARE(sent[0].request.toHex(), expected.toHex());
}

void TstVolumeFamilies::int32HistoryIsStoredUnderTheAnswersCode()
{
    Rig rig(yuceliangchuanyuenway_spec());
    const ListFamilySpec &s = rig.spec;
    std::vector<char> out(size_t(s.blobSize));

    // An answer for another security than the one asked is dropped.
    server->answer(s.hisCode, blob_of(s, "20000001", 20261211));
    // The answer names 20000001 while 10600000 was asked. The call still returns 0, so the empty
    // cache is the sign that the answer was refused.
    QCOMPARE(rig.family->fetchHis("10600000"), 0);
    QCOMPARE(rig.family->cache().count(), 0);

    server->answer(s.hisCode, blob_of(s, "10600000", 20261211));
    // The six-digit page code 600000 is turned into 10600000, which matches the answer's code, so
    // this one is stored.
    QCOMPARE(rig.family->fetchHis("600000"), 0);
    QCOMPARE(rig.family->cache().count(), 1);
    std::fill(out.begin(), out.end(), 0);
    rig.family->lookupHis("10600000", out.data());
    QCOMPARE(QByteArray(out.data(), s.blobSize), blob_of(s, "10600000", 20261211));
    QCOMPARE(rig.family->dayDate(out.data(), 0), 20261211);
}

void TstVolumeFamilies::todayOutcome_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("rc");
    QTest::addColumn<bool>("stamp");
    QTest::addColumn<bool>("announce");
    QTest::newRow("A success") << int(StampRule::A) << true << 0 << true << true;
    QTest::newRow("A failure") << int(StampRule::A) << true << -6 << false << false;
    // Offline is where the rules part: A and C stamp the time, B does not, and none of them
    // announces. After a failure online only C stamps.
    QTest::newRow("A offline") << int(StampRule::A) << false << 0 << true << false;
    QTest::newRow("B success") << int(StampRule::B) << true << 0 << true << true;
    QTest::newRow("B failure") << int(StampRule::B) << true << -6 << false << false;
    QTest::newRow("B offline") << int(StampRule::B) << false << 0 << false << false;
    QTest::newRow("C success") << int(StampRule::C) << true << 0 << true << true;
    QTest::newRow("C failure") << int(StampRule::C) << true << -6 << true << false;
    QTest::newRow("C offline") << int(StampRule::C) << false << 0 << true << false;
}

void TstVolumeFamilies::todayOutcome()
{
    QFETCH(int, rule);
    QFETCH(bool, online);
    QFETCH(int, rc);
    QFETCH(bool, stamp);
    QFETCH(bool, announce);
    const TodayOutcome o = today_outcome(StampRule(rule), online, rc);
    QCOMPARE(o.stamp, stamp);
    QCOMPARE(o.announce, announce);
}

void TstVolumeFamilies::failedRequestWaitsForTheIntervalUnderRuleC_data()
{
    QTest::addColumn<SpecFn>("specFn");
    QTest::addColumn<qint64>("gap");  // virtual ms between two failed requests
    // Rule B retries after the next 20-second wait; rule C stamped the attempt, and its waits
    // last 120 s.
    QTest::newRow("junzhi, rule B") << SpecFn(&junzhi_spec) << qint64(20000);
    QTest::newRow("youxianggonghao, rule C") << SpecFn(&youxianggonghao_spec) << qint64(120000);
}

void TstVolumeFamilies::failedRequestWaitsForTheIntervalUnderRuleC()
{
    QFETCH(SpecFn, specFn);
    QFETCH(qint64, gap);
    Rig rig(specFn());
    // The today thread asks for its list while its view is the current one, so this has to be set
    // before the thread starts.
    g_nCurrentViewID = rig.spec.viewId;
    // The body is filled with x so that a failed answer copied in by mistake would be seen in the
    // first byte of the table.
    server->answer(rig.spec.todayCode, QByteArray(100, 'x'), -6);
    ListTodayThread thread(*rig.family, nullptr);
    SignalCounter updated(&thread, &ListTodayThread::updateView);
    thread.start();
    thread.wake();
    // The 60 seconds are real time, a limit for the test; the gap compared below is in the fake
    // clock's milliseconds.
    QTRY_VERIFY_WITH_TIMEOUT(server->count(rig.spec.todayCode) >= 2, 60000);
    thread.stop();
    QVERIFY(thread.join(30000));
    const QList<SentRequest> sent = server->sent();
    QCOMPARE(sent[1].at_ms - sent[0].at_ms, gap);
    // A signal sent from the thread may still be queued here; it must be delivered before a count
    // of 0 means anything.
    QCoreApplication::processEvents();
    QCOMPARE(updated.count(), 0);
    // A failed answer never reaches the table.
    QCOMPARE(rig.today[0], '\0');
}

void TstVolumeFamilies::powerTableHasOneLock()
{
    std::vector<char> table(size_t(YOUXIANGGONGHAO_TODAY_BYTES), 0);
    // The global family is used instead of a Rig, because the lock and the fetch function belong
    // to it.
    youxianggonghao_family().attachToday(table.data());
    QByteArray answer(YOUXIANGGONGHAO_TODAY_BYTES, '\0');
    memcpy(answer.data(), "10600000", 8);
    server->answer(CTL_YOUXIANGGONGHAO_TODAY, answer);

    // While another writer holds the lock, the family's own refresh cannot copy in.
    std::unique_lock<std::mutex> held(youxianggonghao_today_lock());
    std::atomic<int> rc{1};
    std::thread writer([&rc] { rc = fetch_youxianggonghao_today(); });
    // Time for the writer to reach the lock. The unchanged rc and table then show that it has
    // neither copied nor returned.
    QTest::qWait(100);
    QCOMPARE(rc.load(), 1);
    QCOMPARE(table[0], '\0');
    // Released before the join: the writer cannot finish while this thread holds the lock.
    held.unlock();
    writer.join();
    QCOMPARE(rc.load(), 0);
    QCOMPARE(QByteArray(table.data(), 8), QByteArray("10600000"));
    // The table is a local vector and the family outlives it, so the pointer is taken back.
    youxianggonghao_family().attachToday(nullptr);
}

void TstVolumeFamilies::filesAreMappedWithTheOthers()
{
    TempAppDir app;
    QCOMPARE(map_all_dat_files(), 0);
    for (const char *key : {"junzhi", "yuceliang", "youxianggonghao", "yuceliangchuanyuenway"})
        QVERIFY2(dat_family_registered(key), key);
    QVERIFY(g_pJunZhiToday && g_pJunZhiHis && g_pyuceliangToday && g_pyuceliangHis);
    QVERIFY(g_pYOUXIANGGONGHAOToday && g_pYOUXIANGGONGHAOHis);
    QVERIFY(g_pyuceliangchuanyuenwayToday && g_pyuceliangchuanyuenwayHis);
    for (ListFamily *f : {&junzhi_family(), &yuceliang_family(), &youxianggonghao_family(),
                          &yuceliangchuanyuenway_family()}) {
        QVERIFY(f->hasToday());
        QVERIFY(f->cache().hasPool());
    }
    QCOMPARE(QFileInfo(app.file("dat/yuceliangchuanyuenway_his.dat")).size(), qint64(15604000));
    QCOMPARE(unmap_all_dat_files(), 0);
    // Unmapping must clear the pointers as well, or pages and families would go on reading memory
    // that is gone.
    QVERIFY(!g_pJunZhiToday && !junzhi_family().hasToday() && !yuceliang_family().cache().hasPool());
}

QTEST_MAIN(TstVolumeFamilies)
#include "tst_volume_families.moc"
