// The terminal's pop-ups as windows: which stand, what each says, and doing what the reading
// decided. A pop-up is always read before it is acted on.
#pragma once
#include "order_reading.h"
#include "winapi.h"

#include <QStringList>
#include <vector>

// Whether a window is of the pop-up class "#32770".
bool is_popup(HWND window);
// The terminal's top-level pop-ups, whatever their caption, oldest first; never its main window.
std::vector<HWND> popups_of(DWORD pid, HWND main);
// Its caption, the words of every control that holds text (Static, Edit, RichEdit, read with
// WM_GETTEXT) a line each, and its buttons' captions without accelerators (their windows in buttons).
Popup read_popup(HWND popup, DWORD pid, QList<HWND> *buttons = nullptr);
// Does act to the pop-up. Confirm clicks the confirmation's button once, false when it has none;
// the others: whether it went.
bool act_on(HWND popup, DWORD pid, Act act, Path path, Side side);
