// Tool-bar page 指数监控: the index grid in the tab "指数分形". A tab change only writes the id;
// the page action wakes the grid's feeds (the view action of 700) while tab 0 is shown.
#pragma once
#include "qpage_base.h"

class Qpage7 : public QpageBase {
    Q_OBJECT
public:
    explicit Qpage7(QWidget *parent = nullptr);

protected:
    void on_tab_view(int place, int32_t id) override {}
};
