// The ShiJianMiDu history cache as its outside callers use it: the store contract the chart
// feed relies on, and a store from another thread while the family's own history thread
// fetches and the GUI thread looks up.
#include "ctl_codes.h"
#include "fake_clock.h"
#include "globals.h"
#include "list_fixture.h"
#include "shijianmidu_family.h"
#include "view_ids.h"

#include <QtTest>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// A history whose every day carries the same date, so a copy torn between two versions shows.
SHIJIANMIDU_HIS_DATA make_blob(const char *key, int32_t date, int days = LIST_HIS_DAYS)
{
    // Density and price are derived from the date: 20261211 gives 11 and 211. Parts of two
    // versions in one copy therefore disagree with each other. `days` must not exceed the length
    // of the array.
    SHIJIANMIDU_HIS_DATA h;
    memset(&h, 0, sizeof h);
    strncpy(h.code, key, sizeof h.code - 1);
    for (int i = 0; i < days; ++i) {
        h.days[i].date = date;
        h.days[i].day_density = date % 100;
        h.days[i].price = float(date % 1000);
    }
    return h;
}

// The result is zeroed before the call, so the tests read date 0 as "not cached".
SHIJIANMIDU_HIS_DATA lookup(const char *code)
{
    SHIJIANMIDU_HIS_DATA out;
    memset(&out, 0, sizeof out);
    lookup_shijianmidu_his(code, &out);
    return out;
}

}  // namespace

class TstShiJianMiDuCache : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storeContract_data();
    void storeContract();
    void sameCodeTwiceUsesOneSlot();
    void storeAfterAThousandCodesClearsAll();
    void fetchUsesMarketKeyAndStamp();
    void storeFromAnotherThreadWhilePageReads();

private:
    std::vector<char> today = std::vector<char>(size_t(SHIJIANMIDU_TODAY_BYTES), 0);
    std::vector<char> pool = std::vector<char>(size_t(MAP_COUNT_MAX) * sizeof(SHIJIANMIDU_HIS_DATA), 0);
};

// Gives each test an empty cache on the same memory, so the counts below start from 0.
void TstShiJianMiDuCache::init()
{
    shijianmidu_family().attachToday(today.data());
    shijianmidu_family().attachPool(pool.data());  // also empties the index
}

void TstShiJianMiDuCache::cleanup()
{
    shijianmidu_family().attachToday(nullptr);
    shijianmidu_family().attachPool(nullptr);
}

void TstShiJianMiDuCache::storeContract_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("nullBlob");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QByteArray>("foundUnder");  // empty: nothing stored
    QTest::newRow("null blob") << "10000001" << true << -1 << QByteArray();
    QTest::newRow("feed's numeric key") << "10000001" << false << 0 << QByteArray("10000001");
    QTest::newRow("index screen code") << "999999" << false << 0 << QByteArray("10000001");
    QTest::newRow("stock screen code") << "600000" << false << 0 << QByteArray("10600000");
    // Codes that give no usable key are dropped quietly: the call still returns 0, so the caller
    // learns nothing of it. Just the null blob returns -1.
    QTest::newRow("zero") << "0" << false << 0 << QByteArray();
    QTest::newRow("not a number") << "abc" << false << 0 << QByteArray();
    QTest::newRow("negative") << "-10600000" << false << 0 << QByteArray();
    QTest::newRow("empty") << "" << false << 0 << QByteArray();
}

void TstShiJianMiDuCache::storeContract()
{
    QFETCH(QString, code);
    QFETCH(bool, nullBlob);
    QFETCH(int, rc);
    QFETCH(QByteArray, foundUnder);
    // The blob carries 10000001 in each row of data, even where 10600000 is expected. The key must
    // therefore come from the code argument, not from the blob's own field.
    const SHIJIANMIDU_HIS_DATA blob = make_blob("10000001", 20261211);
    const QString before = code;
    QCOMPARE(store_shijianmidu_his(code, nullBlob ? nullptr : &blob), rc);
    QCOMPARE(code, before);  // taken by value: the caller's text stays
    QCOMPARE(shijianmidu_family().cache().count(), foundUnder.isEmpty() ? 0 : 1);
    if (!foundUnder.isEmpty()) {
        // Day 299 is the last one, so the check covers the full length of the copy.
        QCOMPARE(lookup(foundUnder.constData()).days[299].date, 20261211);
        // A screen code is never a key of its own.
        QCOMPARE(lookup(before.toLatin1().constData()).days[0].date, before == foundUnder ? 20261211 : 0);
    }
}

void TstShiJianMiDuCache::sameCodeTwiceUsesOneSlot()
{
    const SHIJIANMIDU_HIS_DATA first = make_blob("10600000", 20261210);
    const SHIJIANMIDU_HIS_DATA second = make_blob("10600000", 20261211);
    QCOMPARE(store_shijianmidu_his("10600000", &first), 0);
    // The screen code 600000 becomes the key 10600000, the one stored just before, so this call
    // replaces that entry instead of adding one.
    QCOMPARE(store_shijianmidu_his("600000", &second), 0);
    QCOMPARE(shijianmidu_family().cache().count(), 1);
    QCOMPARE(lookup("10600000").days[0].date, 20261211);
    // The second copy went over the first one's slot.
    QCOMPARE(memcmp(pool.data(), &second, sizeof second), 0);
}

