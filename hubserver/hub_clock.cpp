/*
 * Adds a process-wide atomic offset to the steady clock; negative advances add 0, so the sum never
 * runs back.
 */
#include "hub_clock.h"

#include <atomic>

namespace {

std::atomic<int64_t> g_offset_us{0};  // what the advance command has added

}  // namespace

int64_t hub_now_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(HubClock::now().time_since_epoch()).count() +
           g_offset_us.load();
}

void hub_advance_clock_ms(int ms) { g_offset_us.fetch_add(int64_t(std::max(0, ms)) * 1000); }
