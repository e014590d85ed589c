// A QThread whose end the joining thread is seen to wait for. QThread::wait() orders the
// thread's work before its return through Qt's own futex locking, which ThreadSanitizer cannot
// see; so a thread deleted right after wait() would be reported against its own last reads.
// Here the body's very last step stores a done flag with release, and join() reads it with
// acquire once wait() has returned: the handshake every waited-and-deleted thread uses.
#pragma once
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <functional>

class JoinableThread : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;

    // Waits for the thread to end; false when it is still running when the time is up.
    bool join(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool join(unsigned long ms) { return join(QDeadlineTimer(qint64(ms))); }

    // A thread that runs fn once (the counterpart of QThread::create).
    static JoinableThread *create(std::function<void()> fn, QObject *parent = nullptr);

protected:
    void run() final;
    // The thread's work.
    virtual void work() = 0;

private:
    std::atomic<bool> m_done{false};
};
