/*
 * Builds a page of five tabs in index order, giving each an action for its view id. Four of them
 * also queue a build step. The last tab depends on the first: it receives that widget in its
 * constructor, listens to its signals and wakes its thread instead of one of its own.
 */
#include "qpage4.h"

#include "fadongji_thread.h"
#include "list_threads.h"
#include "q4ka.h"
#include "qetf.h"
#include "qjunzhi.h"
#include "qyouxiang.h"
#include "qyuceliangchuanyuenway.h"
#include "tab_host.h"
#include "view_ids.h"

#include <QCalendarWidget>
#include <QTabWidget>

Qpage4::Qpage4(QWidget *parent) : QpageBase(PAGE_4, parent)
{
    m_pTabWidget = new QTabWidget(this);
    QWidget *host = tab_page_host(m_pTabWidget);

    m_p4ka = new Q4ka(host);
    add_page_tab(0, m_p4ka, QStringLiteral("4KA"));
    set_view_action(VIEW_KA4, [page = m_p4ka] { page->todayThread->wake(); });
    add_build_step([page = m_p4ka] { return page->build(); });
    m_pYouXiang = new QYouXiang(host);
    add_page_tab(1, m_pYouXiang, QStringLiteral("油箱"));
    // This tab queues no build step. Its action also moves the keyboard focus to the calendar,
    // after the thread has been woken.
    set_view_action(VIEW_YOUXIANG, [page = m_pYouXiang] {
        page->m_pThread->wake();
        page->m_pCalendar->setFocus(Qt::OtherFocusReason);
    });
    m_pJunZhi = new QJunZhi(host);
    add_page_tab(2, m_pJunZhi, QStringLiteral("均值"));
    set_view_action(VIEW_JUNZHI, [page = m_pJunZhi] { page->todayThread->wake(); });
    add_build_step([page = m_pJunZhi] { return page->build(); });
    m_pyuceliangchuanyuenway = new Qyuceliangchuanyuenway(host);
    add_page_tab(3, m_pyuceliangchuanyuenway, QStringLiteral("量高能区"));
    set_view_action(VIEW_YUCELIANGCHUANYUENWAY, [page = m_pyuceliangchuanyuenway] { page->todayThread->wake(); });
    add_build_step([page = m_pyuceliangchuanyuenway] { return page->build(); });
    // The fund page shows the 4KA tables: it refills after the 4KA page does, and the 4KA
    // threads also fetch while it is on screen.
    m_pEtf = new QEtf(m_p4ka, host);
    // The 4KA widget must exist before this tab is made, since it is both a constructor argument
    // and the sender of the two signals.
    connect(m_p4ka, &Q4ka::updateView_etf, m_pEtf, &QEtf::onUpdateView);
    connect(m_p4ka, &Q4ka::updateView_HIS_etf, m_pEtf, &QEtf::onUpdateView_HIS);
    add_page_tab(4, m_pEtf, QStringLiteral("基金"));
    // The captured page is the 4KA one on purpose: its thread supplies the data that this tab
    // shows.
    set_view_action(VIEW_ETF, [page = m_p4ka] { page->todayThread->wake(); });
    add_build_step([page = m_pEtf] { return page->build(); });
    finish_building(m_pTabWidget);
}
