#include "order_call.h"

#include "popups.h"
#include "window_search.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace {

// What the driver keeps of a terminal between calls, under the library lock: the trading day's
// orders and what the terminal showed itself to be, forgotten when the day changes.
struct Terminal {
    std::vector<Earlier> earlier;   // oldest first; pressed_ms a GetTickCount
    Facts facts;
    std::vector<HWND> told;         // pop-ups told already, not told again
    std::vector<HWND> left;         // the user's confirmations told and left standing
    DWORD left_seen = 0;            // when they last all stood
    DWORD hand_went = 0;            // when a confirmation of the user's went: his answer is owed
    int day = 0;
};

std::map<DWORD, Terminal> g_terminals;
std::atomic<int> g_numbers{0};

qint64 ms_between(DWORD from, DWORD to) { return qint64(int32_t(to - from)); }

bool among(const std::vector<HWND> &windows, HWND h) { return std::find(windows.begin(), windows.end(), h) != windows.end(); }

int today()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

// The terminal's state, its windows gone forgotten; a new trading day forgets its orders and habits
// (counters number their orders from 1 again). The user's order owes its answer as ours would: the
// Wenhua client's through its watch after "确定", a TDX terminal's for the write-off's time.
Terminal &terminal(DWORD pid, Path path)
{
    Terminal &t = g_terminals[pid];
    if (t.day != today()) {
        // what still owes its answer stays for its time, its number forgotten; a confirmation
        // showing yesterday's order is the user's
        t.earlier.erase(std::remove_if(t.earlier.begin(), t.earlier.end(), [](const Earlier &e) { return e.owes != Owes::Answer; }),
                        t.earlier.end());
        for (Earlier &e : t.earlier)
            e.contract.clear(), e.maybe_contract.clear();
        t.facts = Facts{};
        t.day = today();
    }
    const auto gone = [](HWND h) { return !IsWindow(h); };
    t.told.erase(std::remove_if(t.told.begin(), t.told.end(), gone), t.told.end());
    // a confirmation of the user's that went lately: his answer may come before ours
    const auto went = std::remove_if(t.left.begin(), t.left.end(), gone);
    const DWORD now = GetTickCount();
    if (went != t.left.end() && ms_between(t.left_seen, now) <= order_waits::kTdxConfirmation)
        t.facts.hand_owes = true, t.hand_went = now;
    const qint64 owed = path == Path::Wenhua ? order_waits::kWenhuaWatch : order_waits::kUnanswered;
    t.facts.hand_owes = t.facts.hand_owes && ms_between(t.hand_went, now) <= owed;
    t.left.erase(went, t.left.end());
    t.left_seen = now;
    return t;
}

// A confirmation owed past the late watch is owed no more (the press may have gone unasked: its
// answer is owed), before what stands is read; once it was read (told is given), an answer owed
// 10 minutes is told unanswered.
void expire(Terminal &t, QList<Told> *told)
{
    const DWORD now = GetTickCount();
    for (Earlier &e : t.earlier) {
        const qint64 age = ms_between(DWORD(e.pressed_ms), now);
        if (e.owes == Owes::Confirmation && age >= order_waits::kLateWatch)
            e.owes = e.claimed ? Owes::Nothing : Owes::Answer;
        if (told && e.owes == Owes::Answer && age >= order_waits::kUnanswered) {
            *told << Told{e.id, e.order, BH_UNANSWERED, 0, QString::fromUtf8("10分钟内未见答复")};
            e.owes = Owes::Nothing;
            // confirmed and never answered: the terminal says nothing of the orders it takes
            if (e.sent)
                t.facts.tells = Fact::No;
        }
    }
}

// Keeps what a reading of the pop-ups seen left: the orders, the facts, the words told. A pop-up
// read is not read again while it stands; a prompt left standing (the user's) is read again when
// closed, and told once cancelled or answered; should it go before, the user took or refused it.
void settle(Terminal &t, const Reading &r, const std::vector<Seen> &seen, const std::vector<HWND> &windows, QList<Told> *told)
{
    // those left before still stand: the user confirmed none of them so far
    if (std::all_of(t.left.begin(), t.left.end(), IsWindow))
        t.left_seen = GetTickCount();
    for (size_t i = 0; i < seen.size(); ++i) {
        const Act act = seen[i].act;
        const bool left = act == Act::Leave || ((act == Act::Cancel || act == Act::No) && !seen[i].went);
        if (IsWindow(windows[i]))
            (left ? t.left : t.told).push_back(windows[i]);
    }
    t.earlier = r.kept;
    t.facts = r.facts;
    *told << r.told;
}

