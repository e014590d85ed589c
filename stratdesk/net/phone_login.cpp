/*
 * Carries out the phone login's requests and the decisions behind its window, without touching a
 * widget; texts reach the user through the show callback. request_chosen_server is the way in: it
 * sets the server address, opens a connection if there is none and has send_shouji_request build,
 * send and evaluate one request. The evaluate functions only turn an answer into a result and
 * messages, and the sender stores the user's data after a successful login. Closing the connection
 * is left to the caller.
 */
#include "phone_login.h"

#include "connection.h"
#include "ctl_codes.h"
#include "fixed_text.h"
#include "globals.h"
#include "net_ctl.h"
#include "settings.h"

#include <QDebug>
#include <QRect>
#include <cstring>

namespace {

// Edges belong to the areas.
bool inside(const QPoint &p, int left, int top, int right, int bottom)
{
    return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
}

}  // namespace

// The areas do not touch: x = 599 is still Settings, 603 is already Close, and a press at 601
// between them gives None.
HitArea hit_area(const QPoint &pos)
{
    if (inside(pos, 603, 8, 626, 29))
        return HitArea::Close;
    if (inside(pos, 574, 8, 599, 29))
        return HitArea::Settings;
    if (inside(pos, 96, 300, 305, 314))
        return HitArea::Register;
    return HitArea::None;
}

