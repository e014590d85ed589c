/*
 * Finds windows by class, caption and owning process, then reads, fills, closes or clicks them. A
 * child search packs its pattern into a WndFindContext and hands its address through
 * EnumChildWindows to a matcher, which returns 1 to go on, or stores the handle and returns 0 to
 * stop. Panel matchers run a second child search inside each candidate dialog, and collectors
 * apply the same test but keep several handles. Top-level searches walk the Z order themselves
 * instead of using callbacks.
 */
#include "window_search.h"

#include "texts.h"

#include "fixed_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

WndFindContext *ctx_of(LPARAM lparam) { return reinterpret_cast<WndFindContext *>(lparam); }

bool owned(HWND hwnd, DWORD pid) { return pid == 0 || window_pid(hwnd) == pid; }

// A descendant of pid (0: any) of class cls; with a caption, whose caption is that one, whole or
// in part. Class names and captions of descendants are read up to 255 characters.
bool matches(HWND hwnd, DWORD pid, const char *cls, const char *caption = nullptr, bool part = false)
{
    char buf[256] = {};
    GetClassNameA(hwnd, buf, sizeof buf);
    // Owner and class are settled first, because buf is then reused for the caption.
    if (!owned(hwnd, pid) || std::strcmp(buf, cls) != 0)
        return false;
    // Null skips the caption test. An empty caption is still compared: as a whole it accepts
    // untitled windows only, as a part it accepts any.
    if (!caption)
        return true;
    GetWindowTextA(hwnd, buf, sizeof buf);
    return part ? std::strstr(buf, caption) != nullptr : std::strcmp(buf, caption) == 0;
}

enum class Caption { Any, Whole, Part };

BOOL match(HWND hwnd, LPARAM lparam, Caption caption)
{
    WndFindContext *ctx = ctx_of(lparam);
    if (!matches(hwnd, ctx->pid, ctx->cls, caption == Caption::Any ? nullptr : ctx->caption, caption == Caption::Part))
        return 1;
    // Returning 0 ends the enumeration, so the first match in enumeration order wins.
    ctx->found = hwnd;
    return 0;
}

// An untitled dialog of the terminal holding a descendant of class cls whose caption inner finds
// (whole or in part), a visible one when visible is set; by default a button of that caption.
BOOL panel_holding(HWND hwnd, LPARAM lparam, const QByteArray &caption, WNDENUMPROC inner = Match_ClassTitle,
                   const QByteArray &cls = texts().button, bool visible = false)
{
    WndFindContext *ctx = ctx_of(lparam);
    if (!matches(hwnd, ctx->pid, texts().dialog.constData(), ""))
        return 1;
    // This inner search uses its own context, so the outer pattern stays intact for the next
    // dialog.
    HWND held = find_child(hwnd, inner, cls, caption, ctx->pid);
    // Only the first held match is checked. WS_VISIBLE is that window's own bit and says nothing
    // about hidden parents.
    if (!held || (visible && !(GetWindowLongA(held, GWL_STYLE) & WS_VISIBLE)))
        return 1;
    ctx->found = hwnd;
    return 0;
}

// Takes hwnd when it matches; the walk goes on while there is room.
template <typename Collector> BOOL collect(HWND hwnd, LPARAM lparam, bool with_caption)
{
    // The cast is unchecked: Collector must be the very type whose address was passed as lparam.
    Collector *c = reinterpret_cast<Collector *>(lparam);
    // Storing before testing the limit needs a free slot on entry; collect_into ensures it by not
    // starting a walk with limit 0.
    if (matches(hwnd, c->pid, c->cls, with_caption ? c->caption : nullptr))
        c->found[c->count++] = hwnd;
    return c->count < c->limit;
}

template <class Collector>
Collector collect_into(HWND parent, WNDENUMPROC collector, int limit, const QByteArray &cls, const QByteArray &caption, DWORD pid)
{
    Collector c{};
    // Clamped to the array: for five slots, a limit of 8 becomes 5 and -2 becomes 0, which skips
    // the walk.
    c.limit = std::max(0, std::min(limit, int(std::size(c.found))));
    set_fixed_bytes(c.cls, cls);
    set_fixed_bytes(c.caption, caption);
    c.pid = pid;
    // With a null parent EnumChildWindows would enumerate the top-level windows instead.
    if (parent && c.limit > 0)
        EnumChildWindows(parent, collector, reinterpret_cast<LPARAM>(&c));
    return c;
}

// Bounds the walk, since windows restacked between GetWindow calls could otherwise keep it going
// round.
constexpr int kTopLevelCap = 5000;

