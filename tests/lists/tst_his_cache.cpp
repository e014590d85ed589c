// The history cache and the family's requests: what is stored, under which key, when the cache
// is cleared, and that failed answers never reach the cache or the today table.
#include "ctl_codes.h"
#include "his_cache.h"
#include "jiangenzhengfang_family.h"
#include "list_family.h"
#include "list_fixture.h"
#include "small_cache_family.h"

#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int SLOTS = 3;

// The JiangEnZhengFang family on buffers of its own, with a cache of SLOTS slots.
struct TestFamily : SmallCacheFamily<JIANGENZHENGFANG_HIS_DATA> {
    TestFamily() : SmallCacheFamily(jiangenzhengfang_spec(), SLOTS) {}
};

// Two callers of one family's today request in a fixed order: the first fills half of its
// answer with 'A', the second then fetches a whole answer of 'B', and only after the second has
// stored it does the first fill the rest of its answer. Any later call answers 'C', 'D', ...
struct TwoCallers {
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    bool firstHalfFilled = false;
    bool secondStored = false;
};
TwoCallers g_two;

int two_callers_request(int32_t, const void *, int32_t, void *out, int32_t out_len)
{
    std::unique_lock<std::mutex> lock(g_two.mutex);
    char *bytes = static_cast<char *>(out);
    const int call = g_two.calls++;
    if (call > 0) {
        memset(bytes, 'A' + call, size_t(out_len));
        return 0;
    }
    const size_t half = size_t(out_len / 2);
    memset(bytes, 'A', half);
    g_two.firstHalfFilled = true;
    g_two.changed.notify_all();
    g_two.changed.wait_for(lock, std::chrono::seconds(60), [] { return g_two.secondStored; });
    memset(bytes + half, 'A', size_t(out_len) - half);
    return 0;
}

int32_t stamp_of(const QByteArray &request)
{
    int32_t v;
    memcpy(&v, request.constData() + JIANGENZHENGFANG_STAMP_OFFSET, 4);
    return v;
}

}  // namespace

class TstHisCache : public QObject {
    Q_OBJECT
private slots:
    void keysAreLeadingDigits_data();
    void keysAreLeadingDigits();
    void storesFindsAndClearsWholeWhenFull();
    void sixDigitCodeIsNotAKey();
    void storeTurnsScreenCodeIntoKey();
    void fetchSendsCodeAndCachedStamp();
    void fetchOfflineSendsNothing();
    void failedFetchStoresNothing();
    void answerForAnotherCodeIsNotKept();
    void todayAnswerReachesTableOnlyOnSuccess_data();
    void todayAnswerReachesTableOnlyOnSuccess();
    void unmappedFilesAreSkipped();
    void concurrentTodayFetchesKeepTheNewestAnswer();
};

void TstHisCache::keysAreLeadingDigits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("key");
    QTest::newRow("market key") << QByteArray("10000001") << 10000001;
    QTest::newRow("trailing text") << QByteArray("20000001x5") << 20000001;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("not a number") << QByteArray("abc") << 0;
    QTest::newRow("too large") << QByteArray("99999999999") << 0;
}

void TstHisCache::keysAreLeadingDigits()
{
    QFETCH(QByteArray, text);
    QFETCH(int, key);
    QCOMPARE(HisCache::keyOfText(text.constData(), size_t(text.size())), key);
}

void TstHisCache::storesFindsAndClearsWholeWhenFull()
{
    HisCache cache(16, 3);
    std::vector<char> pool(48, '\x55');  // old bytes of a previous run are never read back
    cache.attachPool(pool.data());
    char out[16] = {};
    QVERIFY(!cache.lookup(10600000, out));

    const char a[16] = "A", b[16] = "B", c[16] = "C", d[16] = "D", b2[16] = "B2";
    QVERIFY(cache.store(10600000, a));
    QVERIFY(cache.store(20000001, b));
    // Below the capacity a cached security overwrites its own slot.
    QVERIFY(cache.store(20000001, b2));
    QCOMPARE(cache.count(), 2);
    QVERIFY(cache.lookup(20000001, out));
    QCOMPARE(QByteArray(out), QByteArray("B2"));
    QVERIFY(!cache.store(0, d));  // keys below 1 are never entered
    QVERIFY(cache.store(30159949, c));
    QCOMPARE(cache.count(), 3);

    // The cache is full: the next store of anything, a cached one too, clears it whole and
    // then takes slot 0.
    QVERIFY(cache.store(10600000, d));
    QCOMPARE(cache.count(), 1);
    QVERIFY(!cache.lookup(20000001, out));
    QVERIFY(!cache.lookup(30159949, out));
    QVERIFY(cache.lookup(10600000, out));
    QCOMPARE(QByteArray(out), QByteArray("D"));
    QCOMPARE(QByteArray(pool.data() + 16, 32), QByteArray(32, '\0'));
}

