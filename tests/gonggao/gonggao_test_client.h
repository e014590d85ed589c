// Accounts of the test server's settings, and links that log in and post the way a second
// client would (through wirehub directly, beside the process-wide connection).
#pragma once
#include "records/gonggao.h"
#include "wirehub.h"

#include <QByteArray>
#include <QString>

struct TestAccount {
    const char *name;
    const char *password;
    int32_t user_id;
    const char *user_text;
};
extern const TestAccount kAlice;
extern const TestAccount kBob;

// Settings INI of a hubserver that knows both accounts, with extra lines appended.
QByteArray gonggao_hub_config(const QByteArray &extra = QByteArray());

// Opens a link to the server on 127.0.0.1:port; null on failure.
ClientHandle *open_link(int port);
// Logs the link in with CTL_LOGIN; returns the answer's status (0 = logged in) or the call's
// negative result.
int login_link(ClientHandle *h, const TestAccount &account);
// Posts text to a list (CTL_ADD_GONGGAO or CTL_ADD_GONGGAO_LANCHUAN), claiming the given user
// id in the record. Returns the call's result; *status receives the answer's status.
int post_raw(ClientHandle *h, int32_t code, int32_t claimed_user_id, const QString &text, int32_t *status);
