// Frames between wirehub and hubserver. Every frame starts with a fixed 20-byte header of
// little-endian 32-bit words followed by `length` payload bytes.
//
//   request  (client -> server): magic "WHR1", code, seq, length, capacity
//   server   (server -> client): magic "WHS1", type, seq, status, length
//
// The server greets each new connection with a HELLO frame; it answers each request with one
// ANSWER frame carrying the request's seq, a status (0 = success) and at most `capacity`
// bytes; it may push NOTICE frames (seq 0, status = notice kind, no payload) at any time.
#pragma once
#include <cstdint>
#include <cstring>

namespace wire {

constexpr uint32_t kRequestMagic = 0x31524857u;  // "WHR1"
constexpr uint32_t kServerMagic = 0x31534857u;   // "WHS1"
constexpr int kHeaderBytes = 20;

// Upper bounds either side accepts; a header beyond them is a protocol error. No request
// needs more than a few KB.
constexpr uint32_t kMaxRequestBytes = 32u << 10;
constexpr uint32_t kMaxAnswerBytes = 256u << 20;
constexpr uint32_t kMaxNoticeBytes = 4096;

enum FrameType : uint32_t {
    FRAME_HELLO = 1,
    FRAME_ANSWER = 2,
    FRAME_NOTICE = 3,
};

// Statuses of ANSWER frames; handlers may use other negative values of their own.
enum AnswerStatus : int32_t {
    STATUS_OK = 0,
    STATUS_UNKNOWN_CODE = -1,     // no handler for the code
    STATUS_CAPACITY = -2,         // the answer does not fit the capacity the client gave
    STATUS_FAILED = -3,           // the handler refused the request
};

// Kinds of NOTICE frames.
enum NoticeKind : int32_t {
    NOTICE_LOGGED_IN_ELSEWHERE = 1,
};

// Bench-only code: answers `capacity` filler bytes when hubserver runs with --bench.
constexpr int32_t kBenchFillCode = 9001;

inline void put_le32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline uint32_t get_le32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct RequestHeader {
    int32_t code = 0;
    uint32_t seq = 0;
    uint32_t length = 0;
    uint32_t capacity = 0;
};

struct ServerHeader {
    uint32_t type = 0;
    uint32_t seq = 0;
    int32_t status = 0;
    uint32_t length = 0;
};

inline void encode(const RequestHeader &h, uint8_t out[kHeaderBytes])
{
    put_le32(out, kRequestMagic);
    put_le32(out + 4, uint32_t(h.code));
    put_le32(out + 8, h.seq);
    put_le32(out + 12, h.length);
    put_le32(out + 16, h.capacity);
}

inline void encode(const ServerHeader &h, uint8_t out[kHeaderBytes])
{
    put_le32(out, kServerMagic);
    put_le32(out + 4, h.type);
    put_le32(out + 8, h.seq);
    put_le32(out + 12, uint32_t(h.status));
    put_le32(out + 16, h.length);
}

// Decoders return false for a header that is not well formed (wrong magic, length too large).
inline bool decode(const uint8_t in[kHeaderBytes], RequestHeader *h)
{
    if (get_le32(in) != kRequestMagic)
        return false;
    h->code = int32_t(get_le32(in + 4));
    h->seq = get_le32(in + 8);
    h->length = get_le32(in + 12);
    h->capacity = get_le32(in + 16);
    return h->length <= kMaxRequestBytes && h->capacity <= 0x7fffffffu;
}

inline bool decode(const uint8_t in[kHeaderBytes], ServerHeader *h)
{
    if (get_le32(in) != kServerMagic)
        return false;
    h->type = get_le32(in + 4);
    h->seq = get_le32(in + 8);
    h->status = int32_t(get_le32(in + 12));
    h->length = get_le32(in + 16);
    switch (h->type) {
    case FRAME_HELLO:
        return h->length == 0;
    case FRAME_ANSWER:
        return h->length <= kMaxAnswerBytes;
    case FRAME_NOTICE:
        return h->length <= kMaxNoticeBytes;
    default:
        return false;
    }
}

}  // namespace wire
