// View ids: the view on screen is a page base (100, 200, ..., 700) plus its tab. Page actions and
// tab slots write g_nCurrentViewID; every polling thread reads it and fetches only while the id
// is its own, so only the visible list is refreshed. This is the one table of ids.
#pragma once
#include <atomic>
#include <cstdint>

// Written by the GUI thread only; read by any thread.
extern std::atomic<int32_t> g_nCurrentViewID;

enum ViewId : int32_t {
    VIEW_NONE = 0,                 // a page action for a tab without an id
    VIEW_YOUXIANGGONGHAO = 1,      // polled by the power-consumption today thread; no page shows it
    VIEW_TEYISHUZI = 3,            // polled by the special-number threads; no page shows it
    VIEW_CHART = 100,              // chart page (stack 0)
    VIEW_JIANGENZHENGFANG = 200,   // Qpage2 tab 0 "波段窗口"
    VIEW_SHIJIANMIDU = 201,        // Qpage2 tab 1 "时间阻力"
    VIEW_ZHUANJIAOZONGHE = 202,    // Qpage2 tab 2 "波段综合"
    VIEW_YINLICHANG = 300,         // Qpage3 tab 0 "空间关口" (no thread: table rebuilt at once)
    VIEW_YALIZHICHENG = 301,       // Qpage3 tab 1 "压力支撑" (no thread)
    VIEW_KA4 = 400,                // Qpage4 tab 0 "4KA"
    VIEW_YOUXIANG = 401,           // Qpage4 tab 1 "油箱"
    VIEW_JUNZHI = 402,             // Qpage4 tab 2 "均值"
    VIEW_YUCELIANGCHUANYUENWAY = 403,  // Qpage4 tab 3 "量高能区" (also polled by the predicted-volume threads)
    VIEW_ETF = 404,                // Qpage4 tab 4 "基金" (the 4KA threads also fetch for it)
    VIEW_INFOALL = 500,            // Qpage5: tabs 0..2 of the combined-information page are 500..502
    VIEW_INFOALL_LAST = 599,       // the combined-information thread polls 500..599
    VIEW_AK = 600,                 // Qpage6 tab 0 "AK"
    VIEW_GONGZHEN = 601,           // Qpage6 tab 1 "共振"
    VIEW_SEARCH = 602,             // Qpage6 tab 2 "自动搜索"
    VIEW_INDEX = 700,              // Qpage7 tab 0 "指数分形"
    VIEW_INDEX_TAB1 = 701,         // Qpage7 tab 1 (never built)
};

// Stack index of each page of the main window; equal to the index of its tool button.
enum PageIndex : int {
    PAGE_CHART = 0,
    PAGE_2 = 1,
    PAGE_3 = 2,
    PAGE_4 = 3,
    PAGE_5 = 4,
    PAGE_6 = 5,
    PAGE_7 = 6,
    PAGE_COUNT = 7,
};

// The id a page action sets for the page at stack index page whose container shows tab
// (for PAGE_5: the combined-information page's own tab). VIEW_NONE where the page has no id
// for that tab.
int32_t page_action_view_id(int page, int tab);

// The id a container's tab slot writes for tab index tab; -1 when the tab has no id (the slot
// then only stores the index).
int32_t tab_view_id(int page, int tab);

// The page (stack index) a view id belongs to; -1 for an id of no page.
int view_page(int32_t id);
