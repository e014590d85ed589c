// Plays of order calls against a peer terminal, drawn per seed from ten profiles that run from a
// tame terminal to a wild one:
//   0 tame        one prompt confirmation of what was typed, one prompt plain acceptance
//   1 ordinary    plain words of every meaning: acceptances, refusals, now and then an unknown
//                 outcome, reminders, other business, questions, in Statics, Edits or RichEdits;
//                 confirmations mostly within 0.3 s, one in twelve up to 15 s late, answers mostly
//                 within 1.2 s (refusals 0.6 s), one in ten up to 90 s late; a few terminals that
//                 send without a confirmation, or whose trader stops their acceptances partway;
//                 now and then second words (已报) or a void (废单) of an order sent; now and then
//                 its trader trades by hand, once in a while at any moment
//   2 questions   ordinary, with many questions about the order and about other things
//   3 layouts     ordinary, with confirmations in every layout, some fields or none, other
//                 fields first
//   4 busy desk   ordinary, with pop-ups of other business and reminders everywhere, one at a
//                 time, presses queued, dropped or taken while busy, its trader trading by hand at
//                 any moment and leaving his confirmations standing a while
//   5 late        answers seconds, half a minute or a minute late, or never
//   6 hard words  adverse words: negations, numbers that look like codes, other securities,
//                 unknown outcomes
//   7 rounding    typed off the tick and the lot, confirmations that round and send what they show
//   8 stuck       a TDX that hangs for a while, a Wenhua locked or with its panel closed, a
//                 terminal that cannot be found
//   9 wild        anything terminals do, its trader at any moment
// Every profile plays on corpus A (peer_wording.h), B (peer_wording_b.h), C (peer_wording_c.h),
// D (peer_wording_d.h), E (peer_wording_e.h), F (peer_wording_f.h), G (peer_wording_g.h) or H
// (peer_wording_h.h).
// Between the orders the caller sometimes reads late words (Get_LateWords), once more after the
// terminal said everything, and again ten minutes after the last press; in some plays it reads
// them as the monitor does, every 10 s for two minutes after each press. Now and then another
// program on the desktop shows a pop-up worded like the terminal's own answers. The terminal's
// own trader trades by hand either on the panel between calls, only while none of the caller's
// orders may still draw words (the caller's next call waits until he is done), or from a quick
// order window at any moment: between calls, in a call's waits, while orders of the caller's
// still wait for their words; now and then the caller's own stock and side, or its very order,
// and (on a terminal that sends without asking) with a confirmation of his own in a call's wait.
// Apart from the profile, any play but a tame one may also draw: the market's open, every answer
// 4 to 6 s late in turn; short contract numbers (from 1, or 500, 1200) with amounts like them; the
// local clock passing midnight between two calls, the terminal's numbers starting again from 1;
// its trader cancelling what confirmation stands and typing a declined, cancelled or unconfirmed
// order of the caller's again by hand; its buttons' accelerators in another form.
#pragma once
#include "peer_judge.h"

#include <QPair>

constexpr int kPeerProfiles = 10;
QString peer_profile_name(int profile);

struct PeerTrial {
    quint32 seed = 0;
    int profile = 0;
    PeerHabits habits;
    // its trader's orders by hand: on the panel before the order call of that index, when they
    // may trade then; or at any moment, at_ms after the call before that one began its gap
    struct Hand {
        int before = 0;
        bool buy = true;
        QString code, price, amount;
        PeerSpan answer_ms;
        PeerSpan confirm_ms;   // how long his confirmation stands, when not answer_ms
        bool anytime = false;
        bool during = false;   // at_ms after the order call of that index begins, from a quick order window
        int at_ms = 0;
        bool traded = false;
    };
    QList<Hand> hands;
    QList<Hand> retyped;  // a declined, cancelled or unconfirmed order of the caller's typed again, at_ms after its call
    int retype_pct = 0;   // ... of those orders
    struct Aside {
        int at_ms;
        PeerMeaning meaning;
    };
    QList<Aside> asides;                    // pop-ups about no order
    QList<QPair<int, int>> locked, closed;  // Wenhua: locked, its panel closed, [from, to) ms
    QList<QPair<int, int>> lost;            // not to be found
    bool watch = false;                     // the caller reads late words as the monitor does
    int new_day_before = -1;                // the local clock passes midnight before the call of that index
    PeerPlay play;
    QString describe() const;
};

PeerTrial peer_trial(quint32 seed, bool wenhua, int profile, PeerCorpus corpus = PeerCorpus::A);
// Plays the trial on a new terminal and keeps its book.
void peer_run(PeerTrial &trial);
// One call as a caller makes it, its words read at once.
void peer_place(PeerTerminal &peer, PeerCall &c);
// Three stop-losses on three stocks held at once (sells at 9.80 of 500), each call as soon as the
// one before returns.
QList<PeerCall> peer_stop_losses(PeerTerminal &peer);
// The same at the market's open on a TDX that answers every order 4-6 s after its confirmation,
// in turn, then a late read 30 s on: the play with its book.
PeerPlay peer_stop_losses_answered_late(quint32 seed);
// Moves the local clock past midnight to the next trading morning; the terminal's numbers start
// again. Returns when it did, on the terminal's clock.
qint64 peer_next_day(PeerTerminal &peer);
