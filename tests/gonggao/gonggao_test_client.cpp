/*
 * Derives the server's account settings and the clients' logins from the same two account
 * constants, so both sides agree on names and passwords. A caller opens a link, logs it in and
 * then posts on it; failures come back as return values, and the caller closes the handle.
 */
#include "gonggao_test_client.h"

#include "ctl_codes.h"
#include "fixed_text.h"
#include "records/login.h"

#include <cstring>
#include <memory>

const TestAccount kAlice{"alice", "alice-pw", 1001, "Alice"};
const TestAccount kBob{"bob", "bob-pw", 1002, "Bob"};

QByteArray gonggao_hub_config(const QByteArray &extra)
{
    QByteArray ini = "[accounts]\nnames=alice, bob\n";
    for (const TestAccount *a : {&kAlice, &kBob}) {
        ini += "[account_" + QByteArray(a->name) + "]\n";
        ini += "password_md5=" + md5_hex_gbk(QString::fromUtf8(a->password)) + "\n";
        ini += "user_id=" + QByteArray::number(a->user_id) + "\n";
        ini += "user_text=" + QByteArray(a->user_text) + "\n";
    }
    // The extra lines go last so that they can open a section of their own; lines without a
    // section header would fall into the last account's section.
    return ini + extra;
}

ClientHandle *open_link(int port)
{
    ClientHandle *h = nullptr;
    if (ir_open_not_init(&h, "127.0.0.1", port, 7, nullptr, 0) != 0)
        return nullptr;
    return h;
}

int login_link(ClientHandle *h, const TestAccount &account)
{
    LOGIN_REQUEST in = make_login_request(QString::fromUtf8(account.name), QString::fromUtf8(account.password));
    LOGIN_ANSWER out{};
    const int rc = user_ctl(h, CTL_LOGIN, &in, int32_t(sizeof in), &out, int32_t(sizeof out));
    return rc != 0 ? rc : out.status;
}

int post_raw(ClientHandle *h, int32_t code, int32_t claimed_user_id, const QString &text, int32_t *status)
{
    auto rec = std::make_unique<GONGGAO_DATA>();
    std::memset(rec.get(), 0, sizeof(GONGGAO_DATA));
    rec->user_id = claimed_user_id;
    set_fixed_bytes(rec->user_text, QByteArray("someone-else"));
    set_fixed_gbk(rec->text, sizeof rec->text, to_gbk(text));
    // The record serves as both request and answer buffer, so the status read below is the
    // server's only if the call succeeded. Check the result first.
    const int rc = user_ctl(h, code, rec.get(), int32_t(sizeof(GONGGAO_DATA)), rec.get(), int32_t(sizeof(GONGGAO_DATA)));
    *status = rec->status;
    return rc;
}
