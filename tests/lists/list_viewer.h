// The body of the list page viewers: shows one page against a running hubserver, for looking
// at it by eye:   VIEWER PORT [CODE]
// makes the page's view current and wakes its today thread; with CODE (6 digits) double-clicks
// that security's row once the table is filled, which opens its history. Prints "filled N" and
// "history N" when done. Header-only; each viewer's main calls run_list_viewer.
#pragma once
#include "globals.h"
#include "list_demo_link.h"
#include "list_page.h"
#include "view_ids.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

inline int run_list_viewer(int argc, char **argv, const QString &title, int32_t viewId,
                           const std::function<ListPage *()> &make)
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

    ListDemoLink link(port);
    if (!link.open())
        return 1;
    std::unique_ptr<ListPage> owner(make());
    ListPage &page = *owner;
    page.setWindowTitle(title);
    page.resize(1400, 820);
    page.show();
    g_nCurrentViewID = viewId;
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
    return app.exec();
}
