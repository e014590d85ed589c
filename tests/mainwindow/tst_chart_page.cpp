// The chart page of the main window: its views and windows, the double clicks that open and hide
// the full-screen twins, the code change, the keys and the zoom panel; against a hubserver, a
// chosen code fills the page.
#include "chart_fixture.h"
#include "chart_windows.h"
#include "fenshi_cache.h"
#include "fenxing_thread.h"
#include "fline_grid.h"
#include "fractal_host.h"
#include "globals.h"
#include "hub_link.h"
#include "hub_process.h"
#include "kline_grid.h"
#include "mainwindow.h"
#include "msgbox.h"
#include "qimageviewer.h"
#include "qpage7.h"
#include "step_clock.h"
#include "temp_app_dir.h"
#include "view_ids.h"
#include "volume_macd_grid.h"
#include "wirehub.h"
#include "zooming.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// What a modal dialog opened by a key looked like; the dialog is then closed with `key`.
struct ModalSeen {
    QString text;
    QPoint pos;
    QSize size;
    bool opened = false;
};

void answer_next_modal(ModalSeen *seen, int key)
{
    QTimer::singleShot(0, [seen, key] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen->opened = true;
        if (auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("lineEdit")))
            seen->text = edit->text();
        seen->pos = modal->pos();
        seen->size = modal->size();
        QTest::keyClick(modal, Qt::Key(key));
    });
}

// The widgets that received a paint event.
struct PaintCounter : QObject {
    QSet<QObject *> seen;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen.insert(watched);
        return false;
    }
};

}  // namespace

class TstChartPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buildsViewsAndWindows();
    void doubleClickOpensTwin_data();
    void doubleClickOpensTwin();
    void codeChange_data();
    void codeChange();
    void upDownZoom_data();
    void upDownZoom();
    void digitOpensWizardOnChartPageOnly_data();
    void digitOpensWizardOnChartPageOnly();
    void zoomPanelFollowsPage();
    void indexPageBuiltWhenIdleOrShown_data();
    void indexPageBuiltWhenIdleOrShown();
    void chosenCodeFillsPage();

private:
    QTemporaryDir m_settingsDir;
    std::unique_ptr<TempAppDir> m_app;
};

void TstChartPage::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void TstChartPage::init()
{
    m_app = std::make_unique<TempAppDir>();
    reset_main_window_services();
    main_window_services().start_detached = [](const QString &, const QStringList &, const QString &) { return true; };
    main_window_services().exit_event_loop = [](int) {};
    set_msgbox_hook([](QMessageBox::Icon, const QString &, const QString &, QMessageBox::StandardButtons) {
        return QMessageBox::Ok;
    });
    QSettings(QStringLiteral("MarvoAuto"), QStringLiteral("MARVO")).clear();
    init_wirehub();
}

void TstChartPage::cleanup()
{
    set_msgbox_hook({});
    reset_main_window_services();
    m_app.reset();
}

