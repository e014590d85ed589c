// Accounts of the stand-in server, read from its settings file, and the users that logged in
// on it. There is no built-in account: a server without an [accounts] section refuses every
// login.
//
//   [accounts]
//   names=alice, 13800138000            ; the user names (ASCII), comma separated
//   free_failures=5                     ; optional: wrong passwords of a user before they slow
//   failure_wait_ms=1000                ; optional: then the wait before the next is checked,
//                                       ; doubled with each further one (at most 10 minutes)
//   [account_alice]
//   password_md5=<32 hex digits>        ; MD5 of the password's GBK bytes
//   user_id=1001                        ; missing or 0: the login answers "ID does not exist" (-1)
//   user_text=Alice                     ; optional, the name when missing
//   status=-5                           ; optional test switch: answer this status instead
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

class HubSession;

struct HubAccount {
    QString name;
    QByteArray password_md5;  // lowercase hex
    int32_t user_id = 0;
    QString user_text;
    bool forced = false;
    int32_t forced_status = 0;
};

// The account whose user name has this MD5 (hex, any case); false when none.
bool hub_find_account(const QByteArray &user_md5_hex, HubAccount *out);

// Login status for a password digest: 0, or the refusal of the login table. A user's wrong
// passwords are counted on the server's clock, whichever link they come from; while the user's
// wait runs, every password is answered as a wrong one without being checked.
int32_t hub_check_login(const HubAccount &account, const QByteArray &password_md5_hex);

// Records a successful login on this session (user_links.h); the user's other links are told
// that the account logged in elsewhere.
void hub_account_logged_in(HubSession &session, const HubAccount &account);

// The name of the account with this user id, when it logged in on this server before.
bool hub_account_known(int32_t user_id, QString *name);
