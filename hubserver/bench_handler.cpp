// Bench-only code: answers `capacity` filler bytes. Unknown unless started with --bench.
#include "hub_handler.h"

#include <map>
#include <mutex>

namespace {
constexpr int32_t kMaxFill = 64 << 20;
constexpr int32_t BENCH_FILL = wire::kBenchFillCode;
}  // namespace

HUB_HANDLER(BENCH_FILL)
{
    if (!hub_bench_enabled())
        return HubAnswer::fail(wire::STATUS_UNKNOWN_CODE);
    if (request.capacity > kMaxFill)
        return HubAnswer::fail();
    // Filled once per size and shared, so the bench measures the link, not memset.
    static std::mutex mutex;
    static std::map<int32_t, QByteArray> filled;
    std::lock_guard<std::mutex> lk(mutex);
    QByteArray &bytes = filled[request.capacity];
    if (bytes.size() != request.capacity) {
        bytes.resize(request.capacity);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 31 + 7);
    }
    return HubAnswer::ok(bytes);
}
