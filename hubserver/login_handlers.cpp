// Password login (CTL_LOGIN, and CTL_LOGIN_SHOUJIHAO for 11-digit user names) and the re-announce
// of a logged-in user after a reconnect (CTL_SHOUJI_LOGIN_AGAIN). Accounts come from the
// settings file, see accounts.h; the server version in the answers is [server] version, as
// CTL_VERSION reports it (1 when not set, since 0 reads as a dropped connection). Only a good
// login answers the user's id and text. A re-announce claims its user (user_links.h); a link
// whose re-announces fail [server] announce_tries times (5) is ended.
#include "accounts.h"
#include "ctl_codes.h"
#include "fixed_text.h"
#include "hub_handler.h"
#include "records/login.h"
#include "records/user_info.h"
#include "user_links.h"

#include <cstring>

// Phone numbers that logged in here (phone_login_handlers.cpp).
bool hub_phone_known(const QByteArray &phone);

namespace {

struct LoginResult {
    int32_t status = LOGIN_NO_USER;
    HubAccount account;
};

bool parse_login(const HubRequest &request, LoginResult *result)
{
    if (request.data.size() != int(sizeof(LOGIN_REQUEST)))
        return false;
    LOGIN_REQUEST in;
    std::memcpy(&in, request.data.constData(), sizeof in);
    if (!hub_find_account(fixed_bytes(in.user_md5), &result->account)) {
        result->status = LOGIN_NO_USER;
        return true;
    }
    result->status = hub_check_login(result->account, fixed_bytes(in.password_md5));
    return true;
}

// Both logins answer with the same fields; only the record (and its user_text size) differs.
template <typename Answer>
HubAnswer login_answer(HubSession &session, const HubRequest &request)
{
    LoginResult r;
    if (!parse_login(request, &r))
        return HubAnswer::fail();
    Answer answer{};
    answer.status = r.status;
    answer.server_version = hub_server_version();
    if (r.status == LOGIN_OK) {
        answer.user_id = r.account.user_id;
        set_fixed_gbk(answer.user_text, sizeof answer.user_text, to_gbk(r.account.user_text));
        hub_account_logged_in(session, r.account);
    }
    return HubAnswer::ok(QByteArray(reinterpret_cast<const char *>(&answer), sizeof answer));
}

}  // namespace

HUB_HANDLER(CTL_LOGIN)
{
    return login_answer<LOGIN_ANSWER>(session, request);
}

HUB_HANDLER(CTL_LOGIN_SHOUJIHAO)
{
    return login_answer<USER_INFO>(session, request);
}

HUB_HANDLER(CTL_SHOUJI_LOGIN_AGAIN)
{
    if (request.data.size() != int(sizeof(LOGIN_AGAIN_REQUEST)))
        return HubAnswer::fail();
    LOGIN_AGAIN_REQUEST in;
    std::memcpy(&in, request.data.constData(), sizeof in);
    const QByteArray id_text = fixed_bytes(in.user_id);
    bool numeric = false;
    const int32_t user_id = id_text.toInt(&numeric);
    // A password login announces its user id, a phone login its phone number.
    QString name;
    bool claimed = false;
    if (numeric)
        claimed = hub_account_known(user_id, &name) && hub_user_claim(session, UserKind::Account, name);
    else
        claimed = hub_phone_known(id_text) && hub_user_claim(session, UserKind::Phone, QString::fromLatin1(id_text));
    if (claimed)
        return HubAnswer::ok(QByteArray());
    // Unknown ids and refused claims answer alike, and a link that keeps trying is ended.
    const QString failures = QStringLiteral("announce_failures");
    const int failed = session.values.value(failures).toInt() + 1;
    session.values.insert(failures, failed);
    if (failed >= hub_setting(QStringLiteral("server/announce_tries"), 5).toInt()) {
        qWarning("hubserver::CTL_SHOUJI_LOGIN_AGAIN session %d, %d re-announces refused, ended", session.id(), failed);
        session.drop();
    }
    return HubAnswer::fail();
}
