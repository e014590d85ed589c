// The server's frame: settings, the listening socket, one thread per session, the request log
// and the fault switches that tests turn on and off.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct HubConfig {
    QString config_file;   // INI read with QSettings; missing file = no settings
    QStringList sets;      // "section/key=value" overrides
    QString data_dir;
    quint32 seed = 0;
    bool bench = false;
};

// Loads the settings once, before serving; handlers read them from any thread afterwards.
bool hub_load_config(const HubConfig &config, QString *error);

// Binds 127.0.0.1:port (0 = ephemeral) and starts accepting; returns the port, or -1. The
// [server] settings bound what one client can hold: a request that has begun must be whole
// within frame_ms (5000), a client that begins no request within idle_ms (600000) or does not
// take a whole answer within send_wait_ms (5000) is dropped. At max_connections (512) a
// newcomer takes the place of a link the link policy lets give way (link_policy.h), with
// half_request_ms (1000) as the grace of partial requests; it is closed when none may. A
// request body longer than wire::kMaxRequestBytes ends the link, and answers built, being sent
// or still in a link's bounded send queue share one budget of answer_budget_kib (131072).
int hub_start(int port, QString *error);

// Request log: the codes of the last logged_requests requests ([server], 4096) in the order
// received; optionally every request appended to a file, one line each.
bool hub_open_log_file(const QString &path);
std::vector<int32_t> hub_request_log();

// Fault switches.
void hub_set_delay_ms(int ms);
void hub_set_short(bool on);     // answers promise their length, send half, then end the link
void hub_set_garble(bool on);    // answers carry a header that is not well formed
void hub_set_oversize(bool on);  // answers promise more bytes than the client's capacity
void hub_set_refuse(bool on);    // new connections are closed at once
void hub_drop_all();             // every client link ends now
// Waits until no link has a request under way, at most ms; false when one still has. A link
// stays busy a moment after its client has read the answer, until its thread is done with it.
bool hub_settle(int ms);
