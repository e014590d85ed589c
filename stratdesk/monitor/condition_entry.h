// Entering a monitored condition: the checks with their messages, in the order the user meets
// them, and the strategy texts the evaluator reads. Pure functions of what the form shows.
#pragma once
#include <QString>
#include <QStringList>

// The radio buttons of 交易策略1, in the form's order.
enum Family1Rule { RULE_GREATER, RULE_LESS, RULE_CROSS_UP, RULE_CROSS_DOWN, RULE_LIMIT_BUY, RULE_OPEN_SELL,
                   RULE_RANGE, RULE_BELOW_HIGH };

struct Family1Input {
    QString side;  // "买入" or "卖出"
    Family1Rule rule = RULE_GREATER;
    QString code, name, count, price, range1, range2, ratio;
};

// The references of 交易策略2, in the order of their words.
constexpr int FAMILY2_REFS = 8;
struct Family2Input {
    bool greater = true;  // 大于, else 小于
    bool use_price = false;
    bool one_minute_down = false;
    bool refs[FAMILY2_REFS] = {};  // 今开 今高 今低 今收 昨开 昨高 昨低 昨收
    QString code, name, count, price;
    int checked() const;  // the boxes ticked among the ten
};

// The first message that stops the entry, empty when it may go on.
QString check_family1(const Family1Input &in);
QString check_family2(const Family2Input &in);
QString strategy_family1(const Family1Input &in);
QString strategy_family2(const Family2Input &in);

constexpr int JIANKONG_CODE_LIMIT = 50;  // distinct codes, the index included
constexpr int JIANKONG_ROW_LIMIT = 100;  // rows the monitor copies per cycle
// The message refusing one more condition over the codes and the row count of the table, empty
// when it fits.
QString check_entry_limits(const QStringList &table_codes);

// The text of an immediate order's checks (code, then shares), empty when it may go.
QString check_immediate(const QString &code, const QString &count);
