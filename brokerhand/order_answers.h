// Which of the terminal's windows answer which order, and what they say of it. A window that
// stood before a press is not that press's answer; only words about an order decide it; a press
// that got no deciding answer leaves one owed, which is taken before another order is typed into
// that terminal. Every waiting time is on the terminal's clock, in ms.
#pragma once
#include "brokerhand.h"
#include "winapi.h"

#include <QByteArray>
#include <vector>

namespace order_waits {
constexpr int kTdxConfirmation = 2000;  // after the press, for the confirmation or a deciding notice
constexpr int kTdxNotice = 4000;        // after the confirmation click, for the deciding notice
constexpr int kWenhuaAnswer = 5000;     // after the press, for "操作确认" or a refusing "警告"; and after
                                        // "操作确认" went, for a refusing "警告"
constexpr int kWenhuaGone = 2000;       // after "确定", for "操作确认" to go
constexpr int kLateWarning = 3000;      // from the end of a placed Wenhua order, the next order first watches for one
constexpr int kEarlier = 2000;          // before typing, for an answer an earlier press still owes
constexpr int kEarlierLimit = 60000;    // from that press on; after it the terminal is ordered again
}

// The terminal's top-level windows at one moment of a call.
class WindowsBefore {
public:
    WindowsBefore() = default;
    explicit WindowsBefore(DWORD pid);
    // A "#32770" of the terminal whose caption begins with caption, opened since and not read yet.
    HWND find_new(const QByteArray &caption) const;
    // A window read once (even one that would not close) is no longer new.
    void pass_over(HWND window);
    DWORD tick() const { return m_tick; }   // GetTickCount of that moment

private:
    DWORD m_pid = 0;
    DWORD m_tick = 0;
    std::vector<HWND> m_windows;   // sorted
};

// The static texts of a pop-up, joined by blanks (GBK).
QByteArray popup_text(HWND popup, DWORD pid);

// What a pop-up's words say of the order it may answer.
enum class Answer {
    Accepted,  // the accepted wording alone
    Refused,   // a refusal of an order alone: a failure word and a word naming an order's part
    Unclear,   // both: an answer about the order that settles nothing
    Other,     // neither (a reminder, a notice about something else): no answer to the order
};
Answer answer_of(const QByteArray &text);
// 0, BH_REFUSED or BH_NOT_CONFIRMED for an answer that is not Other.
int result_of(Answer answer);
// Appends a pop-up's text to what a call heard, " / " between texts.
void add_said(QByteArray *said, const QByteArray &text);

enum class Path { Tdx, Wenhua };

// What the terminal's pop-ups said of one press.
struct Heard {
    bool decided = false;          // a pop-up about the order came
    int result = BH_NOT_CONFIRMED; // what it said: 0, BH_REFUSED or BH_NOT_CONFIRMED
    QByteArray deciding;           // its words
    QByteArray others;             // the words of pop-ups that decided nothing
    QByteArray text() const;       // the deciding words first, then the others
};
// Reads and closes the pop-ups that answer on the path (TDX "提示", Wenhua "警告") opened since
// and not read yet, until one decides the order: on TDX any notice about it, on Wenhua a
// refusal (the client tells an order it took by no "警告"). True once one has.
bool hear(WindowsBefore *since, DWORD pid, Path path, Heard *heard);

// After a call whose press got no deciding answer: the terminal owes one.
void owe_answer(DWORD pid, Path path, const WindowsBefore &before_press);
// After a Wenhua order counted as placed: a "警告" refusing it may still come for a while.
void watch_late_warning(DWORD pid, const WindowsBefore &before_press);
// Before typing an order: takes what an earlier press is owed, waiting for it when it has not
// come, and hands its text on (with the words of pop-ups that came meanwhile and decided
// nothing). 0 to go on, BH_TERMINAL_BUSY while the terminal has not answered a press of less
// than a minute ago.
int settle_earlier(DWORD pid, Path path, QByteArray *earlier_text);
// Before a table is read (which closes the terminal's pop-ups): takes an owed answer that has
// come, keeping its text for the next order.
void collect_earlier(DWORD pid);
// Forgets every terminal (the library starts or ends).
void forget_earlier();

// Presses the dialog's "取消" and waits up to 200 ms for it to go, then closes it.
void cancel_dialog(HWND dialog, DWORD pid);
// Cancels a confirmation; its caption and texts, then why (GBK), for the caller.
QByteArray cancel_confirmation(HWND dialog, DWORD pid, const QByteArray &why);
// Reads a TDX "提示" and closes it (three close messages); its text.
QByteArray close_notice(HWND notice, DWORD pid);
// Reads a Wenhua "警告" and closes it (close, 5 ms, close); its text.
QByteArray close_warning(HWND warning, DWORD pid);
// The caption of the pop-ups that answer an order on the path ("提示", "警告"), and their closer.
const QByteArray &popup_caption(Path path);
QByteArray close_popup(HWND popup, DWORD pid, Path path);

// A box of the order panel and what was typed into it.
struct TypedBox {
    HWND box;
    QByteArray text;
};
// Presses the order button once: a terminal queues a second press and may take it as a second
// order. First closes the path's pop-ups standing (a reminder shown while the order was typed
// answers nothing). False, with nothing pressed, when a box no longer shows its text right
// before the press; before_press then holds the terminal's windows of just before it.
bool press_order(HWND button, UINT msg, WPARAM wparam, DWORD pid, Path path, const std::vector<TypedBox> &boxes,
                 WindowsBefore *before_press);
