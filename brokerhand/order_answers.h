// Which of the terminal's windows answer which order. A window that stood before a press is not
// that press's answer; a press that got no answer leaves one owed, which is taken before another
// order is typed into that terminal. Every waiting time is on the terminal's clock, in ms.
#pragma once
#include "winapi.h"

#include <QByteArray>
#include <vector>

namespace order_waits {
constexpr int kSecondPress = 100;       // after the first press, for a sign it arrived before a second
constexpr int kTdxConfirmation = 2000;  // after the press, for the confirmation or a notice
constexpr int kTdxNotice = 4000;        // after the confirmation click, for the notice
constexpr int kWenhuaAnswer = 5000;     // after the press, for "操作确认" or "警告"
constexpr int kWenhuaGone = 2000;       // after "确定", for "操作确认" to go
constexpr int kWenhuaWarning = 1000;    // after "操作确认" went, for a "警告"
constexpr int kLateWarning = 3000;      // from the end of that call, the next order first watches for one
constexpr int kEarlier = 2000;          // before typing, for an answer an earlier press still owes
constexpr int kEarlierLimit = 60000;    // from that press on; after it the terminal is ordered again
}

// The terminal's top-level windows at one moment of a call.
class WindowsBefore {
public:
    WindowsBefore() = default;
    explicit WindowsBefore(DWORD pid);
    // A "#32770" of the terminal whose caption begins with caption, opened since.
    HWND find_new(const QByteArray &caption) const;
    DWORD tick() const { return m_tick; }   // GetTickCount of that moment

private:
    DWORD m_pid = 0;
    DWORD m_tick = 0;
    std::vector<HWND> m_windows;
};

// The static texts of a pop-up, joined by blanks (GBK).
QByteArray popup_text(HWND popup, DWORD pid);

enum class Path { Tdx, Wenhua };

// After a call whose press got no answer: the terminal owes one.
void owe_answer(DWORD pid, Path path, const WindowsBefore &before_press);
// After a Wenhua order counted as placed: a "警告" refusing it may still come for a while.
void watch_late_warning(DWORD pid, const WindowsBefore &before_press);
// Before typing an order: takes what an earlier press is owed, waiting for it when it has not
// come, and hands its text on. 0 to go on, BH_NOT_ANSWERED while the terminal has not answered a
// press of less than a minute ago.
int settle_earlier(DWORD pid, Path path, QByteArray *earlier_text);
// Before a table is read (which closes the terminal's pop-ups): takes an owed answer that has
// come, keeping its text for the next order.
void collect_earlier(DWORD pid);
// Forgets every terminal (the library starts or ends).
void forget_earlier();

// Presses the dialog's "取消" and waits up to 200 ms for it to go, then closes it.
void cancel_dialog(HWND dialog, DWORD pid);
// Reads a TDX "提示" and closes it (three close messages); its text.
QByteArray close_notice(HWND notice, DWORD pid);
// Reads a Wenhua "警告" and closes it (close, 5 ms, close); its text.
QByteArray close_warning(HWND warning, DWORD pid);

// A box of the order panel and what was typed into it.
struct TypedBox {
    HWND box;
    QByteArray text;
};
// Presses the order button once, and once more only when for kSecondPress (polling every step
// ms) no pop-up with one of captions opened and every box still shows what was typed: with a
// terminal that orders at once and keeps its boxes, a second press would be a second order.
// False, with nothing pressed, when a box no longer shows its text right before the press;
// before_press then holds the terminal's windows of just before it.
bool press_unless_answered(HWND button, UINT msg, WPARAM wparam, DWORD pid, const std::vector<const QByteArray *> &captions,
                           const std::vector<TypedBox> &boxes, int step_ms, WindowsBefore *before_press);
