// Tool-bar page 能量结构: 4KA, the fuel tank, moving-average rates, volume energy zones and funds.
#pragma once
#include "qpage_base.h"

class Q4ka;
class QYouXiang;
class QJunZhi;
class Qyuceliangchuanyuenway;
class QEtf;

class Qpage4 : public QpageBase {
    Q_OBJECT
public:
    explicit Qpage4(QWidget *parent = nullptr);

    Q4ka *m_p4ka = nullptr;                                      // tab 0 "4KA"
    QYouXiang *m_pYouXiang = nullptr;                            // tab 1 "油箱"
    QJunZhi *m_pJunZhi = nullptr;                                // tab 2 "均值"
    Qyuceliangchuanyuenway *m_pyuceliangchuanyuenway = nullptr;  // tab 3 "量高能区"
    QEtf *m_pEtf = nullptr;                                      // tab 4 "基金"
};
