// Phone login (CTL_SHOUJI_LOGIN): mode 1 "sends" a fresh random SMS code to a registered number,
// mode 2 logs the number in with that code. Nothing is texted: the code is written as a line
// "sms <phone> <code>" to stdout and, when [sms] outbox names a file, appended to that file,
// where the demo's user and the tests read it.
//
//   [phones]
//   numbers=13800138000, 13900139000   ; the registered numbers
//   code_seconds=300                   ; optional: how long a code stays valid (default 300)
//   [sms]
//   outbox=/path/to/sms.txt            ; optional
//
// A code is good for one login. A number that a live session of this server holds is refused
// with logged_in = 1. A number that logged in here may re-announce itself after a reconnect
// (hub_phone_reannounce, used by CTL_SHOUJI_LOGIN_AGAIN).
#include "ctl_codes.h"
#include "fixed_text.h"
#include "hub_handler.h"
#include "records/shouji_login.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

bool hub_phone_reannounce(HubSession &session, const QByteArray &phone);

namespace {

using Clock = std::chrono::steady_clock;

struct PendingCode {
    QByteArray code;
    Clock::time_point expires;
};

std::mutex g_phone_mutex;
QHash<QByteArray, PendingCode> g_codes;     // number -> the last code sent to it
QHash<QByteArray, int> g_session_of_phone;  // number -> the session that logged it in last
QSet<QByteArray> g_known_phones;            // numbers that logged in on this server

bool is_registered(const QByteArray &phone)
{
    if (phone.isEmpty())
        return false;
    const QStringList numbers = hub_setting(QStringLiteral("phones/numbers")).toStringList();
    for (const QString &n : numbers)
        if (n.trimmed().toLatin1() == phone)
            return true;
    return false;
}


QByteArray new_code()
{
    return QByteArray::number(QRandomGenerator::system()->bounded(1000000)).rightJustified(6, '0');
}

void deliver_code(const QByteArray &phone, const QByteArray &code)
{
    const QByteArray line = "sms " + phone + ' ' + code + '\n';
    flockfile(stdout);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    funlockfile(stdout);
    const QString outbox = hub_setting(QStringLiteral("sms/outbox")).toString();
    if (!outbox.isEmpty()) {
        QFile f(outbox);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(line);
    }
}

// True when a session other than this one is still connected and holds the number.
bool held_elsewhere(const QByteArray &phone, const HubSession &session)
{
    int holder = -1;
    {
        std::lock_guard<std::mutex> lk(g_phone_mutex);
        holder = g_session_of_phone.value(phone, -1);
    }
    if (holder < 0 || holder == session.id())
        return false;
    bool alive = false;
    hub_for_each_session([&](HubSession &s) {
        if (s.id() == holder && !s.dropped())
            alive = true;
    });
    return alive;
}

void bind_phone(HubSession &session, const QByteArray &phone)
{
    {
        std::lock_guard<std::mutex> lk(g_phone_mutex);
        g_session_of_phone.insert(phone, session.id());
        g_known_phones.insert(phone);
    }
    session.set_user(QString::fromLatin1(phone));
}

HubAnswer answer_of(const SHOUJI_LOGIN_RESPONSE &r)
{
    return HubAnswer::ok(QByteArray(reinterpret_cast<const char *>(&r), sizeof r));
}

void set_message(SHOUJI_LOGIN_RESPONSE &r, const QString &text)
{
    set_fixed_gbk(r.message, sizeof r.message, to_gbk(text));
}

}  // namespace

bool hub_phone_reannounce(HubSession &session, const QByteArray &phone)
{
    {
        std::lock_guard<std::mutex> lk(g_phone_mutex);
        if (!g_known_phones.contains(phone))
            return false;
    }
    bind_phone(session, phone);
    return true;
}

HUB_HANDLER(CTL_SHOUJI_LOGIN)
{
    if (request.data.size() != int(sizeof(SHOUJI_LOGIN_REQUEST)))
        return HubAnswer::fail();
    SHOUJI_LOGIN_REQUEST in;
    std::memcpy(&in, request.data.constData(), sizeof in);
    const QByteArray phone = fixed_bytes(in.phone);
    SHOUJI_LOGIN_RESPONSE out;
    std::memset(&out, 0, sizeof out);
    out.version = hub_server_version();

    if (in.mode != SHOUJI_MODE_SEND_CODE && in.mode != SHOUJI_MODE_LOGIN)
        return HubAnswer::fail();
    if (!is_registered(phone)) {
        set_message(out, QStringLiteral("该手机号" SHOUJI_TEXT_NOT_REGISTERED));
        return answer_of(out);
    }

    if (in.mode == SHOUJI_MODE_SEND_CODE) {
        const QByteArray code = new_code();
        const int seconds = hub_setting(QStringLiteral("phones/code_seconds"), 300).toInt();
        {
            std::lock_guard<std::mutex> lk(g_phone_mutex);
            g_codes.insert(phone, PendingCode{code, Clock::now() + std::chrono::seconds(seconds)});
        }
        deliver_code(phone, code);
        out.status = 1;
        set_message(out, QStringLiteral(SHOUJI_TEXT_CODE_SENT ",请注意查收"));
        return answer_of(out);
    }

    if (held_elsewhere(phone, session)) {
        out.logged_in = 1;
        set_message(out, QStringLiteral("该手机号已在另一客户端登录"));
        return answer_of(out);
    }
    bool good = false;
    {
        std::lock_guard<std::mutex> lk(g_phone_mutex);
        auto it = g_codes.find(phone);
        const QByteArray code = fixed_bytes(in.code);
        if (it != g_codes.end() && Clock::now() <= it->expires && !code.isEmpty() && code == it->code) {
            good = true;
            g_codes.erase(it);  // one login per code
        }
    }
    if (!good) {
        set_message(out, QStringLiteral("验证码错误或已过期"));
        return answer_of(out);
    }
    bind_phone(session, phone);
    out.status = 1;
    set_message(out, QStringLiteral(SHOUJI_TEXT_SUCCESS));
    return answer_of(out);
}
