// One connection = one socket plus one reader thread. A caller of user_ctl writes its request
// and reads its own answer straight into its buffer, with no hand-over between threads. While
// no request is under way the reader thread watches the socket: it notices a dead link at once,
// turns server notices into status callbacks and, for the logged-in kinds, reconnects by
// itself. Every status callback runs on the reader thread.
#include "wirehub.h"

#include "wire_frame.h"
#include "wire_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> g_init_count{0};
std::atomic<int32_t> g_connect_ms{5000};
std::atomic<int32_t> g_answer_ms{30000};

// Pause between two attempts to restore a broken logged-in link.
constexpr int kFirstRetryMs = 300;
constexpr int kRetryMs = 1000;

bool reconnecting_kind(int32_t kind) { return kind == 7 || kind == 9; }

// Cancellation: the flag, an eventfd that stays readable while it is set (every connect
// waits on it) and the live connections whose waits it ends.
std::atomic<bool> g_cancelled{false};
std::mutex g_live_mutex;
std::vector<WireConnection *> g_live;

int cancel_fd()
{
    static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

// Outcome of reading one frame while the link is idle.
constexpr int kNothing = 1;

}  // namespace

struct WireConnection {
    ClientHandle *handle = nullptr;
    wire::Target target;
    int32_t kind = 0;
    bool log = false;
    LinkStatusCallback callback = nullptr;
    int wake_fd = -1;
    int epoll_fd = -1;  // the reader's idle watch: the socket (while no caller reads) and wake_fd
    std::atomic<bool> closing{false};
    std::thread reader;
    bool self_release = false;  // closed from inside the callback; reader thread only
    LinkStatus status{};        // handed to the callback; reader thread only
    uint32_t seq = 0;           // the caller's (callers are serialised)

    std::mutex m;
    std::condition_variable cv;
    // Guarded by m. Only the reader changes fd, and never while caller_reading is set.
    int fd = -1;
    bool started = false;         // the opener has stored `reader`
    bool caller_reading = false;  // a caller owns the socket's reads
    bool reader_busy = false;     // the reader is inside a frame
    bool reader_waiting = false;  // the reader waits for a caller to finish
    bool desync = false;          // a caller left the stream out of step: the link must end
    int notices = 0;              // logged-in-elsewhere notices a caller read, to be reported

