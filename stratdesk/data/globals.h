// Process-wide values of the shell: settings loaded at start-up and the state of the one
// logged-in connection. Values that worker threads write are atomics or guarded by a mutex.
#pragma once
#include "records/user_info.h"
#include "wirehub.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <mutex>

constexpr int SERVER_SLOTS = 30;

// Standard mutexes throughout: ThreadSanitizer sees their ordering, which it cannot for
// QMutex (locked inside the uninstrumented Qt library).
extern std::mutex g_ctl_mutex;  // one request at a time; held across a whole reconnect
extern QString g_server_ip[SERVER_SLOTS];
extern QString g_server_port[SERVER_SLOTS];
extern QString g_strLastUser;

// The chosen server. The watch thread rewrites these while the GUI thread shows them, so every
// access off the GUI thread's start-up path holds g_server_mutex (or uses chosen_server()).
extern std::mutex g_server_mutex;
extern QString g_serverip;
extern QString g_serverip1;
extern QString g_serverip2;
extern QString g_port;

extern QString g_serverip_update;
extern QString g_port_update;
extern QString g_strDefaultCode1;
extern QString g_strDefaultCode2;
extern QString g_strGongGaoSoundPath;
extern QDateTime g_last_reconnect_time;
extern int32_t g_update_time_module;
extern int32_t g_update_time_fenxing;
extern int32_t g_fenxing_xianhao2;
extern int32_t g_fenxing_xianhao1;
extern int32_t g_fenxing_zhuanjiao;
extern int32_t g_fenxing_liangjunjia;
extern int32_t g_fenxing_bs_biaozhi;
extern int32_t g_server_count;
extern std::atomic<int32_t> g_ncount_con_client;

extern ProxyRecord g_proxy;
extern int32_t g_select_index;
extern int32_t g_select_auto;
extern int32_t g_login_mode;
extern int32_t g_version;
extern int32_t g_out_debug;
extern int32_t g_fenxing_zuori;
extern int32_t g_fenxing_jinri;
extern int32_t g_fenxing_jinri_qushi;
extern int32_t g_fenxing_mingri;
extern std::atomic<int32_t> g_server_delay[32];
extern std::atomic<int32_t> g_server_version[32];
extern std::atomic<int32_t> g_link_status[3];
extern std::atomic<int32_t> g_login_elsewhere;
extern std::atomic<int32_t> g_reboot_sent;
extern std::atomic<ClientHandle *> g_pclient_handle;

extern USER_INFO g_userInfo;
extern QString g_strUserID;

struct ServerChoice {
    QString ip;
    QString port;
};
// A consistent copy of g_serverip1 and g_port.
ServerChoice chosen_server();
void set_chosen_server(const QString &ip, const QString &port);

// g_proxy is written on the GUI thread (settings, network dialog) while probe threads open
// connections with it: writers replace it under g_proxy_mutex, readers take a copy.
extern std::mutex g_proxy_mutex;
ProxyRecord proxy_snapshot();
void set_proxy_record(const ProxyRecord &record);
// The record for one open call: fills *copy and returns it when the proxy is on, else null.
ProxyRecord *proxy_for_open(ProxyRecord *copy);
