/*
 * Turns the contents of the condition form into either a refusal message or a strategy text. Tests
 * return at the first failure, so their order decides which message the user sees. The strategy
 * functions paste the fields as typed and test nothing, so the matching check has to pass first.
 * Their wording is a format: rule_verdict and level_rule search for these exact words and
 * separators.
 */
#include "condition_entry.h"

#include "condition_number.h"

namespace {

// Same order as Family2Input::refs, since strategy_family2 uses one index for both.
const char16_t *const kRefWords[FAMILY2_REFS] = {u"今开", u"今高", u"今低", u"今收",
                                                 u"昨开", u"昨高", u"昨低", u"昨收"};

bool is_price(const QString &text)
{
    float v;
    return read_condition_price(text, &v);
}

QString check_code_and_count(const QString &code, const QString &count)
{
    if (code.size() != 6)
        return QStringLiteral("证券代码不是6位！");
    // toInt gives 0 for text that is no whole number or overflows, so "", "abc" and "1.5" are
    // refused here too.
    if (!(count.toInt() > 0))
        return QStringLiteral("提交数量小于等于0！");
    return QString();
}

}  // namespace

int Family2Input::checked() const
{
    int n = (use_price ? 1 : 0) + (one_minute_down ? 1 : 0);
    for (bool r : refs)
        n += r ? 1 : 0;
    return n;
}

QString check_family1(const Family1Input &in)
{
    if (in.side == QStringLiteral("买入") && in.rule == RULE_OPEN_SELL)
        return QStringLiteral("开板卖 - 买入  冲突！");
    // Any side other than 买入 counts as a sell, an empty one included.
    if (in.side != QStringLiteral("买入") && in.rule == RULE_LIMIT_BUY)
        return QStringLiteral("涨停买 - 卖出  冲突！");
    const QString base = check_code_and_count(in.code, in.count);
    if (!base.isEmpty())
        return base;
    switch (in.rule) {
    case RULE_GREATER:
    case RULE_LESS:
    case RULE_CROSS_UP:
    case RULE_CROSS_DOWN:
        if (!is_price(in.price))
            return QStringLiteral("价位小于等于0！");
        break;
    case RULE_RANGE:
        if (!is_price(in.range1) || !is_price(in.range2))
            return QStringLiteral("区间价位小于等于0！");
        break;
    case RULE_BELOW_HIGH:
        if (in.ratio.isEmpty())
            return QStringLiteral("小于今高比例不能为空！");
        if (float r; !read_condition_ratio(in.ratio, &r))
            return QStringLiteral("小于今高比例必须是大于0的数！");
        break;
    default:
        break;
    }
    return QString();
}

QString check_family2(const Family2Input &in)
{
    const QString base = check_code_and_count(in.code, in.count);
    if (!base.isEmpty())
        return base;
    if (in.use_price && !is_price(in.price))
        return QStringLiteral("价位小于等于0！");
    const int n = in.checked();
    if (n == 0)
        return QStringLiteral("未设置 条件！");
    // The falling minute only narrows a level rule and sets no bound; alone, level_rule would find
    // it unreadable.
    if (in.one_minute_down && n == 1)
        return QStringLiteral("未设置 大于或者小于条件！");
    return QString();
}

QString strategy_family1(const Family1Input &in)
{
    switch (in.rule) {
    case RULE_GREATER: return QStringLiteral("大于:") + in.price;
    case RULE_LESS: return QStringLiteral("小于:") + in.price;
    case RULE_CROSS_UP: return QStringLiteral("上穿:") + in.price;
    case RULE_CROSS_DOWN: return QStringLiteral("下穿:") + in.price;
    case RULE_LIMIT_BUY: return QStringLiteral("涨停买");
    case RULE_OPEN_SELL: return QStringLiteral("开板卖");
    // The ends may come in either order: 12 and 10 give "区间:12:10", which holds from 10 to 12.
    case RULE_RANGE: return QStringLiteral("区间:") + in.range1 + QLatin1Char(':') + in.range2;
    case RULE_BELOW_HIGH: return QStringLiteral("小于今高比例:") + in.ratio + QLatin1Char('%');
    }
    return QString();
}

QString strategy_family2(const Family2Input &in)
{
    // Gives, for example, "大于,价位:10.5,昨高", which holds above the higher of the two levels. The
    // comma after the side keeps the text from matching the "大于:" rule of the first family, and
    // the next comma ends the price.
    QString s = in.greater ? QStringLiteral("大于") : QStringLiteral("小于");
    if (in.use_price)
        s += QStringLiteral(",价位:") + in.price;
    if (in.one_minute_down)
        s += QStringLiteral(",1分钟向下");
    for (int k = 0; k < FAMILY2_REFS; ++k)
        if (in.refs[k])
            s += QLatin1Char(',') + QString::fromUtf16(kRefWords[k]);
    return s;
}

QString check_entry_limits(const QStringList &table_codes)
{
    QStringList codes{QStringLiteral("999999")};
    for (const QString &c : table_codes)
        if (!codes.contains(c))
            codes << c;
    // With the index counted in, 49 other codes make 50 and pass; 50 others make 51 and are
    // refused.
    if (codes.size() > JIANKONG_CODE_LIMIT)
        return QStringLiteral("监控的股票数量不能大于50！");
    // Rows count even when codes repeat. One more is about to be added, so 99 pass and 100 do not.
    if (table_codes.size() >= JIANKONG_ROW_LIMIT)
        return QStringLiteral("监控的条件数量不能大于100！");
    return QString();
}

QString check_immediate(const QString &code, const QString &count) { return check_code_and_count(code, count); }
