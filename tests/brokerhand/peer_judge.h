// The order calls judged by what a terminal's book says it did, never by the driver's view of it:
// results against what went out, and the words the driver handed back against the pop-ups it
// closed, pop-up by pop-up even when two say the same.
#pragma once
#include "peer_terminal.h"

#include <QList>
#include <QString>
#include <QStringList>

// One Buy_Operation or Sell_Operation and what the driver said of it.
struct PeerCall {
    int tag = 0;
    bool buy = true;
    QString code, price, amount;  // as typed
    int gap_ms = 0;               // virtual time before the call
    int result = 0;
    QString notice, earlier;      // Get_LastNotice, Get_EarlierNotice
    qint64 from_ms = 0, to_ms = 0;  // on the terminal's clock
    int book_from = 0, book_to = 0;  // the terminal's book entries made during the call
    // "<code> <买入|卖出> <price> <amount>", as the driver names an order
    QString order() const;
};

struct PeerPlay {
    bool wenhua = false;
    bool tame = false;   // a terminal that answers every order promptly in the table's words
    QList<PeerCall> calls;
    QList<PeerEntry> book;
};

// A pop-up that opened this close to the end of a call may have come after the call's last look
// at the screen: the call owes nothing for it, and the next call finds it.
constexpr int kLastLookMs = 200;

// Each failure as "kind: details".
QStringList judge_calls(const PeerPlay &play);
// The calls and the book, for a failure's account.
QString describe_play(const PeerPlay &play);
