/*
 * Hosts a single child as the whole page and ties three view ids to one action that wakes the
 * child's thread.
 */
#include "qpage5.h"

#include "infoall_thread.h"
#include "qinfoall.h"
#include "view_ids.h"

Qpage5::Qpage5(QWidget *parent) : QpageBase(PAGE_5, parent)
{
    m_pinfoall = new Qinfoall(this);
    for (int32_t id : {500, 501, 502})
        set_view_action(id, [page = m_pinfoall] { page->m_pThread->wake(); });
    finish_building(m_pinfoall);
}

Qpage5::~Qpage5() = default;

int Qpage5::info_tab_index() const { return m_pinfoall ? m_pinfoall->m_nTabIndex : 0; }
