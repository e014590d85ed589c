// Tool-bar page 综合结构: the combined-information page alone, without a tab widget. Its ids
// (500 to 502) follow that page's own tabs and are written by the page action.
#pragma once
#include "qpage_base.h"

class Qinfoall;

class Qpage5 : public QpageBase {
    Q_OBJECT
public:
    explicit Qpage5(QWidget *parent = nullptr);
    ~Qpage5() override;

    // The tab the combined-information page shows; 0 while the page is not built.
    int info_tab_index() const;

    Qinfoall *m_pinfoall = nullptr;
};
