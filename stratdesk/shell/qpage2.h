// Tool-bar page 时间结构: the band window (Gann square), time resistance and band composite.
#pragma once
#include "qpage_base.h"

class QJiangEnZhengFang;
class QShiJianMiDu;
class QZhuanJiaoZongHe;

class Qpage2 : public QpageBase {
    Q_OBJECT
public:
    explicit Qpage2(QWidget *parent = nullptr);
    ~Qpage2() override;

    QJiangEnZhengFang *m_pJiangEnZhengFang = nullptr;  // tab 0 "波段窗口"
    QShiJianMiDu *m_pShiJianMiDu = nullptr;            // tab 1 "时间阻力"
    QZhuanJiaoZongHe *m_pZhuanJiaoZongHe = nullptr;    // tab 2 "波段综合"

protected:
    void on_tab_view(int place, int32_t id) override;
};
