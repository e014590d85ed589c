// A virtual clock for waiting threads: each step advances virtual time and yields for a
// fraction of a millisecond of real time, so a 20 s wait runs in a few milliseconds.
#pragma once
#include "step_clock.h"

#include <QDateTime>
#include <atomic>

class FakeClock : public StepClock {
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    ~FakeClock() override;
    QDateTime now() const override;
    qint64 now_ms() const override { return m_ms.load(); }
    void sleep_ms(int ms) override;
    void advance_ms(qint64 ms) { m_ms += ms; }
    void set(const QDateTime &t) { m_ms = t.toMSecsSinceEpoch(); }

private:
    std::atomic<qint64> m_ms;
};

// Waits (in real time, at most a minute) until the virtual clock has passed ms; the waiting
// threads' sleeps move it. False on time-out.
bool virtual_wait_until(const FakeClock &clock, qint64 ms);
