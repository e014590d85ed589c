#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "broker_settings.h"
#include "brokerhand.h"
#include "central_holder.h"
#include "chart_windows.h"
#include "connection.h"
#include "dat_files.h"
#include "database.h"
#include "globals.h"
#include "gonggao_dock.h"
#include "msgbox.h"
#include "mythread.h"
#include "qpage2.h"
#include "qpage3.h"
#include "qpage4.h"
#include "qpage5.h"
#include "qpage6.h"
#include "qpage7.h"
#include "qsetup.h"
#include "qwebdlg.h"
#include "qzidongjiankong.h"
#include "server_select.h"
#include "sid_map.h"
#include "step_clock.h"
#include "stock_pool_dock.h"
#include "view_ids.h"
#include "qimageviewer.h"
#include "zooming.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

MainWindow *g_pthisMain = nullptr;

namespace {

const char *const kPageTexts[MainWindow::PAGE_BUTTONS] = {"日内交易", "时间结构", "空间结构", "能量结构",
                                                           "综合结构", "结构选股", "指数监控"};

// Whole rules, so the hover look of a page button that is not selected is a rule of its own.
const char kButtonSelected[] =
    "QToolButton{border:1px solid #8f8f91;border-radius:6px;background-color: qlineargradient(x1:0, y1:0, x2:0, "
    "y2:1,stop:0 #dadbde, stop: 1 rgb(250,40,120));}";
const char kButtonNormal[] =
    "QToolButton{border:1px solid #F0F0F0;border-radius:6px;background-color: #F0F0F0;}"
    "QToolButton:hover{border:1px solid #8f8f91;border-radius:6px;background-color: qlineargradient(x1:0, y1:0, "
    "x2:0, y2:1,stop:0 #dadbde, stop: 1 rgb(250,40,120));}";
// The first button's look at construction (the selected style without its closing semicolon).
const char kButtonFirst[] =
    "border:1px solid #8f8f91;border-radius:6px;background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    "stop:0#dadbde, stop: 1 rgb(250,40,120))";

const char kHelpButtonStyle[] = "border-image: url(:/view/qrc/help2.png);";

MainWindowServices default_services()
{
    MainWindowServices s;
    s.open_database = [] { init_database(); };
    s.load_broker_settings = [] { loadini_quanshang(); };
    s.broker_init = [] { return drive_init(); };
    s.cancel_requests = [] { wirehub_cancel_all(); };
    s.close_connection = [] { close_connection(); };
    s.shutdown_wirehub = [] { uninit_wirehub(); };
    s.unmap_data_files = [] { return unmap_all_dat_files(); };
    s.broker_release = [] { return drive_destory(); };
    s.close_database = [] { return close_database(); };
    s.start_detached = [](const QString &program, const QStringList &args, const QString &dir) {
        return QProcess::startDetached(program, args, dir);
    };
    s.exit_event_loop = [](int code) { QCoreApplication::exit(code); };
    return s;
}

}  // namespace

MainWindowServices &main_window_services()
{
    static MainWindowServices services = default_services();
    return services;
}

