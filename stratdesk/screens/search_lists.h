// The screening lists: six fixed process-wide tables (zero at start) that the screening thread
// fills and the screening page shows, and the power-consumption today table of the
// YOUXIANGGONGHAO family. Each table is the today table of a list family: an answer reaches
// it through the family's scratch buffer only when the request succeeded, and the page reads
// a copy taken under the family's lock.
#pragma once
#include "list_family.h"
#include "records/sousuo.h"

#include <cstdint>

extern JUNZHIFANHONG_DATA g_junzhifanhong_list[JUNZHIFANHONG_COUNT];
extern DADAN_DATA g_dadan_list[DADAN_COUNT];
extern ZHUANXIANGJIAO_DATA g_zhuanxiangjiao_list[ZHUANXIANGJIAO_COUNT];
extern FANHONGLIANG_DATA g_fanhongliang_list[FANHONGLIANG_COUNT];
extern ZHUANJIAO_DATA g_zhuanjiao_list[ZHUANJIAO_COUNT];
extern ZUIXINJIA_DATA g_zuixinjia_list[ZUIXINJIA_COUNT];

// The list selector: which list the screening thread serves (the page's current tab).
enum SearchList : int32_t {
    SEARCH_JUNZHIFANHONG = 0,   // "均值翻红", CTL_SOUSUO_1
    SEARCH_DADAN = 1,           // "大单", never fetched
    SEARCH_ZHUANXIANGJIAO = 2,  // "均值翻红转向角", CTL_SOUSUO_3
    SEARCH_FANHONGLIANG = 3,    // "翻红-量", CTL_SOUSUO_2
    SEARCH_ZHUANJIAO = 4,       // "转角涨幅", CTL_SOUSUO_4 then CTL_SOUSUO_5
    SEARCH_GONGHAO = 5,         // "功耗", CTL_YOUXIANGGONGHAO_TODAY into youxianggonghao_today.dat
    SEARCH_LIST_COUNT = 6,
};

// The family of a selector's table (for SEARCH_ZHUANJIAO the turning points; for
// SEARCH_GONGHAO the YOUXIANGGONGHAO family); null for any other value.
ListFamily *search_family(int32_t selector);
// The latest prices that go with the turning points.
ListFamily &zuixinjia_family();

// Zeroes the six fixed tables (not youxianggonghao_today.dat); 0.
int clear_search_lists();
