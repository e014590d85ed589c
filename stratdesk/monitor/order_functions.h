// The monitor's way to the trading terminal: a fresh five-level quote of the stock, the order
// price at the configured level, and the order through brokerhand. Runs on worker threads.
#pragma once
#include "brokerhand.h"
#include "records/new_data.h"

#include <QString>
#include <QVector>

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
    ORDER_NOT_SENT = -12,     // typed, perhaps in part, and not pressed
    ORDER_DECLINED = -13,     // the terminal asked about the order and was not answered yes
    ORDER_CANCELLED = -14,    // the driver cancelled the order's confirmation: nothing went out
    ORDER_NO_PANEL = -15,     // the Wenhua client shows no trading panel: nothing typed
    ORDER_NO_CONFIRMATION = -16, // TDX pressed, no confirmation came: out if the terminal sends without asking
};

// What the terminal said of an earlier order of ours, or of none (an EarlierWord of the driver's).
struct EarlierNews {
    int order = 0;    // the driver's number of the order; 0: the words answer no order of ours
    int verdict = 0;  // BH_OK, BH_REFUSED, BH_NOT_CONFIRMED, BH_CANCELLED, BH_UNANSWERED
    int other = 0;    // a later order of ours the words may answer instead, -1 one typed by hand, 0 none
    QString naming;   // the order as the monitor names it, empty with order 0
    QString words;    // the pop-up's words on one line
};
QVector<EarlierNews> earlier_news(const EarlierWord *words, int count);

struct OrderOutcome {
    int result = ORDER_NO_CONNECTION;
    // The press reached the terminal: the order may be live or the terminal answered it, and the
    // row is used up. Every outcome without it guarantees that no order went out.
    bool pressed = false;
    // the driver's number of the order when its button was pressed (Get_LastOrder), else 0
    int order = 0;
    QString text;    // "code,price=P,count=N" of what was typed; empty when nothing was
    QString notice;  // the terminal's own words about the order, on one line, empty when none
    QVector<EarlierNews> earlier;  // what the call read of earlier orders
};

// What an outcome does to the monitored row that ordered it.
enum OrderFate {
    FATE_USED_UP,  // pressed: the order may be live, the row is done
    FATE_WAIT,     // nothing went out, and another try may go: the terminal, link or market changes
    FATE_DROP,     // nothing went out, and another try would stop the same way: the row's own count,
                   // the monitor's own level setting, the terminal's question about this very order
};
// How often in a row the driver may cancel a row's confirmation before the row stops.
constexpr int CANCELS_BEFORE_STOP = 3;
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
// The log line of what the terminal said of an earlier order: taken, refused, not confirmed
// (other_naming: the later order of ours it may answer instead, when known; or one typed by
// hand), its late confirmation cancelled, unanswered for 10 minutes; or words that answer no
// order.
QString earlier_line(const EarlierNews &news, const QString &other_naming = QString());

// The code an order is for: a code of 8 characters loses its market prefix.
QString order_code(const QString &code);
// The order procedure of both sides. Priced at a fresh five-level quote, or at quote when one is
// given (the code's quote from the monitor's batch): then nothing is requested.
OrderOutcome place_order(bool buy, const QString &code, int count, const NEW_DATA *quote = nullptr);

// The selected terminal's window, null when it does not run.
HWND find_quanshang_selected();
// What the selected terminal said between orders that was not told before (Get_LateWords); its
// pop-ups are read and left as they are, but for our own late confirmation, which the driver
// cancels and tells for its order. Empty when none, or no terminal runs.
QVector<EarlierNews> late_words();
// What this thread's last call of the driver (an order, a table read) read of pop-ups that were
// not its order's answer (Get_EarlierWords).
QVector<EarlierNews> earlier_words();
// One order of count shares of code through the selected terminal; the outcome's text (earlier
// orders' answers are place_order's).
QString buy_by_quanshang(const QString &code, int count);
QString sell_by_quanshang(const QString &code, int count);
