// What a terminal's words say. Which pop-up answers an order is known from the terminal's steps;
// the words only tell which answer it is, or show positively that the pop-up is about something
// else. A number whose role is not known (an error code, a contract number, an amount) is never
// read as anything.
#pragma once
#include "order.h"

#include <QString>
#include <QStringList>

// What an answer says of its order.
enum class Said {
    Accepted,  // taken
    Refused,   // an order failed: nothing went out
    Unknown,   // the words say the outcome is not known
    Pending,   // ... and that it is still to come ("请稍后查询", "等待应答", "超时")
    Unclear,   // nothing either way
};
Said read_said(const QString &text);

// Whether the words are positively about something other than an answer to order: a deal, news,
// an update, a cancel, other business, a link or server; another security labelled as the
// order's; the other side. A reminder ("请注意…风险") is no answer either.
enum class About { Answer, Elsewhere, Reminder };
About about(const QString &text, const Order &order);

// The six-digit codes the words label as a security: under a label ("证券代码：600000") or beside
// a security's name ("浦发银行(600000)", "600000 浦发银行"), never a labelled number, an amount,
// a price, an error code or a number in brackets.
QStringList labelled_securities(const QString &text);
// The six-digit numbers of a field's value ("600000", "600000.SH").
QStringList codes_in(const QString &value);

bool is_question(const QString &text);
// Whether a question is about order: it names its code, or speaks only of an order (its price,
// amount, side or risk) and of no other security, order or business.
bool asks_about_order(const QString &text, const Order &order);
