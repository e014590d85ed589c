// Plays of order calls against a peer terminal, drawn per seed from ten profiles that run from a
// tame terminal to a wild one:
//   0 tame        one prompt confirmation of what was typed, one prompt plain acceptance
//   1 ordinary    plain words of every meaning: acceptances, refusals, now and then an unknown
//                 outcome, reminders, other business, questions, in Statics, Edits or RichEdits
//   2 questions   ordinary, with many questions about the order and about other things
//   3 layouts     ordinary, with confirmations in every layout, some fields or none, other
//                 fields first
//   4 busy desk   ordinary, with pop-ups of other business and reminders everywhere, one at a
//                 time, presses queued, dropped or taken while busy
//   5 late        answers seconds, half a minute or a minute late, or never
//   6 hard words  adverse words: negations, numbers that look like codes, other securities,
//                 unknown outcomes
//   7 rounding    typed off the tick and the lot, confirmations that round and send what they show
//   8 stuck       a TDX that hangs for a while, a Wenhua locked or with its panel closed, a
//                 terminal that cannot be found
//   9 wild        anything terminals do
// Between the orders the caller sometimes reads late words (Get_LateNotice), and once more after
// the terminal said everything.
#pragma once
#include "peer_judge.h"

#include <QPair>

constexpr int kPeerProfiles = 10;
QString peer_profile_name(int profile);

struct PeerTrial {
    quint32 seed = 0;
    int profile = 0;
    PeerHabits habits;
    struct Aside {
        int at_ms;
        PeerMeaning meaning;
    };
    QList<Aside> asides;                    // pop-ups about no order
    QList<QPair<int, int>> locked, closed;  // Wenhua: locked, its panel closed, [from, to) ms
    QList<QPair<int, int>> lost;            // not to be found
    PeerPlay play;
    QString describe() const;
};

PeerTrial peer_trial(quint32 seed, bool wenhua, int profile);
// Plays the trial on a new terminal and keeps its book.
void peer_run(PeerTrial &trial);
// One call as a caller makes it, its words read at once.
void peer_place(PeerTerminal &peer, PeerCall &c);
// Three stop-losses on three stocks held at once (sells at 9.80 of 500), each call as soon as the
// one before returns.
QList<PeerCall> peer_stop_losses(PeerTerminal &peer);
