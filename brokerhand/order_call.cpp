#include "order_call.h"

#include "popups.h"
#include "window_search.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace {

// What the driver keeps of a terminal between calls, under the library lock.
struct Terminal {
    std::vector<Earlier> earlier;   // without an answer, oldest first; pressed_ms a GetTickCount
    std::vector<HWND> told;         // pop-ups told already, not told again
};

std::map<DWORD, Terminal> g_terminals;
std::atomic<int> g_numbers{0};

qint64 ms_between(DWORD from, DWORD to) { return qint64(int32_t(to - from)); }

bool told_before(const Terminal &t, HWND popup) { return std::find(t.told.begin(), t.told.end(), popup) != t.told.end(); }

// The terminal's state: windows gone are forgotten, orders unanswered for long are told so (when
// there is a call to tell them to).
Terminal &terminal(DWORD pid, QList<Told> *told)
{
    Terminal &t = g_terminals[pid];
    t.told.erase(std::remove_if(t.told.begin(), t.told.end(), [](HWND h) { return !IsWindow(h); }), t.told.end());
    const DWORD now = GetTickCount();
    for (auto it = t.earlier.begin(); it != t.earlier.end();) {
        if (!told || it->result == BH_UNANSWERED || ms_between(DWORD(it->pressed_ms), now) < order_waits::kUnanswered) {
            ++it;
            continue;
        }
        if (it->claims())
            *told << Told{it->id, it->order, BH_UNANSWERED, 0, QString::fromUtf8("10分钟内未见答复")};
        // a press that drew no confirmation claims nothing more, but its confirmation, should it
        // ever show, is still cancelled
        if (it->result == BH_NO_CONFIRMATION)
            (it++)->result = BH_UNANSWERED;
        else
            it = t.earlier.erase(it);
    }
    return t;
}

void settle(Terminal &t, const QList<int> &ids)
{
    t.earlier.erase(std::remove_if(t.earlier.begin(), t.earlier.end(),
                                   [&ids](const Earlier &e) { return ids.contains(e.id); }),
                    t.earlier.end());
}

// Words told as perhaps another order's, or a confirmation typed by hand, leave every order still
// waiting unsure of what it claims next, and so those pressed after one that waits unsure. A press
// that drew no confirmation may claim the words of the order confirmed after it (confirmed). An
// answer is no longer sure to come once words for its order said it is still to come, or words for
// none, outside its own wait, may have been it, misread.
void hedge_all(Terminal &t, const QList<Told> &told, bool by_hand, int confirmed = 0)
{
    int unsure = 0;
    for (Earlier &e : t.earlier) {
        for (const Told &w : told) {
            if (!e.hedge && w.id && w.id != e.id && w.other)
                e.hedge = w.id;
            e.in_turn = e.in_turn && (e.id == confirmed || (w.id && w.id != e.id));
        }
        if (!e.hedge)
            e.hedge = by_hand ? -1 : unsure == e.id ? 0 : unsure;
        if (!unsure && e.claims())
            unsure = e.hedge;
        if (!e.hedge && e.result == BH_NO_CONFIRMATION)
            e.hedge = confirmed;
    }
}

// Reads the terminal's pop-ups and tells those not told before, settling the orders they answer;
// what to do with each. All are read before one is told. Between orders a confirmation is left as
// it stands, the user's or a late one of ours: the next order's start cancels it and tells it then.
std::vector<std::pair<HWND, Act>> tell_all(Terminal &t, Path path, DWORD pid, HWND main, QList<Told> *told, bool between)
{
    std::vector<std::pair<HWND, Act>> acts;
    std::vector<std::pair<HWND, Popup>> fresh;
    QList<int> verdicts;
    for (HWND popup : popups_of(pid, main)) {
        const Popup p = read_popup(popup, pid);
        const bool before = told_before(t, popup);
        const Aside a = read_aside(path, p, before ? std::vector<Earlier>{} : t.earlier, false);
        acts.push_back({popup, a.act});
        if (!before)
            fresh.push_back({popup, p});
        if (a.told.id && a.answers)
            verdicts << a.told.verdict;
    }
    // whichever waiting order words answer, its verdict is theirs when all those waiting, sure to be
    // answered, are taken here
    const auto waiting = std::count_if(t.earlier.begin(), t.earlier.end(), [](const Earlier &e) { return e.claims(); });
    const bool alike = verdicts.size() >= waiting && verdicts.count(BH_OK) == verdicts.size() &&
                       std::none_of(t.earlier.begin(), t.earlier.end(), [](const Earlier &e) { return e.claims() && !e.in_turn; });
    for (const auto &[popup, p] : fresh) {
        Aside a = read_aside(path, p, t.earlier, alike);
        if (between && a.act == Act::Cancel) {
            hedge_all(t, {}, a.by_hand());
            continue;
        }
        *told << a.told;
        if (a.by_hand())
            told->last().words += QString::fromUtf8(" 已取消");
        if (a.answers)
            settle(t, {a.told.id});
        // a question or a confirmation is no order's answer
        hedge_all(t, a.act == Act::Close ? QList<Told>{a.told} : QList<Told>{}, a.by_hand());
        t.told.push_back(popup);
    }
    return acts;
}

