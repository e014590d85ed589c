#include "window_search.h"

#include "texts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

WndFindContext *ctx_of(LPARAM lparam) { return reinterpret_cast<WndFindContext *>(lparam); }

bool owned(HWND hwnd, DWORD pid) { return pid == 0 || window_pid(hwnd) == pid; }

// Class names and captions of descendants are read up to 255 characters.
void read_class(HWND hwnd, char (&buf)[256]) { GetClassNameA(hwnd, buf, 256); }
void read_caption(HWND hwnd, char (&buf)[256]) { GetWindowTextA(hwnd, buf, 256); }

void copy_pattern(char (&field)[256], const QByteArray &text)
{
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.constData(), size_t(std::min(text.size(), 255)));
}

bool class_is(HWND hwnd, const char *cls)
{
    char buf[256] = {};
    read_class(hwnd, buf);
    return std::strcmp(buf, cls) == 0;
}

bool untitled_dialog(HWND hwnd)
{
    char cls[256] = {}, cap[256] = {};
    read_class(hwnd, cls);
    read_caption(hwnd, cap);
    return std::strcmp(cls, texts().dialog.constData()) == 0 && cap[0] == 0;
}

BOOL panel_with_button(HWND hwnd, LPARAM lparam, const QByteArray &button)
{
    WndFindContext *ctx = ctx_of(lparam);
    if (!owned(hwnd, ctx->pid) || !untitled_dialog(hwnd))
        return 1;
    if (!find_child(hwnd, Match_ClassTitle, texts().button, button, ctx->pid))
        return 1;
    ctx->found = hwnd;
    return 0;
}

// WndCollector and WndCollectorN differ only in their capacity.
template <typename Collector>
BOOL collect_class_title(HWND hwnd, LPARAM lparam)
{
    Collector *c = reinterpret_cast<Collector *>(lparam);
    char cls[256] = {}, cap[256] = {};
    read_class(hwnd, cls);
    read_caption(hwnd, cap);
    if (owned(hwnd, c->pid) && std::strcmp(cls, c->cls) == 0 && std::strcmp(cap, c->caption) == 0)
        c->found[c->count++] = hwnd;
    return c->count < c->limit;
}

template <typename Collector>
Collector collect_into(HWND parent, WNDENUMPROC collector, int limit, const QByteArray &cls,
                       const QByteArray &caption, DWORD pid)
{
    Collector c{};
    c.limit = std::max(0, std::min(limit, int(std::size(c.found))));
    copy_pattern(c.cls, cls);
    copy_pattern(c.caption, caption);
    c.pid = pid;
    if (parent && c.limit > 0)
        EnumChildWindows(parent, collector, reinterpret_cast<LPARAM>(&c));
    return c;
}

// A descendant of the class whose caption is the one sought, whole or in part.
BOOL match_class_caption(HWND hwnd, LPARAM lparam, bool part)
{
    WndFindContext *ctx = ctx_of(lparam);
    char cls[256] = {}, cap[256] = {};
    read_class(hwnd, cls);
    read_caption(hwnd, cap);
    const bool caption = part ? std::strstr(cap, ctx->caption) != nullptr : std::strcmp(cap, ctx->caption) == 0;
    if (!owned(hwnd, ctx->pid) || std::strcmp(cls, ctx->cls) != 0 || !caption)
        return 1;
    ctx->found = hwnd;
    return 0;
}

} // namespace

DWORD window_pid(HWND hwnd)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

BOOL Match_ClassTitle(HWND hwnd, LPARAM lparam) { return match_class_caption(hwnd, lparam, false); }

BOOL Match_ClassTitlePart(HWND hwnd, LPARAM lparam) { return match_class_caption(hwnd, lparam, true); }

BOOL Match_Class(HWND hwnd, LPARAM lparam)
{
    WndFindContext *ctx = ctx_of(lparam);
    if (owned(hwnd, ctx->pid) && class_is(hwnd, ctx->cls)) {
        ctx->found = hwnd;
        return 0;
    }
    return 1;
}

