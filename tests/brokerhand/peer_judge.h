// The order calls judged by what a terminal's book says it did, never by the driver's view of it:
// results and the verdicts told later for earlier orders against what went out, and against the
// order the words came for and the orders they name, the words the driver handed back against the
// pop-ups it closed, what it did between orders, and beside that how often a plain answer of the
// terminal was reported as what it said.
#pragma once
#include "peer_terminal.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// One EarlierWord as the driver told it.
struct PeerWord {
    int order = 0, verdict = 0, other = 0;
    bool buy = true;
    QString code, price, amount, words;
};

// One Buy_Operation or Sell_Operation, or one Get_LateWords, and what the driver said of it.
struct PeerCall {
    int tag = 0;
    bool late = false;            // Get_LateWords: its result is the count of its words
    bool buy = true;
    QString code, price, amount;  // as typed
    int gap_ms = 0;               // virtual time before the call
    int result = 0;
    int number = 0;               // Get_LastOrder after it
    QString notice;               // Get_LastNotice
    QList<PeerWord> words;        // Get_EarlierWords, or Get_LateWords'
    qint64 from_ms = 0, to_ms = 0;  // on the terminal's clock
    int book_from = 0, book_to = 0;  // the terminal's book entries made during the call
    // "<code> <买入|卖出> <price> <amount>", as the driver names an order
    QString order() const;
};

// A pop-up of another program on the same desktop, worded like the terminal's own answers: the
// driver neither reads nor touches it.
struct PeerForeign {
    QString text;
    qint64 shown_ms = 0;      // on the terminal's clock
    qint64 touched_ms = -1;   // when it got a close message or a click, -1 never
};

struct PeerPlay {
    bool wenhua = false;
    QList<PeerForeign> foreign;
    bool tame = false;   // a terminal that answers every order promptly in plain words
    QList<PeerCall> calls;
    QList<PeerEntry> book;
    QList<QPair<qint64, qint64>> lost_ms;  // when the terminal could not be found, [from, to)
    // the numbers of this program's orders before the play, which its words may name
    QSet<int> program_numbers;
    // when the local clock passed midnight into the next trading day, on the terminal's clock:
    // orders of a day before are forgotten, and the terminal's numbers start again
    QList<qint64> days_ms;
};

// A pop-up that opened this close to the end of a call may have come after the call's last look
// at the screen: the call owes nothing for it, and the next call finds it.
constexpr int kLastLookMs = 200;
// An order with no answer of its own claims words this long, then is told unanswered once.
constexpr int kUnansweredMs = 600000;
// How long after its confirmation a Wenhua call watches for its answer.
constexpr int kWenhuaWatchMs = 5000;
// How long after a TDX press a confirmation that shows late is still the order's own.
constexpr int kLateWatchMs = 120000;

// How often the driver reported what the terminal plainly said: of the calls that drew a plain
// answer of their own and nothing adverse, at whatever delay, the ones reported so, then or by a
// verdict told later for the order; of those answered in the order's own step, the ones its call
// decided, over every call and over the calls while no earlier order of ours owed an answer (by
// the book: its answer or its confirmation still to come). Beside them the reports the book
// belies, by kind.
struct PeerRates {
    int calls = 0;
    int confirmations = 0, confirmed = 0;  // plain confirmations of the order as typed; confirmed
    int acceptances = 0, placed = 0;       // plain acceptances (Wenhua: its silence); placed (0)
    int refusals = 0, refused = 0;         // plain refusals; refused (-8)
    int late_placed = 0, late_refused = 0; // of those, told later
    int step_acceptances = 0, step_placed = 0;  // shown in its own step; placed by its call
    int step_refusals = 0, step_refused = 0;
    int clear_acceptances = 0, clear_placed = 0;  // ... while no earlier order of ours owed an answer
    int clear_refusals = 0, clear_refused = 0;
    int hedged = 0;                        // records told hedged (other != 0), never counted above
    int hedged_answers = 0;                // plain answers not reported but told hedged for their order
    int wrong_owner = 0;     // unhedged records about an order that did not make the pop-up
    int same_order = 0;      // ... excused: the user's order of the same fields, words with no number
    int neither_owner = 0;   // hedged records naming neither owner
    int false_placed = 0;    // placed (then or told later) for an order not taken
    int false_refused = 0;   // refused (then or told later) for an order taken
    int wenhua_rule = 0;     // ... by the decided Wenhua rule, apart
    int false_not_sent = 0;  // a nothing-sent code (then or told later) for an order that went out
    int user_windows = 0;    // the user's windows acted on between orders or in our answer wait
    int cascades = 0;        // orders left undecided for an earlier order that never answered
    qint64 longest_ms = 0;                 // the longest order call on the terminal's clock
    QStringList misses;                    // "kind: call ..."
    void add(const PeerRates &other);
    QString describe() const;
    // the reports the book belies, by kind
    QString untrue_text() const;
};

// Failures the driver's declared limits make begin with this: counted, never a fault of the build.
// A Wenhua refusal that names no order, shown after its order's watch (or for an order typed by
// hand), refuses the call in whose wait it shows. Two more that no driver can tell: a press
// queued while the terminal was busy and taken up only after a later call had typed the panel and
// pressed shows that call's order after that call's press, exactly as its own would; and words an
// earlier order's terminal says after its answer (second words, a void), once that order owes
// nothing, naming no order the driver knows, read as a later call's own answer. Only the failures
// each of them explains get the prefix. (The user's order of the very fields of ours, whose words
// carry no number, is no limit: records of his words told for ours are counted apart.)
inline const QString kPeerContract = QStringLiteral("contract limit: ");

struct PeerVerdict {
    QStringList failures;  // safety and words, "kind: details"
    QSet<int> untrue;      // tags of the calls whose result, or a verdict told later for their order,
                           // said placed, refused or not sent untruly
    PeerRates rates;
};

PeerVerdict judge_play(const PeerPlay &play);
// The failures only.
QStringList judge_calls(const PeerPlay &play);
// The calls and the book, for a failure's account.
QString describe_play(const PeerPlay &play);
