/*
 * Defines the process-wide variables and the few functions that treat the mutex-guarded ones as a
 * unit. The chosen server pair and the proxy record are each copied and replaced whole under their
 * own mutex, so a thread that goes through these functions gets values that belong together. The
 * initial values hold until load_settings() overwrites many of them.
 */
#include "globals.h"

// Constructed in this order, destroyed in reverse.
std::mutex g_ctl_mutex;
QString g_server_ip[SERVER_SLOTS];
QString g_server_port[SERVER_SLOTS];
QString g_strLastUser;
std::mutex g_server_mutex;
QString g_serverip;
QString g_serverip1;
QString g_serverip2;
QString g_port = QStringLiteral("5600");
QString g_serverip_update;
QString g_port_update;
QString g_strDefaultCode1 = QStringLiteral("999999");
QString g_strDefaultCode2 = QStringLiteral("399300");
QString g_strGongGaoSoundPath;
QDateTime g_last_reconnect_time = QDateTime::currentDateTime();
int32_t g_update_time_module = 60;
int32_t g_update_time_fenxing = 1000;
int32_t g_fenxing_xianhao2 = 1;
int32_t g_fenxing_xianhao1 = 1;
int32_t g_fenxing_zhuanjiao = 1;
int32_t g_fenxing_liangjunjia = 1;
int32_t g_fenxing_bs_biaozhi = 1;
int32_t g_server_count = 3;
std::atomic<int32_t> g_ncount_con_client{1};

ProxyRecord g_proxy{};
std::mutex g_proxy_mutex;
int32_t g_select_index = 0;
int32_t g_select_auto = 0;
int32_t g_login_mode = 0;
int32_t g_version = 0;
int32_t g_out_debug = 0;
int32_t g_fenxing_zuori = 0;
int32_t g_fenxing_jinri = 0;
int32_t g_fenxing_jinri_qushi = 0;
int32_t g_fenxing_mingri = 0;
std::atomic<int32_t> g_server_delay[32]{};
std::atomic<int32_t> g_server_version[32]{};
std::atomic<int32_t> g_link_status[3]{};
std::atomic<int32_t> g_login_elsewhere{0};
std::atomic<int32_t> g_reboot_sent{0};
std::atomic<ClientHandle *> g_pclient_handle{nullptr};

USER_INFO g_userInfo{};
QString g_strUserID;

ServerChoice chosen_server()
{
    std::lock_guard<std::mutex> lock(g_server_mutex);
    // Both strings are copied into the result before the lock guard is destroyed, so the address
    // and port come from the same write.
    return {g_serverip1, g_port};
}

void set_chosen_server(const QString &ip, const QString &port)
{
    std::lock_guard<std::mutex> lock(g_server_mutex);
    g_serverip1 = ip;
    g_port = port;
}

ProxyRecord proxy_snapshot()
{
    std::lock_guard<std::mutex> lock(g_proxy_mutex);
    return g_proxy;
}

void set_proxy_record(const ProxyRecord &record)
{
    std::lock_guard<std::mutex> lock(g_proxy_mutex);
    g_proxy = record;
}

// The caller owns the storage, so no lock is held while the connection opens. *copy is filled even
// when null is returned, and nqiyong must be exactly 1: a stored 2 counts as off.
ProxyRecord *proxy_for_open(ProxyRecord *copy)
{
    *copy = proxy_snapshot();
    return copy->nqiyong == 1 ? copy : nullptr;
}
