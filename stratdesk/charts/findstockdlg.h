// The keyboard wizard: opened by a digit typed on a chart, it lists every security whose 6-digit
// code contains the typed digits; Enter shows the chosen security (and its market index) on the
// charts of the chart page, Escape closes it unchanged.
//
//   auto *dlg = new findstockDlg(this);            // an opener on a digit key
//   dlg->setAttribute(Qt::WA_DeleteOnClose);
//   dlg->move(...);                                 // over the opener
//   dlg->lineEdit()->setText(event->text());       // fills the list
//   dlg->exec();                                    // accepted after a choice
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace Ui {
class findstockDlg;
}

// The rows for a typed text: "<6-digit code>          <name>" for every security of the mapped
// list whose code contains it, in list order. Empty without a connection or a mapped list.
QStringList findstock_rows(const QString &typed);
// The market index shown beside a chosen code: "399001" for 0..., "399006" for 3..., else
// "999999".
QString findstock_index_code(const QString &code);

class findstockDlg : public QDialog {
    Q_OBJECT
public:
    explicit findstockDlg(QWidget *parent);
    ~findstockDlg() override;

    QLineEdit *lineEdit() const { return m_pEdit; }
    QListWidget *listWidget() const { return m_pList; }
    // The code chosen with Enter; empty until then (and after Enter on an empty list).
    QString code() const { return m_code; }

signals:
    // After Enter on a row, before the dialog is accepted.
    void codeChosen(const QString &code, const QString &indexCode);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_lineEdit_textChanged(const QString &text);

private:
    void chooseCurrent();

    Ui::findstockDlg *ui;
    QWidget *m_pParent;
    QString m_code;
    QLineEdit *m_pEdit;
    QListWidget *m_pList;
};
