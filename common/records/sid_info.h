// The security list module_sid.dat: one record per security, the same in the file, in the
// server's answer to CTL_MODULE_SID and in memory.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SID_INFO_COUNT = 7000;

struct SidInfo {
    char sid[32];   // 8-character market key, ASCII, terminated ("10000001"); empty ends the list
    char name[32];  // name in GBK, terminated
};
static_assert(sizeof(SidInfo) == 64, "SidInfo is 64 bytes");
static_assert(offsetof(SidInfo, name) == 32, "SidInfo layout");

constexpr uint32_t MODULE_SID_BYTES = SID_INFO_COUNT * sizeof(SidInfo);  // 448000
