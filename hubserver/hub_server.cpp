#include "hub_server.h"

#include "ctl_codes.h"
#include "hub_clock.h"
#include "hub_handler.h"

#include <QContiguousCache>
#include <QDebug>
#include <QFile>
#include <cstring>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> g_delay_ms{0};
std::atomic<bool> g_short{false};
std::atomic<bool> g_garble{false};
std::atomic<bool> g_oversize{false};
std::atomic<bool> g_refuse{false};

// Limits that keep one client from holding the server ([server] settings, read at start).
std::atomic<int> g_send_wait_ms{5000};    // a client that has not taken a whole frame by then is dropped
std::atomic<int> g_idle_ms{600000};       // a client that begins no request for this long is dropped
std::atomic<int> g_frame_ms{5000};        // a request that has begun must be whole within this
std::atomic<int> g_max_connections{512};  // past it a newcomer takes the place of a link that may give way
std::atomic<int> g_half_request_ms{1000};  // the grace of partial requests (link_policy.h)

// Each link's send buffer. The kernel doubles the value for its bookkeeping, so a link's send
// queue holds at most 512 KiB; the rest of an answer the client does not take stays with the
// server, inside the answer budget.
constexpr int kSendBufferBytes = 256 << 10;

using Clock = HubClock;

// The grace of partial requests as the link policy takes it.
int64_t grace_us() { return int64_t(g_half_request_ms.load()) * 1000; }

// Answers being built, sent or still queued in the kernel take room from one budget
// ([server] answer_budget_kib), so clients that ask for large answers and read none of them
// cannot grow the server: a request waits for room (at most frame_ms, then it fails), and a
// client that does not take its answer within send_wait_ms is dropped.
class AnswerRoom {
public:
    void set_limit(int64_t bytes) { m_limit = bytes; }

