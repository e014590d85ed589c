/*
 * Wraps a thread's work between two stores of a flag, which join() reads back after a successful
 * wait.
 */
#include "joinable_thread.h"

namespace {

class FunctionThread : public JoinableThread {
public:
    FunctionThread(std::function<void()> fn, QObject *parent) : JoinableThread(parent), m_fn(std::move(fn)) {}

protected:
    void work() override { m_fn(); }

private:
    std::function<void()> m_fn;
};

}  // namespace

void JoinableThread::run()
{
    // Reset here because a finished QThread can be started again.
    m_done.store(false, std::memory_order_relaxed);
    work();
    m_done.store(true, std::memory_order_release);
}

bool JoinableThread::join(QDeadlineTimer deadline)
{
    if (!wait(deadline))
        return false;
    m_done.load(std::memory_order_acquire);
    return true;
}

JoinableThread *JoinableThread::create(std::function<void()> fn, QObject *parent)
{
    // Without a parent, the caller must delete the thread after joining it.
    return new FunctionThread(std::move(fn), parent);
}
