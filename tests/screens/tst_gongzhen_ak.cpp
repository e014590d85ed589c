// The resonance and AK pages: rows from the lists (codes, prices, colours, rounding), the
// numeric price sort and the user's sort across refreshes, the flagged grid, and the fixed AK
// grid filled and cleared.
#include "ak_list.h"
#include "ctl_codes.h"
#include "fake_clock.h"
#include "globals.h"
#include "gongzhen_list.h"
#include "gongzhen_rows.h"
#include "list_fixture.h"
#include "qak.h"
#include "polled_page.h"
#include "qgongzhen.h"
#include "view_ids.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

// The weekly values are the daily ones with the sign turned, so a mix-up of the two columns shows.
// Fields not named here stay 0.
GONGZHEN_DATA rec(int32_t code, float price, int32_t d = 0, float dChange = 0, int32_t flag = 0)
{
    GONGZHEN_DATA r{};
    r.code = code;
    r.price = price;
    r.d_signal = d;
    r.d_change = dChange;
    r.w_signal = -d;
    r.w_change = -dChange;
    r.date = 20261211;
    r.flag = flag;
    return r;
}

// Makes a table of full length whose unused records are zero; their code of 0 ends the list. It
// must not be given more than GONGZHEN_COUNT records, as the copy does not check.
std::vector<GONGZHEN_DATA> table(std::initializer_list<GONGZHEN_DATA> records)
{
    std::vector<GONGZHEN_DATA> t(GONGZHEN_COUNT);
    std::copy(records.begin(), records.end(), t.begin());
    return t;
}

// Every cell of two grids the same, in every role a view reads.
void compare_grids(const ListTableModel &want, const ListTableModel &got)
{
    // A failed check returns from this helper only: the test is marked as failed, but its caller
    // runs on. The row counts come first, so the indexes below exist in both grids.
    QCOMPARE(got.rowCount(), want.rowCount());
    for (int r = 0; r < want.rowCount(); ++r)
        for (int c = 0; c < GZ_COLUMNS; ++c)
            for (int role : {int(Qt::DisplayRole), int(ListTableModel::SortRole), int(Qt::BackgroundRole),
                             int(Qt::ForegroundRole), int(Qt::TextAlignmentRole)}) {
                // The sort value is compared as well as the text, because a price is shown as text
                // but ordered as a number.
                const QModelIndex w = want.index(r, c), g = got.index(r, c);
                if (got.data(g, role) != want.data(w, role))
                    QFAIL(qPrintable(QStringLiteral("row %1 column %2 role %3: %4 for %5")
                                         .arg(r)
                                         .arg(c)
                                         .arg(role)
                                         .arg(got.data(g, role).toString(), want.data(w, role).toString())));
            }
}

// Gives one column's texts in the order the model holds its rows now, which is how the tests see a
// sort.
QStringList column(const ListTableModel *model, int c)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->text(r, c);
    return out;
}

}  // namespace

// Three layers are tested: the function that turns records into rows, the list model that sorts
// them, and the two pages. Page tests either store a list and call onUpdateView() themselves, or
// script an answer, make the page's view current and wake its thread. The clock and server are
// made anew for each test and each data row.
class TstGongZhenAk : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowCells_data();
    void rowCells();
    void listEndsAndFlaggedRows();
    void priceSortsByNumber();
    void userSortSurvivesRefresh();
    void pageRowsAsBuiltRows_data();
    void pageRowsAsBuiltRows();
    void emptyAnswerEmptiesBothGrids();
    void threadFillsThePage();
    void akRowsFilledAndCleared();
    void fillBeforeBuildShownOnceBuilt_data();
    void fillBeforeBuildShownOnceBuilt();

private:
    // Made before the server and released after it, as init() and cleanup() do.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScriptedServer> server;
};

void TstGongZhenAk::init()
{
    clock = std::make_unique<FakeClock>();
    server = std::make_unique<ScriptedServer>();
    g_nCurrentViewID = 0;
    g_update_time_module = 60;
}

void TstGongZhenAk::cleanup()
{
    g_nCurrentViewID = 0;
    server.reset();
    clock.reset();
}

