/*
 * Prices an order from a quote, hands it to the terminal driver and translates the driver's answer
 * for the monitor. place_order does the work and returns an OrderOutcome, whose pressed flag tells
 * whether an order may be live; order_fate and order_outcome_text derive the row's future and the
 * log text from it. The driver's details on an order are fetched by separate calls straight after
 * the order call. What the terminal says of earlier orders takes its own path, through
 * earlier_news into earlier_line.
 */
#include "order_functions.h"

#include "broker_settings.h"
#include "condition_number.h"
#include "fixed_text.h"
#include "globals.h"
#include "net_ctl.h"

#include <QDebug>

#include <cstring>

float order_price(const NEW_DATA &quote, bool buy, int level)
{
    if (level < 0 || level > 4)
        return 0;
    // Levels 1 to 4 map to indexes 0 to 3, and level 0 to index 4, the fifth level.
    const int at = level == 0 ? 4 : level - 1;
    uint32_t raw = buy ? quote.ask[at] : quote.bid[at];
    // An empty level means nobody is quoting there; the day's limit on the order's own side stands
    // in for it.
    if (raw == 0)
        raw = buy ? quote.limit_up : quote.limit_down;
    // the exchange takes nothing outside the day's limits
    if (quote.limit_up > 0 && quote.limit_down > 0 && (raw < quote.limit_down || raw > quote.limit_up))
        return 0;
    const float price = float(raw) / float(PRICE_SCALE);
    // Still 0 here when the quote has neither the level nor the limit price.
    if (!(price > 0) || price > CONDITION_PRICE_MAX)
        return 0;
    // what the terminal gets is the text: a level below its last decimal would go as 0
    if (!(order_price_text(QString::fromLatin1(fixed_bytes(quote.code)), price).toDouble() > 0))
        return 0;
    return price;
}

QString order_price_text(const QString &code, float price)
{
    // The first character decides, so a market prefix must already be gone. A price of 0.004 reads
    // "0.004" for 510300 but "0.00" for 600000, which order_price turns down.
    const bool fund = code.startsWith(QLatin1Char('1')) || code.startsWith(QLatin1Char('5'));
    return QString::asprintf(fund ? "%.3f" : "%.2f", double(price));
}

QString order_failure_text(int result)
{
    // Each failure in OrderResult has a text; ORDER_OK and unknown values give an empty one.
    // place_order itself never returns ORDER_UNDER_WAY.
    switch (result) {
    case ORDER_NO_CONNECTION: return QStringLiteral("未连接服务器");
    case ORDER_NO_QUOTE: return QStringLiteral("无行情");
    case ORDER_BAD_LEVEL: return QStringLiteral("提交价位设置无效");
    case ORDER_NO_PRICE: return QStringLiteral("无有效价格");
    case ORDER_NO_TERMINAL: return QStringLiteral("未找到交易终端");
    case ORDER_BAD_COUNT: return QStringLiteral("数量小于1");
    case ORDER_REFUSED: return QStringLiteral("委托未成功");
    case ORDER_CANCELLED: return QStringLiteral("委托确认已取消");
    case ORDER_NO_PANEL: return QStringLiteral("交易面板未打开");
    case ORDER_NOT_CONFIRMED: return QStringLiteral("委托未确认");
    case ORDER_OTHER_CODE: return QStringLiteral("行情代码不符");
    case ORDER_UNDER_WAY: return QStringLiteral("同一委托正在进行");
    case ORDER_TERMINAL_BUSY: return QStringLiteral("终端有未关闭的窗口");
    case ORDER_NOT_SENT: return QStringLiteral("委托未发出");
    case ORDER_DECLINED: return QStringLiteral("终端询问后放弃委托");
    case ORDER_NO_CONFIRMATION: return QStringLiteral("委托未确认：未见确认窗口，请在终端核对");
    default: return QString();
    }
}

