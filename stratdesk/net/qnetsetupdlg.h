// The network settings: which server to use (the fastest, or one of the three by name) with each
// server's measured delay, and the SOCKS proxy for every connection. There is no OK or Cancel:
// closing the window applies and saves its state.
#pragma once
#include <QDialog>
#include <atomic>

class MyThread;

namespace Ui {
class QNetSetupDlg;
}

class QNetSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit QNetSetupDlg(QWidget *parent = nullptr);
    ~QNetSetupDlg() override;

    // Copies the controls into the process-wide proxy record and server choice.
    void apply_to_settings();

    MyThread *probe_thread() const { return m_pThread; }

private slots:
    void on_checkBox_clicked();
    void on_checkBox_2_clicked();
    void on_checkBox_3_clicked();
    void on_checkBox_4_clicked();
    void update_delay(int index, int delay);
    void on_pushButton_clicked();
    void on_checkBox_5_clicked();

private:
    void set_proxy_fields_enabled(bool on);
    void tick_only(int box);

    Ui::QNetSetupDlg *ui;
    int m_nClosing = 0;
    MyThread *m_pThread = nullptr;
};
