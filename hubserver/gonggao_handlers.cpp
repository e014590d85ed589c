// Announcements and news. Posted messages are kept in memory per list, the poster taken from
// the session's login; fetches answer the messages newer than the client's last key.
//
//   [gonggao]
//   max_records=1000      ; per list; a full list answers the post with status 2
//   force_status=3        ; optional test switch: answer every post with this status, store nothing
#include "accounts.h"
#include "ctl_codes.h"
#include "fixed_text.h"
#include "hub_handler.h"
#include "records/gonggao.h"
#include "user_links.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct GonggaoList {
    std::mutex mutex;
    std::vector<GONGGAO_DATA> records;  // ascending (date, time), keys unique
};

// 0: CTL_GONGGAO (nobody posts to it), 1: 公告信息, 2: 资讯信息.
GonggaoList &list(int which)
{
    static GonggaoList lists[3];
    return lists[which];
}

int max_records()
{
    return hub_setting(QStringLiteral("gonggao/max_records"), GONGGAO_SLOTS).toInt();
}

// A key later than the list's last one: now, or one second after the last key when the clock
// has not moved past it (two posts in one second must not share a key, or a client that holds
// the first would skip the second).
void next_key(const GonggaoList &l, int32_t *date, int32_t *time)
{
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime t(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    if (!l.records.empty()) {
        const GONGGAO_DATA &last = l.records.back();
        const QDateTime last_t(QDate(last.date / 10000, last.date / 100 % 100, last.date % 100),
                               QTime(last.time / 10000, last.time / 100 % 100, last.time % 100));
        if (last_t.isValid() && t <= last_t)
            t = last_t.addSecs(1);
    }
    *date = t.date().year() * 10000 + t.date().month() * 100 + t.date().day();
    *time = t.time().hour() * 10000 + t.time().minute() * 100 + t.time().second();
}

HubAnswer post(HubSession &session, const HubRequest &request, int which)
{
    if (request.data.size() != int(sizeof(GONGGAO_DATA)))
        return HubAnswer::fail();
    GONGGAO_DATA rec;
    std::memcpy(&rec, request.data.constData(), sizeof rec);
    auto answer = [&rec](int32_t status) {
        rec.status = status;
        return HubAnswer::ok(QByteArray(reinterpret_cast<const char *>(&rec), sizeof rec));
    };

    const QVariant forced = hub_setting(QStringLiteral("gonggao/force_status"));
    if (forced.isValid())
        return answer(forced.toInt());

    // The poster is whoever is logged in on this link, never what the record claims.
    const QString user = hub_link_user(session);
    HubAccount account;
    if (user.isEmpty() ||
        !hub_find_account(md5_hex_gbk(user), &account) ||
        account.user_id < 1)
        return answer(GONGGAO_POST_FAILED);
    const QByteArray text = fixed_bytes(rec.text, sizeof rec.text);
    if (text.size() > GONGGAO_MAX_SEND_BYTES)
        return answer(GONGGAO_POST_FAILED);

    GONGGAO_DATA stored{};
    stored.user_id = account.user_id;
    set_fixed_gbk(stored.user_text, sizeof stored.user_text, to_gbk(account.user_text));
    set_fixed_gbk(stored.text, sizeof stored.text, text);

    GonggaoList &l = list(which);
    std::lock_guard<std::mutex> lk(l.mutex);
    if (int(l.records.size()) >= max_records())
        return answer(GONGGAO_POST_TOO_MANY);
    next_key(l, &stored.date, &stored.time);
    l.records.push_back(stored);
    rec.date = stored.date;
    rec.time = stored.time;
    return answer(GONGGAO_POST_OK);
}

HubAnswer fetch(const HubRequest &request, int which)
{
    if (request.data.size() != int(sizeof(GONGGAO_KEY)))
        return HubAnswer::fail();
    GONGGAO_KEY key;
    std::memcpy(&key, request.data.constData(), sizeof key);
    const int fit = std::min<int>(GONGGAO_SLOTS, request.capacity / int(sizeof(GONGGAO_DATA)));

    GonggaoList &l = list(which);
    std::lock_guard<std::mutex> lk(l.mutex);
    size_t first = 0;
    while (first < l.records.size() &&
           !gonggao_newer(l.records[first].date, l.records[first].time, key.date, key.time))
        ++first;
    // The oldest ones first: the client asks again from the last record it took.
    const size_t count = std::min<size_t>(l.records.size() - first, size_t(fit < 0 ? 0 : fit));
    return HubAnswer::ok(QByteArray(reinterpret_cast<const char *>(l.records.data() + first),
                                    int(count * sizeof(GONGGAO_DATA))));
}

}  // namespace

HUB_HANDLER(CTL_ADD_GONGGAO)
{
    return post(session, request, 1);
}

HUB_HANDLER(CTL_ADD_GONGGAO_LANCHUAN)
{
    return post(session, request, 2);
}

HUB_HANDLER(CTL_GONGGAO_LANCHUAN1)
{
    return fetch(request, 1);
}

HUB_HANDLER(CTL_GONGGAO_LANCHUAN2)
{
    return fetch(request, 2);
}

HUB_HANDLER(CTL_GONGGAO)
{
    return fetch(request, 0);
}
