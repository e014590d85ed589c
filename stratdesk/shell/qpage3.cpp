#include "qpage3.h"

#include "view_ids.h"

#include <QTabWidget>

Qpage3::Qpage3(QWidget *parent) : QpageBase(PAGE_3, parent)
{
    m_pTabWidget = new QTabWidget;
    finish_building(m_pTabWidget);
}
