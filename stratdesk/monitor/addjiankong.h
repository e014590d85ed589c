// The add-monitor window: the terminal's positions on the left ("同步持仓" reads them off the
// GUI thread and writes the terminal's late words it read to the monitor's log at once), the
// settings form on the right. Double-clicking a position types its code into the form.
#pragma once
#include <QModelIndex>
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace Ui {
class addjiankong;
}
class QTableWidget;
class JianKongModel;
class JoinableThread;
class jiankongshezhi;
class qzidongjiankong;

class addjiankong : public QWidget {
    Q_OBJECT
public:
    // page: the monitor page whose rows the form adds to; the window has no parent.
    explicit addjiankong(qzidongjiankong *page, QWidget *parent = nullptr);
    ~addjiankong() override;

    jiankongshezhi *settings_form() const { return m_pSheZhi; }
    // The 可卖数量 of the first position with exactly this code; false when none.
    bool held_quantity(const QString &code, QString *quantity) const;
    void fill_table(const QVector<QStringList> &rows);
    bool sync_running() const;

    QTableWidget *m_tableWidget = nullptr;

signals:
    void positions_synced(int result);

private slots:
    void on_pushButton_clicked();
    void on_tableWidget_doubleClicked(const QModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setup_table();

    Ui::addjiankong *ui;
    jiankongshezhi *m_pSheZhi = nullptr;
    JoinableThread *m_pSync = nullptr;
    JianKongModel *m_pLog = nullptr;  // the page's, whose lines reach its log and history
};
