// The combined record of one security: each block is that security's record in the family's own
// today list, taken from the family's own handler, so the combined page and every family page
// show the same values. A family whose list this server does not answer leaves its block zero.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "market.h"
#include "records/infoall.h"

#include <cstring>

namespace {

enum class KeyKind { Text, Int32 };

struct Block {
    int offset;
    int size;
    int32_t todayCode;
    KeyKind key;
};

const Block kBlocks[] = {
    {int(offsetof(INFOALL_DATA, ka4)), int(sizeof(KA4_DATA)), CTL_4KA_TODAY, KeyKind::Text},
    {int(offsetof(INFOALL_DATA, band)), int(sizeof(JIANGENZHENGFANG_DATA)), CTL_JIANGENZHENGFANG_TODAY, KeyKind::Text},
    {int(offsetof(INFOALL_DATA, junzhi)), int(sizeof(INFOALL_JUNZHI)), CTL_JUNZHI_TODAY, KeyKind::Text},
    {int(offsetof(INFOALL_DATA, shijianmidu)), int(sizeof(SHIJIANMIDU_DATA)), CTL_SHIJIANMIDU_TODAY, KeyKind::Text},
    {int(offsetof(INFOALL_DATA, lianggaoneng)), int(sizeof(INFOALL_LIANGGAONENG)), CTL_YUCELIANGCHUANYUENWAY_TODAY,
     KeyKind::Int32},
    {int(offsetof(INFOALL_DATA, gates)), int(sizeof(YINLICHANG_DATA)), CTL_YINLICHANG_TODAY_ALL, KeyKind::Text},
    {int(offsetof(INFOALL_DATA, pressure)), int(sizeof(YALIZHICHENG_DATA)), CTL_YALIZHICHENG_TODAY, KeyKind::Text},
};

bool record_matches(const char *rec, KeyKind kind, const QByteArray &key)
{
    if (kind == KeyKind::Int32) {
        int32_t v;
        std::memcpy(&v, rec, sizeof v);
        return v == key.toInt();
    }
    return strnlen(rec, 32) == size_t(key.size()) && std::memcmp(rec, key.constData(), size_t(key.size())) == 0;
}

// The security's record in the family's today list; false when the list is not answered here
// or does not hold the security.
bool family_record(HubSession &session, const Block &b, const QByteArray &key, int index, char *out)
{
    const HubHandler handler = hub_find_handler(b.todayCode);
    const CtlInfo *info = ctl_info(b.todayCode);
    if (!handler || !info)
        return false;
    HubRequest req;
    req.code = b.todayCode;
    req.data = QByteArray(info->request_len, '\0');
    req.capacity = info->answer_len;
    const HubAnswer answer = handler(session, req);
    if (answer.status != wire::STATUS_OK)
        return false;
    const int records = answer.data.size() / b.size;
    // Lists hold the market in key order, so the security's index is the first place to look.
    if (index < records && record_matches(answer.data.constData() + index * b.size, b.key, key)) {
        std::memcpy(out, answer.data.constData() + index * b.size, size_t(b.size));
        return true;
    }
    for (int r = 0; r < records; ++r) {
        const char *rec = answer.data.constData() + r * b.size;
        if (record_matches(rec, b.key, key)) {
            std::memcpy(out, rec, size_t(b.size));
            return true;
        }
    }
    return false;
}

}  // namespace

// Request: the market key as an int32 (10000001 for the Shanghai index). An unknown security
// gets a record of zero blocks.
HUB_HANDLER(CTL_INFOALL)
{
    if (request.data.size() != 4)
        return HubAnswer::fail();
    int32_t sid;
    std::memcpy(&sid, request.data.constData(), sizeof sid);
    QByteArray answer(INFOALL_BYTES, '\0');
    const QByteArray key = QByteArray::number(sid);
    const int index = hub_market().index_of_key(key);
    if (index < 0)
        return HubAnswer::ok(answer);
    for (const Block &b : kBlocks)
        family_record(session, b, key, index, answer.data() + b.offset);
    return HubAnswer::ok(answer);
}
