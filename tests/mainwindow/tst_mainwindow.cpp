/*
 * Drives a real MainWindow through page switches, tab changes, restarts, saved layout and
 * shutdown. init() turns the services that would start a program or end the event loop into
 * recorders, installs a clock the tests set and answers message boxes; cleanup() puts the shared
 * globals back. makeWindow() then replaces the views' wake actions with SpyThread objects, so a
 * test can trigger an action or a tab slot and compare g_nCurrentViewID, the wakes and the stack.
 * The spies are owned by the window's pages, so m_spies holds good just while the window made last
 * is alive.
 */
#include "central_holder.h"
#include "chart_windows.h"
#include "ctl_codes.h"
#include "database.h"
#include "fkkt0.h"
#include "globals.h"
#include "kline_grid.h"
#include "hub_process.h"
#include "loopback_listener.h"
#include "mainwindow.h"
#include "msgbox.h"
#include "mythread.h"
#include "qpage_base.h"
#include "server_select.h"
#include "spy_thread.h"
#include "statementdlg.h"
#include "step_clock.h"
#include "stock_pool_dock.h"
#include "temp_app_dir.h"
#include "view_ids.h"
#include "wirehub.h"
#include "qwebdlg.h"

#include <QAction>
#include <QDockWidget>
#include <QTabWidget>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QToolButton>
#include <QtTest>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <mutex>

namespace {

// A widget that counts how often a layout measures it.
struct MeasuredWidget : QWidget {
    // Mutable because sizeHint() is const and still has to count.
    mutable int measured = 0;
    QSize sizeHint() const override
    {
        ++measured;
        return {120, 80};
    }
};

// A clock whose date the test sets; its steps are real, so the watch thread paces as usual.
class DateClock : public StepClock {
public:
    QDateTime now() const override
    {
        // The clock is installed for the whole process, so another thread may ask for the date
        // while a test sets it.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }
    void set(const QDateTime &t)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now = t;
    }

private:
    mutable std::mutex m_mutex;
    QDateTime m_now{QDate(2026, 12, 14), QTime(10, 0)};
};

// One recorded call of start_detached; its third argument is not kept.
struct Start {
    QString program;
    QStringList args;
};

const char kSelected[] = "rgb(250,40,120));";  // end of the selected style
// Style of the buttons whose page is not shown. The first page switch sets it; until then their
// style sheets are empty.
const char kNormal[] = "background-color: #F0F0F0;";

// A container that builds some of its tabs, as a container does while later pages are missing.
class PartialPage : public QpageBase {
public:
    // The tabs get the places 0 and 2, so the second tab has index 1 on the bar but stands for
    // place 2. Just such a gap tells the two numbers apart.
    PartialPage() : QpageBase(PAGE_4, nullptr)
    {
        m_pTabWidget = new QTabWidget;
        add_page_tab(0, new QWidget, QStringLiteral("4KA"));
        add_page_tab(2, new QWidget, QStringLiteral("均值"));
        finish_building(m_pTabWidget);
    }
};

// A server that takes connections and never greets: a connect to it waits out its whole bound.
struct SilentServer {
    int fd = -1;
    int port = 0;
    // No accept() follows: the system completes a connection from the listen queue, so the client
    // gets through and then waits for bytes that do not come.
    SilentServer() { fd = listen_on_loopback(16, &port); }
    ~SilentServer() { ::close(fd); }
    // A client connected and waits for the greeting.
    bool waiting_client() const
    {
        pollfd p{fd, POLLIN, 0};
        // A zero timeout makes this a plain look at the queue. As the connection is not accepted,
        // the answer stays true once a client has come.
        return poll(&p, 1, 0) > 0;
    }
};

QStringList g_warnings;
// Takes the place of the handler before it without calling it, so messages are not printed while
// it is installed.
void keep_warning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

}  // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsOnChartPage();
    void pageSwitchKeepsDocksLaidOut();
    void pageActions_data();
    void pageActions();
    void pageActionOnCurrentIdDoesNothing();
    void tabChanges_data();
    void tabChanges();
    void tabBarChangeUsesPlaceOfMissingPages();
    void helpButtonFollowsRightEdge();
    void titleShowsBrokenLink();
    void chartWindowsOpenFullScreen();
    void toolBarToggle();
    void shutdownOrder();
    void dateCheck_data();
    void dateCheck();
    void dateCheckRunsOnTimer();
    void rebootWarnsThenRestartsOnce();
    void layoutRestoresEachDock();
    void disclosureDialog();
    void closeEndsProgramWithHelpOpen();
    void pageButtonStylesParse();
    void closeIsQuick_data();
    void closeIsQuick();

private:
    std::unique_ptr<MainWindow> makeWindow();
    void installSpies(MainWindow *w);
    QList<int> wokenIds() const;

    QTemporaryDir m_settingsDir;
    std::unique_ptr<TempAppDir> m_app;
    // Installed by pointer in init(), so cleanup() must take it out before this object ends.
    DateClock m_clock;
    QList<Start> m_starts;
    QList<int> m_exits;
    // One entry for each box: its title, a bar and its text.
    QStringList m_boxes;
    std::map<int, SpyThread *> m_spies;  // by view id; 501 and 502 share 500's
};

