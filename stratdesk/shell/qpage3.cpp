/*
 * Builds a page of two tabs, registering for each child an update action and a build step before
 * finish_building closes the set-up.
 */
#include "qpage3.h"

#include "qyalizhicheng.h"
#include "qyinlichang.h"
#include "tab_host.h"
#include "view_ids.h"

#include <QTabWidget>

Qpage3::Qpage3(QWidget *parent) : QpageBase(PAGE_3, parent)
{
    m_pTabWidget = new QTabWidget(this);
    QWidget *host = tab_page_host(m_pTabWidget);

    m_pyinlichang = new Qyinlichang(host);
    add_page_tab(0, m_pyinlichang, QStringLiteral("空间关口"));
    // The action calls the child directly, so whoever fires it waits until onUpdateView returns.
    set_view_action(VIEW_YINLICHANG, [page = m_pyinlichang] { page->onUpdateView(); });
    add_build_step([page = m_pyinlichang] { return page->build(); });
    m_pyalizhicheng = new Qyalizhicheng(host);
    add_page_tab(1, m_pyalizhicheng, QStringLiteral("压力支撑"));
    set_view_action(VIEW_YALIZHICHENG, [page = m_pyalizhicheng] { page->onUpdateView(); });
    add_build_step([page = m_pyalizhicheng] { return page->build(); });

    finish_building(m_pTabWidget);
}
