/*
 * Runs the refresh loop of a fractal view. work() waits in waitForTurn(), goes on only while its
 * own page is shown and a connection is open, then builds the entries, exchanges them and signals
 * the view. Other threads change the codes under m_sidMutex and steer the loop through atomic
 * flags. The codes are copied out before a request is built, so that lock is not held during an
 * exchange.
 */
#include "fenxing_thread.h"

#include "ctl_codes.h"
#include "fenxing_feed.h"
#include "globals.h"
#include "list_family.h"
#include "step_clock.h"
#include "view_ids.h"

#include <QDebug>
#include <QElapsedTimer>
#include <cstring>

namespace {

const char *const k_index_codes[ZONGHE_CODES_MAX] = {"999999", "399300", "399001", "399006", "399005",
                                                     "399905", "510050", "510300", "510500"};

}  // namespace

FenXingThread::FenXingThread(QObject *parent)
    : JoinableThread(parent), m_strSid(QStringLiteral("0")),
      m_strSids{QStringLiteral("999999"), QStringLiteral("399300")}, m_pRecvBuf(size_t(ZONGHE_ANSWER_BYTES), 0)
{
    setObjectName(QStringLiteral("FenXingThread"));
}

FenXingThread::~FenXingThread()
{
    // The thread must have ended before this body does, because work() uses members that are
    // destroyed right after it.
    stop();
    join();
}

void FenXingThread::setIndexMode()
{
    std::lock_guard<std::mutex> lock(m_sidMutex);
    m_strSids.clear();
    for (const char *code : k_index_codes)
        m_strSids << QString::fromLatin1(code);
    m_nIndexMode = 1;
}

void FenXingThread::setSids(const QString &first, const QString &second)
{
    std::lock_guard<std::mutex> lock(m_sidMutex);
    // Both elements exist at any time: the constructor puts in two codes and setIndexMode() nine.
    m_strSids[0] = first;
    m_strSids[1] = second;
}

void FenXingThread::setSid(const QString &code)
{
    std::lock_guard<std::mutex> lock(m_sidMutex);
    m_strSid = code;
}

QStringList FenXingThread::sids() const
{
    std::lock_guard<std::mutex> lock(m_sidMutex);
    return m_strSids;
}

QString FenXingThread::sid() const
{
    std::lock_guard<std::mutex> lock(m_sidMutex);
    return m_strSid;
}

bool FenXingThread::waitForTurn()
{
    // A wake that came during the last exchange is still set and skips the wait. Otherwise a
    // setting of 300 means about 3 seconds, slept in 10 ms steps so that a stop or wake is noticed
    // within about one step.
    if (g_update_time_fenxing > 0 && !m_bWake.load()) {
        for (int steps = 0; steps < g_update_time_fenxing; ++steps) {
            step_clock()->sleep_ms(STEP_MS);
            if (m_bStop.load())
                return false;
            if (m_bWake.load())
                break;
        }
    }
    // Cleared before the pass, not after it, so a wake during the exchange earns another pass.
    // Several wakes before this point merge into one.
    m_bWake = false;
    return !m_bStop.load();
}

void FenXingThread::work()
{
    while (!m_bStop.load() && waitForTurn()) {
        const int32_t view = g_nCurrentViewID.load();
        const int32_t own = m_nIndexMode.load() ? VIEW_INDEX : VIEW_CHART;
        if (view != own || !list_connection_open())
            continue;
        QElapsedTimer t;
        t.start();
        // The result is not looked at: the view is signalled after a failed request too and then
        // repaints from unchanged caches.
        FenXingData_recv_zonghe();
        qDebug() << "QTime.currentTime =" << t.elapsed() << "ms   FenXingData_recv_zonghe-----------------------";
        emit updateView();
    }
}

int FenXingThread::exchange(int32_t code, const std::vector<ZONGHE_ENTRY> &entries, int entryBytes, int itemBytes)
{
    std::vector<char> request(entries.size() * size_t(entryBytes));
    // Packs the entries entryBytes apart; a size below sizeof(ZONGHE_ENTRY) sends only the leading
    // fields of each.
    for (size_t i = 0; i < entries.size(); ++i)
        std::memcpy(request.data() + i * size_t(entryBytes), &entries[i], size_t(entryBytes));
    // The walk below is given the full buffer size, not a received length, so remains of an
    // earlier answer could be read as items. Zeros read as a head without items.
    std::memset(m_pRecvBuf.data(), 0, m_pRecvBuf.size());
    const int rc = list_request(code, request.data(), int32_t(request.size()), m_pRecvBuf.data(), ZONGHE_ANSWER_BYTES);
    if (rc != 0) {
        qDebug() << "FenXingThread::exchange()" << code << "is err" << rc;
        return rc;
    }
    store_zonghe_answer(entries.data(), int(entries.size()), m_pRecvBuf.data(), ZONGHE_ANSWER_BYTES, itemBytes);
    return 0;
}

int FenXingThread::FenXingData_recv_zonghe()
{
    const bool chartPage = g_nCurrentViewID.load() == VIEW_CHART;
    // Empty codes are left out, so item i of the answer belongs to entries[i], not necessarily to
    // the i-th code of the list.
    std::vector<ZONGHE_ENTRY> entries;
    for (const QString &code : sids())
        if (!code.isEmpty() && int(entries.size()) < ZONGHE_CODES_MAX)
            entries.push_back(zonghe_entry(code, chartPage));
    return exchange(CTL_FENXING_ZONGHE, entries, int(sizeof(ZONGHE_ENTRY)), int(sizeof(ZONGHE_ITEM)));
}

int FenXingThread::FenXingData_recv_zonghe2()
{
    std::vector<ZONGHE_ENTRY> entries;
    for (const QString &code : sids())
        if (!code.isEmpty() && int(entries.size()) < ZONGHE_CODES_MAX)
            entries.push_back(zonghe_entry(code, true));
    return exchange(CTL_FENXING_ZONGHE2, entries, ZONGHE2_ENTRY_BYTES, ZONGHE2_ITEM_BYTES);
}

int FenXingThread::FenXingData_recv_zonghe_one(const QString &code)
{
    return exchange(CTL_FENXING_ZONGHE2, {zonghe_entry(code, true)}, ZONGHE2_ENTRY_BYTES, ZONGHE2_ITEM_BYTES);
}
