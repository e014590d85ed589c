/*
 * Converts a page and tab to a view id and an id back to its page, by arithmetic on hundreds;
 * nothing here stores to g_nCurrentViewID after its initial value.
 */
#include "view_ids.h"

std::atomic<int32_t> g_nCurrentViewID{VIEW_CHART};

int32_t page_action_view_id(int page, int tab)
{
    switch (page) {
    case PAGE_CHART:
        return VIEW_CHART;
    case PAGE_2:
        return (tab >= 0 && tab <= 3) ? 200 + tab : VIEW_NONE;
    case PAGE_3:
        return (tab >= 0 && tab <= 1) ? 300 + tab : VIEW_NONE;
    case PAGE_4:
        return (tab >= 0 && tab <= 4) ? 400 + tab : VIEW_NONE;
    case PAGE_5:
        // An out-of-range tab falls back to the page's base id, 500, not VIEW_NONE.
        return (tab >= 0 && tab <= 2) ? 500 + tab : VIEW_INFOALL;
    case PAGE_6:
        return (tab >= 0 && tab <= 2) ? 600 + tab : VIEW_NONE;
    case PAGE_7:
        return VIEW_INDEX;
    default:
        return VIEW_NONE;
    }
}

int32_t tab_view_id(int page, int tab)
{
    int tabs = 0;
    switch (page) {
    case PAGE_2: tabs = 3; break;
    case PAGE_3: tabs = 2; break;
    case PAGE_4: tabs = 5; break;
    case PAGE_6: tabs = 3; break;
    case PAGE_7: tabs = 2; break;
    default: return -1;  // the chart page and Qpage5 have no tab slot
    }
    if (tab < 0 || tab >= tabs)
        return -1;
    // Pages count from 0 but bases from 100: page 3, tab 2 gives 402.
    return (page + 1) * 100 + tab;
}

int view_page(int32_t id)
{
    if (id < 100 || id >= 800)
        return -1;
    // Integer division drops the tab: 402 gives 4 - 1 = 3.
    return id / 100 - 1;
}
