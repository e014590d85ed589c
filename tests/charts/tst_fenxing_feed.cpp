// The fractal batch feed: answers checked item by item before anything is copied, the stamps of
// the request, the exchange against a real hubserver (all five caches, then only what is new),
// and the thread's timing on a virtual clock.
#include "chart_fixture.h"
#include "ctl_codes.h"
#include "dayline_cache.h"
#include "fake_clock.h"
#include "fenshi_cache.h"
#include "fenxing_feed.h"
#include "fenxing_thread.h"
#include "globals.h"
#include "hub_link.h"
#include "hub_process.h"
#include "jiangenzhengfang_family.h"
#include "list_fixture.h"
#include "shijianmidu_family.h"
#include "view_ids.h"

#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Dates are plain yyyymmdd integers, so DAY - 1 and DAY - 7 are valid dates only because they stay
// within the month: 20261213 and 20261207.
constexpr int32_t DAY = 20261214;
constexpr int32_t KEY_A = 10600000;  // "600000"
// The key is normally a market digit and a 0 before the six digits, as in KEY_A. "999999" does not
// follow this, so code that derives one from the other must treat it apart.
constexpr int32_t KEY_B = 10000001;  // "999999"

// An answer of one item per key, each with every payload, laid out as the server does.
struct AnswerBuilder {
    QByteArray head = QByteArray(int(sizeof(ZONGHE_HEAD)), '\0');
    std::vector<ZONGHE_ITEM> items;
    QByteArray payloads;

    // The items are all created first because the payloads start after the last of them: base
    // depends on their number. The second loop then fills in lengths and offsets, both counted in
    // bytes, with offsets measured from the start of the answer.
    explicit AnswerBuilder(const std::vector<int32_t> &keys)
    {
        for (int32_t key : keys) {
            ZONGHE_ITEM item;
            std::memset(&item, 0, sizeof item);
            item.nsid = key;
            items.push_back(item);
        }
        const int base = int(sizeof(ZONGHE_HEAD) + items.size() * sizeof(ZONGHE_ITEM));
        for (ZONGHE_ITEM &item : items) {
            // The remainder turns 10600000 into 600000, but would turn KEY_B into 1, so its code
            // is given outright.
            const int code6 = item.nsid == KEY_B ? 999999 : item.nsid % 1000000;
            const FENSHI_DATA n = make_fenshi(code6, DAY, 20, 10.0f);
            const FENSHI_DATA y = make_fenshi(code6, DAY - 1, 240, 9.0f);
            // Only the date of the first day is set, which is the one field held() reads from a
            // history.
            JIANGENZHENGFANG_HIS_DATA gann;
            std::memset(&gann, 0, sizeof gann);
            gann.days[0].date = DAY;
            SHIJIANMIDU_HIS_DATA midu;
            std::memset(&midu, 0, sizeof midu);
            midu.days[0].date = DAY;
            const DAYLINE_BLOCK line = make_dayline(item.nsid, 30, DAY - 1);
            // The position in this array is the index into the item's parts, so the order must
            // match the ZONGHE_ constants the tests use to pick a part.
            const QByteArray parts[5] = {bytes_of_record(n), bytes_of_record(y), bytes_of_record(midu),
                                         bytes_of_record(gann), bytes_of_record(line)};
            for (int p = 0; p < 5; ++p) {
                item.parts[p].len = parts[p].size();
                // The offset is taken before the payload is appended, so it points at the
                // payload's first byte.
                item.parts[p].offset = base + payloads.size();
                payloads += parts[p];
            }
        }
        setCount(int(items.size()));
    }
    // The item count sits at byte 4 of the head. It is written independently of the items, which
    // lets a test claim a number the answer does not contain.
    void setCount(int n) { std::memcpy(head.data() + 4, &n, 4); }
    // The answer is put together only on request, so edits to items and payloads made after
    // construction are included. Offsets are not recomputed.
    QByteArray bytes() const
    {
        QByteArray b = head;
        for (const ZONGHE_ITEM &item : items)
            b += bytes_of_record(item);
        return b + payloads;
    }
};

