// The risk disclosure shown at every start after the login: "同意" goes on to the main window,
// "不同意" ends the program.
#pragma once
#include <QDialog>

namespace Ui {
class statementDlg;
}

class statementDlg : public QDialog {
    Q_OBJECT
public:
    explicit statementDlg(QWidget *parent = nullptr);
    ~statementDlg() override;

    // The statement as HTML, compiled into the program.
    static QString statement_html();

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::statementDlg *ui;
};
