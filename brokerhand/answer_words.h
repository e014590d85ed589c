// What a terminal's pop-up says of an order, read from its words. One table holds the wording
// trading terminals use, each marker with the kind of answer it gives; the reading takes the
// kinds in a fixed order of precedence, so an unknown outcome is never read as taken, and a
// notice about other business never decides an order.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

enum class Said {
    Accepted,      // the order was taken
    Refused,       // the order was refused
    Unknown,       // the outcome is unknown ("超时", "请查询", ...), or taken and refused at once
    OtherBusiness, // plainly about something else: another business, a reminder, another security
    Unclassified,  // words the table does not know: no evidence either way
};

// One row of the table: a marker and the kind it gives.
struct AnswerWord {
    enum Kind {
        Unknown,       // the outcome is not known: wins over everything
        Business,      // another business (申购, 条件单, 查询, 行情 ...): wins over taken and refused
        Refusal,
        Acceptance,
        Reminder,      // a reminder, only when nothing else is said
    };
    Kind kind;
    QString marker;
};

// The table, in the order the reading consults it.
const QList<AnswerWord> &answer_words();

// What text (the pop-up's words, GBK) says of the order of code: a text that names a six-digit
// security other than code speaks of another security. Six digits after a contract marker
// ("合同号") or before a unit ("股", "元") are no security.
Said read_answer(const QByteArray &text, const QByteArray &code);
// The six-digit securities text names, in order (GBK in, ASCII out).
QList<QByteArray> named_securities(const QByteArray &text);