void TstMainWindow::initTestCase()
{
    // The window layout goes to the native settings store: keep it inside the test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void TstMainWindow::init()
{
    m_app = std::make_unique<TempAppDir>();
    m_clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    set_step_clock(&m_clock);
    m_starts.clear();
    m_exits.clear();
    m_boxes.clear();
    m_spies.clear();
    // The recorders below go in after the reset; a reset that came later would drop them.
    reset_main_window_services();
    main_window_services().start_detached = [this](const QString &program, const QStringList &args, const QString &) {
        m_starts.append({program, args});
        return true;
    };
    // Keeps the exit code but lets the event loop run on, so a test can go on checking after a
    // restart was requested.
    main_window_services().exit_event_loop = [this](int code) { m_exits << code; };
    set_msgbox_hook([this](QMessageBox::Icon, const QString &title, const QString &text, QMessageBox::StandardButtons) {
        m_boxes << title + "|" + text;
        return QMessageBox::Ok;
    });
    // Without this the dock that layoutRestoresEachDock() closes would be closed in the windows of
    // later tests too.
    QSettings(QStringLiteral("MarvoAuto"), QStringLiteral("MARVO")).clear();
    init_wirehub();
}

// Runs after a failed test as well, where a QVERIFY has left the function early. So whatever
// single tests change globally, such as the login mode, the timeouts, the clock and the restart
// flags, is put back here and not at the end of those tests.
void TstMainWindow::cleanup()
{
    g_login_mode = 0;
    wirehub_set_timeouts(5000, 30000);
    set_msgbox_hook({});
    reset_main_window_services();
    set_step_clock(nullptr);
    g_login_elsewhere = 0;
    g_reboot_sent = 0;
    m_app.reset();
}

// The spies go in once the constructor is done, so a wake during construction is not counted and
// each window starts with zero wakes.
std::unique_ptr<MainWindow> TstMainWindow::makeWindow()
{
    auto w = std::make_unique<MainWindow>();
    installSpies(w.get());
    return w;
}

// Gives each view id a spy thread that is a child of its page and so is deleted with the window.
// The actions capture plain pointers to the spies. Calling this for a second window forgets the
// first one's spies, though they still live in that window.
void TstMainWindow::installSpies(MainWindow *w)
{
    m_spies.clear();
    auto spyFor = [this](int id, QObject *owner) {
        auto *spy = new SpyThread(owner);
        m_spies[id] = spy;
        return spy;
    };
    SpyThread *chart = spyFor(VIEW_CHART, w->chart_page());
    // The chart page is no QpageBase container, so its wake action is a member of the window and
    // not an entry in a container's table.
    w->m_chartViewAction = [chart] { chart->wake(); };
    const QList<QPair<int, QList<int>>> ids = {
        {PAGE_2, {200, 201, 202}}, {PAGE_3, {300, 301}}, {PAGE_4, {400, 401, 402, 403, 404}},
        {PAGE_6, {600, 601, 602}}, {PAGE_7, {700}}};
    // A view id is a hundred times the number in the page's name plus the tab: tab 3 of PAGE_4 is
    // 403. PAGE_7 gets a spy for 700 alone.
    for (const auto &page : ids) {
        QpageBase *c = w->page_container(page.first);
        for (int id : page.second) {
            SpyThread *spy = spyFor(id, c);
            c->set_view_action(id, [spy] { spy->wake(); });
        }
    }
    // One combined-information thread serves all three of its ids.
    QpageBase *p5 = w->page_container(PAGE_5);
    SpyThread *info = spyFor(VIEW_INFOALL, p5);
    for (int id : {500, 501, 502})
        p5->set_view_action(id, [info] { info->wake(); });
}

QList<int> TstMainWindow::wokenIds() const
{
    QList<int> out;
    // The map is walked by id, so the list is in ascending order and not in the order of the
    // wakes. An id appears once per wake: two wakes of 200 give {200, 200}.
    for (const auto &[id, spy] : m_spies) {
        for (int i = 0; i < spy->wakes(); ++i)
            out << id;
    }
    return out;
}

void TstMainWindow::startsOnChartPage()
{
    // Cleared first, so that VIEW_CHART below is shown to come from the constructor.
    g_nCurrentViewID = 0;
    auto w = makeWindow();
    QCOMPARE(g_nCurrentViewID.load(), int32_t(VIEW_CHART));
    QCOMPARE(g_pthisMain, w.get());
    QCOMPARE(w->page_stack()->count(), 7);
    QCOMPARE(w->page_stack()->currentIndex(), 0);
    QVERIFY(w->page_button(0)->styleSheet().contains("rgb(250,40,120)"));
    for (int i = 1; i < 7; ++i) {
        QVERIFY(w->page_button(i));
        QVERIFY(w->page_button(i)->styleSheet().isEmpty());
    }
    QCOMPARE(w->windowTitle(), QStringLiteral("中国澜川证券—QVZ策略平台"));
    QVERIFY(w->watch_thread()->isRunning());
    // Three docks, tabbed on the right with the stock pool in front.
    QStringList titles;
    for (int i = 0; i < 3; ++i)
        titles << w->dock(i)->windowTitle();
    QCOMPARE(titles, (QStringList{"公告信息", "资讯信息", "分形股池"}));
    // The call leaves out the dock it is asked about, so two others mean that all three share one
    // tab group.
    QCOMPARE(w->tabifiedDockWidgets(w->dock(2)).size(), 2);
    QCOMPARE(w->dockWidgetArea(w->dock(0)), Qt::RightDockWidgetArea);
}

void TstMainWindow::pageActions_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("woken");

    QTest::newRow("时间结构 tab 0") << int(PAGE_2) << 0 << 200 << QList<int>{200};
    QTest::newRow("时间结构 tab 1") << int(PAGE_2) << 1 << 201 << QList<int>{201};
    QTest::newRow("时间结构 tab 2") << int(PAGE_2) << 2 << 202 << QList<int>{202};
    QTest::newRow("空间结构 tab 0 refreshes") << int(PAGE_3) << 0 << 300 << QList<int>{300};
    QTest::newRow("空间结构 tab 1 refreshes") << int(PAGE_3) << 1 << 301 << QList<int>{301};
    // The page has ids for tabs 0 and 1; for another tab the action writes 0 and wakes nothing.
    QTest::newRow("空间结构 other tab: id 0") << int(PAGE_3) << 2 << 0 << QList<int>{};
    QTest::newRow("能量结构 tab 0") << int(PAGE_4) << 0 << 400 << QList<int>{400};
    QTest::newRow("能量结构 tab 1") << int(PAGE_4) << 1 << 401 << QList<int>{401};
    QTest::newRow("能量结构 tab 2") << int(PAGE_4) << 2 << 402 << QList<int>{402};
    QTest::newRow("能量结构 tab 3") << int(PAGE_4) << 3 << 403 << QList<int>{403};
    QTest::newRow("能量结构 tab 4 基金") << int(PAGE_4) << 4 << 404 << QList<int>{404};
    QTest::newRow("综合结构") << int(PAGE_5) << 0 << 500 << QList<int>{500};
    QTest::newRow("结构选股 tab 0") << int(PAGE_6) << 0 << 600 << QList<int>{600};
    QTest::newRow("结构选股 tab 1") << int(PAGE_6) << 1 << 601 << QList<int>{601};
    QTest::newRow("结构选股 tab 2") << int(PAGE_6) << 2 << 602 << QList<int>{602};
    QTest::newRow("指数监控 tab 0") << int(PAGE_7) << 0 << 700 << QList<int>{700};
    // The page action writes 700 here although tab 1 is stored; the tab slot writes 701 for the
    // same tab, as tabChanges_data() shows.
    QTest::newRow("指数监控 tab 1: 700, no wake") << int(PAGE_7) << 1 << 700 << QList<int>{};
}

