// The list page on the JiangEnZhengFang family: fills, colours, the user's sort order across
// refills, surplus rows, the search box, the road from a double click to the history, and the
// user's security kept across refills.
#include "ctl_codes.h"
#include "fake_clock.h"
#include "jiangenzhengfang_family.h"
#include "list_fixture.h"
#include "pixel_compare.h"
#include "view_ids.h"
#include "qjiangenzhengfang.h"

#include <QHeaderView>
#include <QImage>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

std::vector<JIANGENZHENGFANG_DATA> market(int n)
{
    std::vector<JIANGENZHENGFANG_DATA> rows;
    rows.push_back(make_today("10000001", 3300.5f, 360.0f, 1, 20261214));
    for (int i = 1; i < n; ++i) {
        const QByteArray key = "106" + QByteArray::number(i).rightJustified(5, '0');
        rows.push_back(make_today(key.constData(), 5.0f + (i * 37 % 100) * 0.25f, 300.0f + i % 50, i % 5, 20261214));
    }
    return rows;
}

}  // namespace

class TstListPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fillsColouredNumericRows();
    void keepsUserSortAcrossRefill();
    void removesSurplusRows();
    void hiddenTableFillsWhenShown();
    void offlineFillKeepsRows();
    void enterFindsCode();
    void doubleClickOpensHistoryAtSelectDate();
    void emptyTodayTabWakesThread();
    void refillsWhileThreadRefreshes();
    void paintsAsStockTable();
    void fillBeforeBuildShownOnceBuilt_data();
    void fillBeforeBuildShownOnceBuilt();
    void refillKeepsUsersSecurity_data();
    void refillKeepsUsersSecurity();

private:
    void setToday(const std::vector<JIANGENZHENGFANG_DATA> &rows);
    std::vector<char> today = std::vector<char>(size_t(JIANGENZHENGFANG_TODAY_BYTES), 0);
    std::vector<char> pool = std::vector<char>(size_t(MAP_COUNT_MAX) * sizeof(JIANGENZHENGFANG_HIS_DATA), 0);
    std::unique_ptr<ScriptedServer> server;
};

void TstListPage::initTestCase()
{
    jiangenzhengfang_family().attachToday(today.data());
    jiangenzhengfang_family().attachPool(pool.data());
}

void TstListPage::init()
{
    g_nCurrentViewID = 0;
    server = std::make_unique<ScriptedServer>();
    setToday({});
}

void TstListPage::cleanup()
{
    g_nCurrentViewID = 0;
    server.reset();
}

void TstListPage::setToday(const std::vector<JIANGENZHENGFANG_DATA> &rows)
{
    server->answer(CTL_JIANGENZHENGFANG_TODAY, bytes_of_table(rows));
    QCOMPARE(jiangenzhengfang_family().fetchToday(), 0);
}

void TstListPage::fillsColouredNumericRows()
{
    QJiangEnZhengFang page;
    page.build();
    setToday({make_today("10600000", 9.5f, 355.0f, 4, 20261214), make_today("10000001", 3300.5f, 360.0f, 1, 20261214),
              make_today("20000001", 12.25f, 355.0f, 3, 20261214)});
    page.onUpdateView();
    ListTableModel *m = page.todayModel;
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->columnCount(), 17);
    // Sorted by pho1, descending, before any click on a header.
    QCOMPARE(page.todayView->horizontalHeader()->sortIndicatorSection(), 4);
    QCOMPARE(m->text(0, 0), QStringLiteral("999999"));
    QCOMPARE(m->cell(0, 4)->background, QColor(255, 0, 0).rgba());
    // The other two by their code's order of arrival (a stable sort).
    QCOMPARE(m->text(1, 0), QStringLiteral("600000"));
    QCOMPARE(m->cell(1, 4)->background, QColor(255, 0, 255).rgba());
    QCOMPARE(m->text(2, 0), QStringLiteral("000001"));
    QCOMPARE(m->cell(2, 4)->background, QColor(255, 255, 0).rgba());
    // Numbers, rounded: 2 decimals for the price, 1 for the levels; integers for step and date.
    const QVariant price = m->data(m->index(2, 2));
    QCOMPARE(price.userType(), int(QMetaType::Float));
    QCOMPARE(price.toFloat(), 12.25f);
    QCOMPARE(m->data(m->index(2, 3)).toFloat(), 354.0f);
    QCOMPARE(m->data(m->index(2, 15)).userType(), int(QMetaType::Int));
    QCOMPARE(m->text(2, 15), QStringLiteral("3"));
    QCOMPARE(m->text(2, 16), QStringLiteral("20261214"));
    QCOMPARE(page.todayView->columnWidth(15), 0);
    QVERIFY(page.todayView->columnWidth(4) > 0);
    QCOMPARE(page.hisView->columnWidth(15), 0);
}

