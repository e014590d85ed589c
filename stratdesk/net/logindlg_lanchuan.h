// The phone login: a frameless window over its background picture. The user asks for an SMS code
// and logs in with it; while the window opens, the three servers are asked for the program
// version, and a newer version on all three accepts the window at once so that start-up runs
// the updater.
#pragma once
#include <QDialog>
#include <QPoint>
#include <QString>

class MyThread;
class QLabel;
struct PhoneRequest;

namespace Ui {
class loginDlg_lanchuan;
}

class loginDlg_lanchuan : public QDialog {
    Q_OBJECT
public:
    explicit loginDlg_lanchuan(QWidget *parent = nullptr);
    ~loginDlg_lanchuan() override;

    // How long a message stays, and the seconds of the code button's countdown.
    static constexpr int kMessageMs = 3000;
    static constexpr int kCountdownSeconds = 60;
    // The version check waits at most this long in all for the three version threads.
    static constexpr int kVersionWaitMs = 15000;

    void readini_shouji();
    void saveini_shouji();
    void show_message(const QString &text);
    int reset_code_button();

    // For looking at the state from outside (tests, previews).
    QLabel *message_label() const { return m_pMsgLabel; }
    QString mac() const { return m_strMac; }
    int countdown() const { return m_nCountdown; }
    int timer_id_msg() const { return m_nTimerId_msg; }
    int timer_id_countdown() const { return m_nTimerId_countdown; }
    int timer_id_version() const { return m_nTimerId_version; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_checkBox_clicked();
    void on_pushButton_2_clicked();

private:
    void version_tick();
    void countdown_tick();
    void hide_message();
    void start_countdown();
    void open_network_settings();
    PhoneRequest request_texts() const;

    Ui::loginDlg_lanchuan *ui;
    MyThread *m_pVersionThread[3] = {nullptr, nullptr, nullptr};
    int m_nSaveShoujihao = 0;
    QString m_strShoujihao;
    QString m_strMac;
    int m_nGetCodeBusy = 0;
    int m_nLoginBusy = 0;
    int m_nTimerId_msg = 0;
    QLabel *m_pMsgLabel = nullptr;
    int m_nCountdown = kCountdownSeconds;
    int m_nTimerId_countdown = 0;
    int m_nTimerId_version = 0;
    bool m_bDrag = false;
    QPoint m_ptPress;
    QPoint m_ptWindow;
};