// The market key decides how many decimals a price has: two for 10000001 and 20399300, three for
// 30159949, and no price text at all for the short code 123. Changes are rounded to two decimals,
// so 0.004 is shown as 0. The colour follows the sign of the signal, not of the change: red above
// 0, green below, and a fully transparent colour at 0.
void TstGongZhenAk::rowCells_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("price");
    QTest::addColumn<int>("signal");
    QTest::addColumn<float>("change");
    QTest::addColumn<QString>("sid");
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<float>("shown");  // the change cell's number
    QTest::addColumn<QColor>("color");
    QTest::newRow("index") << 10000001 << 3350.123f << 5 << 2.345f << "999999" << "3350.12" << 2.35f
                           << QColor(255, 0, 0);
    QTest::newRow("fund") << 30159949 << 1.2345f << -2 << -2.345f << "159949" << "1.235" << -2.35f
                          << QColor(0, 255, 0);
    QTest::newRow("shenzhen") << 20399300 << 4012.5f << 0 << 0.004f << "399300" << "4012.50" << 0.0f
                              << QColor(1, 0, 0, 0);
    QTest::newRow("short code") << 123 << 9.0f << 1 << 1.0f << "123" << "" << 1.0f << QColor(255, 0, 0);
}

void TstGongZhenAk::rowCells()
{
    QFETCH(int, code);
    QFETCH(float, price);
    QFETCH(int, signal);
    QFETCH(float, change);
    const auto t = table({rec(code, price, signal, change)});
    // Keeps the key the name lookup was given, to show that it gets 10000001 and not the displayed
    // 999999.
    QString asked;
    ListTableModel model(gongzhen_headers());
    model.setRows(gongzhen_rows(t.data(), GONGZHEN_COUNT, false, [&asked](const QString &key) {
        asked = key;
        return QStringLiteral("名称");
    }));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(asked, QString::number(code));  // names are found by the market key
    QTEST(model.text(0, GZ_SID), "sid");
    QCOMPARE(model.text(0, GZ_NAME), QString("名称"));
    QTEST(model.text(0, GZ_PRICE), "priceText");
    QTEST(model.data(model.index(0, GZ_D_CHANGE)).toFloat(), "shown");
    QCOMPARE(model.text(0, GZ_D), QString::number(signal));
    // rec() stored the weekly signal with the sign turned.
    QCOMPARE(model.text(0, GZ_W), QString::number(-signal));
    QCOMPARE(model.text(0, GZ_DATE), QString("20261211"));
    QFETCH(QColor, color);
    QCOMPARE(model.data(model.index(0, GZ_D), Qt::BackgroundRole).value<QBrush>().color(), color);
    // Only the signal cell is coloured; the change beside it has no background value at all.
    QCOMPARE(model.data(model.index(0, GZ_D_CHANGE), Qt::BackgroundRole), QVariant());
    // Signals and changes hold numbers, so their columns sort by value.
    QCOMPARE(model.data(model.index(0, GZ_D)).type(), QVariant::Int);
}

void TstGongZhenAk::listEndsAndFlaggedRows()
{
    // Records after the first code of 0 or less are never read.
    auto t = table({rec(10600000, 1, 1, 0, 1), rec(10600001, 2), rec(10600002, 3, 0, 0, 1), rec(-5, 4, 0, 0, 1),
                    rec(10600004, 5, 0, 0, 1)});
    // Three records stand before the code -5. The record after it is valid and flagged, and still
    // must not appear. A null name function is accepted.
    QCOMPARE(gongzhen_rows(t.data(), GONGZHEN_COUNT, false, nullptr).rows(), 3);
    ListTableModel flagged(gongzhen_headers());
    flagged.setRows(gongzhen_rows(t.data(), GONGZHEN_COUNT, true, nullptr));
    // 600001 drops out for its flag of 0, the last two records because the list has ended before
    // them.
    QCOMPARE(column(&flagged, GZ_SID), (QStringList{"600000", "600002"}));

    // A full table: all 7000 rows and nothing beyond.
    std::vector<GONGZHEN_DATA> full(GONGZHEN_COUNT + 1);
    for (int i = 0; i <= GONGZHEN_COUNT; ++i)
        full[size_t(i)] = rec(10000000 + i + 1, 1.0f);
    QCOMPARE(gongzhen_rows(full.data(), GONGZHEN_COUNT, false, nullptr).rows(), GONGZHEN_COUNT);
    QCOMPARE(gongzhen_rows(full.data(), GONGZHEN_COUNT, true, nullptr).rows(), 0);
}

