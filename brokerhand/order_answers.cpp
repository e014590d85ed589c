#include "order_answers.h"

#include "brokerhand.h"
#include "texts.h"
#include "window_search.h"

#include <algorithm>
#include <map>

WindowsBefore::WindowsBefore(DWORD pid) : m_pid(pid), m_tick(GetTickCount()), m_windows(top_windows_of(pid)) {}

HWND WindowsBefore::find_new(const QByteArray &caption) const
{
    return find_top_new(texts().dialog.constData(), caption.constData(), m_pid, m_windows);
}

QByteArray popup_text(HWND popup, DWORD pid) { return child_captions(popup, texts().static_cls, pid).join(' '); }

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

namespace {

bool boxes_show(const std::vector<TypedBox> &boxes)
{
    for (const TypedBox &b : boxes)
        if (read_box(b.box, 32) != b.text)
            return false;
    return true;
}

} // namespace

bool press_unless_answered(HWND button, UINT msg, WPARAM wparam, DWORD pid, const std::vector<const QByteArray *> &captions,
                           const std::vector<TypedBox> &boxes, int step_ms, WindowsBefore *before_press)
{
    SetForegroundWindow(button);
    Sleep(2);
    // checked with no wait before the press, which the terminal takes before anything else
    if (!boxes_show(boxes)) {
        diag("brokerhand::press_unless_answered boxes changed before the order\n");
        return false;
    }
    *before_press = WindowsBefore(pid);
    PostMessageA(button, msg, wparam, 0);
    for (int waited = 0; waited < order_waits::kSecondPress; waited += step_ms) {
        Sleep(DWORD(step_ms));
        for (const QByteArray *caption : captions)
            if (before_press->find_new(*caption))
                return true;
        // the terminal took the press and cleared or changed its boxes
        if (!boxes_show(boxes))
            return true;
    }
    PostMessageA(button, msg, wparam, 0);
    return true;
}

// ---- answers owed by earlier presses

namespace {

struct Owed {
    Path path = Path::Tdx;
    DWORD since = 0;           // tick of the press, or of the end of the call (warning_only)
    WindowsBefore before;      // what stood before the press
    bool warning_only = false; // a placed Wenhua order: only a refusing "警告" can still come
    bool taken = false;        // its answer was taken (by a table read); text waits for the next order
    QByteArray text;
};

// Under the library lock, like every call that reaches it.
std::map<DWORD, Owed> g_owed;

// Closes a confirmation the earlier order never had confirmed; its text, marked cancelled.
QByteArray cancel_late_confirmation(HWND dialog, DWORD pid)
{
    const TerminalTexts &t = texts();
    char caption[256] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    const QByteArray text = QByteArray(caption) + ' ' + popup_text(dialog, pid) + ' ' + t.cancelled;
    cancel_dialog(dialog, pid);
    return text;
}

// The earlier press's answer when it has come: read and closed, its text in *text.
bool take_owed(const Owed &o, DWORD pid, QByteArray *text)
{
    const TerminalTexts &t = texts();
    if (o.path == Path::Tdx) {
        if (HWND notice = o.before.find_new(t.notice)) {
            *text = close_notice(notice, pid);
            return true;
        }
        for (const QByteArray *caption : {&t.buy_confirm, &t.sell_confirm})
            if (HWND dialog = o.before.find_new(*caption)) {
                *text = cancel_late_confirmation(dialog, pid);
                return true;
            }
        return false;
    }
    if (HWND warning = o.before.find_new(t.warning)) {
        *text = close_warning(warning, pid);
        return true;
    }
    if (o.warning_only)
        return false;
    if (HWND dialog = o.before.find_new(t.op_confirm)) {
        *text = cancel_late_confirmation(dialog, pid);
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
        QByteArray text;
        if (o.taken || take_owed(o, pid, &text)) {
            *earlier_text = o.taken ? o.text : text;
            diag("brokerhand::settle_earlier the earlier order's answer came late\n");
            g_owed.erase(it);
            return BH_OK;
        }
        if (age_of(o.since) >= limit) {
            g_owed.erase(it);
            return BH_OK;
        }
        if (!o.warning_only && waited >= order_waits::kEarlier) {
            diag("brokerhand::settle_earlier the terminal has not answered the earlier order\n");
            return BH_NOT_ANSWERED;
        }
        Sleep(DWORD(step));
    }
}

void collect_earlier(DWORD pid)
{
    auto it = g_owed.find(pid);
    if (it != g_owed.end() && !it->second.taken)
        it->second.taken = take_owed(it->second, pid, &it->second.text);
}

void forget_earlier() { g_owed.clear(); }
