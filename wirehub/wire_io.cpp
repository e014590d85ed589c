/*
 * Moves exact byte counts over sockets and builds a link from name lookup to the server's
 * greeting. The transfer helpers try the system call first and fall back to wait_fd only when the
 * socket would block, so one place handles deadlines and wakes. open_link runs connect_tcp, then
 * an optional SOCKS handshake, then reads the HELLO frame, all against a single deadline. Failures
 * travel up as negative codes, which leaves values from 0 up free for descriptors.
 */
#include "wire_io.h"

#include "wire_frame.h"
#include "wirehub.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace wire {

int Deadline::remaining_ms() const
{
    // poll takes -1 as a wait without bound.
    if (never)
        return -1;
    // The cast drops fractions, so 0.9 ms left counts as expired.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

int wait_fd(int fd, short events, int wake_fd, const Deadline &deadline)
{
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {wake_fd, POLLIN, 0}};
        // The remaining time is worked out anew on each pass, so a wait restarted after a signal
        // does not grow longer. Without a wake descriptor only the first entry is passed.
        int n = poll(fds, wake_fd >= 0 ? 2 : 1, deadline.remaining_ms());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return WH_ERR_CLOSED;
        }
        if (n == 0)
            return WH_ERR_TIMEOUT;
        // A wake wins over a ready socket. The descriptor is not drained here, so it keeps ending
        // waits until its owner reads it.
        if (wake_fd >= 0 && (fds[1].revents & POLLIN))
            return kWoken;
        // Errors and hang-ups count as ready: the following call reports them.
        if (fds[0].revents)
            return 0;
    }
}

// Bytes already in the socket are taken even when the deadline has passed or a wake is pending,
// because both are looked at only once recv would block.
int recv_exact(int fd, void *buf, size_t len, int wake_fd, const Deadline &deadline, size_t *got)
{
    auto *p = static_cast<uint8_t *>(buf);
    size_t done = 0;
    int rc = 0;
    while (done < len) {
        ssize_t n = recv(fd, p + done, len - done, MSG_DONTWAIT);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n == 0) {
            rc = WH_ERR_CLOSED;
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            rc = WH_ERR_CLOSED;
            break;
        }
        rc = wait_fd(fd, POLLIN, wake_fd, deadline);
        if (rc != 0)
            break;
    }
    // Set on failure too, so that a caller interrupted by a wake can resume behind the bytes it
    // already has.
    if (got)
        *got = done;
    return rc;
}

// Consumes the vectors as it goes. With a 20-byte header and a 100-byte payload, a send of 50
// bytes drops the header and moves the payload's start by 30, leaving 70.
int send_all(int fd, iovec *iov, int count, int wake_fd, const Deadline &deadline)
{
    while (count > 0) {
        if (iov->iov_len == 0) {
            ++iov;
            --count;
            continue;
        }
        msghdr msg{};
        msg.msg_iov = iov;
        msg.msg_iovlen = size_t(count);
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process.
        ssize_t n = sendmsg(fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return WH_ERR_SEND;
            int rc = wait_fd(fd, POLLOUT, wake_fd, deadline);
            // A failed wait is renamed so that callers see one code for a broken send; timeouts
            // and wakes keep their own.
            if (rc != 0)
                return rc == WH_ERR_CLOSED ? WH_ERR_SEND : rc;
            continue;
        }
        size_t left = size_t(n);
        while (count > 0 && left >= iov->iov_len) {
            left -= iov->iov_len;
            ++iov;
            --count;
        }
        if (count > 0) {
            iov->iov_base = static_cast<uint8_t *>(iov->iov_base) + left;
            iov->iov_len -= left;
        }
    }
    return 0;
}

