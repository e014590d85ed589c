// One engine gauge: the fuel tank ("油箱"), five vertical tank cells, above the power ("功耗"),
// five columns whose bars grow up from a middle line for positive values and down from it for
// negative ones. Each bar is a label whose height share is the stretch factor of its layout
// item against a spacer, and whose colour is a style sheet.
#pragma once
#include "fadongji_gauge.h"

#include <QWidget>

class QBoxLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QVBoxLayout;

// Draws one fuel-tank cell: item 0 of the layout is the spacer, item 1 the cell.
void set_youxiang_cell(float value, int blink, QWidget *cell, QBoxLayout *layout);
// Draws one power column: item 0 of the upper layout is a spacer and item 1 the upper cell; the
// lower layout holds the lower cell (item 0) above its spacer (item 1).
void set_gonghao_cell(float value, QFrame *upper, QFrame *lower, QBoxLayout *upperLayout, QBoxLayout *lowerLayout);

class QFaDongJi : public QWidget {
    Q_OBJECT
public:
    explicit QFaDongJi(QWidget *parent = nullptr);
    ~QFaDongJi() override;

    QGroupBox *m_pYouXiangBox = nullptr;
    QGroupBox *m_pGongHaoBox = nullptr;
    QWidget *m_pYouXiangTop = nullptr;
    QWidget *m_pYouXiangBottom = nullptr;
    QWidget *m_pGongHaoTop = nullptr;
    QWidget *m_pGongHaoMiddle = nullptr;
    QWidget *m_pGongHaoBottom = nullptr;
    QLabel *m_pYouXiang[FADONGJI_COLUMNS] = {};
    QLabel *m_pGongHaoUp[FADONGJI_COLUMNS] = {};
    QLabel *m_pGongHaoDown[FADONGJI_COLUMNS] = {};
    QVBoxLayout *m_pYouXiangLayout[FADONGJI_COLUMNS] = {};
    QVBoxLayout *m_pGongHaoUpLayout[FADONGJI_COLUMNS] = {};
    QVBoxLayout *m_pGongHaoDownLayout[FADONGJI_COLUMNS] = {};

private:
    void initYouXiang();
    void initGongHao();
};
