/*
 * Drives the login dialog: a click stores the typed name, checks the input, opens a connection and
 * sends the login request, and the dialog is accepted only on result 0. The inner steps show their
 * own error text, so the click handler merely looks at the code. The count and time of wrong
 * passwords are loaded by the constructor and written back by the destructor, which carries the
 * temporary lock over to the next dialog. Either kind of login leaves its answer in the global
 * g_userInfo.
 */
#include "logindlg.h"

#include "connection.h"
#include "ctl_codes.h"
#include "fixed_text.h"
#include "globals.h"
#include "msgbox.h"
#include "net_ctl.h"
#include "records/login.h"
#include "settings.h"
#include "step_clock.h"
#include "ui_logindlg.h"

#include <QDebug>
#include <cstring>

namespace {

// Exactly eleven ASCII digits; full-width digits do not pass. The result decides which control
// code GetUserInfo sends.
bool is_phone_number(const QString &name)
{
    if (name.size() != 11)
        return false;
    for (QChar c : name)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

loginDlg::loginDlg(QWidget *parent) : QDialog(parent), ui(new Ui::loginDlg)
{
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // These pointers refer to widgets that setupUi creates, so they can be set only after it and
    // must not be deleted separately.
    m_usrname = ui->usrname;
    m_password = ui->password;
    m_status = ui->label_3;
    m_loginBtn = ui->loginBtn;

    read_err_count();
    m_status->setText(QString());
    const ServerChoice server = chosen_server();
    qDebug().noquote() << QStringLiteral("loginDlg::loginDlg() g_version=%1").arg(g_version);
    qDebug().noquote() << QStringLiteral("loginDlg::loginDlg() %1 - %2").arg(server.ip, server.port);
    qDebug().noquote() << "loginDlg::loginDlg() g_version----------";
    if (!g_strLastUser.isEmpty())
        m_usrname->setText(g_strLastUser);
}

loginDlg::~loginDlg()
{
    save_err_count();
    delete ui;
}

void loginDlg::read_err_count()
{
    m_nErrCount = ini_int(IniFile::Para, QStringLiteral("/ERR_COUNT/password_err_count"));
    // Text that is not a number converts to 0, a time in 1970, which check_input treats as a lock
    // long expired.
    const qint64 secs = ini_value(IniFile::Para, QStringLiteral("/ERR_TIME/err_time")).toLongLong();
    m_errTime = QDateTime::fromSecsSinceEpoch(secs);
}

void loginDlg::save_err_count()
{
    ini_write(IniFile::Para, QStringLiteral("/ERR_COUNT/password_err_count"), QString::number(m_nErrCount));
    ini_write(IniFile::Para, QStringLiteral("/ERR_TIME/err_time"), QString::number(m_errTime.toSecsSinceEpoch()));
}

bool loginDlg::check_input()
{
    // Lengths are measured in GBK bytes, not characters. Seven Chinese characters take 14 bytes
    // and pass, eight take 16 and are refused.
    const int user_bytes = to_gbk(m_usrname->text()).size();
    const int pass_bytes = to_gbk(m_password->text()).size();
    if (user_bytes == 0) {
        msg_warning(this, QStringLiteral("用户名不能为空！"));
        return false;
    }
    if (pass_bytes == 0) {
        msg_warning(this, QStringLiteral("密码不能为空！"));
        return false;
    }
    if (user_bytes > 15) {
        msg_warning(this, QStringLiteral("用户名长度不能大于15位！"));
        return false;
    }
    if (pass_bytes > 15) {
        msg_warning(this, QStringLiteral("密码长度不能大于15位！"));
        return false;
    }
    if (m_nErrCount >= kMaxPasswordErrors) {
        const qint64 since = m_errTime.secsTo(step_clock()->now());
        // An error time in the future (clock set back) counts as expired, or the lock would last.
        if (since > kLockSeconds || since < 0) {
            // Once the lock has run out the user gets a full new set of tries, not just one. At
            // exactly kLockSeconds the lock still holds.
            m_nErrCount = 0;
        } else {
            msg_warning(this, QStringLiteral("密码错误次数太多,请稍后再登录！"));
            return false;
        }
    }
    return true;
}

void loginDlg::on_loginBtn_clicked()
{
    // Saved before the checks, so a name is stored even when the input is refused or the login
    // fails.
    ini_write(IniFile::UserInfo, QStringLiteral("/USERID/USERID"), m_usrname->text());
    m_status->setText(QStringLiteral(" "));
    if (!check_input())
        return;

    m_loginBtn->setEnabled(false);
    // The old handle goes even when its close fails: it is of no use either way.
    close_connection();
    const int result = login_first_server();
    m_loginBtn->setEnabled(true);
    if (result == 0)
        accept();
}

int loginDlg::login_first_server()
{
    QString ip;
    {
        std::lock_guard<std::mutex> lock(g_server_mutex);
        g_serverip = g_serverip1;
        // The copy lets the failure message name the address that was tried without taking the
        // lock again.
        ip = g_serverip;
    }
    const int rc = open_and_login();
    if (rc == 0)
        return 0;
    // Only a failed connection gives -100, and that step sets no text here. The other failures
    // have already filled the label through fail(), so they must not be overwritten.
    if (rc == -100) {
        m_status->setText(ip + QStringLiteral(": 网络连接失败!-1"));
        return -100;
    }
    return -2;
}

int loginDlg::open_and_login()
{
    const int rc = open_connection();
    if (rc != 0)
        return rc;
    return GetUserInfo();
}

int loginDlg::open_connection()
{
    // Every failure becomes -100, which keeps it apart from the -1 that GetUserInfo returns.
    return open_login_connection(CLIENT_KIND_PASSWORD, 0, "loginDlg") == 0 ? 0 : -100;
}

// Returns -1 in each case, so a caller can report and leave in one statement. An empty box_text
// sets the label without opening a message box.
int loginDlg::fail(const QString &label_text, const QString &box_text)
{
    m_status->setText(current_server_ip() + label_text);
    if (!box_text.isEmpty())
        msg_warning(this, box_text);
    return -1;
}

int loginDlg::GetUserInfo()
{
    LOGIN_REQUEST request = make_login_request(m_usrname->text(), m_password->text());

    // Loaded once, so the null test and the request use the same handle value.
    ClientHandle *handle = g_pclient_handle.load();
    if (!handle)
        return fail(QStringLiteral(": g_pclient_handle == NULL!"), QStringLiteral("g_pclient_handle == NULL"));

    // Cleared before the request so that no data of an earlier login survives a failed one.
    std::memset(&g_userInfo, 0, sizeof g_userInfo);
    int rc;
    if (is_phone_number(m_usrname->text())) {
        rc = net_ctl(handle, CTL_LOGIN_SHOUJIHAO, &request, int32_t(sizeof request), &g_userInfo,
                     int32_t(sizeof g_userInfo));
    } else {
        LOGIN_ANSWER answer{};
        rc = net_ctl(handle, CTL_LOGIN, &request, int32_t(sizeof request), &answer, int32_t(sizeof answer));
        // This login answers in a different structure. Its fields are carried over so that the
        // checks below read g_userInfo for both kinds; whatever has no counterpart stays zero.
        g_userInfo.user_id = answer.user_id;
        set_fixed_gbk(g_userInfo.user_text, sizeof g_userInfo.user_text, fixed_bytes(answer.user_text));
        g_userInfo.field100 = answer.field488;
        g_userInfo.status = answer.status;
        g_userInfo.server_version = answer.server_version;
    }
    if (rc != 0)
        return fail(QStringLiteral(": 客户端登录超时!"), QStringLiteral("客户端登录超时！"));

    g_strUserID = QString::number(g_userInfo.user_id);
    // Tested before the status: g_userInfo was zeroed, so an answer that filled in nothing ends
    // here and its status is never interpreted.
    if (g_userInfo.server_version == 0)
        return fail(QStringLiteral(": 客户端断开连接!"), QStringLiteral("客户端断开连接!"));

    switch (g_userInfo.status) {
    case LOGIN_OK:
        m_nErrCount = 0;
        return 0;
    case LOGIN_NO_ID:
        return fail(QStringLiteral(": ID 不存在!"), QStringLiteral("ID 不存在！"));
    case LOGIN_NO_USER:
        return fail(QStringLiteral(": 用户名 不存在!"), QStringLiteral("用户名 不存在！"));
    case LOGIN_BAD_PASSWORD:
        // Only a wrong password counts towards the lock. The time moves with each error, so the
        // waiting period runs from the latest one.
        ++m_nErrCount;
        m_errTime = step_clock()->now();
        return fail(QStringLiteral(": 密码 错误!"), QStringLiteral("密码 错误！"));
    case LOGIN_ALREADY:
        return fail(QStringLiteral(": 账户已经登录!"), QStringLiteral("账户已经登录！"));
    default:
        break;
    }
    // Any other refusal the server may invent is still a refusal; other values log in.
    if (g_userInfo.status < 0)
        return fail(QStringLiteral(": 登录被拒绝!"), QStringLiteral("登录被拒绝！"));
    return 0;
}
