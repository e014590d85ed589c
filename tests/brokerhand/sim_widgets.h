// Building blocks of the simulated terminals: windows with fixture names, buttons that click on
// a mouse press and release, list views that answer from their own address space, and the
// readable form of the message log.
#pragma once
#include "desktop.h"
#include "fixed_text.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

HWND sim_window(DWORD pid, HWND parent, const char *cls, const QString &caption, const QString &name,
                winsim::WndProc proc = {});
// An edit-like control: WM_SETTEXT/WM_GETTEXT reach its shown text, its caption stays.
HWND sim_edit(DWORD pid, HWND parent, const char *cls, const QString &caption, const QString &shown,
              const QString &name, winsim::WndProc proc = {});
// Runs fn at once when delay_ms is 0 or less, else that much later on the desktop's clock.
void sim_after(DWORD pid, int delay_ms, std::function<void()> fn);
// Runs f under the desktop's lock (a test reads a terminal while the driver's thread works it).
template <class F> auto sim_locked(F f)
{
    std::lock_guard<std::recursive_mutex> g(winsim::desktop().mutex());
    return f();
}

// A Button that runs on_click for BM_CLICK or for a left-button press followed by a release.
HWND sim_button(DWORD pid, HWND parent, const QString &caption, const QString &name, std::function<void()> on_click);

// A "SysListView32" with its "SysHeader32"; texts are GBK.
class SimListView {
public:
    SimListView(DWORD pid, HWND parent, const QString &caption, const QString &name);
    void set(const QList<QByteArray> &header, const QList<QList<QByteArray>> &rows);
    HWND hwnd() const { return m_hwnd; }

private:
    struct Data {
        QList<QByteArray> header;
        QList<QList<QByteArray>> rows;
    };
    DWORD m_pid;
    HWND m_hwnd = nullptr;
    HWND m_header = nullptr;
    std::shared_ptr<Data> m_data;
};

// Messages received by the windows of process pid, one line each ("buy.price SETTEXT 10.52");
// text reads and list-view queries are left out unless reads is set.
QStringList sim_messages(DWORD pid, bool reads = false);
// Thread tags of the messages that pid's windows received, in order.
QList<int> sim_message_threads(DWORD pid);

// What a simulated terminal did with one press of its order button, for the tests that judge a
// driver by it; presses are numbered from 1.
template <class Config, class Order> struct SimPress {
    int number = 0;
    int call = 0;                // the caller's call tag at the press
    Order order;                 // what the boxes held
    Config cfg;                  // the terminal's settings at the press
    bool taken = false;
    QStringList answers;         // texts of the pop-ups that answered it
    qint64 answered_at_us = -1;  // when the first of them opened
    int confirmed_in = -1;       // the call during which its confirmation was confirmed
    int cancelled_in = -1;       // the call during which its confirmation was cancelled
    bool asked = false;          // a question came before its confirmation

    // Records a pop-up answering the press; its text, %1 replaced by the press's number.
    QString answer(QString text)
    {
        if (text.contains(QLatin1String("%1")))
            text = text.arg(number);
        answers << text;
        if (answered_at_us < 0)
            answered_at_us = winsim::desktop().now_us();
        return text;
    }
};

// What a simulated terminal keeps of its named windows, its orders and its presses.
template <class Config, class Order> struct SimBook {
    using Press = SimPress<Config, Order>;
    QMap<QString, HWND> named;
    QList<Order> orders;
    QList<Press> presses;
    bool busy = false;  // a press is being answered
    int call = 0;       // the caller's call tag

    // Numbers a press of order, made with the settings cfg; its index in presses.
    int add_press(Order order, const Config &cfg)
    {
        Press press;
        press.number = presses.size() + 1;
        press.order = std::move(order);
        press.order.press = press.number;
        press.call = call;
        press.cfg = cfg;
        presses << press;
        return presses.size() - 1;
    }
};
