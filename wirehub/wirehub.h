// Client library for the firm's servers. Each call sends one request code with a request
// buffer and receives the answer into the caller's buffer, never more than its capacity.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" {

// Proxy settings handed to the open calls; layout fixed at 140 bytes.
struct ProxyRecord {
    int32_t nqiyong;  // 1 = use the proxy
    int32_t ntype;    // 0 = SOCKS4, 1 = SOCKS5
    int32_t nport;
    char ip[64];      // Latin-1, terminated
    char user[32];    // GBK, terminated
    char passwd[32];  // GBK, terminated
};
static_assert(sizeof(ProxyRecord) == 140, "ProxyRecord is 140 bytes");

// Handed to the status callback whenever the link state changes.
struct LinkStatus {
    int32_t state;             // 0 = up, other = down
    int32_t nflag_login_exit;  // 1 = the same account logged in from another client
    int32_t reserved;
};
static_assert(sizeof(LinkStatus) == 12, "LinkStatus is three int32");

typedef int32_t (*LinkStatusCallback)(LinkStatus *status);

// Open record of the logged-in connection; field order fixed, size that of this build.
struct OpenParams {
    const char *address;
    int32_t port;
    int32_t kind;  // 7 = password login, 9 = phone login and reconnect
    ProxyRecord *proxy;
    int32_t log_flag;
    int32_t reserved1;
    LinkStatusCallback callback;
    int32_t reserved2;
};

struct WireConnection;

// The library keeps the first two fields current; callers only read them.
struct ClientHandle {
    std::atomic<int32_t> link_state;  // 1 = broken
    std::atomic<int32_t> ncount_con;  // connections made for this handle, reconnections included
    WireConnection *conn;             // the library's own
};
static_assert(sizeof(std::atomic<int32_t>) == 4, "link fields are plain int32");
static_assert(offsetof(ClientHandle, ncount_con) == 4, "ncount_con is the second int32");

// Result codes of the calls (0 is success).
enum WirehubResult : int32_t {
    WH_OK = 0,
    WH_ERR_NOT_INIT = -1,
    WH_ERR_ARGS = -2,
    WH_ERR_CONNECT = -3,
    WH_ERR_PROXY = -4,
    WH_ERR_SEND = -5,
    WH_ERR_TIMEOUT = -6,
    WH_ERR_CLOSED = -7,
    WH_ERR_PROTOCOL = -8,
    WH_ERR_SERVER = -9,   // the server answered with a failure status
    WH_ERR_SHORT = -10,   // the answer is shorter than the record asked for
};

// init_wirehub also ends a cancellation (wirehub_cancel_all) made before it.
int32_t init_wirehub();
int32_t uninit_wirehub();

// For shutdown: ends every wait of the library at once. Requests under way and later ones fail
// with WH_ERR_CLOSED, connects and opens fail, broken links are no longer restored; the handles
// stay valid until they are closed.
void wirehub_cancel_all();

int32_t ir_open_not_init(ClientHandle **handle, const char *address, int32_t port, int32_t kind,
                         ProxyRecord *proxy, int32_t log_flag);
int32_t ir_open_not_init_2(ClientHandle **handle, OpenParams *params);
int32_t ir_close_not_unint(ClientHandle *handle);

// The updater's pair; last argument 0 with a proxy, 1 without.
int32_t ir_open(ClientHandle **handle, const char *address, int32_t port, int32_t kind,
                ProxyRecord *proxy, int32_t direct);
int32_t ir_close(ClientHandle *handle);

int32_t user_ctl(ClientHandle *handle, int32_t code, const void *in, int32_t in_len, void *out,
                 int32_t out_len);

// Bounds of the library's waits, in milliseconds (connect, and one answer). Tests shorten them.
void wirehub_set_timeouts(int32_t connect_ms, int32_t answer_ms);

}  // extern "C"
