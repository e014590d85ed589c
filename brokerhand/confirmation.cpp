#include "confirmation.h"

#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace {

const QRegularExpression kLineBreaks(QStringLiteral("[\r\n]+"));
const QRegularExpression kBlank(QStringLiteral("\\s"));
const QRegularExpression kColon(QStringLiteral("[:：]"));
const QRegularExpression kSixDigits(QStringLiteral("(?<!\\d)\\d{6}(?!\\d)"));

struct LineWalk {
    DWORD pid;
    QStringList *lines;
};

BOOL take_line(HWND hwnd, LPARAM lparam)
{
    const LineWalk *w = reinterpret_cast<const LineWalk *>(lparam);
    if (window_pid(hwnd) != w->pid)
        return 1;
    char cls[256] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    QByteArray text;
    if (texts().static_cls == cls) {
        char caption[256] = {};
        GetWindowTextA(hwnd, caption, sizeof caption);
        text = caption;
    } else if (texts().edit == cls) {
        // a read-only field shows its value as the edit's contents, not its caption
        text = read_box(hwnd, 256);
    }
    for (const QString &line : from_gbk(text).split(kLineBreaks, Qt::SkipEmptyParts))
        w->lines->append(line);
    return 1;
}

enum Field { Code, Price, Amount, SideField, FieldCount };
constexpr int kNoField = -1;

// The fields by their whole labels: "可用数量" and "最新价格" are no field of the order, and
// "股东代码" is no security code.
int field_of(QString label)
{
    label.remove(kBlank);
    static const QStringList labels[FieldCount] = {
        {"证券代码", "股票代码", "代码", "合约代码", "证券", "股票", "合约"},
        {"委托价格", "买入价格", "卖出价格", "价格", "委托价", "买入价", "卖出价", "报价", "申报价格"},
        {"委托数量", "买入数量", "卖出数量", "数量", "委托股数", "股数", "申报数量", "委托量"},
        {"买卖方向", "委托方向", "买卖类别", "操作类别", "方向", "操作", "买卖标志", "交易方向", "委托类别", "买卖"},
    };
    for (int f = 0; f < FieldCount; ++f)
        if (labels[f].contains(label))
            return f;
    return kNoField;
}

// "label：value" pairs of one line; a label that ends the line takes the next line as its value.
struct Pair {
    QString label, value;
};
QList<Pair> pairs_of(const QStringList &lines)
{
    static const QRegularExpression label(QStringLiteral("([^\\s:：]+)\\s*[:：]"));
    QList<Pair> pairs;
    // the line after i, when it is a bare value (no label of its own)
    const auto value_after = [&lines](int i) { return i + 1 < lines.size() && !lines[i + 1].contains(kColon); };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        QList<QRegularExpressionMatch> labels;
        for (auto it = label.globalMatch(line); it.hasNext();)
            labels << it.next();
        if (labels.isEmpty()) {
            // a label in one Static, its value in the next ("委托数量" | "500股")
            if (field_of(line) != kNoField && value_after(i))
                pairs.append({line, lines[++i].trimmed()});
            continue;
        }
        for (int k = 0; k < labels.size(); ++k) {
            const int from = labels[k].capturedEnd();
            const int to = k + 1 < labels.size() ? labels[k + 1].capturedStart() : line.size();
            Pair p{labels[k].captured(1), line.mid(from, to - from).trimmed()};
            if (p.value.isEmpty() && k + 1 == labels.size() && value_after(i))
                p.value = lines[++i].trimmed();
            pairs.append(p);
        }
    }
    return pairs;
}

// A number as shown: separators and the unit dropped; empty when it is not a plain number (an
// amount in lots is not read).
QString plain_number(QString value, const QString &unit)
{
    value.remove(QLatin1Char(',')).remove(QChar(0xFF0C)).remove(kBlank);
    if (value.endsWith(unit))
        value.chop(unit.size());
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)?$"));
    return number.match(value).hasMatch() ? value : QString();
}

bool same_number(const QString &shown, const QByteArray &typed)
{
    bool ok = false;
    const double t = typed.toDouble(&ok);
    return ok && std::fabs(shown.toDouble() - t) < 1e-9;
}

enum class Read { Absent, Same, Other, Unread };

Read read_field(Field f, const QString &value, const Order &order)
{
    switch (f) {
    case Code: {
        const auto m = kSixDigits.match(value);
        if (!m.hasMatch())
            return Read::Unread;
        return m.captured() == QString::fromLatin1(order.code) ? Read::Same : Read::Other;
    }
    case Price: {
        const QString n = plain_number(value, QStringLiteral("元"));
        return n.isEmpty() ? Read::Unread : same_number(n, order.price) ? Read::Same : Read::Other;
    }
    case Amount: {
        const QString n = plain_number(value, QStringLiteral("股"));
        return n.isEmpty() || n.contains(QLatin1Char('.')) ? Read::Unread
               : same_number(n, order.amount)             ? Read::Same
                                                          : Read::Other;
    }
    case SideField: {
        const bool buy = value.contains(QStringLiteral("买")), sell = value.contains(QStringLiteral("卖"));
        if (buy == sell)
            return Read::Unread;
        return buy == (order.side == Side::Buy) ? Read::Same : Read::Other;
    }
    default: return Read::Absent;
    }
}

} // namespace

QStringList confirmation_lines(HWND dialog, DWORD pid)
{
    QStringList lines;
    LineWalk w{pid, &lines};
    if (dialog)
        EnumChildWindows(dialog, take_line, reinterpret_cast<LPARAM>(&w));
    return lines;
}

Shown read_confirmation(const QStringList &lines, const Order &order)
{
    Read seen[FieldCount] = {Read::Absent, Read::Absent, Read::Absent, Read::Absent};
    for (const Pair &p : pairs_of(lines)) {
        const int f = field_of(p.label);
        if (f < 0 || f >= FieldCount)
            continue;
        const Read r = read_field(Field(f), p.value, order);
        // a field shown twice must show the order both times
        if (seen[f] == Read::Absent || r == Read::Other || (r == Read::Unread && seen[f] == Read::Same))
            seen[f] = r;
    }
    bool any = false, all = true;
    for (int f = 0; f < FieldCount; ++f) {
        if (seen[f] == Read::Other)
            return Shown::Another;
        any = any || seen[f] != Read::Absent;
        if (f != SideField)
            all = all && seen[f] == Read::Same;
    }
    if (all && seen[SideField] != Read::Unread)
        return Shown::ThisOrder;
    if (any)
        return Shown::Unreadable;
    // no field: a confirmation in one line names the code, a question does not
    const QString code = QString::fromLatin1(order.code);
    for (const QString &line : lines)
        for (auto it = kSixDigits.globalMatch(line); it.hasNext();)
            if (it.next().captured() == code)
                return Shown::Unreadable;
    return Shown::NoOrder;
}
