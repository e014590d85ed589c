/*
 * Stands in for the network under the list code: while a ScriptedServer lives, requests go through
 * a static function to that object, which records them, may hold them at a gate, and copies out
 * the answer set for their code. One mutex guards answers and records, another the gate, so a test
 * can inspect and change the script while a worker waits. The builders make zero-filled records to
 * serve as answers, and SignalCounter runs the test's event loop until workers have reported.
 */
#include "list_fixture.h"

#include "globals.h"
#include "step_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstring>

namespace {
ScriptedServer *g_server = nullptr;
ClientHandle g_fake_handle{};  // never reaches the library: requests go to the script
}

// The script is in place before the handle makes the connection look open. The destructor undoes
// this in reverse order.
ScriptedServer::ScriptedServer()
{
    g_server = this;
    set_list_request(&ScriptedServer::dispatch);
    g_pclient_handle = &g_fake_handle;
}

ScriptedServer::~ScriptedServer()
{
    g_pclient_handle = nullptr;
    set_list_request(nullptr);
    g_server = nullptr;
}

// Static because the request path takes a plain function. It finds the object through g_server, so
// one server can be active at a time.
int ScriptedServer::dispatch(int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len)
{
    return g_server ? g_server->handle(code, in, in_len, out, out_len) : -1000;
}

void ScriptedServer::answer(int32_t code, const QByteArray &bytes, int rc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[code] = qMakePair(bytes, rc);
}

QList<SentRequest> ScriptedServer::sent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

int ScriptedServer::count(int32_t code) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const SentRequest &r : m_sent)
        n += r.code == code;
    return n;
}

// Passes are counted, so a release that comes before the request is not lost, and each one lets a
// single request through.
void ScriptedServer::release()
{
    std::lock_guard<std::mutex> gate(m_gateMutex);
    ++m_gatePasses;
    m_gateOpened.notify_all();
}

void ScriptedServer::setOnline(bool online) { g_pclient_handle = online ? &g_fake_handle : nullptr; }

// The request is recorded before the gate, so a test can see it while it is held. The answer is
// looked up after the gate, so one set in the meantime is used.
int ScriptedServer::handle(int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.append({code, QByteArray(static_cast<const char *>(in), in_len), step_clock()->now_ms()});
    }
    if (m_hold.load() == code) {
        std::unique_lock<std::mutex> gate(m_gateMutex);
        m_gateOpened.wait(gate, [this] { return m_gatePasses > 0; });
        --m_gatePasses;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_answers.constFind(code);
    if (it == m_answers.constEnd())
        return -9;
    const QByteArray &bytes = it->first;
    // Copies the shorter of the two lengths and leaves the rest of the buffer untouched. This
    // happens even when the result is an error.
    memcpy(out, bytes.constData(), size_t(qMin(out_len, bytes.size())));
    return it->second;
}

JIANGENZHENGFANG_HIS_DATA make_his(const char *key, int days, int32_t firstDate, float base)
{
    JIANGENZHENGFANG_HIS_DATA h;
    memset(&h, 0, sizeof h);
    strncpy(h.code, key, sizeof h.code - 1);
    for (int i = 0; i < days && i < LIST_HIS_DAYS; ++i) {
        JIANGENZHENGFANG_HIS_DAY &d = h.days[i];
        d.price = base / 40 + i * 0.01f;
        d.phi1 = base + i;
        d.pho1 = base + 1 + i;
        d.phi2 = d.pho2 = d.phi3 = d.pho3 = d.phi4 = d.pho4 = d.phi5 = d.pho5 = base + 2;
        d.high = d.price + 1;
        d.low = d.price - 1;
        d.date = firstDate - i;
        d.step = 3;
    }
    return h;
}

JIANGENZHENGFANG_DATA make_today(const char *key, float price, float pho1, int32_t step, int32_t date)
{
    JIANGENZHENGFANG_DATA r;
    memset(&r, 0, sizeof r);
    strncpy(r.code, key, sizeof r.code - 1);
    r.day.price = price;
    r.day.pho1 = pho1;
    r.day.phi1 = pho1 - 1;
    r.day.high = price + 1;
    r.day.low = price - 1;
    r.day.step = step;
    r.day.date = date;
    return r;
}

// The records must fit into the fixed table size, as the copy does not check it.
QByteArray bytes_of_table(const std::vector<JIANGENZHENGFANG_DATA> &records)
{
    QByteArray bytes(JIANGENZHENGFANG_TODAY_BYTES, '\0');
    if (!records.empty())
        memcpy(bytes.data(), records.data(), records.size() * sizeof(JIANGENZHENGFANG_DATA));
    return bytes;
}

// Queued signals are delivered just while this thread processes events, so sleeping alone would
// never raise the count. A count already reached returns at once.
bool SignalCounter::waitFor(int n, int timeout_ms)
{
    QElapsedTimer t;
    t.start();
    while (m_count < n) {
        if (t.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
