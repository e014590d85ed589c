/*
 * Keeps the newest quote per code in a fixed array that fills from the front without gaps. Saving
 * and finding both scan under the mutex and take the first entry of code 0 as the end, so a single
 * entry must not be zeroed in the middle: the codes behind it could no longer be found.
 */
#include "quote_table.h"

#include <cstring>

NEW_DATA g_new_data_list[NEW_DATA_LIST_MAX];
std::mutex g_new_data_mutex;

int save_new_data(const NEW_DATA *quote)
{
    if (!quote)
        return SAVE_NULL;
    const int32_t code = new_data_code(*quote);
    if (code == 0)
        return SAVE_NO_CODE;
    std::lock_guard<std::mutex> lk(g_new_data_mutex);
    for (NEW_DATA &entry : g_new_data_list) {
        const int32_t held = new_data_code(entry);
        // A code's own entry lies before the first free one, so reaching a free entry proves that
        // the code is new.
        if (held == 0 || held == code) {
            entry = *quote;
            return SAVE_OK;
        }
    }
    return SAVE_OK;
}

bool find_new_data(int32_t code, NEW_DATA *out)
{
    std::memset(out, 0, sizeof *out);
    if (code == 0)
        return false;
    std::lock_guard<std::mutex> lk(g_new_data_mutex);
    for (const NEW_DATA &entry : g_new_data_list) {
        const int32_t held = new_data_code(entry);
        if (held == 0)
            return false;
        if (held == code) {
            *out = entry;
            return true;
        }
    }
    return false;
}

void clear_new_data_list()
{
    std::lock_guard<std::mutex> lk(g_new_data_mutex);
    std::memset(g_new_data_list, 0, sizeof g_new_data_list);
}
