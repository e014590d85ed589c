// A worker that stands in for a page's polling thread: it sleeps until woken or stopped and
// counts its wakes, and stops and waits for itself when it goes, as the pages' threads do.
// Standard mutex and condition variable, which ThreadSanitizer sees through.
#pragma once
#include "joinable_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class SpyThread : public JoinableThread {
public:
    explicit SpyThread(QObject *parent = nullptr) : JoinableThread(parent) { start(); }
    ~SpyThread() override
    {
        stop();
        join();
    }
    void wake()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_requested;
        m_cond.notify_all();
    }
    void stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_cond.notify_all();
    }
    int wakes() const { return m_requested.load(); }
    // Wakes the thread itself has seen (it runs them in its own loop).
    int seen() const { return m_seen.load(); }

protected:
    void work() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (m_seen.load() < m_requested.load())
                m_seen = m_requested.load();
            else
                m_cond.wait(lock);
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_stop = false;
    std::atomic<int> m_requested{0};
    std::atomic<int> m_seen{0};
};
