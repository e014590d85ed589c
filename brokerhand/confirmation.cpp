#include "confirmation.h"

#include "answer_words.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

enum Field { Code, Price, Amount, SideField, PriceType, FieldCount, NoField = -1 };
enum class Read { Absent, Same, Unread, Other };   // by weight: a later one wins

struct FieldsRead {
    Read fields[FieldCount] = {};
    Read operator[](int f) const { return fields[f]; }
    void note(int f, Read r) { fields[f] = std::max(fields[f], r); }
    int count(Read r) const { return int(std::count(fields, fields + FieldCount, r)); }
};

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

const QRegularExpression kBlank(QStringLiteral("\\s"));
const QRegularExpression kColon(u("[:：=]"));

// The fields by their whole labels: "可用数量" and "最新价格" are no field of the order, and
// "股东代码" is no security code.
int field_of(QString label)
{
    label.remove(kBlank);
    static const QStringList labels[FieldCount] = {
        u("证券代码 股票代码 代码 合约代码 基金代码 证券 股票 合约 品种 品种代码").split(' '),
        u("委托价格 买入价格 卖出价格 价格 委托价 买入价 卖出价 报价 申报价格 申报价 报单价格 下单价格 实际申报价格").split(' '),
        u("委托数量 买入数量 卖出数量 数量 委托股数 股数 申报数量 委托量 买入股数 卖出股数 报单数量 下单数量 手数 委托手数").split(' '),
        u("买卖方向 委托方向 买卖类别 操作类别 方向 操作 买卖标志 交易方向 委托类别 买卖 交易类别").split(' '),
        u("委托方式 报价方式 价格类型 委托类型 订单类型 委托价格类型 报价类型 交易方式 委托属性").split(' '),
    };
    for (int f = 0; f < FieldCount; ++f)
        if (labels[f].contains(label))
            return f;
    return NoField;
}

// A price that is not the typed limit price: the terminal would send at the market.
const QRegularExpression kMarketPrice(u("市价|五档|即成|剩撤|即时成交|剩余撤销|对手方最优|本方最优|最优|全额成交|转限价|^\\s*-+\\s*$"));

// A worth, a fee, money wanting, a limit, a quote or what is available: no field of the order.
const QRegularExpression kAside(u("金额|资金|总额|合计|总计|约|费|佣金|税|涨停|跌停|最新|现价|昨收|开盘|"
                                  "最高|最低|可用|可买|可卖|最大|最小|最少|至少|上限|下限|持仓|余额|单位|"
                                  "需|尚缺|还差|不足|少于|小于|大于|多于|低于|高于|超过|超出|不得"));
// Before a number, one of those or a label of the terminal's own number (contract, serial, account, error code).
const QRegularExpression kNoFieldBefore("(" + kAside.pattern() + u(")[^，。,\\d]{0,4}\\s*$|(合同|编号|序号|号码|委托号|订单号|申请号|流水号|"
                                                                 "请求号|账号|帐号|账户|帐户|股东代码|错误代码|错误号|返回码)[\\s:：=#\\[【(（]*$"));

// A number as written, its thousands separators dropped; NaN when it is none.
double number_of(QString text)
{
    bool ok = false;
    const double v = text.remove(QLatin1Char(',')).remove(QChar(0xFF0C)).toDouble(&ok);
    return ok ? v : std::nan("");
}

struct Pair {
    QString label, value;
    int field;   // of the order's, or NoField
};

// A label with its value; in a sentence a field's value ends with its clause ("委托数量：500，合同号 77",
// "数量：500股，确认吗？"), not at a separator between digits ("1,500股").
Pair labelled(const QString &label, const QString &value)
{
    static const QRegularExpression clause_end(u("(?<!\\d)[，,]|[，,](?!\\d)|[。；;！!？?]"));
    const int f = field_of(label);
    return {label, f == NoField ? value : value.left(value.indexOf(clause_end)), f};
}

// The "label：value" pairs of the lines ("价格/数量：10.50/500" two), a label of the order's
// fields ending its line taking the next line as its value; what is no pair is left in rest for
// reading as words, and every labelled value in said, for its side and price type.
QList<Pair> pairs_of(const QStringList &lines, QString *rest, QString *said = nullptr)
{
    static const QRegularExpression label(u("([^\\s:：=，,。；;]+)\\s*[:：=]"));
    QList<Pair> pairs;
    const auto value_after = [&lines](int i) { return i + 1 < lines.size() && !lines[i + 1].contains(kColon); };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        QList<QRegularExpressionMatch> labels;
        for (auto it = label.globalMatch(line); it.hasNext();)
            labels << it.next();
        // a label in one box, its value in the next ("委托数量" | "500股")
        if (labels.isEmpty() && field_of(line) != NoField && value_after(i)) {
            pairs.append(labelled(line, lines[++i].trimmed()));
            continue;
        }
        *rest += (labels.isEmpty() ? line : line.left(labels[0].capturedStart())) + ' ';
        for (int k = 0; k < labels.size(); ++k) {
            const int from = labels[k].capturedEnd();
            const int to = k + 1 < labels.size() ? labels[k + 1].capturedStart() : line.size();
            const QString name = labels[k].captured(1);
            QString value = line.mid(from, to - from).trimmed();
            if (value.isEmpty() && k + 1 == labels.size() && value_after(i))
                value = lines[++i].trimmed();
            if (said)
                *said += value + ' ';
            const QStringList names = name.split('/'), values = value.split('/');
            for (int n = 0; names.size() > 1 && names.size() == values.size() && n < names.size(); ++n)
                if (const Pair one = labelled(names[n], values[n].trimmed()); one.field != NoField)
                    pairs.append(one);
            pairs.append(labelled(name, value));
        }
    }
    return pairs;
}