void TstShiJianMiDuCache::storeAfterAThousandCodesClearsAll()
{
    for (int i = 0; i < MAP_COUNT_MAX; ++i) {
        const QByteArray key = QByteArray::number(20000001 + i);
        const SHIJIANMIDU_HIS_DATA blob = make_blob(key.constData(), 20260101 + i % 28);
        QCOMPARE(store_shijianmidu_his(QString::fromLatin1(key), &blob), 0);
    }
    QCOMPARE(shijianmidu_family().cache().count(), MAP_COUNT_MAX);
    // This key was stored at i = 998, and 998 % 28 is 18, so its date is 20260119.
    QCOMPARE(lookup("20000999").days[0].date, 20260101 + 998 % 28);

    // The next store of any code, a cached one too, clears everything first.
    const SHIJIANMIDU_HIS_DATA again = make_blob("20000005", 20261211);
    QCOMPARE(store_shijianmidu_his("20000005", &again), 0);
    QCOMPARE(shijianmidu_family().cache().count(), 1);
    QCOMPARE(lookup("20000001").days[0].date, 0);
    QCOMPARE(lookup("20000005").days[0].date, 20261211);
    QCOMPARE(memcmp(pool.data(), &again, sizeof again), 0);  // slot 0
    // The loop had filled all the slots, so zeros in slot 1 show that clearing wipes the stored
    // bytes and not just the index.
    QCOMPARE(QByteArray(pool.data() + sizeof again, 64), QByteArray(64, '\0'));
}

void TstShiJianMiDuCache::fetchUsesMarketKeyAndStamp()
{
    ScriptedServer server;
    server.answer(CTL_SHIJIANMIDU_HIS, bytes_of(make_blob("10000001", 20261211)));
    QString sid = QStringLiteral("999999");
    QCOMPARE(fetch_shijianmidu_his(sid), 0);
    // The first fetch finds nothing cached and sends stamp 0. Its answer is stored, so the second
    // sends the cached date, 20261211.
    QCOMPARE(fetch_shijianmidu_his(sid), 0);
    QCOMPARE(sid, QStringLiteral("999999"));
    const QList<SentRequest> sent = server.sent();
    QCOMPARE(sent.size(), 2);
    int32_t stamps[2];
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(sent[i].code, int32_t(CTL_SHIJIANMIDU_HIS));
        QCOMPARE(sent[i].request.size(), 72);
        // The length is given so that the zero byte after the eight digits is compared too.
        QCOMPARE(sent[i].request.left(9), QByteArray("10000001\0", 9));
        // Copied bytewise, because the offset within the request need not be aligned for an
        // int32_t.
        memcpy(&stamps[i], sent[i].request.constData() + SHIJIANMIDU_STAMP_OFFSET, 4);
    }
    QCOMPARE(stamps[0], 0);
    QCOMPARE(stamps[1], 20261211);
}

void TstShiJianMiDuCache::storeFromAnotherThreadWhilePageReads()
{
    FakeClock clock;
    ScriptedServer server;
    server.answer(CTL_SHIJIANMIDU_HIS, bytes_of(make_blob("10600000", 20261211)));
    // Set before the history thread starts and put back to 0 after it has been joined.
    g_nCurrentViewID = VIEW_SHIJIANMIDU;
    ShiJianMiDuThread_HIS his(nullptr);
    SignalCounter updated(&his, &ListHisThread::updateView_HIS);
    his.setSid("10600000");
    his.start();

    // The chart feed's thread: two versions of one security, over and over, and new codes.
    std::atomic<bool> done{false};
    std::atomic<int> stores{0};
    std::thread feed([&] {
        // The two versions differ in the date, 20261101 against 20261202, and so in the density, 1
        // against 2. A copy made of both gives itself away.
        const SHIJIANMIDU_HIS_DATA a = make_blob("10000001", 20261101);
        const SHIJIANMIDU_HIS_DATA b = make_blob("10000001", 20261202);
        for (int n = 0; !done.load(); ++n) {
            store_shijianmidu_his(QStringLiteral("10000001"), n % 2 ? &a : &b);
            const SHIJIANMIDU_HIS_DATA other = make_blob("20000001", 20260101 + n % 28);
            // The codes repeat after 50, so with the two fixed keys the cache holds at most 52
            // entries. It never gets full, and no clearing can remove the 10600000 that the loop
            // below looks up after each pass.
            store_shijianmidu_his(QString::number(20000001 + n % 50), &other);
            stores.fetch_add(1);
        }
    });

    // The GUI thread: a history pass now and then, lookups all the time; no copy is ever torn.
    int torn = 0, passes = 0;
    while (passes < 20) {
        his.wake();
        // The counter runs on over the passes. Waiting for each signal before the next wake keeps
        // wakes from falling together, which the final count of 20 requests relies on.
        QVERIFY(updated.waitFor(passes + 1, 60000));
        ++passes;
        for (int k = 0; k < 50; ++k) {
            const SHIJIANMIDU_HIS_DATA seen = lookup("10000001");
            const int32_t d0 = seen.days[0].date;
            // Date 0 means that the feed has not stored this key yet, which is not a tear.
            // Otherwise the first day is compared with the last day's date and the middle day's
            // density.
            if (d0 != 0 && (seen.days[299].date != d0 || seen.days[150].day_density != d0 % 100))
                ++torn;
        }
        const SHIJIANMIDU_HIS_DATA own = lookup("10600000");
        QCOMPARE(own.days[299].date, 20261211);
    }
    // The feed thread works on local variables by reference, so it has to be told to end and be
    // joined before they go.
    done = true;
    feed.join();
    his.stop();
    QVERIFY(his.join(30000));
    g_nCurrentViewID = 0;
    QCOMPARE(torn, 0);
    // Shows that the feed did store something, as no torn copy would mean little without a writer.
    QVERIFY(stores.load() > 0);
    QCOMPARE(server.count(CTL_SHIJIANMIDU_HIS), 20);
}

// No widgets are used here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TstShiJianMiDuCache)
#include "tst_shijianmidu_cache.moc"
