// The steps of start-up that other windows own. Each is filled by the code that builds it.
#include "startup.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>

int StartupSteps::run_login(int mode)
{
    qWarning().noquote() << "StartupSteps::run_login() no login dialog for mode" << mode;
    return QDialog::Rejected;
}

void StartupSteps::map_and_sync() {}

int StartupSteps::run_disclosure() { return QDialog::Accepted; }

int StartupSteps::run_main_window(QApplication &app)
{
    qDebug().noquote() << "--------------------------------------------------+++++++++++++++++++++++++";
    return app.exec();
}