    // Takes room for bytes (all of it for more than all); returns what was taken, or -1 when
    // none came by the deadline.
    int64_t take(int64_t bytes, Clock::time_point deadline)
    {
        std::unique_lock<std::mutex> lk(m_mutex);
        bytes = std::min(bytes, m_limit);
        if (!m_freed.wait_until(lk, deadline, [&] { return m_used + bytes <= m_limit; }))
            return -1;
        m_used += bytes;
        return bytes;
    }
    void give_back(int64_t bytes)
    {
        if (bytes <= 0)
            return;
        {
            std::lock_guard<std::mutex> lk(m_mutex);
            m_used -= bytes;
        }
        m_freed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    int64_t m_limit = int64_t(128) << 20;
    int64_t m_used = 0;
};

AnswerRoom g_answer_room;

// The most a handler may build for a request: what the code's answer can hold, or the
// capacity for codes outside the table.
int64_t answer_bound(const wire::RequestHeader &rh)
{
    const CtlInfo *info = ctl_info(rh.code);
    return info ? int64_t(info->answer_len) : int64_t(std::min(rh.capacity, wire::kMaxAnswerBytes));
}

std::mutex g_sessions_mutex;
std::vector<std::shared_ptr<HubSession>> g_sessions;
int g_next_session = 1;

// The codes of the last requests ([server] logged_requests), for the log command: a server that
// runs for days keeps no more of them than a test reads.
std::mutex g_log_mutex;
QContiguousCache<int32_t> g_log(4096);
FILE *g_log_file = nullptr;

void log_request(int32_t code, uint32_t length)
{
    std::lock_guard<std::mutex> lk(g_log_mutex);
    g_log.append(code);
    if (g_log_file) {
        std::fprintf(g_log_file, "%d %u\n", code, length);
        std::fflush(g_log_file);
    }
}

enum class Got { Whole, Ended, Late };

// Reads len bytes by the deadline.
Got recv_by(int fd, void *buf, size_t len, Clock::time_point deadline)
{
    auto *p = static_cast<char *>(buf);
    while (len > 0) {
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, ms_until(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return Got::Late;
        if (ready < 0)
            return Got::Ended;
        ssize_t n = recv(fd, p, len, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return Got::Ended;
        p += n;
        len -= size_t(n);
    }
    return Got::Whole;
}

// Bytes of the link's send queue the client has not taken yet.
int64_t unsent(int fd)
{
    int n = 0;
    return ioctl(fd, SIOCOUTQ, &n) == 0 ? n : 0;
}

// Waits for the first byte of the next request within the idle time and marks the link busy.
// Meanwhile what the kernel still holds of the answers (*queued, counted in the budget) goes
// back to the budget as the client takes it; a client that has not taken it within
// send_wait_ms is dropped. False when the link is to end.
bool await_request(HubSession &session, int64_t *queued)
{
    const int fd = session.fd();
    const Clock::time_point idle_end = after_ms(g_idle_ms.load());
    const Clock::time_point take_end = after_ms(g_send_wait_ms.load());
    int step_ms = 1;
    for (;;) {
        const int wait_ms = *queued > 0 ? std::min(ms_until(idle_end), step_ms) : ms_until(idle_end);
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, wait_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        if (*queued > 0) {
            const int64_t left = std::min(*queued, unsent(fd));
            g_answer_room.give_back(*queued - left);
            *queued = left;
            if (left > 0 && ready == 0 && Clock::now() >= take_end) {
                qWarning("hubserver::await_request session %d does not take its answer, dropped", session.id());
                return false;
            }
            step_ms = std::min(step_ms * 2, 100);
        }
        if (ready > 0)
            return session.begin_request();
        if (Clock::now() >= idle_end)
            return false;
    }
}

// Reads one request once its first byte has come: the rest of its header and its body (at
// most wire::kMaxRequestBytes, as the header announces) within frame_ms. False when the link
// is to end.
bool recv_request(HubSession &session, wire::RequestHeader *rh, QByteArray *body)
{
    uint8_t raw[wire::kHeaderBytes];
    const Clock::time_point deadline = after_ms(g_frame_ms.load());
    Got got = recv_by(session.fd(), raw, sizeof raw, deadline);
    if (got == Got::Whole) {
        if (!wire::decode(raw, rh)) {
            qWarning("hubserver::recv_request malformed or oversized request header, session %d",
                     session.id());
            return false;
        }
        body->resize(int(rh->length));
        got = recv_by(session.fd(), body->data(), size_t(body->size()), deadline);
    }
    if (got == Got::Late)
        qWarning("hubserver::recv_request request not whole within %d ms, session %d dropped",
                 g_frame_ms.load(), session.id());
    return got == Got::Whole;
}

// Waits out the answer delay in short steps, so a dropped link ends the wait early.
void answer_delay(HubSession &session)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_delay_ms.load());
    while (std::chrono::steady_clock::now() < until) {
        if (session.dropped())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

HubAnswer dispatch(HubSession &session, const HubRequest &request)
{
    HubHandler handler = hub_find_handler(request.code);
    if (!handler)
        return HubAnswer::fail(wire::STATUS_UNKNOWN_CODE);
    HubAnswer answer = handler(session, request);
    if (answer.status == wire::STATUS_OK && answer.data.size() > request.capacity)
        return HubAnswer::fail(wire::STATUS_CAPACITY);
    if (answer.status != wire::STATUS_OK)
        answer.data.clear();
    return answer;
}

// Sends the answer, bent by the fault switches; false when the link is to end.
bool send_answer(HubSession &session, const wire::RequestHeader &rh, const HubAnswer &answer)
{
    // Idle from here on, once the answer is handed over: before the client can ask again.
    session.set_idle_since(hub_now_us());
    wire::ServerHeader h;
    h.type = wire::FRAME_ANSWER;
    h.seq = rh.seq;
    h.status = answer.status;
    h.length = uint32_t(answer.data.size());
    // The bent answers leave the stream out of step, so each of them ends the link.
    if (g_oversize.load()) {
        h.status = wire::STATUS_OK;
        h.length = rh.capacity + 16;
        session.send_frame(h, nullptr, 0, true);
        return false;
    }
    if (g_garble.load()) {
        h.type = 0x7777;
        session.send_frame(h, nullptr, 0, true);
        return false;
    }
    if (g_short.load()) {
        session.send_frame(h, answer.data.constData(), size_t(answer.data.size()) / 2, true);
        return false;
    }
    return session.send_frame(h, answer.data.constData(), size_t(answer.data.size()));
}

// Answers one request, its room taken from the budget; *queued is what the kernel still holds
// of the answers, room the budget keeps until the client takes it. False when the link is to end.
bool answer_request(HubSession &session, const wire::RequestHeader &rh, const HubRequest &request,
                    int64_t *queued)
{
    int64_t room = g_answer_room.take(answer_bound(rh), after_ms(g_frame_ms.load()));
    if (room < 0) {
        qWarning("hubserver::answer_request no room for an answer, session %d", session.id());
        return send_answer(session, rh, HubAnswer::fail());
    }
    const HubAnswer answer = dispatch(session, request);
    // Only what was built stays taken while it is sent.
    const int64_t built = std::min<int64_t>(room, answer.data.size());
    g_answer_room.give_back(room - built);
    room = built;
    const bool alive = send_answer(session, rh, answer);
    const int64_t held = room + *queued;
    *queued = alive ? std::min(held, unsent(session.fd())) : 0;
    g_answer_room.give_back(held - *queued);
    return alive;
}

void serve_session(std::shared_ptr<HubSession> session)
{
    wire::ServerHeader hello;
    hello.type = wire::FRAME_HELLO;
    bool alive = session->send_frame(hello, nullptr, 0);
    int64_t queued = 0;
    while (alive && await_request(*session, &queued)) {
        wire::RequestHeader rh;
        HubRequest request;
        if (!recv_request(*session, &rh, &request.data) || !session->request_whole())
            break;
        request.code = rh.code;
        request.capacity = int32_t(rh.capacity);
        log_request(rh.code, rh.length);
        if (g_delay_ms.load() > 0)
            answer_delay(*session);
        alive = answer_request(*session, rh, request, &queued);
        session->end_request();
    }
    g_answer_room.give_back(queued);
    session->close_fd();
    std::lock_guard<std::mutex> lk(g_sessions_mutex);
    g_sessions.erase(std::remove(g_sessions.begin(), g_sessions.end(), session), g_sessions.end());
}

// The table the link policy decides over, one row per link of the list.
QVector<LinkState> link_table(const std::vector<std::shared_ptr<HubSession>> &sessions)
{
    const int64_t now = hub_now_us();
    QVector<LinkState> table;
    table.reserve(int(sessions.size()));
    for (const auto &s : sessions)
        table.append(s->link_state(now));
    return table;
}

// At the cap: ends the first link the policy lets give way and takes it off the list (the
// caller holds the list's lock); false when none may. A link whose next request has just
// arrived is passed over for the next one.
bool make_room()
{
    const int64_t grace = grace_us();
    const QVector<LinkState> table = link_table(g_sessions);
    for (int i : links_to_give_way(table, grace)) {
        HubSession &s = *g_sessions[size_t(i)];
        if (s.evict(holds_up(table[i], grace))) {
            qWarning("hubserver::make_room at the cap of %d links, session %d, idle %lld ms, partial %lld ms, %s, ended",
                     g_max_connections.load(), s.id(), static_cast<long long>(table[i].idle_us / 1000),
                     static_cast<long long>(table[i].partial_us / 1000),
                     links_with_place(table, grace)[i] ? "with a place" : "without a place");
            g_sessions.erase(g_sessions.begin() + i);
            return true;
        }
    }
    return false;
}

void accept_loop(int listen_fd)
{
    for (;;) {
        int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE)
                continue;
            qWarning("hubserver::accept_loop accept failed: %s", strerror(errno));
            return;
        }
        if (g_refuse.load()) {
            close(fd);
            continue;
        }
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
        std::shared_ptr<HubSession> session;
        {
            std::lock_guard<std::mutex> lk(g_sessions_mutex);
            if (int(g_sessions.size()) < g_max_connections.load() || make_room()) {
                session = std::make_shared<HubSession>(g_next_session++, fd, g_send_wait_ms.load());
                g_sessions.push_back(session);
            }
        }
        if (!session) {
            qWarning("hubserver::accept_loop none of %d links may give way, refused", g_max_connections.load());
            close(fd);
            continue;
        }
        std::thread(serve_session, session).detach();
    }
}

}  // namespace

