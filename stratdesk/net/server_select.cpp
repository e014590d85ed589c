/*
 * Measures how long a server takes to open a connection and picks the one to use. probe_server
 * stores its result in g_server_delay, choose_fastest_server compares the first three values
 * there, and select_server_lanchuan puts the user's choice on top of that. Probing and choosing
 * meet only in these globals, so a choice works with whatever delays are stored at that moment.
 */
#include "server_select.h"

#include "ctl_codes.h"
#include "globals.h"
#include "wirehub.h"

#include <QDebug>
#include <QElapsedTimer>
#include <cstring>
#include <mutex>

int32_t delay_from_elapsed(int64_t elapsed_ms)
{
    return int32_t(elapsed_ms <= 100 ? elapsed_ms : elapsed_ms - 100);
}

int fastest_server_index(const int32_t delays[3], int fallback)
{
    int index = fallback;
    int32_t best = SERVER_DELAY_FAILED;
    if (delay_is_valid(delays[0])) {
        index = 0;
        best = delays[0];
    }
    // Strictly smaller is needed to take the lead. With delays 0, 40, 40 server 0 does not count,
    // server 1 leads with 40 and server 2 does not displace it, so the result is 1.
    for (int i = 1; i < 3; ++i) {
        if (delay_is_valid(delays[i]) && delays[i] < best) {
            index = i;
            best = delays[i];
        }
    }
    return index;
}

int32_t probe_server(int index, int mode)
{
    if (index < 0 || index >= SERVER_SLOTS)
        return SERVER_DELAY_FAILED;
    // A monotonic clock, rounded up: a connection that opened in a fraction of a millisecond
    // did answer, so it must not read as the 0 of "no answer".
    QElapsedTimer timer;
    timer.start();
    const QByteArray address = g_server_ip[index].toLatin1();
    const int32_t port = g_server_port[index].toInt();
    ClientHandle *handle = nullptr;
    ProxyRecord proxy;
    const int32_t rc = ir_open_not_init(&handle, address.constData(), port, 2, proxy_for_open(&proxy), g_out_debug);

    int32_t delay = SERVER_DELAY_FAILED;
    int64_t elapsed = 0;
    if (rc != 0) {
        // A failed open can still leave a handle behind, which is released here.
        if (handle)
            ir_close_not_unint(handle);
    } else {
        // Adding 999999 before the division rounds up: 1 ns gives 1 ms and 1000001 ns gives 2 ms.
        elapsed = (timer.nsecsElapsed() + 999999) / 1000000;
        delay = delay_from_elapsed(elapsed);
        // Asked after the time was taken, so this request does not lengthen the delay.
        if (mode == 1) {
            int32_t answer[2] = {0, 0};
            user_ctl(handle, CTL_VERSION, nullptr, 0, answer, int32_t(sizeof answer));
            g_server_version[index] = answer[0];
            qDebug().noquote() << QStringLiteral("probe_server() CTL_VERSION   nIndex=%1   VersionData=%2")
                                      .arg(index).arg(answer[0]);
        }
        ir_close_not_unint(handle);
    }
    // Stored after a failure too: 10000 replaces an older good delay and takes the server out of
    // the choice.
    g_server_delay[index] = delay;
    qDebug().noquote() << QStringLiteral("probe_server() nIndex=%1   nms=%2   dd2=%3").arg(index).arg(delay).arg(elapsed);
    return delay;
}

static void take_server(int index) { set_chosen_server(g_server_ip[index], g_server_port[index]); }

int choose_fastest_server(int fallback)
{
    const int32_t delays[3] = {g_server_delay[0].load(), g_server_delay[1].load(), g_server_delay[2].load()};
    const int index = fastest_server_index(delays, fallback);
    // A fallback outside the slots is still returned, but the chosen server stays as it was.
    if (index >= 0 && index < SERVER_SLOTS)
        take_server(index);
    return index;
}

int select_server_lanchuan()
{
    if (g_select_auto == 0) {
        const int index = choose_fastest_server(0);
        qDebug().noquote() << QStringLiteral("Auto_select_server_lanchuan: nIndex=%1").arg(index);
        return index;
    }
    const int n = g_select_index;
    if (n < 0 || n > 2)
        return -1;
    int result;
    int fallback_result = -1;
    // If server 2 is picked but failed, and servers 0 and 1 have 30 and 20, server 1 is taken.
    // g_select_index stays 2, so a later call returns to the pick once it answers. If none
    // answers, the pick itself is taken.
    if (delay_is_valid(g_server_delay[n].load())) {
        take_server(n);
        result = n;
    } else {
        result = fallback_result = choose_fastest_server(n);
    }
    qDebug().noquote() << QStringLiteral("select_server_lanchuan: nIndex=%1  nret=%2").arg(n).arg(fallback_result);
    return result;
}

QString server_label()
{
    // Compared under the lock, so the text the watch thread replaces is never read half-way.
    std::lock_guard<std::mutex> lock(g_server_mutex);
    const QString &ip = g_serverip1;
    // An address equal to neither of the two below keeps this name.
    QString label = QStringLiteral("阿里云服务器");
    if (ip == g_server_ip[1])
        label = QStringLiteral("杭州联通");
    if (ip == g_server_ip[2])
        label = QStringLiteral("杭州电信");
    return label;
}
