// A slow network path in front of a server: a loopback relay that holds the server's first
// bytes (its greeting) back for a fixed time, so opening a connection through it takes that long.
#pragma once
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class DelayRelay {
public:
    DelayRelay(int target_port, int delay_ms);
    ~DelayRelay();
    int port() const { return m_port; }
    int accepted() const { return m_accepted.load(); }

private:
    void accept_loop();
    void pump(int client, int delay_ms);

    int m_target_port;
    int m_delay_ms;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_pumps;
};
