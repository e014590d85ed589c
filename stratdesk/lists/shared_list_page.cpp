#include "shared_list_page.h"

#include "dat_files.h"

#include <QTabWidget>
#include <cstring>

ListPageSpec shared_list_page_spec(const char *className, const QStringList &headers, const QStringList &sizingRow)
{
    ListPageSpec s;
    s.className = className;
    s.headers = headers;
    s.sizingRow = sizingRow;
    s.todayTitle = QString();
    s.hasHistory = false;
    s.sortable = false;
    // Refilled on every show: the same list makes the same table.
    s.refillsUnchanged = false;
    return s;
}

ListFamilySpec shared_list_family_spec(int32_t viewId, int32_t code, int32_t recordSize)
{
    ListFamilySpec s;
    s.todayThreadName = "";
    s.hisThreadName = "";
    s.viewId = viewId;
    s.todayCode = code;
    s.hisCode = 0;
    s.recordSize = recordSize;
    s.blobSize = recordSize;
    s.stampOffset = 0;
    s.hisHeaderBytes = 0;
    return s;
}

bool copy_shared_list(const void *view, size_t bytes, void *dst)
{
    // The view itself changes only on the GUI thread (mapping); its bytes under the lock.
    if (!view)
        return false;
    std::shared_lock<std::shared_mutex> lock(g_shared_lists_lock);
    memcpy(dst, view, bytes);
    return true;
}

void style_shared_list_tabs(ListPage *page)
{
    page->tabWidget->setStyleSheet(QStringLiteral("QTabBar:tab:only-one {margin: 0;}"));
}