// All stamps are zero, the state of a client that holds nothing of this security.
ZONGHE_ENTRY entry_of(int32_t key)
{
    ZONGHE_ENTRY e;
    std::memset(&e, 0, sizeof e);
    e.code = key;
    return e;
}

// What the five caches hold of one security: count of FenShi_N points, FenShi_Y date, the day
// line's count and the two history dates.
struct Held {
    // Zero in a field stands for a record that is not in its cache.
    int32_t n = 0, y = 0, line = 0, gann = 0, midu = 0;
    bool operator==(const Held &o) const
    {
        return n == o.n && y == o.y && line == o.line && gann == o.gann && midu == o.midu;
    }
};

// The intraday caches are asked by six digits, the other three by the eight-digit key, so both
// forms of the same security must be passed.
Held held(const char *code6, const char *key8)
{
    Held h;
    std::vector<FENSHI_DATA> f(1);
    std::memset(f.data(), 0, sizeof(FENSHI_DATA));
    lookup_fenshi_n(code6, f.data());
    h.n = f[0].head.count;
    // The buffer is used twice. Without clearing it, a missing FenShi_Y would show the date of the
    // FenShi_N record read just before.
    std::memset(f.data(), 0, sizeof(FENSHI_DATA));
    lookup_fenshi_y(code6, f.data());
    h.y = f[0].head.date;
    std::vector<DAYLINE_BLOCK> line(1);
    std::memset(line.data(), 0, sizeof(DAYLINE_BLOCK));
    lookup_dayline(key8, line.data());
    h.line = line[0].count;
    std::vector<JIANGENZHENGFANG_HIS_DATA> gann(1);
    std::memset(gann.data(), 0, sizeof(JIANGENZHENGFANG_HIS_DATA));
    lookup_jiangenzhengfang_his(key8, gann.data());
    h.gann = gann[0].days[0].date;
    std::vector<SHIJIANMIDU_HIS_DATA> midu(1);
    std::memset(midu.data(), 0, sizeof(SHIJIANMIDU_HIS_DATA));
    lookup_shijianmidu_his(key8, midu.data());
    h.midu = midu[0].days[0].date;
    return h;
}

const Held k_none{};
// These are the figures AnswerBuilder puts in each item: 20 points today, the previous day's date,
// 30 daily bars, and DAY in both histories.
const Held k_all{20, DAY - 1, 30, DAY, DAY};


using Breaker = std::function<void(AnswerBuilder &)>;

}  // namespace

// QTest::addColumn and QFETCH need the type registered with Qt's meta-type system, and the macro
// has to stand outside the namespace.
Q_DECLARE_METATYPE(Breaker)

class TstFenXingFeed : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void malformedAnswers_data();
    void malformedAnswers();
    void olderPreviousDayIsDropped();
    void entriesCarryTheCachedStamps();
    void exchangeWithTheServer();
    void fetchesOnlyWhileItsViewIsCurrent_data();
    void fetchesOnlyWhileItsViewIsCurrent();
    void neverWithoutAConnection();
    void wakesWithinAStepAndStopsWithinAStep();
    void emptyOrFailedAnswerStillSignals();

private:
    // Held by the class so that cleanup() removes it even when a failed check leaves the test
    // early. The feed and server are locals of the test, so they are gone before it.
    std::unique_ptr<FakeClock> clock;
};

void TstFenXingFeed::init()
{
    // The refresh interval counted in steps. The timing test sees 10000 ms for these 1000, so a
    // step is 10 ms.
    g_update_time_fenxing = 1000;
    g_nCurrentViewID = 0;
}

void TstFenXingFeed::cleanup()
{
    g_nCurrentViewID = 0;
    clock.reset();
}

