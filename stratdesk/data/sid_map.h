// Security codes: the 6-digit code on screen and the 8-character market key inside, and the
// security list module_sid.dat with its index g_mapSid.
#pragma once
#include "records/sid_info.h"

#include <QString>
#include <cstdint>
#include <map>
#include <mutex>

// "999999" -> "10000001"; codes beginning with 6 get "10", with 0, 3 or 8 "20", with 1 or 5
// "30" ("159949" and "900016" are fixed pairs); anything else comes back unchanged.
QString sid6_to_sid8(QString code);
// "10000001" -> "999999"; any other 8-character key loses its first two characters; other
// texts come back unchanged.
QString sid8_to_sid6(QString key);

// Integer key of a sid text: its leading decimal digits (atoi), read within the 32-byte field.
int32_t sid_key(const char *sid);

// One indexed security: its record inside the mapped list, and its name once decoded (GBK
// decoding costs more than all other cells of a list row, and pages ask at every fill).
struct SidEntry {
    const SidInfo *rec;
    QString name;
    bool named = false;
};

// Key -> entry of module_sid.dat. Guarded by g_mapSid_mutex, which also guards every direct
// scan of g_pModuleSid (dat_files.h): hold it while scanning the list.
extern std::mutex g_mapSid_mutex;
extern std::map<int32_t, SidEntry> g_mapSid;

// Copies the record of sid (8-character key, terminated) into out; leaves out exactly as it was
// when the key is not in the list. Always 0. Callers zero out first.
int find_sid_info(const char *sid, SidInfo *out);
// The name of sid (8-character key, terminated), decoded once per loaded list; empty when the
// key is not in the list. The same text as sid_info_name of the record.
QString find_sid_name(const char *sid);

// Decodes the names of up to count securities not named yet (in key order, from where the last
// call stopped; from the start again after the index changed), so that find_sid_name finds
// them decoded. False once every name of the index is decoded.
bool name_sids(int count);

// Replaces the mapped list with a complete 448000-byte list and indexes it, in one step under
// the mutex. Does nothing for a null list; leaves the index empty when the file is not mapped.
void load_sid_map(const void *list);
// Indexes the mapped list without emptying the index first; nothing when the file is not mapped.
void build_sid_map();
// Changes whenever the index is rebuilt or emptied: names found before may differ from then on.
uint32_t sid_map_generation();
// For a caller that empties g_mapSid itself (under g_mapSid_mutex).
void sid_map_changed();

// The fields of a record, read within their bounds; the name is decoded from GBK.
QString sid_info_sid(const SidInfo &info);
QString sid_info_name(const SidInfo &info);
