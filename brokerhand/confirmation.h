// Reading a terminal's order confirmation before it is confirmed: the terminal sends what its
// confirmation shows, which may not be what was typed (a rounded amount, another price).
#pragma once
#include "order.h"

#include <QStringList>

// What a confirmation shows of an order.
enum class Shown {
    ThisOrder,  // its code, price and amount, and every other field it shows, are the order's
    Another,    // a code, price, amount, side or price type that is not the order's
    Partial,    // fields of the order, but not all three of code, price and amount
    NoField,    // nothing a reader finds of an order
};

// What lines (the confirmation's texts in the order the terminal lays them out) show of order:
// fields by their labels ("委托数量：1,000股", a label with its value in the next box) and, in
// the words around them, a code, a price ("10.50元", "以 10.50"), an amount ("500股", "5手") and
// a side. A number there that is none of the order's shows another order; a labelled value that
// is no field of the order says nothing. priced, when given, tells whether it showed a price or
// an amount at all.
Shown read_confirmation(const QStringList &lines, const Order &order, bool *priced = nullptr);
// Whether a confirmation shows any of the order's code, price and amount, its price perhaps rounded
// to a tick of 0.01 or 0.001 and its amount down to a lot as the terminal would send them.
bool shows_any_of(const QStringList &lines, const Order &order);
// What a notice's words show of order, under labels or in words (codes with a market prefix or
// suffix, full-width digits, amounts in lots or with separators): another value, its own. Money
// ("尚需5,230.50元") and accounts are no price or amount.
struct NoticeShows {
    bool other = false, code = false, side = false, price = false, amount = false;
    // Whether they name the order by its code with its side, price or amount.
    bool names() const { return code && !other && (side || price || amount); }
    // Whether they show the order itself: its code with its price or amount.
    bool shows_order() const { return code && !other && (price || amount); }
};
NoticeShows read_notice(const QString &words, const Order &order);