void TstMainWindow::pageActions()
{
    QFETCH(int, page);
    QFETCH(int, tab);
    QFETCH(int, id);
    QFETCH(QList<int>, woken);

    auto w = makeWindow();
    // Stored directly and not through the tab slot, which would wake a view itself and spoil the
    // count.
    w->page_container(page)->m_nTabIndex = tab;
    // Page constants count from zero and action names from one: PAGE_2 is 1 and belongs to
    // actionpage2.
    const QString name = QStringLiteral("actionpage%1").arg(page + 1);
    QAction *action = w->findChild<QAction *>(name);
    QVERIFY(action);
    action->trigger();

    QCOMPARE(g_nCurrentViewID.load(), id);
    QCOMPARE(wokenIds(), woken);
    // The wake was counted during the call, but the woken thread answers in its own time, so this
    // is polled.
    for (int woke : woken)
        QTRY_COMPARE(m_spies[woke]->seen(), 1);
    QCOMPARE(w->page_stack()->currentIndex(), page);
    for (int i = 0; i < 7; ++i) {
        // Exactly the button of the shown page carries the selected style; a switch must rewrite
        // the button it leaves as well as the one it enters.
        const QString style = w->page_button(i)->styleSheet();
        QVERIFY2(style.contains(i == page ? kSelected : kNormal), qPrintable(QString::number(i) + style));
    }

    // Back to the chart page: its feed is woken, its button selected.
    w->findChild<QAction *>("actionpage1")->trigger();
    QCOMPARE(g_nCurrentViewID.load(), int32_t(VIEW_CHART));
    QCOMPARE(m_spies[VIEW_CHART]->wakes(), 1);
    QCOMPARE(w->page_stack()->currentIndex(), 0);
    QVERIFY(w->page_button(0)->styleSheet().contains(kSelected));
}