void TstGongZhenAk::priceSortsByNumber()
{
    // As text, 10.00 and 100.00 would come before 9.00, so these prices tell the two orders apart.
    const auto t = table({rec(10600000, 10.0f), rec(10600001, 9.0f), rec(10600002, 100.0f), rec(10600003, 9.5f)});
    ListTableModel model(gongzhen_headers());
    model.setRows(gongzhen_rows(t.data(), GONGZHEN_COUNT, false, nullptr));
    model.sort(GZ_PRICE, Qt::AscendingOrder);
    QCOMPARE(column(&model, GZ_PRICE), (QStringList{"9.00", "9.50", "10.00", "100.00"}));
    model.sort(GZ_PRICE, Qt::DescendingOrder);
    QCOMPARE(column(&model, GZ_PRICE), (QStringList{"100.00", "10.00", "9.50", "9.00"}));
    // The code column stays text.
    model.sort(GZ_SID, Qt::AscendingOrder);
    QCOMPARE(column(&model, GZ_SID).first(), QString("600000"));
}

void TstGongZhenAk::userSortSurvivesRefresh()
{
    QGongZhen page;
    page.build();
    // Starts sorted by D, descending.
    QCOMPARE(page.m_pView->horizontalHeader()->sortIndicatorSection(), int(GZ_D));
    // Daily signals 1, 3 and 2 give, in descending order, the second, third and first record.
    auto t = table({rec(10600000, 10.0f, 1, 3.0f), rec(10600001, 9.0f, 3, 1.0f), rec(10600002, 11.0f, 2, 2.0f)});
    QVERIFY(gongzhen_family().storeToday(t.data()));
    page.onUpdateView();
    QCOMPARE(column(page.m_pModel, GZ_SID), (QStringList{"600001", "600002", "600000"}));

    page.m_pView->sortByColumn(GZ_S_CHANGE, Qt::AscendingOrder);
    // The other two records have 0 in this column, so 600000 with 5 moves to the end of the
    // ascending order.
    t[0].s_change = 5.0f;  // the next answer changes the order of that column
    QVERIFY(gongzhen_family().storeToday(t.data()));
    page.onUpdateView();
    QCOMPARE(page.m_pView->horizontalHeader()->sortIndicatorSection(), int(GZ_S_CHANGE));
    QCOMPARE(page.m_pView->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    page.m_pView->selectRow(0);  // the user on the list's second record
    // With 0.5, 0.7 and 5 the order stays 600001, 600002, 600000, now without ties, so the
    // selected record belongs in row 0 again.
    t[1].s_change = 0.5f;
    t[2].s_change = 0.7f;
    QVERIFY(gongzhen_family().storeToday(t.data()));
    page.onUpdateView();
    QCOMPARE(column(page.m_pModel, GZ_SID), (QStringList{"600001", "600002", "600000"}));
    QCOMPARE(page.m_pView->currentIndex().row(), 0);  // still on 600001
    QCOMPARE(page.m_pView->horizontalHeader()->sortIndicatorSection(), int(GZ_S_CHANGE));
}

void TstGongZhenAk::pageRowsAsBuiltRows_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("order");
    // Each column in both directions, since the lazily made cells could differ from the built ones
    // in one column only.
    for (int c = 0; c < GZ_COLUMNS; ++c)
        for (int order : {int(Qt::AscendingOrder), int(Qt::DescendingOrder)})
            QTest::addRow("column %d order %d", c, order) << c << order;
}

