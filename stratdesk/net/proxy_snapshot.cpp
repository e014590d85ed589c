/*
 * Swaps and copies g_proxy whole under one file-local mutex; the pointer handed out is the
 * caller's own copy, so it stays usable after the lock is released.
 */
#include "proxy_snapshot.h"

#include "globals.h"

#include <mutex>

namespace {
// A standard mutex: ThreadSanitizer sees its ordering.
std::mutex g_proxy_mutex;
}  // namespace

ProxyRecord proxy_snapshot()
{
    std::lock_guard<std::mutex> lock(g_proxy_mutex);
    return g_proxy;
}

void set_proxy_record(const ProxyRecord &record)
{
    std::lock_guard<std::mutex> lock(g_proxy_mutex);
    g_proxy = record;
}

ProxyRecord *proxy_for_open_copy(ProxyRecord *copy)
{
    *copy = proxy_snapshot();
    return copy->nqiyong == 1 ? copy : nullptr;
}
