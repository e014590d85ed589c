// The special-numbers page and its today thread: highlighted marks, rounded limit prices,
// rows in list order, and a today thread that waits 120 s and tries once per interval.
#include "ctl_codes.h"
#include "fake_clock.h"
#include "globals.h"
#include "list_fixture.h"
#include "qteyishuzi.h"
#include "teyishuzi_family.h"
#include "view_ids.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

// The marks go in as log top, swing top, log bottom, swing bottom. An empty `{}` makes four zeros,
// which is how tests that don't care about marks call it.
TEYISHUZI_DATA make_tys(const char *key, float up, float down, std::array<int, 4> marks)
{
    TEYISHUZI_DATA r;
    // Zeroing first leaves the unset fields at 0 and, as strncpy copies at most size - 1 bytes,
    // guarantees the terminator of the code.
    memset(&r, 0, sizeof r);
    strncpy(r.code, key, sizeof r.code - 1);
    r.day.limit_up = up;
    r.day.limit_down = down;
    r.day.log_top = int8_t(marks[0]);
    r.day.swing_top = int8_t(marks[1]);
    r.day.log_bottom = int8_t(marks[2]);
    r.day.swing_bottom = int8_t(marks[3]);
    r.day.date = 20261211;
    return r;
}

// Builds a reply of the full table size whatever the number of records: they sit at the front and
// the rest stays zero. The tests expect one row per record, so the zeroed rest must not show as
// rows. The records have to fit the table, as the copy does not check it.
QByteArray table_of(const std::vector<TEYISHUZI_DATA> &records)
{
    QByteArray bytes(TEYISHUZI_TODAY_BYTES, '\0');
    memcpy(bytes.data(), records.data(), records.size() * sizeof(TEYISHUZI_DATA));
    return bytes;
}

// A missing cell counts as not lit. The colour is compared as a whole, alpha included.
bool lit(const ListTableModel *m, int row, int col, QColor colour)
{
    const ListCell *c = m->cell(row, col);
    return c && c->hasBackground && c->background == colour.rgba();
}

}  // namespace

class TstQTeYiShuZi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void marksAndPrices();
    void highlightGoesWithTheMark();
    void headerClickKeepsListOrder();
    void findTakesAnyTextSearchesSix();
    void historyOfTheClickedRow();
    void todayThreadTriesOncePerInterval();
    void todayThreadSignalsEveryDuePass_data();
    void todayThreadSignalsEveryDuePass();

private:
    void setToday(const std::vector<TEYISHUZI_DATA> &records);
    std::unique_ptr<ScriptedServer> server;
    // QTest runs all test functions on one object, so both buffers last for the whole run. The
    // family works on them through the pointers given in init(), and cleanup() takes those
    // pointers back.
    std::vector<char> today = std::vector<char>(size_t(TEYISHUZI_TODAY_BYTES), 0);
    std::vector<char> pool = std::vector<char>(size_t(MAP_COUNT_MAX) * sizeof(TEYISHUZI_HIS_DATA), 0);
};

void TstQTeYiShuZi::init()
{
    g_nCurrentViewID = 0;
    server = std::make_unique<ScriptedServer>();
    teyishuzi_family().attachToday(today.data());
    teyishuzi_family().attachPool(pool.data());
}

void TstQTeYiShuZi::cleanup()
{
    g_nCurrentViewID = 0;
    teyishuzi_family().attachToday(nullptr);
    teyishuzi_family().attachPool(nullptr);
    server.reset();
}

// Goes through the real fetch, so the records reach the table as a server answer would. A page
// shows them after its next onUpdateView(). A failed check here returns from this helper, not from
// the test that called it.
void TstQTeYiShuZi::setToday(const std::vector<TEYISHUZI_DATA> &records)
{
    server->answer(CTL_TEYISHUZI_TODAY, table_of(records));
    QCOMPARE(teyishuzi_family().fetchToday(), 0);
}

