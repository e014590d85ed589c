// What the terminal's pop-ups say, in an order's wait or outside one: one pure function of the
// order placed (if any), the pop-ups seen and the orders kept, giving what to do with each pop-up,
// the order's result, the words told for the others and the orders kept after.
#pragma once
#include "brokerhand.h"
#include "order.h"

#include <QList>
#include <QStringList>
#include <vector>

// Every wait is on the terminal's clock, in ms.
namespace order_waits {
constexpr int kTdxConfirmation = 10000;  // after the press, for the confirmation
constexpr int kTdxNotice = 4000;         // after the confirmation click, for its answer (and for it to go)
constexpr int kWenhuaAnswer = 5000;      // after the press, for "操作确认" or an answer
constexpr int kWenhuaWatch = 5000;       // after "确定": silence through it places the order
constexpr int kWenhuaGone = 2000;        // after "确定", for "操作确认" to go
constexpr int kAfterOther = 2000;        // after a confirmation showing another order, for this one's
constexpr qint64 kUnanswered = 600000;   // an order without an answer claims words this long
}

// A pop-up of the terminal as read: caption, the words of its text controls a line each, and its
// buttons' captions without accelerators.
struct Popup {
    QString caption;
    QStringList lines;
    QStringList buttons;
    QString words() const { return lines.join(' '); }
};

// What the driver does with a pop-up.
enum class Act { None, Confirm, Cancel, No, Close };

// A pop-up that opened after the press, and what was done with it.
struct Seen {
    Popup popup;
    qint64 at_ms = 0;      // since the press
    Act act = Act::None;
    qint64 acted_ms = 0;
    bool went = true;      // it went once acted on (a confirmed one: only once it closed)
    bool stayed = false;   // confirmed, it stood past the wait and was cancelled
};

// An order of this program, kept for the day: words that name it are told for it whenever they
// come; one without an answer of its own claims words that name no order; one whose confirmation
// was never confirmed has it cancelled should it show later.
struct Earlier {
    int id = 0;                     // its number (Get_LastOrder)
    Order order;
    int result = BH_NOT_CONFIRMED;  // what its call gave
    qint64 pressed_ms = 0;          // on the terminal's tick count
    bool waiting = false;           // no answer of its own yet: it claims the first words naming no order
    bool confirmation_due = false;  // its confirmation never confirmed: cancelled when it shows
    QString contract;               // the number its acceptance gave it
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
    std::vector<Earlier> kept;  // the orders kept after these pop-ups, the order placed among them
};

// What the pop-ups seen say: in the wait of the order placed (placing, with its number, order and
// press), or outside any wait (none: pop-ups that stood before a press or turned up between
// orders). Each pop-up is classified once and changes the orders kept as it is read. A
// confirmation cancelled or a question answered no is told once it has gone.
Reading decide(Path path, const Earlier *placing, const std::vector<Earlier> &kept, const std::vector<Seen> &seen,
               qint64 now_ms);
