#include "order_answers.h"

#include "brokerhand.h"
#include "texts.h"
#include "window_search.h"

#include <QList>

#include <algorithm>
#include <map>

WindowsBefore::WindowsBefore(DWORD pid) : m_pid(pid), m_tick(GetTickCount()), m_windows(top_windows_of(pid)) {}

HWND WindowsBefore::find_new(const QByteArray &caption) const
{
    return find_top_new(texts().dialog.constData(), caption.constData(), m_pid, m_windows);
}

void WindowsBefore::pass_over(HWND window)
{
    const auto at = std::lower_bound(m_windows.begin(), m_windows.end(), window);
    if (at == m_windows.end() || *at != window)
        m_windows.insert(at, window);
}

QByteArray popup_text(HWND popup, DWORD pid) { return child_captions(popup, texts().static_cls, pid).join(' '); }

Answer answer_of(const QByteArray &text)
{
    const TerminalTexts &t = texts();
    const auto any = [&](const QList<QByteArray> &words) {
        return std::any_of(words.begin(), words.end(), [&](const QByteArray &w) { return gbk_contains(text, w); });
    };
    const bool accepted = gbk_contains(text, t.order_accepted);
    const bool refused = any(t.order_refused) && (accepted || any(t.order_words));
    if (accepted && refused)
        return Answer::Unclear;   // "委托已提交...委托成功不能代表成交": sure of nothing
    if (accepted)
        return Answer::Accepted;
    return refused ? Answer::Refused : Answer::Other;
}

int result_of(Answer answer)
{
    switch (answer) {
    case Answer::Accepted: return BH_OK;
    case Answer::Refused: return BH_REFUSED;
    default: return BH_NOT_CONFIRMED;
    }
}

void add_said(QByteArray *said, const QByteArray &text)
{
    if (text.isEmpty())
        return;
    if (!said->isEmpty())
        said->append(" / ");
    said->append(text);
}

QByteArray Heard::text() const
{
    QByteArray all = deciding;
    add_said(&all, others);
    return all;
}

bool hear(WindowsBefore *since, DWORD pid, Path path, Heard *heard)
{
    while (!heard->decided) {
        HWND popup = since->find_new(popup_caption(path));
        if (!popup)
            break;
        since->pass_over(popup);
        const QByteArray text = close_popup(popup, pid, path);
        const Answer a = answer_of(text);
        if (path == Path::Tdx ? a == Answer::Other : a != Answer::Refused && a != Answer::Unclear) {
            diag("brokerhand::hear a pop-up that does not decide the order\n");
            add_said(&heard->others, text);
            continue;
        }
        heard->decided = true;
        heard->result = result_of(a);
        heard->deciding = text;
    }
    return heard->decided;
}

void cancel_dialog(HWND dialog, DWORD pid)
{
    const TerminalTexts &t = texts();
    if (HWND cancel = find_child(dialog, Match_ClassTitle, t.button, t.cancel, pid))
        mouse_click(cancel);
    for (int i = 0; i < 200 && IsWindow(dialog); ++i)
        Sleep(1);
    if (IsWindow(dialog))
        close_dialog(dialog);
}

QByteArray cancel_confirmation(HWND dialog, DWORD pid, const QByteArray &why)
{
    char caption[256] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    const QByteArray text = QByteArray(caption) + ' ' + popup_text(dialog, pid) + ' ' + why;
    cancel_dialog(dialog, pid);
    return text;
}

QByteArray close_notice(HWND notice, DWORD pid)
{
    const QByteArray text = popup_text(notice, pid);
    for (int k = 0; k < 3; ++k) {
        if (k)
            Sleep(1);
        SendMessageA(notice, WM_CLOSE, 0, 0);
    }
    return text;
}

QByteArray close_warning(HWND warning, DWORD pid)
{
    const QByteArray text = popup_text(warning, pid);
    SendMessageA(warning, WM_CLOSE, 0, 0);
    Sleep(5);
    SendMessageA(warning, WM_CLOSE, 0, 0);
    return text;
}

const QByteArray &popup_caption(Path path) { return path == Path::Tdx ? texts().notice : texts().warning; }

QByteArray close_popup(HWND popup, DWORD pid, Path path)
{
    return path == Path::Tdx ? close_notice(popup, pid) : close_warning(popup, pid);
}

