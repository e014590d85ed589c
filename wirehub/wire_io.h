// Socket plumbing of wirehub: non-blocking calls (MSG_DONTWAIT) with bounded waits that a wake
// descriptor can interrupt, and the connect path (direct, SOCKS4 or SOCKS5) up to the server's greeting.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/uio.h>

namespace wire {

using Clock = std::chrono::steady_clock;

// A point in time to give up at; `never` for waits without bound.
struct Deadline {
    Clock::time_point at;
    bool never = true;
    static Deadline after_ms(int ms)
    {
        Deadline d;
        d.never = ms < 0;
        d.at = Clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
        return d;
    }
    int remaining_ms() const;  // -1 without bound
};

// Results of the I/O helpers besides 0 (done) and the WirehubResult values.
constexpr int kWoken = -100;  // the wake descriptor fired (never a WirehubResult value)

// Where and how to connect. Texts are copied from the caller's records with their bounds.
struct Target {
    std::string host;
    int port = 0;
    bool proxy = false;
    int proxy_type = 1;  // 0 = SOCKS4, 1 = SOCKS5
    std::string proxy_host;
    int proxy_port = 0;
    std::string user;
    std::string password;
};

// Waits until fd is ready for events; 0 ready, kWoken, WH_ERR_TIMEOUT or WH_ERR_CLOSED.
int wait_fd(int fd, short events, int wake_fd, const Deadline &deadline);

// Reads exactly len bytes; 0, kWoken, WH_ERR_TIMEOUT or WH_ERR_CLOSED (EOF or error).
// *got tells how many bytes arrived before a failure.
int recv_exact(int fd, void *buf, size_t len, int wake_fd, const Deadline &deadline,
               size_t *got = nullptr);

// Writes all of the vectors (modified while writing); 0, kWoken, WH_ERR_TIMEOUT or WH_ERR_SEND.
int send_all(int fd, struct iovec *iov, int count, int wake_fd, const Deadline &deadline);

// Opens a link to the target and waits for the server's greeting. Returns the connected
// socket (>= 0, in blocking mode), or (< 0) WH_ERR_CONNECT, WH_ERR_PROXY, WH_ERR_TIMEOUT,
// WH_ERR_PROTOCOL or kWoken.
int open_link(const Target &target, int wake_fd, int timeout_ms);

}  // namespace wire
