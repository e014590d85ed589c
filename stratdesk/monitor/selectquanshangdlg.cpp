/*
 * Shows the current broker settings in three combo boxes and passes the chosen entries to
 * save_quanshang() when the button is clicked. The positions in the two level boxes are themselves
 * the values kept, so the order of their entries must not change.
 */
#include "selectquanshangdlg.h"
#include "ui_selectquanshangdlg.h"

#include "broker_settings.h"

selectQuanShangDlg::selectQuanShangDlg(QWidget *parent) : QDialog(parent), ui(new Ui::selectQuanShangDlg)
{
    ui->setupUi(this);
    ui->comboBox_2->addItems(QStringLiteral("卖五;卖一;卖二;卖三;卖四").split(QLatin1Char(';')));
    ui->comboBox_2->setCurrentIndex(g_nTiJiaoBuy);
    ui->comboBox_3->addItems(QStringLiteral("买五;买一;买二;买三;买四").split(QLatin1Char(';')));
    ui->comboBox_3->setCurrentIndex(g_nTiJiaoSell);
    int current = 0;
    for (const QString &title : g_strQuanShangList) {
        if (title.isEmpty())
            continue;
        // The count before the insert is the position this title gets. Empty titles are skipped,
        // so the list index would not do: in a list of an empty title, A and B, B is at position
        // 1.
        if (title == g_strQuanShangName)
            current = ui->comboBox->count();
        ui->comboBox->addItem(title);
    }
    // A stored name that is not in the list selects the first title.
    ui->comboBox->setCurrentIndex(ui->comboBox->count() ? current : -1);
}

selectQuanShangDlg::~selectQuanShangDlg() { delete ui; }

void selectQuanShangDlg::on_pushButton_clicked()
{
    // a level combo left without an entry stores the invalid level, which orders nothing
    save_quanshang(ui->comboBox_2->currentIndex(), ui->comboBox_3->currentIndex(), ui->comboBox->currentText());
}