void TstChartPage::buildsViewsAndWindows()
{
    QPointer<QThread> feed;
    {
        MainWindow w;
        const QStringList codes{"999999", "399300", "999999", "399300"};
        for (int i = 0; i < 4; ++i) {
            for (int number : {i, 10 + i}) {
                QImageViewer *v = w.chart_view(number);
                QVERIFY(v);
                QCOMPARE(v->m_nViewID, number);
                QCOMPARE(v->m_strSid, codes[i]);
                QCOMPARE(v->m_nViewKind, i >= 2 ? 1 : 0);
                QCOMPARE(v->isWindow(), number >= 10);
                QVERIFY(!v->isVisible());
            }
        }
        QVERIFY(!w.chart_view(4));
        QVERIFY(!w.chart_view(14));
        // Only view 0 has a feed, and it carries the page's two codes.
        QVERIFY(w.chart_view(0)->m_pThread && w.chart_view(0)->m_pThread->isRunning());
        QVERIFY(!w.chart_view(0)->m_pThread->indexMode());
        for (int number : {1, 2, 3, 10, 11, 12, 13})
            QVERIFY(!w.chart_view(number)->m_pThread);
        feed = w.chart_view(0)->m_pThread;
        // The side windows show their own zoom panels.
        QVERIFY(!w.chart_view(12)->m_pZooming->isHidden());
        QVERIFY(!w.chart_view(13)->m_pZooming->isHidden());
        QVERIFY(w.chart_view(10)->m_pZooming->isHidden());

        QTabWidget *tabs = w.chart_tabs();
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("分形"));
        QCOMPARE(tabs->widget(0), static_cast<QWidget *>(w.chart_view(1)));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Z-Odad XL"));
        QCOMPARE(tabs->widget(1), static_cast<QWidget *>(w.fline_window()));
        QCOMPARE(tabs->tabText(2), QStringLiteral("K线"));
        QCOMPARE(tabs->widget(2), static_cast<QWidget *>(w.kline_window()));

        // Left column: view 0 over the tabs; right column: view 2 over view 3.
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect v0 = w.chart_view(0)->geometry(), v2 = w.chart_view(2)->geometry(),
                    v3 = w.chart_view(3)->geometry(), t = tabs->geometry();
        QCOMPARE(v0.left(), 0);
        QVERIFY(t.top() > v0.bottom());
        QCOMPARE(t.left(), 0);
        QVERIFY(v2.left() > v0.right());
        QVERIFY(v3.top() > v2.bottom());
        QVERIFY(qAbs(v0.width() - v2.width()) <= 1);
        QVERIFY(qAbs(v0.height() - t.height()) <= 1);

        // The window is the views' host: its date is view 0's, its side views 2, 3, 12, 13.
        QCOMPARE(fractal_host(), static_cast<FractalHost *>(&w));
        w.chart_view(0)->m_nDateToday = 20261214;
        QCOMPARE(w.fractalToday(), 20261214);
        QCOMPARE(w.sideViews(),
                 (QList<QImageViewer *>{w.chart_view(2), w.chart_view(3), w.chart_view(12), w.chart_view(13)}));
    }
    QVERIFY(!fractal_host());
    QVERIFY(!feed);
}

void TstChartPage::doubleClickOpensTwin_data()
{
    QTest::addColumn<int>("sender");
    QTest::addColumn<int>("twin");
    QTest::addColumn<bool>("fits");  // the twin's fit-to-window request is set
    QTest::newRow("view 0") << 0 << 10 << true;
    QTest::newRow("view 10") << 10 << 10 << true;
    QTest::newRow("view 1") << 1 << 11 << true;
    QTest::newRow("view 2") << 2 << 12 << false;
    QTest::newRow("view 13") << 13 << 13 << false;
}

void TstChartPage::doubleClickOpensTwin()
{
    QFETCH(int, sender);
    QFETCH(int, twin);
    QFETCH(bool, fits);
    MainWindow w;
    QImageViewer *from = w.chart_view(sender);
    QImageViewer *full = w.chart_view(twin);
    emit from->doubleClicked(sender, 0);
    QVERIFY(full->isVisible());
    QVERIFY(full->isFullScreen());
    QCOMPARE(full->m_nFullWindow, fits ? 1 : 0);
    if (!fits) {
        // The side window's zoom panel hangs at its right edge, its lower edge at half height.
        const QWidget *panel = full->m_pZooming;
        QCOMPARE(panel->pos(), QPoint(full->width() - panel->width(), full->height() / 2 - panel->height()));
    }
    // The other twins stay hidden.
    for (int other = 10; other < 14; ++other)
        if (other != twin)
            QVERIFY(!w.chart_view(other)->isVisible());
    emit full->doubleClicked(twin, 1);
    QVERIFY(!full->isVisible());
    // Numbers of no window change nothing.
    for (int number : {-1, 6, 9, 14, 100})
        w.view_doubleClicked(number, 0);
    for (int other = 10; other < 14; ++other)
        QVERIFY(!w.chart_view(other)->isVisible());
}

