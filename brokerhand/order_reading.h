// What the terminal's pop-ups say, in an order's wait or outside one: one pure function of the
// order placed (if any), the pop-ups seen and the orders kept, giving what to do with each pop-up,
// the order's result, the words told for the others and the orders kept after.
#pragma once
#include "brokerhand.h"
#include "order.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>
#include <vector>

// Every wait is on the terminal's clock, in ms.
namespace order_waits {
constexpr int kTdxConfirmation = 10000;  // after the press, for the confirmation
constexpr int kTdxNotice = 4000;         // after the confirmation click, for its answer (and for it to go)
constexpr int kWenhuaAnswer = 5000;      // after the press, for "操作确认" or an answer
constexpr int kWenhuaWatch = 5000;       // after "确定": silence through it places the order
constexpr int kWenhuaGone = 2000;        // after "确定", for "操作确认" to go
constexpr int kAfterOther = 2000;        // after a confirmation showing another order, for this one's
constexpr qint64 kLateWatch = 120000;    // a TDX press with no confirmation owes one this long
constexpr qint64 kUnanswered = 600000;   // a confirmed order without an answer owes one this long
}

// A pop-up of the terminal as read: caption, the words of its text controls a line each, and its
// buttons' captions without accelerators.
struct Popup {
    QString caption;
    QStringList lines;
    QStringList buttons;
    QString words() const { return lines.join(' '); }
};

// What the driver does with a pop-up: Leave reads it and leaves it standing (the user's).
enum class Act { None, Confirm, Cancel, No, Close, Leave };

// What a pop-up is: a confirmation, a question, words of an order's, other business.
enum class Kind { Unread, Confirmation, Question, Words, Business };

// A pop-up that opened after the press, and what was done with it.
struct Seen {
    Popup popup;
    qint64 at_ms = 0;      // since the press
    Act act = Act::None;
    qint64 acted_ms = 0;
    bool went = true;      // it went once acted on (a confirmed one: only once it closed)
    bool stayed = false;   // confirmed, it stood past the wait and was cancelled
    qint64 gone_ms = -1;   // left standing (the user's): when it went, since the press
    mutable Kind kind = Kind::Unread;   // read once: the step reads its pop-ups again at every look
};

// What an order of ours still owes: its confirmation (a TDX press that drew none: cancelled as
// ours should it show), its answer (confirmed, unanswered: it claims words naming no order), or
// nothing (answered, or it can no longer come).
enum class Owes { Nothing, Confirmation, Answer };

// An order of this program, kept for the trading day: words that name it by the number its own
// answer gave are told for it whenever they come; by its fields only while it owes something.
struct Earlier {
    int id = 0;                     // its number (Get_LastOrder)
    Order order;
    qint64 pressed_ms = 0;          // on the terminal's tick count
    Owes owes = Owes::Nothing;
    QString contract;               // the number its acceptance gave it
    QString maybe_contract;         // ... an acceptance told for it hedged: words naming it are hedged
    int maybe_with = 0;             // with this other order
    bool sent = false;              // surely went out: confirmed, or words of its step may be its answer
    bool drew_none = false;         // its press drew no confirmation: an acceptance that may be its says it went unasked
    bool unsure = false;            // its step's words left its outcome unknown: later words may be its
    bool claimed = false;           // owing its confirmation, it took words naming no order
    bool declined = false;          // a question about it answered no, the terminal not known to ask
};

// The day's orders as a step finds them, oldest first, and where they are by their numbers and codes:
// on a busy day a look reads the orders owing something and those the words may name, not every one.
struct Day {
    Day(const std::vector<Earlier> &orders);
    Day(std::vector<Earlier> &&) = delete;   // it refers to the orders
    const std::vector<Earlier> &orders;
    std::vector<int> owing;                       // owing something
    std::vector<const Earlier *> unsure;          // left unsure
    QMultiHash<QString, int> numbers;             // by contract and maybe_contract
    QHash<QByteArray, QVector<int>> codes;        // by code, oldest first
};

// What the terminal is, learnt from our own orders of the day.
enum class Fact { Unknown, Yes, No };
struct Facts {
    Fact asks = Fact::Unknown;   // it shows a confirmation of ours; No: a press drew an acceptance and none
    Fact tells = Fact::Unknown;  // it says when it took an order; No: confirmed orders went unanswered
    bool hand_owes = false;      // a confirmation of the user's went: his answer may come first
};

// Words told for an order of ours (id 0: for none).
struct Told {
    int id = 0;
    Order order;          // of id
    int verdict = 0;
    int other = 0;        // another order they may answer instead: a later one of ours, -1 one typed by hand
    QString words;
};

struct Reading {
    int act_on = -1;          // the pop-up to act on now, and how
    Act act = Act::None;
    bool ours = false;        // ... our own late confirmation, cancelled between orders too
    bool done = false;        // the order's result is known, or its wait ended
    qint64 recheck_ms = 0;    // with no new pop-up the reading stays the same until then
    int result = BH_NOT_CONFIRMED;
    QString notice;           // Get_LastNotice
    QList<Told> told;         // for other orders and for none
    std::vector<Earlier> kept;  // once done: the orders kept after these pop-ups, the order placed among them
    Facts facts;                // the terminal as these pop-ups show it
};

// What the pop-ups seen say: in the wait of the order placed (placing, with its number, order and
// press), or outside any wait (none: pop-ups that stood before a press or turned up between
// orders). Each pop-up is classified once and changes the orders kept as it is read. A
// confirmation cancelled or a question answered no is told once it has gone.
Reading decide(Path path, const Earlier *placing, const Day &kept, const std::vector<Seen> &seen, qint64 now_ms,
               const Facts &facts = {});
