// Tool-bar page 结构选股: AK picks and resonance. The screening page (tab 2) is not built.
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
    QSearch *m_pSearch = nullptr;      // never built
};
