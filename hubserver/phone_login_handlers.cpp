// Phone login (CTL_SHOUJI_LOGIN): mode 1 "sends" a fresh random SMS code to a registered number,
// mode 2 logs the number in with that code. Nothing is texted: the code is written as a line
// "sms <phone> <code>" to stdout and, when [sms] outbox names a file, appended to that file
// (readable by its owner alone), where the demo's user and the tests read it.
//
//   [phones]
//   numbers=13800138000, 13900139000   ; the registered numbers
//   code_seconds=300                   ; optional: how long a code stays valid (default 300)
//   code_tries=3                       ; optional: wrong codes that void it (default 3)
//   resend_seconds=60                  ; optional: a new code for a number at most this often (default 60)
//   [sms]
//   outbox=/path/to/sms.txt            ; optional
//
// A code is good for one login; asking again within resend_seconds sends none and leaves the
// code that was sent good. A number that a live link proved with a code is refused with
// logged_in = 1; a link that only re-announced it gives it up. A number that logged in here may
// re-announce itself after a reconnect (hub_phone_known, used by CTL_SHOUJI_LOGIN_AGAIN).
#include "ctl_codes.h"
#include "fixed_text.h"
#include "hub_handler.h"
#include "records/shouji_login.h"
#include "user_links.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

bool hub_phone_known(const QByteArray &phone);

namespace {

// The last code sent to a number; the code is emptied once used or void, the time of sending
// stays for the resend limit.
struct PendingCode {
    QByteArray code;
    int64_t sent_ms = 0;
    int64_t expires_ms = 0;
    int tries_left = 0;
};

std::mutex g_phone_mutex;
QHash<QByteArray, PendingCode> g_codes;  // number -> the last code sent to it
QSet<QByteArray> g_known_phones;         // numbers that logged in on this server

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
    if (outbox.isEmpty())
        return;
    // Live codes are for the owner's eyes only: the outbox is made owner-only, also one that
    // was left readable to others before; a file that cannot be made so gets no code.
    const int fd = ::open(QFile::encodeName(outbox).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning("hubserver::deliver_code cannot open the outbox: %s", std::strerror(errno));
        return;
    }
    QFile f;
    if (!f.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        qWarning("hubserver::deliver_code cannot make the outbox owner-only: %s", std::strerror(errno));
        return;
    }
    f.write(line);
}

void prove_phone(HubSession &session, const QByteArray &phone)
{
    {
        std::lock_guard<std::mutex> lk(g_phone_mutex);
        g_known_phones.insert(phone);
    }
    hub_user_proven(session, UserKind::Phone, QString::fromLatin1(phone));
}

// Sends a new code unless one went to the number within the resend time; false then.
bool send_code(const QByteArray &phone)
{
    const QByteArray code = new_code();
    const int64_t now = hub_now_us() / 1000;
    {
        std::lock_guard<std::mutex> lk(g_phone_mutex);
        auto it = g_codes.constFind(phone);
        const int64_t resend_ms = hub_setting(QStringLiteral("phones/resend_seconds"), 60).toLongLong() * 1000;
        if (it != g_codes.constEnd() && now < it->sent_ms + resend_ms)
            return false;
        const int64_t valid_ms = hub_setting(QStringLiteral("phones/code_seconds"), 300).toLongLong() * 1000;
        g_codes.insert(phone, PendingCode{code, now, now + valid_ms,
                                          hub_setting(QStringLiteral("phones/code_tries"), 3).toInt()});
    }
    deliver_code(phone, code);
    return true;
}

// Whether the code is the number's pending one; a wrong try counts against it.
bool code_good(const QByteArray &phone, const QByteArray &code)
{
    std::lock_guard<std::mutex> lk(g_phone_mutex);
    auto it = g_codes.find(phone);
    if (it == g_codes.end() || it->code.isEmpty() || hub_now_us() / 1000 > it->expires_ms)
        return false;
    if (!code.isEmpty() && code == it->code) {
        it->code.clear();  // one login per code
        return true;
    }
    if (--it->tries_left <= 0)
        it->code.clear();
    return false;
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

bool hub_phone_known(const QByteArray &phone)
{
    std::lock_guard<std::mutex> lk(g_phone_mutex);
    return g_known_phones.contains(phone);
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
        if (!send_code(phone)) {
            set_message(out, QStringLiteral("验证码发送过于频繁,请稍后再试"));
            return answer_of(out);
        }
        out.status = 1;
        set_message(out, QStringLiteral(SHOUJI_TEXT_CODE_SENT ",请注意查收"));
        return answer_of(out);
    }

    if (hub_user_proven_elsewhere(session, UserKind::Phone, QString::fromLatin1(phone))) {
        out.logged_in = 1;
        set_message(out, QStringLiteral("该手机号已在另一客户端登录"));
        return answer_of(out);
    }
    if (!code_good(phone, fixed_bytes(in.code))) {
        set_message(out, QStringLiteral("验证码错误或已过期"));
        return answer_of(out);
    }
    prove_phone(session, phone);
    out.status = 1;
    set_message(out, QStringLiteral(SHOUJI_TEXT_SUCCESS));
    return answer_of(out);
}
