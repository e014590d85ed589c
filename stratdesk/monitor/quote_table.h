// g_new_data_list: the monitor's newest quote per code, 15000 entries used from the first; the
// first entry whose code reads as 0 ends the list. Written by the monitor thread; every access
// holds g_new_data_mutex, and readers get copies.
#pragma once
#include "records/new_data.h"

#include <mutex>

constexpr int NEW_DATA_LIST_MAX = 15000;

extern NEW_DATA g_new_data_list[NEW_DATA_LIST_MAX];
extern std::mutex g_new_data_mutex;

enum SaveNewData : int { SAVE_OK = 0, SAVE_NULL = -1, SAVE_NO_CODE = -2 };
// Stores or replaces the code's quote; a full table drops it (still SAVE_OK).
int save_new_data(const NEW_DATA *quote);
// Copies the code's quote into *out; false (and *out zeroed) when the table holds none.
bool find_new_data(int32_t code, NEW_DATA *out);
// Every entry to zeros.
void clear_new_data_list();
