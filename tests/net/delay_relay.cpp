/*
 * Listens on a loopback port picked by the system and gives each accepted connection a thread that
 * copies bytes both ways between that client and the target port. The accept thread adds these
 * threads to m_pumps under m_mutex. Both loops poll with short timeouts and test m_stop between
 * polls, which is how the destructor ends them.
 */
#include "delay_relay.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

DelayRelay::DelayRelay(int target_port, int delay_ms) : m_target_port(target_port), m_delay_ms(delay_ms)
{
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // sin_port is still 0 here, so the system picks a free port and getsockname reads it back. On
    // failure m_port stays 0 and no thread starts.
    if (bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(m_listen, 16) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    m_acceptor = std::thread(&DelayRelay::accept_loop, this);
}

DelayRelay::~DelayRelay()
{
    m_stop = true;
    // The acceptor must end first: after that m_pumps no longer grows and the listening socket has
    // no user.
    if (m_acceptor.joinable())
        m_acceptor.join();
    if (m_listen >= 0)
        close(m_listen);
    std::lock_guard<std::mutex> lk(m_mutex);
    for (std::thread &t : m_pumps)
        t.join();
}

void DelayRelay::accept_loop()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++m_accepted;
        std::lock_guard<std::mutex> lk(m_mutex);
        m_pumps.emplace_back(&DelayRelay::pump, this, client, m_delay_ms);
    }
}

void DelayRelay::pump(int client, int delay_ms)
{
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(m_target_port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(server, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(server);
        close(client);
        return;
    }
    const auto release_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms);
    char buf[65536];
    while (!m_stop) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        // The server's side waits until the delay has passed.
        const bool held = std::chrono::steady_clock::now() < release_at;
        // With no events asked for, greeting bytes stay in the socket and do not wake poll; the 1
        // ms timeout then keeps the release close to release_at.
        if (held)
            p[1].events = 0;
        if (poll(p, 2, held ? 1 : 20) < 0)
            break;
        bool done = false;
        for (int i = 0; i < 2 && !done; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = recv(p[i].fd, buf, sizeof buf, 0);
            if (n <= 0 || send(p[1 - i].fd, buf, size_t(n), MSG_NOSIGNAL) != n)
                done = true;
        }
        if (done)
            break;
    }
    close(server);
    close(client);
}
