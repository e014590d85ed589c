// One order call: typed, pressed once, and its pop-ups answered until the order's result is
// known. Between calls the driver keeps, per terminal, only the orders that got no answer of
// their own (for 30 s after their press) and the pop-ups that would not go.
#pragma once
#include "order_reading.h"
#include "winapi.h"

#include <QByteArray>
#include <QStringList>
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
    Path path() const { return m_path; }
    bool pressed() const { return m_pressed; }

    // Before typing: reads and closes what the terminal shows; false when a pop-up would not go.
    bool clear();
    // Presses the order button once (a terminal queues a second press and may take it as a
    // second order), after closing what opened while the order was typed. 0 when pressed;
    // BH_TERMINAL_BUSY when a pop-up would not go, -1 when a box no longer shows its text:
    // nothing pressed then.
    int press(HWND button, UINT msg, WPARAM wparam, const std::vector<TypedBox> &boxes);
    // Answers the terminal's pop-ups after the press until the order's result is known.
    int await();
    // Ends the call with its result: the notices to Get_LastNotice and Get_EarlierNotice, and the
    // order kept when later words may still be its.
    int finish(int result);

private:
    qint64 since_press() const;
    std::vector<Earlier> earlier() const;

    HWND m_terminal;
    DWORD m_pid;
    Path m_path;
    Order m_order;
    DWORD m_pressed_at = 0;
    bool m_pressed = false;
    Reading m_reading;
    QStringList m_lines;   // about earlier orders
};

// The closers: read and close every pop-up of the terminal, the lines they give earlier orders
// in lines; false when one would not go (told once, while it stands). Run before an order is
// typed, right before its press, between orders and before a table is read.
bool ClosePopups_TDX(DWORD pid, HWND main, QStringList *lines);
bool ClosePopups_Wenhua(DWORD pid, HWND main, QStringList *lines);
inline bool close_popups(Path path, DWORD pid, HWND main, QStringList *lines)
{
    return path == Path::Tdx ? ClosePopups_TDX(pid, main, lines) : ClosePopups_Wenhua(pid, main, lines);
}
// Forgets every terminal (the library starts or ends).
void forget_terminals();
// What a call's Get_LastNotice and Get_EarlierNotice give (kept per thread by the exports).
void set_last_notice(const QString &text);
void set_earlier_notice(const QStringList &lines);
