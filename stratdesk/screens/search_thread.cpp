#include "search_thread.h"

#include "list_threads.h"
#include "search_lists.h"
#include "step_clock.h"
#include "view_ids.h"

#include <QDebug>

searchThread::searchThread(QObject *parent) : JoinableThread(parent)
{
    setObjectName(QStringLiteral("searchThread"));
    // Every list is due at its first chance.
    const QDateTime start =
        QDateTime::fromString(QStringLiteral("2010-07-02 2:00:00"), QStringLiteral("yyyy-MM-dd h:mm:ss"));
    for (QDateTime &t : lastFetch)
        t = start;
}

void searchThread::work()
{
    for (;;) {
        if (!wait_steps(bWake, bStop, WAIT_STEPS, STEP_MS))
            break;
        if (g_nCurrentViewID.load() != VIEW_SEARCH)
            continue;
        if (!servePass(nListSel.load()))
            continue;
        qDebug("searchThread :: *****");
        emit updateView();
        qDebug("searchThread :: ++++++++++++++++++++++++++++++");
        if (bStop)
            break;
    }
}

bool searchThread::servePass(int32_t selector)
{
    ListFamily *family = search_family(selector);
    // Without its mapped file the power-consumption list can neither be asked for nor shown.
    if (selector == SEARCH_GONGHAO && !family->hasToday())
        return false;
    if (selector == SEARCH_DADAN || !family || !list_connection_open())
        return true;

    const QDateTime now = step_clock()->now();
    const int minAge = selector == SEARCH_ZHUANJIAO ? ZHUANJIAO_MIN_AGE_SECS : list_refresh_interval_secs();
    if (lastFetch[selector].secsTo(now) < minAge)
        return false;
    int rc = family->fetchToday();
    // The latest prices follow only a turning-point answer that came back with exactly 0.
    if (selector == SEARCH_ZHUANJIAO && rc == 0)
        rc = zuixinjia_family().fetchToday();
    if (rc < 0) {
        qDebug("searchThread::run() request failed: %d", rc);
        return false;
    }
    lastFetch[selector] = now;
    return true;
}
