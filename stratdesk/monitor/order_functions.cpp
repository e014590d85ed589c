#include "order_functions.h"

#include "broker_settings.h"
#include "condition_number.h"
#include "fixed_text.h"
#include "globals.h"
#include "net_ctl.h"

#include <QDebug>
#include <QRegularExpression>

#include <cstring>

float order_price(const NEW_DATA &quote, bool buy, int level)
{
    if (level < 0 || level > 4)
        return 0;
    const int at = level == 0 ? 4 : level - 1;
    uint32_t raw = buy ? quote.ask[at] : quote.bid[at];
    if (raw == 0)
        raw = buy ? quote.limit_up : quote.limit_down;
    // the exchange takes nothing outside the day's limits
    if (quote.limit_up > 0 && quote.limit_down > 0 && (raw < quote.limit_down || raw > quote.limit_up))
        return 0;
    const float price = float(raw) / float(PRICE_SCALE);
    if (!(price > 0) || price > CONDITION_PRICE_MAX)
        return 0;
    // what the terminal gets is the text: a level below its last decimal would go as 0
    if (!(order_price_text(QString::fromLatin1(fixed_bytes(quote.code)), price).toDouble() > 0))
        return 0;
    return price;
}

QString order_price_text(const QString &code, float price)
{
    const bool fund = code.startsWith(QLatin1Char('1')) || code.startsWith(QLatin1Char('5'));
    return QString::asprintf(fund ? "%.3f" : "%.2f", double(price));
}

QString order_failure_text(int result)
{
    switch (result) {
    case ORDER_NO_CONNECTION: return QStringLiteral("未连接服务器");
    case ORDER_NO_QUOTE: return QStringLiteral("无行情");
    case ORDER_BAD_LEVEL: return QStringLiteral("提交价位设置无效");
    case ORDER_NO_PRICE: return QStringLiteral("无有效价格");
    case ORDER_NO_TERMINAL: return QStringLiteral("未找到交易终端");
    case ORDER_BAD_COUNT: return QStringLiteral("数量小于1");
    case ORDER_REFUSED: return QStringLiteral("委托未成功");
    case ORDER_NOT_CONFIRMED: return QStringLiteral("委托未确认");
    case ORDER_OTHER_CODE: return QStringLiteral("行情代码不符");
    case ORDER_UNDER_WAY: return QStringLiteral("同一委托正在进行");
    case ORDER_TERMINAL_BUSY: return QStringLiteral("终端有未关闭的窗口");
    case ORDER_NOT_SENT: return QStringLiteral("委托未发出");
    case ORDER_DECLINED: return QStringLiteral("终端询问后未下单");
    default: return QString();
    }
}

OrderOutcome driver_outcome(int bh, const QString &text)
{
    OrderOutcome out;
    out.pressed = bh_order_may_be_out(bh) || bh == BH_REFUSED;
    switch (bh) {
    case BH_OK: out.result = ORDER_OK; break;
    case BH_NOT_CONFIRMED: out.result = ORDER_NOT_CONFIRMED; break;
    case BH_REFUSED: out.result = ORDER_REFUSED; break;
    case BH_TERMINAL_BUSY: out.result = ORDER_TERMINAL_BUSY; break;
    case BH_DECLINED: out.result = ORDER_DECLINED; break;
    default: out.result = ORDER_NOT_SENT; break;
    }
    // stopped before anything was typed: there is no order to name
    if (bh != BH_TERMINAL_BUSY)
        out.text = text;
    return out;
}

QString order_outcome_text(const OrderOutcome &o)
{
    QString text = o.result == ORDER_OK ? o.text : QStringLiteral("失败:") + order_failure_text(o.result);
    // an order that may be live, or whose boxes may still hold it, is named on its line
    if (o.result != ORDER_OK && !o.text.isEmpty())
        text += QLatin1Char(',') + o.text;
    if (!o.notice.isEmpty())
        text += QStringLiteral(",终端提示:") + o.notice;
    if (!o.pressed)
        text += QStringLiteral(",未下单");
    return text;
}

OrderFate order_fate(const OrderOutcome &o)
{
    if (o.pressed)
        return FATE_USED_UP;
    switch (o.result) {
    // the terminal started, a window closed, the link or a quote back: the same order may go later
    case ORDER_NO_CONNECTION:
    case ORDER_NO_QUOTE:
    case ORDER_NO_PRICE:
    case ORDER_OTHER_CODE:
    case ORDER_NO_TERMINAL:
    case ORDER_TERMINAL_BUSY:
    case ORDER_UNDER_WAY:
        return FATE_WAIT;
    // boxes that refuse what is typed, a missing panel or button, a question answered no, a count
    // or level that does not read: each try would type into the terminal and stop again
    default:
        return FATE_DROP;
    }
}

