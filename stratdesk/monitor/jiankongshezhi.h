// The monitor settings form: one stock's code, quantity and price, the conditions of the two
// strategy families, the trading-time window, and the buttons that add a condition or order at
// once. The monitor thread it adds to belongs to the monitor page.
#pragma once
#include "condition_entry.h"

#include <QString>
#include <QWidget>
#include <vector>

namespace Ui {
class jiankongshezhi;
}
class QLineEdit;
class QRadioButton;
class addjiankong;
class jiankongThread;
class qzidongjiankong;

class jiankongshezhi : public QWidget {
    Q_OBJECT
public:
    // owner: the add-monitor window (its positions table); page: where conditions go.
    jiankongshezhi(addjiankong *owner, qzidongjiankong *page);
    ~jiankongshezhi() override;

    void add_jiankong(const QString &side);
    void add_tiaojian(const QString &side);
    void apply_fraction(QRadioButton *button, int divisor);
    int count_checked() const;
    // The immediate-order threads still running.
    int immediate_running() const;

    Ui::jiankongshezhi *ui;
    addjiankong *m_pOwner = nullptr;
    QLineEdit *m_lineEditCode = nullptr;

public slots:
    void on_lineEdit_textChanged(const QString &text);
    void ButtonGroup1_Clicked(int id);
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();
    void on_radioButton_3_clicked();
    void on_radioButton_4_clicked();
    void on_radioButton_5_clicked();
    void on_radioButton_6_clicked();
    void on_radioButton_7_clicked();
    void on_radioButton_8_clicked();
    void on_radioButton_9_clicked();
    void on_radioButton_10_clicked();
    void on_radioButton_11_clicked();
    void on_radioButton_12_clicked();
    void on_pushButton_jiankong_buy_clicked();
    void on_pushButton_jiankong_sell_clicked();
    void on_pushButton_buy_clicked();
    void on_pushButton_sell_clicked();
    void on_pushButton_tiaojian_buy_clicked();
    void on_pushButton_tiaojian_sell_clicked();

private:
    bool limits_allow();
    void store_condition(const QString &side, const QString &code, const QString &name, const QString &count,
                         const QString &strategy);
    void order_now(bool buy);

    qzidongjiankong *m_pPage = nullptr;
    std::vector<jiankongThread *> m_immediate;
};
