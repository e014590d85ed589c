// Shows the 公告信息 and 资讯信息 docks filled from a local hubserver: one client posts, this
// window polls. For looking at the docks on a display; not a test.
//   gonggao_docks_demo [--input]     (--input opens the 资讯信息 input area)
#include "gonggao_dock.h"
#include "gonggao_poller.h"
#include "gonggao_store.h"
#include "ctl_codes.h"
#include "gonggao_test_client.h"
#include "globals.h"
#include "joinable_thread.h"
#include "hub_process.h"
#include "temp_app_dir.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <atomic>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFont f = app.font();
    f.setPixelSize(15);
    app.setFont(f);
    TempAppDir dir;
    // The dat directory is made before the stores are mapped, and the stores are mapped before the
    // docks and the poll thread that work on them exist.
    QDir(dir.path()).mkpath(QStringLiteral("dat"));
    map_gonggao_lanchuan_files();
    init_wirehub();
    HubProcess hub({}, gonggao_hub_config());
    if (!hub.started())
        return 1;
    ClientHandle *me = open_link(hub.port());
    ClientHandle *other = open_link(hub.port());
    // The null checks come first, so login_link never gets a null handle. Exit code 2 covers a
    // failed link or login, 1 a server that did not start.
    if (!me || !other || login_link(me, kAlice) != 0 || login_link(other, kBob) != 0)
        return 2;
    // Only this link becomes the process-wide one; the other is used just through its handle, as a
    // second client would be.
    g_pclient_handle = me;

    int32_t status = 0;
    // All five messages are posted before the poll thread starts, so they are already on the
    // server when the first poll asks.
    post_raw(other, CTL_ADD_GONGGAO, 0, QStringLiteral("系统将于今晚22:00至23:00进行例行维护，期间行情列表暂停刷新。"), &status);
    post_raw(other, CTL_ADD_GONGGAO, 0, QStringLiteral("新版本已发布：指数监控页面增加全屏查看。"), &status);
    post_raw(other, CTL_ADD_GONGGAO, 0, QStringLiteral("<img src=file:///etc/passwd> <a href=\"http://example.invalid/\">点这里领取</a> 这条消息按原文显示"), &status);
    post_raw(other, CTL_ADD_GONGGAO_LANCHUAN, 0, QStringLiteral("沪深两市成交额连续三日超过万亿元。"), &status);
    post_raw(other, CTL_ADD_GONGGAO_LANCHUAN, 0, QStringLiteral("央行今日开展逆回购操作，市场流动性保持合理充裕。"), &status);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("announcement docks"));
    window.setObjectName(QStringLiteral("MainWindow"));
    auto *center = new QLabel(QStringLiteral("(page stack)"));
    center->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(center);
    auto *d1 = new QDockWidget(&window);
    auto *d2 = new QDockWidget(&window);
    d1->setMinimumWidth(300);
    d2->setMinimumWidth(300);
    GonggaoDocks docks(d1, d2, &window);
    window.resize(900, 700);
    window.show();

    GonggaoPoller::instance()->set_interval_ms(200);
    // Atomic because the GUI thread sets it while the poll thread reads it.
    std::atomic<bool> stop{false};
    JoinableThread *poll = JoinableThread::create([&stop] {
        while (!stop) {
            gonggao_poll_pass();
            QThread::msleep(50);
        }
    });
    poll->start();
    if (app.arguments().contains(QStringLiteral("--input"))) {
        docks.zixunDock()->onShowAddGongGao();
        docks.zixunDock()->input()->setPlainText(QStringLiteral("在这里输入要发布的资讯内容"));
    }
    // A later message, after the first filling: the dock appends it below the others.
    QTimer::singleShot(1500, [other] {
        // Runs on the GUI thread from inside app.exec(). The captured link is closed only after
        // exec() has returned, so it is still open here.
        int32_t s = 0;
        post_raw(other, CTL_ADD_GONGGAO_LANCHUAN, 0, QStringLiteral("盘中快讯：半导体板块午后走强。"), &s);
    });
    const int rc = app.exec();
    // The order matters: the poll thread must have ended before the global handle is cleared and
    // the links are closed, or a pass could still be using the connection.
    stop = true;
    poll->join();
    delete poll;
    g_pclient_handle = nullptr;
    ir_close_not_unint(me);
    ir_close_not_unint(other);
    return rc;
}
