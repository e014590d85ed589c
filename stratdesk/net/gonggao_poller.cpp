/*
 * Fetches two message stores in one throttled round and reports the outcome through signals. The
 * last fetch time and the first-run flag are plain members of one shared object, so passes must
 * not overlap.
 */
#include "gonggao_poller.h"

#include "gonggao_store.h"
#include "globals.h"
#include "step_clock.h"

#include <QCoreApplication>
#include <QDebug>

GonggaoPoller::GonggaoPoller(QObject *parent) : QObject(parent) {}

GonggaoPoller *GonggaoPoller::instance()
{
    // Lives as long as the process: the watch thread may still emit while the window goes.
    static GonggaoPoller *poller = [] {
        auto *p = new GonggaoPoller;
        if (QCoreApplication::instance())
            p->moveToThread(QCoreApplication::instance()->thread());
        return p;
    }();
    return poller;
}

bool GonggaoPoller::poll_pass()
{
    if (!g_pclient_handle.load())
        return false;
    const qint64 now = step_clock()->now_ms();
    // The last test handles a clock that moved back: with the last fetch at 9000 and now at 5000,
    // polling would otherwise pause until the clock caught up.
    if (m_fetched && now - m_last_ms < m_interval_ms && now >= m_last_ms)
        return false;
    // Stamped before the requests, so a failed round also waits a full interval.
    m_fetched = true;
    m_last_ms = now;

    int added1 = 0, added2 = 0;
    const int rc1 = fetch_gonggao_lanchuan1(&added1);
    const int rc2 = fetch_gonggao_lanchuan2(&added2);
    if (rc1 != 0 || rc2 != 0)
        qDebug() << "GonggaoPoller::poll_pass fetch results" << rc1 << rc2;
    if (added1 > 0 || added2 > 0)
        emit addonegonggao();
    emit Wnd_ShanShuo();
    return true;
}

void gonggao_poll_pass()
{
    GonggaoPoller::instance()->poll_pass();
}
