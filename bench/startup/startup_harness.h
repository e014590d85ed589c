// The real start-up against a local hubserver, for benchmarks that time the program from its
// process start: the parent starts the server and a program folder and runs child processes of
// itself ("--child FOLDER"); a child runs the program's start-up with the login (demo account)
// and the risk disclosure accepted by the program itself, then the bench's own main window step.
#pragma once
#include "app_dir.h"
#include "fixed_text.h"
#include "hub_process.h"
#include "logindlg.h"
#include "startup.h"
#include "statementdlg.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

// Start-up steps that fill in and accept the login and the disclosure at once.
struct AcceptingSteps : StartupSteps {
    int run_login(int) override
    {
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
};

inline bool is_bench_child(int argc, char *argv[]) { return argc > 2 && qstrcmp(argv[1], "--child") == 0; }

// The child: the application object as the program makes it, then the program's start-up.
inline int run_bench_child(int argc, char *argv[], StartupSteps &steps)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    set_app_dir(QString::fromLocal8Bit(argv[2]));
    return run_startup(app, steps);
}

inline void write_bench_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The parent: a server with the demo account, one program folder for all runs (the first run
// creates dat/), and `runs` children one after the other. Returns each child's output; empty when
// the server did not start.
inline QList<QByteArray> run_bench_children(int argc, char *argv[], int runs)
{
    QCoreApplication app(argc, argv);
    const QByteArray pw = md5_hex_gbk(QStringLiteral("demo1234"));
    HubProcess hub({}, "[server]\nversion=1\n[accounts]\nnames=demo\n[account_demo]\npassword_md5=" + pw +
                           "\nuser_id=1001\n");
    if (!hub.started()) {
        std::fprintf(stderr, "hubserver did not start\n");
        return {};
    }
    QTemporaryDir dir;
    const QByteArray port = QByteArray::number(hub.port());
    write_bench_file(dir.filePath("para.ini"), "[LOGIN_JIEMIAN]\nnIndex=0\n[VERSION]\nVERSION=1\n[SERVERIP]\n"
                                               "SERVERIP1=127.0.0.1\n[PORT]\nPORT=" + port + "\n");
    write_bench_file(dir.filePath("serverIP.ini"), "[SERVER0]\nIP=127.0.0.1\nPORT=" + port + "\n[SERVER1]\nIP=127.0.0.1\nPORT=" +
                                                       port + "\n[SERVER2]\nIP=127.0.0.1\nPORT=" + port + "\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    // The window layout of the benchmark stays in its own folder.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));

    QList<QByteArray> outputs;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // BENCH_CHILD_PREFIX runs each child under a profiler, e.g. "valgrind --tool=callgrind",
        // which needs far longer.
        QStringList command = QString::fromLocal8Bit(qgetenv("BENCH_CHILD_PREFIX")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int limitMs = command.isEmpty() ? 120000 : 1800000;
        command << QCoreApplication::applicationFilePath() << QStringLiteral("--child") << dir.path();
        child.start(command.takeFirst(), command);
        child.waitForFinished(limitMs);
        outputs << child.readAllStandardOutput().trimmed();
    }
    return outputs;
}

inline double bench_load_average()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}