// Callers pass a caption prefix; "" is an empty caption.
bool top_matches(HWND hwnd, const char *class_prefix, const char *caption_prefix)
{
    // A null class_prefix accepts any class, but caption_prefix is dereferenced, so callers turn
    // null away first.
    char cls[255] = {};
    GetClassNameA(hwnd, cls, sizeof cls);   // at most 254 characters
    if (class_prefix && std::strncmp(cls, class_prefix, std::strlen(class_prefix)) != 0)
        return false;
    char cap[200] = {};
    GetWindowTextA(hwnd, cap, sizeof cap);  // at most 199 characters
    // Comparing zero characters would match every caption, so the empty prefix needs its own test.
    return *caption_prefix ? std::strncmp(cap, caption_prefix, std::strlen(caption_prefix)) == 0 : cap[0] == 0;
}

// The top-level windows after the topmost one that keep accepts, in Z order, among the first 5000;
// with first, the walk stops at the first accepted.
template <class Keep> std::vector<HWND> top_windows(Keep keep, bool first = false)
{
    std::vector<HWND> kept;
    HWND hwnd = GetTopWindow(nullptr);
    hwnd = hwnd ? GetWindow(hwnd, GW_HWNDNEXT) : nullptr;
    // The cap counts windows tested, not windows kept.
    for (int tested = 0; hwnd && tested < kTopLevelCap; ++tested, hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        if (keep(hwnd))
            kept.push_back(hwnd);
        if (first && !kept.empty())
            break;
    }
    return kept;
}

} // namespace

