/*
 * Keeps one process-wide clock behind an atomic pointer, where null stands for the real clock, so
 * callers get a usable clock before any is installed.
 */
#include "step_clock.h"

#include <QThread>
#include <atomic>

void StepClock::sleep_ms(int ms) { QThread::msleep(ulong(ms)); }

namespace {
StepClock g_real_clock;
std::atomic<StepClock *> g_clock{nullptr};
}

StepClock *step_clock()
{
    StepClock *c = g_clock.load(std::memory_order_acquire);
    return c ? c : &g_real_clock;
}

void set_step_clock(StepClock *clock) { g_clock.store(clock, std::memory_order_release); }

int step_clock_today()
{
    const QDate d = step_clock()->now().date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}
