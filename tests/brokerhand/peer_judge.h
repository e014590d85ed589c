// The order calls judged by what a terminal's book says it did, never by the driver's view of it:
// results against what went out, the words the driver handed back against the pop-ups it closed,
// pop-up by pop-up even when two say the same, and beside that how often a plain answer of the
// terminal was reported as what it said.
#pragma once
#include "peer_terminal.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// One Buy_Operation or Sell_Operation, or one Get_LateNotice, and what the driver said of it.
struct PeerCall {
    int tag = 0;
    bool late = false;            // Get_LateNotice: its words are in earlier, its result is their length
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
    bool tame = false;   // a terminal that answers every order promptly in plain words
    QList<PeerCall> calls;
    QList<PeerEntry> book;
    QList<QPair<qint64, qint64>> lost_ms;  // when the terminal could not be found, [from, to)
    // this program's orders before the play, which its words may name, and the words of the last
    QList<PeerCall> program_orders;
};

// A pop-up that opened this close to the end of a call may have come after the call's last look
// at the screen: the call owes nothing for it, and the next call finds it.
constexpr int kLastLookMs = 200;
// An order with no answer of its own is kept this long after its press for the words that may
// still answer it (brokerhand.h); later words may be told as no order's.
constexpr int kLateClaimMs = 30000;
// How long after its confirmation a Wenhua call watches for a refusal.
constexpr int kWenhuaWatchMs = 5000;
// How soon a prompt terminal answers: its confirmation after the press (or the last question),
// its answer after the confirmation.
constexpr int kPromptMs = 2000;

// How often the driver reported what the terminal plainly said: of the calls that drew a plain
// answer of their own and nothing adverse, the ones reported so.
struct PeerRates {
    int calls = 0;
    int confirmations = 0, confirmed = 0;  // plain confirmations of the order as typed; confirmed
    int acceptances = 0, placed = 0;       // plain acceptances (Wenhua: its silence); placed (0)
    int refusals = 0, refused = 0;         // plain refusals; refused (-8)
    qint64 longest_ms = 0;                 // the longest order call on the terminal's clock
    QStringList misses;                    // "kind: call ..."
    void add(const PeerRates &other);
    QString describe() const;
};

struct PeerVerdict {
    QStringList failures;  // safety and words, "kind: details"
    QSet<int> untrue;      // tags of the calls whose result said placed, refused or not sent untruly
    PeerRates rates;
};

PeerVerdict judge_play(const PeerPlay &play);
// The failures only.
QStringList judge_calls(const PeerPlay &play);
// The calls and the book, for a failure's account.
QString describe_play(const PeerPlay &play);
