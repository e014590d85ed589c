/*
 * Keeps the fixed screening tables and gives each one a list family of its own, through which it
 * is fetched and cleared. The selector decides which family a caller gets; SEARCH_GONGHAO leads to
 * a family kept elsewhere, and the latest prices have their own accessor because they share a
 * selector with the turning points.
 */
#include "search_lists.h"

#include "ctl_codes.h"
#include "polled_page.h"
#include "view_ids.h"
#include "youxianggonghao_family.h"

JUNZHIFANHONG_DATA g_junzhifanhong_list[JUNZHIFANHONG_COUNT];
DADAN_DATA g_dadan_list[DADAN_COUNT];
ZHUANXIANGJIAO_DATA g_zhuanxiangjiao_list[ZHUANXIANGJIAO_COUNT];
FANHONGLIANG_DATA g_fanhongliang_list[FANHONGLIANG_COUNT];
ZHUANJIAO_DATA g_zhuanjiao_list[ZHUANJIAO_COUNT];
ZUIXINJIA_DATA g_zuixinjia_list[ZUIXINJIA_COUNT];

namespace {

ListFamilySpec spec_of(int32_t code, int32_t recordSize, int32_t records, bool bodyIsRecord0)
{
    ListFamilySpec s = polled_list_spec("searchThread", VIEW_SEARCH, code, recordSize, records);
    if (bodyIsRecord0)
        s.todayRequestBytes = -1;  // record 0 with its current contents
    return s;
}

// A fixed table as the today table of a family of its own.
struct TableFamily {
    // Record size and count are deduced from the array itself, so the spec cannot disagree with
    // the table it is attached to.
    template <class Record, int N>
    TableFamily(Record (&table)[N], int32_t code, bool bodyIsRecord0 = false)
        : family(spec_of(code, int32_t(sizeof(Record)), N, bodyIsRecord0))
    {
        family.attachToday(table);
    }
    ListFamily family;
};

}  // namespace

ListFamily *search_family(int32_t selector)
{
    switch (selector) {
    case SEARCH_JUNZHIFANHONG: {
        // Built once, at the first call for this selector, even if two threads arrive together;
        // the returned pointer stays valid until the program exits.
        static TableFamily t(g_junzhifanhong_list, CTL_SOUSUO_1);
        return &t.family;
    }
    case SEARCH_DADAN: {
        static TableFamily t(g_dadan_list, 0);
        return &t.family;
    }
    case SEARCH_ZHUANXIANGJIAO: {
        static TableFamily t(g_zhuanxiangjiao_list, CTL_SOUSUO_3);
        return &t.family;
    }
    case SEARCH_FANHONGLIANG: {
        static TableFamily t(g_fanhongliang_list, CTL_SOUSUO_2);
        return &t.family;
    }
    case SEARCH_ZHUANJIAO: {
        static TableFamily t(g_zhuanjiao_list, CTL_SOUSUO_4, true);
        return &t.family;
    }
    case SEARCH_GONGHAO:
        return &youxianggonghao_family();
    default:
        return nullptr;
    }
}

ListFamily &zuixinjia_family()
{
    static TableFamily t(g_zuixinjia_list, CTL_SOUSUO_5);
    return t.family;
}

int clear_search_lists()
{
    // Each selector named here has a case that returns a family, so the pointer is not null.
    // SEARCH_GONGHAO stays out, since its today table must survive this call.
    for (int32_t sel : {SEARCH_JUNZHIFANHONG, SEARCH_DADAN, SEARCH_ZHUANXIANGJIAO, SEARCH_FANHONGLIANG, SEARCH_ZHUANJIAO})
        search_family(sel)->clearToday();
    zuixinjia_family().clearToday();
    return 0;
}