void TstFenXingFeed::malformedAnswers_data()
{
    QTest::addColumn<Breaker>("breaker");
    QTest::addColumn<int>("stored");   // items stored
    QTest::addColumn<bool>("firstOk");  // item 0 (600000) stored
    QTest::addColumn<bool>("secondOk");
    QTest::newRow("well formed") << Breaker([](AnswerBuilder &) {}) << 2 << true << true;
    // The third item (of 399006) answers no entry of the request.
    QTest::newRow("more items than entries") << Breaker([](AnswerBuilder &) {}) << 2 << true << true;
    // The head claims 1073741824 items where two exist. The exaggerated count must not cost the
    // two real items their place.
    QTest::newRow("count far past the answer") << Breaker([](AnswerBuilder &a) { a.setCount(1 << 30); }) << 2 << true
                                               << true;
    // One bad part costs the whole item: the other four parts of 600000 are well formed, yet none
    // of them may reach a cache. The item of 999999 is unaffected.
    QTest::newRow("length 9000") << Breaker([](AnswerBuilder &a) { a.items[0].parts[ZONGHE_FENSHI_N].len = 9000; })
                                 << 1 << false << true;
    QTest::newRow("length -1") << Breaker([](AnswerBuilder &a) { a.items[0].parts[ZONGHE_FENSHI_Y].len = -1; }) << 1
                               << false << true;
    // One byte over the record size is already too much, which pins the limit exactly.
    QTest::newRow("day line longer than its block") << Breaker([](AnswerBuilder &a) {
        a.items[1].parts[ZONGHE_DAYLINE].len = int(sizeof(DAYLINE_BLOCK)) + 1;
    }) << 1 << true << false;
    // The offset itself lies within the buffer, 100 bytes before its end. It is the payload's
    // length that carries it past, so offset and length must be checked together.
    QTest::newRow("offset past the buffer") << Breaker([](AnswerBuilder &a) {
        a.items[0].parts[ZONGHE_JIANGENZHENGFANG].offset = ZONGHE_ANSWER_BYTES - 100;
    }) << 1 << false << true;
    QTest::newRow("negative offset") << Breaker([](AnswerBuilder &a) {
        a.items[1].parts[ZONGHE_SHIJIANMIDU].offset = -8;
    }) << 1 << true << false;
    // 10600001 is in neither entry of the request, so its payloads are refused although they are
    // well placed.
    QTest::newRow("code not asked for") << Breaker([](AnswerBuilder &a) { a.items[0].nsid = 10600001; }) << 1 << false
                                        << true;
    QTest::newRow("bad point count") << Breaker([](AnswerBuilder &a) {
        // A well-placed payload whose record claims 301 points is checked by the cache.
        const int at = a.items[0].parts[ZONGHE_FENSHI_N].offset - int(a.head.size() + 2 * sizeof(ZONGHE_ITEM));
        // The subtraction above turns an offset within the answer into one within payloads, which
        // starts after the head and two items. Byte 68 of the record is its point count.
        const int32_t bad = 301;
        std::memcpy(a.payloads.data() + at + 68, &bad, 4);
    }) << 2 << false << true;
}

void TstFenXingFeed::malformedAnswers()
{
    QFETCH(Breaker, breaker);
    QFETCH(int, stored);
    QFETCH(bool, firstOk);
    QFETCH(bool, secondOk);
    MappedChartCaches caches(true);
    const bool extra = QByteArray(QTest::currentDataTag()) == "more items than entries";
    // The extra row sends three items against two request entries. The third must be left out.
    AnswerBuilder builder(extra ? std::vector<int32_t>{KEY_A, KEY_B, 20399006} : std::vector<int32_t>{KEY_A, KEY_B});
    breaker(builder);
    // The answer buffer is as large as the request's: the bytes after the answer are zero.
    QByteArray buffer = builder.bytes();
    buffer.append(QByteArray(ZONGHE_ANSWER_BYTES - buffer.size(), '\0'));
    const ZONGHE_ENTRY entries[2] = {entry_of(KEY_A), entry_of(KEY_B)};
    const ZongheResult r = store_zonghe_answer(entries, 2, buffer.constData(), buffer.size());
    QCOMPARE(r.stored, stored);
    // There are three outcomes for the first item: all five records held, all but the FenShi_N
    // record, or none.
    Held first = held("600000", "10600000");
    if (firstOk) {
        QVERIFY(first == k_all);
    } else if (QByteArray(QTest::currentDataTag()) == "bad point count") {
        // Only the bad record was refused; the rest of the item is stored.
        QCOMPARE(first.n, 0);
        // The missing count is filled in so that the other four fields can be checked against
        // k_all in one comparison.
        first.n = 20;
        QVERIFY(first == k_all);
    } else {
        QVERIFY(first == k_none);
    }
    QVERIFY(held("999999", "10000001") == (secondOk ? k_all : k_none));
    // Counting the cache entries also catches a record stored under some other code, which the two
    // lookups above would miss.
    QCOMPARE(fenshi_n_cache().count(), int(firstOk) + int(secondOk));
    // An item taken into account is either stored or rejected, so the two figures must add up to
    // items.
    QCOMPARE(r.rejected, r.items - r.stored);
}

