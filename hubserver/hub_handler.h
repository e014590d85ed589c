// What a request handler of hubserver sees. A handler is one function in its own file:
//
//   #include "hub_handler.h"
//   #include "ctl_codes.h"
//
//   HUB_HANDLER(CTL_VERSION)
//   {
//       QByteArray answer(8, '\0');
//       ...
//       return HubAnswer::ok(answer);
//   }
//
// It runs on the session's own thread, gets the session and the request, and returns a status
// (0 = success) with the answer bytes. An answer larger than the capacity the client gave is
// refused by the framework, never cut. Codes without a handler answer STATUS_UNKNOWN_CODE.
#pragma once
#include "hub_clock.h"
#include "link_policy.h"
#include "wire_frame.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

struct HubRequest {
    int32_t code = 0;
    QByteArray data;       // the request bytes as sent
    int32_t capacity = 0;  // the most the client accepts
};

struct HubAnswer {
    int32_t status = wire::STATUS_OK;
    QByteArray data;

    static HubAnswer ok(const QByteArray &bytes) { return {wire::STATUS_OK, bytes}; }
    static HubAnswer fail(int32_t status = wire::STATUS_FAILED) { return {status, QByteArray()}; }
};

// What a link proved of its user (user_links.h).
struct LinkUser {
    LinkProof proof = LinkProof::None;
    QString key;             // the user's kind and name, one key per user
    QString name;            // the name the login gave
    int64_t claimed_us = 0;  // on the server's clock
};

// One client connection. Handlers keep per-connection state in `values` (session thread only);
// the link's user may be read from other sessions' threads, so it goes through the accessors.
class HubSession {
public:
    // A client that has not taken a whole frame within send_wait_ms is dropped.
    HubSession(int id, int fd, int send_wait_ms);
    int id() const { return m_id; }

    QVariantHash values;

    // What the link proved or claimed; the logins set it through user_links.h, and a handler
    // that acts for the user asks hub_link_user.
    void set_link_user(const LinkUser &user);
    LinkUser link_user() const;

    // Pushes a notice frame (wire::NoticeKind) to this client; any thread. False when the
    // link is gone; a client that reads nothing within [server] send_wait_ms is dropped.
    bool send_notice(int32_t kind);
    // Ends the link now; any thread.
    void drop();

    // Framework use: writes one whole frame; false when the link is gone.
    bool send_frame(const wire::ServerHeader &header, const char *data, size_t len,
                    bool close_after = false);
    int fd() const;
    bool dropped() const { return m_dropped.load(); }
    void close_fd();
    // Closed by either side or dropped, though its thread may not have noticed yet.
    bool ended() const;
    // Bytes of a further request have come while this one is answered.
    bool pipelining() const;

    // Framework use: the link's place at the connection cap (link_policy.h). A link is busy
    // from the first byte of a request until its answer is handed to the kernel, and holds
    // half a request until the request is whole.
    bool begin_request();  // false when the link was evicted
    bool request_whole();  // false when the link was evicted
    void end_request();
    bool busy() const;
    // Its row of the table the link policy decides over, at now_us on the server's clock.
    LinkState link_state(int64_t now_us) const;
    void set_idle_since(int64_t now_us) { m_idle_since.store(now_us); }
    // Ends the link, which may give way: when it has ended anyway, or is idle with no request
    // arrived, or holds up the server while idle or holding half a request. False otherwise.
    bool evict(bool holding_up);

private:
    enum Phase { LINK_IDLE, LINK_HALF, LINK_BUSY, LINK_EVICTED };

    const int m_id;
    const int m_send_wait_ms;
    std::atomic<int> m_state{LINK_IDLE};
    std::atomic<int64_t> m_idle_since;  // server clock, us
    mutable std::mutex m_debt_mutex;  // the partial time with the state it follows
    PartialDebt m_debt;
    std::mutex m_write;           // one frame at a time
    mutable std::mutex m_fd_mutex;  // the descriptor's lifetime; taken after m_write
    int m_fd;
    std::atomic<bool> m_dropped{false};
    mutable std::mutex m_user_mutex;
    LinkUser m_user;
};

using HubHandler = HubAnswer (*)(HubSession &session, const HubRequest &request);

// Registers the handler of one code; a second handler for the same code stops the program.
bool hub_register_handler(int32_t code, const char *name, HubHandler handler);
HubHandler hub_find_handler(int32_t code);

#define HUB_HANDLER(code)                                                                       \
    static HubAnswer hub_handle_##code(HubSession &session, const HubRequest &request);         \
    [[maybe_unused]] static const bool hub_registered_##code =                                 \
        hub_register_handler(code, #code, &hub_handle_##code);                                 \
    static HubAnswer hub_handle_##code(HubSession &session, const HubRequest &request)

// Server-wide services for handlers.
// A setting from the config INI ("section/key", as QSettings names it) or from --set; the
// given default when missing.
QVariant hub_setting(const QString &key, const QVariant &fallback = QVariant());
QString hub_data_dir();    // --data, empty when not given
quint32 hub_seed();        // --seed, 0 when not given
bool hub_bench_enabled();  // --bench
// The program version the servers report ([server] version; 1 when missing, since a client
// reads 0 as a dropped connection).
int32_t hub_server_version();

// Calls fn for every live session, outside the session list's lock (fn may write to one).
void hub_for_each_session(const std::function<void(HubSession &)> &fn);
// Whether the session holds a place of its own among the live links (link_policy.h).
bool hub_link_has_place(const HubSession &session);
// The logged-in-elsewhere notice to one session, or to all.
bool hub_send_elsewhere(HubSession &session);
void hub_send_elsewhere_all();
