/*
 * One thread accepts clients and starts a relay thread for each, which reads the request, connects
 * to the target, replies, then copies bytes until either side ends. m_stop ends the accept and
 * copy loops, whose polls wait 50 ms at most. The thread list and the last request have a mutex
 * each, so the getters never wait for the joins.
 */
#include "socks4_proxy.h"

#include "raw_client.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool write_all(int fd, const char *p, size_t len)
{
    while (len > 0) {
        ssize_t n = send(fd, p, len, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        p += n;
        len -= size_t(n);
    }
    return true;
}

}  // namespace

Socks4Proxy::Socks4Proxy()
{
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // m_port stays 0 when any of these steps fails.
    if (bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        listen(m_listen, 16) == 0 &&
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        m_port = ntohs(addr.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

Socks4Proxy::~Socks4Proxy()
{
    m_stop = true;
    // The acceptor goes first: after that no relay can be added, and nothing polls m_listen when
    // it is closed.
    m_acceptor.join();
    std::lock_guard<std::mutex> lk(m_mutex);
    for (auto &t : m_relays)
        t.join();
    close(m_listen);
}

QByteArray Socks4Proxy::lastUser() const
{
    std::lock_guard<std::mutex> lk(m_seen_mutex);
    return m_user;
}

int Socks4Proxy::lastTargetPort() const
{
    std::lock_guard<std::mutex> lk(m_seen_mutex);
    return m_target_port;
}

void Socks4Proxy::acceptLoop()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        int client = accept(m_listen, nullptr, nullptr);
        if (client < 0)
            continue;
        std::lock_guard<std::mutex> lk(m_mutex);
        m_relays.emplace_back([this, client] { relay(client); });
    }
}

void Socks4Proxy::relay(int client)
{
    unsigned char head[8];
    QByteArray user;
    char ch = 0;
    // Version 4, command 1 (CONNECT), two bytes of port, four of address; the user id follows,
    // ended by a zero byte.
    bool ok = recv_exact(client, head, sizeof head) && head[0] == 4 && head[1] == 1;
    // Read byte by byte, so nothing past the zero is taken: what follows belongs to the relayed
    // stream.
    while (ok && (ok = recv_exact(client, &ch, 1)) && ch != 0)
        user.append(ch);
    int server = -1;
    if (ok) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        // Port and address arrive in network order, as sockaddr_in wants them, so they are copied
        // unswapped.
        std::memcpy(&to.sin_port, head + 2, 2);
        std::memcpy(&to.sin_addr, head + 4, 4);
        {
            // Stored before the reply goes out, so a client that has its reply finds its own
            // request in the getters.
            std::lock_guard<std::mutex> lk(m_seen_mutex);
            m_user = user;
            m_target_port = ntohs(to.sin_port);
        }
        server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ok = connect(server, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
    }
    // 0x5a grants the request, 0x5b refuses it.
    unsigned char reply[8] = {0, static_cast<unsigned char>(ok ? 0x5a : 0x5b), 0, 0, 0, 0, 0, 0};
    send(client, reply, sizeof reply, MSG_NOSIGNAL);
    char buf[65536];
    while (ok && !m_stop) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (poll(p, 2, 50) <= 0)
            continue;
        for (int i = 0; i < 2 && ok; ++i) {
            // Any event counts, a hang-up too: recv then returns 0 or less, which ends both
            // directions.
            if (!p[i].revents)
                continue;
            ssize_t n = recv(p[i].fd, buf, sizeof buf, 0);
            ok = n > 0 && write_all(p[1 - i].fd, buf, size_t(n));
        }
    }
    if (server >= 0)
        close(server);
    close(client);
}
