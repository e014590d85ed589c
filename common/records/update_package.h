// The update package on the wire: its description (CTL_LEN_UPDATE_ZIP) and one chunk of it
// (CTL_DOWNLOAD_UPDATE_ZIP). Shared by refresher and hubserver.
#pragma once
#include <cstddef>
#include <cstdint>

// Bytes of package data one chunk carries at most.
constexpr int32_t UPDATE_CHUNK_BYTES = 524288;

// Answer of CTL_LEN_UPDATE_ZIP: no request bytes.
struct UPDATE_ZIP_INFO {
    int32_t version;    // latest program version
    int32_t nlen_file;  // package length in bytes
    char sname[5243008];  // main program's file name, terminated
};
static_assert(sizeof(UPDATE_ZIP_INFO) == 5243016, "UPDATE_ZIP_INFO is 5243016 bytes");
static_assert(offsetof(UPDATE_ZIP_INFO, sname) == 8, "UPDATE_ZIP_INFO layout");

// Answer of CTL_DOWNLOAD_UPDATE_ZIP; the request is the chunk index, int32, from 0.
struct UPDATE_ZIP_CHUNK {
    int32_t nflag_recved;  // 1 on the last chunk
    int32_t ncount;        // bytes of this chunk
    int32_t noffset;       // where they go in the package
    int32_t unused[3];
    char data[UPDATE_CHUNK_BYTES];
};
static_assert(sizeof(UPDATE_ZIP_CHUNK) == 524312, "UPDATE_ZIP_CHUNK is 524312 bytes");
static_assert(offsetof(UPDATE_ZIP_CHUNK, data) == 24, "UPDATE_ZIP_CHUNK layout");