    void watch(int sock, int op, bool readable);
    void log_line(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
    void wake();
    void clear_wake();
    void notify(int32_t state, int32_t elsewhere);
    void break_link(int32_t rc);
    int read_idle(uint8_t *buf, size_t len);
    int read_frame_idle();
    int serve();
    bool restore();
    void run();
    void release();
    int32_t request(int32_t code, const void *in, int32_t in_len, uint8_t *out, int32_t out_len);
    int32_t read_answer(int sock, uint32_t want_seq, uint8_t *out, uint32_t cap,
                        const wire::Deadline &d, bool *broken);
};

void WireConnection::log_line(const char *fmt, ...)
{
    if (!log)
        return;
    va_list ap;
    va_start(ap, fmt);
    std::fprintf(stderr, "wirehub::WireConnection ");
    std::vfprintf(stderr, fmt, ap);
    std::fprintf(stderr, "\n");
    va_end(ap);
}

// Sets whether the reader's idle watch wakes for incoming bytes. While a caller reads its
// answer it does not, so the answer never wakes the reader thread.
void WireConnection::watch(int sock, int op, bool readable)
{
    epoll_event ev{};
    ev.events = readable ? uint32_t(EPOLLIN | EPOLLRDHUP) : 0u;
    ev.data.fd = sock;
    epoll_ctl(epoll_fd, op, sock, &ev);
}

void WireConnection::wake()
{
    uint64_t one = 1;
    ssize_t n = write(wake_fd, &one, sizeof one);
    (void)n;
}

void WireConnection::clear_wake()
{
    uint64_t v;
    ssize_t n = read(wake_fd, &v, sizeof v);
    (void)n;
}

void WireConnection::notify(int32_t state, int32_t elsewhere)
{
    log_line("link state %d, logged in elsewhere %d", state, elsewhere);
    if (!callback)
        return;
    status.state = state;
    status.nflag_login_exit = elsewhere;
    status.reserved = 0;
    callback(&status);
}

void WireConnection::break_link(int32_t rc)
{
    handle->link_state.store(1);
    int old;
    {
        std::lock_guard<std::mutex> lk(m);
        old = fd;
        fd = -1;
        desync = false;
    }
    if (old >= 0)
        ::close(old);
    log_line("link broken (%d)", rc);
    notify(1, 0);
}

// Reads len bytes on the reader thread; wakes that are not for closing are ignored.
int WireConnection::read_idle(uint8_t *buf, size_t len)
{
    size_t done = 0;
    for (;;) {
        size_t got = 0;
        int rc = wire::recv_exact(fd, buf + done, len - done, wake_fd, wire::Deadline(), &got);
        done += got;
        if (rc != wire::kWoken)
            return rc;
        clear_wake();
        if (closing.load())
            return WH_ERR_CLOSED;
    }
}

// Reads one frame that arrived while no request is under way: a notice, a greeting or a late
// answer to a request that timed out. kNothing when a caller took the bytes first.
int WireConnection::read_frame_idle()
{
    uint8_t raw[wire::kHeaderBytes];
    ssize_t n = recv(fd, raw, sizeof raw, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return kNothing;
    if (n <= 0)
        return WH_ERR_CLOSED;
    if (size_t(n) < sizeof raw) {
        int rc = read_idle(raw + n, sizeof raw - size_t(n));
        if (rc != 0)
            return rc;
    }
    wire::ServerHeader h;
    if (!wire::decode(raw, &h))
        return WH_ERR_PROTOCOL;
    std::vector<uint8_t> scratch(std::min<uint32_t>(h.length, 64 * 1024));
    for (uint32_t left = h.length; left > 0;) {
        uint32_t part = std::min<uint32_t>(left, uint32_t(scratch.size()));
        int rc = read_idle(scratch.data(), part);
        if (rc != 0)
            return rc;
        left -= part;
    }
    if (h.type == wire::FRAME_NOTICE && h.status == wire::NOTICE_LOGGED_IN_ELSEWHERE)
        notify(handle->link_state.load() == 1 ? 1 : 0, 1);
    return 0;
}

// Watches the idle link until it breaks or the handle closes; returns what broke it.
int WireConnection::serve()
{
    for (;;) {
        int elsewhere = 0;
        {
            std::unique_lock<std::mutex> lk(m);
            reader_waiting = true;
            cv.wait(lk, [this] { return !caller_reading || notices > 0 || closing.load(); });
            reader_waiting = false;
            elsewhere = notices;
            notices = 0;
            if (desync)
                return WH_ERR_PROTOCOL;
        }
        for (; elsewhere > 0; --elsewhere)
            notify(handle->link_state.load() == 1 ? 1 : 0, 1);
        if (closing.load())
            return WH_ERR_CLOSED;
        {
            std::lock_guard<std::mutex> lk(m);
            if (caller_reading)
                continue;
        }
        epoll_event ev[2];
        int n = epoll_wait(epoll_fd, ev, 2, -1);
        if (n < 0 && errno != EINTR)
            return WH_ERR_CLOSED;
        bool readable = false;
        for (int i = 0; i < n; ++i) {
            if (ev[i].data.fd == wake_fd)
                clear_wake();
            else
                readable = true;
        }
        if (!readable)
            continue;
        int rc;
        {
            std::lock_guard<std::mutex> lk(m);
            if (caller_reading)
                continue;  // the bytes are the caller's answer
            reader_busy = true;
        }
        rc = read_frame_idle();
        {
            std::lock_guard<std::mutex> lk(m);
            reader_busy = false;
        }
        cv.notify_all();
        if (rc < 0)
            return rc;  // EOF or reset: the server is gone
    }
}

// Retries at a modest pace until the link is up again; false when the handle closes first.
bool WireConnection::restore()
{
    int pause = kFirstRetryMs;
    while (!closing.load() && !g_cancelled.load()) {
        pollfd p{wake_fd, POLLIN, 0};
        if (poll(&p, 1, pause) > 0) {
            clear_wake();
            continue;
        }
        pause = kRetryMs;
        int nfd = wire::open_link(target, wake_fd, g_connect_ms.load());
        if (nfd == wire::kWoken) {
            clear_wake();
            continue;
        }
        if (nfd < 0) {
            log_line("reconnect failed (%d)", nfd);
            continue;
        }
        {
            std::lock_guard<std::mutex> lk(m);
            fd = nfd;
        }
        watch(nfd, EPOLL_CTL_ADD, true);
        handle->ncount_con.fetch_add(1);
        handle->link_state.store(0);
        notify(0, 0);
        return true;
    }
    return false;
}

void WireConnection::run()
{
    {
        std::unique_lock<std::mutex> lk(m);
        cv.wait(lk, [this] { return started; });
    }
    notify(0, 0);
    for (;;) {
        int rc = serve();
        if (closing.load())
            break;
        break_link(rc);
        if (!reconnecting_kind(kind) || !restore())
            break;
    }
}

namespace {

// Reads len bytes blocking in the kernel for all of them (MSG_WAITALL), with the socket's
// receive timeout as the bound: one system call for a header or a whole payload in the usual
// case. The timeout is set from the request's one deadline before every read, so the frames a
// request reads and skips all count against it.
void set_recv_timeout(int sock, int ms)
{
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

int recv_whole(int sock, uint8_t *out, size_t len, const wire::Deadline &d, size_t *got = nullptr)
{
    size_t done = 0;
    int rc = 0;
    while (done < len) {
        const int ms = d.remaining_ms();
        if (ms == 0) {
            rc = WH_ERR_TIMEOUT;
            break;
        }
        set_recv_timeout(sock, ms < 0 ? 0 : ms);  // 0: no bound
        ssize_t n = recv(sock, out + done, len - done, MSG_WAITALL);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        rc = WH_ERR_CLOSED;
        break;
    }
    if (got)
        *got = done;
    return rc;
}

}  // namespace

// Reads frames until the answer to want_seq; notices are handed to the reader thread, late
// answers to earlier requests are skipped. *broken tells that the stream is out of step.
int32_t WireConnection::read_answer(int sock, uint32_t want_seq, uint8_t *out, uint32_t cap,
                                    const wire::Deadline &d, bool *broken)
{
    uint8_t skip[16 * 1024];
    for (;;) {
        uint8_t raw[wire::kHeaderBytes];
        size_t got = 0;
        int rc = recv_whole(sock, raw, sizeof raw, d, &got);
        if (rc != 0) {
            *broken = got > 0 || rc != WH_ERR_TIMEOUT;
            return rc == WH_ERR_TIMEOUT ? WH_ERR_TIMEOUT : WH_ERR_CLOSED;
        }
        wire::ServerHeader h;
        *broken = true;  // until the frame has been read whole
        if (!wire::decode(raw, &h))
            return WH_ERR_PROTOCOL;
        const bool mine = h.type == wire::FRAME_ANSWER && h.seq == want_seq;
        if (mine && h.length > cap)
            return WH_ERR_PROTOCOL;  // never written past the capacity: the link ends
        if (mine && h.status == wire::STATUS_OK) {
            rc = recv_whole(sock, out, h.length, d);
            if (rc != 0)
                return rc == WH_ERR_TIMEOUT ? WH_ERR_TIMEOUT : WH_ERR_SHORT;
            *broken = false;
            return WH_OK;
        }
        for (uint32_t left = h.length; left > 0;) {
            uint32_t part = std::min<uint32_t>(left, sizeof skip);
            rc = recv_whole(sock, skip, part, d);
            if (rc != 0)
                return rc == WH_ERR_TIMEOUT ? WH_ERR_TIMEOUT : WH_ERR_SHORT;
            left -= part;
        }
        *broken = false;
        if (mine)
            return WH_ERR_SERVER;
        if (h.type == wire::FRAME_NOTICE && h.status == wire::NOTICE_LOGGED_IN_ELSEWHERE) {
            std::lock_guard<std::mutex> lk(m);
            ++notices;
            cv.notify_all();
        }
    }
}

int32_t WireConnection::request(int32_t code, const void *in, int32_t in_len, uint8_t *out,
                                int32_t out_len)
{
    const wire::Deadline d = wire::Deadline::after_ms(g_answer_ms.load());
    std::unique_lock<std::mutex> lk(m);
    if (caller_reading)
        return WH_ERR_ARGS;  // one request at a time per handle
    // A notice being read by the reader thread finishes first.
    if (!cv.wait_until(lk, d.at, [this] { return !reader_busy; }))
        return WH_ERR_TIMEOUT;
    if (fd < 0 || desync || handle->link_state.load() == 1 || g_cancelled.load())
        return WH_ERR_CLOSED;
    const int sock = fd;
    const uint32_t my_seq = ++seq;
    wire::RequestHeader rh;
    rh.code = code;
    rh.seq = my_seq;
    rh.length = uint32_t(in_len);
    rh.capacity = uint32_t(out_len);
    uint8_t raw[wire::kHeaderBytes];
    wire::encode(rh, raw);
    iovec iov[2] = {{raw, sizeof raw}, {const_cast<void *>(in), size_t(in_len)}};
    caller_reading = true;
    watch(sock, EPOLL_CTL_MOD, false);
    lk.unlock();

    int32_t rc = wire::send_all(sock, iov, in_len > 0 ? 2 : 1, -1, d);
    bool broken = rc != 0;
    if (rc == 0)
        rc = read_answer(sock, my_seq, out, uint32_t(out_len), d, &broken);
    else
        rc = rc == WH_ERR_TIMEOUT ? WH_ERR_TIMEOUT : WH_ERR_SEND;

    lk.lock();
    caller_reading = false;
    watch(sock, EPOLL_CTL_MOD, true);
    if (broken) {
        // The stream is out of step or gone: the reader ends the link and reports it.
        desync = true;
        handle->link_state.store(1);
        shutdown(sock, SHUT_RDWR);
    }
    const bool waiting = reader_waiting;
    lk.unlock();
    if (waiting)
        cv.notify_all();
    return rc;
}

void WireConnection::release()
{
    {
        std::lock_guard<std::mutex> lk(g_live_mutex);
        g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
    }
    if (fd >= 0)
        ::close(fd);
    ::close(wake_fd);
    ::close(epoll_fd);
    delete handle;
    delete this;
}

namespace {

int32_t open_connection(ClientHandle **handle, const char *address, int32_t port, int32_t kind,
                        const ProxyRecord *proxy, int32_t log_flag, LinkStatusCallback cb)
{
    if (!handle)
        return WH_ERR_ARGS;
    *handle = nullptr;
    if (!address || port <= 0 || port > 65535)
        return WH_ERR_ARGS;
    wire::Target t;
    t.host.assign(address, strnlen(address, 256));
    t.port = port;
    if (proxy && proxy->nqiyong == 1) {
        if (proxy->ntype != 0 && proxy->ntype != 1)
            return WH_ERR_ARGS;
        t.proxy = true;
        t.proxy_type = proxy->ntype;
        t.proxy_host.assign(proxy->ip, strnlen(proxy->ip, sizeof proxy->ip));
        t.proxy_port = proxy->nport;
        t.user.assign(proxy->user, strnlen(proxy->user, sizeof proxy->user));
        t.password.assign(proxy->passwd, strnlen(proxy->passwd, sizeof proxy->passwd));
    }
    if (g_cancelled.load())
        return WH_ERR_CLOSED;
    int fd = wire::open_link(t, cancel_fd(), g_connect_ms.load());
    if (fd == wire::kWoken)
        return WH_ERR_CLOSED;
    if (fd < 0)
        return fd;

    auto *c = new WireConnection;
    c->target = t;
    c->kind = kind;
    c->log = log_flag != 0;
    c->callback = cb;
    c->fd = fd;
    c->wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    c->epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    if (c->wake_fd < 0 || c->epoll_fd < 0) {
        ::close(fd);
        if (c->wake_fd >= 0)
            ::close(c->wake_fd);
        if (c->epoll_fd >= 0)
            ::close(c->epoll_fd);
        delete c;
        return WH_ERR_CONNECT;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = c->wake_fd;
    epoll_ctl(c->epoll_fd, EPOLL_CTL_ADD, c->wake_fd, &ev);
    c->watch(fd, EPOLL_CTL_ADD, true);
    auto *h = new ClientHandle;
    h->link_state.store(0);
    h->ncount_con.store(1);
    h->conn = c;
    c->handle = h;
    {
        std::lock_guard<std::mutex> lk(g_live_mutex);
        g_live.push_back(c);
    }
    c->reader = std::thread([c] {
        c->run();
        if (c->self_release)
            c->release();
    });
    {
        std::lock_guard<std::mutex> lk(c->m);
        c->started = true;
    }
    c->cv.notify_all();
    *handle = h;
    return WH_OK;
}

}  // namespace

extern "C" {

int32_t init_wirehub()
{
    g_init_count.fetch_add(1);
    if (g_cancelled.exchange(false)) {
        uint64_t v;
        ssize_t n = read(cancel_fd(), &v, sizeof v);
        (void)n;
    }
    return WH_OK;
}

void wirehub_cancel_all()
{
    if (g_cancelled.exchange(true))
        return;
    uint64_t one = 1;
    ssize_t n = write(cancel_fd(), &one, sizeof one);
    (void)n;
    std::lock_guard<std::mutex> live(g_live_mutex);
    for (WireConnection *c : g_live) {
        {
            // A caller blocked in its answer, or the reader in a frame, sees the end at once.
            std::lock_guard<std::mutex> lk(c->m);
            if (c->fd >= 0)
                shutdown(c->fd, SHUT_RDWR);
        }
        c->wake();
    }
}

int32_t uninit_wirehub()
{
    int n = g_init_count.load();
    while (n > 0 && !g_init_count.compare_exchange_weak(n, n - 1)) {
    }
    return WH_OK;
}

int32_t ir_open_not_init(ClientHandle **handle, const char *address, int32_t port, int32_t kind,
                         ProxyRecord *proxy, int32_t log_flag)
{
    if (g_init_count.load() <= 0)
        return WH_ERR_NOT_INIT;
    return open_connection(handle, address, port, kind, proxy, log_flag, nullptr);
}

int32_t ir_open_not_init_2(ClientHandle **handle, OpenParams *params)
{
    if (g_init_count.load() <= 0)
        return WH_ERR_NOT_INIT;
    if (!params)
        return WH_ERR_ARGS;
    return open_connection(handle, params->address, params->port, params->kind, params->proxy,
                           params->log_flag, params->callback);
}

int32_t ir_close_not_unint(ClientHandle *handle)
{
    if (!handle || !handle->conn)
        return WH_ERR_ARGS;
    WireConnection *c = handle->conn;
    {
        std::lock_guard<std::mutex> lk(c->m);
        c->closing.store(true);
    }
    c->cv.notify_all();
    c->wake();
    if (c->reader.get_id() == std::this_thread::get_id()) {
        // Closed from inside the status callback: the reader cannot join itself; it leaves
        // its loop once the callback returns and releases the connection on its way out.
        c->self_release = true;
        c->reader.detach();
        return WH_OK;
    }
    c->reader.join();
    c->release();
    return WH_OK;
}

int32_t ir_open(ClientHandle **handle, const char *address, int32_t port, int32_t kind,
                ProxyRecord *proxy, int32_t direct)
{
    g_init_count.fetch_add(1);
    int32_t rc = open_connection(handle, address, port, kind, direct == 0 ? proxy : nullptr, 0,
                                 nullptr);
    if (rc != WH_OK)
        uninit_wirehub();
    return rc;
}

int32_t ir_close(ClientHandle *handle)
{
    int32_t rc = ir_close_not_unint(handle);
    if (rc == WH_OK)
        uninit_wirehub();
    return rc;
}

int32_t user_ctl(ClientHandle *handle, int32_t code, const void *in, int32_t in_len, void *out,
                 int32_t out_len)
{
    if (!handle || !handle->conn || in_len < 0 || out_len < 0 || (in_len > 0 && !in) ||
        (out_len > 0 && !out) || uint32_t(in_len) > wire::kMaxRequestBytes)
        return WH_ERR_ARGS;
    return handle->conn->request(code, in, in_len, static_cast<uint8_t *>(out), out_len);
}

void wirehub_set_timeouts(int32_t connect_ms, int32_t answer_ms)
{
    if (connect_ms > 0)
        g_connect_ms.store(connect_ms);
    if (answer_ms > 0)
        g_answer_ms.store(answer_ms);
}

}  // extern "C"
