// What the terminal's pop-ups say, in an order's wait or outside one: one pure function of the
// order placed (if any), the pop-ups seen and the orders kept, giving what to do with each pop-up,
// the order's result, the words told for the others and the orders kept after. An order's answer
// is the pop-up the terminal shows at the step the order is at; its words only say which answer
// it is. Terminals answer orders in the order they were sent: an answer in this order's wait goes
// first to the earlier orders without one.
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

// An order of this program kept after its call: one without an answer claims later words; one
// whose confirmation never showed, or was turned down, has it cancelled should it show later.
struct Earlier {
    int id = 0;                  // its number (Get_LastOrder)
    Order order;
    int result = BH_NOT_CONFIRMED;  // what its call gave; BH_UNANSWERED once a press that drew no
                                    // confirmation went 10 minutes without one
    qint64 pressed_ms = 0;       // on the terminal's tick count
    bool in_turn = false;        // confirmed, and no words said its answer is still to come: sure to be answered
    int hedge = 0;               // words it claims may answer instead: another order of ours (its number),
                                 // which took words of its wait, or one typed by hand (-1)
    bool claims() const { return result == BH_NOT_CONFIRMED || result == BH_NO_CONFIRMATION; }
    bool unconfirmed() const { return result != BH_NOT_CONFIRMED; }
};

// Words told for an earlier order (id 0: for none).
struct Told {
    int id = 0;
    Order order;          // of id
    int verdict = 0;
    int other = 0;        // another order of ours they may answer instead
    QString words;
};

struct Reading {
    int act_on = -1;          // the pop-up to act on now, and how
    Act act = Act::None;
    bool done = false;        // the order's result is known; else wait until wait_until
    qint64 wait_until = 0;
    qint64 recheck_ms = 0;    // with no new pop-up the reading stays the same until then
    int result = BH_NOT_CONFIRMED;
    bool open = false;        // no answer of its own: it claims later words
    QString notice;           // Get_LastNotice
    QList<Told> told;         // for earlier orders and for none
    std::vector<Earlier> kept;  // the orders kept after these pop-ups, the order placed among them
    bool speaks = false;      // the terminal has said it took an order
};

// What the pop-ups seen say: in the wait of the order placed (placing, with its number, order and
// press), or outside any wait (none: pop-ups that stood before a press or turned up between
// orders). Every pop-up is read in turn and changes the orders kept as it is read. A confirmation
// cancelled is told once it has gone.
Reading decide(Path path, const Earlier *placing, const std::vector<Earlier> &earlier, const std::vector<Seen> &seen,
               qint64 now_ms, bool speaks = false);
// What the closers do with a pop-up told before.
Act closing_act(Path path, const Popup &popup);
// What the driver says of a pop-up: its words, a confirmation with its caption.
QString told(const Popup &popup);