bool same(double a, double b) { return std::fabs(a - b) < 1e-6; }
bool same(double shown, const QByteArray &typed) { return same(shown, typed.toDouble()); }

Read compare(double shown, const QByteArray &typed)
{
    return std::isnan(shown) ? Read::Unread : same(shown, typed) ? Read::Same : Read::Other;
}

// The side a value gives ("买", "卖") or, read as words, an order's (side_word); unread where both or none.
Read read_side(const QString &text, const Order &order, bool words = false)
{
    const bool buy = words ? side_word(text, Side::Buy) : text.contains(u("买"));
    const bool sell = words ? side_word(text, Side::Sell) : text.contains(u("卖"));
    return buy == sell ? Read::Unread : buy == (order.side == Side::Buy) ? Read::Same : Read::Other;
}

// An amount in shares ("1,500股") or lots ("15手"), or the shares beside them ("5手（500股）").
double shares_of(QString value)
{
    value.remove(kBlank);
    static const QRegularExpression beside(u("^([\\d,，]+(?:股|手))[(（]([\\d,，]+(?:股|手))[)）]$"));
    if (const QRegularExpressionMatch m = beside.match(value); m.hasMatch())
        value = m.captured(m.captured(2).endsWith(u("股")) ? 2 : 1);
    static const QRegularExpression amount(u("^([\\d,，]+)(股|份|张|手)?$"));
    const QRegularExpressionMatch m = amount.match(value);
    return m.hasMatch() ? number_of(m.captured(1)) * (m.captured(2) == u("手") ? 100 : 1) : std::nan("");
}

Read read_field(int f, const QString &value, const Order &order)
{
    switch (f) {
    case Code: {
        const QStringList codes = codes_in(value);
        return codes.isEmpty() ? Read::Unread : codes == QStringList{QString::fromLatin1(order.code)} ? Read::Same : Read::Other;
    }
    case Price: {
        // a price that is no number ("市价", "对手价", "--") is not the typed limit price
        static const QRegularExpression number(QStringLiteral("\\d[\\d,，]*(\\.\\d+)?"));
        const QRegularExpressionMatch m = number.match(value);
        return value.contains(kMarketPrice) || !m.hasMatch() ? Read::Other : compare(number_of(m.captured()), order.price);
    }
    case PriceType: return value.contains(kMarketPrice) ? Read::Other : Read::Absent;
    case Amount: return compare(shares_of(value), order.amount);
    case SideField: return read_side(value, order);
    default: return Read::Absent;
    }
}