DWORD window_pid(HWND hwnd)
{
    // Stays 0 when the handle is no longer valid, so such a window fails any search for a nonzero
    // pid.
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

BOOL Match_ClassTitle(HWND hwnd, LPARAM lparam) { return match(hwnd, lparam, Caption::Whole); }

BOOL Match_ClassTitlePart(HWND hwnd, LPARAM lparam) { return match(hwnd, lparam, Caption::Part); }

BOOL Match_Class(HWND hwnd, LPARAM lparam) { return match(hwnd, lparam, Caption::Any); }

BOOL Match_ClassReadText(HWND hwnd, LPARAM lparam)
{
    if (Match_Class(hwnd, lparam))
        return 1;
    // Overwrites the pattern's caption with the text of the window found; a caller sees it by
    // passing its own context as out to find_child.
    set_fixed_bytes(ctx_of(lparam)->caption, read_box(hwnd, sizeof ctx_of(lparam)->caption));
    return 0;
}

BOOL Match_BuyPanel(HWND hwnd, LPARAM lparam) { return panel_holding(hwnd, lparam, texts().buy_order); }

BOOL Match_SellPanel(HWND hwnd, LPARAM lparam) { return panel_holding(hwnd, lparam, texts().sell_order); }

BOOL Match_WenhuaPanel(HWND hwnd, LPARAM lparam) { return panel_holding(hwnd, lparam, texts().one_half); }

BOOL Match_PositionPanel(HWND hwnd, LPARAM lparam)
{
    const TerminalTexts &t = texts();
    // The extra field carries the terminal title. Only an exact match with the simulation title
    // looks for the static text; any other title looks for the button.
    const bool simulated = std::strcmp(ctx_of(lparam)->extra, t.tdx_sim_title.constData()) == 0;
    return panel_holding(hwnd, lparam, simulated ? t.rmb : t.cost, Match_ClassTitlePart,
                         simulated ? t.static_cls : t.button, true);
}

BOOL Collect_ClassTitle(HWND hwnd, LPARAM lparam) { return collect<WndCollector>(hwnd, lparam, true); }

BOOL Collect_Class(HWND hwnd, LPARAM lparam) { return collect<WndCollector>(hwnd, lparam, false); }

BOOL Collect_ClassTitleN(HWND hwnd, LPARAM lparam) { return collect<WndCollectorN>(hwnd, lparam, true); }

HWND find_child(HWND parent, WNDENUMPROC matcher, const QByteArray &cls, const QByteArray &caption, DWORD pid,
                WndFindContext *out, const QByteArray &extra)
{
    WndFindContext local;
    WndFindContext *ctx = out ? out : &local;
    // Clearing comes before filling and before the parent check, so a reused out never keeps an
    // old handle, even when parent is null.
    std::memset(ctx, 0, sizeof *ctx);
    set_fixed_bytes(ctx->cls, cls);
    set_fixed_bytes(ctx->caption, caption);
    set_fixed_bytes(ctx->extra, extra);
    ctx->pid = pid;
    if (!parent)
        return nullptr;
    // The enumeration finishes before this call returns, so a context on the stack is enough.
    EnumChildWindows(parent, matcher, reinterpret_cast<LPARAM>(ctx));
    return ctx->found;
}

// The collector must be one that casts to WndCollector; the 30-slot record has its class and
// caption at other offsets.
WndCollector collect_children(HWND parent, WNDENUMPROC collector, int limit, const QByteArray &cls, DWORD pid)
{
    return collect_into<WndCollector>(parent, collector, limit, cls, QByteArray(), pid);
}

WndCollectorN collect_children_n(HWND parent, int limit, const QByteArray &cls, const QByteArray &caption, DWORD pid)
{
    return collect_into<WndCollectorN>(parent, Collect_ClassTitleN, limit, cls, caption, pid);
}

HWND find_top(const char *class_prefix, const char *caption_prefix, DWORD pid)
{
    if (!caption_prefix)
        return nullptr;
    const std::vector<HWND> found = top_windows(
        [&](HWND hwnd) { return top_matches(hwnd, class_prefix, caption_prefix) && owned(hwnd, pid); }, true);
    return found.empty() ? nullptr : found.front();
}

// Unlike in find_top, a pid of 0 is no wildcard here: it passes over only windows whose owner
// reads as 0.
std::vector<HWND> find_top_all(const char *class_prefix, const char *caption_prefix, DWORD skip_pid)
{
    if (!caption_prefix)
        return {};
    return top_windows(
        [&](HWND hwnd) { return top_matches(hwnd, class_prefix, caption_prefix) && window_pid(hwnd) != skip_pid; });
}

std::vector<HWND> top_windows_in_order(DWORD pid)
{
    return top_windows([pid](HWND hwnd) { return window_pid(hwnd) == pid; });
}

static HWND find_panel(HWND terminal, WNDENUMPROC matcher, DWORD pid, const char *title = nullptr)
{
    // Pid 0 would let matchers accept any process's dialogs, so it ends the search here. A null
    // title becomes an empty extra.
    return pid ? find_child(terminal, matcher, texts().dialog, QByteArray(), pid, nullptr, title) : nullptr;
}

HWND FindBuyDlg(HWND terminal, DWORD pid) { return find_panel(terminal, Match_BuyPanel, pid); }

HWND FindSellDlg(HWND terminal, DWORD pid) { return find_panel(terminal, Match_SellPanel, pid); }

HWND FindPositionDlg(HWND terminal, const char *title, DWORD pid)
{
    return find_panel(terminal, Match_PositionPanel, pid, title);
}

HWND FindWenhuaDlg(HWND terminal, DWORD pid) { return find_panel(terminal, Match_WenhuaPanel, pid); }

int check_tdx_panels(HWND terminal, const char *title)
{
    // For a terminal that has gone the pid is 0, FindBuyDlg finds nothing and the result is -1.
    const DWORD pid = window_pid(terminal);
    if (!FindBuyDlg(terminal, pid))
        return -1;
    if (!FindSellDlg(terminal, pid))
        return -2;
    if (!FindPositionDlg(terminal, title, pid))
        return -3;
    return 0;
}

void close_dialog(HWND dialog)
{
    // SendMessageA returns only after the dialog has handled the message; if that destroyed it,
    // the second send merely fails.
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    Sleep(2);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
}

QByteArray read_box(HWND box, int cap)
{
    char buf[256] = {};
    // Keeps the terminator's index within buf: cap 0 becomes 1 and yields an empty text, cap 1000
    // becomes 256.
    cap = std::max(1, std::min(cap, int(sizeof buf)));
    SendMessageA(box, WM_GETTEXT, WPARAM(cap), reinterpret_cast<LPARAM>(buf));
    buf[cap - 1] = 0;
    return QByteArray(buf);
}

bool set_box_verified(HWND box, const QByteArray &text, int tries)
{
    for (int i = 0; i < tries; ++i) {
        SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.constData()));
        Sleep(1);
        // At most 31 bytes are read back, so text must be no longer than that to be confirmed.
        // With tries at 0 nothing is sent.
        if (read_box(box, 32) == text)
            return true;
    }
    return false;
}

void mouse_click(HWND button)
{
    Sleep(2);
    // Posted, not sent, so the caller is not held up while the button's handler runs, for instance
    // behind a modal dialog.
    PostMessageA(button, WM_LBUTTONDOWN, 0, 0);
    Sleep(2);
    PostMessageA(button, WM_LBUTTONUP, 0, 0);
}

void BusyWaitMicros(int micros)
{
    LARGE_INTEGER freq, start, now;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&start);
    do {
        // Spins for waits shorter than Sleep can time. Multiplying both sides avoids rounding: at
        // 10,000,000 ticks a second, 50 microseconds end at 500 ticks.
        QueryPerformanceCounter(&now);
    } while ((now.QuadPart - start.QuadPart) * 1000000 < int64_t(micros) * freq.QuadPart);
}

void diag(const char *fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    // Longer messages are cut to 1023 characters and still terminated.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    OutputDebugStringA(buf);
}
