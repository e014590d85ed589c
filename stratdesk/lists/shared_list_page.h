// What the pages over the shared lists (space gates, pressure and support) add to a list page:
// no threads and no history tab, a table read from the shell's mapped list under
// g_shared_lists_lock (the refresh after a reconnect rewrites it from another thread), and
// a "family" that only describes the list's records.
#pragma once
#include "list_page.h"

// The settings every shared-list page starts from: one untitled tab, no sorting, no history.
ListPageSpec shared_list_page_spec(const char *className, const QStringList &headers, const QStringList &sizingRow);
// A family that describes a list of 7000 records of recordSize bytes shown under viewId.
ListFamilySpec shared_list_family_spec(int32_t viewId, int32_t code, int32_t recordSize);
// Copies bytes of the mapped list at view into dst under the shared lists' read lock; false when
// the list is not mapped.
bool copy_shared_list(const void *view, size_t bytes, void *dst);
// The page's one tab takes no room beside its title.
void style_shared_list_tabs(ListPage *page);
