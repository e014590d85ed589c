/*
 * A small widget that paints its own white ground behind two labels, which callers fill with text
 * through the accessors.
 */
#include "biaojifenxing.h"

#include "ui_biaojifenxing.h"

#include <QPainter>

biaojifenxing::biaojifenxing(QWidget *parent) : QWidget(parent), ui(new Ui::biaojifenxing)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // setupUi creates the labels, so it has to run before these pointers are taken.
    m_pTime = ui->label;
    m_pPrice = ui->label_2;
    // The texts are ours, never server text taken as markup.
    m_pTime->setTextFormat(Qt::PlainText);
    m_pPrice->setTextFormat(Qt::PlainText);
}

biaojifenxing::~biaojifenxing() { delete ui; }

void biaojifenxing::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setBrush(Qt::white);
    p.drawRect(rect());
}
