// Typing an order into the terminal's panel and answering its confirmation.
#pragma once
#include "winapi.h"

#include <QByteArray>

enum class Side { Buy, Sell };

// The notice text that answered the calling thread's order, for Get_LastNotice.
void set_last_notice(const QByteArray &text);

// TDX: entry step, true when the order button was pressed (every box read back as typed); it
// waits for the terminal's confirmation or notice.
bool TDX_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount);
inline bool TDX_Buy(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return TDX_Entry(t, Side::Buy, c, p, a); }
inline bool TDX_Sell(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return TDX_Entry(t, Side::Sell, c, p, a); }
// TDX: confirmation step after the order button was pressed. 0 when the terminal's notice says
// it took the order; BH_REFUSED when its notice refuses it, or when its confirmation shows
// another code, price or amount (then cancelled); BH_NOT_CONFIRMED for anything else.
int TDX_Confirm(DWORD pid, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount);
inline int TDX_ConfirmBuy(DWORD pid, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return TDX_Confirm(pid, Side::Buy, c, p, a); }
inline int TDX_ConfirmSell(DWORD pid, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return TDX_Confirm(pid, Side::Sell, c, p, a); }
// -1 no such button; else what the notice after the click says (0, BH_REFUSED,
// BH_NOT_CONFIRMED), BH_NOT_CONFIRMED when none came.
int ClickConfirmButton(HWND dialog, const QByteArray &caption, DWORD pid);

// Wenhua: 0 confirmed, -1 no panel, -2 no side button, -3 missing edit box, -4 no order button,
// -5 warning pop-up, -6 a box never showed the text typed into it, BH_NOT_CONFIRMED the order
// was sent but neither pop-up came, or the confirmation had no button to click or did not go.
int Wenhua_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount);
inline int Wenhua_Buy(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return Wenhua_Entry(t, Side::Buy, c, p, a); }
inline int Wenhua_Sell(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a) { return Wenhua_Entry(t, Side::Sell, c, p, a); }
