/*
 * Builds a page of three tabs, each with a child widget, an action that wakes the child's
 * m_pThread and a build step. finish_building is called after the last registration.
 */
#include "qpage6.h"

#include "ak_list.h"
#include "gongzhen_list.h"
#include "qak.h"
#include "qgongzhen.h"
#include "qsearch.h"
#include "search_thread.h"
#include "tab_host.h"
#include "view_ids.h"

#include <QTabWidget>

Qpage6::Qpage6(QWidget *parent) : QpageBase(PAGE_6, parent)
{
    m_pTabWidget = new QTabWidget(this);
    QWidget *host = tab_page_host(m_pTabWidget);

    m_pAk = new QAk(host);
    add_page_tab(0, m_pAk, QStringLiteral("AK"));
    // Each action captures its own child by value, so it stays bound to that widget whatever the
    // member holds later.
    set_view_action(VIEW_AK, [page = m_pAk] { page->m_pThread->wake(); });
    add_build_step([page = m_pAk] { return page->build(); });
    m_pGongZhen = new QGongZhen(host);
    add_page_tab(1, m_pGongZhen, QStringLiteral("共振"));
    set_view_action(VIEW_GONGZHEN, [page = m_pGongZhen] { page->m_pThread->wake(); });
    add_build_step([page = m_pGongZhen] { return page->build(); });
    m_pSearch = new QSearch(host);
    add_page_tab(2, m_pSearch, QStringLiteral("自动搜索"));
    set_view_action(VIEW_SEARCH, [page = m_pSearch] { page->m_pThread->wake(); });
    // This child is built through build_step where the two others use build; the result is passed
    // on in the same way.
    add_build_step([page = m_pSearch] { return page->build_step(); });
    finish_building(m_pTabWidget);
}
