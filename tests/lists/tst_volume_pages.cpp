// The pages of the moving-average, volume, space-gate and pressure lists: their colour rules
// from tables of values around the thresholds, what their fills show, the count columns'
// numeric sort, the predicted-volume page's fixed order, and the space-gate page refilling
// while the reconnect refresh rewrites its list.
#include "ctl_codes.h"
#include "dat_files.h"
#include "dat_sync.h"
#include "globals.h"
#include "hub_link.h"
#include "hub_process.h"
#include "junzhi_family.h"
#include "list_fixture.h"
#include "shijianmidu_family.h"
#include "qjunzhi.h"
#include "qshijianmidu.h"
#include "qyalizhicheng.h"
#include "qyinlichang.h"
#include "qyuceliang.h"
#include "qyuceliangchuanyuenway.h"
#include "sid_map.h"
#include "table_cells.h"
#include "temp_app_dir.h"
#include "view_ids.h"
#include "yuceliang_family.h"
#include "yuceliangchuanyuenway_family.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <climits>
#include <cmath>
#include <limits>
#include <thread>

namespace {

// Expected cell colours. NONE is a fully transparent colour with a red part of 1; a cell with no
// brush at all reads as opaque black in background(), so the comparison tells a cell set to no
// colour from one that was not coloured.
const QColor RED(255, 0, 0), GREEN(0, 255, 0), YELLOW(255, 255, 0), CYAN(0, 255, 255), WHITE(255, 255, 255),
    NONE(1, 0, 0, 0);
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

QColor background(const ListTableModel *m, int row, int column)
{
    return m->data(m->index(row, column), Qt::BackgroundRole).value<QBrush>().color();
}

// A number cell as the table view shows it.
QString shown(const ListTableModel *m, int row, int column)
{
    // QLocale's default float format drops trailing zeros, so a cell rounded to 100.00 reads 100
    // here.
    return QLocale::c().toString(m->data(m->index(row, column)).toFloat());
}

QVariant sortValue(const ListTableModel *m, int row, int column)
{
    // SortRole carries the value used for ordering, which may differ from the text: a blank count
    // cell still sorts as 0.
    return m->data(m->index(row, column), ListTableModel::SortRole);
}

// Copies at most one byte less than the field holds and leaves the last byte alone, so the record
// must be zeroed beforehand for the code to end in a zero byte.
template <class T> void put_code(T &r, const char *key) { strncpy(r.code, key, sizeof r.code - 1); }

}  // namespace

// The colour and rounding functions are called with values on either side of their limits, and
// whole pages are built over tables made by hand. A page test points the family or the global
// pointer at its own table, builds the page, calls the update slot directly in place of the page's
// thread, and reads the model back. The page lives in an inner block so that it is destroyed
// before its table is detached. The reconnect test instead works on mapped files filled from a hub
// process.
class TstVolumePages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void junzhiColor_data();
    void junzhiColor();
    void yuceliangColor_data();
    void yuceliangColor();
    void countCell_data();
    void countCell();
    void yinlichangColor_data();
    void yinlichangColor();
    void yalizhichengColor_data();
    void yalizhichengColor();
    void volumeClamps_data();
    void volumeClamps();
    void priceScaledCells_data();
    void priceScaledCells();

    void junzhiFillShowsRoundedColouredRates();
    void timeResistanceHistoryOpensAtTheRowsDate();
    void countColumnsSortByNumber();
    void predictedVolumeKeepsItsOrder();
    void spaceGatesColourEachChain();
    void pressureLevelsAgainstPrice();
    void spaceGatesRefillDuringReconnectRefresh();
    void priceTextsKeepTheirDecimals_data();
    void priceTextsKeepTheirDecimals();
    void energyZoneHiddenColumnsStayShut();

private:
    std::unique_ptr<ScriptedServer> server;
};

void TstVolumePages::init()
{
    server = std::make_unique<ScriptedServer>();
    g_nCurrentViewID = 0;  // the pages' threads stay idle
}

void TstVolumePages::cleanup() { server.reset(); }

void TstVolumePages::junzhiColor_data()
{
    QTest::addColumn<float>("rate");
    QTest::addColumn<QColor>("color");
    // Limits are inclusive on both sides: from 9 up red, from 5 yellow, from -5 down cyan, from -9
    // down green, and nothing in between.
    QTest::newRow("9.00") << 9.0f << RED;
    QTest::newRow("8.99") << 8.99f << YELLOW;
    QTest::newRow("5.00") << 5.0f << YELLOW;
    QTest::newRow("4.99") << 4.99f << NONE;
    QTest::newRow("0") << 0.0f << NONE;
    QTest::newRow("-4.99") << -4.99f << NONE;
    QTest::newRow("-5.00") << -5.0f << CYAN;
    QTest::newRow("-8.99") << -8.99f << CYAN;
    QTest::newRow("-9.00") << -9.0f << GREEN;
    // Colours follow the rounded figure: -4.996 rounds to -5.00 and is cyan, -4.994 rounds to
    // -4.99 and has no colour.
    QTest::newRow("-4.996 shown") << round_cell(-4.996f, 2) << CYAN;
    QTest::newRow("-4.994 shown") << round_cell(-4.994f, 2) << NONE;
    QTest::newRow("NaN") << NaN << NONE;
}

