// The program's one main window: the seven-page stack, the page tool bars, the docks on the
// right, the server label, the connection watch thread and the two timers. Its destructor is
// the program's shutdown.
#pragma once
#include "fractal_host.h"
#include "page_host.h"

#include <QMainWindow>
#include <QString>
#include <functional>

namespace Ui {
class MainWindow;
}
class CentralHolder;
class QDockWidget;
class QImageViewer;
class QKline;
class QFline;
class QTabWidget;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class MyThread;
class Qpage2;
class Qpage3;
class Qpage4;
class Qpage5;
class Qpage6;
class Qpage7;
class QpageBase;
class StockPoolDock;
class QWebDlg;
class QSetup;
class qzidongjiankong;
class zooming;

// What the window calls outside itself when it starts, restarts and shuts down. The defaults
// are the program's own functions; tests replace single entries to watch the order or to keep
// processes from being started.
struct MainWindowServices {
    std::function<void()> open_database;         // opens MyDataBase.db, creates the pool table
    std::function<void()> load_broker_settings;  // quanshang.ini of the order monitor
    std::function<int()> broker_init;            // brokerhand drive_init
    std::function<void()> cancel_requests;       // ends every network wait under way (wirehub_cancel_all)
    std::function<void()> close_connection;      // closes the logged-in connection, clears the handle
    std::function<void()> shutdown_wirehub;
    std::function<int()> unmap_data_files;
    std::function<int()> broker_release;         // brokerhand drive_destory
    std::function<int()> close_database;
    // Starts a detached process (program, arguments, working folder); true when it started.
    std::function<bool(const QString &, const QStringList &, const QString &)> start_detached;
    // Ends the event loop with the exit code (QCoreApplication::exit).
    std::function<void(int)> exit_event_loop;
};
MainWindowServices &main_window_services();
// Puts every entry back to the program's own function.
void reset_main_window_services();

class MainWindow : public QMainWindow, public FractalHost, public PageHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Page buttons of mainToolBar: selected style for index, normal for the others.
    void set_toolbutton_selected(int index) override;
    void set_toolbutton_style(QToolButton *button, bool selected);

    // Body of the 2 s timer: refreshes the server label and restarts on a new day.
    void check_server_and_date();
    // Starts a new instance of the program and ends the event loop with 0; only once.
    void restart_program();
    bool restart_requested() const { return m_bRestarting; }
    // 1 once closeEvent has run; announcements are no longer shown then.
    int closing() const { return m_nClosing; }

    // Shows a security code on the chart page: the market index of its exchange and board in
    // the upper views, the code itself in the lower views and the chart windows.
    void change_chart_code(const QString &code);

    // The chart page as the fractal views' host: view 0's trading date, the side views 2, 3, 12
    // and 13, and the code change with a given index code.
    int32_t fractalToday() const override;
    QList<QImageViewer *> sideViews() const override;
    void showCodes(const QString &indexCode, const QString &code) override;
    // Shows the help page of the current view id (filled by the help viewer).
    void show_help() override;

    void save_window_layout();
    void restore_window_layout();

    QStackedWidget *page_stack() const override { return m_pStack; }
    QpageBase *page_container(int page) const override;
    QToolButton *page_button(int index) const { return (index >= 0 && index < PAGE_BUTTONS) ? m_pPageButton[index] : nullptr; }
    QLabel *server_label_widget() const { return m_pServerLabel; }
    MyThread *watch_thread() const { return m_pMyThread; }
    StockPoolDock *stock_pool() const { return m_pStockPool; }
    QDockWidget *dock(int index) const { return (index >= 0 && index < 3) ? m_pDock[index] : nullptr; }
    QWidget *chart_page() const { return m_pChartPage; }
    QSetup *options_panel() const { return m_pSetup; }
    // The chart windows of the chart page: in the tab widget, and their separate full-screen
    // copies (view numbers 4 and 5 open the copies). The copies and the full-screen views are
    // built when the window is first idle, or by the first call that needs them.
    QTabWidget *chart_tabs() const { return m_pChartTabs; }
    QKline *kline_window() const { return m_pKline; }
    QFline *fline_window() const { return m_pFline; }
    QKline *kline_window_full() const;
    QFline *fline_window_full() const;
    // Fractal views by view number: 0..3 on the page, 10..13 their separate windows; null for
    // any other number.
    QImageViewer *chart_view(int number) const;
    zooming *zoom_panel() const { return m_pZooming; }
    // True once the idle turns after the first paint have built everything left, readied the
    // pages not shown for their first show and decoded the securities' names.
    bool idle_work_done() const { return m_bIdleDone; }

    // What the page action 日内交易 wakes: the feed threads of views 0 and 1 of the chart page
    // (set by the chart page when it builds them).
    std::function<void()> m_chartViewAction;

    static constexpr int PAGE_BUTTONS = 7;
    qzidongjiankong *m_pJianKong = nullptr;  // the order monitor's page, in the bottom dock "自动监控"

