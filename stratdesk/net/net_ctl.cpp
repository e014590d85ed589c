/*
 * Sends requests one at a time: one lock covers the handle check, the numbering and the call
 * itself, so the numbers follow the order of sending.
 */
#include "net_ctl.h"

#include "globals.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<uint64_t> g_request_number{0};
}

uint64_t next_request_number() { return ++g_request_number; }

int net_ctl_numbered(uint64_t *sent, int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len)
{
    std::lock_guard<std::mutex> lock(g_ctl_mutex);
    ClientHandle *h = g_pclient_handle.load();
    if (!h)
        return NET_ERR_NO_CONNECTION;
    // Taken after the connection check, so a call without a connection leaves *sent unchanged.
    const uint64_t number = next_request_number();
    if (sent)
        *sent = number;
    return user_ctl(h, code, in, in_len, out, out_len);
}

int net_ctl(ClientHandle *, int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len)
{
    return net_ctl_numbered(nullptr, code, in, in_len, out, out_len);
}
