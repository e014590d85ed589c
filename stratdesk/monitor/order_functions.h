// The monitor's way to the trading terminal: a fresh five-level quote of the stock, the order
// price at the configured level, and the order through brokerhand. Runs on worker threads.
#pragma once
#include "brokerhand.h"
#include "records/new_data.h"

#include <QString>
#include <QStringList>

enum OrderResult : int {
    ORDER_OK = 0,
    ORDER_NO_CONNECTION = -1,
    ORDER_NO_QUOTE = -2,      // the request failed or the server has no quote (date 0)
    ORDER_BAD_LEVEL = -3,     // the level setting is outside 0..4
    ORDER_NO_PRICE = -4,      // neither the level's price nor the limit price is above 0
    ORDER_NO_TERMINAL = -5,
    ORDER_BAD_COUNT = -6,     // fewer than 1 share
    ORDER_REFUSED = -7,       // pressed: the terminal refused the order, or cancelled its confirmation
    ORDER_NOT_CONFIRMED = -8, // pressed: the order may have gone out, but the terminal never confirmed it
    ORDER_OTHER_CODE = -9,    // the fresh quote is of another code than the one asked for
    ORDER_UNDER_WAY = -10,    // an immediate order of the same code and side is still running
    ORDER_TERMINAL_BUSY = -11, // nothing typed: a window of the terminal stood that would not close
    ORDER_NOT_SENT = -12,     // typed, perhaps in part, but stopped before the order button
    ORDER_DECLINED = -13,     // the terminal asked before taking the order and was answered no
};

struct OrderOutcome {
    int result = ORDER_NO_CONNECTION;
    // The order button was pressed: the order may be live, whatever the result says. Every
    // outcome without it guarantees that no order went out.
    bool pressed = false;
    QString text;    // "code,price=P,count=N" of what was typed; empty when nothing was
    QString notice;  // the terminal's own words about the order, empty when it gave none
    // what the call found of earlier orders, a line each: "<code> <买入|卖出> <price> <amount>:<words>"
    // for the order the words answer, ":<words>" for words that answer no order of the program
    QString earlier;
};

// What an outcome does to the monitored row that ordered it.
enum OrderFate {
    FATE_USED_UP,  // pressed: the order may be live, the row is done
    FATE_WAIT,     // nothing went out, and what stopped it passes with time
    FATE_DROP,     // nothing went out, and typing it again would stop the same way
};
OrderFate order_fate(const OrderOutcome &o);

// The order price of a quote: the ask (buy) or bid (sell) at level 1..4, level 0 the fifth; when
// that is 0 the limit-up (buy) or limit-down (sell) price. 0 (no price) for a level outside 0..4
// and for a price the order must not carry: outside the day's limits (when both are known),
// above CONDITION_PRICE_MAX, or typed as a text that reads 0.
float order_price(const NEW_DATA &quote, bool buy, int level);
// "%.3f" for codes beginning with 1 or 5 (funds), else "%.2f".
QString order_price_text(const QString &code, float price);
// A text for the log of why an order was not placed.
QString order_failure_text(int result);
// The outcome of a brokerhand order call that typed text (the order's "code,price=P,count=N").
OrderOutcome driver_outcome(int brokerhand_result, const QString &text);
// The text of an outcome that follows its word ("条件买入", "立即卖出") in the log: what was sent,
// or "失败:", why and what was typed; then the terminal's words when there are any; and ",未下单"
// when no order went out. Never empty. Earlier orders' answers are not in it.
QString order_outcome_text(const OrderOutcome &o);
// The log lines of an outcome's earlier orders, one per answer: the order it answers by side,
// code, price and count, or words that answer no order; none when there were none.
QStringList earlier_notice_lines(const OrderOutcome &o);

// The code an order is for: a code of 8 characters loses its market prefix.
QString order_code(const QString &code);
// The order procedure of both sides. Priced at a fresh five-level quote, or at quote when one is
// given (the code's quote from the monitor's batch): then nothing is requested.
OrderOutcome place_order(bool buy, const QString &code, int count, const NEW_DATA *quote = nullptr);

// The selected terminal's window, null when it does not run.
HWND find_quanshang_selected();
// One order of count shares of code through the selected terminal; the outcome's text (earlier
// orders' answers are place_order's).
QString buy_by_quanshang(const QString &code, int count);
QString sell_by_quanshang(const QString &code, int count);
