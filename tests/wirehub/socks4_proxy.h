// A minimal SOCKS4 proxy on 127.0.0.1 for tests: CONNECT only, relays bytes both ways and
// remembers the user id and target port of the last request.
#pragma once
#include <QByteArray>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class Socks4Proxy {
public:
    Socks4Proxy();
    ~Socks4Proxy();
    int port() const { return m_port; }
    QByteArray lastUser() const;
    int lastTargetPort() const;

private:
    void acceptLoop();
    void relay(int client);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_relays;  // guarded by m_mutex
    mutable std::mutex m_seen_mutex;
    QByteArray m_user;
    int m_target_port = 0;
};
