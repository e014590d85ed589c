// Typing an order into the terminal's panel and pressing its order button once; what the
// terminal answers is the call's to read.
#pragma once
#include "order_call.h"
#include "winapi.h"

// TDX entry step: 0 when the order button was pressed (every box read back as typed), else
// BH_TDX_NOT_SENT or BH_TYPED_NOT_PRESSED (a pop-up would not go) and nothing was pressed.
int TDX_Entry(HWND terminal, OrderCall &call);
inline int TDX_Buy(HWND t, OrderCall &call) { return TDX_Entry(t, call); }
inline int TDX_Sell(HWND t, OrderCall &call) { return TDX_Entry(t, call); }
// TDX confirmation step: the call's result after the press.
inline int TDX_ConfirmBuy(OrderCall &call) { return call.await(); }
inline int TDX_ConfirmSell(OrderCall &call) { return call.await(); }

// Wenhua: a BH_WH_ code or BH_TYPED_NOT_PRESSED before the press; after it the call's result.
int Wenhua_Entry(HWND terminal, OrderCall &call);
inline int Wenhua_Buy(HWND t, OrderCall &call) { return Wenhua_Entry(t, call); }
inline int Wenhua_Sell(HWND t, OrderCall &call) { return Wenhua_Entry(t, call); }
