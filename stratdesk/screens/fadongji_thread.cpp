/*
 * Polls for the two gauges of the fuel-tank page and keeps the last good answer. setQuery stores
 * what to ask, requestToday sends a copy and puts the answer into the family's today table, and
 * shown reads that table back. m_mutex guards the query and the answer time, while the shown
 * record is under the family's own lock.
 */
#include "fadongji_thread.h"

#include "ctl_codes.h"
#include "fadongji_gauge.h"
#include "fixed_text.h"
#include "polled_page.h"
#include "step_clock.h"
#include "view_ids.h"

#include <QDebug>
#include <cstring>

namespace {

FADONGJI_DATA s_shown;  // the family's table: one record

ListFamilySpec make_spec()
{
    ListFamilySpec s = polled_list_spec("fadongjiThread", VIEW_YOUXIANG, CTL_FADONGJI, sizeof(FADONGJI_DATA), 1);
    s.todayRequestBytes = -1;             // the query goes as the request (see requestToday)
    s.stepMs = 30;
    s.intervalTest = IntervalTest::None;  // every wake and every 30 s
    s.signalFailure = true;               // the page redraws what it shows
    return s;
}

}  // namespace

const ListFamilySpec &fadongji_spec()
{
    static const ListFamilySpec spec = make_spec();
    return spec;
}

ListFamily &fadongji_family()
{
    static ListFamily family(fadongji_spec());
    static const bool attached = (family.attachToday(&s_shown), true);
    (void)attached;
    return family;
}

FADONGJI_DATA make_fadongji_query(const QByteArray &key, int32_t date)
{
    FADONGJI_DATA q;
    // The record is sent as raw bytes, so whatever is not set below goes out as zero and not as
    // leftover memory.
    std::memset(&q, 0, sizeof q);
    set_fixed_bytes(q.gauges[0].code, QByteArrayLiteral("10000001"));
    set_fixed_bytes(q.gauges[1].code, key);
    q.gauges[0].date = date;
    q.gauges[1].date = date;
    return q;
}

fadongjiThread::fadongjiThread(QObject *parent)
    : ListTodayThread(fadongji_family(), parent),
      m_query(make_fadongji_query("20399300", 0)),
      m_lastAnswer(QDateTime::fromString(QStringLiteral("2010-07-02 2:00:00"), QStringLiteral("yyyy-MM-dd h:mm:ss")))
{
    // Until the first answer the page shows its own query with full tanks.
    FADONGJI_DATA initial = m_query;
    // Only the copy is filled, so m_query keeps its zeros and the 130s are not sent. The table
    // belongs to the family and not to this object: constructing another thread resets what is
    // shown.
    fill_empty_tanks(&initial);
    m_family.storeToday(&initial);
}

void fadongjiThread::setQuery(const FADONGJI_DATA &query)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_query = query;
}

FADONGJI_DATA fadongjiThread::query() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_query;
}

FADONGJI_DATA fadongjiThread::shown() const
{
    FADONGJI_DATA record;
    m_family.copyToday(&record);
    return record;
}

QDateTime fadongjiThread::lastAnswer() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastAnswer;
}

int fadongjiThread::requestToday()
{
    // query() releases the lock before the request starts, so the GUI thread can call setQuery
    // without waiting for the servers. A query set meanwhile goes out with the next request.
    const FADONGJI_DATA request = query();
    // Starting from the request, any field the call does not write keeps the value that was sent.
    FADONGJI_DATA answer = request;
    const int rc = list_request(CTL_FADONGJI, &request, sizeof request, &answer, sizeof answer);
    const FADONGJI_GAUGE &g = answer.gauges[0];
    qDebug().noquote() << QStringLiteral("nRet=%1,%2,%3,%4,%5,%6")
                              .arg(rc)
                              .arg(QString::fromLatin1(fixed_bytes(g.code)))
                              .arg(g.columns[0].youxiang)
                              .arg(g.columns[1].youxiang)
                              .arg(g.columns[2].youxiang)
                              .arg(g.columns[3].youxiang);
    // Only negative codes are failures. Returning here also leaves m_lastAnswer at the time of the
    // last success.
    if (rc < 0)
        return rc;  // the shown record stays as it was
    fill_empty_tanks(&answer);
    m_family.storeToday(&answer);
    // Locked only after storeToday has returned, so the two locks are not nested. The record is in
    // place before its time: a reader in between sees the new record with the older time.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastAnswer = step_clock()->now();
    return rc;
}
