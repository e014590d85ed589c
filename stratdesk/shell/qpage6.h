// Tool-bar page 结构选股: AK picks, resonance and the automatic search.
#pragma once
#include "qpage_base.h"

class QAk;
class QGongZhen;
class QSearch;

class Qpage6 : public QpageBase {
    Q_OBJECT
public:
    explicit Qpage6(QWidget *parent = nullptr);

    QAk *m_pAk = nullptr;              // tab 0 "AK"
    QGongZhen *m_pGongZhen = nullptr;  // tab 1 "共振"
    QSearch *m_pSearch = nullptr;      // tab 2 "自动搜索"
};
