/*
 * Ties g_ak_list to a list family as its today table and gives QAkThread that family to refresh.
 */
#include "ak_list.h"

#include "ctl_codes.h"
#include "polled_page.h"
#include "view_ids.h"

AK_DATA g_ak_list[AK_ROWS];

const ListFamilySpec &ak_spec()
{
    static const ListFamilySpec spec = polled_list_spec("QAkThread", VIEW_AK, CTL_AK_LIST, sizeof(AK_DATA), AK_ROWS);
    return spec;
}

ListFamily &ak_family()
{
    static ListFamily family(ak_spec());
    // The static initializer attaches the table once, before the first caller receives the family.
    static const bool attached = (family.attachToday(g_ak_list), true);
    (void)attached;
    return family;
}

int clear_ak_list()
{
    ak_family().clearToday();
    return 0;
}

QAkThread::QAkThread(QObject *parent) : ListTodayThread(ak_family(), parent) {}