void reset_main_window_services() { main_window_services() = default_services(); }

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    g_pthisMain = this;
    set_page_host(this);
    g_nCurrentViewID = VIEW_CHART;
    winId();

    MainWindowServices &services = main_window_services();
    services.open_database();
    services.load_broker_settings();
    services.broker_init();

    m_strStartDate = step_clock()->now().toString(QStringLiteral("yyyyMMdd"));

    QFont f = font();
    f.setPixelSize(15);
    ui->menu->setFont(f);
    ui->menu_2->setFont(f);
    ui->menuBar->setFont(f);
    setFont(f);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize desk = screen->size();
        resize(desk.width() * 2 / 3, desk.height() * 2 / 3);
    }

    m_strBaseTitle = QStringLiteral("中国澜川证券—QVZ策略平台");
    setWindowTitle(m_strBaseTitle + m_strTitleSuffix);

    m_pServerLabel = new QLabel(this);
    ui->statusBar->addWidget(m_pServerLabel, 0);
    m_pServerLabel->setText(server_label());

    setContextMenuPolicy(Qt::NoContextMenu);

    m_pSetup = new QSetup(this);

    find_page_buttons();
    if (m_pPageButton[0])
        m_pPageButton[0]->setStyleSheet(QString::fromLatin1(kButtonFirst));

    m_pMyThread = new MyThread(this);
    connect(m_pMyThread, &MyThread::updatetitle, this, &MainWindow::on_updatetitle);
    connect(m_pMyThread, &MyThread::reboot, this, &MainWindow::reboot);
    m_pMyThread->m_nWatch = 1;
    m_pMyThread->start(QThread::InheritPriority);

    // The pages are built inside the stack that shows them: adding a built page to a new parent
    // would restyle each of its widgets once more.
    m_pCentral = new CentralHolder(this);
    m_pStack = new QStackedWidget(m_pCentral);

    build_chart_page();
    m_pZooming = new zooming(m_pChartPage);
    m_pZooming->hide();

    m_pHelpButton = new QPushButton(m_pChartPage);
    m_pHelpButton->setStyleSheet(QString::fromLatin1(kHelpButtonStyle));
    m_pHelpButton->setFixedWidth(38);
    m_pHelpButton->setFixedHeight(44);
    connect(m_pHelpButton, &QPushButton::clicked, this, &MainWindow::show_help);

    m_pQpage2 = new Qpage2(m_pStack);
    m_pQpage3 = new Qpage3(m_pStack);
    m_pQpage4 = new Qpage4(m_pStack);
    m_pQpage5 = new Qpage5(m_pStack);
    m_pQpage6 = new Qpage6(m_pStack);
    m_pQpage7 = new Qpage7(m_pStack);

    m_pStack->addWidget(m_pChartPage);
    m_pStack->addWidget(m_pQpage2);
    m_pStack->addWidget(m_pQpage3);
    m_pStack->addWidget(m_pQpage4);
    m_pStack->addWidget(m_pQpage5);
    m_pStack->addWidget(m_pQpage6);
    m_pStack->addWidget(m_pQpage7);
    m_pCentral->set_content(m_pStack);
    setCentralWidget(m_pCentral);

    create_message_docks();
    create_pool_dock();
    create_monitor_dock();

    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);

    for (QDockWidget *d : m_pDock)
        ui->menu_3->addAction(d->toggleViewAction());

    m_pInfoButton = new QToolButton(this);
    m_pInfoButton->setText(QStringLiteral("信息窗口"));
    ui->toolBar->addWidget(m_pInfoButton);
    QMenu *infoMenu = new QMenu(m_pInfoButton);
    for (QDockWidget *d : m_pDock)
        infoMenu->addAction(d->toggleViewAction());
    m_pInfoButton->setMenu(infoMenu);
    m_pInfoButton->setPopupMode(QToolButton::InstantPopup);

    restore_window_layout();

    for (QDockWidget *d : m_pDock)
        d->setFloating(false);
    tabifyDockWidget(m_pDock[0], m_pDock[1]);
    tabifyDockWidget(m_pDock[1], m_pDock[2]);
    m_pDock[2]->raise();

    m_pStockPool->load();

    ui->menuBar->hide();
    ui->mainToolBar->show();
    ui->toolBar->show();
    insertToolBar(ui->toolBar, ui->mainToolBar);

    setFocus(Qt::OtherFocusReason);

    m_nTimer100 = startTimer(100, Qt::CoarseTimer);
    m_nTimer2000 = startTimer(2000, Qt::CoarseTimer);
}