void hub_for_each_session(const std::function<void(HubSession &)> &fn)
{
    // A copy of the list, so fn may write to a session (a bounded wait) without holding up
    // new connections, other sessions or the commands.
    std::vector<std::shared_ptr<HubSession>> sessions;
    {
        std::lock_guard<std::mutex> lk(g_sessions_mutex);
        sessions = g_sessions;
    }
    for (auto &s : sessions)
        fn(*s);
}

bool hub_send_elsewhere(HubSession &session)
{
    return session.send_notice(wire::NOTICE_LOGGED_IN_ELSEWHERE);
}

void hub_send_elsewhere_all()
{
    hub_for_each_session([](HubSession &s) { hub_send_elsewhere(s); });
}

bool hub_link_has_place(const HubSession &session)
{
    std::vector<std::shared_ptr<HubSession>> sessions;
    {
        std::lock_guard<std::mutex> lk(g_sessions_mutex);
        sessions = g_sessions;
    }
    const QVector<bool> place = links_with_place(link_table(sessions), grace_us());
    for (size_t i = 0; i < sessions.size(); ++i)
        if (sessions[i].get() == &session)
            return place[int(i)];
    return false;
}


int hub_start(int port, QString *error)
{
    g_send_wait_ms.store(std::max(1, hub_setting(QStringLiteral("server/send_wait_ms"), g_send_wait_ms.load()).toInt()));
    g_idle_ms.store(std::max(1, hub_setting(QStringLiteral("server/idle_ms"), g_idle_ms.load()).toInt()));
    g_frame_ms.store(std::max(1, hub_setting(QStringLiteral("server/frame_ms"), g_frame_ms.load()).toInt()));
    g_max_connections.store(std::max(1, hub_setting(QStringLiteral("server/max_connections"), g_max_connections.load()).toInt()));
    g_half_request_ms.store(std::max(0, hub_setting(QStringLiteral("server/half_request_ms"), g_half_request_ms.load()).toInt()));
    g_answer_room.set_limit(int64_t(std::max(1, hub_setting(QStringLiteral("server/answer_budget_kib"), 128 << 10).toInt())) << 10);
    {
        std::lock_guard<std::mutex> lk(g_log_mutex);
        g_log.setCapacity(std::max(1, hub_setting(QStringLiteral("server/logged_requests"), g_log.capacity()).toInt()));
    }
    // Freed answers go back to the system at once instead of staying in the threads' heaps.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        return -1;
    }
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(fd, SOMAXCONN) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        close(fd);
        return -1;
    }
    std::thread(accept_loop, fd).detach();
    return ntohs(addr.sin_port);
}