bool press_order(HWND button, UINT msg, WPARAM wparam, DWORD pid, Path path, const std::vector<TypedBox> &boxes,
                 WindowsBefore *before_press)
{
    SetForegroundWindow(button);
    Sleep(2);
    // a pop-up standing at the press would hold up the terminal's answer to it, and one that
    // opened between the closing and the press would count as no answer
    for (int k = 0; k < 10; ++k) {
        HWND reminder = find_top(texts().dialog.constData(), popup_caption(path).constData(), pid);
        if (!reminder)
            break;
        diag("brokerhand::press_order closing a pop-up shown during entry\n");
        close_popup(reminder, pid, path);
    }
    // checked with no wait before the press, which the terminal takes before anything else
    for (const TypedBox &b : boxes)
        if (read_box(b.box, 32) != b.text) {
            diag("brokerhand::press_order boxes changed before the order\n");
            return false;
        }
    *before_press = WindowsBefore(pid);
    PostMessageA(button, msg, wparam, 0);
    return true;
}

// ---- answers owed by earlier presses

namespace {

struct Owed {
    Path path = Path::Tdx;
    DWORD since = 0;           // tick of the press, or of the end of the call (warning_only)
    WindowsBefore before;      // what stood before the press, and the pop-ups read since
    bool warning_only = false; // a placed Wenhua order: only a refusing "警告" can still come
    bool settled = false;      // its deciding answer came (a table read took it); the text waits
    QByteArray text;           // what its pop-ups said, for the next order
};

// Under the library lock, like every call that reaches it.
std::map<DWORD, Owed> g_owed;

// Reads and closes the pop-ups that came since the earlier press, keeping their words; true once
// one of them settled the order: a pop-up about it, or a confirmation, which is cancelled.
bool take_owed(Owed &o, DWORD pid)
{
    const TerminalTexts &t = texts();
    Heard heard;
    const bool decided = hear(&o.before, pid, o.path, &heard);
    add_said(&o.text, heard.text());
    if (decided)
        return true;
    if (o.warning_only)
        return false;
    const QList<const QByteArray *> confirmations =
        o.path == Path::Tdx ? QList<const QByteArray *>{&t.buy_confirm, &t.sell_confirm}
                            : QList<const QByteArray *>{&t.op_confirm};
    for (const QByteArray *caption : confirmations)
        if (HWND dialog = o.before.find_new(*caption)) {
            o.before.pass_over(dialog);
            add_said(&o.text, cancel_confirmation(dialog, pid, t.cancelled));
            return true;
        }
    return false;
}

// Milliseconds since tick; a clock that went back counts as long ago.
qint64 age_of(DWORD tick)
{
    const DWORD now = GetTickCount();
    return now >= tick ? qint64(now - tick) : qint64(order_waits::kEarlierLimit);
}

void remember(DWORD pid, Owed o)
{
    // terminals long gone or answered are dropped as others come
    for (auto it = g_owed.begin(); it != g_owed.end();)
        it = age_of(it->second.since) >= order_waits::kEarlierLimit ? g_owed.erase(it) : std::next(it);
    g_owed[pid] = std::move(o);
}

} // namespace

void owe_answer(DWORD pid, Path path, const WindowsBefore &before_press)
{
    Owed o;
    o.path = path;
    o.since = before_press.tick();
    o.before = before_press;
    remember(pid, std::move(o));
    diag("brokerhand::owe_answer the terminal has not answered the press yet\n");
}

void watch_late_warning(DWORD pid, const WindowsBefore &before_press)
{
    Owed o;
    o.path = Path::Wenhua;
    o.since = GetTickCount();
    o.before = before_press;
    o.warning_only = true;
    remember(pid, std::move(o));
}

int settle_earlier(DWORD pid, Path path, QByteArray *earlier_text)
{
    auto it = g_owed.find(pid);
    if (it == g_owed.end())
        return BH_OK;
    Owed &o = it->second;
    if (o.path != path) {
        g_owed.erase(it);
        return BH_OK;
    }
    const int limit = o.warning_only ? order_waits::kLateWarning : order_waits::kEarlierLimit;
    const int step = path == Path::Tdx ? 1 : 20;
    for (qint64 waited = 0;; waited += step) {
        const bool settled = o.settled || take_owed(o, pid);
        if (settled || age_of(o.since) >= limit) {
            if (settled)
                diag("brokerhand::settle_earlier the earlier order's answer came late\n");
            *earlier_text = o.text;
            g_owed.erase(it);
            return BH_OK;
        }
        if (!o.warning_only && waited >= order_waits::kEarlier) {
            diag("brokerhand::settle_earlier the terminal has not answered the earlier order\n");
            return BH_TERMINAL_BUSY;
        }
        Sleep(DWORD(step));
    }
}

void collect_earlier(DWORD pid)
{
    auto it = g_owed.find(pid);
    if (it != g_owed.end() && !it->second.settled)
        it->second.settled = take_owed(it->second, pid);
}

void forget_earlier() { g_owed.clear(); }