QStringList earlier_notice_lines(const OrderOutcome &o)
{
    // "<code> <买入|卖出> <price> <amount>" names the order the words answer
    static const QRegularExpression named(QStringLiteral("^(\\S+) (买入|卖出) (\\S+) (\\S+)$"));
    QStringList lines;
    for (const QString &raw : o.earlier.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int colon = raw.indexOf(QLatin1Char(':'));
        const QRegularExpressionMatch m = named.match(colon < 0 ? QString() : raw.left(colon).trimmed());
        if (m.hasMatch()) {
            lines << QStringLiteral("前一委托%1%2,price=%3,count=%4,终端提示:%5")
                         .arg(m.captured(2), m.captured(1), m.captured(3), m.captured(4),
                              raw.mid(colon + 1).simplified());
            continue;
        }
        // ":<words>" answers no order; a line in no form of the driver's is an earlier order's
        // words that name none, kept whole
        const QString words = (colon == 0 ? raw.mid(1) : raw).simplified();
        if (!words.isEmpty())
            lines << (colon == 0 ? QStringLiteral("终端提示(无对应委托):") : QStringLiteral("前一委托终端提示:")) +
                         words;
    }
    return lines;
}

QString order_code(const QString &code) { return code.size() == 8 ? code.mid(2) : code; }

OrderOutcome place_order(bool buy, const QString &code_in, int count, const NEW_DATA *given)
{
    OrderOutcome out;
    if (!g_pclient_handle.load())
        return out;
    const QString code = order_code(code_in);

    NEW_DATA quote;
    std::memset(&quote, 0, sizeof quote);
    int rc = 0;
    if (given) {
        quote = *given;
    } else {
        const int32_t request = code.toInt();
        rc = net_ctl(g_pclient_handle, CTL_NEW_DATA, &request, 4, &quote, int32_t(sizeof quote));
    }
    if (rc == NET_ERR_NO_CONNECTION)
        return out;
    if (rc != 0 || quote.date < 1) {
        out.result = ORDER_NO_QUOTE;
        return out;
    }
    // the code typed into the terminal is the answer's: a misrouted answer would trade another
    // security under this one's name
    const QByteArray answer_code = fixed_bytes(quote.code);
    if (answer_code != code.toLatin1()) {
        qDebug() << "place_order quote answered for" << answer_code << "asked" << code;
        out.result = ORDER_OTHER_CODE;
        return out;
    }
    const int level = normalise_tijiao_level(buy ? g_nTiJiaoBuy.load() : g_nTiJiaoSell.load());
    if (level == TIJIAO_INVALID) {
        out.result = ORDER_BAD_LEVEL;
        return out;
    }
    const float price = order_price(quote, buy, level);
    const QByteArray title = quanshang_title();
    HWND terminal = Find_QuanShang(title.constData());
    if (!(price > 0)) {
        out.result = ORDER_NO_PRICE;
        return out;
    }
    if (!terminal) {
        out.result = ORDER_NO_TERMINAL;
        return out;
    }
    if (count < 1) {
        out.result = ORDER_BAD_COUNT;
        return out;
    }
    const QString price_text = order_price_text(code, price);
    const QString count_text = QString::number(count);
    const QByteArray p = price_text.toLatin1(), n = count_text.toLatin1();
    const int sent = buy ? Buy_Operation(terminal, answer_code.constData(), p.constData(), n.constData(),
                                          title.constData())
                         : Sell_Operation(terminal, answer_code.constData(), p.constData(), n.constData(),
                                          title.constData());
    out = driver_outcome(sent, QStringLiteral("%1,price=%2,count=%3").arg(code, price_text, count_text));
    // the terminal's own words on this order, and what the call found of earlier orders (a line
    // each, kept apart until logged)
    char notice[2048] = {};
    if (Get_LastNotice(notice, int(sizeof notice)) > 0)
        out.notice = from_gbk(fixed_bytes(notice)).simplified();
    char earlier[8192] = {};
    if (Get_EarlierNotice(earlier, int(sizeof earlier)) > 0)
        out.earlier = from_gbk(fixed_bytes(earlier));
    return out;
}

HWND find_quanshang_selected()
{
    const QByteArray title = quanshang_title();
    return Find_QuanShang(title.constData());
}

QString buy_by_quanshang(const QString &code, int count)
{
    return order_outcome_text(place_order(true, code, count));
}

QString sell_by_quanshang(const QString &code, int count)
{
    return order_outcome_text(place_order(false, code, count));
}