void TstVolumePages::junzhiColor()
{
    QFETCH(float, rate);
    QFETCH(QColor, color);
    QCOMPARE(junzhi_color(rate), color);
}

void TstVolumePages::yuceliangColor_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<float>("reference");
    QTest::addColumn<float>("value");
    QTest::addColumn<QColor>("color");
    // States 2, -2, 1 and -1 have colours of their own, which the comparison of reference and
    // value cannot give: that one yields red or green.
    QTest::newRow("state 2") << 2 << 5.0f << 4.0f << WHITE;
    QTest::newRow("state -2") << -2 << 5.0f << 4.0f << QColor(64, 64, 64);
    QTest::newRow("state 1") << 1 << 4.0f << 5.0f << YELLOW;
    QTest::newRow("state -1") << -1 << 4.0f << 5.0f << QColor(128, 0, 255);
    QTest::newRow("reference above") << 0 << 5.0f << 4.0f << RED;
    QTest::newRow("reference below") << 0 << 4.0f << 5.0f << GREEN;
    QTest::newRow("equal") << 0 << 5.0f << 5.0f << GREEN;
    // A state outside the four special ones falls back to the comparison, as 0 does: 5 is above 4,
    // hence red.
    QTest::newRow("state 3 is none") << 3 << 5.0f << 4.0f << RED;
    // Green is the answer when reference > value is not true, which covers equal figures and NaN.
    QTest::newRow("NaN value") << 0 << 5.0f << NaN << GREEN;
}

void TstVolumePages::yuceliangColor()
{
    QFETCH(int, state);
    QFETCH(float, reference);
    QFETCH(float, value);
    QFETCH(QColor, color);
    QCOMPARE(yuceliang_color(state, reference, value), color);
}

void TstVolumePages::countCell_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("color");
    QTest::newRow("0") << 0 << 0 << " " << WHITE;
    // A code is one step further from zero than its count, which leaves 0 for the blank white
    // cell: 1 gives 0 in red, -1 gives 0 in green, 7 gives 6 and -7 gives -6.
    QTest::newRow("1") << 1 << 0 << "0" << RED;
    QTest::newRow("-1") << -1 << 0 << "0" << GREEN;
    QTest::newRow("7") << 7 << 6 << "6" << RED;
    QTest::newRow("-7") << -7 << -6 << "-6" << GREEN;
}

void TstVolumePages::countCell()
{
    QFETCH(int, code);
    QFETCH(int, count);
    QFETCH(QString, shown);
    QFETCH(QColor, color);
    const CountCell c = count_cell(code);
    QCOMPARE(c.count, count);
    // A null shown means the cell displays the plain count; code 0 sets a blank text instead.
    QCOMPARE(c.shown.isNull() ? QString::number(c.count) : c.shown, shown);
    QCOMPARE(c.color, color);
}

void TstVolumePages::yinlichangColor_data()
{
    // value is compared with a, the level to colour, and with its neighbour b; c is a second
    // neighbour. Red needs a lower neighbour with neighbour <= value < a, green an upper one with
    // a < value <= neighbour. The level itself is outside both ranges, the neighbour inside.
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("c");  // NaN: the one-neighbour rule
    QTest::addColumn<QColor>("color");
    // B4 = 10 against B3 = 9.
    QTest::newRow("B4, close 9") << 9.0f << 10.0f << 9.0f << NaN << RED;
    QTest::newRow("B4, close 9.5") << 9.5f << 10.0f << 9.0f << NaN << RED;
    QTest::newRow("B4, close 10") << 10.0f << 10.0f << 9.0f << NaN << NONE;
    QTest::newRow("B4, close 8.99") << 8.99f << 10.0f << 9.0f << NaN << NONE;
    // T1 = 10 against T2 = 11.
    QTest::newRow("T1, close 11") << 11.0f << 10.0f << 11.0f << NaN << GREEN;
    QTest::newRow("T1, close 10") << 10.0f << 10.0f << 11.0f << NaN << NONE;
    QTest::newRow("T1, close 12") << 12.0f << 10.0f << 11.0f << NaN << NONE;
    // T2 = 10 between T3 = 11 and T1 = 9.
    QTest::newRow("T2, close 9 (third rule)") << 9.0f << 10.0f << 11.0f << 9.0f << RED;
    // 10.5 lies between a = 10 and the upper neighbour 11, so it is green; 9 in the row above
    // reaches the lower neighbour and is red. 10 and 8.5 fall in neither range.
    QTest::newRow("T2, close 10.5 (second rule)") << 10.5f << 10.0f << 11.0f << 9.0f << GREEN;
    QTest::newRow("T2, close 10") << 10.0f << 10.0f << 11.0f << 9.0f << NONE;
    QTest::newRow("T2, close 8.5") << 8.5f << 10.0f << 11.0f << 9.0f << NONE;
    QTest::newRow("equal pair") << 10.0f << 10.0f << 10.0f << NaN << NONE;
    QTest::newRow("NaN close") << NaN << 10.0f << 9.0f << 11.0f << NONE;
    QTest::newRow("NaN level") << 9.5f << NaN << 9.0f << NaN << NONE;
}

