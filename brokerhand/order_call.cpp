#include "order_call.h"

#include "popups.h"
#include "window_search.h"

#include <algorithm>
#include <map>

namespace {

constexpr size_t kEarlierMax = 16;

// What the driver keeps of a terminal between calls, under the library lock.
struct Terminal {
    std::vector<Earlier> earlier;   // orders with no answer of their own, pressed_ms a GetTickCount
    std::vector<HWND> stuck;     // pop-ups that would not go, told once
    DWORD looked_at = 0;         // when its pop-ups were last read: what stands now opened since
};

std::map<DWORD, Terminal> g_terminals;
int g_next_id = 1;

qint64 ms_between(DWORD from, DWORD to) { return qint64(int32_t(to - from)); }

Terminal &terminal(DWORD pid)
{
    // an order claims the pop-ups that open within a while of its press: it is kept until the
    // terminal was looked at after that; a terminal with nothing kept is dropped
    for (auto it = g_terminals.begin(); it != g_terminals.end();) {
        auto &kept = it->second.earlier;
        const DWORD looked_at = it->second.looked_at;
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [looked_at](const Earlier &e) {
                                      return ms_between(DWORD(e.pressed_ms), looked_at) > e.horizon_ms();
                                  }),
                   kept.end());
        it = kept.empty() && it->second.stuck.empty() && it->first != pid ? g_terminals.erase(it) : std::next(it);
    }
    return g_terminals[pid];
}

// The kept orders as of at, a moment of GetTickCount.
std::vector<Earlier> earlier_at(const Terminal &t, DWORD at)
{
    std::vector<Earlier> out = t.earlier;
    for (Earlier &e : out)
        e.pressed_ms = -ms_between(DWORD(e.pressed_ms), at);
    return out;
}

void settle(Terminal &t, const QList<int> &ids)
{
    t.earlier.erase(std::remove_if(t.earlier.begin(), t.earlier.end(),
                                   [&ids](const Earlier &e) { return ids.contains(e.id); }),
                    t.earlier.end());
}

bool close_all(Path path, int passes, DWORD pid, HWND main, QStringList *lines)
{
    Terminal &t = terminal(pid);
    t.stuck.erase(std::remove_if(t.stuck.begin(), t.stuck.end(), [](HWND h) { return !IsWindow(h); }), t.stuck.end());
    for (int pass = 0; pass < passes; ++pass) {
        bool any = false;
        for (HWND popup : popups_of(pid, main)) {
            if (std::find(t.stuck.begin(), t.stuck.end(), popup) != t.stuck.end())
                continue;
            any = true;
            // it opened at the latest now, at the earliest after the last look
            const DWORD now = GetTickCount();
            const Aside a = read_aside(path, read_popup(popup, pid), earlier_at(t, now), ms_between(now, t.looked_at));
            *lines << a.lines;
            settle(t, a.settled);
            if (!act_on(popup, pid, a.act, path, Side::Buy)) {
                diag("brokerhand::close_popups a pop-up of the terminal would not go\n");
                t.stuck.push_back(popup);
            }
        }
        if (!any)
            break;
    }
    t.looked_at = GetTickCount();
    return t.stuck.empty();
}

} // namespace

bool ClosePopups_TDX(DWORD pid, HWND main, QStringList *lines) { return close_all(Path::Tdx, 3, pid, main, lines); }

bool ClosePopups_Wenhua(DWORD pid, HWND main, QStringList *lines)
{
    return close_all(Path::Wenhua, 1, pid, main, lines);
}

void forget_terminals() { g_terminals.clear(); }

OrderCall::OrderCall(HWND terminal, Path path, const Order &order)
    : m_terminal(terminal), m_pid(window_pid(terminal)), m_path(path), m_order(order)
{
}

bool OrderCall::clear() { return close_popups(m_path, m_pid, m_terminal, &m_lines); }

