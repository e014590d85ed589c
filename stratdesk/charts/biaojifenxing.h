// The tip box of the fractal view: a small white frameless box whose two visible lines the
// painters fill with a time and a price when the cursor rests on a mark.
#pragma once
#include <QWidget>

class QLabel;

namespace Ui {
class biaojifenxing;
}

class biaojifenxing : public QWidget {
    Q_OBJECT
public:
    explicit biaojifenxing(QWidget *parent = nullptr);
    ~biaojifenxing() override;

    QLabel *timeLabel() const { return m_pTime; }
    QLabel *priceLabel() const { return m_pPrice; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::biaojifenxing *ui;
    QLabel *m_pTime;
    QLabel *m_pPrice;
};
