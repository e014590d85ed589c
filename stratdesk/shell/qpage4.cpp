#include "qpage4.h"

#include "fadongji_thread.h"
#include "list_threads.h"
#include "q4ka.h"
#include "qjunzhi.h"
#include "qyouxiang.h"
#include "qyuceliangchuanyuenway.h"
#include "view_ids.h"

#include <QCalendarWidget>
#include <QTabWidget>

Qpage4::Qpage4(QWidget *parent) : QpageBase(PAGE_4, parent)
{
    m_pTabWidget = new QTabWidget;

    m_p4ka = new Q4ka(this);
    add_page_tab(0, m_p4ka, QStringLiteral("4KA"));
    set_view_action(VIEW_KA4, [page = m_p4ka] { page->todayThread->wake(); });
    m_pYouXiang = new QYouXiang(this);
    add_page_tab(1, m_pYouXiang, QStringLiteral("油箱"));
    set_view_action(VIEW_YOUXIANG, [page = m_pYouXiang] {
        page->m_pThread->wake();
        page->m_pCalendar->setFocus(Qt::OtherFocusReason);
    });
    m_pJunZhi = new QJunZhi(this);
    add_page_tab(2, m_pJunZhi, QStringLiteral("均值"));
    set_view_action(VIEW_JUNZHI, [page = m_pJunZhi] { page->todayThread->wake(); });
    m_pyuceliangchuanyuenway = new Qyuceliangchuanyuenway(this);
    add_page_tab(3, m_pyuceliangchuanyuenway, QStringLiteral("量高能区"));
    set_view_action(VIEW_YUCELIANGCHUANYUENWAY, [page = m_pyuceliangchuanyuenway] { page->todayThread->wake(); });
    finish_building(m_pTabWidget);
}