void TstVolumePages::yinlichangColor()
{
    QFETCH(float, value);
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(float, c);
    QFETCH(QColor, color);
    // c chooses the function: NaN goes to the version with one neighbour, a number to the one with
    // two. The NaN close row carries a real c and so tests the second version.
    if (std::isnan(c) && QByteArray(QTest::currentDataTag()) != "NaN close")
        QCOMPARE(yinlichang_color(value, a, b), color);
    else
        QCOMPARE(yinlichang_color_2(value, a, b, c), color);
}

void TstVolumePages::yalizhichengColor_data()
{
    QTest::addColumn<float>("price");
    QTest::addColumn<float>("level");
    QTest::addColumn<QColor>("color");
    // A level below the price is red, one above it green; an equal or NaN level gets no colour
    // because neither strict comparison holds.
    QTest::newRow("above support") << 10.5f << 10.0f << RED;
    QTest::newRow("below pressure") << 10.5f << 11.0f << GREEN;
    QTest::newRow("equal") << 10.5f << 10.5f << NONE;
    QTest::newRow("just above") << 10.01f << 10.0f << RED;
    QTest::newRow("NaN price") << NaN << 10.0f << NONE;
    QTest::newRow("NaN level") << 10.0f << NaN << NONE;
}

void TstVolumePages::yalizhichengColor()
{
    QFETCH(float, price);
    QFETCH(float, level);
    QFETCH(QColor, color);
    QCOMPARE(yalizhicheng_color(price, level), color);
}

void TstVolumePages::volumeClamps_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("shown");
    // Volumes are shown in units of 10000, cut towards zero: 150000 gives 15, 9999 gives 0, and
    // -15000 gives -1 rather than -2.
    QTest::newRow("150000") << 150000.0f << 15;
    QTest::newRow("9999") << 9999.0f << 0;
    QTest::newRow("-15000") << -15000.0f << -1;
    QTest::newRow("NaN") << NaN << 0;
    // A float outside the int range has no defined conversion, so large values must be clamped
    // first: 1e20 / 10000 = 1e16 becomes INT_MAX.
    QTest::newRow("+inf") << INF << INT_MAX;
    QTest::newRow("-inf") << -INF << INT_MIN;
    QTest::newRow("1e20") << 1e20f << INT_MAX;
    QTest::newRow("-1e20") << -1e20f << INT_MIN;
}

void TstVolumePages::volumeClamps()
{
    QFETCH(float, value);
    QFETCH(int, shown);
    QCOMPARE(yuceliang_volume(value), shown);
}

void TstVolumePages::priceScaledCells_data()
{
    QTest::addColumn<float>("price");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("shown");
    // The price picks the decimals: two up to and including 100, one up to and including 1000,
    // none above. 1000.5 is therefore shown whole and rounds to 1001.
    QTest::newRow("price 1000: one decimal") << 1000.0f << 1000.0f << "1000";
    QTest::newRow("price 1000, level") << 1000.0f << 987.654f << "987.7";
    QTest::newRow("price 1000.5: whole") << 1000.5f << 1000.5f << "1001";
    QTest::newRow("price 100: two decimals") << 100.0f << 99.996f << "100";
    QTest::newRow("price 100, level") << 100.0f << 12.345f << "12.35";
    QTest::newRow("price 100.01: one decimal") << 100.01f << 100.01f << "100";
    QTest::newRow("level by a small price") << 12.34f << 12.345f << "12.35";
    // The same level 12.345 shows 12.35 beside a price of 12.34 and 12.3 beside 150, since the
    // price and not the level decides.
    QTest::newRow("level by a price of 150") << 150.0f << 12.345f << "12.3";
    QTest::newRow("negative level") << 12.34f << -1.236f << "-1.24";
}

void TstVolumePages::priceScaledCells()
{
    QFETCH(float, price);
    QFETCH(float, value);
    QFETCH(QString, shown);
    QCOMPARE(QLocale::c().toString(round_cell(value, shijianmidu_decimals(price))), shown);
}