bool close_all(Path path, int passes, DWORD pid, HWND main, QList<Told> *told)
{
    Terminal &t = terminal(pid, told);
    bool all_gone = true;
    for (int pass = 0; pass < passes; ++pass) {
        const std::vector<std::pair<HWND, Act>> acts = tell_all(t, path, pid, main, told, false);
        all_gone = true;
        for (const auto &[popup, act] : acts)
            if (!act_on(popup, pid, act, path, Side::Buy)) {
                diag("brokerhand::close_popups a pop-up of the terminal would not go\n");
                all_gone = false;
            }
        if (acts.empty())
            break;
    }
    return all_gone;
}

} // namespace

bool ClosePopups_TDX(DWORD pid, HWND main, QList<Told> *told) { return close_all(Path::Tdx, 3, pid, main, told); }

bool ClosePopups_Wenhua(DWORD pid, HWND main, QList<Told> *told) { return close_all(Path::Wenhua, 1, pid, main, told); }

void read_popups(Path path, DWORD pid, HWND main, QList<Told> *told)
{
    tell_all(terminal(pid, told), path, pid, main, told, true);
}

void forget_terminals() { g_terminals.clear(); }

OrderCall::OrderCall(HWND terminal, Path path, const Order &order)
    : m_terminal(terminal), m_pid(window_pid(terminal)), m_path(path), m_order(order)
{
}

bool OrderCall::clear() { return close_popups(m_path, m_pid, m_terminal, &m_told); }

int OrderCall::press(HWND button, UINT msg, WPARAM wparam, const std::vector<TypedBox> &boxes)
{
    SetForegroundWindow(button);
    Sleep(2);
    // what opened while the order was typed answers nothing of it, and a pop-up standing at the
    // press would hold up the terminal's answer
    if (!clear())
        return BH_TYPED_NOT_PRESSED;
    // a terminal that puts its own price in late gets ours typed again
    for (const TypedBox &b : boxes)
        if (read_box(b.box, 32) != b.text && !set_box_verified(b.box, b.text, kBoxTries)) {
            diag("OrderCall::press boxes changed before the order\n");
            return -1;
        }
    // what stands at the press opened before it: told, never this order's answer
    read_popups(m_path, m_pid, m_terminal, &m_told);
    m_pressed_at = GetTickCount();
    PostMessageA(button, msg, wparam, 0);
    m_id = ++g_numbers;
    return 0;
}

qint64 OrderCall::since_press() const { return ms_between(m_pressed_at, GetTickCount()); }

int OrderCall::await()
{
    Terminal &t = terminal(m_pid, &m_told);
    std::vector<Seen> seen;
    std::vector<HWND> windows;   // of seen, by index
    const DWORD step = m_path == Path::Wenhua ? 20 : 1;
    bool last_look = false;
    bool changed = true;
    for (;;) {
        bool fresh = false;
        for (HWND popup : popups_of(m_pid, m_terminal))
            if (std::find(windows.begin(), windows.end(), popup) == windows.end() && !told_before(t, popup)) {
                seen.push_back({read_popup(popup, m_pid), since_press()});
                windows.push_back(popup);
                fresh = true;
            }
        changed = changed || fresh;
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i].act == Act::Confirm && !seen[i].went && !IsWindow(windows[i]))
                seen[i].went = changed = true;
        // read again only when something of it changed or one of its waits ended
        if (!changed && !m_reading.done && since_press() < m_reading.recheck_ms) {
            Sleep(step);
            continue;
        }
        changed = false;
        m_reading = read_call(m_path, m_order, m_id, t.earlier, seen, since_press());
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
            changed = true;
            continue;
        }
        // once decided, one more look: nothing that opened meanwhile is left unread
        if (m_reading.done) {
            if (last_look && !fresh)
                break;
            last_look = true;
            continue;
        }
        Sleep(step);
    }
    // what stands still was told with this call
    for (HWND popup : windows)
        if (IsWindow(popup))
            t.told.push_back(popup);
    settle(t, m_reading.answered);
    m_told << m_reading.told;
    return m_reading.result;
}

int OrderCall::finish(int result)
{
    if (pressed()) {
        Terminal &t = terminal(m_pid, nullptr);
        // an order without an answer claims later words; one whose confirmation was turned down or
        // never seen has that confirmation cancelled should it show later
        if (m_reading.open || result == BH_DECLINED || result == BH_CANCELLED)
            t.earlier.push_back({m_id, m_order, result, qint64(m_pressed_at), m_reading.in_turn});
        hedge_all(t, m_reading.told, m_reading.by_hand, m_reading.confirmed ? m_id : 0);
    }
    set_call_words(pressed() ? m_reading.notice : QString(), m_told, m_id);
    return result;
}