BOOL Match_ClassReadText(HWND hwnd, LPARAM lparam)
{
    WndFindContext *ctx = ctx_of(lparam);
    if (!owned(hwnd, ctx->pid) || !class_is(hwnd, ctx->cls))
        return 1;
    std::memset(ctx->caption, 0, sizeof ctx->caption);
    SendMessageA(hwnd, WM_GETTEXT, sizeof ctx->caption, reinterpret_cast<LPARAM>(ctx->caption));
    ctx->caption[255] = 0;
    ctx->found = hwnd;
    return 0;
}

BOOL Match_BuyPanel(HWND hwnd, LPARAM lparam) { return panel_with_button(hwnd, lparam, texts().buy_order); }

BOOL Match_SellPanel(HWND hwnd, LPARAM lparam) { return panel_with_button(hwnd, lparam, texts().sell_order); }

BOOL Match_WenhuaPanel(HWND hwnd, LPARAM lparam) { return panel_with_button(hwnd, lparam, texts().one_half); }

BOOL Match_PositionPanel(HWND hwnd, LPARAM lparam)
{
    WndFindContext *ctx = ctx_of(lparam);
    if (!owned(hwnd, ctx->pid) || !untitled_dialog(hwnd))
        return 1;
    const bool simulated = std::strcmp(ctx->extra, texts().tdx_sim_title.constData()) == 0;
    HWND inner = simulated ? find_child(hwnd, Match_ClassTitlePart, texts().static_cls, texts().rmb, ctx->pid)
                           : find_child(hwnd, Match_ClassTitlePart, texts().button, texts().cost, ctx->pid);
    if (inner && (GetWindowLongA(inner, GWL_STYLE) & WS_VISIBLE)) {
        ctx->found = hwnd;
        return 0;
    }
    return 1;
}

BOOL Collect_ClassTitle(HWND hwnd, LPARAM lparam) { return collect_class_title<WndCollector>(hwnd, lparam); }

BOOL Collect_Class(HWND hwnd, LPARAM lparam)
{
    WndCollector *c = reinterpret_cast<WndCollector *>(lparam);
    if (owned(hwnd, c->pid) && class_is(hwnd, c->cls))
        c->found[c->count++] = hwnd;
    return c->count < c->limit;
}

BOOL Collect_ClassTitleN(HWND hwnd, LPARAM lparam) { return collect_class_title<WndCollectorN>(hwnd, lparam); }

HWND find_child(HWND parent, WNDENUMPROC matcher, const QByteArray &cls, const QByteArray &caption, DWORD pid,
                WndFindContext *out)
{
    WndFindContext local;
    WndFindContext *ctx = out ? out : &local;
    std::memset(ctx, 0, sizeof *ctx);
    copy_pattern(ctx->cls, cls);
    copy_pattern(ctx->caption, caption);
    ctx->pid = pid;
    if (!parent)
        return nullptr;
    EnumChildWindows(parent, matcher, reinterpret_cast<LPARAM>(ctx));
    return ctx->found;
}

WndCollector collect_children(HWND parent, WNDENUMPROC collector, int limit, const QByteArray &cls,
                              const QByteArray &caption, DWORD pid)
{
    return collect_into<WndCollector>(parent, collector, limit, cls, caption, pid);
}

WndCollectorN collect_children_n(HWND parent, int limit, const QByteArray &cls, const QByteArray &caption, DWORD pid)
{
    return collect_into<WndCollectorN>(parent, Collect_ClassTitleN, limit, cls, caption, pid);
}

// ---- top-level walk