void TstVolumePages::timeResistanceHistoryOpensAtTheRowsDate()
{
    std::vector<SHIJIANMIDU_DATA> table(LIST_TODAY_RECORDS);
    // Zeroed records have an empty code, and the listing stops there, so two filled records give
    // two rows.
    memset(table.data(), 0, table.size() * sizeof(SHIJIANMIDU_DATA));
    std::vector<char> pool(size_t(MAP_COUNT_MAX) * sizeof(SHIJIANMIDU_HIS_DATA), 0);
    put_code(table[0], "10600000");
    // 9 for the second record against 7 here puts 000001 in row 0 and this security in row 1,
    // which is why row 1 is checked and double-clicked below.
    table[0].day.total_density = 7;
    table[0].day.price = 150.0f;
    table[0].day.high = 12.345f;
    table[0].day.date = 20160101;
    put_code(table[1], "20000001");
    table[1].day.total_density = 9;
    table[1].day.date = 20160104;
    shijianmidu_family().attachToday(table.data());
    shijianmidu_family().attachPool(pool.data());
    {
        QShiJianMiDu page;
        page.build();
        page.show();
        page.onUpdateView();
        const ListTableModel *m = page.todayModel;
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->text(0, 0), QString("000001"));  // by "总密度", descending
        QCOMPARE(shown(m, 1, 8), QString("12.3"));

        SHIJIANMIDU_HIS_DATA his;
        memset(&his, 0, sizeof his);
        put_code(his, "10600000");
        // Dates fall by one from 20160111, so the date of the double-clicked row is found at d =
        // 10: 20160111 - 10 = 20160101.
        for (int d = 0; d < 12; ++d)
            his.days[d].date = 20160111 - d;
        QVERIFY(shijianmidu_family().cache().store(10600000, &his));
        // The double click hands over the row's date and goes to the history tab; the update slot
        // then selects the row with that date.
        page.RowDoubleClicked(m->index(1, 0));
        QCOMPARE(page.selectDate, QString("20160101"));
        QCOMPARE(page.tabWidget->currentIndex(), 1);
        page.onUpdateView_HIS();
        QCOMPARE(page.hisModel->rowCount(), 12);
        QCOMPARE(page.hisView->currentIndex().row(), 10);
        QCOMPARE(page.hisView->currentIndex().column(), 11);

        // A history without that date selects nothing.
        his.days[10].date = 20151231;
        QVERIFY(shijianmidu_family().cache().store(10600000, &his));
        page.showHistory("10600000");
        page.onUpdateView_HIS();
        QVERIFY(!page.hisView->currentIndex().isValid());
    }
    // The families are global while table and pool are local, so both pointers are taken back once
    // the page is gone.
    shijianmidu_family().attachToday(nullptr);
    shijianmidu_family().attachPool(nullptr);
}

void TstVolumePages::junzhiFillShowsRoundedColouredRates()
{
    std::vector<JUNZHI_DATA> table(LIST_TODAY_RECORDS);
    memset(table.data(), 0, table.size() * sizeof(JUNZHI_DATA));
    std::vector<char> pool(size_t(MAP_COUNT_MAX) * sizeof(JUNZHI_HIS_DATA), 0);
    // The keys show how codes are displayed: 10000001 appears as the index 999999, 30159949 loses
    // its two-digit prefix, and 1234 is too short to have one.
    const char *keys[] = {"10000001", "30159949", "1234"};
    const float rates[] = {-4.996f, 9.0f, 4.994f};
    for (int i = 0; i < 3; ++i) {
        put_code(table[size_t(i)], keys[i]);
        table[size_t(i)].day.dayRate = rates[i];
        table[size_t(i)].day.dayValue = 12.345f;
        table[size_t(i)].day.date = 20261211;
    }
    junzhi_family().attachToday(table.data());
    junzhi_family().attachPool(pool.data());
    {
        QJunZhi page;
        page.build();
        // Ascending by code fixes the rows the checks below rely on: 1234, 159949, 999999.
        page.todayView->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        page.onUpdateView();
        const ListTableModel *m = page.todayModel;
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->text(0, 0), QString("1234"));  // a code of another length stays as it is
        QCOMPARE(m->text(1, 0), QString("159949"));
        QCOMPARE(m->text(2, 0), QString("999999"));
        // -4.996 is shown as the rounded -5, and the colour is taken from that: the raw value lies
        // above -5 and would stay uncoloured.
        QCOMPARE(m->text(2, 3), QString("-5"));
        QCOMPARE(background(m, 2, 3), CYAN);
        QCOMPARE(background(m, 1, 3), RED);
        QCOMPARE(background(m, 0, 3), NONE);
        QCOMPARE(shown(m, 2, 2), QString("12.35"));
        for (int c : {2, 4, 6, 8})
            QCOMPARE(page.todayView->columnWidth(c), 0);
        QVERIFY(page.todayView->columnWidth(3) > 0);

        // A history of 300 filled days gives 300 rows.
        JUNZHI_HIS_DATA his;
        memset(&his, 0, sizeof his);
        put_code(his, "30159949");
        for (int d = 0; d < LIST_HIS_DAYS; ++d) {
            // Plain integer subtraction, not calendar days: the last row, d = 299, gets 20261211 -
            // 299 = 20260912, which is checked below.
            his.days[d].date = 20261211 - d;
            his.days[d].weekRate = -9.0f;
        }
        QVERIFY(junzhi_family().cache().store(30159949, &his));
        page.showHistory("30159949");
        QCOMPARE(page.tabWidget->currentIndex(), 1);
        page.onUpdateView_HIS();
        QCOMPARE(page.hisModel->rowCount(), LIST_HIS_DAYS);
        QCOMPARE(page.hisModel->text(299, 0), QString("159949"));
        QCOMPARE(page.hisModel->text(299, 10), QString("20260912"));
        QCOMPARE(background(page.hisModel, 0, 5), GREEN);
    }
    junzhi_family().attachToday(nullptr);
    junzhi_family().attachPool(nullptr);
}