// An action that leads to the view id already current must not wake, switch the stack or touch the
// styles. What counts is the id and not the page, so the same page with another tab stored is
// acted on.
void TstMainWindow::pageActionOnCurrentIdDoesNothing()
{
    auto w = makeWindow();
    w->findChild<QAction *>("actionpage3")->trigger();  // 300
    QCOMPARE(m_spies[300]->wakes(), 1);
    // Someone else moved the stack and the styles; a second trigger of the same view leaves them.
    w->page_stack()->setCurrentIndex(0);
    w->page_button(2)->setStyleSheet(QString());
    w->findChild<QAction *>("actionpage3")->trigger();
    QCOMPARE(m_spies[300]->wakes(), 1);
    QCOMPARE(w->page_stack()->currentIndex(), 0);
    QVERIFY(w->page_button(2)->styleSheet().isEmpty());

    // The chart page at start is the current view: its action does nothing either.
    auto w2 = makeWindow();
    // Building w2 has set the current id from 300 back to VIEW_CHART, and makeWindow() has
    // refilled m_spies, so the counts from here on belong to w2.
    w2->findChild<QAction *>("actionpage1")->trigger();
    QCOMPARE(m_spies[VIEW_CHART]->wakes(), 0);
    QVERIFY(w2->page_button(1)->styleSheet().isEmpty());

    // A page whose tab changed since is a new view: 时间结构 on tab 1 after tab 0.
    w2->findChild<QAction *>("actionpage2")->trigger();
    w2->page_container(PAGE_2)->m_nTabIndex = 1;
    w2->findChild<QAction *>("actionpage2")->trigger();
    QCOMPARE(g_nCurrentViewID.load(), 201);
    // One wake for each of the two triggers: the first wrote 200, the second 201.
    QCOMPARE(wokenIds(), (QList<int>{200, 201}));
}

void TstMainWindow::tabChanges_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("id");  // -1: id unchanged
    QTest::addColumn<QList<int>>("woken");

    QTest::newRow("Qpage2 0") << int(PAGE_2) << 0 << 200 << QList<int>{200};
    QTest::newRow("Qpage2 1") << int(PAGE_2) << 1 << 201 << QList<int>{201};
    QTest::newRow("Qpage2 2") << int(PAGE_2) << 2 << 202 << QList<int>{202};
    // An index beyond the page's views is remembered in m_nTabIndex, while the current id stays
    // what it was and nothing is woken.
    QTest::newRow("Qpage2 3: stored only") << int(PAGE_2) << 3 << -1 << QList<int>{};
    QTest::newRow("Qpage3 0") << int(PAGE_3) << 0 << 300 << QList<int>{300};
    QTest::newRow("Qpage3 1") << int(PAGE_3) << 1 << 301 << QList<int>{301};
    QTest::newRow("Qpage4 0") << int(PAGE_4) << 0 << 400 << QList<int>{400};
    QTest::newRow("Qpage4 1") << int(PAGE_4) << 1 << 401 << QList<int>{401};
    QTest::newRow("Qpage4 2") << int(PAGE_4) << 2 << 402 << QList<int>{402};
    QTest::newRow("Qpage4 3") << int(PAGE_4) << 3 << 403 << QList<int>{403};
    QTest::newRow("Qpage4 4") << int(PAGE_4) << 4 << 404 << QList<int>{404};
    QTest::newRow("Qpage4 5: stored only") << int(PAGE_4) << 5 << -1 << QList<int>{};
    QTest::newRow("Qpage6 0") << int(PAGE_6) << 0 << 600 << QList<int>{600};
    QTest::newRow("Qpage6 1") << int(PAGE_6) << 1 << 601 << QList<int>{601};
    QTest::newRow("Qpage6 2") << int(PAGE_6) << 2 << 602 << QList<int>{602};
    // A spy is installed for 700, so the empty list shows that the tab slot leaves this page's
    // view asleep, unlike the page action.
    QTest::newRow("Qpage7 0: id only") << int(PAGE_7) << 0 << 700 << QList<int>{};
    QTest::newRow("Qpage7 1: id only") << int(PAGE_7) << 1 << 701 << QList<int>{};
}

void TstMainWindow::tabChanges()
{
    QFETCH(int, page);
    QFETCH(int, index);
    QFETCH(int, id);
    QFETCH(QList<int>, woken);

    auto w = makeWindow();
    QpageBase *c = w->page_container(page);
    // The slot gets the tab bar's index: find the tab of the place, while some pages of the
    // container are not built yet.
    int bar = index;
    // Looks for the tab whose data names the wanted place. If there is none, bar keeps the value
    // of index, so an index past the last tab reaches the slot as it is, which the rows marked as
    // stored need.
    if (QTabWidget *tabs = c->m_pTabWidget) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QVariant place = tabs->tabBar()->tabData(i);
            if (place.isValid() && place.toInt() == index)
                bar = i;
        }
        // The tab at this index belongs to another place, and the slot would write that place's
        // id, so the row cannot be checked.
        if (bar == index && index < tabs->count() && tabs->tabBar()->tabData(index).toInt() != index)
            QSKIP("the page of this place is not built yet");
    }
    // The tab slot has no equality test: the same id again wakes again.
    for (int round = 1; round <= 2; ++round) {
        c->tabcurrentChanged(bar);
        QCOMPARE(c->m_nTabIndex, index);
        QCOMPARE(g_nCurrentViewID.load(), id < 0 ? int32_t(VIEW_CHART) : id);
        // Wakes add up over the rounds: the row for tab 0 of Qpage2 expects {200} after the first
        // and {200, 200} after the second.
        QList<int> expected;
        for (int r = 0; r < round; ++r)
            expected += woken;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(wokenIds(), expected);
    }
    // The tab slot switches no page.
    QCOMPARE(w->page_stack()->currentIndex(), 0);
}

