#include "qpage5.h"

#include "view_ids.h"

Qpage5::Qpage5(QWidget *parent) : QpageBase(PAGE_5, parent)
{
    finish_building(nullptr);
}

Qpage5::~Qpage5() = default;

int Qpage5::info_tab_index() const { return 0; }
