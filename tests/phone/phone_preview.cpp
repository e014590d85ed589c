// Shows one of the two windows against three local servers for a look under a virtual display:
//   phone_preview login [background.png]   the phone login after a code request (message shown)
//   phone_preview netsetup                  the network settings with measured delays (server 1 down)
// Prints "ready" when the window is in the state to look at, and ends after 8 seconds.
#include "globals.h"
#include "hub_process.h"
#include "logindlg_lanchuan.h"
#include "net_fixture.h"
#include "qnetsetupdlg.h"
#include "temp_app_dir.h"
#include "wirehub.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    QFont f = app.font();
    f.setPixelSize(15);
    app.setFont(f);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("login");
    TempAppDir dir;
    init_wirehub();
    const QByteArray ini = "[server]\nversion=3\n[phones]\nnumbers=13800138000\n[sms]\noutbox=" +
                           dir.file(QStringLiteral("sms.txt")).toUtf8() + "\n";
    HubProcess hub0({}, ini), hub1({}, ini), hub2({}, ini);
    set_server_ports({hub0.port(), hub1.port(), hub2.port()});
    g_version = 3;

    std::unique_ptr<QWidget> window;
    if (mode == QLatin1String("netsetup")) {
        hub1.kill();
        window.reset(new QNetSetupDlg);
        window->move(40, 40);
        window->show();
        QTimer::singleShot(3000, [] { std::puts("ready"); std::fflush(stdout); });
    } else {
        auto *dlg = new loginDlg_lanchuan;
        window.reset(dlg);
        if (argc > 2)
            dlg->setStyleSheet(QStringLiteral("QDialog{background-image: url(%1);}").arg(QString::fromLocal8Bit(argv[2])));
        dlg->move(40, 40);
        dlg->show();
        QTimer::singleShot(1500, dlg, [dlg] {
            dlg->findChild<QLineEdit *>(QStringLiteral("usrname"))->setText(QStringLiteral("13800138000"));
            dlg->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
            std::puts("ready");
            std::fflush(stdout);
        });
    }
    QTimer::singleShot(8000, &app, &QApplication::quit);
    const int rc = app.exec();
    window.reset();
    reset_connection_state();
    uninit_wirehub();
    return rc;
}
