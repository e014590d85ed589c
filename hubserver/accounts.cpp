/*
 * Loads the accounts from the settings once and keeps two tables in memory under one mutex: wrong
 * passwords per user name, and the ids that logged in. A login finds its account by the name
 * digest, then hub_check_login judges the password digest. hub_account_logged_in checks nothing
 * itself, so it is for a login that was already accepted; it fills the table that
 * hub_account_known reads.
 */
#include "accounts.h"

#include "fixed_text.h"
#include "hub_handler.h"
#include "records/login.h"
#include "user_links.h"

#include <QHash>
#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Entry {
    HubAccount account;
    QByteArray name_md5;
};

const std::vector<Entry> &accounts()
{
    // Read on the first call only, so a changed settings file takes effect after a restart.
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

// A user's wrong passwords since the last good one, and when the last one was checked.
struct Failures {
    int count = 0;
    int64_t last_ms = 0;
};

constexpr int64_t kMaxWaitMs = 10 * 60 * 1000;

std::mutex g_login_mutex;
QHash<int32_t, QString> g_known_ids;  // user ids that logged in on this server
QHash<QString, Failures> g_failures;  // user name -> wrong passwords

// How long after its last wrong password a user's next password waits to be checked.
int64_t wait_after(int failures)
{
    const int free = hub_setting(QStringLiteral("accounts/free_failures"), 5).toInt();
    if (failures < free)
        return 0;
    const int64_t first = std::max(0, hub_setting(QStringLiteral("accounts/failure_wait_ms"), 1000).toInt());
    // With the defaults the 5th wrong password brings a wait of 1000 ms, the 6th 2000 ms, and from
    // the 15th on 1024000 ms or more is cut to 600000 ms. The shift stops at 20 so that it cannot
    // overflow 64 bits.
    return std::min(kMaxWaitMs, first << std::min(failures - free, 20));
}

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
    {
        // Counted as wrong until it proves right, so guesses sent at once meet the wait too.
        std::lock_guard<std::mutex> lk(g_login_mutex);
        // The reference points into the hash, so it is used only while the lock is held.
        Failures &f = g_failures[account.name];
        const int64_t now = hub_now_us() / 1000;
        // A refusal here leaves count and last_ms alone, so trying again during the wait does not
        // lengthen it.
        if (now < f.last_ms + wait_after(f.count))
            return LOGIN_BAD_PASSWORD;
        ++f.count;
        f.last_ms = now;
    }
    // An account without a stored digest refuses every password, an empty digest included.
    if (account.password_md5.isEmpty() || account.password_md5 != password_md5_hex.toLower())
        return LOGIN_BAD_PASSWORD;
    {
        std::lock_guard<std::mutex> lk(g_login_mutex);
        // Takes back the count added above together with the user's earlier failures.
        g_failures.remove(account.name);
    }
    return account.user_id == 0 ? LOGIN_NO_ID : LOGIN_OK;
}

void hub_account_logged_in(HubSession &session, const HubAccount &account)
{
    {
        std::lock_guard<std::mutex> lk(g_login_mutex);
        g_known_ids.insert(account.user_id, account.name);
    }
    hub_user_proven(session, UserKind::Account, account.name);
}

bool hub_account_known(int32_t user_id, QString *name)
{
    std::lock_guard<std::mutex> lk(g_login_mutex);
    auto it = g_known_ids.constFind(user_id);
    // Id 0 stays unknown even if an account without an id was recorded.
    if (user_id == 0 || it == g_known_ids.constEnd())
        return false;
    *name = it.value();
    return true;
}