int OrderCall::press(HWND button, UINT msg, WPARAM wparam, const std::vector<TypedBox> &boxes)
{
    SetForegroundWindow(button);
    Sleep(2);
    // what opened while the order was typed answers nothing of it, and a pop-up standing at the
    // press would hold up the terminal's answer
    if (!clear())
        return BH_TERMINAL_BUSY;
    // checked with no wait before the press; a terminal that puts its own price in late gets
    // ours typed again
    for (const TypedBox &b : boxes)
        if (read_box(b.box, 32) != b.text)
            set_box_verified(b.box, b.text, kBoxTries);
    for (const TypedBox &b : boxes)
        if (read_box(b.box, 32) != b.text) {
            diag("OrderCall::press boxes changed before the order\n");
            return -1;
        }
    m_pressed_at = GetTickCount();
    PostMessageA(button, msg, wparam, 0);
    m_pressed = true;
    return 0;
}

qint64 OrderCall::since_press() const { return ms_between(m_pressed_at, GetTickCount()); }

std::vector<Earlier> OrderCall::earlier() const { return earlier_at(terminal(m_pid), m_pressed_at); }

int OrderCall::await()
{
    const std::vector<Earlier> earlier = this->earlier();
    std::vector<Seen> seen;
    std::vector<HWND> windows;   // of seen, by index
    const DWORD step = m_path == Path::Wenhua ? 20 : 1;
    bool last_look = false;
    bool changed = true;
    for (;;) {
        bool fresh = false;
        for (HWND popup : popups_of(m_pid, m_terminal))
            if (std::find(windows.begin(), windows.end(), popup) == windows.end()) {
                Seen s;
                s.popup = read_popup(popup, m_pid);
                s.at_ms = since_press();
                seen.push_back(s);
                windows.push_back(popup);
                fresh = true;
            }
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i].act == Act::Confirm && !seen[i].went && !IsWindow(windows[i]))
                seen[i].went = changed = true;
        // the reading is read again only when something of it changed or one of its waits ended
        if (!(changed || fresh || m_reading.done || since_press() >= m_reading.recheck_ms)) {
            Sleep(step);
            continue;
        }
        changed = false;
        m_reading = read_call(m_path, m_order, earlier, seen, since_press());
        if (m_reading.act_on >= 0) {
            Seen &s = seen[size_t(m_reading.act_on)];
            const HWND popup = windows[size_t(m_reading.act_on)];
            if (s.act == Act::Confirm) {
                // confirmed, and still standing past the wait
                act_on(popup, m_pid, Act::Cancel, m_path, m_order.side);
                s.stayed = true;
            } else {
                s.act = m_reading.act;
                const bool done = act_on(popup, m_pid, s.act, m_path, m_order.side);
                if (s.act == Act::Confirm && !done)
                    s.act = Act::Cancel, s.went = act_on(popup, m_pid, Act::Cancel, m_path, m_order.side);
                else
                    s.went = s.act == Act::Confirm ? !IsWindow(popup) : done;
            }
            s.acted_ms = since_press();
            if (!s.went && s.act != Act::Confirm)
                terminal(m_pid).stuck.push_back(popup);
            changed = true;
            continue;
        }
        // once decided, one more look: nothing that opened meanwhile is left standing unread
        if (m_reading.done) {
            if (last_look && !fresh)
                break;
            last_look = true;
            continue;
        }
        Sleep(step);
    }
    Terminal &t = terminal(m_pid);
    settle(t, m_reading.settled);
    t.looked_at = GetTickCount();
    m_lines << m_reading.lines;
    return m_reading.result;
}

int OrderCall::finish(int result)
{
    set_last_notice(m_pressed ? m_reading.notice : QString());
    set_earlier_notice(m_lines);
    if (m_pressed && m_reading.open) {
        auto &kept = terminal(m_pid).earlier;
        if (kept.size() >= kEarlierMax)
            kept.erase(kept.begin());
        kept.push_back({g_next_id++, m_order, m_pressed_at, m_reading.confirmation_shown, m_reading.rivals});
    }
    return result;
}
