// One order call: typed, pressed once, and its pop-ups answered until the order's result is
// known. Between calls the driver keeps, per terminal, the day's orders and the pop-ups it told.
#pragma once
#include "order_reading.h"
#include "winapi.h"

#include <QByteArray>
#include <QList>
#include <vector>

// How often a box of the order panel is typed into before it counts as refusing the text.
constexpr int kBoxTries = 5;

// A box of the order panel and what was typed into it.
struct TypedBox {
    HWND box;
    QByteArray text;
};

class OrderCall {
public:
    OrderCall(HWND terminal, Path path, const Order &order);

    const Order &order() const { return m_order; }
    DWORD pid() const { return m_pid; }
    bool pressed() const { return m_id != 0; }

    // Before typing: reads and closes what the terminal shows; false when a pop-up would not go.
    bool clear();
    // Presses the order button once (a terminal queues a second press and may take it as a
    // second order), after closing what opened while the order was typed. 0 when pressed;
    // BH_TYPED_NOT_PRESSED when a pop-up would not go, -1 when a box no longer shows its text.
    int press(HWND button, UINT msg, WPARAM wparam, const std::vector<TypedBox> &boxes);
    // Answers the terminal's pop-ups after the press until the order's result is known; keeps
    // the orders as they then stand, this one among them while it has no answer.
    int await();
    // Ends the call with its result and sets this thread's Get_LastNotice, Get_EarlierWords, Get_LastOrder.
    int finish(int result);

private:
    qint64 since_press() const;
    // Does to a pop-up of the step what its reading decided.
    void act(Seen &s, HWND popup, Act act);

    HWND m_terminal;
    DWORD m_pid;
    Path m_path;
    Order m_order;
    DWORD m_pressed_at = 0;
    int m_id = 0;
    Reading m_reading;
    QList<Told> m_told;
};

// The closers: read every pop-up of the terminal, tell the new ones, and close them (questions
// answered no, confirmations cancelled); false when one would not go. Run before an order is
// typed, right before its press, and before a table is read.
bool ClosePopups_TDX(DWORD pid, HWND main, QList<Told> *told);
bool ClosePopups_Wenhua(DWORD pid, HWND main, QList<Told> *told);
// Between orders: tells the pop-ups not told before, cancelling only our own late confirmation
// (the user trades on the terminal too: his prompts stand for the next order's start).
void read_popups(Path path, DWORD pid, HWND main, QList<Told> *told);
// Forgets every terminal (the library starts or ends).
void forget_terminals();
// What a call's Get_LastNotice, Get_EarlierWords and Get_LastOrder give (kept per thread by the exports).
void set_call_words(const QString &notice, const QList<Told> &told, int order);
