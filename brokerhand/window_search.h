// Finding the terminal's windows and the small typing and clicking steps built on them. Every search
// of the terminal's own windows carries its process id, so another program's window is never touched.
#pragma once
#include "winapi.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

struct WndFindContext {
    HWND found;
    char cls[256];
    char caption[256];
    char extra[256];
    DWORD pid;           // owner every accepted window must have; 0 accepts any
};

// WndCollector and WndCollectorN differ only in their capacity.
template <int Capacity> struct WndCollectorOf {
    int32_t count;
    int32_t limit;       // at most Capacity
    HWND found[Capacity];
    char cls[256];
    char caption[256];
    DWORD pid;
};
using WndCollector = WndCollectorOf<5>;     // 5 for the TDX panels, 3 for the Wenhua panel
using WndCollectorN = WndCollectorOf<30>;

// EnumChildWindows callbacks: matchers over a WndFindContext, collectors over their records.
BOOL Match_ClassTitle(HWND hwnd, LPARAM ctx);
BOOL Match_ClassTitlePart(HWND hwnd, LPARAM ctx);
BOOL Match_Class(HWND hwnd, LPARAM ctx);
BOOL Match_ClassReadText(HWND hwnd, LPARAM ctx);
BOOL Match_BuyPanel(HWND hwnd, LPARAM ctx);
BOOL Match_SellPanel(HWND hwnd, LPARAM ctx);
BOOL Match_PositionPanel(HWND hwnd, LPARAM ctx);
BOOL Match_WenhuaPanel(HWND hwnd, LPARAM ctx);
BOOL Collect_ClassTitle(HWND hwnd, LPARAM collector);   // WndCollector
BOOL Collect_Class(HWND hwnd, LPARAM collector);        // WndCollector
BOOL Collect_ClassTitleN(HWND hwnd, LPARAM collector);  // WndCollectorN

DWORD window_pid(HWND hwnd);

// One search over parent's descendants; the context is cleared and filled with the pattern.
HWND find_child(HWND parent, WNDENUMPROC matcher, const QByteArray &cls, const QByteArray &caption, DWORD pid,
                WndFindContext *out = nullptr, const QByteArray &extra = QByteArray());
// One collection over parent's descendants: with Collect_ClassTitle (untitled ones) or Collect_Class into
// a WndCollector, with Collect_ClassTitleN (bound here: its record is the larger one) into a WndCollectorN.
WndCollector collect_children(HWND parent, WNDENUMPROC collector, int limit, const QByteArray &cls, DWORD pid);
WndCollectorN collect_children_n(HWND parent, int limit, const QByteArray &cls, const QByteArray &caption, DWORD pid);

// The top-level walk of FindWinByTitle; pid 0 accepts any owner, windows of skip_pid are passed over.
HWND find_top(const char *class_prefix, const char *caption_prefix, DWORD pid = 0);
std::vector<HWND> find_top_all(const char *class_prefix, const char *caption_prefix, DWORD skip_pid);
// The top-level windows of process pid in Z order, topmost first.
std::vector<HWND> top_windows_in_order(DWORD pid);

HWND FindBuyDlg(HWND terminal, DWORD pid);
HWND FindSellDlg(HWND terminal, DWORD pid);
HWND FindPositionDlg(HWND terminal, const char *title, DWORD pid);
HWND FindWenhuaDlg(HWND terminal, DWORD pid);
// 0, or -1/-2/-3 for the first missing panel (buy, sell, positions).
int check_tdx_panels(HWND terminal, const char *title);

void close_dialog(HWND dialog);

QByteArray read_box(HWND box, int cap);                        // WM_GETTEXT, at most cap - 1 bytes
bool set_box_verified(HWND box, const QByteArray &text, int tries); // set, wait 1 ms, read back
void mouse_click(HWND button);                                 // 2 ms, down, 2 ms, up
void BusyWaitMicros(int micros);
void diag(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
