#include "confirmation.h"

#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

#include <QList>
#include <QString>

namespace {

bool label_gap(QChar c) { return c.isSpace() || c == QLatin1Char(':') || c == QChar(0xFF1A); }

// The number at i of line, after blanks and colons; empty when none is there.
QString number_at(const QString &line, int i)
{
    while (i < line.size() && label_gap(line[i]))
        ++i;
    int end = i;
    while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == '.'))
        ++end;
    return line.mid(i, end - i);
}

// The number the confirmation shows for label: after it in the same static ("证券代码：600000"),
// or at the start of the next static when one ends with the label ("委托数量：" | "5000股"). A
// label with no number after it (a header "请核对证券代码、委托价格...") is passed over. Empty
// when no static shows it.
QString shown_number(const QList<QString> &statics, const QByteArray &label)
{
    const QString name = from_gbk(label);
    for (int k = 0; k < statics.size(); ++k) {
        const QString &line = statics[k];
        for (int at = line.indexOf(name); at >= 0; at = line.indexOf(name, at + 1)) {
            const QString shown = number_at(line, at + name.size());
            if (!shown.isEmpty())
                return shown;
        }
        QString bare = line;
        while (!bare.isEmpty() && label_gap(bare.back()))
            bare.chop(1);
        if (bare.endsWith(name) && k + 1 < statics.size()) {
            const QString shown = number_at(statics[k + 1], 0);
            if (!shown.isEmpty())
                return shown;
        }
    }
    return QString();
}

} // namespace

bool confirmation_shows_order(HWND dialog, const QByteArray &code, const QByteArray &price, const QByteArray &amount,
                              DWORD pid)
{
    const TerminalTexts &t = texts();
    QList<QString> statics;
    for (const QByteArray &text : child_captions(dialog, t.static_cls, pid))
        statics << from_gbk(text);
    const QString shown_code = shown_number(statics, t.stock_code);
    if (!shown_code.isEmpty() && shown_code != QString::fromLatin1(code))
        return false;
    // the terminal may write a price or an amount with other decimals
    for (const auto &field : {std::make_pair(&t.price_label, &price), std::make_pair(&t.amount_label, &amount)}) {
        const QString shown = shown_number(statics, *field.first);
        if (shown.isEmpty())
            continue;
        bool shown_ok = false, typed_ok = false;
        if (shown.toDouble(&shown_ok) != field.second->toDouble(&typed_ok) || !shown_ok || !typed_ok)
            return false;
    }
    return true;
}
