/*
 * Does the network work that must not hold up the GUI, in one of three modes, and reports through
 * signals. The probe mode measures the servers each time m_nProbe is set, and the version mode
 * asks one server and ends. The watch mode repeats a pass about once a second that reconnects,
 * announces the user again after a reconnect and tells the title when the link breaks or returns.
 * The loops end by polling m_bStop, so a stop takes effect between steps, not inside a running
 * request.
 */
#include "mythread.h"

#include "connection.h"
#include "ctl_codes.h"
#include "dat_sync.h"
#include "fixed_text.h"
#include "globals.h"
#include "gonggao_poller.h"
#include "net_ctl.h"
#include "records/login.h"
#include "server_select.h"
#include "step_clock.h"

#include <QDebug>

MyThread::MyThread(QObject *parent) : JoinableThread(parent) {}

// The stop request has to come first: the probe and watch loops end only on that flag, and the
// join would wait forever.
int stop_and_wait(MyThread *thread)
{
    if (thread) {
        thread->stop();
        thread->join();
    }
    return 0;
}

void MyThread::wait_steps(int steps, int step_ms)
{
    for (int i = 0; i < steps; ++i) {
        // The exchange uses up the wake, so one wake ends one wait. A wake that comes while the
        // thread is busy is kept and ends the next wait at once.
        if (m_bWake.exchange(false))
            return;
        if (m_bStop)
            return;
        step_clock()->sleep_ms(step_ms);
    }
}

void MyThread::work()
{
    if (m_nProbe == 1)
        run_probe();
    else if (m_nVersion == 1)
        run_version();
    if (m_nWatch == 1)
        run_watch();
}

void MyThread::run_probe()
{
    while (!m_bStop) {
        // Taking the request by exchange lets the dialog set m_nProbe again during a round and get
        // another round afterwards.
        if (m_nProbe.exchange(0) == 1) {
            for (int i = 0; i < g_server_count; ++i) {
                const int32_t delay = probe_server(i, 0);
                if (!m_bStop)
                    emit update_delay(i, delay);
            }
        }
        wait_steps(100, 10);
    }
}

void MyThread::run_version()
{
    // A thread stopped before it got this far sends nothing; a probe already begun runs to its
    // end.
    if (m_bStop)
        return;
    m_nVersion = 0;
    probe_server(m_nIndex, 1);
}

void MyThread::run_watch()
{
    while (!m_bStop) {
        if (g_login_elsewhere == 1) {
            // The account is in use elsewhere: ask once for the restart, then only wait.
            if (g_reboot_sent.exchange(1) == 0)
                emit reboot();
            // Skipping the pass keeps this program from reconnecting and announcing the user
            // again.
            step_clock()->sleep_ms(100);
            continue;
        }
        watch_pass();
        gonggao_poll_pass();
        wait_steps(10, 100);
    }
}

void MyThread::watch_pass()
{
    if (g_login_mode == 1)
        reconnect_link();
    // Loaded after reconnect_link, which may have changed the handle.
    ClientHandle *h = g_pclient_handle.load();
    if (!h) {
        m_bBroken = true;
        emit updatetitle(true);
        return;
    }
    // A higher count on the handle means the link was renewed since the last announcement, for
    // example 3 against 2.
    if (h->ncount_con.load() > g_ncount_con_client.load())
        reannounce_user(h);

    const int32_t state = h->link_state.load();
    // Only a change of state is reported, and today's files are synchronised before the title
    // shows the link as good.
    if (m_bBroken && state == 0) {
        sync_today_files();
        m_bBroken = false;
        emit updatetitle(false);
    } else if (!m_bBroken && state == 1) {
        m_bBroken = true;
        emit updatetitle(true);
    }
}

void MyThread::reannounce_user(ClientHandle *h)
{
    LOGIN_AGAIN_REQUEST request{};
    // The ids the logins store are short decimal numbers; a longer text is cut at the field.
    set_fixed_gbk(request.user_id, sizeof request.user_id, to_gbk(g_strUserID));
    const int rc = net_ctl(h, CTL_SHOUJI_LOGIN_AGAIN, &request, int32_t(sizeof request), nullptr, 0);
    const int32_t count = h->ncount_con.load();
    // The count is taken over only on success, so after a failure the next pass announces the user
    // again.
    if (rc == 0) {
        g_ncount_con_client = count;
        qDebug().noquote() << QStringLiteral("MyThread::watch CTL_SHOUJI_LOGIN_AGAIN is ok ---------g_ncount_con_client=%1"
                                             "   phandle->ncount_con=%2").arg(g_ncount_con_client.load()).arg(count);
    } else {
        qDebug().noquote() << QStringLiteral("MyThread::watch CTL_SHOUJI_LOGIN_AGAIN is err ---------g_ncount_con_client=%1"
                                             "   phandle->ncount_con=%2").arg(g_ncount_con_client.load()).arg(count);
    }
}
