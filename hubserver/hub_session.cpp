// A client link of hubserver: its frames, its place at the connection cap and its user.
#include "hub_clock.h"
#include "hub_handler.h"

#include <QDebug>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

HubSession::HubSession(int id, int fd, int send_wait_ms)
    : m_id(id), m_send_wait_ms(send_wait_ms), m_idle_since(hub_now_us()), m_fd(fd)
{
}

// The state and the debt change under one lock, so link_state() cannot pair the new state with the
// old debt. False when the link is not idle, which includes one that evict() has taken: no request
// may start on it.
bool HubSession::begin_request()
{
    std::lock_guard<std::mutex> lk(m_debt_mutex);
    int idle = LINK_IDLE;
    if (!m_state.compare_exchange_strong(idle, LINK_HALF))
        return false;
    m_debt.begin(hub_now_us());
    return true;
}

bool HubSession::request_whole()
{
    std::lock_guard<std::mutex> lk(m_debt_mutex);
    int half = LINK_HALF;
    if (!m_state.compare_exchange_strong(half, LINK_BUSY))
        return false;
    m_debt.whole(hub_now_us());
    return true;
}

// An exchange rather than a plain store, so that a state other than LINK_BUSY, such as
// LINK_EVICTED, stays as it is.
void HubSession::end_request()
{
    int busy = LINK_BUSY;
    m_state.compare_exchange_strong(busy, LINK_IDLE);
}

bool HubSession::busy() const
{
    const int state = m_state.load();
    return state == LINK_HALF || state == LINK_BUSY;
}

namespace {

// The client has closed its end, or the link has failed.
bool peer_gone(int fd)
{
    // A timeout of 0 looks without blocking, so callers can hold m_fd_mutex meanwhile. POLLRDHUP
    // also reports a client that has shut down just its sending side.
    pollfd pfd{fd, POLLRDHUP, 0};
    return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

// Bytes that have come and no thread has read yet.
int bytes_waiting(int fd)
{
    int waiting = 0;
    return ioctl(fd, FIONREAD, &waiting) == 0 ? waiting : 0;
}

}  // namespace

bool HubSession::ended() const
{
    std::lock_guard<std::mutex> lk(m_fd_mutex);
    return m_dropped.load() || m_fd < 0 || m_state.load() == LINK_EVICTED || peer_gone(m_fd);
}

bool HubSession::pipelining() const
{
    std::lock_guard<std::mutex> lk(m_fd_mutex);
    return m_fd >= 0 && bytes_waiting(m_fd) > 0;
}

LinkState HubSession::link_state(int64_t now_us) const
{
    LinkState st;
    st.ended = ended();
    const LinkUser user = link_user();
    st.proof = user.proof;
    st.user = user.key;
    st.claimed_us = user.claimed_us;
    int state = LINK_IDLE;
    {
        // begin_request() and request_whole() change state and debt under this lock, so the two
        // fit together here. ended() and link_user() were read earlier under their own locks and
        // may be slightly older.
        std::lock_guard<std::mutex> lk(m_debt_mutex);
        state = m_state.load();
        st.partial_us = m_debt.at(now_us);
    }
    st.activity = state == LINK_HALF ? LinkActivity::Partial
                  : state == LINK_BUSY ? LinkActivity::Busy
                                       : LinkActivity::Idle;
    st.idle_us = std::max<int64_t>(0, now_us - m_idle_since.load());
    return st;
}

// True when the link gives up its place. A live busy link refuses; a half-arrived request, or an
// idle link with unread bytes, yields only when holding_up is set.
bool HubSession::evict(bool holding_up)
{
    std::lock_guard<std::mutex> lk(m_fd_mutex);
    if (m_fd < 0)
        return true;
    // A link that has ended frees its place, whatever its thread is doing.
    const bool gone = m_dropped.load() || m_state.load() == LINK_EVICTED || peer_gone(m_fd);
    if (!gone) {
        int from = m_state.load();
        // Bytes that have arrived are a request under way, though its thread has not woken yet.
        const bool may = from == LINK_HALF   ? holding_up
                         : from == LINK_IDLE ? holding_up || bytes_waiting(m_fd) == 0
                                             : false;
        // Settles the race with the link's own thread: if begin_request() changed the state first,
        // the exchange fails and the link stays; if this wins, begin_request() and request_whole()
        // fail from then on.
        if (!may || !m_state.compare_exchange_strong(from, LINK_EVICTED))
            return false;
    }
    m_dropped.store(true);
    // Shutdown wakes a thread blocked on the socket but leaves the descriptor open for close_fd(),
    // so its number cannot pass to another connection while that thread still uses it.
    shutdown(m_fd, SHUT_RDWR);
    return true;
}

void HubSession::set_link_user(const LinkUser &user)
{
    std::lock_guard<std::mutex> lk(m_user_mutex);
    m_user = user;
}

LinkUser HubSession::link_user() const
{
    std::lock_guard<std::mutex> lk(m_user_mutex);
    return m_user;
}

// m_write is held for the whole frame, so frames of several threads do not mix, and close_fd(),
// which takes it too, cannot close fd midway.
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
    // One deadline serves the whole frame, so a client that takes a few bytes at a time does not
    // renew it.
    const HubClock::time_point deadline = after_ms(m_send_wait_ms);
    while (count > 0) {
        msghdr msg{};
        msg.msg_iov = v;
        msg.msg_iovlen = size_t(count);
        ssize_t n = sendmsg(fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The client's buffers are full: it gets a bounded time to take the whole frame,
            // then it is dropped.
            pollfd pfd{fd, POLLOUT, 0};
            const int ready = poll(&pfd, 1, ms_until(deadline));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0) {
                qWarning("hubserver::HubSession::send_frame session %d does not take its frame, dropped", m_id);
                m_dropped.store(true);
                shutdown(fd, SHUT_RDWR);
                return false;
            }
            continue;
        }
        if (n < 0)
            return false;
        size_t left = size_t(n);
        // Steps past what was sent. Were the header 16 bytes and the data 100, a send of 40 would
        // finish the header, leave 24, and move the data start on by 24 with 76 to go.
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

// Does not take m_write, so it can cut short a send that is waiting for a slow client.
void HubSession::drop()
{
    m_dropped.store(true);
    std::lock_guard<std::mutex> lk(m_fd_mutex);
    if (m_fd >= 0)
        shutdown(m_fd, SHUT_RDWR);
}

// Takes m_write before m_fd_mutex, the order send_frame() follows through fd(); the reverse could
// deadlock. Setting -1 makes a second call do nothing.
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
