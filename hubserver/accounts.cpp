#include "accounts.h"

#include "fixed_text.h"
#include "hub_handler.h"

#include <QHash>
#include <QSet>
#include <mutex>
#include <vector>

namespace {

struct Entry {
    HubAccount account;
    QByteArray name_md5;
};

const std::vector<Entry> &accounts()
{
    static const std::vector<Entry> list = [] {
        std::vector<Entry> out;
        const QStringList names = hub_setting(QStringLiteral("accounts/names")).toStringList();
        for (QString name : names) {
            name = name.trimmed();
            if (name.isEmpty())
                continue;
            const QString section = QStringLiteral("account_") + name + QLatin1Char('/');
            Entry e;
            e.account.name = name;
            e.account.password_md5 = hub_setting(section + QStringLiteral("password_md5")).toString().toLatin1().toLower();
            e.account.user_id = hub_setting(section + QStringLiteral("user_id"), 0).toInt();
            e.account.user_text = hub_setting(section + QStringLiteral("user_text"), name).toString();
            const QVariant forced = hub_setting(section + QStringLiteral("status"));
            e.account.forced = forced.isValid();
            e.account.forced_status = forced.toInt();
            e.name_md5 = md5_hex_gbk(name);
            out.push_back(e);
        }
        return out;
    }();
    return list;
}

std::mutex g_login_mutex;
QHash<QString, int> g_session_of_user;  // user name -> session that logged in last
QHash<int32_t, QString> g_known_ids;     // user ids that logged in on this server

}  // namespace

bool hub_find_account(const QByteArray &user_md5_hex, HubAccount *out)
{
    const QByteArray wanted = user_md5_hex.toLower();
    for (const Entry &e : accounts()) {
        if (e.name_md5 == wanted) {
            *out = e.account;
            return true;
        }
    }
    return false;
}

int32_t hub_check_login(const HubAccount &account, const QByteArray &password_md5_hex)
{
    if (account.forced)
        return account.forced_status;
    if (account.password_md5.isEmpty() || account.password_md5 != password_md5_hex.toLower())
        return -3;
    if (account.user_id == 0)
        return -1;
    return 0;
}

static void bind_session(HubSession &session, const QString &name, int32_t user_id, bool tell_previous)
{
    int previous = -1;
    {
        std::lock_guard<std::mutex> lk(g_login_mutex);
        previous = g_session_of_user.value(name, -1);
        g_session_of_user.insert(name, session.id());
        g_known_ids.insert(user_id, name);
    }
    session.set_user(name);
    if (!tell_previous || previous < 0 || previous == session.id())
        return;
    hub_for_each_session([previous](HubSession &s) {
        if (s.id() == previous)
            hub_send_elsewhere(s);
    });
}

void hub_account_logged_in(HubSession &session, const HubAccount &account)
{
    bind_session(session, account.name, account.user_id, true);
}

bool hub_account_reannounce(HubSession &session, int32_t user_id)
{
    QString name;
    {
        std::lock_guard<std::mutex> lk(g_login_mutex);
        auto it = g_known_ids.constFind(user_id);
        if (user_id == 0 || it == g_known_ids.constEnd())
            return false;
        name = it.value();
    }
    // The same client coming back after a lost link: nobody else is told.
    bind_session(session, name, user_id, false);
    return true;
}
