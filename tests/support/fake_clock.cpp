#include "fake_clock.h"

#include <QThread>

FakeClock::FakeClock(const QDateTime &start) : m_ms(start.toMSecsSinceEpoch()) { set_step_clock(this); }

FakeClock::~FakeClock() { set_step_clock(nullptr); }

QDateTime FakeClock::now() const { return QDateTime::fromMSecsSinceEpoch(m_ms.load()); }

void FakeClock::sleep_ms(int ms)
{
    m_ms += ms;
    QThread::usleep(200);
}