OrderOutcome driver_outcome(int bh, const QString &text, bool wenhua)
{
    OrderOutcome out;
    // a refusal went nowhere, yet the press was answered: the row is used up all the same
    out.pressed = bh_order_may_be_out(bh) || bh == BH_REFUSED;
    switch (bh) {
    case BH_OK: out.result = ORDER_OK; break;
    case BH_NOT_CONFIRMED: out.result = ORDER_NOT_CONFIRMED; break;
    case BH_REFUSED: out.result = ORDER_REFUSED; break;
    case BH_TERMINAL_BUSY: out.result = ORDER_TERMINAL_BUSY; break;
    case BH_DECLINED: out.result = ORDER_DECLINED; break;
    case BH_CANCELLED: out.result = ORDER_CANCELLED; break;
    case BH_NO_CONFIRMATION: out.result = ORDER_NO_CONFIRMATION; break;
    // Without a Wenhua panel nothing was typed, so the text stays empty below; on a TDX terminal
    // the order is still named.
    case -1: out.result = wenhua ? ORDER_NO_PANEL : ORDER_NOT_SENT; break;
    default: out.result = ORDER_NOT_SENT; break;
    }
    // stopped before anything was typed: there is no order to name
    if (out.result != ORDER_TERMINAL_BUSY && out.result != ORDER_NO_PANEL)
        out.text = text;
    return out;
}

QString order_outcome_text(const OrderOutcome &o)
{
    // A missing quote reads "失败:无行情,未下单". A refused order reads
    // "失败:委托未成功,600000,price=10.50,count=500", without the ending, because it was pressed.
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
    // Tested before the result, so a refused order, which counts as pressed, ends its row and is
    // not tried again.
    if (o.pressed)
        return FATE_USED_UP;
    switch (o.result) {
    // the row's count, the monitor's level setting and the terminal's question about this very
    // order are the same at every try
    case ORDER_BAD_COUNT:
    case ORDER_BAD_LEVEL:
    case ORDER_DECLINED:
        return FATE_DROP;
    // nothing went out, and the link, the quote, the terminal, its panel, its pop-ups and its
    // boxes change: a stop-loss lost to a passing state costs more than a try every 10 s
    default:
        return FATE_WAIT;
    }
}

QString order_naming(const QString &side, const QString &code, const QString &price, const QString &count)
{
    // The four-string arg() fills all places in one pass, so a percent sign inside a value is not
    // taken for a placeholder.
    return QStringLiteral("%1%2,price=%3,count=%4").arg(side, code, price, count);
}

QVector<EarlierNews> earlier_news(const EarlierWord *words, int count)
{
    QVector<EarlierNews> out;
    // A count of 0 or below gives an empty list.
    for (int k = 0; k < count; ++k) {
        const EarlierWord &w = words[k];
        EarlierNews n;
        n.order = w.order;
        n.verdict = w.verdict;
        n.other = w.other;
        // Words that answer no order keep an empty naming; earlier_line tells them by order 0.
        // Side 1 is a sell, any other value a buy.
        if (w.order != 0)
            n.naming = order_naming(w.side == 1 ? QStringLiteral("卖出") : QStringLiteral("买入"),
                                    QString::fromLatin1(fixed_bytes(w.code)), QString::fromLatin1(fixed_bytes(w.price)),
                                    QString::fromLatin1(fixed_bytes(w.amount)));
        // A pop-up's line breaks become spaces, so the words fit one log line.
        n.words = from_gbk_field(w.words).simplified();
        out << n;
    }
    return out;
}

QString earlier_line(const EarlierNews &news, const QString &other_naming)
{
    if (news.order == 0)
        return QStringLiteral("终端提示(无对应委托):") + news.words;
    // Carries its own separator, so a verdict without words ends cleanly.
    const QString said = news.words.isEmpty() ? QString() : QStringLiteral(",终端提示:") + news.words;
    QString line = QStringLiteral("前一委托") + news.naming;
    switch (news.verdict) {
    case BH_OK: line += QStringLiteral(",已受理") + said; break;
    case BH_REFUSED: line += QStringLiteral(",被拒绝:") + news.words; break;
    case BH_NOT_CONFIRMED: line += QStringLiteral(",未确认") + said; break;
    case BH_CANCELLED: line += QStringLiteral(",确认窗口迟到，已取消，未下单") + said; break;
    case BH_UNANSWERED: line += QStringLiteral(",10分钟内未见终端答复,请在终端核对") + said; break;
    default: line += said; break;
    }
    // words that may be another order's say so, whatever they say
    const QString what = news.verdict == BH_CANCELLED ? QStringLiteral("确认") : QStringLiteral("答复");
    // -1 must be caught before the general case, which would print it as an order number. A later
    // order whose naming is not known appears by its number, such as "(编号7)".
    if (news.other == -1)
        line += QStringLiteral(" (或为手工委托的%1)").arg(what);
    else if (news.other != 0)
        line += QStringLiteral(" (或为另一委托%1的%2)")
                    .arg(other_naming.isEmpty() ? QStringLiteral("(编号%1)").arg(news.other) : other_naming, what);
    return line;
}

