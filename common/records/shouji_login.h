// Records of the phone login (CTL_SHOUJI_LOGIN): one request for both steps, an SMS code sent to
// the phone (mode 1) and the login with that code (mode 2). Texts are GBK, zero-terminated.
#pragma once
#include <cstddef>
#include <cstdint>

enum ShoujiLoginMode : int32_t {
    SHOUJI_MODE_SEND_CODE = 1,
    SHOUJI_MODE_LOGIN = 2,
};

struct SHOUJI_LOGIN_REQUEST {
    char phone[16];
    char code[16];  // mode 2 only; all zero in mode 1
    char mac[32];   // hardware address text of the client
    int32_t mode;
};
static_assert(sizeof(SHOUJI_LOGIN_REQUEST) == 68, "SHOUJI_LOGIN_REQUEST is 68 bytes");
static_assert(offsetof(SHOUJI_LOGIN_REQUEST, mac) == 32, "SHOUJI_LOGIN_REQUEST layout");
static_assert(offsetof(SHOUJI_LOGIN_REQUEST, mode) == 64, "SHOUJI_LOGIN_REQUEST layout");

struct SHOUJI_LOGIN_RESPONSE {
    int32_t logged_in;  // mode 2: 1 = the number is logged in already, the login is refused
    int32_t status;     // 1 = success
    char message[128];  // the server's text for the user
    int32_t version;    // the server's current program version
};
static_assert(sizeof(SHOUJI_LOGIN_RESPONSE) == 140, "SHOUJI_LOGIN_RESPONSE is 140 bytes");
static_assert(offsetof(SHOUJI_LOGIN_RESPONSE, message) == 8, "SHOUJI_LOGIN_RESPONSE layout");
static_assert(offsetof(SHOUJI_LOGIN_RESPONSE, version) == 136, "SHOUJI_LOGIN_RESPONSE layout");

// Texts the client looks for in the answers.
#define SHOUJI_TEXT_CODE_SENT "验证码已发送"
#define SHOUJI_TEXT_NOT_REGISTERED "未注册"
#define SHOUJI_TEXT_SUCCESS "成功"
