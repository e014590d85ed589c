/*
 * Waits in a loop for a wake or the next interval, requests the record of the chosen code if its
 * view is on screen, and signals the page. One mutex guards the code, the record and the code it
 * belongs to; stopping and waking go through atomics.
 */
#include "infoall_thread.h"

#include "ctl_codes.h"
#include "list_family.h"
#include "list_threads.h"
#include "step_clock.h"
#include "view_ids.h"

#include <QDebug>
#include <cstring>

namespace {
constexpr int WAIT_STEPS = 1000;
constexpr int STEP_MS = 100;
}  // namespace

infoallThread::infoallThread(QObject *parent) : JoinableThread(parent)
{
    // Until the first answer, info() returns an all-zero record instead of undefined bytes.
    std::memset(&m_info, 0, sizeof m_info);
    setObjectName(QStringLiteral("infoallThread"));
}

void infoallThread::setSid(const QString &sid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strSid = sid;
}

QString infoallThread::sid() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strSid;
}

INFOALL_DATA infoallThread::info() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_info;
}

QString infoallThread::infoSid() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_infoSid;
}

int32_t infoallThread::requestValue(const QString &sid)
{
    bool ok = false;
    // Text that is empty, not decimal or too large for an int fails here and becomes 0.
    const int32_t v = sid.toInt(&ok, 10);
    return ok ? v : 0;
}

bool infoallThread::waitForTurn()
{
    // The second look at bStop catches a stop that came during the wait.
    return wait_steps(bWake, bStop, WAIT_STEPS, STEP_MS) && !bStop.load();
}

void infoallThread::work()
{
    step_clock()->sleep_ms(1);
    while (!bStop.load()) {
        if (!waitForTurn())
            break;
        const int32_t view = g_nCurrentViewID.load();
        if (view < VIEW_INFOALL || view > VIEW_INFOALL_LAST)
            continue;
        if (list_connection_open() && view == VIEW_INFOALL) {
            // Copied once, so the stored m_infoSid matches the request even if setSid() runs
            // meanwhile.
            const QString code = sid();
            const int32_t body = requestValue(code);
            INFOALL_DATA answer;
            std::memset(&answer, 0, sizeof answer);
            const int rc = list_request(CTL_INFOALL, &body, sizeof body, &answer, INFOALL_BYTES);
            if (rc < 0) {
                qDebug("infoallThread::run() request failed: %d", rc);
                // A failed request keeps the old record and sends no signal.
                continue;
            }
            // Taken only after the request, so readers never wait for it, and released before
            // updateView, whose slots may call info().
            std::lock_guard<std::mutex> lock(m_mutex);
            m_info = answer;
            m_infoSid = code;
        }
        qDebug("infoallThread :: *****");
        emit updateView();
        qDebug("infoallThread :: ++++++++++++++++++++++++++++++");
    }
}