void TstFenXingFeed::olderPreviousDayIsDropped()
{
    MappedChartCaches caches(true);
    const ZONGHE_ENTRY entry = entry_of(KEY_A);
    const QByteArray first = AnswerBuilder({KEY_A}).bytes();
    store_zonghe_answer(&entry, 1, first.constData(), first.size());
    QVERIFY(held("600000", "10600000") == k_all);
    // A later answer whose previous day is a week older than the one held.
    AnswerBuilder stale({KEY_A});
    const int at = stale.items[0].parts[ZONGHE_FENSHI_Y].offset - int(stale.head.size() + sizeof(ZONGHE_ITEM));
    const int32_t older = DAY - 7;
    // The date is patched in the finished payload, so the answer stays well formed and differs
    // from the first only in its previous day.
    std::memcpy(stale.payloads.data() + at + offsetof(FENSHI_HEAD, date), &older, 4);
    const QByteArray second = stale.bytes();
    // The item still counts as stored: the older day is dropped on its own and 20261213 stays in
    // the cache.
    QCOMPARE(store_zonghe_answer(&entry, 1, second.constData(), second.size()).stored, 1);
    QCOMPARE(held("600000", "10600000").y, DAY - 1);
}

void TstFenXingFeed::entriesCarryTheCachedStamps()
{
    MappedChartCaches caches(true);
    ZONGHE_ENTRY fresh = zonghe_entry(QStringLiteral("600000"), true);
    QCOMPARE(fresh.code, KEY_A);
    // The OR of the six stamps is zero only if each of them is zero, which is what empty caches
    // must give.
    QCOMPARE(fresh.fenshiNDate | fresh.fenshiNCount | fresh.fenshiYDate | fresh.shijianmiduDate |
                 fresh.jiangenzhengfangDate | fresh.daylineDate,
             0);
    AnswerBuilder builder({KEY_A});
    const QByteArray bytes = builder.bytes();
    store_zonghe_answer(&fresh, 1, bytes.constData(), bytes.size());
    const ZONGHE_ENTRY chart = zonghe_entry(QStringLiteral("600000"), true);
    QCOMPARE(chart.fenshiNDate, DAY);
    QCOMPARE(chart.fenshiNCount, 20);
    QCOMPARE(chart.fenshiYDate, DAY - 1);
    QCOMPARE(chart.shijianmiduDate, DAY);
    QCOMPARE(chart.jiangenzhengfangDate, DAY);
    // The stamp is the date of the newest daily bar. The builder's day line ends a day before DAY,
    // unlike the histories.
    QCOMPARE(chart.daylineDate, DAY - 1);
    const ZONGHE_ENTRY index = zonghe_entry(QStringLiteral("600000"), false);
    // -1 means that the record is not wanted, while 0 means that none is held yet. The index feed
    // uses -1 to leave out these two and still asks for the other history.
    QCOMPARE(index.shijianmiduDate, -1);
    QCOMPARE(index.daylineDate, -1);
    QCOMPARE(index.jiangenzhengfangDate, DAY);
}