void TstVolumePages::countColumnsSortByNumber()
{
    // Count codes of the "  日  " column; 12 shows 11, which sorts after 2 only as a number.
    const int32_t codes[] = {3, 0, -2, 12, 1, 0, 5, -1, 2, -4};
    // The counts these codes give are, in file order, 2, 0, -1, 11, 0, 0, 4, 0, 1 and -3; sorted,
    // they are the ascending list below.
    const int n = int(sizeof codes / sizeof codes[0]);
    std::vector<YUCELIANGCHUANYUENWAY_DATA> table(LIST_TODAY_RECORDS);
    std::vector<char> pool(size_t(MAP_COUNT_MAX) * sizeof(YUCELIANGCHUANYUENWAY_HIS_DATA), 0);
    yuceliangchuanyuenway_family().attachToday(table.data());
    yuceliangchuanyuenway_family().attachPool(pool.data());
    // Writes the same ten pairs of security and count forwards or backwards, so a sort that comes
    // out right by luck of the file order is caught in one of the two.
    auto load = [&](bool reversed) {
        memset(table.data(), 0, table.size() * sizeof(YUCELIANGCHUANYUENWAY_DATA));
        for (int i = 0; i < n; ++i) {
            const int at = reversed ? n - 1 - i : i;
            table[size_t(at)].code = 10600000 + i;
            table[size_t(at)].day.period[0].count = codes[i];
            table[size_t(at)].day.date = 20261211;
        }
    };
    auto column = [](const ListTableModel *m) {
        QList<int> v;
        for (int r = 0; r < m->rowCount(); ++r)
            v << sortValue(m, r, 4).toInt();
        return v;
    };
    const QList<int> ascending{-3, -1, 0, 0, 0, 0, 1, 2, 4, 11};
    QList<int> descending = ascending;
    std::reverse(descending.begin(), descending.end());
    {
        Qyuceliangchuanyuenway page;
        page.build();
        // Unsorted until the user sorts: file order.
        load(false);
        page.onUpdateView();
        QCOMPARE(page.todayModel->rowCount(), n);
        QCOMPARE(page.todayModel->text(0, 0), QString("600000"));
        // The second record has count code 0: a blank white cell, which the sort still treats as
        // 0.
        QCOMPARE(page.todayModel->text(1, 4), QString(" "));
        QCOMPARE(background(page.todayModel, 1, 4), WHITE);
        // Both file orders run on the same page, so in the second round the refresh arrives with a
        // descending order already set.
        for (bool reversed : {false, true}) {
            load(reversed);
            page.onUpdateView();
            page.todayView->sortByColumn(4, Qt::AscendingOrder);
            QCOMPARE(column(page.todayModel), ascending);
            page.todayView->sortByColumn(4, Qt::DescendingOrder);
            QCOMPARE(column(page.todayModel), descending);
            // A refresh keeps the user's column and order.
            page.onUpdateView();
            QCOMPARE(column(page.todayModel), descending);
        }
        // Hidden vma columns stay at width 0 after refreshes.
        for (int c : {2, 3, 5, 6, 8, 9, 11, 12})
            QCOMPARE(page.todayView->columnWidth(c), 0);
        // A first code below 1 empties the table.
        table[0].code = 0;
        page.onUpdateView();
        QCOMPARE(page.todayModel->rowCount(), 0);
    }
    yuceliangchuanyuenway_family().attachToday(nullptr);
    yuceliangchuanyuenway_family().attachPool(nullptr);
}

void TstVolumePages::predictedVolumeKeepsItsOrder()
{
    std::vector<YUCELIANG_DATA> table(LIST_TODAY_RECORDS);
    memset(table.data(), 0, table.size() * sizeof(YUCELIANG_DATA));
    std::vector<char> pool(size_t(MAP_COUNT_MAX) * sizeof(YUCELIANG_HIS_DATA), 0);
    // The states are out of order, one of each, so the fixed order 2, 1, 0, -1, -2 cannot come
    // from the file.
    const int32_t states[] = {0, 2, -1, 1, -2};
    for (int i = 0; i < 5; ++i) {
        put_code(table[size_t(i)], QByteArray::number(10600000 + i).constData());
        table[size_t(i)].day.group[0].state = states[i];
        table[size_t(i)].day.group[0].vma5 = 150000.0f;
        table[size_t(i)].day.group[0].vma60 = NaN;
        // 200000 is above the 150000 of vma5, so the state 0 row is red by comparison, while the
        // state 2 row is white in spite of the same figures.
        table[size_t(i)].day.group[0].reference = 200000.0f;
        table[size_t(i)].day.price = 10.006f;
        table[size_t(i)].day.date = 20261211;
    }
    yuceliang_family().attachToday(table.data());
    yuceliang_family().attachPool(pool.data());
    {
        Qyuceliang page;
        page.build();
        QCOMPARE(page.tabWidget->tabText(0), QString("未来量"));
        page.onUpdateView();
        const ListTableModel *m = page.todayModel;
        // Column 11 holds the state in a column of width 0; reading it from top to bottom gives
        // the order in force.
        auto order = [m] {
            QList<int> v;
            for (int r = 0; r < m->rowCount(); ++r)
                v << m->text(r, 11).toInt();
            return v;
        };
        QCOMPARE(order(), (QList<int>{2, 1, 0, -1, -2}));
        QCOMPARE(m->text(2, 2), QString("15"));
        QCOMPARE(m->text(2, 3), QString("0"));  // NaN volume
        QCOMPARE(background(m, 2, 2), RED);      // state 0: reference above the value
        QCOMPARE(background(m, 0, 2), WHITE);
        QCOMPARE(shown(m, 0, 10), QString("10.01"));
        QCOMPARE(page.todayView->columnWidth(11), 0);
        // Even after another order, the next refresh orders by the state again.
        page.todayView->sortByColumn(0, Qt::AscendingOrder);
        // The refresh has to sort again itself; the choice of column 0 is dropped here, unlike on
        // the page with the count columns, which keeps it.
        page.onUpdateView();
        QCOMPARE(order(), (QList<int>{2, 1, 0, -1, -2}));

        // History: the date in the visible column 11, column 12 empty.
        YUCELIANG_HIS_DATA his;
        memset(&his, 0, sizeof his);
        put_code(his, "20900016");
        // Two days have a date and the rest are zero, so the history ends after two rows.
        his.days[0].date = 20261211;
        his.days[1].date = 20261210;
        QVERIFY(yuceliang_family().cache().store(20900016, &his));
        page.showHistory("20900016");
        page.onUpdateView_HIS();
        QCOMPARE(page.hisModel->rowCount(), 2);
        QCOMPARE(page.hisModel->text(0, 0), QString("900016"));
        QCOMPARE(page.hisModel->text(1, 11), QString("20261210"));
        QVERIFY(!page.hisModel->data(page.hisModel->index(0, 12)).isValid());
        QVERIFY(page.hisView->columnWidth(11) > 0);
    }
    yuceliang_family().attachToday(nullptr);
    yuceliang_family().attachPool(nullptr);
}

