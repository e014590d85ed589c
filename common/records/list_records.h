// What every indicator list family's records share: a today table of 7000 records that each
// begin with the 32-byte code text, and history blobs of the code text and 300 day records.
#pragma once
#include <cstdint>

constexpr int LIST_TODAY_RECORDS = 7000;  // records of one today table (one per security)
constexpr int LIST_HIS_DAYS = 300;        // day records of one history blob
constexpr int LIST_CODE_BYTES = 32;       // the code text field at offset 0
