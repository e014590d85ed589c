// Shows the password login dialog for a look at it under a virtual display. The current folder
// stands for the program folder (its para.ini names the server).
#include "app_dir.h"
#include "logindlg.h"
#include "settings.h"
#include "wirehub.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    set_app_dir(QDir::currentPath());
    init_wirehub();
    QFont font = QApplication::font();
    font.setPixelSize(15);
    QApplication::setFont(font);
    load_settings();
    int rc;
    {
        loginDlg dlg;
        rc = dlg.exec();
    }
    uninit_wirehub();
    return rc == QDialog::Accepted ? 0 : 1;
}