namespace {

// Tries the resolved addresses in order and returns the first connected socket, still
// non-blocking. They share the deadline, so a slow address leaves less time for the next.
int connect_tcp(const std::string &host, int port, int wake_fd, const Deadline &deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    std::string service = std::to_string(port);
    if (host.empty() || port <= 0 || port > 65535 ||
        getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0)
        return WH_ERR_CONNECT;
    int result = WH_ERR_CONNECT;
    for (addrinfo *ai = list; ai; ai = ai->ai_next) {
        int fd = socket(ai->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        int rc = connect(fd, ai->ai_addr, ai->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            // A pending connect turns writable on failure as well as on success; SO_ERROR tells
            // which.
            rc = wait_fd(fd, POLLOUT, wake_fd, deadline);
            if (rc == 0) {
                int err = 0;
                socklen_t len = sizeof err;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                rc = err == 0 ? 0 : WH_ERR_CONNECT;
            }
        } else if (rc != 0) {
            rc = WH_ERR_CONNECT;
        }
        if (rc == 0) {
            int one = 1;
            // Sends small requests at once instead of holding them back to be merged.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            result = fd;
            break;
        }
        close(fd);
        result = rc;
        // A spent deadline or a pending wake would end the next attempt too. Other failures move
        // on, and the last one is reported.
        if (rc == kWoken || rc == WH_ERR_TIMEOUT)
            break;
    }
    freeaddrinfo(list);
    return result;
}

// Maps the outcome of a handshake step: transport failures there are the proxy's fault.
int proxy_step(int rc)
{
    return (rc == 0 || rc == kWoken || rc == WH_ERR_TIMEOUT) ? rc : WH_ERR_PROXY;
}

int send_bytes(int fd, const std::vector<uint8_t> &bytes, int wake_fd, const Deadline &d)
{
    // The cast only satisfies iovec's type: send_all moves the pointer and never writes through
    // it.
    iovec iov{const_cast<uint8_t *>(bytes.data()), bytes.size()};
    return proxy_step(send_all(fd, &iov, 1, wake_fd, d));
}

// Up to three exchanges: method choice, login if the proxy picks it, then the connect request.
// Each reply is read to its exact length, since the server's greeting follows on the same stream.
int socks5_handshake(int fd, const Target &t, int wake_fd, const Deadline &d)
{
    bool auth = !t.user.empty();
    // Version 5, the number of methods, then the methods: 0 is no login, 2 is user name and
    // password.
    std::vector<uint8_t> hello = {5, 1, 0};
    if (auth)
        hello = {5, 2, 0, 2};
    int rc = send_bytes(fd, hello, wake_fd, d);
    uint8_t reply[4];
    if (rc == 0)
        rc = proxy_step(recv_exact(fd, reply, 2, wake_fd, d));
    if (rc != 0)
        return rc;
    // Method 2 is accepted only if it was offered.
    if (reply[0] != 5 || (reply[1] != 0 && !(auth && reply[1] == 2)))
        return WH_ERR_PROXY;
    if (reply[1] == 2) {
        // User name and password sub-negotiation (RFC 1929).
        if (t.user.size() > 255 || t.password.size() > 255)
            return WH_ERR_PROXY;
        // Each text is preceded by a one-byte length, hence the limit of 255.
        std::vector<uint8_t> req = {1, uint8_t(t.user.size())};
        req.insert(req.end(), t.user.begin(), t.user.end());
        req.push_back(uint8_t(t.password.size()));
        req.insert(req.end(), t.password.begin(), t.password.end());
        rc = send_bytes(fd, req, wake_fd, d);
        if (rc == 0)
            rc = proxy_step(recv_exact(fd, reply, 2, wake_fd, d));
        if (rc != 0)
            return rc;
        if (reply[1] != 0)
            return WH_ERR_PROXY;
    }
    // Version 5, command 1 (connect) and a reserved zero; the address type and address come next.
    std::vector<uint8_t> req = {5, 1, 0};
    in_addr v4{};
    in6_addr v6{};
    // inet_pton yields network byte order, so the bytes are copied as they stand. Text that is
    // neither an IPv4 nor an IPv6 literal goes as a name for the proxy to resolve.
    if (inet_pton(AF_INET, t.host.c_str(), &v4) == 1) {
        req.push_back(1);
        auto *b = reinterpret_cast<const uint8_t *>(&v4);
        req.insert(req.end(), b, b + 4);
    } else if (inet_pton(AF_INET6, t.host.c_str(), &v6) == 1) {
        req.push_back(4);
        auto *b = reinterpret_cast<const uint8_t *>(&v6);
        req.insert(req.end(), b, b + 16);
    } else {
        if (t.host.empty() || t.host.size() > 255)
            return WH_ERR_CONNECT;
        req.push_back(3);
        req.push_back(uint8_t(t.host.size()));
        req.insert(req.end(), t.host.begin(), t.host.end());
    }
    // High byte first: port 8080 is sent as 0x1F, 0x90.
    req.push_back(uint8_t(t.port >> 8));
    req.push_back(uint8_t(t.port));
    rc = send_bytes(fd, req, wake_fd, d);
    if (rc == 0)
        rc = proxy_step(recv_exact(fd, reply, 4, wake_fd, d));
    if (rc != 0)
        return rc;
    if (reply[0] != 5)
        return WH_ERR_PROXY;
    if (reply[1] != 0)
        return WH_ERR_CONNECT;  // the proxy could not reach the server
    // The reply ends with an address and a two-byte port. Their values are not used, but they must
    // be read off or they would be taken for the start of the HELLO frame.
    size_t rest = 0;
    uint8_t len = 0;
    switch (reply[3]) {
    case 1:
        rest = 4 + 2;
        break;
    case 4:
        rest = 16 + 2;
        break;
    case 3:
        rc = proxy_step(recv_exact(fd, &len, 1, wake_fd, d));
        if (rc != 0)
            return rc;
        rest = size_t(len) + 2;
        break;
    default:
        return WH_ERR_PROXY;
    }
    // The longest case is a 255-byte name plus the port, 257 bytes.
    uint8_t bound[258];
    return proxy_step(recv_exact(fd, bound, rest, wake_fd, d));
}

int socks4_handshake(int fd, const Target &t, int wake_fd, const Deadline &d)
{
    std::vector<uint8_t> req = {4, 1, uint8_t(t.port >> 8), uint8_t(t.port)};
    in_addr v4{};
    bool literal = inet_pton(AF_INET, t.host.c_str(), &v4) == 1;
    if (literal) {
        auto *b = reinterpret_cast<const uint8_t *>(&v4);
        req.insert(req.end(), b, b + 4);
    } else {
        req.insert(req.end(), {0, 0, 0, 1});  // SOCKS4a: the proxy resolves the name
    }
    req.insert(req.end(), t.user.begin(), t.user.end());
    req.push_back(0);
    // The name follows the zero that ends the user text. An IPv6 literal also takes this path, as
    // text.
    if (!literal) {
        req.insert(req.end(), t.host.begin(), t.host.end());
        req.push_back(0);
    }
    int rc = send_bytes(fd, req, wake_fd, d);
    uint8_t reply[8];
    if (rc == 0)
        rc = proxy_step(recv_exact(fd, reply, 8, wake_fd, d));
    if (rc != 0)
        return rc;
    // A SOCKS4 reply starts with 0, not with the version 4; 0x5a in the second byte means granted.
    if (reply[0] != 0)
        return WH_ERR_PROXY;
    return reply[1] == 0x5a ? 0 : WH_ERR_CONNECT;
}

}  // namespace

int open_link(const Target &t, int wake_fd, int timeout_ms)
{
    Deadline d = Deadline::after_ms(timeout_ms);
    if (t.port <= 0 || t.port > 65535)
        return WH_ERR_ARGS;
    int fd = t.proxy ? connect_tcp(t.proxy_host, t.proxy_port, wake_fd, d)
                     : connect_tcp(t.host, t.port, wake_fd, d);
    // Failing to reach the proxy is told apart from failing to reach the server.
    if (fd < 0)
        return (t.proxy && fd == WH_ERR_CONNECT) ? WH_ERR_PROXY : fd;
    int rc = 0;
    if (t.proxy)
        rc = t.proxy_type == 0 ? socks4_handshake(fd, t, wake_fd, d)
                               : socks5_handshake(fd, t, wake_fd, d);
    if (rc == 0) {
        uint8_t raw[kHeaderBytes];
        rc = recv_exact(fd, raw, sizeof raw, wake_fd, d);
        ServerHeader h;
        if (rc == WH_ERR_CLOSED)
            rc = WH_ERR_CONNECT;  // accepted and closed at once: the server refuses us
        else if (rc == 0 && (!decode(raw, &h) || h.type != FRAME_HELLO))
            rc = WH_ERR_PROTOCOL;
    }
    // The socket is closed here on failure, so the caller owns a descriptor only when the result
    // is 0 or more.
    if (rc != 0) {
        close(fd);
        return rc;
    }
    // Blocking from here on: the helpers above pass MSG_DONTWAIT, and a caller that reads a
    // whole answer may block in the kernel for it (MSG_WAITALL).
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace wire