// The closers' passes, until none stands, and read_popups' one: each reads the pop-ups, tells those
// not told before and settles the orders they answer.
bool tell_popups(Path path, int passes, DWORD pid, HWND main, QList<Told> *told, bool closing = true)
{
    Terminal &t = terminal(pid, path);
    expire(t, nullptr);
    // all went once none stands, or once the last pass closed those it found
    bool all_gone = true;
    for (int pass = 0; pass < passes; ++pass) {
        all_gone = true;
        const std::vector<HWND> standing = popups_of(pid, main);
        if (standing.empty())
            break;
        std::vector<Seen> seen;
        std::vector<HWND> windows;
        for (HWND popup : standing)
            if (among(t.told, popup) && closing)
                all_gone = act_on(popup, pid, Act::Close, path, Side::Buy) && all_gone;   // words told before
            else if (!among(t.told, popup) && (closing || !among(t.left, popup)))
                seen.push_back({read_popup(popup, pid)}), windows.push_back(popup);
        if (closing)
            t.left.clear();   // read again above
        Reading r;
        const Day day(t.earlier);
        while ((r = decide(path, nullptr, day, seen, 0, t.facts)).act_on >= 0) {
            Seen &s = seen[size_t(r.act_on)];
            s.act = r.act;
            s.went = (closing || r.ours) && act_on(windows[size_t(r.act_on)], pid, s.act, path, Side::Buy);
            all_gone = all_gone && (s.went || !closing);
        }
        if (!all_gone)
            diag("brokerhand::close_popups a pop-up of the terminal would not go\n");
        settle(t, r, seen, windows, told);
    }
    expire(t, told);
    return all_gone;
}

} // namespace

bool ClosePopups_TDX(DWORD pid, HWND main, QList<Told> *told) { return tell_popups(Path::Tdx, 3, pid, main, told); }

bool ClosePopups_Wenhua(DWORD pid, HWND main, QList<Told> *told) { return tell_popups(Path::Wenhua, 1, pid, main, told); }

void read_popups(Path path, DWORD pid, HWND main, QList<Told> *told) { tell_popups(path, 1, pid, main, told, false); }

void forget_terminals() { g_terminals.clear(); }

OrderCall::OrderCall(HWND terminal, Path path, const Order &order)
    : m_terminal(terminal), m_pid(window_pid(terminal)), m_path(path), m_order(order)
{
}

bool OrderCall::clear()
{
    return m_path == Path::Tdx ? ClosePopups_TDX(m_pid, m_terminal, &m_told) : ClosePopups_Wenhua(m_pid, m_terminal, &m_told);
}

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

void OrderCall::act(Seen &s, HWND popup, Act act)
{
    if (s.act == Act::Confirm) {
        // confirmed, and still standing past the wait
        act_on(popup, m_pid, Act::Cancel, m_path, m_order.side);
        s.stayed = true;
    } else {
        s.act = act;
        const bool done = act_on(popup, m_pid, act, m_path, m_order.side);
        if (act == Act::Confirm && !done)
            s.act = Act::Cancel, s.went = act_on(popup, m_pid, Act::Cancel, m_path, m_order.side);
        else
            s.went = act == Act::Confirm ? !IsWindow(popup) : done;
        s.gone_ms = s.went ? since_press() : -1;
    }
    s.acted_ms = since_press();
}

int OrderCall::await()
{
    Terminal &t = terminal(m_pid, m_path);
    Earlier placing;
    placing.id = m_id, placing.order = m_order, placing.pressed_ms = qint64(m_pressed_at);
    std::vector<Seen> seen;
    std::vector<HWND> windows;   // of seen, by index
    const DWORD step = m_path == Path::Wenhua ? 20 : 1;
    bool last_look = false, changed = true;
    const Day day(t.earlier);   // as it stands through the step
    for (;;) {
        bool fresh = false;
        for (HWND popup : popups_of(m_pid, m_terminal))
            if (!among(windows, popup) && !among(t.told, popup)) {
                seen.push_back({read_popup(popup, m_pid), since_press()});
                windows.push_back(popup);
                fresh = true;
            }
        changed = changed || fresh;
        for (size_t i = 0; i < seen.size(); ++i)
            if ((seen[i].act == Act::Confirm || seen[i].act == Act::Leave) && !seen[i].went && !IsWindow(windows[i])) {
                seen[i].went = changed = true;
                seen[i].gone_ms = since_press();
            }
        // read again only when something of it changed or one of its waits ended; else it stands,
        // acting on nothing and not done
        if (changed || m_reading.done || since_press() >= m_reading.recheck_ms)
            m_reading = decide(m_path, &placing, day, seen, since_press(), t.facts);
        changed = m_reading.act_on >= 0;
        if (changed)
            act(seen[size_t(m_reading.act_on)], windows[size_t(m_reading.act_on)], m_reading.act);
        else if (!m_reading.done)
            Sleep(step);
        // once decided, one more look: nothing that opened meanwhile is left unread
        else if (last_look && !fresh)
            break;
        else
            last_look = true;
    }
    settle(t, m_reading, seen, windows, &m_told);
    for (const Seen &s : seen)
        if (s.act == Act::Leave && s.gone_ms >= 0)
            t.hand_went = m_pressed_at + DWORD(s.gone_ms);   // a confirmation of the user's went in our step
    expire(t, &m_told);
    return m_reading.result;
}

int OrderCall::finish(int result)
{
    set_call_words(pressed() ? m_reading.notice : QString(), m_told, m_id);
    return result;
}
