// A client on a plain socket that speaks the frames by hand: it can stop reading, announce a
// body it never sends, or just sit there, as a stuck or hostile client does.
#pragma once
#include "wire_frame.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

struct RawClient {
    int fd = -1;
    uint32_t seq = 0;

    RawClient() = default;
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;
    ~RawClient();

    // A receive buffer above 0 is set before connecting, so the link's window stays small.
    bool connect_to(int port, int rcvbuf = 0);
    // Sends raw bytes as they stand (half a header, say).
    bool send_bytes(const QByteArray &bytes);
    // Reads exactly len bytes within the time; false on end of link or time-out.
    bool read(void *buf, size_t len, int ms = 20000);
    bool read_frame(wire::ServerHeader *h, QByteArray *body = nullptr, int ms = 20000);
    bool greeted(int ms = 20000);
    // Sends a request header announcing `length` body bytes, and the first bytes of body.
    bool send_request(int32_t code, uint32_t length, uint32_t capacity, const QByteArray &body = {});
    // True when the server ends the link within the time (whatever it sent before is dropped).
    bool ended_by_server(int ms);
    // The server's end of this link as /proc/net/tcp shows it: its TCP state (1 = established)
    // and the bytes of its send queue this client has not taken. False when it is not listed.
    bool server_end(int *state, qint64 *unsent) const;
};

// Reads exactly len bytes from a socket within ms (no limit below 0); false on end of link or
// time-out.
bool recv_exact(int fd, void *buf, size_t len, int ms = -1);

// A figure of the process's /proc status in KiB ("VmPeak", "VmHWM", "VmRSS"); -1 when unread.
qint64 proc_status_kib(qint64 pid, const char *field);
