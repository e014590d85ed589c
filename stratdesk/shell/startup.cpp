/*
 * Carries the program from its settings and look through login, version check, data files and risk
 * disclosure to the main window. A login or disclosure that is not accepted, or a server version
 * above g_version, ends start-up with exit code 0 before the main window is created. Dialogs and
 * windows are reached through StartupSteps, so the order of the steps is fixed here.
 */
#include "startup.h"

#include "app_dir.h"
#include "connection.h"
#include "globals.h"
#include "settings.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

void start_refresher()
{
    QDir dat(app_path(QStringLiteral("dat")));
    if (dat.exists()) {
        // Hidden and system files are listed explicitly, as the plain Files filter would leave
        // them behind; subfolders stay.
        const QStringList files = dat.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : files)
            dat.remove(name);
    }
    close_connection();
    const QString client = app_path(QStringLiteral("client"));
    // Detached, so the updater outlives this process.
    const bool started = QProcess::startDetached(client + QStringLiteral("/refresher"), {}, client);
    qDebug().noquote() << "start_refresher()" << (started ? "started" : "failed to start") << client;
}

static void load_style_sheet(QApplication &app)
{
    QFile qss(QStringLiteral(":/view/qrc/table.qss"));
    if (!qss.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = qss.readAll();
    // The sheet ends at its first zero byte, since fromLatin1() would carry zeros into the text.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    app.setStyleSheet(QString::fromLatin1(bytes));
}

int run_startup(QApplication &app, StartupSteps &steps)
{
    init_wirehub();

    const QString debug_info = app_path(QStringLiteral("DebugInfo.txt"));
    if (QFileInfo(debug_info).isFile())
        QFile::remove(debug_info);

    QFont font = QApplication::font();
    font.setPixelSize(15);
    QApplication::setFont(font);

    load_settings();
    load_style_sheet(app);

    if (g_login_mode == 0 || g_login_mode == 1) {
        const int result = steps.run_login(g_login_mode);
        if (result != QDialog::Accepted) {
            close_connection();
            uninit_wirehub();
            return 0;
        }
        qDebug() << "login";
        if (g_login_mode == 1)
            qDebug().noquote() << QStringLiteral("login  %1 - %2").arg(g_userInfo.server_version).arg(g_version);
        // The default hand-off closes the connection itself, so only the hub is left to shut down
        // here.
        if (g_userInfo.server_version > g_version) {
            steps.hand_off_to_updater();
            uninit_wirehub();
            return 0;
        }
    }

    steps.map_and_sync();

    if (steps.run_disclosure() != QDialog::Accepted) {
        close_connection();
        uninit_wirehub();
        return 0;
    }
    return steps.run_main_window(app);
}

void StartupSteps::hand_off_to_updater() { start_refresher(); }
