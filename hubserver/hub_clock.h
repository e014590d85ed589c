// hubserver's clocks: the steady clock for the deadlines of its waits, and the server's own
// clock, which link states and the limits on guesses read and the advance command moves on.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>

using HubClock = std::chrono::steady_clock;

inline HubClock::time_point after_ms(int ms) { return HubClock::now() + std::chrono::milliseconds(ms); }

// Milliseconds left until the deadline, 0 when it has passed.
inline int ms_until(HubClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - HubClock::now()).count();
    return int(std::max<long long>(0, std::min<long long>(left, 0x7fffffff)));
}

// The server's clock in microseconds.
int64_t hub_now_us();
// Moves the server's clock on by ms, as if that time had passed.
void hub_advance_clock_ms(int ms);