public slots:
    // A double click (or Escape) in a view or chart window: state 0 shows the separate window of
    // the view number full screen, 1 hides it.
    void view_doubleClicked(int view, int full);
    void on_updatetitle(bool broken);
    void reboot();
    void onmovefangxiangpan();

    void on_actionSystemsetup_triggered();
    void on_actionToolBar_triggered();
    void on_actionpage1_triggered();
    void on_actionpage2_triggered();
    void on_actionpage3_triggered();
    void on_actionpage4_triggered();
    void on_actionpage5_triggered();
    void on_actionpage6_triggered();
    void on_actionpage7_triggered();

protected:
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // One page action: works out nothing when target equals the current id; otherwise writes it,
    // runs the view's action, selects the button and shows the page.
    void switch_page(int page, int32_t target, const std::function<void()> &wake);
    void find_page_buttons();
    // One turn of the pages' building left for when the window is idle: parts until the turn
    // has taken a few milliseconds; schedules the next turn until every page is built.
    void run_idle_build_step();
    // One part of what is left to build (the chart page's copies, the pages in order, the
    // monitor's window); false when nothing is left.
    bool build_idle_part();
    // Once everything is built: one part of readying the pages not shown for their first
    // show, in order; false when nothing is left.
    bool ready_idle_part();
    void create_message_docks();
    void create_pool_dock();
    void create_monitor_dock();
    QDockWidget *new_right_dock(const QString &title, const QString &objectName);

    Ui::MainWindow *ui = nullptr;
    QWebDlg *m_pWebDlg = nullptr;  // the help viewer, made on first use and reused
    QSetup *m_pSetup = nullptr;    // the options panel of the fractal overlays ("系统设置")
    QString m_strStartDate;
    int m_nClosing = 0;
    bool m_bRestarting = false;
    QString m_strBaseTitle;
    QString m_strTitleSuffix;
    QToolButton *m_pInfoButton = nullptr;
    QToolButton *m_pPageButton[PAGE_BUTTONS] = {};
    CentralHolder *m_pCentral = nullptr;  // holds m_pStack
    QStackedWidget *m_pStack = nullptr;
    QLabel *m_pServerLabel = nullptr;
    Qpage2 *m_pQpage2 = nullptr;
    Qpage3 *m_pQpage3 = nullptr;
    Qpage4 *m_pQpage4 = nullptr;
    Qpage5 *m_pQpage5 = nullptr;
    Qpage6 *m_pQpage6 = nullptr;
    Qpage7 *m_pQpage7 = nullptr;
    QWidget *m_pChartPage = nullptr;
    void build_chart_page();
    // One full-screen copy of the chart page built (views 10..13, then the two chart windows);
    // false when all are built.
    bool build_chart_copy_step();
    void build_chart_copies() const;
    int m_nChartCopies = 0;
    // Step 5 of a code change: both K-line and both intraday windows.
    void set_chart_windows_code(const QString &code);
    // Up (+1) or Down (-1): one zoom step of views 0 and 1 and of the index page's grid.
    void zoom_fractal_views(int step);
    void open_keyboard_wizard(const QString &digit);
    QTabWidget *m_pChartTabs = nullptr;
    QImageViewer *m_pView[4] = {};      // views 0..3
    QImageViewer *m_pFullView[4] = {};  // views 10..13
    QKline *m_pKline = nullptr;
    QFline *m_pFline = nullptr;
    QKline *m_pKline2 = nullptr;
    QFline *m_pFline2 = nullptr;
    QPushButton *m_pHelpButton = nullptr;
    zooming *m_pZooming = nullptr;
    int m_nPlacedWidth = 0;
    int m_nPlacedHeight = 0;
    QDockWidget *m_pDock[3] = {};  // 公告信息, 资讯信息, 分形股池
    StockPoolDock *m_pStockPool = nullptr;
    QDockWidget *m_pMonitorDock = nullptr;  // holds m_pJianKong
    int m_nTimer100 = 0;
    int m_nTimer2000 = 0;
    MyThread *m_pMyThread = nullptr;
    bool m_bPainted = false;
    bool m_bIdleDone = false;
    int m_nIdleReadyPage = 0;  // the page readied next for its first show
    int m_nIdleBuildPage = PAGE_BUTTONS;  // the page whose steps run next; PAGE_BUTTONS: not started
};

// Set by the main window's constructor; the help viewer reaches the window through it.
extern MainWindow *g_pthisMain;
