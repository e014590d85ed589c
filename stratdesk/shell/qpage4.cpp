#include "qpage4.h"

#include "view_ids.h"

#include <QTabWidget>

Qpage4::Qpage4(QWidget *parent) : QpageBase(PAGE_4, parent)
{
    m_pTabWidget = new QTabWidget;
    finish_building(m_pTabWidget);
}