void TstVolumePages::spaceGatesColourEachChain()
{
    std::vector<YINLICHANG_DATA> table(YINLICHANG_COUNT);
    memset(table.data(), 0, table.size() * sizeof(YINLICHANG_DATA));
    // Ascending gates 1 .. 13; a close of 5.5 lies between T1 = 5 and T2 = 6, so T1 is green
    // (T2 >= close > T1) and T2 red by its left neighbour (T2 > close >= T1).
    put_code(table[0], "10600000");
    // The pointers follow the page's columns 3 to 15, so level k lands in column k + 3 with the
    // value k + 1: T1 is k = 4, value 5, column 7.
    float *levels[] = {&table[0].B4, &table[0].B3, &table[0].B2, &table[0].B1, &table[0].T1, &table[0].T2, &table[0].T3,
                       &table[0].T4, &table[0].T5, &table[0].T6, &table[0].T7, &table[0].T8, &table[0].T9};
    for (int k = 0; k < 13; ++k)
        *levels[k] = float(k + 1);
    table[0].close = 5.5f;
    table[0].ddate = 20261211;
    put_code(table[1], "30159949");
    table[1].B4 = 1.2345f;
    table[1].close = 1.5f;
    // The page reads its list through a global pointer; it is exchanged for the test's table and
    // put back at the end.
    YINLICHANG_DATA *const saved = g_pYinlichangToday;
    g_pYinlichangToday = table.data();
    {
        Qyinlichang page;
        page.build();
        QCOMPARE(page.tabWidget->count(), 1);
        page.onUpdateView();
        const ListTableModel *m = page.todayModel;
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(background(m, 0, 7), GREEN);  // T1
        QCOMPARE(background(m, 0, 8), RED);    // T2, by its left neighbour T1
        for (int c : {3, 4, 5, 6, 9, 10, 15})
            QCOMPARE(background(m, 0, c), NONE);
        QCOMPARE(shown(m, 1, 3), QString("1.235"));  // a fund with 3 decimals
        QCOMPARE(m->text(0, 16), QString("20261211"));
        // Between B2 = 3 and B1 = 4: B1 (one neighbour, B2) red, B2 (right neighbour B1) green; the
        // T chain is never compared with the B chain.
        table[0].close = 3.5f;
        page.onUpdateView();
        QCOMPARE(background(m, 0, 6), RED);
        QCOMPARE(background(m, 0, 5), GREEN);
        QCOMPARE(background(m, 0, 7), NONE);
        // Shown again over the same list, the table is left as it is; one changed byte, a
        // reloaded security list or a table emptied meanwhile refills it.
        QSignalSpy rewritten(m, &QAbstractItemModel::dataChanged);
        page.onUpdateView();
        QCOMPARE(rewritten.count(), 0);
        table[1].ddate = 20261214;
        page.onUpdateView();
        QCOMPARE(rewritten.count(), 1);
        QCOMPARE(m->text(1, 16), QString("20261214"));
        // The list bytes are the same as before, so the page can learn of this change from the
        // security list alone.
        sid_map_changed();
        page.onUpdateView();
        QCOMPARE(rewritten.count(), 2);
        // The list is unchanged here as well; the page has to notice that its own rows are gone.
        page.todayModel->clearRows();
        page.onUpdateView();
        QCOMPARE(m->rowCount(), 2);
    }
    g_pYinlichangToday = saved;
}

