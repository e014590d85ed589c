// What the terminal's pop-ups after an order's press say of it: one pure function of the order,
// the pop-ups seen since its press (with their times and words, and what was done with each),
// and the earlier orders that got no answer of their own. A pop-up decides the order only when
// it opened after the press, names no other security and no other order's fields, and answers an
// order (taken, refused, or an unknown outcome); everything else is read, closed and told.
#pragma once
#include "brokerhand.h"
#include "order.h"

#include <QList>
#include <QStringList>
#include <vector>

// Every wait is on the terminal's clock, in ms.
namespace order_waits {
constexpr int kTdxConfirmation = 2000;  // after the press, or a question answered yes, for the confirmation
constexpr int kTdxNotice = 4000;        // after the confirmation click, for its notice (and for it to go)
constexpr int kWenhuaAnswer = 5000;     // after the press, or a question answered yes, for "操作确认" or an answer
constexpr int kWenhuaWatch = 5000;      // after "确定", for a refusal: the client's silence through it places the order
constexpr int kWenhuaGone = 2000;       // after "确定", for "操作确认" to go
constexpr int kQuestions = 3;           // questions about the order answered yes in one call
constexpr int kLateAnswer = 30000;      // an order with no answer of its own claims words this long after its press
constexpr int kLateConfirmation = 300000;  // one whose confirmation never showed, its confirmation: a hung
                                           // terminal takes up a press minutes late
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
enum class Act { None, Confirm, Cancel, Yes, No, Close };

// A pop-up that opened after the press, and what was done with it.
struct Seen {
    Popup popup;
    qint64 at_ms = 0;      // since the press
    Act act = Act::None;
    qint64 acted_ms = 0;
    bool went = true;      // it went once acted on (a confirmed one: only once it closed)
    bool stayed = false;   // confirmed, it stood past the wait and was cancelled
};

// An earlier order of this program that got no answer of its own.
struct Earlier {
    int id = 0;
    Order order;
    qint64 pressed_ms = 0;   // on the same clock as the pop-ups
    bool confirmation_shown = false;
    // Whether words that may be its answer leave a later order's own answer unsure: not once its
    // words of an unknown outcome left the outcome to the user.
    bool rivals = true;
    // How long after its press a pop-up may still be its.
    qint64 horizon_ms() const
    {
        return confirmation_shown ? order_waits::kLateAnswer : order_waits::kLateConfirmation;
    }
};

struct Reading {
    int act_on = -1;          // the pop-up to act on now, and how
    Act act = Act::None;
    bool done = false;        // the order's result is known; else wait until wait_until
    qint64 wait_until = 0;
    qint64 recheck_ms = 0;    // with no new pop-up, the reading stays the same until then
    int result = BH_NOT_CONFIRMED;
    QString notice;           // Get_LastNotice
    QStringList lines;        // Get_EarlierNotice
    QList<int> settled;       // earlier orders that pop-ups answered
    bool open = false;        // no answer of its own: later words may be its
    bool confirmation_shown = false;
    bool rivals = true;       // Earlier::rivals, when open
};

Reading read_call(Path path, const Order &order, const std::vector<Earlier> &earlier, const std::vector<Seen> &seen,
                  qint64 now_ms);

// A pop-up that answers no order being placed (it stood before a press, or turned up between
// orders): how it is closed, and the lines it gives the earlier orders it may answer.
struct Aside {
    Act act = Act::Close;
    QStringList lines;
    QList<int> settled;
};
Aside read_aside(Path path, const Popup &popup, const std::vector<Earlier> &earlier, qint64 at_ms);
// What the driver says of a pop-up it acted on: its words, and for a confirmation its caption
// and what became of it.
QString told(const Popup &popup, Act act, bool another = false, bool stayed = false);
