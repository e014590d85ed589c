#include "net_ctl.h"

#include "globals.h"

#include <mutex>

int net_ctl(ClientHandle *, int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len)
{
    std::lock_guard<std::mutex> lock(g_ctl_mutex);
    ClientHandle *h = g_pclient_handle.load();
    if (!h)
        return NET_ERR_NO_CONNECTION;
    return user_ctl(h, code, in, in_len, out, out_len);
}
