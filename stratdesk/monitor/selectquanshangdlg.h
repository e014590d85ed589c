// The broker settings dialog: the terminal to drive and the quote levels of buys and sells.
#pragma once
#include <QDialog>

namespace Ui {
class selectQuanShangDlg;
}

class selectQuanShangDlg : public QDialog {
    Q_OBJECT
public:
    explicit selectQuanShangDlg(QWidget *parent = nullptr);
    ~selectQuanShangDlg() override;

private slots:
    void on_pushButton_clicked();

private:
    Ui::selectQuanShangDlg *ui;
};