void TstMainWindow::tabBarChangeUsesPlaceOfMissingPages()
{
    // 4KA and 均值 built, 油箱 not yet: the second tab on the bar is 均值 and must write 402.
    PartialPage page;
    int woke = 0;
    page.set_view_action(402, [&woke] { ++woke; });
    // No window is built here to set the current id, so the test gives it a known start.
    g_nCurrentViewID = VIEW_CHART;
    // Bar index 1 is translated to place 2 through the tab's data, and 400 plus 2 gives the id
    // 402. Taken as it is, the index would have given 401.
    page.m_pTabWidget->setCurrentIndex(1);
    QCOMPARE(g_nCurrentViewID.load(), 402);
    QCOMPARE(page.m_nTabIndex, 2);
    QCOMPARE(woke, 1);
    page.m_pTabWidget->setCurrentIndex(0);
    QCOMPARE(g_nCurrentViewID.load(), 400);
    QCOMPARE(page.m_nTabIndex, 0);
}

void TstMainWindow::helpButtonFollowsRightEdge()
{
    auto w = makeWindow();
    w->show();
    // A hidden page is laid out when it gets shown, so this page is brought to the front before
    // the window is resized.
    w->findChild<QAction *>("actionpage3")->trigger();
    QpageBase *c = w->page_container(PAGE_3);
    for (int width : {700, 917, 1400}) {
        w->resize(width, 600);
        QCoreApplication::processEvents();
        // The button keeps its size and moves with the right edge: in a container 500 wide it
        // would start at 462.
        QCOMPARE(c->m_pHelpButton->geometry(), QRect(c->width() - 38, 0, 38, 44));
    }
}

void TstMainWindow::chartWindowsOpenFullScreen()
{
    auto w = makeWindow();
    QCOMPARE(w->chart_tabs()->tabText(w->chart_tabs()->indexOf(w->kline_window())), QStringLiteral("K线"));
    QCOMPARE(w->chart_tabs()->tabText(w->chart_tabs()->indexOf(w->fline_window())), QStringLiteral("Z-Odad XL"));
    QCOMPARE(w->kline_window_full()->topPane->markSize, 10);
    QCOMPARE(w->kline_window()->topPane->markSize, 6);
    // A double click in either K-line window acts on the separate one.
    emit w->kline_window()->doubleClicked(4, 0);
    QVERIFY(w->kline_window_full()->isFullScreen());
    QVERIFY(w->kline_window_full()->isVisible());
    // The second argument chooses the direction: 0 shows the full-screen window and 1 hides it.
    // The number 4 stands for the K-line window, 5 below for the other chart window.
    emit w->kline_window_full()->doubleClicked(4, 1);
    QVERIFY(!w->kline_window_full()->isVisible());
    w->view_doubleClicked(5, 0);
    QVERIFY(w->fline_window_full()->isFullScreen());
    w->view_doubleClicked(5, 1);
    QVERIFY(!w->fline_window_full()->isVisible());
    w->view_doubleClicked(7, 0);
    // A code chosen elsewhere reaches all four windows.
    w->change_chart_code(QStringLiteral("600000"));
    for (ChartWindow *c : {static_cast<ChartWindow *>(w->kline_window()), static_cast<ChartWindow *>(w->fline_window()),
                           static_cast<ChartWindow *>(w->kline_window_full()),
                           static_cast<ChartWindow *>(w->fline_window_full())})
        QCOMPARE(c->code, QStringLiteral("600000"));
    // The code has to reach the panes too, not just the window that holds them.
    QCOMPARE(w->fline_window_full()->bottomPane->win.code, QStringLiteral("600000"));
}

void TstMainWindow::titleShowsBrokenLink()
{
    auto w = makeWindow();
    const QString base = QStringLiteral("中国澜川证券—QVZ策略平台");
    // Without a connection the watch thread reports the link broken.
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), base + QStringLiteral("    网络断线"), 10000);
    // The running thread would go on reporting a broken link and overwrite the titles set below.
    // Once it has ended, the events are processed so that a report still queued is delivered
    // first.
    stop_and_wait(w->watch_thread());
    QCoreApplication::processEvents();
    w->on_updatetitle(false);
    QCOMPARE(w->windowTitle(), base);
    w->on_updatetitle(true);
    QCOMPARE(w->windowTitle(), base + QStringLiteral("    网络断线"));
}

