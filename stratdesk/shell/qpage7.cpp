#include "qpage7.h"

#include "view_ids.h"

#include <QTabWidget>

Qpage7::Qpage7(QWidget *parent) : QpageBase(PAGE_7, parent)
{
    m_pTabWidget = new QTabWidget;
    finish_building(m_pTabWidget, 2);
}
