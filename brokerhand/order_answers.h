// The terminal's pop-ups around an order: which windows opened since a moment of a call, what
// kind each is, and how each is read and closed. A pop-up is always read before it is closed.
// Every waiting time is on the terminal's clock, in ms.
#pragma once
#include "brokerhand.h"
#include "winapi.h"

#include <QByteArray>
#include <vector>

namespace order_waits {
constexpr int kTdxConfirmation = 2000;  // after the press, for the confirmation
constexpr int kTdxNotice = 4000;        // after the confirmation click, for the notice
constexpr int kWenhuaAnswer = 5000;     // after the press (or an answered question), for "操作确认" or a
                                        // refusing "警告"; after "操作确认" went, the watch for a "警告"
constexpr int kWenhuaGone = 2000;       // after "确定", for "操作确认" to go
constexpr int kWenhuaQuestions = 3;     // questions in "操作确认" answered in one order
constexpr int kDialogGone = 200;        // for a dialog to go once answered, before it is closed
constexpr int kLateHorizon = 120000;    // an order's answer may still come this long after its call
}

enum class Side { Buy, Sell };
enum class Path { Tdx, Wenhua };

// One order as typed (GBK and ASCII as the terminal gets them).
struct Order {
    Side side = Side::Buy;
    QByteArray code, price, amount;
    // "600000 卖出 10.50 500" (GBK): how lines about the order name it
    QByteArray naming() const;
};

// The terminal's top-level windows at one moment of a call.
class WindowsBefore {
public:
    WindowsBefore() = default;
    explicit WindowsBefore(DWORD pid);
    // A "#32770" of the terminal whose caption begins with caption, opened since and not read yet.
    HWND find_new(const QByteArray &caption) const;
    // Every "#32770" of the terminal opened since and not read yet, topmost first.
    std::vector<HWND> new_dialogs() const;
    bool is_new(HWND window) const;
    // A window read once (even one that would not close) is no longer new.
    void pass_over(HWND window);

private:
    DWORD m_pid = 0;
    std::vector<HWND> m_windows;   // sorted
};

// Every "#32770" of the terminal, topmost first.
std::vector<HWND> dialogs_of(DWORD pid);

// What a pop-up of the terminal is, by its caption and buttons.
enum class Popup {
    Notice,        // TDX "提示", Wenhua "警告": words about an order or about something else
    Confirmation,  // the order's confirmation on the path (a Wenhua "操作确认" may be a question)
    Question,      // a prompt with a "否" button: answered the way that sends nothing
    Output,        // TDX "输出", left over from a positions export
    Foreign,       // nothing the driver answers or closes
};
Popup popup_kind(HWND dialog, DWORD pid, Path path);
// The confirmation's caption on the path for the side.
const QByteArray &confirmation_caption(Path path, Side side);

// The static texts of a pop-up, joined by blanks (GBK).
QByteArray popup_text(HWND popup, DWORD pid);
// What the driver read of a pop-up it answered or closed.
struct Closed {
    QByteArray text;   // its caption-free words (a confirmation: caption and texts)
    bool gone = true;  // it went
};
// Reads a notice and closes it (TDX: three close messages; Wenhua: close, 5 ms, close).
Closed close_notice(HWND notice, DWORD pid, Path path);
// Reads a question and answers "否" (else "取消"), closing it when it stays.
Closed answer_no(HWND question, DWORD pid);
// Reads a confirmation and cancels it ("取消", then the close message); why follows its texts.
Closed cancel_confirmation(HWND dialog, DWORD pid, const QByteArray &why);
// Reads and closes a pop-up of any kind the driver closes; Foreign ones are left, gone = false.
Closed dispose(HWND dialog, DWORD pid, Path path);
// Clicks button while dialog stands, at most times, waiting up to kDialogGone after each click
// for it to go, then up to gone_ms more; whether it went.
bool click_until_gone(HWND dialog, HWND button, int times, int gone_ms);

// Appends a text to what a call heard, " / " between texts.
void add_said(QByteArray *said, const QByteArray &text);
