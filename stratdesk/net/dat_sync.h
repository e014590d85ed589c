// Refresh of the shared lists by MD5 comparison: the client sends the digest of its file with
// the list's probe code (data code + 1000) and fetches the list only when the server answers 1.
#pragma once
#include <cstdint>

enum SyncResult : int {
    SYNC_OK = 0,                 // current, or fetched
    SYNC_ERR_NO_CONNECTION = -1, // nothing sent
    SYNC_ERR_PROBE = -2,
    SYNC_ERR_FETCH = -3,
};

// Digest of dat/<name> over its mapped size (the table's size; the whole file for a name outside
// the table) as 32 lowercase hex characters and a NUL in out (64 bytes, zeroed by the caller).
// 0; -1 when the file cannot be opened, with " " in out.
int md5_of_dat_file(const char *name, char *out);

// Probes dat/<name>'s digest with probe_code; when the server answers 1, sends data_code with
// the request and receives the list into answer (a scratch buffer: the caller copies it into
// the mapped file only after success). *fetched, when given, tells whether the list came.
int sync_dat_file(const char *name, int32_t probe_code, int32_t data_code, const void *request,
                  int32_t request_len, void *answer, int32_t answer_cap, bool *fetched = nullptr);

// Refreshes yinlichang_today.dat, yalizhicheng.dat, jijin.dat and module_sid.dat in this order;
// the first failure ends the refresh. -1 without a connection, else 0. A file whose mapping
// failed is skipped.
int sync_today_files();
