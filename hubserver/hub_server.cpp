#include "hub_server.h"

#include "hub_handler.h"

#include <QDebug>
#include <QFile>
#include <cstring>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> g_delay_ms{0};
std::atomic<bool> g_short{false};
std::atomic<bool> g_garble{false};
std::atomic<bool> g_oversize{false};
std::atomic<bool> g_refuse{false};

// Limits that keep one client from holding the server ([server] settings, read at start).
std::atomic<int> g_send_wait_ms{5000};    // a client that reads nothing for this long is dropped
std::atomic<int> g_idle_ms{600000};       // a client that sends nothing for this long is dropped
std::atomic<int> g_max_connections{64};   // further connections are closed at once
constexpr uint32_t kBodyStep = 64 * 1024;  // a request body grows by what arrives, at least this

std::mutex g_sessions_mutex;
std::vector<std::shared_ptr<HubSession>> g_sessions;
int g_next_session = 1;

std::mutex g_log_mutex;
std::vector<int32_t> g_log;
FILE *g_log_file = nullptr;

void log_request(int32_t code, uint32_t length)
{
    std::lock_guard<std::mutex> lk(g_log_mutex);
    g_log.push_back(code);
    if (g_log_file) {
        std::fprintf(g_log_file, "%d %u\n", code, length);
        std::fflush(g_log_file);
    }
}

// Reads len bytes; false on end of link, error or when the client stays silent past the idle
// time-out.
bool recv_all(int fd, void *buf, size_t len)
{
    auto *p = static_cast<char *>(buf);
    while (len > 0) {
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, g_idle_ms.load());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t n = recv(fd, p, len, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return false;
        p += n;
        len -= size_t(n);
    }
    return true;
}

// Reads a request body of the announced length into out, which grows with the bytes that
// really arrive (at most twice them), never by the announcement alone.
bool recv_body(int fd, QByteArray *out, uint32_t length)
{
    uint32_t done = 0;
    while (done < length) {
        const uint32_t size = std::min(length, std::max(kBodyStep, done * 2));
        out->resize(int(size));
        if (!recv_all(fd, out->data() + done, size - done))
            return false;
        done = size;
    }
    return true;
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

void serve_session(std::shared_ptr<HubSession> session)
{
    wire::ServerHeader hello;
    hello.type = wire::FRAME_HELLO;
    bool alive = session->send_frame(hello, nullptr, 0);
    while (alive) {
        uint8_t raw[wire::kHeaderBytes];
        wire::RequestHeader rh;
        if (!recv_all(session->fd(), raw, sizeof raw))
            break;
        if (!wire::decode(raw, &rh)) {
            qWarning("hubserver::serve_session malformed request header, session %d",
                     session->id());
            break;
        }
        HubRequest request;
        request.code = rh.code;
        request.capacity = int32_t(rh.capacity);
        if (!recv_body(session->fd(), &request.data, rh.length))
            break;
        log_request(rh.code, rh.length);
        if (g_delay_ms.load() > 0)
            answer_delay(*session);
        alive = send_answer(*session, rh, dispatch(*session, request));
    }
    session->close_fd();
    std::lock_guard<std::mutex> lk(g_sessions_mutex);
    g_sessions.erase(std::remove(g_sessions.begin(), g_sessions.end(), session), g_sessions.end());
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
        std::shared_ptr<HubSession> session;
        {
            std::lock_guard<std::mutex> lk(g_sessions_mutex);
            if (int(g_sessions.size()) < g_max_connections.load()) {
                session = std::make_shared<HubSession>(g_next_session++, fd);
                g_sessions.push_back(session);
            }
        }
        if (!session) {
            qWarning("hubserver::accept_loop connection limit reached, refused");
            close(fd);
            continue;
        }
        std::thread(serve_session, session).detach();
    }
}

}  // namespace

void HubSession::set_user(const QString &user)
{
    std::lock_guard<std::mutex> lk(m_user_mutex);
    m_user = user;
}

QString HubSession::user() const
{
    std::lock_guard<std::mutex> lk(m_user_mutex);
    return m_user;
}

bool HubSession::send_frame(const wire::ServerHeader &header, const char *data, size_t len,
                            bool close_after)
{
    uint8_t raw[wire::kHeaderBytes];
    wire::encode(header, raw);
    iovec iov[2] = {{raw, sizeof raw}, {const_cast<char *>(data), len}};
    std::lock_guard<std::mutex> lk(m_write);
    const int fd = this->fd();
    if (fd < 0)
        return false;
    iovec *v = iov;
    int count = len > 0 ? 2 : 1;
    while (count > 0) {
        msghdr msg{};
        msg.msg_iov = v;
        msg.msg_iovlen = size_t(count);
        ssize_t n = sendmsg(fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The client's buffers are full: it gets a bounded time to read, then it is dropped.
            pollfd pfd{fd, POLLOUT, 0};
            const int ready = poll(&pfd, 1, g_send_wait_ms.load());
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0) {
                qWarning("hubserver::HubSession::send_frame session %d reads nothing, dropped", m_id);
                m_dropped.store(true);
                shutdown(fd, SHUT_RDWR);
                return false;
            }
            continue;
        }
        if (n < 0)
            return false;
        size_t left = size_t(n);
        while (count > 0 && left >= v->iov_len) {
            left -= v->iov_len;
            ++v;
            --count;
        }
        if (count > 0) {
            v->iov_base = static_cast<char *>(v->iov_base) + left;
            v->iov_len -= left;
        }
    }
    if (close_after)
        shutdown(fd, SHUT_RDWR);
    return true;
}

bool HubSession::send_notice(int32_t kind)
{
    wire::ServerHeader h;
    h.type = wire::FRAME_NOTICE;
    h.status = kind;
    return send_frame(h, nullptr, 0);
}

void HubSession::drop()
{
    m_dropped.store(true);
    std::lock_guard<std::mutex> lk(m_fd_mutex);
    if (m_fd >= 0)
        shutdown(m_fd, SHUT_RDWR);
}

void HubSession::close_fd()
{
    std::lock_guard<std::mutex> write(m_write);
    std::lock_guard<std::mutex> lk(m_fd_mutex);
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

int HubSession::fd() const
{
    std::lock_guard<std::mutex> lk(m_fd_mutex);
    return m_fd;
}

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

int hub_start(int port, QString *error)
{
    g_send_wait_ms.store(std::max(1, hub_setting(QStringLiteral("server/send_wait_ms"), g_send_wait_ms.load()).toInt()));
    g_idle_ms.store(std::max(1, hub_setting(QStringLiteral("server/idle_ms"), g_idle_ms.load()).toInt()));
    g_max_connections.store(std::max(1, hub_setting(QStringLiteral("server/max_connections"), g_max_connections.load()).toInt()));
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
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(fd, 128) != 0 ||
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
    return g_log;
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