void TstVolumePages::pressureLevelsAgainstPrice()
{
    std::vector<YALIZHICHENG_DATA> table(YALIZHICHENG_COUNT);
    memset(table.data(), 0, table.size() * sizeof(YALIZHICHENG_DATA));
    put_code(table[0], "10000001");
    // One price against a level below it, one equal and two above gives red, none and green in
    // columns 3, 4 and 5.
    table[0].price = 10.5f;
    table[0].zhicheng1 = 10.0f;
    table[0].zhicheng2 = 10.5f;
    table[0].yali1 = 11.0f;
    table[0].yali2 = 12.0f;
    table[0].time = 150000;
    table[0].date = 20261211;
    YALIZHICHENG_DATA *const saved = g_pYalizhicheng;
    g_pYalizhicheng = table.data();
    {
        Qyalizhicheng page;
        page.build();
        page.onUpdateView();
        const ListTableModel *m = page.todayModel;
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->text(0, 0), QString("999999"));
        QCOMPARE(background(m, 0, 3), RED);
        QCOMPARE(background(m, 0, 4), NONE);
        QCOMPARE(background(m, 0, 5), GREEN);
        QCOMPARE(m->text(0, 7), QString("150000"));
        // Offline the table keeps its rows; an empty list then removes them all.
        server->setOnline(false);
        // An empty first code means an empty list, but while offline the page must not take it
        // over and keeps its one row.
        table[0].code[0] = '\0';
        page.onUpdateView();
        QCOMPARE(m->rowCount(), 1);
        server->setOnline(true);
        page.onUpdateView();
        QCOMPARE(m->rowCount(), 0);
    }
    g_pYalizhicheng = saved;
}

void TstVolumePages::spaceGatesRefillDuringReconnectRefresh()
{
    server.reset();  // the real request path
    TempAppDir app;
    HubProcess hub({"--seed", "7"});
    QVERIFY(hub.started());
    HubLink link(hub.port());
    QVERIFY(link.open());
    QCOMPARE(map_all_dat_files(), 0);
    QCOMPARE(sync_today_files(), 0);
    std::vector<YINLICHANG_DATA> marked(YINLICHANG_COUNT);
    {
        std::shared_lock<std::shared_mutex> lock(g_shared_lists_lock);
        memcpy(marked.data(), g_pYinlichangToday, YINLICHANG_BYTES);
    }
    // marked is the same list with each close set to -1, so a row shows which version of the list
    // it came from.
    for (YINLICHANG_DATA &r : marked)
        r.close = -1.0f;

    Qyinlichang page;
    page.build();
    page.build();
    // Atomics, since both threads use them without a lock: done ends the writer, rounds counts its
    // finished passes.
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    // Another writer marks the list, and the reconnect refresh finds it changed and fetches it
    // again: the list is rewritten twice per round while the page refills.
    std::thread refresh([&] {
        while (!done) {
            {
                // The exclusive lock covers the whole copy, so a reader holding the shared lock
                // sees the list before or after it.
                std::unique_lock<std::shared_mutex> lock(g_shared_lists_lock);
                memcpy(g_pYinlichangToday, marked.data(), YINLICHANG_BYTES);
            }
            // The inner block has given the lock back by now; a std::shared_mutex must not be
            // taken twice by one thread.
            sync_today_files();
            ++rounds;
        }
    });
    // A failed check returns early: the writer still ends before the page and the files go.
    struct Join {
        std::atomic<bool> &done;
        std::thread &thread;
        // Destroying a std::thread that is still joinable ends the process, so the join has to
        // happen on an early return too. The object is declared after the page and the app
        // directory, and is therefore destroyed before them.
        ~Join()
        {
            done = true;
            // On the normal path the thread has been joined already, and a second join would
            // throw.
            if (thread.joinable())
                thread.join();
        }
    } join{done, refresh};
    int marks = 0;
    // Goes on until there have been at least 25 fills and 5 rewrites, so that a slow start of the
    // writer cannot leave the fills without one beside them.
    for (int fills = 0; fills < 25 || rounds < 5; ++fills) {
        page.onUpdateView();
        const ListTableModel *m = page.todayModel;
        QVERIFY(m->rowCount() > 6500);
        const bool first = sortValue(m, 0, 2).toFloat() == -1.0f;
        const bool last = sortValue(m, m->rowCount() - 1, 2).toFloat() == -1.0f;
        QCOMPARE(first, last);  // one whole list, never half of each
        marks += first;
    }
    // The writer has to stop before the files are unmapped, because it writes straight into the
    // mapped list.
    done = true;
    refresh.join();
    qDebug("rounds: %d, fills of a marked list: %d", rounds.load(), marks);
    QCOMPARE(unmap_all_dat_files(), 0);
}

void TstVolumePages::priceTextsKeepTheirDecimals_data()
{
    QTest::addColumn<bool>("gates");  // the space-gate page, else the pressure page
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("number");
    // Text and number are checked apart: the text keeps its trailing zero as 3.70, while the value
    // for sorting is the float 3.7.
    QTest::newRow("gates, stock") << true << QByteArray("10600000") << 3.7f << "3.70" << 3.7f;
    QTest::newRow("gates, fund") << true << QByteArray("30159949") << 1.5f << "1.500" << 1.5f;
    QTest::newRow("gates, index") << true << QByteArray("10000001") << 3000.456f << "3000.46" << 3000.46f;
    QTest::newRow("pressure, whole price") << false << QByteArray("10600000") << 12.0f << "12.00" << 12.0f;
    QTest::newRow("pressure, fund") << false << QByteArray("20510050") << 12.3456f << "12.346" << 12.346f;
    QTest::newRow("pressure, negative") << false << QByteArray("10600000") << -0.5f << "-0.50" << -0.5f;
}