void TstChartPage::codeChange_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("index");
    QTest::newRow("Shenzhen main board") << "000001" << "399001";
    QTest::newRow("ChiNext") << "300750" << "399006";
    QTest::newRow("Shanghai") << "600000" << "999999";
    QTest::newRow("fund") << "510300" << "999999";
}

void TstChartPage::codeChange()
{
    QFETCH(QString, code);
    QFETCH(QString, index);
    MainWindow w;
    w.change_chart_code(code);
    for (int number : {0, 10, 2, 12})
        QCOMPARE(w.chart_view(number)->m_strSid, index);
    for (int number : {1, 11, 3, 13})
        QCOMPARE(w.chart_view(number)->m_strSid, code);
    FenXingThread *feed = w.chart_view(0)->m_pThread;
    QCOMPARE(feed->sids(), (QStringList{index, code}));
    QCOMPARE(feed->sid(), index);
    for (ChartWindow *c : {static_cast<ChartWindow *>(w.kline_window()), static_cast<ChartWindow *>(w.fline_window()),
                           static_cast<ChartWindow *>(w.kline_window_full()),
                           static_cast<ChartWindow *>(w.fline_window_full())})
        QCOMPARE(c->code, code);
    QCOMPARE(w.kline_window()->bottomPane->win.code, code);
    QCOMPARE(w.fline_window_full()->topPane->win.code, code);

    // The keyboard wizard reaches the same change through the host.
    fractal_host()->showCodes(QStringLiteral("399006"), QStringLiteral("300001"));
    QCOMPARE(w.chart_view(12)->m_strSid, QStringLiteral("399006"));
    QCOMPARE(w.chart_view(11)->m_strSid, QStringLiteral("300001"));
    QCOMPARE(feed->sids(), (QStringList{"399006", "300001"}));
}

void TstChartPage::indexPageBuiltWhenIdleOrShown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("idle after the first paint") << "idle";
    QTest::newRow("page action before the window was idle") << "action";
    QTest::newRow("stack switched directly") << "stack";
}

