// What a terminal's words say. Which pop-up answers an order is known from the terminal's steps;
// the words only tell which answer it is, or show positively that the pop-up is about something
// else. A number whose role is not known (an error code, a contract number, an amount) is never
// read as a security.
#pragma once
#include "order.h"

#include <QHash>
#include <QStringList>

// A step reads its pop-ups again at every look: what a pure reading gives for a key (the words,
// the order) is read once, a few hundred kept per thread and per reading.
template <class Key, class Read> auto remembered(const Key &key, const Read &read)
{
    thread_local QHash<Key, decltype(read())> memo;
    const auto it = memo.constFind(key);
    if (it != memo.constEnd())
        return *it;
    if (memo.size() >= 256)
        memo.clear();
    return *memo.insert(key, read());
}

// What an answer says of its order. An outcome is an event: a clause of a rule, advice or a
// condition ("…将作为废单处理", "请勿重复下单以免…", "若…") says nothing of it.
enum class Said {
    Accepted,  // the counter or the exchange took it
    Refused,   // it cannot be done: nothing went out
    Unknown,   // sent, awaited, timed out or to be looked up: its answer is still to come
    Unclear,   // nothing either way
};
Said read_said(const QString &text);
// Whether words of an unknown outcome say the order left the terminal (sent, awaited, timed out),
// not that it was both taken and refused ("委托已提交，申报失败").
bool went_out(const QString &text);
// Whether words of an unknown outcome are the terminal's last word on the order: it timed out, or
// does not know (not words that both take and refuse it).
bool last_word(const QString &text);

// Whether the words are positively about other business: a deal, a cancel, a subscription, a
// transfer; news, an update, the link or the server where no order's outcome is spoken of. A
// pop-up captioned so (信息地雷, 公告, 资讯) is other business whatever it says.
bool other_business(const QString &text, const QString &caption = QString());

// The contract numbers the words give under their labels ("合同号 7201", "(合同:730056)",
// "委托编号#1024", "order no. 123"), in order; never an amount, a price, a code, an error code, a
// request number (请求号) or an account.
QStringList contract_numbers(const QString &text);
// The number an acceptance gives its order: the first labelled one, empty when none.
inline QString contract_in(const QString &text) { return contract_numbers(text).value(0); }

// Whether the words are about something other than an answer to order: other business, or
// another security, side, price or amount; a reminder ("请注意…风险") is no answer either.
enum class About { Answer, Elsewhere, Reminder };
About about(const QString &text, const Order &order);

// The six-digit codes the words label as a security: under a label ("证券代码：600000") or beside
// a security's name ("浦发银行(600000)", "600000 浦发银行"), never a labelled number, an amount,
// a price, an error code or a number in brackets.
QStringList labelled_securities(const QString &text);
// The six-digit numbers of a field's value ("600000", "600000.SH").
QStringList codes_in(const QString &value);

// The words with full-width digits and letters as ASCII ("６００００"), in simplified characters
// ("委託成功，合同號" as "委托成功，合同号").
QString simplified(const QString &text);
// A button's caption as the driver names it: without its accelerator ("否(&N)", "&No", "是(Y)"),
// English ones in Chinese ("Yes" 是, "No" 否, "OK" 确定, "Cancel" 取消).
QString button_caption(const QString &caption);
// The side the words give an order ("您的买入委托", "卖出 1400股"), not a rule or a state that
// names one ("单日买入数量不得超过…", "限制买入状态").
bool side_word(const QString &text, Side side);

// Whether a question is about order: it asks to go on with an order, or names no other security
// and no other business (other orders, the program, the account).
bool asks_about_order(const QString &text, const Order &order);
