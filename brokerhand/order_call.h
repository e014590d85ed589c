// One order call: what the terminal showed since its press, and what that is evidence of.
// Placed needs this order's confirmation, read and confirmed, then (TDX) a notice that it was
// taken or (Wenhua) no refusal in the watch; refused needs words that refuse this order; all
// else is not confirmed. An answer that an earlier, unanswered order may have drawn settles
// nothing of this one, and is reported for both.
#pragma once
#include "earlier_orders.h"
#include "order_answers.h"

#include <QByteArray>
#include <QList>
#include <vector>

// A box of the order panel and what was typed into it.
struct TypedBox {
    HWND box;
    QByteArray text;
};

class OrderCall {
public:
    OrderCall(DWORD pid, Path path, const Order &order);

    const Order &order() const { return m_order; }
    DWORD pid() const { return m_pid; }
    Path path() const { return m_path; }

    // Before typing: reads and closes what the terminal shows; false when a pop-up would not go.
    bool clear();
    // Presses the order button once (a terminal queues a second press and may take it as a
    // second order), after closing what opened while the order was typed. 0 when pressed;
    // BH_TERMINAL_BUSY when a pop-up would not go, -1 when a box no longer shows its text:
    // nothing pressed then.
    int press(HWND button, UINT msg, WPARAM wparam, const std::vector<TypedBox> &boxes);

    // Reads the notices and questions opened since the press, until one decides the order.
    void hear();
    // This path's confirmation, opened since the press and not read yet; it is read from now on.
    HWND next_confirmation();
    // One step of a wait: sleeps ms, hears what came, and gives the confirmation that opened
    // (null when none did, or when the order was decided meanwhile).
    HWND poll(int ms);
    // A confirmation that showed this order (readable or not) was confirmed: answers from now on
    // are answers to it. An unreadable one (its words) leaves the call not confirmed at best.
    void confirmed(bool readable, const QByteArray &words);
    // A confirmation for an earlier order (its fields show that order), cancelled.
    bool earlier_confirmation(const QStringList &lines, const Closed &cancelled);
    // A confirmation or question that does not show whose order it is, while an earlier order
    // may still draw one: cancelled, confirmed for neither. False when no such order is open.
    bool cancel_if_unattributable(HWND dialog);
    // The same for one already cancelled.
    bool unattributable(const Closed &cancelled);

    void decide(int result, const QByteArray &words);
    // Words that decide nothing of the order.
    void note(const QByteArray &words) { add_said(&m_others, words); }
    bool decided() const { return m_decided; }

    // Ends the call: the decided result, or otherwise; the words to Get_LastNotice, the lines
    // about earlier orders to Get_EarlierNotice, and the order kept when it may still be answered.
    int finish(int otherwise);

private:
    void hear_words(const QByteArray &text);
    // The earlier orders that were not placed: a confirmation may still come for them.
    std::vector<Pending> unconfirmed_earlier() const;
    void doubt(const QByteArray &words);
    // Words after the press that may answer this order or one of those earlier ones.
    void shared(const QByteArray &words, const std::vector<Pending> &with);

    DWORD m_pid;
    Path m_path;
    Order m_order;
    std::vector<Pending> m_earlier;   // orders that may still be answered, as of the press
    std::vector<Pending> m_told;      // orders a pop-up standing at the press is told for
    WindowsBefore m_before;           // the terminal's windows right before the press
    bool m_pressed = false;
    bool m_after = false;             // this order's confirmation was confirmed
    bool m_decided = false;
    int m_result = BH_NOT_CONFIRMED;
    bool m_doubt = false;             // words that keep the order from counting as placed
    QByteArray m_deciding, m_doubts, m_others;
    QByteArray m_shared;              // words that may be an earlier order's answer
    QByteArray m_shared_with;         // the latest such order
    QList<QByteArray> m_lines;        // about earlier orders
    std::vector<HWND> m_stood;        // pop-ups that stood at the press, read
};

// What a call's Get_LastNotice and Get_EarlierNotice give (kept per thread by the exports).
void set_last_notice(const QByteArray &text);
void set_earlier_notice(const QByteArray &text);
