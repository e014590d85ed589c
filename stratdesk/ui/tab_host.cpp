/*
 * Finds where a tab's page is to be parented and brings widgets added late to the state a show
 * would have given them.
 */
#include "tab_host.h"

#include <QStackedWidget>
#include <QTabWidget>

QWidget *tab_page_host(QTabWidget *tabs)
{
    // Direct children only, so the stack of a nested tab widget is never taken.
    auto *stack = tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return stack ? static_cast<QWidget *>(stack) : tabs;
}

void style_late_widgets(QWidget *root)
{
    root->ensurePolished();
    for (QWidget *w : root->findChildren<QWidget *>())
        w->ensurePolished();
}

void finish_late_widgets(QWidget *root, std::initializer_list<QWidget *> tops)
{
    if (!root->isVisible()) {
        style_late_widgets(root);
        return;
    }
    // Showing a top widget also shows its children, except those hidden explicitly.
    for (QWidget *w : tops)
        if (w)
            w->show();
}
