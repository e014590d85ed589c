/*
 * Shows the volume, MACD and WELOG parameters in spin boxes and writes each change straight back
 * to the globals the passes read. setupUi connects the slots by their names, so a setValue that
 * changes a box runs its slot just as typing does. The slot stores the value and then emits the
 * signal that makes the owner repaint; the WELOG slots call saveWelogParams in between.
 */
#include "param_dialogs.h"

#include "chart_params.h"
#include "ui_reset_macd_para_dlg.h"
#include "ui_reset_vol_para_dlg.h"
#include "ui_reset_welog_para_dlg.h"

reset_vol_para_Dlg::reset_vol_para_Dlg(QWidget *parent) : QDialog(parent), ui(new Ui::reset_vol_para_Dlg)
{
    ui->setupUi(this);
    ui->spinBox->setRange(0, 1000);
    ui->spinBox_2->setRange(0, 1000);
    // The box clamps to its range and its slot is already connected, so a stored 1200 shows as
    // 1000 and the global becomes 1000 too.
    ui->spinBox->setValue(g_vol_m1);
    ui->spinBox_2->setValue(g_vol_m2);
}

reset_vol_para_Dlg::~reset_vol_para_Dlg() { delete ui; }

void reset_vol_para_Dlg::on_spinBox_valueChanged(int value)
{
    g_vol_m1 = value;
    emit updateView();
}

void reset_vol_para_Dlg::on_spinBox_2_valueChanged(int value)
{
    g_vol_m2 = value;
    emit updateView();
}

reset_macd_para_Dlg::reset_macd_para_Dlg(QWidget *parent) : QDialog(parent), ui(new Ui::reset_macd_para_Dlg)
{
    ui->setupUi(this);
    ui->spinBox->setRange(0, 1000);
    // Only the first box gets its range here; the other two keep the form's, and setValue clamps
    // to that.
    ui->spinBox->setValue(g_macd_n1);
    ui->spinBox_2->setValue(g_macd_n2);
    ui->spinBox_3->setValue(g_macd_n3);
}

reset_macd_para_Dlg::~reset_macd_para_Dlg() { delete ui; }

void reset_macd_para_Dlg::on_spinBox_valueChanged(int value)
{
    g_macd_n1 = value;
    emit updateView();
}

void reset_macd_para_Dlg::on_spinBox_2_valueChanged(int value)
{
    g_macd_n2 = value;
    emit updateView();
}

void reset_macd_para_Dlg::on_spinBox_3_valueChanged(int value)
{
    g_macd_n3 = value;
    emit updateView();
}

reset_welog_para_Dlg::reset_welog_para_Dlg(QWidget *parent) : QDialog(parent), ui(new Ui::reset_welog_para_Dlg)
{
    ui->setupUi(this);
    // Raising a box's minimum moves its value and reports it: take the values first.
    const int p = g_welog_p, x = g_welog_x, y = g_welog_y, d = g_welog_d, u = g_welog_u;
    ui->spinBox->setRange(1, 1000);
    ui->spinBox->setValue(p);
    ui->spinBox_2->setRange(0, 1);
    ui->spinBox_2->setValue(x);
    ui->spinBox_3->setRange(0, 1);
    ui->spinBox_3->setValue(y);
    ui->spinBox_4->setRange(1, 1000);
    ui->spinBox_4->setValue(d);
    ui->spinBox_5->setRange(0, 100);
    ui->spinBox_5->setValue(u);
}

reset_welog_para_Dlg::~reset_welog_para_Dlg() { delete ui; }

void reset_welog_para_Dlg::on_spinBox_valueChanged(int value)
{
    g_welog_p = value;
    saveWelogParams();
    emit updateView_k();
}

void reset_welog_para_Dlg::on_spinBox_2_valueChanged(int value)
{
    g_welog_x = value;
    saveWelogParams();
    emit updateView_k();
}

void reset_welog_para_Dlg::on_spinBox_3_valueChanged(int value)
{
    g_welog_y = value;
    saveWelogParams();
    emit updateView_k();
}

void reset_welog_para_Dlg::on_spinBox_4_valueChanged(int value)
{
    g_welog_d = value;
    saveWelogParams();
    emit updateView_k();
}

void reset_welog_para_Dlg::on_spinBox_5_valueChanged(int value)
{
    g_welog_u = value;
    saveWelogParams();
    emit updateView_k();
}

// The globals are all set before the first box moves, so the first signal already repaints with
// the full set of defaults. Saving and repainting are left to the slots: a box that already shows
// its default stays silent, so if only P differed there is one save and one signal.
void reset_welog_para_Dlg::on_pushButton_clicked()
{
    g_welog_p = 34;
    g_welog_x = 0;
    g_welog_y = 1;
    g_welog_d = 10;
    g_welog_u = 3;
    ui->spinBox->setValue(34);
    ui->spinBox_2->setValue(g_welog_x);
    ui->spinBox_3->setValue(g_welog_y);
    ui->spinBox_4->setValue(g_welog_d);
    ui->spinBox_5->setValue(g_welog_u);
}
