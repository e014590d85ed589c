// System settings dialog (change password, user information), the login thread and the ping
// reachability test. None of them is used by the rest of the program.
#pragma once
#include "joinable_thread.h"

#include <QDialog>
#include <atomic>

namespace Ui {
class QSystemSetup;
}

class QSystemSetup : public QDialog {
    Q_OBJECT
public:
    explicit QSystemSetup(QWidget *parent = nullptr);
    ~QSystemSetup() override;

private slots:
    void on_BTN_Resetpassword_clicked();
    void on_BTN_ResetUserInfo_clicked();

private:
    Ui::QSystemSetup *ui;
};

class loginThread : public JoinableThread {
    Q_OBJECT
public:
    explicit loginThread(QObject *parent = nullptr);
    void stop() { m_bStop = true; }
    bool stopRequested() const { return m_bStop; }

protected:
    void work() override;

private:
    QObject *m_pParent;
    std::atomic<bool> m_bStop{false};
};

// Pings address once with a 2 s wait. Answered: sets g_serverip to the address and returns 0;
// otherwise -1 and g_serverip stays.
int ping_test(const QString &address);