void TstQTeYiShuZi::marksAndPrices()
{
    // 12.346 must round up and 12.344 down, so neither cutting off nor rounding one way passes.
    // The second record has marks other than 0 and 1, and a key shown under another code: 10000001
    // appears as 999999, while 10600000 just loses its prefix.
    setToday({make_tys("10600000", 12.346f, 12.344f, {1, 1, 1, 1}), make_tys("10000001", 11.0f, 9.0f, {2, 0, 2, -1})});
    QTeYiShuZi page;
    page.build();
    page.onUpdateView();
    const ListTableModel *m = page.todayModel;
    QCOMPARE(m->columnCount(), 9);
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->text(0, 0), QStringLiteral("600000"));
    // All four marks at once: tops green, bottoms red.
    const QColor green(0, 255, 0), red(255, 0, 0);
    QVERIFY(lit(m, 0, 3, green) && lit(m, 0, 4, green));
    QVERIFY(lit(m, 0, 6, red) && lit(m, 0, 7, red));
    // Prices are numbers with 2 decimals.
    const QVariant up = m->data(m->index(0, 2));
    QCOMPARE(up.userType(), int(QMetaType::Float));
    // The float comparison tolerates about 1 part in 100000. An unrounded 12.346 is about 3 parts
    // in 10000 away from 12.35, so it would fail.
    QCOMPARE(up.toFloat(), 12.35f);
    QCOMPARE(m->data(m->index(0, 5)).toFloat(), 12.34f);
    // A mark of 2 (or -1) shows its value and no colour.
    QCOMPARE(m->text(1, 0), QStringLiteral("999999"));
    QCOMPARE(m->text(1, 3), QStringLiteral("2"));
    QCOMPARE(m->text(1, 7), QStringLiteral("-1"));
    for (int c = 2; c < 9; ++c)
        QVERIFY(!m->cell(1, c)->hasBackground);
    QCOMPARE(m->text(1, 8), QStringLiteral("20261211"));
}

void TstQTeYiShuZi::highlightGoesWithTheMark()
{
    setToday({make_tys("10600000", 11.0f, 9.0f, {1, 0, 0, 1})});
    QTeYiShuZi page;
    page.build();
    page.onUpdateView();
    QVERIFY(page.todayModel->cell(0, 3)->hasBackground);
    // The same code comes back with its marks gone. The row is filled again, and a background left
    // over from the first fill would show in columns 3 and 7.
    setToday({make_tys("10600000", 11.0f, 9.0f, {0, 0, 0, 0})});
    page.onUpdateView();
    QVERIFY(!page.todayModel->cell(0, 3)->hasBackground);
    QVERIFY(!page.todayModel->cell(0, 7)->hasBackground);
}

void TstQTeYiShuZi::headerClickKeepsListOrder()
{
    // The limit prices 30, 10, 20 are in neither rising nor falling order. Sorted upwards the rows
    // would read 600002, 600003, 600001, and downwards 600001, 600003, 600002, so a sort in either
    // direction breaks the checks below.
    setToday({make_tys("10600001", 30.0f, 9.0f, {}), make_tys("10600002", 10.0f, 9.0f, {}),
              make_tys("10600003", 20.0f, 9.0f, {})});
    QTeYiShuZi page;
    page.build();
    page.onUpdateView();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QHeaderView *header = page.todayView->horizontalHeader();
    // A point 5 pixels inside the limit-up column's header. The window has to be exposed by now,
    // so that the sections have their final positions.
    const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    page.onUpdateView();
    QCOMPARE(page.todayModel->text(0, 0), QStringLiteral("600001"));
    QCOMPARE(page.todayModel->text(1, 0), QStringLiteral("600002"));
    QCOMPARE(page.todayModel->text(2, 0), QStringLiteral("600003"));
}

void TstQTeYiShuZi::findTakesAnyTextSearchesSix()
{
    setToday({make_tys("10600001", 30.0f, 9.0f, {}), make_tys("10600002", 10.0f, 9.0f, {})});
    QTeYiShuZi page;
    page.build();
    page.onUpdateView();
    page.sidEdit->setText("abcdefgh");
    QCOMPARE(page.sidEdit->text(), QStringLiteral("abcdefgh"));
    page.OnClickedFindSid();
    // Holds only if filling the page selects no row by itself and a search without a match leaves
    // the current cell alone.
    QVERIFY(!page.todayView->currentIndex().isValid());
    page.sidEdit->setText("600002");
    page.OnClickedFindSid();
    QCOMPARE(page.todayView->currentIndex().row(), 1);
}

void TstQTeYiShuZi::historyOfTheClickedRow()
{
    TEYISHUZI_HIS_DATA his;
    memset(&his, 0, sizeof his);
    strcpy(his.code, "10000001");
    // The dates just count down and need not be real days. Day 4 alone carries a log-top mark, so
    // a green cell in history row 4 shows that the rows keep the order of the days.
    for (int k = 0; k < LIST_HIS_DAYS; ++k) {
        his.days[k].limit_up = 11.0f;
        his.days[k].log_top = int8_t(k == 4);
        his.days[k].date = 20261211 - k;
    }
    server->answer(CTL_TEYISHUZI_HIS, bytes_of(his));
    setToday({make_tys("10000001", 11.0f, 9.0f, {})});
    QTeYiShuZi page;
    page.build();
    page.onUpdateView();
    g_nCurrentViewID = VIEW_TEYISHUZI;
    // Connected before the double click, so that the signal of a quick fetch is not missed.
    SignalCounter fetched(page.hisThread, &ListHisThread::updateView_HIS);
    page.RowDoubleClicked(page.todayModel->index(0, 2));
    // The row shows 999999, but the thread must get the market key 10000001 that the record holds.
    QCOMPARE(page.hisThread->sid(), QStringLiteral("10000001"));
    QCOMPARE(page.tabWidget->currentIndex(), 1);
    QVERIFY(fetched.waitFor(1));
    // Polled, because a counted signal does not yet prove that the page has filled its model.
    QTRY_COMPARE_WITH_TIMEOUT(page.hisModel->rowCount(), 300, 30000);
    QCOMPARE(page.hisModel->text(0, 0), QStringLiteral("999999"));
    QVERIFY(lit(page.hisModel, 4, 3, QColor(0, 255, 0)));
    QVERIFY(!page.hisView->currentIndex().isValid());
}

