// The user-name and password login. One click of 登录 is one whole attempt: open the
// connection to the configured server, send the login, evaluate the answer. Ten wrong
// passwords lock the login for 150 seconds, across program runs.
#pragma once
#include <QDateTime>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class loginDlg;
}

class loginDlg : public QDialog {
    Q_OBJECT
public:
    explicit loginDlg(QWidget *parent = nullptr);
    ~loginDlg() override;

    // Wrong-password answers before the lock, and seconds the lock lasts after the last one.
    static constexpr int kMaxPasswordErrors = 10;
    static constexpr int kLockSeconds = 150;

    int error_count() const { return m_nErrCount; }
    QDateTime error_time() const { return m_errTime; }

private slots:
    void on_loginBtn_clicked();

private:
    int login_first_server();
    int open_and_login();
    int open_connection();
    int GetUserInfo();
    void read_err_count();
    void save_err_count();
    // Shows the server address followed by label_text, and the warning box when box_text is set.
    int fail(const QString &label_text, const QString &box_text);
    bool check_input();

    int m_nErrCount = 0;
    QDateTime m_errTime;
    QLineEdit *m_usrname = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_loginBtn = nullptr;
    Ui::loginDlg *ui;
};
