// Shows the "波段窗口" page against a running hubserver, for looking at it by eye:
//   jiangenzhengfang_viewer PORT [CODE]
// fills the today table, and with CODE (6 digits) double-clicks that security's row once the
// table is filled, which opens its history. Prints "filled N" and "history N" when done.
#include "app_dir.h"
#include "dat_files.h"
#include "dat_sync.h"
#include "globals.h"
#include "jiangenzhengfang_family.h"
#include "qjiangenzhengfang.h"
#include "view_ids.h"
#include "wirehub.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: %s PORT [CODE]\n", argv[0]);
        return 2;
    }
    const int port = atoi(argv[1]);
    const QString code = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
    QFont font = app.font();
    font.setPixelSize(15);
    app.setFont(font);

    QTemporaryDir dir;
    set_app_dir(dir.path());
    init_wirehub();
    ClientHandle *handle = nullptr;
    if (ir_open_not_init(&handle, "127.0.0.1", port, 7, nullptr, 0) != 0) {
        fprintf(stderr, "cannot connect to 127.0.0.1:%d\n", port);
        return 1;
    }
    g_pclient_handle = handle;
    map_all_dat_files();
    sync_today_files();

    QJiangEnZhengFang page;
    page.setWindowTitle(QStringLiteral("波段窗口"));
    page.resize(1400, 820);
    page.show();
    g_nCurrentViewID = VIEW_JIANGENZHENGFANG;
    page.todayThread->wake();

    bool opened = false;
    QObject::connect(page.todayThread, &ListTodayThread::updateView, &page, [&] {
        printf("filled %d\n", page.todayModel->rowCount());
        fflush(stdout);
        if (code.isEmpty() || opened)
            return;
        opened = true;
        QTimer::singleShot(1500, &page, [&] {
            for (int r = 0; r < page.todayModel->rowCount(); ++r) {
                if (page.todayModel->text(r, 0) == code) {
                    const QModelIndex index = page.todayModel->index(r, 0);
                    page.todayView->setCurrentIndex(index);
                    page.todayView->scrollTo(index);
                    page.RowDoubleClicked(index);
                    break;
                }
            }
        });
    });
    QObject::connect(page.hisThread, &ListHisThread::updateView_HIS, &page, [&] {
        printf("history %d\n", page.hisModel->rowCount());
        fflush(stdout);
    });
    const int rc = app.exec();
    g_pclient_handle = nullptr;
    ir_close_not_unint(handle);
    unmap_all_dat_files();
    uninit_wirehub();
    return rc;
}
