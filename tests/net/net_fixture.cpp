/*
 * Builds the accounts a test server starts with and brings the client's global connection state to
 * a known start around each case. The NetTest slots start and stop the network library once per
 * test class and reset the globals before and after each case; NetDirTest adds a fresh program
 * folder. login_other_client logs in through a handle handed back to its caller.
 */
#include "net_fixture.h"

#include "connection.h"
#include "ctl_codes.h"
#include "fixed_text.h"
#include "globals.h"
#include "records/login.h"
#include "records/user_info.h"
#include "wirehub.h"

#include <cstring>

QByteArray accounts_ini(int version)
{
    QByteArray ini;
    ini += "[server]\nversion=" + QByteArray::number(version) + "\n";
    ini += "[accounts]\nnames=alice, 13800138000, noid, s_m5, s_m4, s_p1\n";
    ini += "[account_alice]\npassword_md5=" + md5_hex_gbk("secret1") + "\nuser_id=1001\nuser_text=Alice\n";
    ini += "[account_13800138000]\npassword_md5=" + md5_hex_gbk("phonepw") + "\nuser_id=2002\n";
    ini += "[account_noid]\npassword_md5=" + md5_hex_gbk("secret1") + "\n";
    ini += "[account_s_m5]\nuser_id=5\nstatus=-5\n";
    ini += "[account_s_m4]\nuser_id=4\nstatus=-4\n";
    ini += "[account_s_p1]\nuser_id=6\nstatus=1\n";
    return ini;
}

void set_server_ports(const QVector<int> &ports)
{
    // Slots past the list are emptied: two ports fill slots 0 and 1 and clear the others, and an
    // empty list clears them all.
    for (int i = 0; i < SERVER_SLOTS; ++i) {
        g_server_ip[i] = i < ports.size() ? QStringLiteral("127.0.0.1") : QString();
        g_server_port[i] = i < ports.size() ? QString::number(ports[i]) : QString();
    }
}

void reset_connection_state()
{
    close_connection();
    g_login_elsewhere = 0;
    g_reboot_sent = 0;
    g_ncount_con_client = 1;
    g_login_mode = 0;
    g_select_auto = 0;
    g_select_index = 0;
    for (auto &d : g_server_delay)
        d = 0;
    for (auto &v : g_server_version)
        v = 0;
    for (auto &s : g_link_status)
        s = 0;
    g_proxy = ProxyRecord{};
    g_strUserID.clear();
    g_userInfo = USER_INFO{};
    set_chosen_server(QString(), QString());
    // Taken only now, so close_connection and set_chosen_server above run without this lock held.
    std::lock_guard<std::mutex> lock(g_server_mutex);
    g_serverip.clear();
}

void NetTest::initTestCase()
{
    init_wirehub();
    wirehub_set_timeouts(2000, 5000);
}

void NetTest::cleanupTestCase() { uninit_wirehub(); }

void NetTest::init() { reset_connection_state(); }

void NetTest::cleanup() { reset_connection_state(); }

void NetDirTest::init()
{
    m_dir = std::make_unique<TempAppDir>();
    NetTest::init();
    set_server_ports({});
}

void NetDirTest::cleanup()
{
    // The connection is closed while the program folder still exists; the folder goes last.
    NetTest::cleanup();
    m_dir.reset();
}

// Returns -100 when the open fails, the user_ctl result when that is not 0, and otherwise the
// status in the server's answer. CTL_LOGIN is answered with a LOGIN_ANSWER, the other codes with a
// USER_INFO.
int login_other_client(int port, const QString &user, const QString &password, ClientHandle **handle,
                       int32_t code)
{
    OpenParams params{};
    params.address = "127.0.0.1";
    params.port = port;
    params.kind = 9;
    *handle = nullptr;
    if (ir_open_not_init_2(handle, &params) != 0)
        return -100;
    LOGIN_REQUEST request = make_login_request(user, password);
    if (code == CTL_LOGIN) {
        LOGIN_ANSWER answer{};
        const int rc = user_ctl(*handle, code, &request, int32_t(sizeof request), &answer, int32_t(sizeof answer));
        return rc != 0 ? rc : answer.status;
    }
    USER_INFO info{};
    const int rc = user_ctl(*handle, code, &request, int32_t(sizeof request), &info, int32_t(sizeof info));
    return rc != 0 ? rc : info.status;
}
