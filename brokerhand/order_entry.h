// Typing an order into the terminal's panel and answering its confirmation.
#pragma once
#include "order_call.h"
#include "winapi.h"

#include <QByteArray>

// TDX: entry step: 0 when the order button was pressed once (every box read back as typed);
// -1 when something was missing or a box never showed its text, BH_TERMINAL_BUSY when a pop-up
// would not go: nothing pressed then.
int TDX_Entry(HWND terminal, OrderCall &call);
inline int TDX_Buy(HWND t, OrderCall &call) { return TDX_Entry(t, call); }
inline int TDX_Sell(HWND t, OrderCall &call) { return TDX_Entry(t, call); }
// TDX: confirmation step after the press: waits for the order's confirmation, reads it, confirms
// it, then waits for the notice. 0 placed, BH_REFUSED, BH_DECLINED or BH_NOT_CONFIRMED; the
// call's finish is left to the caller.
int TDX_Confirm(OrderCall &call);
inline int TDX_ConfirmBuy(OrderCall &call) { return TDX_Confirm(call); }
inline int TDX_ConfirmSell(OrderCall &call) { return TDX_Confirm(call); }
// Clicks the confirmation's button of that caption while the confirmation stands: -1 no such
// button, 0 clicked.
int ClickConfirmButton(HWND dialog, const QByteArray &caption, DWORD pid);

// Wenhua: 0 placed; before the press -1 no panel, -2 no side button, -3 missing edit box, -4 no
// order button, -6 a box never showed the text typed into it, BH_TERMINAL_BUSY; after it
// BH_REFUSED, BH_DECLINED or BH_NOT_CONFIRMED.
int Wenhua_Entry(HWND terminal, OrderCall &call);
inline int Wenhua_Buy(HWND t, OrderCall &call) { return Wenhua_Entry(t, call); }
inline int Wenhua_Sell(HWND t, OrderCall &call) { return Wenhua_Entry(t, call); }