void TstListPage::keepsUserSortAcrossRefill()
{
    QJiangEnZhengFang page;
    page.build();
    setToday(market(200));
    page.onUpdateView();
    page.todayView->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);  // as a header click does
    setToday(market(150));
    page.onUpdateView();
    QCOMPARE(page.todayView->horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(page.todayView->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    ListTableModel *m = page.todayModel;
    QCOMPARE(m->rowCount(), 150);
    for (int r = 1; r < m->rowCount(); ++r)
        QVERIFY(m->data(m->index(r - 1, 2)).toFloat() <= m->data(m->index(r, 2)).toFloat());
    QCOMPARE(m->text(149, 0), QStringLiteral("999999"));  // 3300.5, the highest price

    page.todayView->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    page.onUpdateView();
    QCOMPARE(m->text(0, 0), QStringLiteral("999999"));
    QCOMPARE(m->text(1, 0), QStringLiteral("600149"));
}

void TstListPage::hiddenTableFillsWhenShown()
{
    // The page behind another tab of a window on screen: a fill waits for its table to be shown,
    // and then shows the list as it is at that time.
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("other"));
    auto *page = new QJiangEnZhengFang;
    page->build();  // as the window does when idle: the fills below do not wait for the build
    tabs.addTab(page, QStringLiteral("page"));
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    setToday(market(30));
    page->onUpdateView();
    QCOMPARE(page->todayModel->rowCount(), 0);
    setToday(market(20));
    page->onUpdateView();
    QCOMPARE(page->todayModel->rowCount(), 0);
    tabs.setCurrentIndex(1);
    QCOMPARE(page->todayModel->rowCount(), 20);
    QCOMPARE(page->todayModel->text(0, 0), QStringLiteral("999999"));
    // On screen, a fill is made at once.
    setToday(market(25));
    page->onUpdateView();
    QCOMPARE(page->todayModel->rowCount(), 25);
}

void TstListPage::removesSurplusRows()
{
    QJiangEnZhengFang page;
    page.build();
    setToday(market(7000));
    page.onUpdateView();
    QCOMPARE(page.todayModel->rowCount(), 7000);
    setToday(market(40));
    page.onUpdateView();
    QCOMPARE(page.todayModel->rowCount(), 40);
    setToday({});  // the first record's code is empty
    page.onUpdateView();
    QCOMPARE(page.todayModel->rowCount(), 0);
}

void TstListPage::offlineFillKeepsRows()
{
    QJiangEnZhengFang page;
    page.build();
    setToday(market(10));
    page.onUpdateView();
    setToday(market(3));
    server->setOnline(false);
    page.onUpdateView();
    QCOMPARE(page.todayModel->rowCount(), 10);
}

void TstListPage::enterFindsCode()
{
    QJiangEnZhengFang page;
    page.build();
    setToday(market(300));
    page.onUpdateView();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.sidEdit->setFocus();
    QTest::keyClicks(page.sidEdit, "600123");
    QTest::keyClick(page.sidEdit, Qt::Key_Return);
    QCOMPARE(page.findSid, QStringLiteral("600123"));
    const QModelIndex current = page.todayView->currentIndex();
    QVERIFY(current.isValid());
    QCOMPARE(page.todayModel->text(current.row(), 0), QStringLiteral("600123"));
    QCOMPARE(current.column(), 0);

    // Five digits do nothing.
    page.sidEdit->clear();
    QTest::keyClicks(page.sidEdit, "60012");
    QTest::keyClick(page.sidEdit, Qt::Key_Enter);
    QCOMPARE(page.todayView->currentIndex(), current);
    QCOMPARE(page.findSid, QStringLiteral("600123"));
}

