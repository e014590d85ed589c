// Reading a terminal's order confirmation before it is confirmed: the terminal sends what its
// confirmation shows, which may not be what was typed (a rounded amount, another price).
#pragma once
#include "order_answers.h"
#include "winapi.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a confirmation shows of the order.
enum class Shown {
    ThisOrder,   // its code, price and amount (and side, where shown) are the order's
    Another,     // a field of the order shows another value
    Unreadable,  // an order, but not all of its fields could be read
    NoOrder,     // no field of an order and not its code: a question
};

// The field texts of a confirmation in the order the terminal lays them out: its Statics'
// captions and its Edits' contents.
QStringList confirmation_lines(HWND dialog, DWORD pid);
// What lines show of order.
Shown read_confirmation(const QStringList &lines, const Order &order);
