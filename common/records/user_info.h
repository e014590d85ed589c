// Login result: the process-wide block g_userInfo and, byte for byte, the answer of
// CTL_LOGIN_SHOUJIHAO.
#pragma once
#include <cstddef>
#include <cstdint>

struct USER_INFO {
    int32_t user_id;
    char user_text[16];
    char reserved1[80];
    int32_t field100;  // copied from the CTL_LOGIN answer, read by nobody
    char reserved2[16];
    int32_t status;
    int32_t server_version;
};
static_assert(sizeof(USER_INFO) == 128, "USER_INFO is 128 bytes");
static_assert(offsetof(USER_INFO, field100) == 100, "USER_INFO layout");
static_assert(offsetof(USER_INFO, status) == 120, "USER_INFO layout");
static_assert(offsetof(USER_INFO, server_version) == 124, "USER_INFO layout");
