/*
 * Runs the updater's dialog; OnInitDialog() starts the worker before exec() blocks.
 */
#include "refresher_dlg.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CrefresherDlg dlg;
    dlg.OnInitDialog();
    dlg.exec();
    return 0;
}