void TstChartPage::indexPageBuiltWhenIdleOrShown()
{
    // The window builds the index page's first view with its feed; the rest come later, and a
    // page shown early shows them all, wired as the window built them before.
    QFETCH(QString, how);
    MainWindow w;
    auto *page = qobject_cast<Qpage7 *>(w.page_container(PAGE_7));
    QImageViewer *first = page->m_pViews[0];
    QVERIFY(first && first->m_pThread && first->m_pThread->isRunning() && first->m_pThread->indexMode());
    QVERIFY(!page->m_pViews[1]);
    QVERIFY(!page->m_pFullViews[0]);
    // The chart page's full-screen copies wait too.
    const auto chartViews = [&w] { return w.chart_page()->findChildren<QImageViewer *>().size(); };
    QCOMPARE(chartViews(), 4);
    if (how == "idle") {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(page->m_pFullViews[Qpage7::INDEX_VIEWS - 1], 10000);
        QCOMPARE(chartViews(), 8);
        QVERIFY(!page->isVisible());
        w.findChild<QAction *>(QStringLiteral("actionpage7"))->trigger();
    } else {
        // Before the first paint nothing was built when idle.
        if (how == "action")
            w.findChild<QAction *>(QStringLiteral("actionpage7"))->trigger();
        else
            w.page_stack()->setCurrentIndex(PAGE_7);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    QCOMPARE(w.page_stack()->currentIndex(), int(PAGE_7));
    QApplication::processEvents();
    QCOMPARE(page->m_pViews[0], first);
    QCOMPARE(first->m_pThread->isRunning(), true);
    // Three rows of three views, each with its twin, ids from 100; the grid fills the tab.
    const QList<QImageViewer *> grid = page->m_pGrid->findChildren<QImageViewer *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(grid.size(), 2 * Qpage7::INDEX_VIEWS);
    for (int i = 0; i < Qpage7::INDEX_VIEWS; ++i) {
        QImageViewer *v = page->m_pViews[i], *twin = page->m_pFullViews[i];
        QVERIFY(v && twin);
        QCOMPARE(v->m_nViewID, Qpage7::FIRST_VIEW_ID + i);
        QCOMPARE(twin->m_nViewID, Qpage7::FIRST_VIEW_ID + i);
        QCOMPARE(v->m_nIndexMode, 1);
        QVERIFY(v->isVisible());
        QVERIFY(!twin->isVisible());
        QVERIFY(i == 0 || !v->m_pThread);
        if (i > 0) {
            const QImageViewer *left = page->m_pViews[i - 1];
            if (i % 3)
                QVERIFY(v->x() > left->x() && v->y() == left->y());
            else
                QVERIFY(v->y() > left->y());
        }
        QVERIFY(v->width() > page->m_pGrid->width() / 4 && v->height() > page->m_pGrid->height() / 4);
        // A double click on a view opens its twin full screen, the twin's closes it.
        emit v->doubleClicked(v->m_nViewID, 0);
        QTRY_VERIFY(twin->isVisible());
        emit twin->doubleClicked(twin->m_nViewID, 1);
        QTRY_VERIFY(!twin->isVisible());
    }
    // The feed's new data repaints every view of the page.
    QApplication::processEvents();
    PaintCounter paints;
    for (int i = 1; i < Qpage7::INDEX_VIEWS; ++i)
        page->m_pViews[i]->installEventFilter(&paints);
    first->onUpdateView();
    QTRY_COMPARE(paints.seen.size(), Qpage7::INDEX_VIEWS - 1);
}

void TstChartPage::upDownZoom_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("request");
    QTest::newRow("Up on the chart page") << int(VIEW_CHART) << int(Qt::Key_Up) << 1;
    QTest::newRow("Down on the chart page") << int(VIEW_CHART) << int(Qt::Key_Down) << -1;
    QTest::newRow("Up on the index page") << int(VIEW_INDEX) << int(Qt::Key_Up) << 1;
    QTest::newRow("Down on the index page") << int(VIEW_INDEX) << int(Qt::Key_Down) << -1;
    QTest::newRow("Up on another page") << 400 << int(Qt::Key_Up) << 0;
    QTest::newRow("Left on the chart page") << int(VIEW_CHART) << int(Qt::Key_Left) << 0;
}

void TstChartPage::upDownZoom()
{
    QFETCH(int, view);
    QFETCH(int, key);
    QFETCH(int, request);
    MainWindow w;
    g_nCurrentViewID = view;
    QTest::keyClick(&w, Qt::Key(key));
    QCOMPARE(w.chart_view(0)->m_nZoomReq, request);
    QCOMPARE(w.chart_view(1)->m_nZoomReq, request);
    // Index views built after the key (the window builds them when idle) take it too.
    Qpage7 *index = qobject_cast<Qpage7 *>(w.page_container(PAGE_7));
    index->build_rest();
    for (QImageViewer *v : index->m_pViews)
        QCOMPARE(v->m_nZoomReq, request);
    // The side views and the twins are not zoomed.
    for (int number : {2, 3, 10, 11})
        QCOMPARE(w.chart_view(number)->m_nZoomReq, 0);
}

void TstChartPage::digitOpensWizardOnChartPageOnly_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("zoomAfter");
    QTest::newRow("chart page, Enter") << int(VIEW_CHART) << int(Qt::Key_Return) << true << 0;
    QTest::newRow("chart page, Escape") << int(VIEW_CHART) << int(Qt::Key_Escape) << true << 5;
    QTest::newRow("index page") << int(VIEW_INDEX) << int(Qt::Key_Return) << false << 5;
    QTest::newRow("another page") << 200 << int(Qt::Key_Return) << false << 5;
}

