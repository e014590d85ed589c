// The steps of start-up that other windows own. Each is filled by the code that builds it.
#include "startup.h"

#include "dat_files.h"
#include "dat_sync.h"
#include "logindlg.h"
#include "logindlg_lanchuan.h"
#include "mainwindow.h"
#include "statementdlg.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>

// Each dialog is modal and lives on the stack, so it is gone before its result is judged. Another
// mode gives Rejected without showing anything.
int StartupSteps::run_login(int mode)
{
    if (mode == 0) {
        loginDlg dlg;
        return dlg.exec();
    }
    if (mode == 1) {
        loginDlg_lanchuan dlg;
        return dlg.exec();
    }
    qWarning().noquote() << "StartupSteps::run_login() no login dialog for mode" << mode;
    return QDialog::Rejected;
}

void StartupSteps::map_and_sync()
{
    map_all_dat_files();
    sync_today_files();
}

int StartupSteps::run_disclosure()
{
    statementDlg dlg;
    return dlg.exec();
}

int StartupSteps::run_main_window(QApplication &app)
{
    // The window lives on this stack: exec() blocks until the event loop ends, then the window is
    // destroyed before the exit code reaches run_startup().
    MainWindow w;
    w.show();
    qDebug().noquote() << "--------------------------------------------------+++++++++++++++++++++++++";
    return app.exec();
}