void TstMainWindow::toolBarToggle()
{
    auto w = makeWindow();
    w->show();
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    QAction *toggle = w->findChild<QAction *>("actionToolBar");
    QVERIFY(bar->isVisible());
    toggle->trigger();
    QVERIFY(!bar->isVisible());
    toggle->trigger();
    QVERIFY(bar->isVisible());
}

void TstMainWindow::shutdownOrder()
{
    QStringList order;
    // A QPointer turns null when its thread is deleted, so a deleted thread can be told from a
    // running one and counts as over.
    QList<QPointer<QThread>> threads;
    MainWindowServices &s = main_window_services();
    auto record = [&order](const char *what) { order << QString::fromLatin1(what); };
    // A copy by value: the wrappers below call through it, and calling through s instead would
    // call the wrappers themselves without end. It was taken after init(), so it still holds the
    // recorders for program starts and exits.
    const MainWindowServices real = s;
    s.close_connection = [&] { record("close_connection"); real.close_connection(); };
    s.shutdown_wirehub = [&] { record("shutdown_wirehub"); real.shutdown_wirehub(); };
    s.unmap_data_files = [&] {
        // Every thread is over before the files go.
        for (const QPointer<QThread> &t : threads)
            order << (t && !t->isFinished() ? "thread running" : "thread over");
        record("unmap_data_files");
        return real.unmap_data_files();
    };
    s.broker_release = [&] { record("broker_release"); return real.broker_release(); };
    // The table is read inside the hook because this is the last moment at which the database is
    // still open.
    s.close_database = [&] {
        // The pool was saved while the database was still open.
        QSqlQuery q(g_database);
        q.exec(QStringLiteral("select * from fenxing_guchi"));
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString();
        // The pool has two rows, 600000 and an empty code, and joining them gives the trailing
        // comma in the expected text.
        order << "stored " + stored.join(',');
        record("close_database");
        return real.close_database();
    };

    auto w = makeWindow();
    // The watch thread, the list pages' threads and the spies.
    for (QThread *t : w->findChildren<QThread *>())
        threads << t;
    // More threads than the spies and the watch thread, which shows that the list pages' own
    // threads are in the list as well.
    QVERIFY(threads.size() > int(m_spies.size()) + 1);
    QTRY_VERIFY(w->watch_thread()->isRunning());
    w->stock_pool()->model()->item(0, 0)->setText(QStringLiteral("600000"));
    w->close();
    w.reset();

    QStringList expected{"close_connection", "shutdown_wirehub"};
    // The unmap hook adds one entry per collected thread, so a single thread still running at that
    // point breaks the comparison.
    for (int i = 0; i < threads.size(); ++i)
        expected << "thread over";
    expected += QStringList{"unmap_data_files", "broker_release", "stored 600000,",
                                               "close_database"};
    QCOMPARE(order, expected);
    QCOMPARE(g_pclient_handle.load(), nullptr);
    QCOMPARE(g_nDatabaseOpen, 0);
    for (const QPointer<QThread> &t : threads)
        QVERIFY(!t || t->isFinished());

    // The next start shows the same pool.
    init_wirehub();
    // The second window gets the plain services, so its own shutdown adds nothing to the recorded
    // order. The hub was really shut down with the first window, hence the new init_wirehub()
    // above.
    s = real;
    auto w2 = makeWindow();
    QCOMPARE(w2->stock_pool()->codes(), (QStringList{"600000", ""}));
}

void TstMainWindow::dateCheck_data()
{
    QTest::addColumn<QDateTime>("later");
    QTest::addColumn<int>("starts");
    const QDate day(2026, 12, 14);
    QTest::newRow("same day, last second") << QDateTime(day, QTime(23, 59, 59)) << 0;
    QTest::newRow("next day") << QDateTime(day.addDays(1), QTime(0, 0, 1)) << 1;
    // A different date is what counts, not a later one, so a clock set back restarts the program
    // too.
    QTest::newRow("clock moved back a day") << QDateTime(day.addDays(-1), QTime(10, 0)) << 1;
}

void TstMainWindow::dateCheck()
{
    QFETCH(QDateTime, later);
    QFETCH(int, starts);
    auto w = makeWindow();
    // The first check on the starting day must start nothing; only then is the clock moved.
    w->check_server_and_date();
    QCOMPARE(m_starts.size(), 0);
    m_clock.set(later);
    // Ticks keep coming until the event loop has ended: one new instance only.
    for (int i = 0; i < 3; ++i)
        w->check_server_and_date();
    QCOMPARE(m_starts.size(), starts);
    QCOMPARE(m_exits, starts ? QList<int>{0} : QList<int>{});
    if (starts) {
        QCOMPARE(m_starts[0].program, QCoreApplication::applicationFilePath());
        // The program path is passed separately, so the first argument, the program's own name, is
        // left out.
        QCOMPARE(m_starts[0].args, QCoreApplication::arguments().mid(1));
    }
}