ShoujiSettings read_shouji_settings()
{
    ShoujiSettings s;
    s.save = ini_int(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/save_shoujihao"));
    s.number = ini_text(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/shoujihao"));
    return s;
}

void save_shouji_settings(int save, const QString &number)
{
    ini_write(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/save_shoujihao"), QString::number(save));
    // With the flag set and an empty number, neither branch runs and the number stored earlier is
    // kept.
    if (save == 0)
        ini_remove(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/shoujihao"));
    else if (!number.isEmpty())
        ini_write(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/shoujihao"), number);
}

// Servers reporting 105, 105 and 105 against a local 104 give true; 105, 105 and 0 give false, as
// one server did not confirm the version.
bool version_check_accepts(const int32_t versions[3], int32_t local_version)
{
    const int32_t v = versions[0];
    return v > 0 && v == versions[1] && v == versions[2] && v > local_version;
}

SHOUJI_LOGIN_REQUEST build_shouji_request(const PhoneRequest &request, int32_t mode)
{
    SHOUJI_LOGIN_REQUEST r;
    // Clearing the whole record leaves the code field empty in a code request and sends no stray
    // bytes.
    std::memset(&r, 0, sizeof r);
    set_fixed_gbk(r.phone, sizeof r.phone, to_gbk(request.phone));
    set_fixed_gbk(r.mac, sizeof r.mac, to_gbk(request.mac));
    r.mode = mode;
    if (mode == SHOUJI_MODE_LOGIN)
        set_fixed_gbk(r.code, sizeof r.code, to_gbk(request.code));
    return r;
}

QString shouji_message(const SHOUJI_LOGIN_RESPONSE &answer) { return from_gbk_field(answer.message); }

ShoujiOutcome evaluate_code_answer(const SHOUJI_LOGIN_RESPONSE &answer)
{
    ShoujiOutcome out;
    const QString text = shouji_message(answer);
    out.messages.append(text);
    // Status 1 alone is not enough; the text must also contain the confirmation.
    if (answer.status == 1 && text.contains(QStringLiteral(SHOUJI_TEXT_CODE_SENT))) {
        out.result = PHONE_OK;
        return out;
    }
    // The hint is added after the server's own text, so it is the one that stays visible.
    if (text.contains(QStringLiteral(SHOUJI_TEXT_NOT_REGISTERED)))
        out.messages.append(QStringLiteral("未注册,请扫码下载APP完成注册"));
    else if (answer.status == -1)
        out.messages.append(QStringLiteral("post 请求出错"));
    else if (answer.status == -2)
        out.messages.append(QStringLiteral("post 请求失败"));
    out.result = PHONE_CODE_NOT_SENT;
    return out;
}

ShoujiOutcome evaluate_login_answer(const SHOUJI_LOGIN_RESPONSE &answer)
{
    ShoujiOutcome out;
    // Tested before status and text, so an account already in use is reported as such whatever
    // else the answer says.
    if (answer.logged_in == 1) {
        out.result = PHONE_ALREADY_LOGGED_IN;
        out.messages.append(QStringLiteral("用户已登录！"));
        return out;
    }
    const QString text = shouji_message(answer);
    out.messages.append(text);
    // Here the text must equal the success text exactly, while the code answer only has to contain
    // its text.
    out.result = answer.status == 1 && text == QStringLiteral(SHOUJI_TEXT_SUCCESS) ? PHONE_OK : PHONE_REFUSED;
    return out;
}

// An open connection is reused as it is, so a change of server takes effect only after the old
// connection was closed.
int open_phone_connection()
{
    if (g_pclient_handle.load())
        return 0;
    return open_login_connection(CLIENT_KIND_PHONE, g_out_debug, "loginDlg_lanchuan") == 0 ? 0 : PHONE_OPEN_FAILED;
}

int send_shouji_request(int32_t mode, const PhoneRequest &request, const ShowMessage &show)
{
    const SHOUJI_LOGIN_REQUEST in = build_shouji_request(request, mode);
    qDebug().noquote() << "loginDlg_lanchuan::GetUserInfo  000000000000000";
    if (!g_pclient_handle.load()) {
        show(current_server_ip() + QStringLiteral(": g_pclient_handle == NULL!"));
        return PHONE_NO_CONNECTION;
    }
    // Cleared before each request, so a failed one leaves no user data from an earlier login.
    g_userInfo = USER_INFO{};
    SHOUJI_LOGIN_RESPONSE answer;
    std::memset(&answer, 0, sizeof answer);
    qDebug().noquote() << "loginDlg_lanchuan::GetUserInfo  11111111111111";
    const int rc = net_ctl(g_pclient_handle.load(), CTL_SHOUJI_LOGIN, &in, int32_t(sizeof in), &answer,
                           int32_t(sizeof answer));
    qDebug().noquote() << "loginDlg_lanchuan::GetUserInfo  222222222222222";
    if (rc != 0) {
        show(current_server_ip() + QStringLiteral(": 客户端连接超时!"));
        return PHONE_NO_CONNECTION;
    }
    qDebug().noquote() << QStringLiteral("loginDlg_lanchuan::GetUserInfo login  %1 ------------------- %2")
                              .arg(answer.version).arg(g_version);
    const ShoujiOutcome out = mode == SHOUJI_MODE_SEND_CODE ? evaluate_code_answer(answer) : evaluate_login_answer(answer);
    if (mode == SHOUJI_MODE_SEND_CODE)
        qDebug().noquote() << "loginDlg_lanchuan::GetUserInfo response.message:" + shouji_message(answer);
    for (const QString &text : out.messages)
        show(text);
    // Only a successful login stores the id, which the watch thread later sends when it announces
    // the user again.
    if (mode == SHOUJI_MODE_LOGIN && out.result == PHONE_OK) {
        g_userInfo.server_version = answer.version;
        g_strUserID = request.phone;
    }
    return out.result;
}

int request_chosen_server(int32_t mode, const PhoneRequest &request, const ShowMessage &show)
{
    {
        std::lock_guard<std::mutex> lock(g_server_mutex);
        g_serverip = g_serverip1;
    }
    int rc = open_phone_connection();
    if (rc == 0)
        rc = send_shouji_request(mode, request, show);
    // Only the failed opening still needs a message here; send_shouji_request has shown its own.
    // The other negative results become one value, so a refused login (-4) is returned as -2.
    if (rc == PHONE_OPEN_FAILED) {
        show(current_server_ip() + QStringLiteral(": 网络连接失败!"));
        return PHONE_OPEN_FAILED;
    }
    return rc < 0 ? PHONE_CODE_NOT_SENT : PHONE_OK;
}

void close_phone_connection(const char *why)
{
    if (!g_pclient_handle.load())
        return;
    close_connection();
    qDebug().noquote() << QStringLiteral("loginDlg_lanchuan ir_close_not_unint   %1").arg(QLatin1String(why));
}
