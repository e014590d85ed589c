// What a terminal's words say of an order. One table holds the wording trading terminals use,
// each pattern with the meaning it gives; the reading weighs them in a fixed order, so that an
// unknown outcome is never read as taken, a negated acceptance never as one, and a reminder or
// other business never decides an order.
#pragma once
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

enum class Said {
    Accepted,      // the order was taken
    Refused,       // the order was not taken
    Unknown,       // the outcome is not known, or the words say both
    Other,         // a reminder, other business, a report, a notice about the link or the program
    Unclassified,  // words the table does not know: no evidence either way
};

struct AnswerWord {
    enum Kind {
        Unknown,       // the outcome is not known: weighs first
        BusinessFailure, // a failure of other business ("查询…失败"), which refuses no order
        Business,      // other business or a report: a refusal beside it may be either's
        Refusal,       // refuses an order
        Negation,      // a negated acceptance ("未提交成功"): refuses, and is no acceptance
        Aside,         // the link, the program, news: refused words aside, an answer names none of it
        Acceptance,
        Numbered,      // a contract or order number: an acceptance, unless refused
        Trouble,       // a failure or an error beside an acceptance leaves it unsure
        Hint,          // a refusal word that refuses only where an order is spoken of
        Reminder,
        OrderMatter,   // speaks of an order, its price, amount or security
    };
    Kind kind;
    QRegularExpression pattern;
};

// The table, in the order the reading weighs it.
const QList<AnswerWord> &answer_words();

// The six-digit numbers text names as securities, in order. A six-digit number is a security
// only where it stands as a code: not an amount, price, time, date, account or contract number
// (by the label before it and the unit after it); one beside punctuation or an exchange suffix
// ("000001,", "000001.SZ") still is.
QStringList named_securities(const QString &text);
// What text says of an order of code; words that name another security say nothing of it.
Said read_answer(const QString &text, const QString &code);
// Whether words of an unknown outcome leave it to the user to look the order up, with no answer
// still to come.
bool leaves_to_user(const QString &text);
// Whether a question is about an order of code: it names code, or speaks only of an order
// (its price, amount, side or risk) and of no other security or business.
bool asks_about_order(const QString &text, const QString &code);
// Whether text is put as a question.
bool is_question(const QString &text);
