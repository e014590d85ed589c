// The order monitor's page: the monitored conditions with a check box each, the terminal status,
// the index line, the log, and the buttons to the broker settings and the add-monitor window.
// Its row model (model()) is what the monitor thread reads; the table mirrors it. The page runs
// the monitor thread from construction to destruction.
#pragma once
#include "jiankong_model.h"
#include "records/new_data.h"

#include <QWidget>

namespace Ui {
class qzidongjiankong;
}
class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class addjiankong;
class jiankongThread;

class qzidongjiankong : public QWidget {
    Q_OBJECT
public:
    explicit qzidongjiankong(QWidget *parent = nullptr);
    ~qzidongjiankong() override;

    JianKongModel *model() { return &m_model; }
    // The add-monitor window, built at the first call (or by build_step()).
    addjiankong *add_window();
    // Builds the add-monitor window when it is not built yet; false when nothing was left.
    bool build_step();
    jiankongThread *monitor_thread() const { return m_pThread; }

    // GUI thread: appends a new condition to the model and the table; returns its id.
    quint64 append_row(const JIANKONG_DATA &row);
    // Checks or unchecks the row's box (the model follows).
    void set_row_checked(quint64 id, bool checked);
    // Writes 最新 of every row of the code.
    void set_latest(const QString &code, const QString &text);
    // The table row of an id, -1 when gone.
    int row_of(quint64 id) const;

    // Copies at most 100 rows as the monitor sees them (caller sets *count to 0).
    void read_rows(JIANKONG_DATA *out, int *count);

    QLabel *m_labelQuanShang = nullptr;
    QLabel *m_labelDapan = nullptr;
    QPushButton *m_btnQuanShang = nullptr;
    QPushButton *m_btnAddJianKong = nullptr;
    QTableWidget *m_tableWidget = nullptr;
    QListWidget *m_listWidget = nullptr;

signals:
    void add_strMeg(QString line);

public slots:
    void delete_one_sid();
    void delete_all_sid();
    void selected();
    void selected_not();
    void on_quanshangshezhi();
    void on_addjiankong();
    void add_listWidget(QString line);
    // The monitor thread's reports: the index line, a stock's latest price, a row that fired.
    void update_dapan(NEW_DATA quote);
    void update_new_price(NEW_DATA quote);
    void update_check(quint64 id);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void create_actions();
    void setup_table();
    void load_rows();
    void show_row(int r, const JIANKONG_DATA &row);
    QCheckBox *box_of(int r) const;
    void update_status();

    Ui::qzidongjiankong *ui;
    JianKongModel m_model;
    addjiankong *m_pAddJianKong = nullptr;
    jiankongThread *m_pThread = nullptr;
    int m_nTimerId = 0;
    bool m_bHistoryFailing = false;  // the last line did not reach the day's history file
    QAction *m_actDeleteOne = nullptr;
    QAction *m_actDeleteAll = nullptr;
    QAction *m_actSelectAll = nullptr;
    QAction *m_actSelectNone = nullptr;
};
