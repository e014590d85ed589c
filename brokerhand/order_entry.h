// Typing an order into the terminal's panel and answering its confirmation.
#pragma once
#include "order_answers.h"
#include "winapi.h"

#include <QByteArray>

enum class Side { Buy, Sell };

// The notice text that answered the calling thread's order, for Get_LastNotice.
void set_last_notice(const QByteArray &text);

// TDX: entry step, true when the order button was pressed once (every box read back as typed);
// before_press then holds the terminal's windows of just before.
bool TDX_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount,
               WindowsBefore *before_press);
inline bool TDX_Buy(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a, WindowsBefore *b)
{
    return TDX_Entry(t, Side::Buy, c, p, a, b);
}
inline bool TDX_Sell(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a, WindowsBefore *b)
{
    return TDX_Entry(t, Side::Sell, c, p, a, b);
}
// TDX: confirmation step after the order button was pressed. 0 when the terminal's notice says
// it took the order; BH_REFUSED when its notice refuses it, or when its confirmation shows
// another code, price or amount (then cancelled); BH_NOT_CONFIRMED for anything else. Only
// windows opened since the press count, and only notices about an order decide it; *answered is
// false while none has (a press owed its answer). What the notices said goes to Get_LastNotice.
int TDX_Confirm(DWORD pid, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount,
                WindowsBefore *before_press, bool *answered);
inline int TDX_ConfirmBuy(DWORD pid, const QByteArray &c, const QByteArray &p, const QByteArray &a, WindowsBefore *b,
                          bool *answered)
{
    return TDX_Confirm(pid, Side::Buy, c, p, a, b, answered);
}
inline int TDX_ConfirmSell(DWORD pid, const QByteArray &c, const QByteArray &p, const QByteArray &a, WindowsBefore *b,
                           bool *answered)
{
    return TDX_Confirm(pid, Side::Sell, c, p, a, b, answered);
}
// -1 no such button; else what the deciding notice after the click says (0, BH_REFUSED,
// BH_NOT_CONFIRMED), BH_NOT_CONFIRMED when none came; heard keeps every notice's words.
int ClickConfirmButton(HWND dialog, const QByteArray &caption, DWORD pid, Heard *heard);

// Wenhua: 0 placed, -1 no panel, -2 no side button, -3 missing edit box, -4 no order button,
// -6 a box never showed the text typed into it (each before the press); after the press:
// BH_REFUSED a refusing "警告" (before or after the confirmation went, until no refusal can come)
// or a confirmation showing another order (cancelled), BH_NOT_CONFIRMED the order may have gone
// but the client never settled it. Only pop-ups opened since the press count (before_press);
// *answered is false when the press is still owed an answer.
int Wenhua_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount,
                 WindowsBefore *before_press, bool *answered);
inline int Wenhua_Buy(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a, WindowsBefore *b,
                      bool *answered)
{
    return Wenhua_Entry(t, Side::Buy, c, p, a, b, answered);
}
inline int Wenhua_Sell(HWND t, const QByteArray &c, const QByteArray &p, const QByteArray &a, WindowsBefore *b,
                       bool *answered)
{
    return Wenhua_Entry(t, Side::Sell, c, p, a, b, answered);
}