void TstHisCache::sixDigitCodeIsNotAKey()
{
    TestFamily t;
    const JIANGENZHENGFANG_HIS_DATA h = make_his("10000001", 5, 20260101);
    QCOMPARE(t.family.storeHis("10000001", &h), 0);
    QCOMPARE(t.lookup("999999")->days[0].date, 0);
    QCOMPARE(t.lookup("10000001")->days[0].date, 20260101);
}

void TstHisCache::storeTurnsScreenCodeIntoKey()
{
    TestFamily t;
    const JIANGENZHENGFANG_HIS_DATA h = make_his("10000001", 5, 20260101);
    QString code = QStringLiteral("999999");
    QCOMPARE(t.family.storeHis(code, &h), 0);
    QCOMPARE(code, QStringLiteral("999999"));
    QCOMPARE(t.lookup("10000001")->days[0].date, 20260101);
    QCOMPARE(t.family.storeHis("600000", nullptr), -1);
    QCOMPARE(t.family.storeHis("abc", &h), 0);
    QCOMPARE(t.family.cache().count(), 1);
}

void TstHisCache::fetchSendsCodeAndCachedStamp()
{
    TestFamily t;
    ScriptedServer server;
    server.answer(CTL_JIANGENZHENGFANG_HIS, bytes_of(make_his("10000001", 10, 20261214)));

    // A screen code is asked for by its market key; the caller's text stays as it was.
    QString code = QStringLiteral("999999");
    QCOMPARE(t.family.fetchHis(code), 0);
    QCOMPARE(code, QStringLiteral("999999"));
    QCOMPARE(t.family.fetchHis("10000001"), 0);

    const QList<SentRequest> sent = server.sent();
    QCOMPARE(sent.size(), 2);
    for (const SentRequest &r : sent) {
        QCOMPARE(r.code, int32_t(CTL_JIANGENZHENGFANG_HIS));
        QCOMPARE(r.request.size(), 92);
        QCOMPARE(r.request.left(9), QByteArray("10000001\0", 9));
        // Nothing but the code and the stamp is sent.
        QByteArray rest = r.request;
        memset(rest.data(), 0, 8);
        memset(rest.data() + JIANGENZHENGFANG_STAMP_OFFSET, 0, 4);
        QCOMPARE(rest, QByteArray(92, '\0'));
    }
    QCOMPARE(stamp_of(sent[0].request), 0);
    QCOMPARE(stamp_of(sent[1].request), 20261214);
    QCOMPARE(t.family.cache().count(), 1);
    QCOMPARE(t.lookup("10000001")->days[9].date, 20261214 - 9);
}

void TstHisCache::fetchOfflineSendsNothing()
{
    TestFamily t;
    ScriptedServer server;
    server.setOnline(false);
    QCOMPARE(t.family.fetchHis("10600000"), -1);
    QVERIFY(server.sent().isEmpty());
    QCOMPARE(t.family.cache().count(), 0);
}

void TstHisCache::failedFetchStoresNothing()
{
    TestFamily t;
    ScriptedServer server;
    const JIANGENZHENGFANG_HIS_DATA old = make_his("10600000", 3, 20261201);
    t.family.storeHis("10600000", &old);
    // Fill the cache, so that a store would clear it.
    for (const char *k : {"20000001", "30159949"}) {
        const JIANGENZHENGFANG_HIS_DATA h = make_his(k, 3, 20261201);
        t.family.storeHis(k, &h);
    }
    // The failed answer carries a whole blob for a new security and for the cached one.
    server.answer(CTL_JIANGENZHENGFANG_HIS, bytes_of(make_his("10600001", 9, 20261214)), -6);
    QCOMPARE(t.family.fetchHis("10600001"), -6);
    server.answer(CTL_JIANGENZHENGFANG_HIS, bytes_of(make_his("10600000", 9, 20261214)), -10);
    QCOMPARE(t.family.fetchHis("10600000"), -10);

    QCOMPARE(t.family.cache().count(), SLOTS);
    QCOMPARE(t.lookup("10600001")->days[0].date, 0);
    QCOMPARE(t.lookup("10600000")->days[0].date, 20261201);
    QCOMPARE(t.lookup("10600000")->days[3].date, 0);
}

