// Typing an order into the terminal's panel and answering its confirmation.
#pragma once
#include "winapi.h"

#include <QByteArray>

enum class Side { Buy, Sell };

// TDX: entry step, true when the order button was pressed (every box read back as typed).
bool TDX_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount);
inline bool TDX_Buy(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return TDX_Entry(t, Side::Buy, c, p, a); }
inline bool TDX_Sell(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return TDX_Entry(t, Side::Sell, c, p, a); }
// TDX: confirmation step, 0 when the terminal's confirmation dialog was found, -1 when none.
int TDX_Confirm(DWORD pid, Side side);
inline int TDX_ConfirmBuy(DWORD pid) { return TDX_Confirm(pid, Side::Buy); }
inline int TDX_ConfirmSell(DWORD pid) { return TDX_Confirm(pid, Side::Sell); }
int ClickConfirmButton(HWND dialog, const QByteArray &caption, DWORD pid);

// Wenhua: 0 sent, -1 no panel, -2 no side button, -3 missing edit box, -4 no order button,
// -5 warning pop-up, -6 a box never showed the text typed into it.
int Wenhua_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount);
inline int Wenhua_Buy(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return Wenhua_Entry(t, Side::Buy, c, p, a); }
inline int Wenhua_Sell(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return Wenhua_Entry(t, Side::Sell, c, p, a); }
