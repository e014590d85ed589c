// The one logged-in connection: how it is opened, the library's status callback, and the
// reconnect that replaces a broken link after a phone login.
#pragma once
#include "wirehub.h"

#include <QString>
#include <cstdint>

// Client kinds of the logged-in connection.
constexpr int32_t CLIENT_KIND_PASSWORD = 7;
constexpr int32_t CLIENT_KIND_PHONE = 9;

// Seconds between two reconnect attempts, counted from the last attempt or the last moment the
// link was seen up.
constexpr int RECONNECT_PACE_SECONDS = 12;

// Status callback of the logged-in connection; may run on a library thread.
int32_t on_link_status(LinkStatus *status);

// Opens the logged-in connection to g_serverip / the chosen port and stores it in
// g_pclient_handle. Returns the library's result (0 = open).
int32_t open_logged_in_connection(int32_t kind, int32_t log_flag);

// The logins' open: open_logged_in_connection, then, once open, the server is recorded for the
// updater (g_serverip_update / g_port_update and /update/ in para.ini). `who` names the caller
// in the debug output. Returns the library's result (0 = open).
int32_t open_login_connection(int32_t kind, int32_t log_flag, const char *who);

// g_serverip, read under g_server_mutex.
QString current_server_ip();

// Called by the watch loop once per pass in phone-login mode; paces itself. Returns 0.
int32_t reconnect_link();

// Closes the logged-in connection when one is open and clears the handle.
void close_connection();
