// The engine gauges of the fuel-tank page: one gauge per security and date, two in the record
// that travels as the request and the answer of CTL_FADONGJI. Little-endian, packed.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int FADONGJI_COLUMNS = 5;

struct FADONGJI_GAUGE {
    char code[32];  // 8-character market key, terminated
    struct Column {
        float youxiang;  // fuel-tank value ("T0" .. "T4"), expected -30 .. 130
        float gonghao;   // power value ("G0" .. "G4"), expected -1000 .. 1000
    } columns[FADONGJI_COLUMNS];
    int32_t date;  // yyyymmdd; 0 until a date is chosen
};
static_assert(sizeof(FADONGJI_GAUGE) == 76, "FADONGJI_GAUGE is 76 bytes");
static_assert(offsetof(FADONGJI_GAUGE, columns) == 32, "first fuel value at 32");
static_assert(offsetof(FADONGJI_GAUGE, date) == 72, "date at 72");

// Gauge 0: the Shanghai index ("10000001"); gauge 1: the security the user asks for.
struct FADONGJI_DATA {
    FADONGJI_GAUGE gauges[2];
};
static_assert(sizeof(FADONGJI_DATA) == 152, "FADONGJI_DATA is 152 bytes");
static_assert(offsetof(FADONGJI_DATA, gauges) + sizeof(FADONGJI_GAUGE) == 76, "gauge 1 at 76");