void TstGongZhenAk::pageRowsAsBuiltRows()
{
    // The page makes a row's cells when the grid shows it; the grids must hold what rows built
    // at once and sorted show: ties in every column, all kinds of codes, flagged and not.
    QFETCH(int, sortColumn);
    QFETCH(int, order);
    std::vector<GONGZHEN_DATA> t(GONGZHEN_COUNT);
    // Two keys occur twice, and one is too short to be a market key. From the ninth record on the
    // codes are made from i: 9 gives 10600009, 10 gives 20000010.
    const int32_t codes[] = {10600000, 20000001, 30159949, 10000001, 20399300, 123, 10600000, 30159949};
    const int kRecords = 300;
    for (int i = 0; i < kRecords; ++i) {
        GONGZHEN_DATA &r = t[size_t(i)];
        r.code = i < 8 ? codes[i] : (i % 3 == 0 ? 10600000 : 20000000) + i;
        // Short cycles give many equal values in each column, and thus ties. Record 8 costs 1.25,
        // record 9 costs 2.5 + 0.333 = 2.833, so prices with different rounding occur too.
        r.price = float(i % 7) * 1.25f + (i % 2 ? 0.333f : 0.0f);
        r.s_signal = i % 3 - 1;
        r.m_signal = (i * 7) % 5 - 2;
        r.w_signal = -(i % 4);
        r.d_signal = i % 5;
        r.s_change = float(i % 9) * 0.125f - 0.5f;
        r.m_change = -float(i % 4) * 1.005f;
        r.w_change = float((i * 13) % 11) / 3.0f;
        r.d_change = float(i % 6) - 2.5f;
        r.date = 20261200 + i % 4;
        // One record in four is flagged, 75 of the 300.
        r.flag = i % 4 == 1;
    }
    // Record 300 keeps its code of 0 and ends the list, so this one at 301 lies behind the end.
    t[size_t(kRecords) + 1].code = 10600001;  // past the end of the list: never shown

    QGongZhen page;
    page.build();
    QVERIFY(gongzhen_family().storeToday(t.data()));
    page.onUpdateView();
    // The models to compare with get their rows built at once, from the same records and the same
    // name lookup as the page.
    ListTableModel all(gongzhen_headers()), flagged(gongzhen_headers());
    all.setRows(gongzhen_rows(t.data(), GONGZHEN_COUNT, false, sid_name_of_key));
    flagged.setRows(gongzhen_rows(t.data(), GONGZHEN_COUNT, true, sid_name_of_key));
    QCOMPARE(all.rowCount(), kRecords);
    // The page starts sorted by this column in descending order, so the expected rows are put in
    // that order first.
    all.sort(GZ_D, Qt::DescendingOrder);
    flagged.sort(GZ_D, Qt::DescendingOrder);
    compare_grids(all, *page.m_pModel);
    compare_grids(flagged, *page.m_pModelFlagged);

    // A user's sort, then a refresh, which sorts the new rows the same way.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            page.m_pView->sortByColumn(sortColumn, Qt::SortOrder(order));
            page.m_pViewFlagged->sortByColumn(sortColumn, Qt::SortOrder(order));
            all.sort(sortColumn, Qt::SortOrder(order));
            flagged.sort(sortColumn, Qt::SortOrder(order));
        } else {
            page.onUpdateView();
            all.setRows(gongzhen_rows(t.data(), GONGZHEN_COUNT, false, sid_name_of_key));
            flagged.setRows(gongzhen_rows(t.data(), GONGZHEN_COUNT, true, sid_name_of_key));
            all.sort(sortColumn, Qt::SortOrder(order));
            flagged.sort(sortColumn, Qt::SortOrder(order));
        }
        compare_grids(all, *page.m_pModel);
        compare_grids(flagged, *page.m_pModelFlagged);
    }
}

void TstGongZhenAk::emptyAnswerEmptiesBothGrids()
{
    QGongZhen page;
    page.build();
    auto t = table({rec(10600000, 10.0f, 1, 0, 1), rec(10600001, 9.0f)});
    QVERIFY(gongzhen_family().storeToday(t.data()));
    page.onUpdateView();
    QCOMPARE(page.m_pModel->rowCount(), 2);
    QCOMPARE(page.m_pModelFlagged->rowCount(), 1);

    // Without a connection the grids keep what they show.
    server->setOnline(false);
    // The stored list is already empty for both updates that follow; only the connection differs.
    // Offline, an empty list must not wipe the grids, while online it is taken as the real answer.
    clear_gongzhen_list();
    page.onUpdateView();
    QCOMPARE(page.m_pModel->rowCount(), 2);

    server->setOnline(true);
    page.onUpdateView();
    QCOMPARE(page.m_pModel->rowCount(), 0);
    QCOMPARE(page.m_pModelFlagged->rowCount(), 0);
}

