// The request gateway: every request of the logged-in connection passes here, one at a time
// for the whole process.
#pragma once
#include "ctl_codes.h"
#include "wirehub.h"

// Result when no connection is open; nothing was sent and the answer buffer is untouched.
constexpr int NET_ERR_NO_CONNECTION = -1000;

// handle is ignored: the gateway reads g_pclient_handle itself, inside its lock.
// Returns 0 on success, NET_ERR_NO_CONNECTION without a connection, or the library's
// negative result.
int net_ctl(ClientHandle *handle, int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len);
// The same; when the request is sent, *sent receives its number, taken under the gateway's lock,
// so of two answers the one with the larger number is the later.
int net_ctl_numbered(uint64_t *sent, int32_t code, const void *in, int32_t in_len, void *out, int32_t out_len);
// The next request number, for a request that does not pass the gateway (a test's stand-in).
uint64_t next_request_number();
