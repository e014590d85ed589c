// A scripted server for the list families: a request function that records what it was sent
// and answers from what the test set, a stand-in open connection, and record builders.
#pragma once
#include "list_family.h"
#include "records/jiangenzhengfang.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

struct SentRequest {
    int32_t code;
    QByteArray request;
    qint64 at_ms;  // step clock time when it was sent
};

class ScriptedServer {
public:
    ScriptedServer();   // installs itself as the request path and opens the connection
    ~ScriptedServer();  // restores net_ctl and closes the connection

    // The answer for a code: bytes copied to the answer buffer (at most its capacity) and the
    // result returned. A code without an answer fails with -9.
    void answer(int32_t code, const QByteArray &bytes, int rc = 0);
    // While set, a request of this code waits for release() before it answers.
    void holdCode(int32_t code) { m_hold = code; }
    void release();

    QList<SentRequest> sent() const;
    int count(int32_t code) const;
    void setOnline(bool online);

private:
    static int dispatch(int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len);
    int handle(int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len);

    mutable std::mutex m_mutex;
    QHash<int32_t, QPair<QByteArray, int>> m_answers;
    QList<SentRequest> m_sent;
    std::atomic<int32_t> m_hold{0};
    // The gate of held requests: standard primitives, which ThreadSanitizer sees through.
    std::mutex m_gateMutex;
    std::condition_variable m_gateOpened;
    int m_gatePasses = 0;
};

// Counts a signal of a worker thread's object in the test's thread (queued, so the count is
// only touched here; a QSignalSpy would count in the emitting thread).
class SignalCounter : public QObject {
public:
    template <class Sender, class Signal> SignalCounter(Sender *sender, Signal signal)
    {
        connect(sender, signal, this, [this] { ++m_count; }, Qt::QueuedConnection);
    }
    int count() const { return m_count; }
    // Processes events until the count reaches n; false after timeout_ms.
    bool waitFor(int n, int timeout_ms = 30000);
    // Waits for one more signal.
    bool wait(int timeout_ms = 30000) { return waitFor(m_count + 1, timeout_ms); }

private:
    int m_count = 0;
};

// A history of `days` filled days, newest first: day i has date firstDate - i (as a number,
// good enough for tests), levels derived from base.
JIANGENZHENGFANG_HIS_DATA make_his(const char *key, int days, int32_t firstDate, float base = 400.0f);
// A today record.
JIANGENZHENGFANG_DATA make_today(const char *key, float price, float pho1, int32_t step, int32_t date);
QByteArray bytes_of_table(const std::vector<JIANGENZHENGFANG_DATA> &records);  // padded to 7000
template <class T> QByteArray bytes_of(const T &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}
