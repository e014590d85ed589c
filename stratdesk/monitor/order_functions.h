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
    ORDER_REFUSED = -7,       // pressed: the terminal refused the order
    ORDER_NOT_CONFIRMED = -8, // pressed: the order may have gone out, but the terminal never confirmed it
    ORDER_OTHER_CODE = -9,    // the fresh quote is of another code than the one asked for
    ORDER_UNDER_WAY = -10,    // an immediate order of the same code and side is still running
    ORDER_TERMINAL_BUSY = -11, // nothing typed: a window of the terminal stood that would not close
    ORDER_NOT_SENT = -12,     // typed, perhaps in part, and not sent: stopped before the order button, or
                              // the press drew neither the confirmation nor an answer
    ORDER_DECLINED = -13,     // the terminal asked about the order and was not answered yes
    ORDER_CANCELLED = -14,    // the order's confirmation showed something else and was cancelled
    ORDER_NO_PANEL = -15,     // the Wenhua client shows no trading panel: nothing typed
};

struct OrderOutcome {
    int result = ORDER_NO_CONNECTION;
    // The order button was pressed: the order may be live, whatever the result says. Every
    // outcome without it guarantees that no order went out.
    bool pressed = false;
    QString text;    // "code,price=P,count=N" of what was typed; empty when nothing was
    QString notice;  // the terminal's own words about the order as the driver gave them, empty when none
    // what the call found of earlier orders, in Get_EarlierNotice's form
    QString earlier;
};

// What an outcome does to the monitored row that ordered it.
enum OrderFate {
    FATE_USED_UP,  // pressed: the order may be live, the row is done
    FATE_WAIT,     // nothing went out, and another try may go: the terminal, link or market changes
    FATE_DROP,     // nothing went out, and another try would stop the same way: the row's own count,
                   // the monitor's own level setting, the terminal's question about this very order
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
// The outcome of a brokerhand order call that typed text (the order's "code,price=P,count=N")
// into the Wenhua client (wenhua) or a TDX terminal; the driver's -1 means another thing on each.
OrderOutcome driver_outcome(int brokerhand_result, const QString &text, bool wenhua = false);
// The text of an outcome that follows its word ("条件买入", "立即卖出") in the log: what was sent,
// or "失败:", why and what was typed; then the terminal's words when there are any; and ",未下单"
// when no order went out. Never empty. Earlier orders' answers are not in it.
QString order_outcome_text(const OrderOutcome &o);
// An order as the monitor's lines name it: "卖出600000,price=10.50,count=500".
QString order_naming(const QString &side, const QString &code, const QString &price, const QString &count);
// The terminal's words with the driver's namings of orders ("600000 卖出 10.50 500") in the
// monitor's form, line breaks made blanks.
QString monitor_words(const QString &driver_words);
// The log lines of what the driver found of earlier orders (Get_EarlierNotice's form), one per
// answer whatever line breaks its words hold: the order it answers or refuses, named, or words
// that answer no order; none when there were none.
QStringList earlier_notice_lines(const QString &driver_lines);

// The code an order is for: a code of 8 characters loses its market prefix.
QString order_code(const QString &code);
// The order procedure of both sides. Priced at a fresh five-level quote, or at quote when one is
// given (the code's quote from the monitor's batch): then nothing is requested.
OrderOutcome place_order(bool buy, const QString &code, int count, const NEW_DATA *quote = nullptr);

// The selected terminal's window, null when it does not run.
HWND find_quanshang_selected();
// What the selected terminal shows now that answers no call of ours (Get_LateNotice), in
// Get_EarlierNotice's form; its pop-ups are closed. Empty when none, or no terminal runs.
QString late_notices();
// What this thread's last call of the driver (an order, a table read, Get_LateNotice) read of
// pop-ups that were not its order's answer (Get_EarlierNotice).
QString earlier_notices();
// One order of count shares of code through the selected terminal; the outcome's text (earlier
// orders' answers are place_order's).
QString buy_by_quanshang(const QString &code, int count);
QString sell_by_quanshang(const QString &code, int count);