void TstFenXingFeed::exchangeWithTheServer()
{
    HubProcess hub({"--seed", "7"}, QByteArray("[market]\ntoday=20261211\nminutes=100\n"));
    QVERIFY(hub.started());
    HubLink link(hub.port());
    QVERIFY(link.open());
    MappedChartCaches caches(true);
    FenXingThread feed(nullptr);
    feed.setSids(QStringLiteral("600000"), QStringLiteral("399006"));

    g_nCurrentViewID = VIEW_CHART;
    // The exchange is called directly on the test's own thread. The feed is never started here, so
    // no clock or waiting is involved.
    QCOMPARE(feed.FenXingData_recv_zonghe(), 0);
    const Held a = held("600000", "10600000");
    QCOMPARE(a.n, 100);
    QCOMPARE(a.line, 200);
    QCOMPARE(a.gann, 20261211);
    QCOMPARE(a.midu, 20261211);
    // The previous day depends on the server's trading calendar, so only a range before today is
    // checked.
    QVERIFY(a.y > 20261200 && a.y < 20261211);
    QCOMPARE(held("399006", "20399006").n, 100);
    std::vector<FENSHI_DATA> before(1);
    lookup_fenshi_n("600000", before.data());

    // A second exchange changes nothing: the server sends only the last minute again.
    QCOMPARE(feed.FenXingData_recv_zonghe(), 0);
    QVERIFY(held("600000", "10600000") == a);
    std::vector<FENSHI_DATA> after(1);
    lookup_fenshi_n("600000", after.data());
    QVERIFY(std::memcmp(before.data(), after.data(), sizeof(FENSHI_DATA)) == 0);

    // The index page's feed asks for neither the day line nor the time-resistance history.
    g_nCurrentViewID = VIEW_INDEX;
    FenXingThread index(nullptr);
    index.setIndexMode();
    QCOMPARE(index.FenXingData_recv_zonghe(), 0);
    const Held idx = held("510300", "30510300");
    QCOMPARE(idx.n, 100);
    QCOMPARE(idx.line, 0);
    QCOMPARE(idx.midu, 0);
    QCOMPARE(idx.gann, 20261211);
    // Two and nine make eleven, but one code belongs to both pages and takes a single entry, which
    // leaves ten.
    QCOMPARE(fenshi_n_cache().count(), 10);  // two codes of the chart page, nine of the index page
}

void TstFenXingFeed::fetchesOnlyWhileItsViewIsCurrent_data()
{
    QTest::addColumn<bool>("indexMode");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("fetches");
    QTest::newRow("chart feed, chart page") << false << int(VIEW_CHART) << true;
    QTest::newRow("chart feed, index page") << false << int(VIEW_INDEX) << false;
    QTest::newRow("index feed, index page") << true << int(VIEW_INDEX) << true;
    QTest::newRow("index feed, chart page") << true << int(VIEW_CHART) << false;
    QTest::newRow("index feed, a list page") << true << int(VIEW_SHIJIANMIDU) << false;
}

void TstFenXingFeed::fetchesOnlyWhileItsViewIsCurrent()
{
    QFETCH(bool, indexMode);
    QFETCH(int, view);
    QFETCH(bool, fetches);
    // The virtual clock has to be in place before the feed starts to wait on it.
    clock = std::make_unique<FakeClock>();
    ScriptedServer server;
    // Eight zero bytes are a head with an item count of 0, a valid answer that stores nothing.
    server.answer(CTL_FENXING_ZONGHE, QByteArray(8, '\0'));
    g_nCurrentViewID = view;
    FenXingThread feed(nullptr);
    if (indexMode)
        feed.setIndexMode();
    SignalCounter updated(&feed, &FenXingThread::updateView);
    feed.start();
    // Waking the feed brings the first pass forward. It must not override the view check: a feed
    // whose page is not shown stays silent even when woken.
    feed.wake();
    // Three whole waits of 10 s pass.
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 30000));
    feed.stop();
    QVERIFY(feed.join(30000));
    // Events posted by the feed's thread are delivered before the signal count is read.
    QCoreApplication::processEvents();
    QCOMPARE(server.count(CTL_FENXING_ZONGHE) > 0, fetches);
    QCOMPARE(updated.count() > 0, fetches);
    if (fetches) {
        const QByteArray request = server.sent().at(0).request;
        // One entry is sent per security: nine for the index page, two for the chart page.
        QCOMPARE(request.size(), (indexMode ? 9 : 2) * int(sizeof(ZONGHE_ENTRY)));
        const auto *e = reinterpret_cast<const ZONGHE_ENTRY *>(request.constData());
        for (int i = 0; i < request.size() / int(sizeof(ZONGHE_ENTRY)); ++i)
            QCOMPARE(e[i].daylineDate, indexMode ? -1 : 0);
        // setSids() was not called, so these are the feed's initial codes, and both modes begin
        // with the same two.
        QCOMPARE(e[0].code, KEY_B);
        QCOMPARE(e[1].code, 20399300);
    }
}

