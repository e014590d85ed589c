// The indicator parameter dialogs of the chart panes. Every change takes effect at once and
// stays in force; there is no OK or Cancel.
#pragma once
#include <QDialog>

namespace Ui {
class reset_vol_para_Dlg;
class reset_macd_para_Dlg;
class reset_welog_para_Dlg;
}

class reset_vol_para_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit reset_vol_para_Dlg(QWidget *parent = nullptr);
    ~reset_vol_para_Dlg() override;
    Ui::reset_vol_para_Dlg *ui;
signals:
    void updateView();
private slots:
    void on_spinBox_valueChanged(int value);
    void on_spinBox_2_valueChanged(int value);
};

class reset_macd_para_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit reset_macd_para_Dlg(QWidget *parent = nullptr);
    ~reset_macd_para_Dlg() override;
    Ui::reset_macd_para_Dlg *ui;
signals:
    void updateView();
private slots:
    void on_spinBox_valueChanged(int value);
    void on_spinBox_2_valueChanged(int value);
    void on_spinBox_3_valueChanged(int value);
};

// P, X, Y, D and U of the WELOG pass (N is not shown).
class reset_welog_para_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit reset_welog_para_Dlg(QWidget *parent = nullptr);
    ~reset_welog_para_Dlg() override;
    Ui::reset_welog_para_Dlg *ui;
signals:
    void updateView_k();
private slots:
    void on_spinBox_valueChanged(int value);
    void on_spinBox_2_valueChanged(int value);
    void on_spinBox_3_valueChanged(int value);
    void on_spinBox_4_valueChanged(int value);
    void on_spinBox_5_valueChanged(int value);
    void on_pushButton_clicked();
};
