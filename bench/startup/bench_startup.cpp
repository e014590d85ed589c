// Time from process start to the main window on screen, against a local hubserver: the login
// (demo account) and the risk disclosure are accepted by the program itself. The parent starts
// the server and a program folder, then runs several child processes and reports each and the
// median. Run: build/bin/bench_startup [runs]
#include "app_dir.h"
#include "fixed_text.h"
#include "hub_process.h"
#include "mainwindow.h"
#include "startup.h"
#include "statementdlg.h"
#include "logindlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

QElapsedTimer g_sinceMain;

// Milliseconds since the kernel started this process (10 ms resolution).
double process_age_ms()
{
    QFile stat(QStringLiteral("/proc/self/stat")), up(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !up.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double start_ticks = fields.value(19).toDouble();  // field 22 of the whole line
    const double uptime_s = up.readAll().split(' ').value(0).toDouble();
    return uptime_s * 1000.0 - start_ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

QString g_phases;
void phase(const char *name) { g_phases += QStringLiteral(" %1 %2").arg(QLatin1String(name)).arg(g_sinceMain.elapsed()); }

struct BenchSteps : StartupSteps {
    void map_and_sync() override
    {
        phase("login-done");
        StartupSteps::map_and_sync();
        phase("mapped-synced");
    }
    int run_login(int mode) override
    {
        phase("login-shown");
        loginDlg dlg;
        QTimer::singleShot(0, &dlg, [&dlg] {
            dlg.findChild<QLineEdit *>(QStringLiteral("usrname"))->setText(QStringLiteral("demo"));
            dlg.findChild<QLineEdit *>(QStringLiteral("password"))->setText(QStringLiteral("demo1234"));
            dlg.findChild<QPushButton *>(QStringLiteral("loginBtn"))->click();
        });
        return dlg.exec();
    }
    int run_disclosure() override
    {
        statementDlg dlg;
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.findChild<QPushButton *>(QStringLiteral("pushButton"))->click(); });
        return dlg.exec();
    }
    int run_main_window(QApplication &) override
    {
        phase("disclosure-done");
        MainWindow w;
        phase("window-built");
        w.show();
        if (!QTest::qWaitForWindowExposed(&w, 10000))
            return 2;
        std::printf("shown %.1f ms after main, %.1f ms after process start (ms after main:%s)\n",
                    double(g_sinceMain.nsecsElapsed()) / 1e6, process_age_ms(), qPrintable(g_phases));
        std::fflush(stdout);
        w.close();
        return 0;
    }
};

int run_child(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    set_app_dir(QString::fromLocal8Bit(argv[2]));
    BenchSteps steps;
    return run_startup(app, steps);
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

int run_parent(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QByteArray pw = md5_hex_gbk(QStringLiteral("demo1234"));
    HubProcess hub({}, "[server]\nversion=1\n[accounts]\nnames=demo\n[account_demo]\npassword_md5=" + pw +
                           "\nuser_id=1001\n");
    if (!hub.started()) {
        std::fprintf(stderr, "hubserver did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    const QByteArray port = QByteArray::number(hub.port());
    write_file(dir.filePath("para.ini"), "[LOGIN_JIEMIAN]\nnIndex=0\n[VERSION]\nVERSION=1\n[SERVERIP]\nSERVERIP1=127.0.0.1\n"
                                         "[PORT]\nPORT=" + port + "\n");
    write_file(dir.filePath("serverIP.ini"), "[SERVER0]\nIP=127.0.0.1\nPORT=" + port + "\n[SERVER1]\nIP=127.0.0.1\nPORT=" +
                                                 port + "\n[SERVER2]\nIP=127.0.0.1\nPORT=" + port + "\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    // The window layout of the benchmark stays in its own folder.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));

    QList<double> shown;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), dir.path()});
        child.waitForFinished(60000);
        const QByteArray out = child.readAllStandardOutput().trimmed();
        std::printf("run %d (%s): %s\n", i + 1, i == 0 ? "first, dat/ created" : "warm", out.constData());
        const int at = out.indexOf(" ms after main, ");
        if (at > 0)
            shown << out.mid(at + 16).split(' ').value(0).toDouble();
    }
    if (shown.isEmpty())
        return 1;
    std::sort(shown.begin(), shown.end());
    std::printf("median from process start to main window shown: %.1f ms over %d runs (target < 1000 ms)\n",
                shown[shown.size() / 2], int(shown.size()));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    g_sinceMain.start();
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0)
        return run_child(argc, argv);
    return run_parent(argc, argv);
}
