// Typing an order into the terminal's panel and pressing its order button once; what the
// terminal answers is the call's to read.
#pragma once
#include "order_call.h"
#include "winapi.h"

// TDX entry step: 0 when the order button was pressed (every box read back as typed); -1 when
// something was missing or a box never showed its text, BH_TYPED_NOT_PRESSED when a pop-up would
// not go: nothing pressed then.
int TDX_Entry(HWND terminal, OrderCall &call);
inline int TDX_Buy(HWND t, OrderCall &call) { return TDX_Entry(t, call); }
inline int TDX_Sell(HWND t, OrderCall &call) { return TDX_Entry(t, call); }
// TDX confirmation step: the call's result after the press.
inline int TDX_ConfirmBuy(OrderCall &call) { return call.await(); }
inline int TDX_ConfirmSell(OrderCall &call) { return call.await(); }

// Wenhua: before the press -1 no panel, -2 no side button, -3 missing edit box, -4 no order
// button, -6 a box never showed the text typed into it, BH_TYPED_NOT_PRESSED; after it the call's result.
int Wenhua_Entry(HWND terminal, OrderCall &call);
inline int Wenhua_Buy(HWND t, OrderCall &call) { return Wenhua_Entry(t, call); }
inline int Wenhua_Sell(HWND t, OrderCall &call) { return Wenhua_Entry(t, call); }
