// Records of the password login (CTL_LOGIN, CTL_LOGIN_SHOUJIHAO) and of the re-announce of a
// logged-in user after a reconnect (CTL_SHOUJI_LOGIN_AGAIN). The CTL_LOGIN_SHOUJIHAO answer is
// USER_INFO itself (user_info.h).
#pragma once
#include "fixed_text.h"

#include <QString>
#include <cstddef>
#include <cstdint>

// Two MD5 digests as 32 lowercase hex characters, each zero-filled to 64 bytes.
struct LOGIN_REQUEST {
    char user_md5[64];
    char password_md5[64];
};
static_assert(sizeof(LOGIN_REQUEST) == 128, "LOGIN_REQUEST is 128 bytes");

inline LOGIN_REQUEST make_login_request(const QString &user, const QString &password)
{
    LOGIN_REQUEST request{};
    set_fixed_bytes(request.user_md5, md5_hex_gbk(user));
    set_fixed_bytes(request.password_md5, md5_hex_gbk(password));
    return request;
}

// Login statuses of the answers.
enum LoginStatus : int32_t {
    LOGIN_OK = 0,
    LOGIN_NO_ID = -1,
    LOGIN_NO_USER = -2,
    LOGIN_BAD_PASSWORD = -3,
    LOGIN_ALREADY = -5,
};

// Answer of CTL_LOGIN; only the named fields carry meaning.
struct LOGIN_ANSWER {
    int32_t user_id;
    char reserved1[128];
    char user_text[32];  // zero-terminated; the client takes at most 15 bytes
    char reserved2[324];
    int32_t field488;  // handed on to USER_INFO offset 100
    char reserved3[36];
    int32_t status;
    int32_t server_version;
};
static_assert(sizeof(LOGIN_ANSWER) == 536, "LOGIN_ANSWER is 536 bytes");
static_assert(offsetof(LOGIN_ANSWER, user_text) == 132, "LOGIN_ANSWER layout");
static_assert(offsetof(LOGIN_ANSWER, field488) == 488, "LOGIN_ANSWER layout");
static_assert(offsetof(LOGIN_ANSWER, status) == 528, "LOGIN_ANSWER layout");
static_assert(offsetof(LOGIN_ANSWER, server_version) == 532, "LOGIN_ANSWER layout");

// CTL_SHOUJI_LOGIN_AGAIN request: the user id as decimal text; there is no answer.
struct LOGIN_AGAIN_REQUEST {
    char user_id[68];
};
static_assert(sizeof(LOGIN_AGAIN_REQUEST) == 68, "LOGIN_AGAIN_REQUEST is 68 bytes");