void TstChartPage::digitOpensWizardOnChartPageOnly()
{
    QFETCH(int, view);
    QFETCH(int, answer);
    QFETCH(bool, opens);
    QFETCH(int, zoomAfter);
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    g_nCurrentViewID = view;
    w.chart_view(0)->m_nZoomSteps = 5;
    w.chart_view(1)->m_nZoomSteps = 5;
    ModalSeen seen;
    answer_next_modal(&seen, answer);
    QTest::keyClick(&w, Qt::Key_6);
    QCoreApplication::processEvents();
    QCOMPARE(seen.opened, opens);
    QCOMPARE(w.chart_view(0)->m_nZoomSteps, zoomAfter);
    QCOMPARE(w.chart_view(1)->m_nZoomSteps, zoomAfter);
    if (!opens)
        return;
    QCOMPARE(seen.text, QStringLiteral("6"));
    // Over the bottom right corner of the chart page.
    const QPoint expected(w.x() + w.chart_page()->width() - seen.size.width() - 5,
                          w.y() + w.height() - w.statusBar()->height() - seen.size.height() - 3);
    QCOMPARE(seen.pos, expected);
}

void TstChartPage::zoomPanelFollowsPage()
{
    MainWindow w;
    zooming *panel = w.zoom_panel();
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), w.chart_page());
    QVERIFY(panel->isHidden());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QSize &size : {QSize(900, 600), QSize(1300, 900)}) {
        w.resize(size);
        const QWidget *page = w.chart_page();
        // Within the 100 ms timer's next turns.
        QTRY_COMPARE(panel->pos(), QPoint(page->width() - panel->width(), page->height() / 2 - panel->height()));
        QVERIFY(!panel->isHidden());
    }
}

void TstChartPage::chosenCodeFillsPage()
{
    HubProcess hub({"--seed", "7"}, QByteArray("[market]\ntoday=20261211\nminutes=100\n"));
    QVERIFY(hub.started());
    HubLink link(hub.port());
    QVERIFY(link.open());
    MappedChartCaches caches(true);
    // The fixtures own the connection and the mapped files.
    main_window_services().close_connection = [] {};
    main_window_services().shutdown_wirehub = [] {};
    main_window_services().unmap_data_files = [] { return 0; };

    MainWindow w;
    w.resize(1280, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.change_chart_code(QStringLiteral("600000"));
    // The feed may first bring the starting pair; the chosen one follows on the wake.
    std::vector<FENSHI_DATA> day(1);
    QTRY_VERIFY_WITH_TIMEOUT(lookup_fenshi_n("600000", day.data()) == 0 && day[0].head.count == 100, 30000);
    // Counted on this thread: the feed emits on its own.
    int fed = 0;
    connect(w.chart_view(0)->m_pThread, &FenXingThread::updateView, this, [&fed] { ++fed; }, Qt::QueuedConnection);
    w.chart_view(0)->OnClickedFindSid();
    QTRY_VERIFY_WITH_TIMEOUT(fed > 0, 30000);
    QCoreApplication::processEvents();
    QCOMPARE(lookup_fenshi_n("999999", day.data()), 0);
    QCOMPARE(day[0].head.count, 100);

    // Every pane of both chart windows paints the stock from the caches.
    w.chart_tabs()->setCurrentWidget(w.kline_window());
    w.kline_window()->grab();
    const size_t bars = w.kline_window()->topPane->win.series.bars.size();
    QVERIFY2(bars > 150, qPrintable(QString::number(bars)));
    QCOMPARE(w.kline_window()->middlePane->win.series.bars.size(), bars);
    QCOMPARE(w.kline_window()->bottomPane->win.series.bars.size(), bars);
    w.chart_tabs()->setCurrentWidget(w.fline_window());
    w.fline_window()->grab();
    QCOMPARE(int(w.fline_window()->topPane->win.series.bars.size()), 100);
    // The fractal views paint the pair: the index above, the stock in the tab "分形".
    w.chart_view(0)->grab();
    QCOMPARE(w.chart_view(0)->m_nLastToday, 99);
    w.chart_tabs()->setCurrentWidget(w.chart_view(1));
    w.chart_view(1)->grab();
    QCOMPARE(w.chart_view(1)->m_nLastToday, 99);
}

QTEST_MAIN(TstChartPage)
#include "tst_chart_page.moc"