MainWindow::~MainWindow()
{
    MainWindowServices &services = main_window_services();

    if (m_pStockPool)
        m_pStockPool->save_stock_pool();

    if (m_nTimer100) {
        killTimer(m_nTimer100);
        m_nTimer100 = 0;
    }
    if (m_nTimer2000) {
        killTimer(m_nTimer2000);
        m_nTimer2000 = 0;
    }

    delete m_pZooming;
    m_pZooming = nullptr;

    // Every request and connect under way ends now, so no thread below waits for an answer,
    // a reconnect or a connect time-out; the threads then stop within one of their steps.
    m_pMyThread->stop();
    services.cancel_requests();
    stop_and_wait(m_pMyThread);

    // Pages and views stop and wait for their own threads when they go; they go before the data
    // files, so no thread writes a mapped file after it is unmapped. The separate windows first,
    // then the views and windows of the page, then the page.
    if (fractal_host() == this)
        set_fractal_host(nullptr);
    if (page_host() == this)
        set_page_host(nullptr);
    m_chartViewAction = nullptr;
    for (QImageViewer *&v : m_pFullView) {
        delete v;
        v = nullptr;
    }
    delete m_pKline2;
    m_pKline2 = nullptr;
    delete m_pFline2;
    m_pFline2 = nullptr;
    for (QImageViewer *&v : m_pView) {
        delete v;
        v = nullptr;
    }
    delete m_pKline;
    m_pKline = nullptr;
    delete m_pFline;
    m_pFline = nullptr;
    m_pChartTabs = nullptr;
    // Taking a page out of the stack shows the next one, which may resize this window: the
    // resize handler must not reach the page being deleted.
    QWidget *chartPage = m_pChartPage;
    m_pChartPage = nullptr;
    m_pHelpButton = nullptr;
    delete chartPage;
    delete m_pQpage2;
    m_pQpage2 = nullptr;
    delete m_pQpage3;
    m_pQpage3 = nullptr;
    delete m_pQpage4;
    m_pQpage4 = nullptr;
    delete m_pQpage5;
    m_pQpage5 = nullptr;
    delete m_pQpage6;
    m_pQpage6 = nullptr;
    delete m_pQpage7;
    m_pQpage7 = nullptr;

    // The monitor page stops its thread (which may be ordering) before the connection and the
    // database go.
    delete m_pMonitorDock;
    m_pMonitorDock = nullptr;
    m_pJianKong = nullptr;

    services.close_connection();
    services.shutdown_wirehub();
    services.unmap_data_files();
    services.broker_release();
    services.close_database();

    delete m_pWebDlg;
    m_pWebDlg = nullptr;
    delete ui;
    ui = nullptr;
    qDebug() << "MainWindow::~MainWindow()   over";
}

QpageBase *MainWindow::page_container(int page) const
{
    switch (page) {
    case PAGE_2: return m_pQpage2;
    case PAGE_3: return m_pQpage3;
    case PAGE_4: return m_pQpage4;
    case PAGE_5: return m_pQpage5;
    case PAGE_6: return m_pQpage6;
    case PAGE_7: return m_pQpage7;
    default: return nullptr;
    }
}

void MainWindow::find_page_buttons()
{
    const QList<QToolButton *> buttons = ui->mainToolBar->findChildren<QToolButton *>();
    for (QToolButton *b : buttons) {
        for (int i = 0; i < PAGE_BUTTONS; ++i) {
            if (b->text() == QString::fromUtf8(kPageTexts[i]))
                m_pPageButton[i] = b;
        }
    }
}

QDockWidget *MainWindow::new_right_dock(const QString &title, const QString &objectName)
{
    QDockWidget *d = new QDockWidget(this);
    d->setMinimumWidth(300);
    d->setWindowTitle(title);
    // Distinct names: the saved layout finds each dock by its name.
    d->setObjectName(objectName);
    d->setAllowedAreas(Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, d);
    return d;
}

void MainWindow::create_message_docks()
{
    m_pDock[0] = new_right_dock(QStringLiteral("公告信息"), QStringLiteral("dockGongGao"));
    m_pDock[1] = new_right_dock(QStringLiteral("资讯信息"), QStringLiteral("dockZiXun"));
    new GonggaoDocks(m_pDock[0], m_pDock[1], this);
}

void MainWindow::create_pool_dock()
{
    m_pDock[2] = new_right_dock(QStringLiteral("分形股池"), QStringLiteral("dockFenXingGuChi"));
    m_pStockPool = new StockPoolDock(m_pDock[2], this);
    connect(m_pStockPool, &StockPoolDock::codeChosen, this, &MainWindow::change_chart_code);
}

