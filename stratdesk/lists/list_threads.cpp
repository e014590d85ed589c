/*
 * Runs the loops of two workers that wait in short sleeps, so a wake or a stop takes effect
 * between steps. The today loop waits, tests whether a fetch is due, requests, and lets the
 * outcome rules decide whether lastFetch moves and whether the page is signalled. The history loop
 * sleeps until woken, then requests the code last stored by setSid. A caller therefore stores the
 * code before calling wake().
 */
#include "list_threads.h"

#include "globals.h"
#include "view_ids.h"
#include "step_clock.h"

#include <QDebug>
#include <algorithm>

namespace {

void log_pass(const char *line, const char *threadName)
{
    // Passed through "%s", so a percent sign in the line is not read as a format.
    if (line)
        qDebug("%s", line);
    else
        qDebug("%s :: ++++++++++++++++++++++++++++++", threadName);
}

}  // namespace

int list_refresh_interval_secs() { return std::max<int32_t>(60, g_update_time_module); }

// Wake is tested before each sleep and stop after it. A wake set during the last sleep stays set
// and ends the next wait at once.
bool wait_steps(std::atomic<bool> &wake, const std::atomic<bool> &stop, int steps, int stepMs)
{
    bool stopped = false;
    for (int i = 0; i < steps; ++i) {
        if (wake.exchange(false))
            break;
        if (stopped)
            return false;
        step_clock()->sleep_ms(stepMs);
        stopped = stop.load();
    }
    return !stopped;
}

TodayOutcome today_outcome(StampRule rule, bool online, int rc)
{
    // The caller passes rc 0 when offline, so rc alone cannot tell that a table arrived.
    const bool arrived = online && rc >= 0;
    switch (rule) {
    case StampRule::A:
        // Only a failed online request leaves the stamp alone: online with rc -1 gives {false,
        // false}, offline gives {true, false}.
        return {arrived || !online, arrived};
    case StampRule::B:
        return {arrived, arrived};
    case StampRule::C:
        break;
    }
    // Rule C stamps before the request goes out, so a failure waits for the next interval.
    return {true, arrived};
}

TodayOutcome today_outcome(const ListFamilySpec &spec, bool online, int rc)
{
    TodayOutcome out = today_outcome(spec.stampRule, online, rc);
    if (!online)
        out.announce = spec.signalOffline;
    else if (rc < 0)
        out.announce = spec.signalFailure;
    return out;
}

// A wake shortens the wait but does not bypass this test. With an interval of 60 and 60 seconds
// elapsed, AtLeast is due while Greater waits for 61.
bool today_pass_due(const ListFamilySpec &spec, int32_t currentView, qint64 secsSinceFetch, int intervalSecs)
{
    if (!list_view_current(spec, currentView))
        return false;
    switch (spec.intervalTest) {
    case IntervalTest::AtLeast:
        return secsSinceFetch >= intervalSecs;
    case IntervalTest::Greater:
        return secsSinceFetch > intervalSecs;
    case IntervalTest::None:
        break;
    }
    return true;
}

ListWorkerThread::ListWorkerThread(ListFamily &family, const char *name, QObject *parent)
    : JoinableThread(parent), m_family(family)
{
    // Named here, so the starting thread takes its name without reading this object's class.
    setObjectName(QString::fromLatin1(name));
}

ListTodayThread::ListTodayThread(ListFamily &family, QObject *parent)
    : ListWorkerThread(family, family.spec().todayThreadName, parent),
      lastFetch(QDateTime::fromString(QStringLiteral("2010-07-02 2:00:00"), QStringLiteral("yyyy-MM-dd h:mm:ss")))
{
}

bool ListTodayThread::waitForTurn()
{
    const ListFamilySpec &s = m_family.spec();
    return wait_steps(bWake, bStop, s.waitSteps, s.stepMs);
}

void ListTodayThread::work()
{
    const ListFamilySpec &s = m_family.spec();
    if (bStop)
        return;
    for (;;) {
        if (!waitForTurn())
            return;
        // Taken before the request, so the next interval counts from the start of this pass,
        // however long the answer takes.
        const QDateTime now = step_clock()->now();
        const int interval = s.fixedIntervalSecs > 0 ? s.fixedIntervalSecs : list_refresh_interval_secs();
        if (today_pass_due(s, g_nCurrentViewID.load(), lastFetch.secsTo(now), interval)) {
            const bool online = list_connection_open();
            const int rc = online ? requestToday() : 0;
            const TodayOutcome outcome = today_outcome(s, online, rc);
            if (outcome.stamp)
                lastFetch = now;
            if (online && rc < 0)
                qDebug("%s::run() request failed: %d", s.todayThreadName, rc);
            if (outcome.announce) {
                emit updateView();
                log_pass(s.todayDebugLine, s.todayThreadName);
            }
        }
        if (bStop)
            return;
    }
}

ListHisThread::ListHisThread(ListFamily &family, QObject *parent)
    : ListWorkerThread(family, family.spec().hisThreadName, parent)
{
}

void ListHisThread::setSid(const QString &code)
{
    std::lock_guard<std::mutex> lock(m_sidMutex);
    m_sid = code;
}

QString ListHisThread::sid() const
{
    // The copy is made under the lock, so the request runs without holding it and setSid need not
    // wait for the network.
    std::lock_guard<std::mutex> lock(m_sidMutex);
    return m_sid;
}

bool ListHisThread::waitForWake()
{
    if (bWake.exchange(false))
        return true;
    const int stepMs = m_family.spec().stepMs;
    for (;;) {
        step_clock()->sleep_ms(stepMs);
        if (bWake.load()) {
            const bool stopped = bStop.load();
            bWake = false;
            return !stopped;
        }
        if (bStop)
            return false;
    }
}

void ListHisThread::work()
{
    const ListFamilySpec &s = m_family.spec();
    if (bStop)
        return;
    for (;;) {
        if (!waitForWake())
            return;
        // The wake is already spent here, so one that comes while another view is current is
        // dropped, not kept for later.
        if (!list_view_current(s, g_nCurrentViewID.load()))
            continue;
        if (list_connection_open())
            requestHis(sid());
        // Sent whether or not a request went out or succeeded; its result is not looked at.
        emit updateView_HIS();
        log_pass(s.hisDebugLine, s.hisThreadName);
        if (bStop)
            return;
    }
}
