/*
 * Shows a set of switches as check boxes and applies each click at once. The slots pass their
 * box's index to store, which writes the switch and then repaints the matching chart views found
 * below the parent widget.
 */
#include "qsetup.h"

#include "fractal_switches.h"
#include "qimageviewer.h"
#include "ui_qsetup.h"

#include <QCheckBox>

QSetup::QSetup(QWidget *parent) : QDialog(parent), ui(new Ui::QSetup), m_pMain(parent)
{
    // setupUi also connects the on_<object>_clicked slots by name, so renaming a box in the form
    // cuts its slot off.
    ui->setupUi(this);
    int count = 0;
    const FractalSwitch *switches = fractal_switches(&count);
    // Switch i belongs to box i, so the switch table may not be longer than the nine entries in
    // box().
    for (int i = 0; i < count; ++i)
        box(i)->setChecked(*switches[i].flag == 1);
    for (QCheckBox *hidden : {ui->checkBox, ui->checkBox_3, ui->checkBox_4, ui->checkBox_10})
        hidden->hide();
}

QSetup::~QSetup() { delete ui; }

QCheckBox *QSetup::box(int index) const
{
    QCheckBox *const boxes[] = {ui->checkBox,   ui->checkBox_2, ui->checkBox_3, ui->checkBox_4, ui->checkBox_5,
                                ui->checkBox_6, ui->checkBox_7, ui->checkBox_8, ui->checkBox_9};
    return boxes[index];
}

void QSetup::repaintViews()
{
    if (!m_pMain)
        return;
    const QList<QImageViewer *> views = m_pMain->findChildren<QImageViewer *>();
    // The outer loop sets the order: view 0 is updated before view 1, however findChildren lists
    // them.
    for (const int id : {0, 1})
        for (QImageViewer *view : views)
            if (view->m_nViewID == id && view->m_nViewKind == 0 && view->m_nIndexMode == 0)
                view->update();
}

void QSetup::store(int index)
{
    // The switch is set before the repaint is requested, so the views paint with the new value.
    set_fractal_switch(index, box(index)->isChecked());
    repaintViews();
}

void QSetup::on_checkBox_clicked() { store(0); }
void QSetup::on_checkBox_2_clicked() { store(1); }
void QSetup::on_checkBox_3_clicked() { store(2); }
void QSetup::on_checkBox_4_clicked() { store(3); }
void QSetup::on_checkBox_5_clicked() { store(4); }
void QSetup::on_checkBox_6_clicked() { store(5); }
void QSetup::on_checkBox_7_clicked() { store(6); }
void QSetup::on_checkBox_8_clicked() { store(7); }
void QSetup::on_checkBox_9_clicked() { store(8); }
// The tenth box has no switch: it only repaints.
void QSetup::on_checkBox_10_clicked() { repaintViews(); }
