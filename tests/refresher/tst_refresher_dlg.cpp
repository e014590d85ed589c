// The updater's dialog: what it shows, the close that waits for the worker, and the restart
// of the main program only after an update that succeeded or was not needed.
#include "fake_clock.h"
#include "refresher_dlg.h"
#include "update_fixture.h"
#include "update_thread.h"
#include "updater_state.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

// Runs the real dialog and its worker thread against a hub process on this machine. A recording
// launcher replaces the start of the main program, so a restart shows up as an entry in
// Launches::calls and nothing is really started. Tests wait through the QTRY macros, which keep
// the event loop turning so that the worker's signals can reach the dialog.
class TestRefresherDlg : public QObject {
    Q_OBJECT

    struct Launches {
        QList<QPair<QString, QString>> calls;
        // The lambda keeps a pointer to this object, so a Launches has to outlive the dialog it is
        // given to; the tests declare it first for that reason. Returning true reports the start
        // as successful.
        CrefresherDlg::Launcher launcher()
        {
            return [this](const QString &program, const QString &folder) {
                calls.append({program, folder});
                return true;
            };
        }
    };

private slots:
    void widgets()
    {
        CrefresherDlg dlg;
        QCOMPARE(dlg.windowTitle(), QString("更新"));
        // Widgets are looked up by object name, and the tests below depend on the same names.
        QVERIFY(dlg.findChild<QProgressBar *>("progressBar"));
        QVERIFY(dlg.findChild<QLabel *>("labelStatus"));
        QVERIFY(dlg.findChild<QListWidget *>("listLog"));
        QVERIFY(dlg.aboutAction());
        QCOMPARE(dlg.aboutAction()->text(), QString("关于 refresher(&A)..."));

        CAboutDlg about;
        QCOMPARE(about.windowTitle(), QString("关于 refresher"));
        QCOMPARE(about.findChild<QLabel *>("labelVersion")->text(), QString("refresher，1.0 版"));
        QCOMPARE(about.findChild<QPushButton *>("buttonOk")->text(), QString("确定"));
    }

    // Nothing to install: the dialog closes by itself and starts the main program in M.
    void current_version_restarts()
    {
        FakeClock clock;
        // Installed version 2 meets server version 2, so no update is due.
        Installation inst(2);
        HubProcess hub({}, package_settings(inst.make_package(1024), 2));
        QVERIFY(hub.started());
        inst.set_update_server("127.0.0.1", hub.port(), 2);
        Launches launches;
        {
            CrefresherDlg dlg;
            dlg.set_launcher(launches.launcher());
            dlg.show();
            QVERIFY(dlg.OnInitDialog());
            QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 30000);
            QVERIFY(dlg.worker()->isFinished());
            const QStringList lines = dlg.logLines();
            QCOMPARE(lines.last(), QString("已经是最新版本，等待重启软件"));
            // The newest log line is also the selected row, here the last index, size minus one.
            QCOMPARE(dlg.findChild<QListWidget *>("listLog")->currentRow(), lines.size() - 1);
            // Lines end in a bare \n here, while the worker's own status text, as checked in
            // tst_update_worker.cpp, has \r\n.
            QCOMPARE(dlg.statusText(), QString("当前版本：2  \n最新版本：2\n"));
        }
        // The dialog was destroyed at the end of the scope above, so the launch count and the log
        // file are examined in their final state.
        QCOMPARE(launches.calls.size(), 1);
        QCOMPARE(launches.calls[0].first, inst.file("stratdesk"));
        QCOMPARE(launches.calls[0].second, inst.main());
        const QByteArray log = read_file(inst.file("client/ErrInfo.txt"));
        // A log line ends with four spaces, its text and \r\n. The first condition therefore looks
        // for a line with empty text, the second for the opening message.
        QVERIFY(log.contains("    \r\n") && log.contains("    " + QString("打开-软件!").toUtf8() + "\r\n"));
        QVERIFY(log.endsWith("    " + QString("退出-软件!").toUtf8() + "\r\n"));
    }

    void full_update_shows_progress()
    {
        FakeClock clock;
        Installation inst(1);
        HubProcess hub({}, package_settings(inst.make_package(), 2));
        QVERIFY(hub.started());
        inst.set_update_server("127.0.0.1", hub.port(), 1);
        Launches launches;
        CrefresherDlg dlg;
        dlg.set_launcher(launches.launcher());
        // Attached before OnInitDialog starts the work, so early changes are counted too.
        // QProgressBar emits valueChanged only when the value really differs, so three signals
        // mean three distinct steps.
        QSignalSpy progress(dlg.findChild<QProgressBar *>("progressBar"), &QProgressBar::valueChanged);
        dlg.show();
        dlg.OnInitDialog();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 60000);
        QCOMPARE(dlg.progressValue(), 100);
        QVERIFY(progress.size() >= 3);
        QVERIFY(dlg.statusText().endsWith("接收数据完毕,等待重启软件......"));
        QCOMPARE(launches.calls.size(), 1);
        QCOMPARE(inst.installed_version(), 2);
    }

    // Closing while the worker waits on the server: the close returns only after the worker
    // ended, and nothing is restarted.
    void close_waits_for_worker()
    {
        FakeClock clock;
        Installation inst(1);
        // Several chunks: the worker stops after the one it is fetching when the close comes.
        HubProcess hub({"--delay", "1000"}, package_settings(inst.make_package(), 2));
        QVERIFY(hub.started());
        inst.set_update_server("127.0.0.1", hub.port(), 1);
        Launches launches;
        CrefresherDlg dlg;
        dlg.set_launcher(launches.launcher());
        dlg.show();
        dlg.OnInitDialog();
        // This log line shows that the worker has turned to the server, so the close below meets
        // work in progress and not a thread yet to begin.
        QTRY_VERIFY_WITH_TIMEOUT(dlg.logLines().contains("开始获取服务器版本"), 30000);
        QVERIFY(dlg.worker()->isRunning());
        dlg.reject();
        // Checked with no wait in between: reject() itself must have blocked until the thread
        // ended.
        QVERIFY(dlg.worker()->isFinished());
        // The two flags are separate: finished says that the worker ended, update-ok that a
        // restart is due. An interrupted run sets the first and leaves the second at 0.
        QCOMPARE(g_bFinished.load(), 1);
        QCOMPARE(g_bUpdateOk.load(), 0);
        QVERIFY(launches.calls.isEmpty());
        QCOMPARE(inst.installed_version(), 1);
    }
};

QTEST_MAIN(TestRefresherDlg)
#include "tst_refresher_dlg.moc"
