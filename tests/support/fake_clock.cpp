/*
 * Stands in for the step clock while it lives: sleeps add to an atomic counter, which
 * virtual_wait_until() polls.
 */
#include "fake_clock.h"

#include <QElapsedTimer>
#include <QThread>

FakeClock::FakeClock(const QDateTime &start) : m_ms(start.toMSecsSinceEpoch()) { set_step_clock(this); }

FakeClock::~FakeClock() { set_step_clock(nullptr); }

QDateTime FakeClock::now() const { return QDateTime::fromMSecsSinceEpoch(m_ms.load()); }

void FakeClock::sleep_ms(int ms)
{
    m_ms += ms;
    QThread::usleep(200);
}

bool virtual_wait_until(const FakeClock &clock, qint64 ms)
{
    QElapsedTimer t;
    t.start();
    while (clock.now_ms() < ms) {
        // Measured in real time, so the wait ends even if nothing moves the virtual clock.
        if (t.elapsed() > 60000)
            return false;
        QThread::msleep(1);
    }
    return true;
}