namespace {

constexpr int kTopLevelCap = 5000;

bool top_matches(HWND hwnd, const char *class_prefix, const char *caption_prefix)
{
    char cls[255] = {};
    GetClassNameA(hwnd, cls, sizeof cls);   // at most 254 characters
    if (class_prefix && std::strncmp(cls, class_prefix, std::strlen(class_prefix)) != 0)
        return false;
    if (!caption_prefix)
        return false;
    char cap[200] = {};
    GetWindowTextA(hwnd, cap, sizeof cap);  // at most 199 characters
    if (!*caption_prefix)
        return cap[0] == 0;
    return std::strncmp(cap, caption_prefix, std::strlen(caption_prefix)) == 0;
}

// Visits the top-level windows after the topmost one, at most 5000 of them; stops when visit
// returns true.
template <class Visit> void walk_top(Visit visit)
{
    HWND hwnd = GetTopWindow(nullptr);
    if (!hwnd)
        return;
    hwnd = GetWindow(hwnd, GW_HWNDNEXT);
    for (int tested = 0; hwnd && tested < kTopLevelCap; ++tested, hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        if (visit(hwnd))
            return;
}

} // namespace

HWND find_top(const char *class_prefix, const char *caption_prefix, DWORD pid)
{
    if (!caption_prefix)
        return nullptr;
    HWND found = nullptr;
    walk_top([&](HWND hwnd) {
        if (top_matches(hwnd, class_prefix, caption_prefix) && owned(hwnd, pid)) {
            found = hwnd;
            return true;
        }
        return false;
    });
    return found;
}

std::vector<HWND> find_top_all(const char *class_prefix, const char *caption_prefix, DWORD skip_pid)
{
    std::vector<HWND> all;
    if (!caption_prefix)
        return all;
    walk_top([&](HWND hwnd) {
        if (top_matches(hwnd, class_prefix, caption_prefix) && window_pid(hwnd) != skip_pid)
            all.push_back(hwnd);
        return false;
    });
    return all;
}

std::vector<HWND> top_windows_in_order(DWORD pid)
{
    std::vector<HWND> all;
    walk_top([&](HWND hwnd) {
        if (window_pid(hwnd) == pid)
            all.push_back(hwnd);
        return false;
    });
    return all;
}

// ---- panels

static HWND find_panel(HWND terminal, WNDENUMPROC matcher, DWORD pid, const char *extra)
{
    WndFindContext ctx{};
    copy_pattern(ctx.cls, texts().dialog);
    ctx.pid = pid;
    if (extra)
        std::strncpy(ctx.extra, extra, sizeof ctx.extra - 1);
    if (!terminal || !pid)
        return nullptr;
    EnumChildWindows(terminal, matcher, reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

HWND FindBuyDlg(HWND terminal, DWORD pid) { return find_panel(terminal, Match_BuyPanel, pid, nullptr); }

HWND FindSellDlg(HWND terminal, DWORD pid) { return find_panel(terminal, Match_SellPanel, pid, nullptr); }

HWND FindPositionDlg(HWND terminal, const char *title, DWORD pid)
{
    return find_panel(terminal, Match_PositionPanel, pid, title);
}

HWND FindWenhuaDlg(HWND terminal, DWORD pid) { return find_panel(terminal, Match_WenhuaPanel, pid, nullptr); }

int check_tdx_panels(HWND terminal, const char *title)
{
    const DWORD pid = window_pid(terminal);
    if (!FindBuyDlg(terminal, pid))
        return -1;
    if (!FindSellDlg(terminal, pid))
        return -2;
    if (!FindPositionDlg(terminal, title, pid))
        return -3;
    return 0;
}

// ---- pop-ups

void close_dialog(HWND dialog)
{
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    Sleep(2);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
}

// ---- typing and clicking

QByteArray read_box(HWND box, int cap)
{
    char buf[256] = {};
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
        if (read_box(box, 32) == text)
            return true;
    }
    return false;
}

void mouse_click(HWND button)
{
    Sleep(2);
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
        QueryPerformanceCounter(&now);
    } while ((now.QuadPart - start.QuadPart) * 1000000 < int64_t(micros) * freq.QuadPart);
}

void diag(const char *fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    OutputDebugStringA(buf);
}