void MainWindow::create_monitor_dock()
{
    // Below the pages, hidden until the tool bar's "自动监控" shows it; the monitor runs either way.
    m_pJianKong = new qzidongjiankong();
    m_pMonitorDock = new QDockWidget(QStringLiteral("自动监控"), this);
    m_pMonitorDock->setObjectName(QStringLiteral("dockZiDongJianKong"));
    m_pMonitorDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    m_pMonitorDock->setWidget(m_pJianKong);
    addDockWidget(Qt::BottomDockWidgetArea, m_pMonitorDock);
    m_pMonitorDock->hide();
    ui->toolBar->addAction(m_pMonitorDock->toggleViewAction());
    ui->menu_3->addAction(m_pMonitorDock->toggleViewAction());
}

void MainWindow::set_toolbutton_style(QToolButton *button, bool selected)
{
    // Setting a sheet restyles the button even when the sheet is the same.
    const QString sheet = QString::fromLatin1(selected ? kButtonSelected : kButtonNormal);
    if (button && button->styleSheet() != sheet)
        button->setStyleSheet(sheet);
}

void MainWindow::set_toolbutton_selected(int index)
{
    for (int i = 0; i < PAGE_BUTTONS; ++i)
        set_toolbutton_style(m_pPageButton[i], i == index);
}

void MainWindow::switch_page(int page, int32_t target, const std::function<void()> &wake)
{
    if (target == g_nCurrentViewID.load())
        return;
    g_nCurrentViewID = target;
    if (wake)
        wake();
    set_toolbutton_selected(page);
    // A page clicked before the idle steps reached it is completed before it is laid out.
    if (QpageBase *container = page_container(page))
        container->build_rest();
    m_pStack->setCurrentIndex(page);
}

namespace {
// The pause between two idle build steps: input and paints that arrive meanwhile go first.
constexpr int kIdleStepGapMs = 2;
// Steps run in one turn of the event loop until it has taken this long.
constexpr int kIdleTurnMs = 4;
// Names decoded in one turn (about a millisecond).
constexpr int kNamesPerTurn = 1000;
}  // namespace

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_bPainted)
        return;
    // What the pages left to build is built after the window's first paint, a step at a time.
    m_bPainted = true;
    m_nIdleBuildPage = PAGE_2;
    QTimer::singleShot(kIdleStepGapMs, this, &MainWindow::run_idle_build_step);
}

void MainWindow::run_idle_build_step()
{
    QElapsedTimer turn;
    turn.start();
    // Cheap steps share a turn; the next turn waits for the input and paints that came meanwhile.
    // Readying a page is a turn's work of its own. Last, the securities' names are decoded, a
    // part a turn, for the lists that show them.
    bool built = false;
    while (turn.elapsed() < kIdleTurnMs && build_idle_part())
        built = true;
    if (built || ready_idle_part() || name_sids(kNamesPerTurn))
        QTimer::singleShot(kIdleStepGapMs, this, &MainWindow::run_idle_build_step);
    else
        m_bIdleDone = true;
}

bool MainWindow::build_idle_part()
{
    if (build_chart_copy_step())
        return true;
    for (; m_nIdleBuildPage < PAGE_BUTTONS; ++m_nIdleBuildPage) {
        QpageBase *container = page_container(m_nIdleBuildPage);
        if (container && container->build_step())
            return true;
    }
    return m_pJianKong && m_pJianKong->build_step();
}

bool MainWindow::ready_idle_part()
{
    for (; m_nIdleReadyPage < PAGE_BUTTONS; ++m_nIdleReadyPage) {
        QpageBase *container = page_container(m_nIdleReadyPage);
        if (container && container->first_show_step())
            return true;
    }
    return false;
}

void MainWindow::on_actionpage1_triggered() { switch_page(PAGE_CHART, VIEW_CHART, m_chartViewAction); }

void MainWindow::on_actionpage2_triggered()
{
    const int32_t id = page_action_view_id(PAGE_2, m_pQpage2->m_nTabIndex);
    switch_page(PAGE_2, id, [this, id] { m_pQpage2->run_view_action(id); });
}