void TstGongZhenAk::threadFillsThePage()
{
    const auto t = table({rec(10600000, 10.0f, 2, 1.0f, 1), rec(20000001, 12.0f, -1, -1.0f)});
    // The answer is the table's raw memory at the full list size, which is why table() fills up to
    // GONGZHEN_COUNT records.
    server->answer(CTL_ZHOUQIYINYANGXIAN, QByteArray(reinterpret_cast<const char *>(t.data()), GONGZHEN_LIST_BYTES));
    QGongZhen page;
    page.build();
    SignalCounter updated(page.m_pThread, &QGongZhenThread::updateView);
    // Set before the thread is woken, so that this page is the current view when it looks.
    g_nCurrentViewID = VIEW_GONGZHEN;
    page.m_pThread->wake();
    QVERIFY(updated.wait(30000));
    // The signal comes from the thread, and the rows may reach the model a little later, so the
    // count is polled. The order is the starting one, by daily signal: 2 before -1.
    QTRY_COMPARE_WITH_TIMEOUT(page.m_pModel->rowCount(), 2, 30000);
    QCOMPARE(column(page.m_pModel, GZ_SID), (QStringList{"600000", "000001"}));
    QCOMPARE(page.m_pModelFlagged->rowCount(), 1);
}

void TstGongZhenAk::akRowsFilledAndCleared()
{
    QAk page;
    page.build();
    QStandardItemModel *m = page.m_pModel;
    QCOMPARE(m->rowCount(), AK_ROWS);
    // One label, five picks with a code and a name each, and one date: 1 + 5 * 2 + 1 = 12. Pick k
    // has its code in column 2k + 1 and its name in 2k + 2, so pick 4 is in columns 9 and 10 and
    // the date in column 11.
    QCOMPARE(m->columnCount(), 12);
    QCOMPARE(m->item(0, 0)->text(), QString("AK1"));
    QCOMPARE(m->item(33, 0)->text(), QString("AK34"));
    QVERIFY(!m->item(0, 1));  // empty before the first refresh
    QVERIFY(!page.m_pView->isSortingEnabled());

    AK_DATA rows[AK_ROWS] = {};
    rows[0].picks[0] = {10000001, 77, 20261211};
    rows[0].picks[1] = {30159949, 0, 20990101};  // only the first pick's date is the row's
    rows[0].picks[4] = {20399300, 0, 0};
    rows[33].picks[2] = {10600000, 0, 0};
    // The first pick of this row has a date but no code; the row's date is taken from it all the
    // same.
    rows[33].picks[0].date = 20261210;
    server->answer(CTL_AK_LIST, QByteArray(reinterpret_cast<const char *>(rows), AK_LIST_BYTES));
    SignalCounter updated(page.m_pThread, &QAkThread::updateView);
    g_nCurrentViewID = VIEW_AK;
    page.m_pThread->wake();
    QVERIFY(updated.wait(30000));
    // The cell has no item until the first fill, so the appearance of one shows that the fill has
    // come.
    QTRY_VERIFY_WITH_TIMEOUT(m->item(0, 1), 30000);
    QCOMPARE(server->sent().last().request.size(), 0);
    QCOMPARE(m->item(0, 1)->text(), QString("999999"));
    QCOMPARE(m->item(0, 3)->text(), QString("159949"));
    QCOMPARE(m->item(0, 9)->text(), QString("399300"));
    // A pick with code 0 is shown as 0, with an empty name beside it.
    QCOMPARE(m->item(0, 5)->text(), QString("0"));
    QCOMPARE(m->item(0, 6)->text(), QString());
    QCOMPARE(m->item(0, 11)->data(Qt::DisplayRole), QVariant(20261211));
    QCOMPARE(m->item(33, 5)->text(), QString("600000"));
    QCOMPARE(m->item(33, 11)->data(Qt::DisplayRole), QVariant(20261210));

    // A list of zeros: every code "0", no names, dates 0; the labels stay. The views hear of
    // every changed cell; a list that comes again unchanged tells them nothing.
    QCOMPARE(clear_ak_list(), 0);
    QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
    page.onUpdateView();
    // One signal for the whole block, from column 1 to the last one. The label column is outside
    // it, as its texts do not change.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), m->index(0, 1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), m->index(AK_ROWS - 1, 11));
    // Watched as well, since a refresh could tell the views of a change by way of the layout
    // instead of the data.
    QSignalSpy relaid(m, &QAbstractItemModel::layoutChanged);
    page.onUpdateView();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(relaid.count(), 0);
    QCOMPARE(m->rowCount(), AK_ROWS);
    for (int r : {0, 33}) {
        QCOMPARE(m->item(r, 0)->text(), QString("AK%1").arg(r + 1));
        for (int k = 0; k < AK_PICKS; ++k) {
            QCOMPARE(m->item(r, 2 * k + 1)->text(), QString("0"));
            QCOMPARE(m->item(r, 2 * k + 2)->text(), QString());
        }
        QCOMPARE(m->item(r, 11)->data(Qt::DisplayRole), QVariant(0));
    }
}