void TstMainWindow::dateCheckRunsOnTimer()
{
    auto w = makeWindow();
    // Emptied so that the text compared below shows a tick of the timer filled it. That comparison
    // has no retry, so the label must be written by the time the start is recorded.
    w->server_label_widget()->clear();
    m_clock.set(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(m_starts.size(), 1, 10000);
    QCOMPARE(w->server_label_widget()->text(), server_label());
}

void TstMainWindow::rebootWarnsThenRestartsOnce()
{
    auto w = makeWindow();
    // Stays -1 if no box opens. A value of 0 shows that the box came up before the new instance
    // was started.
    int startsWhileBoxOpen = -1;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    // Replaces the hook of init() for this test; it keeps the same record and adds the icon and
    // the number of starts so far.
    set_msgbox_hook([&](QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons) {
        m_boxes << title + "|" + text;
        boxIcon = icon;
        startsWhileBoxOpen = m_starts.size();
        return QMessageBox::Ok;
    });
    // The watch thread reports the account in use elsewhere.
    g_login_elsewhere = 1;
    QTRY_COMPARE_WITH_TIMEOUT(m_starts.size(), 1, 10000);
    QCOMPARE(m_boxes, QStringList{"警告|当前手机号已在另一客户端登陆!"});
    QCOMPARE(boxIcon, QMessageBox::Warning);
    QCOMPARE(m_exits, QList<int>{0});
    QCOMPARE(startsWhileBoxOpen, 0);
    // A day change afterwards starts nothing more.
    m_clock.set(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    // Both causes of a restart share one limit: after the login warning, a changed date must not
    // start a second instance.
    w->check_server_and_date();
    QCOMPARE(m_starts.size(), 1);
}

void TstMainWindow::layoutRestoresEachDock()
{
    {
        auto w = makeWindow();
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << w->dock(i)->objectName();
        // QMainWindow saves and restores docks by their object names, so two docks with one name
        // could not be told apart.
        names.removeDuplicates();
        QCOMPARE(names.size(), 3);
        w->show();
        w->dock(1)->close();  // 资讯信息 closed by the user
        // The first window is closed and then destroyed at the end of this block, so its layout is
        // stored before the second window reads it.
        w->close();
    }
    auto w = makeWindow();
    w->show();
    QVERIFY(w->dock(0)->isVisible());
    QVERIFY(!w->dock(1)->isVisible());
    QVERIFY(w->dock(2)->isVisible());
}

void TstMainWindow::disclosureDialog()
{
    statementDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("中国澜川证券QVZ-风险揭示"));
    QCOMPARE(dlg.maximumSize(), QSize(600, 450));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    auto *text = dlg.findChild<QTextBrowser *>("textBrowser");
    QVERIFY(text->isReadOnly());
    QVERIFY(text->toPlainText().contains(QStringLiteral("风险揭示书")));

    for (const auto &[button, result] : {std::pair{"pushButton", int(QDialog::Accepted)},
                                         std::pair{"pushButton_2", int(QDialog::Rejected)}}) {
        statementDlg d;
        // Queued before exec() and run inside its loop, since exec() blocks until a button ends
        // the dialog. The capture gives button a name of its own because a structured binding
        // cannot be captured directly before C++20.
        QTimer::singleShot(0, &d, [&d, button = button] { d.findChild<QPushButton *>(button)->click(); });
        QCOMPARE(d.exec(), result);
    }
}

// A visible help viewer is a top-level window of its own, so Qt would not quit on the last closed
// window. Closing the main window has to hide the viewer and end the loop with code 0.
void TstMainWindow::closeEndsProgramWithHelpOpen()
{
    // The real event loop and its real end.
    main_window_services().exit_event_loop = [this](int code) {
        m_exits << code;
        QCoreApplication::exit(code);
    };
    auto w = makeWindow();
    w->show();
    w->show_help();
    QWebDlg *viewer = nullptr;
    // Polls the top-level widgets until a visible viewer turns up, and keeps it for the check
    // after the loop.
    QTRY_VERIFY([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *v = qobject_cast<QWebDlg *>(top); v && v->isVisible())
                viewer = v;
        }
        return viewer != nullptr;
    }());
    QTimer::singleShot(0, w.get(), [&w] { w->close(); });
    // Ends the loop with 99 after 20 s, so a close that does not end the program fails the
    // comparison and does not hang the run.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(m_exits, QList<int>{0});
    QVERIFY(!viewer->isVisible());
    w.reset();
}

void TstMainWindow::pageButtonStylesParse()
{
    auto w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep_warning);
    // Going through three pages gives the first three buttons the selected style in turn and the
    // normal style again or before, and each grab() makes Qt parse what is set.
    for (const char *action : {"actionpage3", "actionpage2", "actionpage1"}) {
        w->findChild<QAction *>(action)->trigger();
        for (int i = 0; i < MainWindow::PAGE_BUTTONS; ++i)
            w->page_button(i)->grab();  // polished and painted with its style
    }
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the handler installed.
    qInstallMessageHandler(previous);
    QCOMPARE(g_warnings.filter("stylesheet", Qt::CaseInsensitive), QStringList{});
    // The hover look of a button that is not selected differs from its plain look.
    QToolButton *b = w->page_button(1);
    const QImage plain = b->grab().toImage();
    // The attribute makes the style draw the button as hovered without a real pointer over it.
    // Button 1 is unselected here, as the chart page was opened last.
    b->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hovered = b->grab().toImage();
    b->setAttribute(Qt::WA_UnderMouse, false);
    QVERIFY(plain != hovered);
}

