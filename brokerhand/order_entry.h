// Typing an order into the terminal's panel and answering its confirmation.
#pragma once
#include "winapi.h"

#include <QByteArray>

enum class Side { Buy, Sell };

// The notice text that answered the calling thread's order, for Get_LastNotice.
void set_last_notice(const QByteArray &text);

// TDX: entry step, true when the order button was pressed (every box read back as typed).
bool TDX_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount);
inline bool TDX_Buy(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return TDX_Entry(t, Side::Buy, c, p, a); }
inline bool TDX_Sell(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return TDX_Entry(t, Side::Sell, c, p, a); }
// TDX: confirmation step, 0 when a button of the terminal's confirmation dialog was clicked and
// its notice followed, -1 when no dialog is open, BH_NOT_CONFIRMED otherwise.
int TDX_Confirm(DWORD pid, Side side);
inline int TDX_ConfirmBuy(DWORD pid) { return TDX_Confirm(pid, Side::Buy); }
inline int TDX_ConfirmSell(DWORD pid) { return TDX_Confirm(pid, Side::Sell); }
// 0 clicked and the notice came, -1 no such button, -2 clicked but no notice came.
int ClickConfirmButton(HWND dialog, const QByteArray &caption, DWORD pid);

// Wenhua: 0 confirmed, -1 no panel, -2 no side button, -3 missing edit box, -4 no order button,
// -5 warning pop-up, -6 a box never showed the text typed into it, BH_NOT_CONFIRMED the order
// was sent but neither pop-up came or the confirmation had no button to click.
int Wenhua_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount);
inline int Wenhua_Buy(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return Wenhua_Entry(t, Side::Buy, c, p, a); }
inline int Wenhua_Sell(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return Wenhua_Entry(t, Side::Sell, c, p, a); }
