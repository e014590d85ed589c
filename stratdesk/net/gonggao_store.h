// The three message stores under dat/ (count plus 1000 slots each), their incremental fetch
// and the merge of a fetched batch. QtCore only; the docks read the stores on the GUI thread.
#pragma once
#include "records/gonggao.h"

#include <QString>
#include <cstdint>
#include <mutex>

// Views of gonggao.dat, gonggao_lanchuan1.dat (公告信息) and gonggao_lanchuan2.dat (资讯信息).
// Null when not mapped; every reader tests for null.
extern GONGGAO_STORE *g_pGongGao;
extern GONGGAO_STORE *g_pGongGaoLanchuan1;
extern GONGGAO_STORE *g_pGongGaoLanchuan2;
// The family's lock: held by a merge while it writes a store and by the docks while they read
// one, never during a request.
extern std::mutex g_gonggao_mutex;

// Map and unmap the stores (plugged into map_all_dat_files); each returns 0.
int map_gonggao_file();
int unmap_gonggao_file();
int map_gonggao_lanchuan_files();
int unmap_gonggao_lanchuan_files();

// Result of merge_gonggao for a store that is not mapped (distinct from the gateway's values).
constexpr int GONGGAO_ERR_NOT_MAPPED = -1100;

// Number of valid stored records: the count clamped to 0..1000 (a damaged file never makes a
// reader walk past the slots).
int gonggao_count(const GONGGAO_STORE *store);

// Merges a received answer of `nrec` records into the store; the caller holds the lock.
// Valid records are those with a user id of 1 or more; the list ends at the first cleared slot
// (user id below 1 and no date), while a record with a user id below 1 but a date is skipped
// without hiding the records after it. Records not newer than the last stored one are skipped;
// the rest are appended, and when the store would pass its 1000 slots the oldest records are
// dropped so that the newest 1000 stay. Returns the number of records appended.
int merge_gonggao_batch(GONGGAO_STORE *store, const GONGGAO_DATA *batch, int nrec);

// One incremental fetch: sends the key of the store's last record with `code` and merges the
// answer. `recv` must hold GONGGAO_ANSWER_BYTES. Returns NET_ERR_NO_CONNECTION without a
// connection, GONGGAO_ERR_NOT_MAPPED without a store, else the gateway's result; a failed
// request leaves the store unchanged. *appended (optional) receives the records appended.
// An empty store sends the key (0, 0).
int merge_gonggao(GONGGAO_STORE *store, char *recv, int32_t code, int *appended = nullptr);

// The three fetches, each with a process-wide receive buffer of its own.
int fetch_gonggao_lanchuan1(int *appended = nullptr);
int fetch_gonggao_lanchuan2(int *appended = nullptr);
int fetch_gonggao(int *appended = nullptr);

// Message text of a record, decoded from GBK and trimmed.
QString gonggao_text(const GONGGAO_DATA &rec);
// "yyyy-MM-dd hh:mm:ss" line of a record's date and time.
QString gonggao_time_line(const GONGGAO_DATA &rec);
// Index of the first record newer than the last-shown key, or -1 when nothing is new
// (records 0..count-1, searched back from the newest).
int gonggao_first_to_show(const GONGGAO_STORE *store, int32_t shown_time, int32_t shown_date);
