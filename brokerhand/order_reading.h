// What the terminal's pop-ups after an order's press say of it: one pure function of the order,
// the pop-ups seen since its press and the earlier orders still waiting for an answer. The answer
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
    bool confirmed = false;   // its confirmation was confirmed: an earlier press that drew none had its turn
    bool in_turn = false;     // ... and no words said its answer is still to come
    QString notice;           // Get_LastNotice
    QList<Told> told;         // for earlier orders and for none
    QList<int> answered;      // earlier orders that got their answer (or their late confirmation)
    bool by_hand = false;     // a confirmation of none of ours showed: the user is trading by hand
};

// id is the order's own number, for the words that may be its instead of an earlier order's.
Reading read_call(Path path, const Order &order, int id, const std::vector<Earlier> &earlier,
                  const std::vector<Seen> &seen, qint64 now_ms);

// A pop-up that answers no order being placed (it stood before a press, or turned up between
// orders): what it tells the earlier orders, and how it is closed when closing is due.
struct Aside {
    Act act = Act::Close;
    Told told;
    bool answers = false;      // told.id got its answer (or its late confirmation)
    // a confirmation of none of ours: the user is trading by hand
    bool by_hand() const { return act == Act::Cancel && !answers; }
};
// alike: the orders waiting, sure to be answered, are all taken by the pop-ups read with this one.
Aside read_aside(Path path, const Popup &popup, const std::vector<Earlier> &earlier, bool alike);
// What the driver says of a pop-up: its words, a confirmation with its caption.
QString told(const Popup &popup);