// The window builds the grids when it is idle: the thread runs from the constructor, and a fill
// that came before the grids shows once they are built (AK fills its model, 共振 waits).
void TstGongZhenAk::fillBeforeBuildShownOnceBuilt_data()
{
    QTest::addColumn<bool>("ak");
    QTest::newRow("共振") << false;
    QTest::newRow("AK") << true;
}

void TstGongZhenAk::fillBeforeBuildShownOnceBuilt()
{
    QFETCH(bool, ak);
    const auto t = table({rec(10600000, 10.0f, 2, 1.0f, 1), rec(20000001, 12.0f, -1, -1.0f)});
    // Both lists are scripted for either row of the table; the page under test asks for its own.
    server->answer(CTL_ZHOUQIYINYANGXIAN, QByteArray(reinterpret_cast<const char *>(t.data()), GONGZHEN_LIST_BYTES));
    AK_DATA rows[AK_ROWS] = {};
    rows[0].picks[0] = {10000001, 77, 20261211};
    server->answer(CTL_AK_LIST, QByteArray(reinterpret_cast<const char *>(rows), AK_LIST_BYTES));
    // The cast gives both branches the common base type. From here on the test works through that
    // base, including its thread and signal.
    std::unique_ptr<PolledPage> page(ak ? static_cast<PolledPage *>(new QAk) : new QGongZhen);
    QVERIFY(page->m_pThread->isRunning());
    QVERIFY(!page->built());
    QVERIFY(!page->m_pView);
    SignalCounter updated(page->m_pThread, &ListTodayThread::updateView);
    g_nCurrentViewID = ak ? VIEW_AK : VIEW_GONGZHEN;
    page->m_pThread->wake();
    QVERIFY(updated.wait(30000));
    // Exactly one of the two is non-null, as ak decides, so the later uses have to keep to the
    // matching branch.
    auto *akPage = qobject_cast<QAk *>(page.get());
    auto *gzPage = qobject_cast<QGongZhen *>(page.get());
    if (ak)
        QCOMPARE(akPage->m_pModel->item(0, 1)->text(), QString("999999"));
    else
        QCOMPARE(gzPage->m_pModel->rowCount(), 0);

    // The first call builds and says so; a second one must do nothing and return false.
    QVERIFY(page->build());
    QVERIFY(!page->build());
    if (ak) {
        QCOMPARE(page->m_pView->model(), static_cast<QAbstractItemModel *>(akPage->m_pModel));
        QCOMPARE(akPage->m_pModel->item(0, 1)->text(), QString("999999"));
        QCOMPARE(page->m_pView->columnWidth(1), 80);
    } else {
        QCOMPARE(page->m_pView->model(), static_cast<QAbstractItemModel *>(gzPage->m_pModel));
        // No new answer is needed after build(): the list fetched earlier is shown, already sorted
        // by daily signal and split into both grids.
        QCOMPARE(column(gzPage->m_pModel, GZ_SID), (QStringList{"600000", "000001"}));
        QCOMPARE(gzPage->m_pModelFlagged->rowCount(), 1);
        QCOMPARE(gzPage->m_pViewFlagged->model(), static_cast<QAbstractItemModel *>(gzPage->m_pModelFlagged));
    }
    // The page is destroyed when this function returns, before cleanup() runs, so its view is made
    // not current here.
    g_nCurrentViewID = 0;
}

QTEST_MAIN(TstGongZhenAk)
#include "tst_gongzhen_ak.moc"