bool hub_open_log_file(const QString &path)
{
    std::lock_guard<std::mutex> lk(g_log_mutex);
    g_log_file = std::fopen(QFile::encodeName(path).constData(), "a");
    return g_log_file != nullptr;
}

std::vector<int32_t> hub_request_log()
{
    std::lock_guard<std::mutex> lk(g_log_mutex);
    std::vector<int32_t> codes;
    codes.reserve(size_t(g_log.count()));
    for (int i = g_log.firstIndex(); i <= g_log.lastIndex(); ++i)
        codes.push_back(g_log.at(i));
    return codes;
}

void hub_set_delay_ms(int ms) { g_delay_ms.store(std::max(0, ms)); }
void hub_set_short(bool on) { g_short.store(on); }
void hub_set_garble(bool on) { g_garble.store(on); }
void hub_set_oversize(bool on) { g_oversize.store(on); }
void hub_set_refuse(bool on) { g_refuse.store(on); }

void hub_drop_all()
{
    hub_for_each_session([](HubSession &s) { s.drop(); });
}

bool hub_settle(int ms)
{
    const Clock::time_point deadline = after_ms(ms);
    for (;;) {
        int busy = 0;
        hub_for_each_session([&](HubSession &s) { busy += s.busy() ? 1 : 0; });
        if (busy == 0)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
