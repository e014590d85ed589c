// Opens the help viewer on one view's topic with the generated pages, for looking at it on a
// display; not a test.   help_viewer_demo VIEW_ID
#include "app_dir.h"
#include "qwebdlg.h"
#include "temp_app_dir.h"
#include "view_ids.h"

#include <QApplication>
#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFont f = app.font();
    f.setPixelSize(15);
    app.setFont(f);
    TempAppDir dir;
    QDir().mkpath(dir.file(QStringLiteral("help")));
    for (const QString &name : QDir(QStringLiteral(HELP_PAGES_DIR)).entryList({QStringLiteral("*.mht")}))
        QFile::copy(QStringLiteral(HELP_PAGES_DIR "/") + name, dir.file(QStringLiteral("help/") + name));
    g_nCurrentViewID = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    QWebDlg dlg;
    dlg.onUpdateView();
    return app.exec();
}
