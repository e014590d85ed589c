// Deciding whether a monitored condition holds for a quote: the rules of the strategy texts, the
// trading-time window, and the one-minute direction per stock. Pure functions and one table;
// the monitor thread is their only caller at run time.
#pragma once
#include "jiankong_model.h"
#include "prev_day_fetch.h"
#include "records/new_data.h"

#include <QString>
#include <atomic>
#include <cstdint>

// The values of a quote the rules read, each price divided by 10000 as a float.
struct QuoteValues {
    float latest = 0, open = 0, high = 0, low = 0, pre_close = 0, limit_up = 0;
};
QuoteValues quote_values(const NEW_DATA &q);

// The previous day's prices of a stock ("昨开" .. "昨收"); zeros when unknown.
struct PrevDay {
    float open = 0, high = 0, low = 0, close = 0;
};
// Looks up the prior-day prices of an 8-character market key; the day-line cache by default.
using PrevDayLookup = PrevDay (*)(const QString &key8);
void set_prev_day_lookup(PrevDayLookup lookup);  // null: back to the day-line cache
PrevDay prev_day_of(const QString &key8);

// The day before as the rules may read it: a value counts only when it is a finite price above 0,
// and none counts under a close that is not one (a day line holds what the server sent).
PrevDay usable_prev_day(const PrevDay &p);

// What the rule of a strategy text says for a quote. Unreadable: the text gives its rule no number
// or bound that reads (a threshold that is no price, a level rule without a side or a bound), so
// it holds for no quote.
enum RuleVerdict { RULE_NOT_HELD = 0, RULE_HOLDS = 1, RULE_UNREADABLE = 2 };
// shown is the price the row showed before, d the stock's one-minute direction (-1 falling, else
// 0). A rule that names a reference price that is not known yet does not hold.
RuleVerdict rule_verdict(const QString &strategy, const QuoteValues &q, float shown, int d, const PrevDay &prev);
bool rule_holds(const QString &strategy, const QuoteValues &q, float shown, int d, const PrevDay &prev);

// Whether a strategy text reads the day before (昨开 .. 昨收).
bool reads_prior_day(const QString &strategy);

// The quote's minute (hhmm) moved into the trading minutes.
int clamp_trading_minute(int hhmm);
// Whether hhmmss lies in a window "H:mm:ss-H:mm:ss" (both ends included).
bool in_trading_window(const QString &window, int hhmmss);

// The one-minute table: per stock the quote that started its current minute and the direction.
struct MinuteBar {
    int32_t code;
    float open, high, low, price;
    int32_t minute;
    int32_t direction;
};
class MinuteBars {
public:
    static constexpr int CAPACITY = 7000;
    // Moves the stock's entry to the quote's minute and returns its direction.
    int update(int32_t code, const QuoteValues &q, int minute);
    // Empties the table when day (yyyyMMdd) is not the day of its entries: yesterday's last
    // minute would hide every minute of today.
    void begin_day(int32_t day);
    void clear();
    // Zeroes every entry and leaves the count (the start-up clearing of clear_dayline_tables).
    void zeroEntries();
    int count() const { return m_count; }

private:
    MinuteBar m_bars[CAPACITY] = {};
    int m_count = 0;
    int32_t m_day = 0;
};
extern MinuteBars g_minute_bar;  // the monitor thread's

enum EvalResult : int {
    EVAL_DONE = 0,
    EVAL_NO_PRICE_OR_WINDOW = -1,
    EVAL_NOT_TODAY_OR_NOT_SHOWN = -2,
};
// The day before of a quote's stock: the newest day before today in the day line that
// prev_days confirmed today (as usable_prev_day leaves it), else zeros. Where the quote carries a
// previous close that is not that day's close (an ex-rights or ex-dividend day), its four prices
// are adjusted by previous close / close, as prices are across an ex-rights date, and that is
// told once a day.
PrevDay prior_day_of_quote(const QString &code6, const NEW_DATA &quote, int32_t today, PrevDayFetches &prev_days);

// One row against its stock's quote (today is yyyyMMdd); *holds tells whether to fire, and
// *unreadable (when given) whether its rule was decided and cannot hold as written.
int evaluate_row(const JIANKONG_DATA &row, const NEW_DATA &quote, int32_t today, MinuteBars &bars,
                 PrevDayFetches &prev_days, bool *holds, bool *unreadable = nullptr);
