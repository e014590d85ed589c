// The options panel "系统设置" of the main window: one check box per fractal overlay switch. A
// click writes the switch to para.ini and into its flag at once and repaints the chart page's
// two main fractal views; the panel has no OK or Cancel, closing it only hides it.
#pragma once
#include <QDialog>

namespace Ui {
class QSetup;
}
class QCheckBox;

class QSetup : public QDialog {
    Q_OBJECT
public:
    // The boxes start from the flags (checked exactly when a flag is 1); four stay hidden.
    explicit QSetup(QWidget *parent);
    ~QSetup() override;

    // Repaints the main window's fractal views 0 and 1 (main views), in that order.
    void repaintViews();

public slots:
    void on_checkBox_clicked();
    void on_checkBox_2_clicked();
    void on_checkBox_3_clicked();
    void on_checkBox_4_clicked();
    void on_checkBox_5_clicked();
    void on_checkBox_6_clicked();
    void on_checkBox_7_clicked();
    void on_checkBox_8_clicked();
    void on_checkBox_9_clicked();
    void on_checkBox_10_clicked();

private:
    void store(int index);
    QCheckBox *box(int index) const;

    Ui::QSetup *ui;
    QWidget *m_pMain;
};
