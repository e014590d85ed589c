/*
 * Packs a message into one fixed-size record, exchanges it with the gateway and turns the answer
 * into a warning text and a flag for closing the input. Refusals before the send leave rc and
 * status at 0, so only message tells them apart from an answered request. Both kinds share the
 * record and differ in control code and wording.
 */
#include "gonggao_poster.h"

#include "ctl_codes.h"
#include "fixed_text.h"
#include "globals.h"
#include "net_ctl.h"
#include "records/gonggao.h"

#include <QDebug>
#include <cstring>
#include <memory>

GonggaoPostOutcome post_gonggao(GonggaoKind kind, const QString &text)
{
    const bool news = kind == GonggaoKind::News;
    GonggaoPostOutcome out;
    const QByteArray gbk = to_gbk(text);
    // The limit counts GBK bytes, not characters: ten Chinese characters plus five ASCII letters
    // make 25.
    if (gbk.size() > GONGGAO_MAX_SEND_BYTES) {
        out.message = QStringLiteral("公告内容太长,中文不能超过4000字！");
        return out;
    }
    if (!g_pclient_handle.load()) {
        out.message = QStringLiteral("g_pclient_handle == NULL");
        return out;
    }

    auto rec = std::make_unique<GONGGAO_DATA>();
    std::memset(rec.get(), 0, sizeof(GONGGAO_DATA));
    rec->user_id = g_userInfo.user_id;
    set_fixed_bytes(rec->user_text, fixed_bytes(g_userInfo.user_text));
    set_fixed_gbk(rec->text, sizeof rec->text, gbk);

    const int32_t code = news ? CTL_ADD_GONGGAO_LANCHUAN : CTL_ADD_GONGGAO;
    // The record is also the answer buffer, so status is read from it afterwards.
    out.rc = net_ctl(g_pclient_handle.load(), code, rec.get(), int32_t(sizeof(GONGGAO_DATA)), rec.get(),
                     int32_t(sizeof(GONGGAO_DATA)));
    if (out.rc != 0) {
        qDebug() << "post_gonggao net_ctl failed" << out.rc;
        out.message = QStringLiteral("添加公告失败：超时！");
        return out;
    }
    out.status = rec->status;
    switch (out.status) {
    case GONGGAO_POST_OK:
        out.message = news ? QStringLiteral("添加成功！") : QStringLiteral("添加公告成功！");
        out.hide_input = true;
        break;
    case GONGGAO_POST_FAILED:
        out.message = news ? QStringLiteral("添加失败！") : QStringLiteral("添加公告失败！");
        break;
    case GONGGAO_POST_TOO_MANY:
        out.message = news ? QStringLiteral("添加失败：数据库中数据太多！")
                           : QStringLiteral("添加公告失败：数据库中数据太多！");
        break;
    // An unlisted status closes the input without any message.
    default:
        out.hide_input = true;
        break;
    }
    return out;
}