void TstFenXingFeed::neverWithoutAConnection()
{
    clock = std::make_unique<FakeClock>();
    ScriptedServer server;
    server.answer(CTL_FENXING_ZONGHE, QByteArray(8, '\0'));
    server.setOnline(false);
    g_nCurrentViewID = VIEW_CHART;
    FenXingThread feed(nullptr);
    SignalCounter updated(&feed, &FenXingThread::updateView);
    feed.start();
    feed.wake();
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 30000));
    // No request of any kind may go out while offline, even though the feed was woken and its view
    // is current.
    QCOMPARE(server.sent().size(), 0);
    // Back online: the next pass fetches.
    server.setOnline(true);
    feed.wake();
    QVERIFY(updated.wait(30000));
    feed.stop();
    QVERIFY(feed.join(30000));
    QVERIFY(server.count(CTL_FENXING_ZONGHE) >= 1);
}

void TstFenXingFeed::wakesWithinAStepAndStopsWithinAStep()
{
    clock = std::make_unique<FakeClock>();
    ScriptedServer server;
    server.answer(CTL_FENXING_ZONGHE, QByteArray(8, '\0'));
    g_nCurrentViewID = VIEW_CHART;
    FenXingThread feed(nullptr);
    SignalCounter updated(&feed, &FenXingThread::updateView);
    feed.start();
    // Nothing before the first 10-second wait ends, unless woken.
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 3000));
    QCOMPARE(server.sent().size(), 0);
    // Taken before wake(), so the measured delay covers the whole reaction of the feed.
    const qint64 woken = clock->now_ms();
    feed.wake();
    QVERIFY(updated.wait(30000));
    const qint64 sentAt = server.sent().at(0).at_ms;
    QVERIFY2(sentAt - woken <= FenXingThread::STEP_MS, qPrintable(QString::number(sentAt - woken)));
    // The regular refresh follows 1000 steps later.
    QVERIFY(updated.wait(30000));
    QCOMPARE(server.sent().at(1).at_ms - sentAt, qint64(10000));
    // Moves 2 s into the next 10 s wait, so that stop() arrives in the middle of it. A feed that
    // finished its wait first would need some 8 s more and fail the limit of one step.
    QVERIFY(virtual_wait_until(*clock, clock->now_ms() + 2000));
    const qint64 before = clock->now_ms();
    feed.stop();
    QVERIFY(feed.join(30000));
    QVERIFY2(clock->now_ms() - before <= FenXingThread::STEP_MS, qPrintable(QString::number(clock->now_ms() - before)));
}

void TstFenXingFeed::emptyOrFailedAnswerStillSignals()
{
    clock = std::make_unique<FakeClock>();
    MappedChartCaches caches(true);
    ScriptedServer server;
    g_nCurrentViewID = VIEW_CHART;
    FenXingThread feed(nullptr);
    SignalCounter updated(&feed, &FenXingThread::updateView);
    server.answer(CTL_FENXING_ZONGHE, QByteArray(8, '\0'));  // no items
    QCOMPARE(feed.FenXingData_recv_zonghe(), 0);
    // The keys are the feed's own initial codes, so this answer would be stored if its error
    // status were ignored. The -7 must also reach the caller unchanged.
    AnswerBuilder full({KEY_B, 20399300});
    server.answer(CTL_FENXING_ZONGHE, full.bytes(), -7);  // failed: nothing is stored
    QCOMPARE(feed.FenXingData_recv_zonghe(), -7);
    QCOMPARE(fenshi_n_cache().count(), 0);
    QCOMPARE(dayline_cache().count(), 0);
    // The failing answer is still in place when the thread runs. updateView has to arrive all the
    // same, and the caches must still be empty afterwards.
    feed.start();
    feed.wake();
    QVERIFY(updated.wait(30000));
    feed.stop();
    QVERIFY(feed.join(30000));
    QCOMPARE(fenshi_n_cache().count(), 0);
}

QTEST_MAIN(TstFenXingFeed)
#include "tst_fenxing_feed.moc"