// Codes of other lengths pass unchanged, so applying it twice does no harm.
QString order_code(const QString &code) { return code.size() == 8 ? code.mid(2) : code; }

OrderOutcome place_order(bool buy, const QString &code_in, int count, const NEW_DATA *given)
{
    OrderOutcome out;
    // A fresh OrderOutcome already says ORDER_NO_CONNECTION and not pressed. Each early return
    // below leaves pressed false, since nothing has reached the terminal yet.
    if (!g_pclient_handle.load())
        return out;
    const QString code = order_code(code_in);

    NEW_DATA quote;
    // Zeroed, so an answer that fills nothing leaves date at 0 and ends as ORDER_NO_QUOTE.
    std::memset(&quote, 0, sizeof quote);
    int rc = 0;
    if (given) {
        quote = *given;
    } else {
        // The request carries the code as a number, so "000001" goes out as 1; the answer is
        // compared as text further down.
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
    // Read at every order, so a changed setting applies from the next one.
    const int level = normalise_tijiao_level(buy ? g_nTiJiaoBuy.load() : g_nTiJiaoSell.load());
    if (level == TIJIAO_INVALID) {
        out.result = ORDER_BAD_LEVEL;
        return out;
    }
    const float price = order_price(quote, buy, level);
    const QByteArray title = quanshang_title();
    HWND terminal = Find_QuanShang(title.constData());
    // When several things are wrong, the price is reported before the terminal and the terminal
    // before the count. This matters to order_fate, which drops a row for its count but lets it
    // wait for the other two.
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
    // Named arrays, because the driver gets pointers into them that must stay valid for the whole
    // call.
    const QByteArray p = price_text.toLatin1(), n = count_text.toLatin1();
    const int sent = buy ? Buy_Operation(terminal, answer_code.constData(), p.constData(), n.constData(),
                                          title.constData())
                         : Sell_Operation(terminal, answer_code.constData(), p.constData(), n.constData(),
                                          title.constData());
    // Replaces the whole outcome, so order, notice and earlier must be filled in after it. The
    // empty side makes the text start with the code.
    out = driver_outcome(sent, order_naming(QString(), code, price_text, count_text),
                         is_wenhua_title(title));
    // These follow-up calls refer to the order call just made, so no other driver call may come
    // between.
    out.order = Get_LastOrder();
    // the terminal's own words on this order, and what the call read of earlier orders (a line
    // each, kept apart until logged)
    char notice[2048] = {};
    if (Get_LastNotice(notice, int(sizeof notice)) > 0)
        out.notice = from_gbk(fixed_bytes(notice)).simplified();
    out.earlier = earlier_words();
    return out;
}

HWND find_quanshang_selected()
{
    const QByteArray title = quanshang_title();
    return Find_QuanShang(title.constData());
}

namespace {

// Passed to the driver as the capacity of the words arrays below, so array and limit must change
// together.
const int kWordsMax = 32;

}  // namespace

QVector<EarlierNews> late_words()
{
    const QByteArray title = quanshang_title();
    EarlierWord words[kWordsMax];
    // The array goes in as a pointer, so earlier_news reads it only after the driver has filled it
    // and returned the count.
    return earlier_news(words, Get_LateWords(title.constData(), words, kWordsMax));
}

QVector<EarlierNews> earlier_words()
{
    EarlierWord words[kWordsMax];
    // Must run on the thread that made the driver call, before that thread makes another.
    return earlier_news(words, Get_EarlierWords(words, kWordsMax));
}

QString buy_by_quanshang(const QString &code, int count)
{
    // No quote is passed, so each call requests a fresh one.
    return order_outcome_text(place_order(true, code, count));
}

QString sell_by_quanshang(const QString &code, int count)
{
    return order_outcome_text(place_order(false, code, count));
}
