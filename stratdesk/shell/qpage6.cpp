#include "qpage6.h"

#include "view_ids.h"

#include <QTabWidget>

Qpage6::Qpage6(QWidget *parent) : QpageBase(PAGE_6, parent)
{
    m_pTabWidget = new QTabWidget;
    finish_building(m_pTabWidget);
}
