/*
 * Opens, watches, replaces and closes the one logged-in connection, whose handle is shared with
 * other threads through g_pclient_handle. Both the logins and reconnect_link() open it through
 * open_logged_in_connection(), which takes the server from globals guarded by g_server_mutex, so
 * the address must be set before the open. reconnect_link() does its replacing under g_ctl_mutex
 * and takes g_server_mutex only for short reads and writes inside it.
 */
#include "connection.h"

#include "globals.h"
#include "server_select.h"
#include "settings.h"
#include "step_clock.h"

#include <QDebug>
#include <QTime>

int32_t on_link_status(LinkStatus *status)
{
    if (!status)
        return 0;
    g_link_status[0] = status->state;
    g_link_status[1] = status->nflag_login_exit;
    g_link_status[2] = status->reserved;
    if (status->state == 0)
        qDebug().noquote() << "on_link_status() net is ok ---------**************************************";
    else
        qDebug().noquote() << "on_link_status() net is exit ---------**************************************";
    // The flag is cleared in the library's record and in the copy, so one such event is handled
    // once; g_login_elsewhere stays at 1 for whoever reads it.
    if (status->nflag_login_exit == 1) {
        status->nflag_login_exit = 0;
        g_link_status[1] = 0;
        g_login_elsewhere = 1;
        qDebug().noquote() << "on_link_status() nflag_login_exit==1 ---------**************************************"
                              "++++++++++++++++++++++++++++++++++++++";
    }
    return 0;
}

// Stores the new handle without closing an earlier one, so a caller that still has a link must
// close it first, as reconnect_link() does.
int32_t open_logged_in_connection(int32_t kind, int32_t log_flag)
{
    // params.address points into this array, so it has to live until the open has returned. The
    // lock covers only the copying and is not held during the open.
    QByteArray address;
    int32_t port;
    {
        std::lock_guard<std::mutex> lock(g_server_mutex);
        address = g_serverip.toLatin1();
        port = g_port.toInt();
    }
    OpenParams params{};
    params.address = address.constData();
    params.port = port;
    params.kind = kind;
    ProxyRecord proxy;  // the library copies the record while it opens
    params.proxy = proxy_for_open(&proxy);
    params.log_flag = log_flag;
    params.callback = on_link_status;
    ClientHandle *handle = nullptr;
    const int32_t rc = ir_open_not_init_2(&handle, &params);
    // The handle becomes visible to other threads only after a successful open. One that comes
    // back with an error is closed here, or nobody would release it.
    if (rc == 0)
        g_pclient_handle = handle;
    else if (handle)
        ir_close_not_unint(handle);
    return rc;
}

QString current_server_ip()
{
    std::lock_guard<std::mutex> lock(g_server_mutex);
    return g_serverip;
}

static QString time_of_day()
{
    const QTime t = QTime::currentTime();
    return QStringLiteral("%1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
}

int32_t open_login_connection(int32_t kind, int32_t log_flag, const char *who)
{
    const QString name = QLatin1String(who);
    qDebug().noquote() << name + "::open_connection() start****11111****" + time_of_day();
    qDebug().noquote() << QStringLiteral("%1::open_connection() g_serverip=%2    g_port=%3")
                              .arg(name, current_server_ip(), chosen_server().port);
    const int32_t rc = open_logged_in_connection(kind, log_flag);
    // A failed open leaves the server recorded for the updater unchanged.
    if (rc != 0)
        return rc;
    QString ip;
    QString port;
    {
        std::lock_guard<std::mutex> lock(g_server_mutex);
        g_serverip_update = ip = g_serverip;
        g_port_update = port = g_port;
    }
    qDebug().noquote() << QStringLiteral("%1::saveini_update(): g_serverip_update=%2    g_port_update=%3")
                              .arg(name, ip, port);
    ini_write(IniFile::Para, QStringLiteral("/update/ip"), ip);
    ini_write(IniFile::Para, QStringLiteral("/update/port"), port);
    qDebug().noquote() << name + "::open_connection() start****22222****" + time_of_day();
    return 0;
}

// No handle counts as down, and so does link state 1; any other state counts as up.
static bool link_is_up(ClientHandle *h) { return h && h->link_state.load() != 1; }

static QString server_items(int index)
{
    std::lock_guard<std::mutex> lock(g_server_mutex);
    return QStringLiteral("  g_serverip=%1    g_port=%2   nIndex=%3").arg(g_serverip, g_port).arg(index);
}

int32_t reconnect_link()
{
    const QDateTime now = step_clock()->now();
    const qint64 since_ms = g_last_reconnect_time.msecsTo(now);
    // A last time in the future (clock set back) counts as long past, or no attempt would come.
    if (since_ms >= 0 && since_ms < RECONNECT_PACE_SECONDS * 1000) {
        // While the link is up each pass moves the time forward. Seen up at 12:00:05 and broken
        // just after, it is not replaced before 12:00:17.
        if (link_is_up(g_pclient_handle.load()))
            g_last_reconnect_time = now;
        return 0;
    }
    // Set before the attempt, so failed attempts are spaced out as well.
    g_last_reconnect_time = now;
    // A healthy link needs no lock: requests of other threads go on undisturbed.
    if (link_is_up(g_pclient_handle.load()))
        return 0;

    std::lock_guard<std::mutex> lock(g_ctl_mutex);
    // Read and tested again under the lock, because another thread may have replaced or closed the
    // handle while this one waited.
    ClientHandle *h = g_pclient_handle.load();
    if (link_is_up(h))
        return 0;
    if (h) {
        // Cleared before the close, so a thread that loads the handle from now on gets null and
        // not one that is being closed.
        g_pclient_handle = nullptr;
        ir_close_not_unint(h);
        qDebug().noquote() << "reconnect_link() net broken,ir_close_not_unint ---";
    }
    qDebug().noquote() << "reconnect_link() net broken, find server ---";
    for (int i = 0; i < 3; ++i)
        probe_server(i, 0);
    // A handle found here was stored while the probes ran; opening another would overwrite it
    // without closing it.
    if (g_pclient_handle.load())
        return 0;

    const int index = select_server_lanchuan();
    {
        // The scope ends the lock before server_items() and open_logged_in_connection() take the
        // same mutex, which is not recursive: holding it on would block this thread for good.
        std::lock_guard<std::mutex> server_lock(g_server_mutex);
        g_serverip = g_serverip1;
    }
    // An index outside 0 to 31 is not used to read the table and gives a delay of 0.
    const int32_t delay = index >= 0 && index < 32 ? g_server_delay[index].load() : 0;
    if (index < 0 || !delay_is_valid(delay)) {
        qDebug().noquote() << QStringLiteral("reconnect_link() net broken, not find server.    nIndex=%1   ndelay=%2")
                                  .arg(index).arg(delay);
        return 0;
    }
    qDebug().noquote() << "reconnect_link() net broken, ir_open_not_init " + server_items(index);
    if (open_logged_in_connection(CLIENT_KIND_PHONE, g_out_debug) == 0) {
        g_ncount_con_client = 0;
        qDebug().noquote() << "reconnect_link() net broken, ir_open_not_init is ok" + server_items(index);
    } else {
        qDebug().noquote() << "reconnect_link() net broken, ir_open_not_init is err" + server_items(index);
    }
    return 0;
}

// exchange() takes the handle and clears it in one step, so of two threads calling at once only
// one gets it and closes it.
void close_connection()
{
    // The handle is cleared even when the close fails: it is unusable either way.
    ClientHandle *h = g_pclient_handle.exchange(nullptr);
    if (h)
        ir_close_not_unint(h);
}
