// Reading a terminal's order confirmation before it is confirmed: the terminal sends what its
// confirmation shows, which may not be what was typed (a rounded amount, another price).
#pragma once
#include "winapi.h"

#include <QByteArray>

// Whether the confirmation shows the order typed: each of the code, the price and the amount
// that it shows must be the one typed. What it does not show is not held against it.
bool confirmation_shows_order(HWND dialog, const QByteArray &code, const QByteArray &price, const QByteArray &amount,
                              DWORD pid);
