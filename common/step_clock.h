// The clock that waiting threads read and the step they sleep. Tests install a virtual clock so
// that waits of seconds run in milliseconds.
#pragma once
#include <QDateTime>

class StepClock {
public:
    virtual ~StepClock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    virtual qint64 now_ms() const { return QDateTime::currentMSecsSinceEpoch(); }
    // Sleeps one step of ms milliseconds (a virtual clock advances instead).
    virtual void sleep_ms(int ms);
};

StepClock *step_clock();
// Installs a clock (null restores the real one); the caller keeps ownership.
void set_step_clock(StepClock *clock);
// Today's date on the installed clock as yyyymmdd.
int step_clock_today();
