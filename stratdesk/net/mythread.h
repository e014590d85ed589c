// The connection subsystem's worker. One instance runs in one mode set before start():
// watch (the main window's connection watch), probe (delays for the network dialog),
// version (one server's program version for the phone login).
#pragma once
#include "joinable_thread.h"

#include <atomic>

struct ClientHandle;

class MyThread : public JoinableThread {
    Q_OBJECT
public:
    explicit MyThread(QObject *parent = nullptr);

    void stop() { m_bStop = true; }
    void wake() { m_bWake = true; }

    std::atomic<int32_t> m_nWatch{0};
    std::atomic<int32_t> m_nProbe{0};
    std::atomic<int32_t> m_nVersion{0};
    std::atomic<int32_t> m_nIndex{0};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bWake{false};
    bool m_bBroken = false;  // watch thread only: the title shows the link as broken

signals:
    void updatetitle(bool broken);
    void update_delay(int index, int delay);
    void reboot();

protected:
    void work() override;

private:
    // Sleeps up to steps x step_ms; a wake or stop request ends the wait within one step.
    void wait_steps(int steps, int step_ms);
    void run_probe();
    void run_version();
    void run_watch();
    void watch_pass();
    void reannounce_user(ClientHandle *handle);
};

// Sets the stop request and waits for the thread without a time limit. Null is allowed.
int stop_and_wait(MyThread *thread);