void TstMainWindow::closeIsQuick_data()
{
    QTest::addColumn<QString>("during");
    QTest::newRow("a request") << "request";
    QTest::newRow("a reconnect") << "reconnect";
}

void TstMainWindow::closeIsQuick()
{
    // Every wait here would last 20 s or more; the close must not wait for any of them.
    QFETCH(QString, during);
    // Set before the connection is opened or the window is built, so the waits that follow get the
    // long bounds.
    wirehub_set_timeouts(20000, 20000);
    std::unique_ptr<HubProcess> hub;
    // Declared ahead of the window, so the port stays open until the window is gone.
    SilentServer silent;
    if (during == "request") {
        hub.reset(new HubProcess({"--delay", "20000"}));
        QVERIFY(hub->started());
        OpenParams p{};
        p.address = "127.0.0.1";
        p.port = hub->port();
        p.kind = 7;
        ClientHandle *h = nullptr;
        QCOMPARE(ir_open_not_init_2(&h, &p), int(WH_OK));
        // The window takes over this connection: its shutdown must close it and leave the global
        // null, as the last line checks.
        g_pclient_handle = h;
        g_ncount_con_client = 0;  // the watch thread announces the user again at once
    } else {
        // A phone login whose link is gone: the watch thread probes servers that never greet.
        QVERIFY(silent.port > 0);
        g_login_mode = 1;
        // The three entries lead to the same silent port, so whichever server is probed keeps the
        // thread waiting.
        for (int i = 0; i < 3; ++i) {
            g_server_ip[i] = "127.0.0.1";
            g_server_port[i] = QString::number(silent.port);
        }
        // A last attempt a day ago makes the next reconnect due at once.
        g_last_reconnect_time = m_clock.now().addDays(-1);
        g_pclient_handle = nullptr;
    }
    auto w = makeWindow();
    // Any request the server has taken is one under way: each is answered after 20 s. The
    // watch thread's may queue behind a page thread's on the one link.
    if (hub)
        QTRY_VERIFY_WITH_TIMEOUT(!hub->requestLog().isEmpty(), 20000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(silent.waiting_client(), 20000);
    // Started once a wait is known to be under way, and covers both the close and the destructor.
    // The limit of 5 s lies far below 20 s, so sitting out even one wait fails.
    QElapsedTimer t;
    t.start();
    w->close();
    w.reset();
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString("closing took %1 ms").arg(t.elapsed())));
    QCOMPARE(g_pclient_handle.load(), nullptr);
}

void TstMainWindow::pageSwitchKeepsDocksLaidOut()
{
    // The window's central holder: switching the page shown leaves the docks as they were laid
    // out; a real change of the pages' size hints still lays the window out again.
    QMainWindow window;
    auto *holder = new CentralHolder(&window);
    auto *stack = new QStackedWidget(holder);
    QWidget *pages[2];
    for (QWidget *&page : pages) {
        page = new QWidget(stack);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("page"), page));
        stack->addWidget(page);
    }
    holder->set_content(stack);
    window.setCentralWidget(holder);
    auto *dock = new QDockWidget(QStringLiteral("dock"), &window);
    // The dock's layout measures a title bar widget each time the window lays the dock out.
    auto *measured = new MeasuredWidget;
    // A QDockWidget asks its title bar widget for a size hint when it is laid out, which makes the
    // counter a measure of layout passes.
    dock->setTitleBarWidget(measured);
    dock->setWidget(new QLabel(QStringLiteral("dock content")));
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    QCOMPARE(stack->geometry(), holder->rect());
    QVERIFY(holder->width() > 300 && holder->height() > 300);

    // Taken after the first show has settled, so the layouts of the start are not counted against
    // the page switches.
    const int before = measured->measured;
    // Starts with the page not shown, so each step is a real switch, and ends on page 1, whose
    // minimum size is changed below.
    for (int i : {1, 0, 1}) {
        stack->setCurrentIndex(i);
        QApplication::processEvents();
        QVERIFY(pages[i]->isVisible());
        QCOMPARE(pages[i]->geometry(), stack->contentsRect());
    }
    QCOMPARE(measured->measured, before);

    // The page shown needs more room than the window gave the stack.
    pages[1]->setMinimumSize(560, 390);
    // The new minimum travels up through posted layout events, so both effects are waited for and
    // not compared at once.
    QTRY_VERIFY(measured->measured > before);
    QTRY_VERIFY(holder->width() >= 560);
    QCOMPARE(stack->geometry(), holder->rect());
    // The window's own minimum must have grown too: the page's 560 plus whatever the dock needs
    // beside it.
    QVERIFY(window.minimumSize().width() >= 560 + dock->minimumSizeHint().width());
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
