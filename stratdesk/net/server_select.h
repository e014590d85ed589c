// The three servers of serverIP.ini: probing each one (open time as its delay, optionally its
// program version) and choosing the one to connect to.
#pragma once
#include <QString>
#include <cstdint>

constexpr int32_t SERVER_DELAY_FAILED = 10000;

// Only 1..9999 ms counts as an answer; 0 (never probed) and 10000 (failed) do not.
inline bool delay_is_valid(int32_t ms) { return ms >= 1 && ms <= 9999; }

// Delay from the milliseconds an open took: up to 100 ms as measured, beyond that 100 less.
int32_t delay_from_elapsed(int64_t elapsed_ms);

// Index of the fastest server among delays[0..2]; equal delays keep the lower index; when none
// answered, the fallback.
int fastest_server_index(const int32_t delays[3], int fallback);

// Opens a connection of its own to server index (kind 2), takes the open time as the delay and
// in mode 1 asks for the program version. Stores both in g_server_delay / g_server_version.
int32_t probe_server(int index, int mode);

// Chooses by fastest_server_index over g_server_delay and makes it the chosen server.
int choose_fastest_server(int fallback);

// The automatic choice, or the server the user picked while it answers. -1 for a bad index.
int select_server_lanchuan();

// Name of the server in use for the status bar.
QString server_label();
