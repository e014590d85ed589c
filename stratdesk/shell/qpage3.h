// Tool-bar page 空间结构: space gates and pressure/support. Neither page has a thread: showing a
// tab rebuilds its table from the mapped list at once.
#pragma once
#include "qpage_base.h"

class Qyinlichang;
class Qyalizhicheng;

class Qpage3 : public QpageBase {
    Q_OBJECT
public:
    explicit Qpage3(QWidget *parent = nullptr);

    Qyinlichang *m_pyinlichang = nullptr;      // tab 0 "空间关口"
    Qyalizhicheng *m_pyalizhicheng = nullptr;  // tab 1 "压力支撑"
};