// The code, price, amount and side in words ("以 10.50 元的价格卖出 600000(浦发银行) 500 股"); in a
// notice's, which carry contract numbers, times and limits, only labelled ones show another order.
void read_words(const QString &text, const Order &order, FieldsRead &seen, bool notice = false)
{
    const QString code = QString::fromLatin1(order.code);
    if (!notice && text.contains(kMarketPrice))
        seen.note(PriceType, Read::Other);
    QStringList codes = labelled_securities(text);
    const QStringList bare = codes_in(text);
    codes += notice ? bare.filter(code) : bare;
    codes.removeDuplicates();
    // six digits that are the order's amount ("卖出510050 200000吗") are no security
    if (order.amount != order.code)
        codes.removeAll(QString::fromLatin1(order.amount));
    for (const QString &named : codes)
        seen.note(Code, named == code ? Read::Same : Read::Other);
    if (const Read side = read_side(text, order, notice); side != Read::Unread)
        seen.note(SideField, side);
    static const QRegularExpression number(QStringLiteral("\\d{1,3}(?:[,，]\\d{3})+(?:\\.\\d+)?|\\d+(?:\\.\\d+)?"));
    static const QRegularExpression price_before(u("(价|价格|单价|以)\\s*[为是]?\\s*$"));
    static const QRegularExpression amount_before(u("(数量|股数)\\s*[为是]?\\s*$"));
    static const QRegularExpression unit_after(u("^\\s*(股|份|张|手|元)"));
    static const QRegularExpression skip_after(u("^\\s*(%|％|[:：/\\-]\\d|(?![xX]\\s*\\d)[A-Za-z]|年|月|日|时|分|秒|笔|只|次|(股|手|元)?的?整数?倍)"));
    const double worth = order.price.toDouble() * order.amount.toDouble();
    bool rounded_lots = false;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString before = text.left(m.capturedStart()), after = text.mid(m.capturedEnd());
        if (m.capturedLength() == 6 && codes.contains(m.captured()))
            continue;   // a code, read above
        const QChar prev = before.isEmpty() ? QChar(' ') : before.back();
        if (prev.isLetter() && prev.unicode() < 128)
            continue;   // "50ETF", "A123456": part of a name or an account
        if (after.contains(skip_after) || prev == QChar(0x7B2C) /* 第 */ || prev == '-' || prev == '/' || prev == ':')
            continue;
        if (before.contains(kNoFieldBefore))
            continue;   // a worth, a fee, a limit, a quote, what is available or a number of the terminal's own
        const double v = number_of(m.captured());
        const QString unit = unit_after.match(after).captured(1);
        if (unit == u("元") || before.contains(price_before)) {
            if (same(v, worth))
                continue;   // the order's worth, not its price
            seen.note(Price, compare(v, order.price));
        } else if (unit == u("手") && !same(v * 100, order.amount) &&
                   same(v, std::floor(order.amount.toDouble() / 100))) {
            rounded_lots = true;   // "2150股（21手）": lots beside the shares, rounded down
        } else if (!unit.isEmpty() || before.contains(amount_before)) {
            seen.note(Amount, compare(v * (unit == u("手") ? 100 : 1), order.amount));
        } else if (same(v, order.price)) {
            seen.note(Price, Read::Same);
        } else if (same(v, order.amount)) {
            seen.note(Amount, Read::Same);
        } else if (!notice) {
            // a number that is none of the order's may be what the terminal would send instead
            seen.note(Amount, Read::Other);
        }
    }
    // lots alone that are not the amount: the terminal would send whole lots
    if (rounded_lots && seen[Amount] != Read::Same)
        seen.note(Amount, Read::Other);
}

FieldsRead fields_read(const QStringList &lines, const Order &order)
{
    FieldsRead seen;
    QString rest, said;
    for (const Pair &p : pairs_of(lines, &rest, &said)) {
        if (p.field != NoField) {
            // "手数：5" counts lots
            const bool lots = p.label.contains(u("手数")) && !p.value.contains(u("手"));
            seen.note(p.field, read_field(p.field, lots ? p.value + u("手") : p.value, order));
        } else if (!p.label.contains(kAside)) {
            // the order's code, side, price or amount under a label of the terminal's own ("品种：",
            // "Confirm order:"), never under one of what is available, a quote or a worth
            FieldsRead shown;
            read_words(p.value, order, shown);
            for (int g : {Code, Price, Amount, SideField})
                seen.note(g, shown[g] == Read::Same ? Read::Same : Read::Absent);
        }
    }
    read_words(rest, order, seen);
    // "请确认：买入 …", "交易类别：市价委托 卖出"
    seen.note(PriceType, said.contains(kMarketPrice) ? Read::Other : Read::Absent);
    seen.note(SideField, read_side(said, order) == Read::Other ? Read::Other : Read::Absent);
    return seen;
}

} // namespace

Shown read_confirmation(const QStringList &lines, const Order &order, bool *priced)
{
    const FieldsRead seen = fields_read(lines, order);
    if (priced)
        *priced = seen[Price] != Read::Absent || seen[Amount] != Read::Absent;
    if (seen.count(Read::Other))
        return Shown::Another;
    if (seen[Code] == Read::Same && seen[Price] == Read::Same && seen[Amount] == Read::Same && seen[SideField] != Read::Unread)
        return Shown::ThisOrder;
    return seen.count(Read::Absent) < FieldCount ? Shown::Partial : Shown::NoField;
}

bool shows_any_of(const QStringList &lines, const Order &order)
{
    const double price = order.price.toDouble();
    for (const QByteArray &p : {order.price, QByteArray::number(price, 'f', 2), QByteArray::number(price, 'f', 3)})
        for (const QByteArray &a : {order.amount, QByteArray::number(order.amount.toLongLong() / 100 * 100)}) {
            const FieldsRead seen = fields_read(lines, Order{order.side, order.code, p, a});
            if (seen[Code] == Read::Same || seen[Price] == Read::Same || seen[Amount] == Read::Same)
                return true;
        }
    return false;
}

NoticeShows read_notice(const QString &words, const Order &order)
{
    return remembered(qMakePair(words, order), [&]() -> NoticeShows {
        const QString text = simplified(words);
        FieldsRead seen;
        QString rest;
        for (const Pair &p : pairs_of({text}, &rest))
            if (p.field != NoField)
                seen.note(p.field, read_field(p.field, p.value, order));
        read_words(text, order, seen, true);
        return {seen.count(Read::Other) > 0, seen[Code] == Read::Same, seen[SideField] == Read::Same, seen[Price] == Read::Same,
                seen[Amount] == Read::Same};
    });
}
