/*
 * Builds a page of three tabs, each with its child widget, an action for its view id that wakes
 * the child's thread, and a build step. finish_building comes last, once the tabs and steps are
 * registered.
 */
#include "qpage2.h"

#include "list_threads.h"
#include "qjiangenzhengfang.h"
#include "qshijianmidu.h"
#include "qzhuanjiaozonghe.h"
#include "tab_host.h"
#include "zonghe_xiaolv_family.h"
#include "view_ids.h"

#include <QDebug>
#include <QTabWidget>

Qpage2::Qpage2(QWidget *parent) : QpageBase(PAGE_2, parent)
{
    m_pTabWidget = new QTabWidget(this);
    QWidget *host = tab_page_host(m_pTabWidget);

    m_pJiangEnZhengFang = new QJiangEnZhengFang(host);
    add_page_tab(0, m_pJiangEnZhengFang, QStringLiteral("波段窗口"));
    // The lambda holds a copy of the page pointer and reads todayThread only when it runs, so the
    // thread need not exist yet at this point.
    set_view_action(VIEW_JIANGENZHENGFANG, [page = m_pJiangEnZhengFang] { page->todayThread->wake(); });
    add_build_step([page = m_pJiangEnZhengFang] { return page->build(); });
    m_pShiJianMiDu = new QShiJianMiDu(host);
    add_page_tab(1, m_pShiJianMiDu, QStringLiteral("时间阻力"));
    set_view_action(VIEW_SHIJIANMIDU, [page = m_pShiJianMiDu] { page->todayThread->wake(); });
    add_build_step([page = m_pShiJianMiDu] { return page->build(); });

    m_pZhuanJiaoZongHe = new QZhuanJiaoZongHe(host);
    add_page_tab(2, m_pZhuanJiaoZongHe, QStringLiteral("波段综合"));
    set_view_action(VIEW_ZHUANJIAOZONGHE, [page = m_pZhuanJiaoZongHe] { page->m_pThread->wake(); });
    add_build_step([page = m_pZhuanJiaoZongHe] { return page->build_step(); });

    finish_building(m_pTabWidget);
}

Qpage2::~Qpage2() = default;

void Qpage2::on_tab_view(int place, int32_t id)
{
    // Only tab 0 is logged; the base class handles the change for every tab.
    if (place == 0)
        qDebug().noquote() << QStringLiteral("Qpage2 - %1").arg(place);
    QpageBase::on_tab_view(place, id);
}
