// What trading terminals say in their pop-ups, each text labelled by what it means to a trader
// and by whether a trader would call it an ordinary, clear answer (plain) or an odd, ambiguous or
// hard one (adverse). Written from how broker terminals word their pop-ups; the peers draw their
// words from it and the judge counts its rates by it.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

enum class PeerMeaning {
    Accepted,       // the order was taken
    Refused,        // it was not taken
    Unknown,        // its outcome is not known
    Reminder,       // a warning that decides nothing
    OrderQuestion,  // asked about the order before it is sent
    OtherQuestion,  // asked about something else
    OtherBusiness,  // subscriptions, condition orders, links, downloads, news, reports, ...
};

// Placeholders: {N} a contract number; {S} a serial number of a request, no contract's; {code}
// {codex} (with its exchange suffix) {name} {side} {price} {amount} the order's; {other} {otherx}
// another security's code; {want} what the order lacks (资金 or 股份); {time} the time as HHMMSS.
struct PeerWording {
    PeerMeaning meaning;
    bool plain;
    const char *text;  // UTF-8; "\r\n" where the terminal breaks the line
    bool names_other() const;
    // Whether it speaks of an order's code, side, price or amount.
    bool about_order() const;
};

// What a text is filled with.
struct PeerFill {
    bool buy = true;
    QString code, price, amount;
    QString other;        // another security's code
    QString want;         // empty: by the side
    qint64 contract = 0;
    qint64 serial = 0;
    qint64 time_ms = 0;   // of the day
};

const QList<PeerWording> &peer_wordings();
// The plain or the adverse texts of a meaning.
QList<const PeerWording *> peer_wordings(PeerMeaning meaning, bool plain);
QString peer_fill(const PeerWording &w, const PeerFill &fill);
QString peer_meaning_name(PeerMeaning meaning);
// A made-up name for a code, as a terminal shows it beside the code.
QString peer_security_name(const QString &code);
// Codes of securities no order of the models trades.
QStringList peer_other_codes();
