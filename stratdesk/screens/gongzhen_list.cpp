/*
 * Ties g_gongzhen_list to a list family as its today table and gives QGongZhenThread that family
 * to refresh.
 */
#include "gongzhen_list.h"

#include "ctl_codes.h"
#include "polled_page.h"
#include "view_ids.h"

GONGZHEN_DATA g_gongzhen_list[GONGZHEN_COUNT];

const ListFamilySpec &gongzhen_spec()
{
    // The lambda lets one field be changed after polled_list_spec has filled the rest, while the
    // finished spec stays const.
    static const ListFamilySpec spec = [] {
        ListFamilySpec s = polled_list_spec("QGongZhenThread", VIEW_GONGZHEN, CTL_ZHOUQIYINYANGXIAN,
                                            sizeof(GONGZHEN_DATA), GONGZHEN_COUNT);
        s.todayDebugLine = "CTL_ZHOUQIYINYANGXIAN :: ++++++++++++++++++++++++++++++";
        return s;
    }();
    return spec;
}

ListFamily &gongzhen_family()
{
    static ListFamily family(gongzhen_spec());
    // Attached once, before the first caller receives the family.
    static const bool attached = (family.attachToday(g_gongzhen_list), true);
    (void)attached;
    return family;
}

int clear_gongzhen_list()
{
    gongzhen_family().clearToday();
    return 0;
}

QGongZhenThread::QGongZhenThread(QObject *parent) : ListTodayThread(gongzhen_family(), parent) {}
