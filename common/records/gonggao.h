// Announcements and news: the record of the stores under dat/, of the fetch answers and of the
// post request and answer.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int GONGGAO_TEXT_BYTES = 20000;
// Longest message text a client sends, in GBK bytes (the terminator not counted).
constexpr int GONGGAO_MAX_SEND_BYTES = 7999;
// Records per store file and per fetch answer.
constexpr int GONGGAO_SLOTS = 1000;

struct GONGGAO_DATA {
    int32_t user_id;      // poster; in a fetch answer a cleared slot ends the list
    char user_text[16];   // poster text, GBK, terminated
    int32_t time;         // hhmmss
    int32_t date;         // yyyymmdd
    int32_t status;       // post answer only (GonggaoPostStatus)
    char text[GONGGAO_TEXT_BYTES];  // GBK, terminated
};
static_assert(sizeof(GONGGAO_DATA) == 20032, "GONGGAO_DATA is 20032 bytes");
static_assert(offsetof(GONGGAO_DATA, time) == 20, "GONGGAO_DATA layout");
static_assert(offsetof(GONGGAO_DATA, date) == 24, "GONGGAO_DATA layout");
static_assert(offsetof(GONGGAO_DATA, status) == 28, "GONGGAO_DATA layout");
static_assert(offsetof(GONGGAO_DATA, text) == 32, "GONGGAO_DATA layout");

// Status the server puts into the post answer.
enum GonggaoPostStatus : int32_t {
    GONGGAO_POST_OK = 1,
    GONGGAO_POST_FAILED = -1,
    GONGGAO_POST_TOO_MANY = 2,
};

// Fetch request: the key of the client's newest stored record.
struct GONGGAO_KEY {
    int32_t time;
    int32_t date;
};
static_assert(sizeof(GONGGAO_KEY) == 8, "GONGGAO_KEY is 8 bytes");

// A store file: count of valid records, then the slots in ascending (date, time).
struct GONGGAO_STORE {
    int32_t count;
    GONGGAO_DATA rec[GONGGAO_SLOTS];
};
static_assert(sizeof(GONGGAO_STORE) == 20032004, "a store file is 20032004 bytes");

constexpr int32_t GONGGAO_ANSWER_BYTES = int32_t(sizeof(GONGGAO_DATA)) * GONGGAO_SLOTS;

// True when (date, time) of a is later than (date, time) of b.
inline bool gonggao_newer(int32_t date_a, int32_t time_a, int32_t date_b, int32_t time_b)
{
    return date_a > date_b || (date_a == date_b && time_a > time_b);
}