void TstHisCache::answerForAnotherCodeIsNotKept()
{
    TestFamily t;
    ScriptedServer server;
    server.answer(CTL_JIANGENZHENGFANG_HIS, bytes_of(make_his("20000002", 9, 20261214)));
    QCOMPARE(t.family.fetchHis("20000001"), 0);
    QCOMPARE(t.family.cache().count(), 0);
    QCOMPARE(t.lookup("20000002")->days[0].date, 0);
    QCOMPARE(t.lookup("20000001")->days[0].date, 0);
}

void TstHisCache::todayAnswerReachesTableOnlyOnSuccess_data()
{
    QTest::addColumn<int>("rc");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("success") << 0 << true;
    QTest::newRow("failure") << -9 << false;
    QTest::newRow("short answer") << -10 << false;
    QTest::newRow("timeout") << -6 << false;
}

void TstHisCache::todayAnswerReachesTableOnlyOnSuccess()
{
    QFETCH(int, rc);
    QFETCH(bool, replaced);
    TestFamily t;
    ScriptedServer server;
    const std::vector<JIANGENZHENGFANG_DATA> before{make_today("10000001", 3300.f, 360.f, 1, 20261211),
                                                    make_today("10600000", 9.5f, 355.f, 4, 20261211)};
    const QByteArray oldTable = bytes_of_table(before);
    memcpy(t.today.data(), oldTable.constData(), size_t(oldTable.size()));
    // A failing answer that half-overwrote its buffer.
    QByteArray answer = bytes_of_table({make_today("20000001", 12.f, 400.f, 2, 20261214)});
    if (!replaced)
        answer.truncate(answer.size() / 2);
    server.answer(CTL_JIANGENZHENGFANG_TODAY, answer, rc);

    QCOMPARE(t.family.fetchToday(), rc);
    const QList<SentRequest> sent = server.sent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].request, oldTable.left(92));  // record 0 of the table is the request
    std::vector<char> copy(JIANGENZHENGFANG_TODAY_BYTES);
    QVERIFY(t.family.copyToday(copy.data()));
    const QByteArray now(copy.data(), int(copy.size()));
    if (replaced)
        QCOMPARE(now, bytes_of_table({make_today("20000001", 12.f, 400.f, 2, 20261214)}));
    else
        QCOMPARE(now, oldTable);
}

void TstHisCache::unmappedFilesAreSkipped()
{
    ListFamily family(jiangenzhengfang_spec());  // nothing attached
    ScriptedServer server;
    server.answer(CTL_JIANGENZHENGFANG_TODAY, QByteArray(JIANGENZHENGFANG_TODAY_BYTES, 'x'));
    QCOMPARE(family.fetchToday(), LIST_ERR_NOT_MAPPED);
    QVERIFY(server.sent().isEmpty());
    const JIANGENZHENGFANG_HIS_DATA h = make_his("10600000", 3, 20261201);
    QCOMPARE(family.storeHis("10600000", &h), 0);
    QCOMPARE(family.cache().count(), 0);
    std::vector<char> copy(16);
    QVERIFY(!family.copyToday(copy.data()));
}

void TstHisCache::concurrentTodayFetchesKeepTheNewestAnswer()
{
    TestFamily t;
    set_list_request(&two_callers_request);
    auto table = [&t] {
        std::vector<char> copy(size_t(t.family.todayBytes()));
        t.family.copyToday(copy.data());
        return QByteArray(copy.data(), int(copy.size()));
    };
    int firstRc = -1;
    std::thread first([&t, &firstRc] { firstRc = t.family.fetchToday(); });
    bool started;
    {
        std::unique_lock<std::mutex> lock(g_two.mutex);
        started = g_two.changed.wait_for(lock, std::chrono::seconds(60), [] { return g_two.firstHalfFilled; });
    }
    const int secondRc = started ? t.family.fetchToday() : -1;
    const QByteArray afterSecond = table();
    {
        std::lock_guard<std::mutex> lock(g_two.mutex);
        g_two.secondStored = true;
        g_two.changed.notify_all();
    }
    first.join();
    QVERIFY(started);
    QCOMPARE(secondRc, 0);
    QCOMPARE(firstRc, 0);
    QCOMPARE(afterSecond, QByteArray(t.family.todayBytes(), 'B'));
    // The first request's answer landed last, but the second was sent after it.
    QCOMPARE(table(), QByteArray(t.family.todayBytes(), 'B'));
    const int thirdRc = t.family.fetchToday();
    set_list_request(nullptr);
    QCOMPARE(thirdRc, 0);
    QCOMPARE(table(), QByteArray(t.family.todayBytes(), 'C'));
}

QTEST_GUILESS_MAIN(TstHisCache)
#include "tst_his_cache.moc"