void TstVolumePages::priceTextsKeepTheirDecimals()
{
    QFETCH(bool, gates);
    QFETCH(QByteArray, key);
    QFETCH(float, value);
    QFETCH(QString, text);
    QFETCH(float, number);
    // A failed check returns from this lambda alone, so the code after the call still puts the
    // global pointer back.
    auto check = [&](const ListTableModel *m, QList<int> columns) {
        QCOMPARE(m->rowCount(), 1);
        for (int c : columns) {
            QCOMPARE(m->data(m->index(0, c)).toString(), text);
            const QVariant behind = sortValue(m, 0, c);
            // The type is checked as well: as strings, 12.00 would sort before 3.70.
            QCOMPARE(behind.userType(), int(QMetaType::Float));
            QCOMPARE(behind.toFloat(), number);
        }
    };
    if (gates) {
        std::vector<YINLICHANG_DATA> table(YINLICHANG_COUNT);
        memset(table.data(), 0, table.size() * sizeof(YINLICHANG_DATA));
        YINLICHANG_DATA &r = table[0];
        put_code(r, key.constData());
        for (float *f : {&r.B4, &r.B3, &r.B2, &r.B1, &r.T1, &r.T2, &r.T3, &r.T4, &r.T5, &r.T6, &r.T7, &r.T8, &r.T9, &r.close})
            *f = value;
        YINLICHANG_DATA *const saved = g_pYinlichangToday;
        g_pYinlichangToday = table.data();
        {
            Qyinlichang page;
            page.build();
            page.onUpdateView();
            check(page.todayModel, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        }
        g_pYinlichangToday = saved;
    } else {
        std::vector<YALIZHICHENG_DATA> table(YALIZHICHENG_COUNT);
        memset(table.data(), 0, table.size() * sizeof(YALIZHICHENG_DATA));
        YALIZHICHENG_DATA &r = table[0];
        put_code(r, key.constData());
        for (float *f : {&r.price, &r.zhicheng1, &r.zhicheng2, &r.yali1, &r.yali2})
            *f = value;
        YALIZHICHENG_DATA *const saved = g_pYalizhicheng;
        g_pYalizhicheng = table.data();
        {
            Qyalizhicheng page;
            page.build();
            page.onUpdateView();
            check(page.todayModel, {2, 3, 4, 5, 6});
        }
        g_pYalizhicheng = saved;
    }
}

void TstVolumePages::energyZoneHiddenColumnsStayShut()
{
    std::vector<YUCELIANGCHUANYUENWAY_DATA> table(LIST_TODAY_RECORDS);
    std::vector<char> pool(size_t(MAP_COUNT_MAX) * sizeof(YUCELIANGCHUANYUENWAY_HIS_DATA), 0);
    table[0].code = 10600000;
    table[0].day.date = 20261211;
    yuceliangchuanyuenway_family().attachToday(table.data());
    yuceliangchuanyuenway_family().attachPool(pool.data());
    const QList<int> hidden{2, 3, 5, 6, 8, 9, 11, 12};
    {
        Qyuceliangchuanyuenway page;
        page.build();
        page.resize(900, 400);
        // The page is really shown because section positions and mouse handling need a header that
        // has been laid out.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.onUpdateView();
        for (int tab : {0, 1}) {
            page.tabWidget->setCurrentIndex(tab);
            QTableView *view = tab == 0 ? page.todayView : page.hisView;
            QHeaderView *header = view->horizontalHeader();
            QTRY_VERIFY(header->isVisible());
            // Where a shown column begins, the grip belongs to the hidden column on its left:
            // drag it to the right, and double-click it.
            for (int shownAfter : {4, 7, 10, 13}) {
                // One pixel to the right of the edge is still on the grip. Columns 4, 7, 10 and 13
                // each follow a hidden pair, such as 2 and 3 before 4.
                const QPoint grip(header->sectionViewportPosition(shownAfter) + 1, header->height() / 2);
                QWidget *port = header->viewport();
                QMouseEvent press(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(port, &press);
                // The drag moves in steps of 10 pixels up to 80 with the button held; a hidden
                // column that could be resized would have been pulled open by then.
                for (int dx = 10; dx <= 80; dx += 10) {
                    QMouseEvent move(QEvent::MouseMove, grip + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton,
                                     Qt::NoModifier);
                    QApplication::sendEvent(port, &move);
                }
                QMouseEvent release(QEvent::MouseButtonRelease, grip + QPoint(80, 0), Qt::LeftButton, Qt::NoButton,
                                    Qt::NoModifier);
                QApplication::sendEvent(port, &release);
                // The position is worked out again, as the drag could have moved the edge. In
                // QTableView a double click on a grip fits the column to its contents, a second
                // way to open a hidden column.
                QTest::mouseDClick(port, Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(shownAfter) + 1,
                                                                    header->height() / 2));
            }
            for (int c : hidden) {
                // Fixed stops the user from resizing a section, while code may still do so; the
                // width is therefore checked as well.
                QCOMPARE(header->sectionResizeMode(c), QHeaderView::Fixed);
                QCOMPARE(view->columnWidth(c), 0);
            }
        }
    }
    yuceliangchuanyuenway_family().attachToday(nullptr);
    yuceliangchuanyuenway_family().attachPool(nullptr);
}

QTEST_MAIN(TstVolumePages)
#include "tst_volume_pages.moc"