void TstQTeYiShuZi::todayThreadTriesOncePerInterval()
{
    FakeClock clock;
    // Set to 60, yet the attempts below must lie 120000 ms apart: a shorter interval does not
    // shorten the thread's wait.
    g_update_time_module = 60;
    g_nCurrentViewID = VIEW_TEYISHUZI;
    // The failing answer carries a body on purpose. Were it copied in spite of the -6, the
    // comparison of the table with `before` at the end would show it.
    server->answer(CTL_TEYISHUZI_TODAY, QByteArray(100, 'x'), -6);
    const QByteArray before(today.data(), int(today.size()));
    TeYiShuZiThread thread(nullptr);
    thread.start();
    thread.wake();
    QTRY_COMPARE_WITH_TIMEOUT(server->count(CTL_TEYISHUZI_TODAY), 1, 30000);
    const qint64 first = server->sent().at(0).at_ms;
    // A failed request is not repeated at the next 20-second step: the wait is 120 s, and the
    // time of the attempt counts as the last fetch.
    QTRY_VERIFY_WITH_TIMEOUT(clock.now_ms() > first + 100000, 30000);
    QCOMPARE(server->count(CTL_TEYISHUZI_TODAY), 1);
    QTRY_COMPARE_WITH_TIMEOUT(server->count(CTL_TEYISHUZI_TODAY), 2, 30000);
    QCOMPARE(server->sent().at(1).at_ms - first, qint64(120000));
    thread.stop();
    QVERIFY(thread.join(30000));
    // The failed answer never reached the table.
    QVERIFY(QByteArray(today.data(), int(today.size())) == before);
}

void TstQTeYiShuZi::todayThreadSignalsEveryDuePass_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("rc");
    QTest::newRow("table arrives") << true << 0;
    QTest::newRow("request fails") << true << -6;
    QTest::newRow("no connection") << false << 0;
}

void TstQTeYiShuZi::todayThreadSignalsEveryDuePass()
{
    QFETCH(bool, online);
    QFETCH(int, rc);
    FakeClock clock;
    g_update_time_module = 60;
    g_nCurrentViewID = VIEW_TEYISHUZI;
    server->answer(CTL_TEYISHUZI_TODAY, table_of({make_tys("10600000", 11.0f, 9.0f, {})}), rc);
    server->setOnline(online);
    TeYiShuZiThread thread(nullptr);
    SignalCounter updated(&thread, &ListTodayThread::updateView);
    // Stopped however the test ends, before the clock goes.
    struct Stop {
        TeYiShuZiThread &thread;
        // A failed check returns from the test at once, and this destructor then ends the thread.
        // It is declared after the thread, the counter and the clock, so it runs before they are
        // destroyed. On the normal path it stops a thread that has already been joined.
        ~Stop()
        {
            thread.stop();
            thread.join(30000);
        }
    } stop{thread};
    // Taken before the thread starts, so the elapsed time covers each pass. After 250000 ms, for
    // example, 250000 / 120000 gives 2 full waits, and the first pass makes it 3 signals at most.
    const qint64 start = clock.now_ms();
    thread.start();
    thread.wake();
    QVERIFY(updated.waitFor(3, 60000));
    thread.stop();
    QVERIFY(thread.join(30000));
    // Delivers signals still queued for this thread after the join, so that the counts compared
    // below are final.
    QCoreApplication::processEvents();
    // One signal for each pass, and a pass at most every 120 s (the interval is shorter).
    QVERIFY2(updated.count() <= int((clock.now_ms() - start) / 120000) + 1,
             qPrintable(QStringLiteral("%1 signals in %2 ms").arg(updated.count()).arg(clock.now_ms() - start)));
    // Without a connection the passes still signal, but no request may go out.
    QCOMPARE(server->count(CTL_TEYISHUZI_TODAY), online ? updated.count() : 0);
}

// The pages are widgets, so the tests need the full QApplication that this macro creates.
QTEST_MAIN(TstQTeYiShuZi)
#include "tst_qteyishuzi.moc"