void TstListPage::doubleClickOpensHistoryAtSelectDate()
{
    server->answer(CTL_JIANGENZHENGFANG_HIS, bytes_of(make_his("10600007", 300, 20261214)));
    QJiangEnZhengFang page;
    page.build();
    std::vector<JIANGENZHENGFANG_DATA> rows = market(20);
    rows[7].day.date = 20261209;  // the fifth day of its history
    setToday(rows);
    page.onUpdateView();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    g_nCurrentViewID = VIEW_JIANGENZHENGFANG;

    int row = -1;
    for (int r = 0; r < page.todayModel->rowCount(); ++r) {
        if (page.todayModel->text(r, 0) == QLatin1String("600007"))
            row = r;
    }
    QVERIFY(row >= 0);
    const QModelIndex index = page.todayModel->index(row, 2);
    page.todayView->scrollTo(index);
    SignalCounter fetched(page.hisThread, &ListHisThread::updateView_HIS);
    const QPoint at = page.todayView->visualRect(index).center();
    // A double click is a press, a release and a second press on the same row.
    QTest::mouseClick(page.todayView->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(page.todayView->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(page.tabWidget->currentIndex(), 1);
    QCOMPARE(page.hisThread->sid(), QStringLiteral("10600007"));
    QCOMPARE(page.selectDate, QStringLiteral("20261209"));

    QVERIFY(fetched.waitFor(1));
    QTRY_COMPARE_WITH_TIMEOUT(page.hisModel->rowCount(), 299, 30000);  // day 299 is never shown
    ListTableModel *h = page.hisModel;
    QCOMPARE(h->text(0, 0), QStringLiteral("600007"));
    const QModelIndex current = page.hisView->currentIndex();
    QCOMPARE(current.row(), 5);
    QCOMPARE(current.column(), 16);
    QCOMPARE(h->text(5, 16), QStringLiteral("20261209"));
    // The levels of the history are labelled with their time; others are rounded numbers.
    QCOMPARE(h->data(h->index(0, 3)).userType(), int(QMetaType::QString));
    QCOMPARE(h->text(0, 3), QStringLiteral("400"));  // 400 to 401: no crossing on the 22.5 grid
    QCOMPARE(h->text(5, 3), QStringLiteral("405 - 1130"));
    QCOMPARE(h->data(h->index(0, 5)).toFloat(), 402.0f);
    QCOMPARE(page.hisView->columnWidth(15), 0);

    // The Shanghai index row opens the history of its market key.
    server->answer(CTL_JIANGENZHENGFANG_HIS, bytes_of(make_his("10000001", 3, 20261214, 3000.f)));
    int indexRow = -1;
    for (int r = 0; r < page.todayModel->rowCount(); ++r) {
        if (page.todayModel->text(r, 0) == QLatin1String("999999"))
            indexRow = r;
    }
    page.RowDoubleClicked(page.todayModel->index(indexRow, 0));
    QCOMPARE(page.hisThread->sid(), QStringLiteral("10000001"));
    QCOMPARE(page.hisModel->rowCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(page.hisModel->rowCount(), 3, 30000);
    QCOMPARE(page.hisModel->text(0, 0), QStringLiteral("999999"));
}

void TstListPage::emptyTodayTabWakesThread()
{
    QJiangEnZhengFang page;
    page.build();
    setToday(market(5));
    g_nCurrentViewID = VIEW_JIANGENZHENGFANG;
    page.tabWidget->setCurrentIndex(1);
    const int before = server->count(CTL_JIANGENZHENGFANG_TODAY);
    // Without the wake the thread would not look before 20 s have passed.
    page.tabWidget->setCurrentIndex(0);
    QTRY_VERIFY_WITH_TIMEOUT(server->count(CTL_JIANGENZHENGFANG_TODAY) > before, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(page.todayModel->rowCount(), 5, 10000);
}

void TstListPage::refillsWhileThreadRefreshes()
{
    // The today thread replaces the table every virtual minute while the page keeps reading it.
    FakeClock clock;
    QJiangEnZhengFang page;
    page.build();
    g_nCurrentViewID = VIEW_JIANGENZHENGFANG;
    SignalCounter updated(page.todayThread, &ListTodayThread::updateView);
    page.todayThread->wake();
    QElapsedTimer t;
    t.start();
    int fills = 0;
    while (updated.count() < 4 && t.elapsed() < 60000) {
        server->answer(CTL_JIANGENZHENGFANG_TODAY, bytes_of_table(market(50 + fills % 50)));
        page.onUpdateView();
        ++fills;
        QCoreApplication::processEvents();
    }
    QVERIFY(updated.count() >= 4);
    QVERIFY(page.todayModel->rowCount() >= 50);
    g_nCurrentViewID = 0;
}


// The page's tables lay their texts out once and fill their grid: a filled page, a row
// selected, draws the same pixels as with the stock delegate and stroked grid.
void TstListPage::paintsAsStockTable()
{
    QJiangEnZhengFang page;
    page.build();
    setToday(market(80));
    page.onUpdateView();
    page.resize(900, 500);
    page.show();
    page.todayView->setFocus();
    page.todayView->selectRow(2);
    QCoreApplication::processEvents();
    QImage images[2];
    QStyledItemDelegate stock;
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            page.todayView->setItemDelegate(&stock);
            page.todayView->setGridStyle(Qt::SolidLine);
        }
        QImage image(page.todayView->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        page.todayView->render(&image);
        images[i] = image;
    }
    QCOMPARE(differing_pixels(images[0], images[1]), 0);
    QVERIFY(page.todayModel->rowCount() == 80);
}

QTEST_MAIN(TstListPage)
// The window builds a page's tables when it is idle: the threads run from the constructor, and
// a fill that came before the tables shows once they are built, by the window or by a show.
void TstListPage::fillBeforeBuildShownOnceBuilt_data()
{
    QTest::addColumn<bool>("byShow");
    QTest::newRow("built when idle") << false;
    QTest::newRow("built by its first show") << true;
}

void TstListPage::fillBeforeBuildShownOnceBuilt()
{
    QFETCH(bool, byShow);
    setToday(market(30));
    QJiangEnZhengFang page;
    QVERIFY(page.todayThread->isRunning());
    QVERIFY(page.hisThread->isRunning());
    QVERIFY(!page.built());
    QVERIFY(!page.todayView);
    g_nCurrentViewID = VIEW_JIANGENZHENGFANG;
    // Counted on this thread: a spy would record the thread's emission on the thread.
    int updated = 0;
    connect(page.todayThread, &ListTodayThread::updateView, &page, [&updated] { ++updated; }, Qt::QueuedConnection);
    page.todayThread->wake();
    QVERIFY(QTest::qWaitFor([&updated] { return updated > 0; }, 30000));
    QCOMPARE(page.todayModel->rowCount(), 0);

    if (byShow) {
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    } else {
        QVERIFY(page.build());
    }
    QVERIFY(!page.build());
    QCOMPARE(page.todayView->model(), page.todayModel);
    QCOMPARE(page.todayModel->rowCount(), 30);
    QCOMPARE(page.todayModel->text(0, 0), QStringLiteral("999999"));  // pho1 360, sorted first
    QCOMPARE(page.todayView->horizontalHeader()->sortIndicatorSection(), 4);
    QCOMPARE(page.todayView->columnWidth(15), 0);
    QCOMPARE(page.hisView->columnWidth(15), 0);
    QCOMPARE(page.todayView->isVisible(), byShow);
}

// A refill keeps the user's choice (the selected current row) on its security, whatever row the
// new list sorts it to, and keeps the user looking where they looked: at the choice where it was
// on screen while it is there, else at the security on the top row (a user who chose a row and
// scrolled on, a table focused by keyboard, a row deselected, a row whose security went), or at
// the head of the list. A current row that is not on the choice keeps its place in that view,
// unselected, so Down goes on from there. A choice whose security went, or whose table emptied,
// is chosen again when it is back, without moving the view. Two securities that show one code
// are told apart.
namespace {
enum Refill { Same, Reversed, Gone, IndexFalls, Empty, Back };  // the server's next list
enum Keeps { ChosenPlace, TopSecurity, Head };                   // what the view keeps in place
enum Current { OnChoice, InPlace };  // the user's choice, or unselected where it was on screen
enum Choice { Clicked, Deselected, TabbedIn, TwinClicked };
}

void TstListPage::refillKeepsUsersSecurity_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("row");         // the row clicked
    QTest::addColumn<int>("scrolledTo");  // the row then scrolled to the top; -1: none
    QTest::addColumn<QVector<int>>("refills");
    QTest::addColumn<int>("keeps");  // at the last refill
    QTest::addColumn<int>("current");
    QTest::newRow("same list") << int(Clicked) << 200 << -1 << QVector<int>{Same} << int(ChosenPlace) << int(OnChoice);
    QTest::newRow("reordered") << int(Clicked) << 200 << -1 << QVector<int>{Reversed} << int(ChosenPlace)
                               << int(OnChoice);
    QTest::newRow("reordered, second row")
        << int(Clicked) << 1 << -1 << QVector<int>{Reversed} << int(ChosenPlace) << int(OnChoice);
    QTest::newRow("gone") << int(Clicked) << 200 << -1 << QVector<int>{Gone} << int(TopSecurity) << int(InPlace);
    QTest::newRow("reordered, scrolled away")
        << int(Clicked) << 200 << 300 << QVector<int>{Reversed} << int(TopSecurity) << int(OnChoice);
    QTest::newRow("gone, scrolled away")
        << int(Clicked) << 200 << 300 << QVector<int>{Gone} << int(TopSecurity) << int(InPlace);
    QTest::newRow("keyboard focus, scrolled away")
        << int(TabbedIn) << 0 << 250 << QVector<int>{IndexFalls} << int(TopSecurity) << int(InPlace);
    QTest::newRow("keyboard focus, head of the list")
        << int(TabbedIn) << 0 << -1 << QVector<int>{IndexFalls} << int(Head) << int(InPlace);
    QTest::newRow("deselected, reordered")
        << int(Deselected) << 200 << -1 << QVector<int>{Reversed} << int(TopSecurity) << int(InPlace);
    QTest::newRow("gone, then reordered")
        << int(Clicked) << 200 << -1 << QVector<int>{Gone, Reversed} << int(TopSecurity) << int(InPlace);
    QTest::newRow("gone, then back")
        << int(Clicked) << 200 << -1 << QVector<int>{Gone, Back} << int(TopSecurity) << int(OnChoice);
    QTest::newRow("emptied, then back reordered")
        << int(Clicked) << 200 << -1 << QVector<int>{Empty, Reversed} << int(ChosenPlace) << int(OnChoice);
    QTest::newRow("emptied, then back, scrolled away")
        << int(Clicked) << 200 << 300 << QVector<int>{Empty, Same} << int(TopSecurity) << int(OnChoice);
    QTest::newRow("emptied, then back, head of the list")
        << int(Clicked) << 200 << 0 << QVector<int>{Empty, Same} << int(Head) << int(OnChoice);
    QTest::newRow("one code, two securities")
        << int(TwinClicked) << 0 << -1 << QVector<int>{Same} << int(ChosenPlace) << int(OnChoice);
}

void TstListPage::refillKeepsUsersSecurity()
{
    QFETCH(int, choice);
    QFETCH(int, row);
    QFETCH(int, scrolledTo);
    QFETCH(QVector<int>, refills);
    QFETCH(int, keeps);
    QFETCH(int, current);
    QJiangEnZhengFang page;
    page.build();
    page.resize(900, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    std::vector<JIANGENZHENGFANG_DATA> list = market(400);
    // A Shanghai index and a Shenzhen share that both show 000016, side by side in the sort.
    list[100] = make_today("10000016", 3000.0f, 320.0f, 1, 20261214);
    list[101] = make_today("20000016", 12.0f, 320.0f, 1, 20261214);
    const std::vector<JIANGENZHENGFANG_DATA> first = list;
    setToday(list);
    page.onUpdateView();
    QTableView *view = page.todayView;
    ListTableModel *m = page.todayModel;
    // A row's cells, which tell its security apart from one that shows the same code.
    auto rowText = [m](int r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->text(r, c);
        return cells;
    };
    if (choice == TwinClicked) {
        for (int r = 0; r < m->rowCount(); ++r)
            row = m->text(r, 0) == QLatin1String("000016") ? r : row;
        QCOMPARE(m->text(row - 1, 0), QStringLiteral("000016"));  // the second of the two
    }
    if (choice == TabbedIn) {
        QApplication::setActiveWindow(&page);
        view->setFocus(Qt::TabFocusReason);
        QCOMPARE(view->currentIndex().row(), 0);
    } else {
        view->setFocus();
        view->scrollTo(m->index(row, 0), QAbstractItemView::PositionAtCenter);
        view->selectRow(row);
    }
    if (choice == Deselected) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view->visualRect(m->index(row, 0)).center());
        QCOMPARE(view->currentIndex().row(), row);
    }
    QCOMPARE(view->selectionModel()->selectedRows().isEmpty(), choice == TabbedIn || choice == Deselected);
    const int usersRow = view->currentIndex().row();
    const QStringList usersCells = rowText(usersRow);
    if (scrolledTo >= 0)
        view->scrollTo(m->index(scrolledTo, 0), QAbstractItemView::PositionAtTop);

    // The view before the last refill that found a current row.
    QString code, topCode;
    int top = 0, topY = 0;
    for (const int refill : refills) {
        if (view->currentIndex().isValid()) {
            code = m->text(view->currentIndex().row(), 0);
            top = view->visualRect(view->currentIndex()).top();
            topCode = m->text(view->rowAt(0), 0);
            topY = view->rowViewportPosition(view->rowAt(0));
        }
        if (refill == Reversed)
            std::reverse(list.begin(), list.end());
        if (refill == Gone) {
            list.erase(std::find_if(list.begin(), list.end(), [&code](const JIANGENZHENGFANG_DATA &r) {
                return list_display_code(r.code) == code;
            }));
        }
        if (refill == IndexFalls)
            list[0].day.pho1 = 325.5f;  // from the top of the list to the middle
        if (refill == Back)
            list = first;
        setToday(refill == Empty ? std::vector<JIANGENZHENGFANG_DATA>{} : list);
        page.onUpdateView();
    }
    // Another security on the user's row, unless the list is as it was.
    QCOMPARE(rowText(usersRow) == usersCells, refills.last() == Same || refills.last() == Back);
    const QModelIndex now = view->currentIndex();
    QVERIFY(now.isValid());
    if (current == OnChoice) {
        QCOMPARE(rowText(now.row()), usersCells);
        QCOMPARE(view->selectionModel()->selectedRows(), QModelIndexList{m->index(now.row(), 0)});
    } else {
        QCOMPARE(view->visualRect(now).top(), top);
        QCOMPARE(view->selectionModel()->selectedRows(), QModelIndexList{});
    }
    if (keeps == ChosenPlace) {
        QCOMPARE(view->visualRect(now).top(), top);
    } else if (keeps == TopSecurity) {
        QCOMPARE(m->text(view->rowAt(0), 0), topCode);
        QCOMPARE(view->rowViewportPosition(view->rowAt(0)), topY);
    } else {
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        QCOMPARE(view->rowViewportPosition(0), 0);
    }
    // The next Down moves one row.
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), now.row() + 1);
    QCOMPARE(view->selectionModel()->selectedRows(), QModelIndexList{m->index(now.row() + 1, 0)});
}

#include "tst_list_page.moc"