void MainWindow::on_actionpage3_triggered()
{
    const int32_t id = page_action_view_id(PAGE_3, m_pQpage3->m_nTabIndex);
    switch_page(PAGE_3, id, [this, id] { m_pQpage3->run_view_action(id); });
}

void MainWindow::on_actionpage4_triggered()
{
    const int32_t id = page_action_view_id(PAGE_4, m_pQpage4->m_nTabIndex);
    switch_page(PAGE_4, id, [this, id] { m_pQpage4->run_view_action(id); });
}

void MainWindow::on_actionpage5_triggered()
{
    const int32_t id = page_action_view_id(PAGE_5, m_pQpage5->info_tab_index());
    switch_page(PAGE_5, id, [this, id] { m_pQpage5->run_view_action(id); });
}

void MainWindow::on_actionpage6_triggered()
{
    const int32_t id = page_action_view_id(PAGE_6, m_pQpage6->m_nTabIndex);
    switch_page(PAGE_6, id, [this, id] { m_pQpage6->run_view_action(id); });
}

void MainWindow::on_actionpage7_triggered()
{
    // The index views are woken only while their tab is the one shown.
    switch_page(PAGE_7, VIEW_INDEX, [this] {
        if (m_pQpage7->m_nTabIndex == 0)
            m_pQpage7->run_view_action(VIEW_INDEX);
    });
}

void MainWindow::on_updatetitle(bool broken)
{
    m_strTitleSuffix = broken ? QStringLiteral("    网络断线") : QString();
    setWindowTitle(m_strBaseTitle + m_strTitleSuffix);
}

void MainWindow::reboot()
{
    msg_warning(this, QStringLiteral("当前手机号已在另一客户端登陆!"));
    restart_program();
}

void MainWindow::restart_program()
{
    // A box or a timer tick while the loop winds down must not start a second instance.
    if (m_bRestarting)
        return;
    m_bRestarting = true;
    // The first entry of arguments() is the program itself; passing it on would add one more
    // argument at every restart.
    const QStringList args = QCoreApplication::arguments().mid(1);
    const bool started =
        main_window_services().start_detached(QCoreApplication::applicationFilePath(), args, QDir::currentPath());
    qDebug().noquote() << "MainWindow::restart_program()" << (started ? "started" : "failed to start")
                       << QCoreApplication::applicationFilePath();
    main_window_services().exit_event_loop(0);
}

void MainWindow::check_server_and_date()
{
    m_pServerLabel->setText(server_label());
    const QString today = step_clock()->now().toString(QStringLiteral("yyyyMMdd"));
    if (today != m_strStartDate)
        restart_program();
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_nTimer100)
        onmovefangxiangpan();
    else if (event->timerId() == m_nTimer2000)
        check_server_and_date();
    else
        QMainWindow::timerEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_pHelpButton && m_pChartPage)
        m_pHelpButton->move(m_pChartPage->width() - m_pHelpButton->width(), 0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_nClosing = 1;
    save_window_layout();
    event->accept();
    // Closing this window ends the program even while another top-level window (the help
    // viewer, a box) is still shown, so the shutdown always runs.
    if (m_pWebDlg)
        m_pWebDlg->hide();
    main_window_services().exit_event_loop(0);
}

void MainWindow::on_actionSystemsetup_triggered()
{
    m_pSetup->show();
}

void MainWindow::on_actionToolBar_triggered()
{
    if (ui->actionToolBar->isChecked())
        ui->mainToolBar->show();
    else
        ui->mainToolBar->hide();
}

void MainWindow::show_help()
{
    if (!m_pWebDlg)
        m_pWebDlg = new QWebDlg(nullptr);
    m_pWebDlg->onUpdateView();
}

void MainWindow::save_window_layout()
{
    QSettings settings(QStringLiteral("MarvoAuto"), QStringLiteral("MARVO"));
    settings.beginGroup(QStringLiteral("mainWindow"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState(0));
    settings.endGroup();
}

void MainWindow::restore_window_layout()
{
    QSettings settings(QStringLiteral("MarvoAuto"), QStringLiteral("MARVO"));
    settings.beginGroup(QStringLiteral("mainWindow"));
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("state")).toByteArray(), 0);
    settings.endGroup();
}
