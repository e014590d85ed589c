// The reading of an order's pop-ups, from recorded sequences: what the terminal showed after the
// press (when, and in which words), the earlier orders still without an answer, and what the
// driver must do with each pop-up, report at the end and tell the earlier orders.
#include "confirmation.h"
#include "order_reading.h"

#include <QtTest>

namespace {

struct Event {
    qint64 at_ms;
    QString caption;
    QStringList lines;
    QStringList buttons;
    bool stays = false;   // a confirmation that does not close once confirmed
    qint64 gone = -1;     // one left standing (the user's): when he closed it
};

const Order kOrder{Side::Sell, "600000", "10.50", "500"};
const int kOwnId = 9;
// An order of ours kept after its call: owing its answer after -7, its confirmation after -13.
Earlier kept_order(int id, const Order &order, int result, const char *contract = "")
{
    Earlier e;
    e.id = id;
    e.order = order;
    e.owes = result == BH_NOT_CONFIRMED ? Owes::Answer : result == BH_NO_CONFIRMATION ? Owes::Confirmation : Owes::Nothing;
    e.contract = QString::fromLatin1(contract);
    return e;
}
const Earlier kPlacing = kept_order(kOwnId, kOrder, 0);

Event notice(qint64 at, const char *text, const char *caption = "提示")
{
    return {at, QString::fromUtf8(caption), QString::fromUtf8(text).split('|'), {QString::fromUtf8("确定")}};
}
Event confirmation(qint64 at, const char *text, const char *caption = "卖出交易确认", const char *ok = "确认")
{
    return {at, QString::fromUtf8(caption), QString::fromUtf8(text).split('|'),
            {QString::fromUtf8(ok), QString::fromUtf8("取消")}};
}
Event readable(qint64 at, const char *caption = "卖出交易确认", const char *ok = "确认")
{
    return confirmation(at, "证券代码：600000|委托价格：10.50|委托数量：500股", caption, ok);
}
Event question(qint64 at, const char *text, const char *caption = "提示")
{
    return {at, QString::fromUtf8(caption), {QString::fromUtf8(text)}, {QString::fromUtf8("是"), QString::fromUtf8("否")}};
}
Event wenhua_ok(qint64 at, const char *text) { return confirmation(at, text, "操作确认", "确定"); }

QString act_name(Act a)
{
    switch (a) {
    case Act::Confirm: return "confirm";
    case Act::Cancel: return "cancel";
    case Act::No: return "no";
    case Act::Close: return "close";
    case Act::Leave: return "leave";
    case Act::None: break;
    }
    return "none";
}

struct Outcome {
    QStringList acts;
    Reading reading;
};

// Feeds the events as the call's loop would see them: each as it opens, acted on at once; once
// the result is known, only what opened at that same moment is still looked at.
Outcome play(Path path, const std::vector<Earlier> &earlier, const QList<Event> &events, const Facts &facts = {})
{
    Outcome out;
    std::vector<Seen> seen;
    const auto settle = [&](qint64 now) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i].act == Act::Leave && events[int(i)].gone >= 0 && events[int(i)].gone <= now)
                seen[i].went = true, seen[i].gone_ms = events[int(i)].gone;
        for (;;) {
            out.reading = decide(path, &kPlacing, earlier, seen, now, facts);
            if (out.reading.act_on < 0)
                return;
            Seen &s = seen[size_t(out.reading.act_on)];
            if (s.act == Act::Confirm) {
                s.stayed = true;
                out.acts << "cancel";
                continue;
            }
            s.act = out.reading.act;
            s.acted_ms = now;
            s.went = s.went && s.act != Act::Leave;
            out.acts << act_name(s.act);
        }
    };
    qint64 done_at = -1;
    for (const Event &e : events) {
        if (done_at >= 0 && e.at_ms > done_at)
            break;
        Seen s;
        s.popup = {e.caption, e.lines, e.buttons};
        s.at_ms = e.at_ms;
        s.went = !e.stays;
        seen.push_back(s);
        settle(e.at_ms);
        if (out.reading.done && done_at < 0)
            done_at = e.at_ms;
    }
    if (!out.reading.done)
        settle(qint64(1) << 40);
    return out;
}

Earlier earlier_order(int id, const char *code, bool no_confirmation)
{
    return kept_order(id, Order{Side::Buy, code, "9.80", "300"}, no_confirmation ? BH_NO_CONFIRMATION : BH_NOT_CONFIRMED);
}

// "id:verdict:other:words" a line each
QString told_lines(const QList<Told> &told)
{
    QStringList lines;
    for (const Told &t : told)
        lines << QStringLiteral("%1:%2:%3:%4").arg(t.id).arg(t.verdict).arg(t.other).arg(t.words);
    return lines.join('\n');
}

// Pop-ups of one look read between orders ('|' between them; none: a confirmation, '?' before
// words: a question), by the closers (each acted on, and gone) or only read (acting on our own
// late confirmation alone). *acted: what was done.
Reading read_between(const std::vector<Earlier> &earlier, const QString &words, bool closing, QStringList *acted,
                     const Facts &facts = {})
{
    std::vector<Seen> seen;
    for (const QString &w : words.split('|'))
        seen.push_back({w.isEmpty() ? Popup{QString::fromUtf8("买入交易确认"),
                                            {QString::fromUtf8("证券代码：300059"), QString::fromUtf8("委托价格：9.80"),
                                             QString::fromUtf8("委托数量：300")},
                                            {QString::fromUtf8("确认"), QString::fromUtf8("取消")}}
                        : w.startsWith('?') ? Popup{QString::fromUtf8("提示"), {w.mid(1)}, {QString::fromUtf8("是"), QString::fromUtf8("否")}}
                                            : Popup{QString::fromUtf8("提示"), {w}, {QString::fromUtf8("确定")}}});
    Reading r;
    while ((r = decide(Path::Tdx, nullptr, earlier, seen, 0, facts)).act_on >= 0) {
        Seen &s = seen[size_t(r.act_on)];
        s.act = r.act;
        s.went = closing || r.ours;
        if (s.went)
            *acted << act_name(r.act);
    }
    return r;
}

} // namespace

Q_DECLARE_METATYPE(QList<Event>)
Q_DECLARE_METATYPE(std::vector<Earlier>)
Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Shown)

class TstOrderReading : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void habits_data();
    void habits();
    void between_orders_data();
    void between_orders();
    void late_confirmation_by_habit_data();
    void late_confirmation_by_habit();
    void users_answer_between_orders_data();
    void users_answer_between_orders();
    void orders_kept();
    void second_acceptance_number();
    void six_digit_amount();
    void lots_beside_shares();
    void confirmations_sharing_a_field();
    void confirmations_laid_out_data();
    void confirmations_laid_out();
};

void TstOrderReading::sequences_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<std::vector<Earlier>>("earlier");
    QTest::addColumn<QList<Event>>("events");
    QTest::addColumn<QString>("acts");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("open");        // it still owes its confirmation or its answer
    QTest::addColumn<QString>("notice");   // a pattern of Get_LastNotice
    QTest::addColumn<QString>("told");     // a pattern of the words told for others, "id:verdict:other:words"

    const Path T = Path::Tdx, W = Path::Wenhua;
    const std::vector<Earlier> none;
    const int OK = BH_OK, NC = BH_NOT_CONFIRMED, REF = BH_REFUSED, CAN = BH_CANCELLED;
    const QString any = "[\\s\\S]*";

    QTest::newRow("TDX: confirmed, taken") << T << none << QList<Event>{readable(20), notice(60, "委托已提交，合同号 7")}
                                           << "confirm close" << OK << false << "委托已提交，合同号 7" << "";
    // pop-ups that are no answer are told and decide nothing, after the click too
    QTest::newRow("TDX: a question about something else after the click, answered no")
        << T << none
        << QList<Event>{readable(20), question(30, "检测到新版本，是否立即升级？"), notice(60, "委托已提交，合同号 7")}
        << "confirm no close" << OK << false << "委托已提交，合同号 7 / 检测到新版本，是否立即升级？ \\(已答否\\)" << "";
    for (const char *text : {"您的账户可用资金已不足总资产的10%，请注意风险", "该股票近期波动异常，请理性投资", "您的委托数量较大，请确认"})
        QTest::addRow("TDX: a reminder after the click: %s", text)
            << T << none << QList<Event>{readable(20), notice(30, text), notice(60, "委托成功")} << "confirm close close" << OK
            << false << any << "";
    QTest::newRow("TDX: the quote link refused after the click is no refusal")
        << T << none << QList<Event>{readable(20), notice(30, "行情主站连接被拒绝，正在重连"), notice(60, "委托成功")}
        << "confirm close close" << OK << false << "委托成功" << "0:0:0:行情主站连接被拒绝，正在重连";
    // negated or voided acceptances
    for (const char *text : {"委托未提交成功", "委托已被柜台退回，合同号 1", "委托已作废，委托编号 1", "委托被撤销：超出涨停价"})
        QTest::addRow("TDX: %s", text) << T << none << QList<Event>{readable(20), notice(60, text)} << "confirm close"
                                       << REF << false << QString::fromUtf8(text) << "";
    // acceptances: contract numbers in any punctuation, advice on cancelling, six-digit numbers and times
    for (const char *text :
         {"委托已提交，请到当日委托中查询成交", "委托成功，合同号=101401", "委托已受理，合同号【102003】",
          "委托编号#1024 已受理", "委托已提交，如需撤单请到撤单页面操作", "委托已受理，未成交部分收市后自动撤销",
          "卖出600000委托下达成功！合同序号：N", "委托已提交，委托数量:500，委托时间 100512", "卖出 500股 已申报",
          "委托已被接收", "委托成功(093015)", "093015 委托成功 合同序号 7"})
        QTest::addRow("TDX: %s", text) << T << none << QList<Event>{readable(20), notice(60, text)} << "confirm close"
                                       << OK << false << QRegularExpression::escape(QString::fromUtf8(text)) << "";
    // refusals with error codes in brackets or inline, failures beside a busy reason
    // ... and a side named by a rule or a state, not as this order's
    for (const char *text : {"[251005][证券可用数量不足]", "错误信息：[130007]资金不足", "委托失败，错误代码130007：资金不足",
                             "委托失败：系统繁忙", "-150906130[股东账号不存在]", "系统拒绝：超出单笔委托最大数量",
                             "风险警示股票单日买入数量不得超过50万股，委托失败", "您的账户处于限制买入状态，委托失败",
                             "该股票为退市整理股票，您无权卖出", "不允许卖空：可卖数量为0",
                             "资金不足(130007)", "该账户已被限制买入，请联系营业部", "柜台返回错误：-130 当前时间不允许此类证券交易",
                             "(-4) 股东代码对应的市场不允许该业务", "委托数量不合法：500，必须为整手（100股的整数倍）",
                             "您的委托（合同号1645200）被交易所拒绝：申报时间不在交易时段内"})
        QTest::addRow("TDX: %s", text) << T << none << QList<Event>{readable(20), notice(60, text)} << "confirm close"
                                       << REF << false << QRegularExpression::escape(QString::fromUtf8(text)) << "";
    // words that say nothing either way leave its answer to come
    QTest::newRow("TDX: an unreadable answer") << T << none << QList<Event>{readable(20), notice(60, "E1027")}
                                               << "confirm close" << NC << true << "E1027" << "";
    QTest::newRow("TDX: words of no outcome, then its answer")
        << T << none
        << QList<Event>{readable(20), notice(30, "可转债价格波动较大，投资者应充分了解相关交易规则。"), notice(2000, "委托成功")}
        << "confirm close close" << OK << false << "委托成功 / .*" << "";
    // another security labelled as the order's, a deal report: told for no order
    // ... or another price, amount or side under its label
    for (const char *text : {"证券代码：000001 委托已提交", "平安银行(000001) 委托已提交", "您的委托7已成交500股",
                             "委托数量:200 委托价格:30.97 委托已提交", "报单成功！卖出 600000 2600股，价格 2.332", "您的买入委托已提交",
                             "证券转银行失败：银行端返回余额不足"})
        QTest::addRow("TDX: %s", text) << T << none << QList<Event>{readable(20), notice(60, text)} << "confirm close"
                                       << NC << true << "" << "0:0:0:" + QRegularExpression::escape(QString::fromUtf8(text));
    QTest::newRow("TDX: no confirmation") << T << none << QList<Event>{} << "" << int(BH_NO_CONFIRMATION) << true << ""
                                          << "";
    QTest::newRow("TDX: a confirmation at 9 s") << T << none << QList<Event>{readable(9000), notice(9100, "委托成功")}
                                                << "confirm close" << OK << false << any << "";
    QTest::newRow("TDX: refused in place of its confirmation")
        << T << none << QList<Event>{notice(30, "证券代码不存在")} << "close" << REF << false << "证券代码不存在" << "";
    // without a confirmation only an acceptance showing the order itself places it
    QTest::newRow("TDX: taken without asking") << T << none << QList<Event>{notice(3000, "委托已受理")} << "close" << NC
                                               << false << "委托已受理" << "";
    QTest::newRow("TDX: taken without asking, the answer showing the order")
        << T << none << QList<Event>{notice(3000, "卖出 SH600000 500股 委托已受理，合同号 7")} << "close" << OK << false
        << any << "";
    QTest::newRow("TDX: an acceptance before the confirmation is not its answer")
        << T << none << QList<Event>{notice(10, "委托成功，合同号 7"), readable(40), notice(60, "委托已报")}
        << "close confirm close" << OK << false << "委托已报 / 委托成功，合同号 7" << "";
    // sent is not taken; words of an unknown outcome were its answer all the same: it owes none
    for (const char *text : {"委托已发送，请稍后查询委托结果", "已发送委托请求，应答未到", "系统繁忙，请稍后查询委托"})
        QTest::addRow("TDX: %s", text) << T << none << QList<Event>{readable(20), notice(30, text)} << "confirm close" << NC
                                       << false << any << "";
    // news and deals are other business, whatever stock they name: the order's answer comes after them
    QTest::newRow("TDX: news on the order's own stock after the click")
        << T << none
        << QList<Event>{readable(20), notice(30, "浦发银行(600000)发布年度业绩预告", "信息地雷"), notice(2000, "委托失败：可用股份不足")}
        << "confirm close close" << REF << false << any << "0:0:0:浦发银行\\(600000\\)发布年度业绩预告";
    QTest::newRow("TDX: a refusal beside words of deals")
        << T << none << QList<Event>{readable(20), notice(60, "委托失败：超过当日最大成交金额限制")} << "confirm close" << REF
        << false << any << "";
    // an earlier order's words, by its contract number, never decide this one
    QTest::newRow("TDX: the previous order's second words while this one waits")
        << T << std::vector<Earlier>{kept_order(1, Order{Side::Sell, "510050", "2.600", "2600"}, BH_OK, "730035")}
        << QList<Event>{readable(20), notice(30, "合同730035已申报到交易所"), notice(60, "委托失败")} << "confirm close close"
        << REF << false << any << "1:0:0:合同730035已申报到交易所";
    QTest::newRow("TDX: the previous order's void while this one waits")
        << T << std::vector<Earlier>{kept_order(1, Order{Side::Sell, "510050", "2.600", "2600"}, BH_OK, "730035")}
        << QList<Event>{readable(20), notice(30, "委托730035状态：废单 原因：股份不足"), notice(60, "委托成功")}
        << "confirm close close" << OK << false << any << "1:-8:0:委托730035状态：废单 原因：股份不足";
    QTest::newRow("TDX: a question about something else was all the press drew")
        << T << none << QList<Event>{question(10, "是否保存当前版面设置？")} << "no" << int(BH_NO_CONFIRMATION) << true
        << ".*\\(已答否\\)" << "";
    QTest::newRow("TDX: a question after the order's own words is not about it")
        << T << none << QList<Event>{notice(100, "委托已受理"), question(3000, "是否立即修改？")} << "close no" << NC << false
        << "委托已受理 / 是否立即修改？ \\(已答否\\)" << "";
    for (const char *text : {"可用资金不足以全部成交，是否按最大可委托数量委托？", "是否撤销本次委托并重新输入价格？",
                             "您将以对手方最优价格卖出500股浦发银行，成交价格可能与当前价不同，是否继续？"})
        QTest::addRow("TDX: a question about the order: %s", text)
            << T << none << QList<Event>{question(10, text)} << "no" << int(BH_DECLINED) << false << any << "";
    QTest::newRow("TDX: a question naming no order before the confirmation is about it")
        << T << none << QList<Event>{question(10, "是否继续？")} << "no" << int(BH_DECLINED) << false << "是否继续？" << "";
    // a value under a label of what is available or a quote is no field of the order
    QTest::newRow("TDX: the order's amount and price only beside available shares and the last price")
        << T << none
        << QList<Event>{confirmation(20, "可用数量：500股|最新价格：10.50|操作类别：卖出|证券代码：600000"), notice(60, "委托成功")}
        << "confirm close" << NC << false << any << "";
    QTest::newRow("TDX: the heartbeat of the link timing out is no answer")
        << T << none << QList<Event>{readable(20), notice(30, "093004 交易服务器心跳超时，正在重连"), notice(60, "委托成功")}
        << "confirm close close" << OK << false << "委托成功" << "0:0:0:093004 交易服务器心跳超时，正在重连";
    QTest::newRow("TDX: a confirmation that stays after its click")
        << T << none << QList<Event>{[] { Event e = readable(20); e.stays = true; return e; }()} << "confirm cancel"
        << NC << true << "卖出交易确认 .* 确认后未关闭,已取消" << "";
    // confirmations
    QTest::newRow("TDX: a sentence confirmation")
        << T << none
        << QList<Event>{confirmation(20, "以 10.50 元的价格卖出 600000(浦发银行) 500 股"), notice(60, "委托成功")}
        << "confirm close" << OK << false << "委托成功" << "";
    QTest::newRow("TDX: a sentence in lots") << T << none
                                             << QList<Event>{confirmation(20, "确认以10.50元卖出 600000 5手？"),
                                                             notice(60, "委托成功")}
                                             << "confirm close" << OK << false << any << "";
    for (const char *text : {"确认卖出 600000 5000股？", "确认以10.05卖出600000共500股？",
                             "证券代码：600000|委托价格：市价|委托数量：500", "证券代码：600000|委托价格：--|委托数量：500",
                             "证券代码：600000|报价方式：五档即成剩撤|委托价格：10.50|委托数量：500",
                             "证券代码：600000|委托方式：对手方最优价格|委托数量：500", "证券代码：000001|委托价格：10.50|委托数量：500"})
        QTest::addRow("TDX: cancelled: %s", text) << T << none << QList<Event>{confirmation(20, text)} << "cancel" << CAN
                                                  << false << ".*与委托不符,已取消" << "";
    for (const char *text : {"证券代码：600000|委托价格：10.50|委托数量：500|委托时间：10:05:12|可卖数量：5000",
                             "证券代码：600000|证券名称：浦发银行|委托价格：10.50|委托数量：500股|当前持仓：800",
                             "股东账号：A123456789|交易市场：上海A股|证券代码：600000|委托方式：限价委托|委托价格：10.50|"
                             "委托数量：500|预计金额：5250.00"})
        QTest::addRow("TDX: extra fields: %s", text) << T << none
                                                      << QList<Event>{confirmation(20, text), notice(60, "委托成功")}
                                                      << "confirm close" << OK << false << any << "";
    // placed only on a confirmation that showed code, price and amount
    QTest::newRow("TDX: no price shown") << T << none
                                         << QList<Event>{confirmation(20, "证券代码：600000|委托数量：500"),
                                                         notice(60, "委托成功")}
                                         << "confirm close" << NC << false << "委托成功 / .*未能读出完整委托.*" << "";
    QTest::newRow("TDX: the buy side's confirmation while selling")
        << T << none
        << QList<Event>{confirmation(20, "证券代码：600000|委托数量：500", "买入交易确认"), readable(40),
                        notice(60, "委托成功")}
        << "cancel confirm close" << OK << false << "委托成功" << "0:0:0:买入交易确认 .* 已取消,未下单";
    // questions are answered no
    QTest::newRow("TDX: a question about the order")
        << T << none << QList<Event>{question(10, "该股票为风险警示股票，是否继续卖出？")} << "no" << int(BH_DECLINED)
        << false << "该股票为风险警示股票，是否继续卖出？" << "";
    // ... about the user's other orders, or the program
    for (const char *text : {"是否撤销 600000 浦发银行 的全部未成交委托？", "是否确认撤销688981的全部卖出委托？", "是否撤销委托2607589？",
                             "是否保存当前页面布局？", "是否启用快速下单功能？", "是否将当前下单参数保存为默认设置？",
                             "是否切换到另一个交易账户？", "是否导出当日委托记录到文件？", "是否打开融资融券交易界面？"})
        QTest::addRow("TDX: a question about something else: %s", text)
            << T << none << QList<Event>{question(10, text), readable(40), notice(60, "委托成功")} << "no confirm close" << OK
            << false << "委托成功 / .*\\(已答否\\)" << "";

    // earlier orders without an answer: first sent, first answered
    const std::vector<Earlier> unanswered{earlier_order(1, "000001", false)};
    const std::vector<Earlier> unconfirmed{earlier_order(1, "000001", true)};
    QTest::newRow("an earlier order's answer, then this one's")
        << T << unanswered << QList<Event>{readable(20), notice(40, "委托已受理"), notice(60, "委托成功")}
        << "confirm close close" << OK << false << "委托成功 / 委托已受理 \\(或为前一委托 000001 买入 9.80 300 的答复\\)"
        << "1:0:9:委托已受理";
    // which of two answers of another kind is whose decides money: neither is placed on it
    QTest::newRow("an earlier order's refusal, then an acceptance")
        << T << unanswered << QList<Event>{readable(20), notice(40, "委托失败"), notice(60, "委托成功")}
        << "confirm close close" << NC << false << "委托成功 / 委托失败 \\(或为前一委托 000001 买入 9.80 300 的答复\\)"
        << "1:-8:9:委托失败";
    QTest::newRow("an earlier order's answer, none of this one's")
        << T << unanswered << QList<Event>{readable(20), notice(60, "委托成功")} << "confirm close" << NC << true
        << "委托成功 \\(或为前一委托 .*" << "1:0:9:委托成功";
    // a confirmation of the other side showing none of our fields is the user's, left; unless an order
    // of ours of that side owes something: then it may be that one's late one, cancelled
    const Event users_buy = confirmation(30, "证券代码：000333|委托价格：14.52|委托数量：200股", "买入交易确认");
    QTest::newRow("TDX: the other side's confirmation of none of our fields while selling: the user's")
        << T << none << QList<Event>{users_buy, readable(40), notice(60, "委托成功")} << "leave confirm close" << OK << false
        << "委托成功" << "0:0:0:买入交易确认 .* \\(未处理\\)";
    QTest::newRow("TDX: the other side's confirmation while a buy of ours owes its answer: perhaps its own, cancelled")
        << T << std::vector<Earlier>{kept_order(1, Order{Side::Buy, "000333", "14.50", "200"}, BH_NOT_CONFIRMED)}
        << QList<Event>{users_buy, readable(40), notice(60, "委托成功")} << "cancel confirm close" << NC << true << any
        << "0:0:0:买入交易确认 .* 已取消,未下单\n1:0:9:委托成功";
    // after a question about this order answered no, a confirmation that may be the late one of an
    // earlier order owing it is cancelled as such, not left for the user's Enter
    QTest::newRow("a question declined, then a confirmation that may be an earlier order's late one")
        << T << std::vector<Earlier>{kept_order(1, Order{Side::Sell, "000001", "9.80", "300"}, BH_NO_CONFIRMATION)}
        << QList<Event>{question(10, "您委托的价格已超过涨幅5%，是否继续？"), confirmation(300, "证券代码：000001|委托价格：9.80")}
        << "no cancel" << NC << true << any << "1:-12:9:.*";
    // in an order's step words still to come leave the earlier order's claim: its answer may follow
    QTest::newRow("words still to come keep the earlier order's claim")
        << T << unanswered
        << QList<Event>{readable(20), notice(30, "委托已发出，尚未收到柜台回报"), notice(50, "委托失败"), notice(60, "委托成功")}
        << "confirm close close close" << NC << false << any << "1:-7:9:委托已发出，尚未收到柜台回报\n1:-8:9:委托失败";
    // a terminal that timed out or sends the user to look has said its last word on the order
    QTest::newRow("a time-out is the terminal's last word on the earlier order: it ends its claim")
        << T << unanswered
        << QList<Event>{readable(20), notice(30, "委托超时，请查询委托确认是否成功"), notice(60, "委托成功")}
        << "confirm close close" << OK << false << any << "1:-7:9:委托超时，请查询委托确认是否成功";
    QTest::newRow("words sending the user to look keep the earlier order waiting")
        << T << unanswered
        << QList<Event>{readable(20), notice(30, "系统繁忙，请稍后查询委托"), notice(60, "委托成功")}
        << "confirm close close" << NC << true << any << "1:-7:9:系统繁忙，请稍后查询委托\n1:0:9:委托成功";
    QTest::newRow("an earlier order's security alone: hedged")
        << T << unanswered << QList<Event>{readable(20), notice(40, "证券代码：000001 委托失败"), notice(60, "委托成功")}
        << "confirm close close" << OK << false << "委托成功" << "1:-8:-1:证券代码：000001 委托失败";
    QTest::newRow("an earlier order named by its security and side")
        << T << unanswered << QList<Event>{readable(20), notice(40, "买入000001委托失败"), notice(60, "委托成功")}
        << "confirm close close" << OK << false << "委托成功" << "1:-8:0:买入000001委托失败";
    // what words of this wait leave unsure holds for the words after them in it
    QTest::newRow("words naming an earlier order alone, after words another may have had")
        << T << std::vector<Earlier>{earlier_order(1, "000001", false), earlier_order(2, "600036", false)}
        << QList<Event>{readable(20), notice(40, "委托已受理"), notice(50, "证券代码：600036 委托已受理"), notice(60, "委托成功")}
        << "confirm close close close" << OK << false << any << "1:0:9:委托已受理\n2:0:-1:证券代码：600036 委托已受理";
    QTest::newRow("words naming a code this order shares are hedged")
        << T << std::vector<Earlier>{earlier_order(1, "600000", false)}
        << QList<Event>{readable(20), notice(40, "委托失败 证券代码：600000")} << "confirm close" << NC << true
        << any << "1:-8:9:委托失败 证券代码：600000";
    QTest::newRow("a late confirmation of an order that got none")
        << T << unconfirmed
        << QList<Event>{confirmation(20, "证券代码：000001|委托价格：9.80|委托数量：300", "买入交易确认"), readable(40),
                        notice(60, "委托成功")}
        << "cancel confirm close" << OK << false << "委托成功" << "1:-12:-1:买入交易确认.*";
    QTest::newRow("a confirmation that may be the late one of an order that got none")
        << T << std::vector<Earlier>{kept_order(1, Order{Side::Sell, "000001", "9.80", "300"}, BH_NO_CONFIRMATION)}
        << QList<Event>{confirmation(20, "确认下此委托吗？")} << "cancel" << CAN << false
        << ".*已取消 \\(或为前一委托 000001 卖出 9.80 300 的确认\\)" << "1:-12:9:卖出交易确认 确认下此委托吗？";
    // ... on a terminal not known to ask it shows nothing of how this press went: ours may be out
    QTest::newRow("a confirmation that may be an earlier order's late one, asking not known: may be out")
        << T << std::vector<Earlier>{kept_order(1, Order{Side::Sell, "000001", "9.80", "300"}, BH_NO_CONFIRMATION)}
        << QList<Event>{confirmation(20, "确认下此委托吗？")} << "cancel" << NC << true << any
        << "1:-12:9:卖出交易确认 确认下此委托吗？";
    // ... and an acceptance after it: ours may have gone unasked, the confirmation the other's, so the
    // acceptance is either's (the confirmation showed nothing of how ours went)
    QTest::newRow("a confirmation that may be the late one of an order that got none, then an acceptance")
        << T << std::vector<Earlier>{kept_order(1, Order{Side::Sell, "000001", "9.80", "300"}, BH_NO_CONFIRMATION)}
        << QList<Event>{confirmation(20, "确认下此委托吗？"), notice(4000, "委托成功！委托编号：1227064")} << "cancel close" << NC
        << true << any << "1:-12:9:卖出交易确认 确认下此委托吗？\n1:0:9:委托成功！委托编号：1227064";
    // a press owes one confirmation: a second one is no late one of it
    QTest::newRow("two confirmations that may each be the late one of an order that got none")
        << T << std::vector<Earlier>{kept_order(1, Order{Side::Sell, "000001", "9.80", "300"}, BH_NO_CONFIRMATION)}
        << QList<Event>{confirmation(20, "确认下此委托吗？"), confirmation(40, "确认下此委托吗？")} << "cancel confirm" << NC
        << true << any << "1:-12:9:卖出交易确认 确认下此委托吗？";
    QTest::newRow("a question before the confirmation, a press that got none waiting")
        << T << unconfirmed << QList<Event>{question(40, "是否继续？")} << "no" << int(BH_DECLINED) << false << any << "";
    QTest::newRow("a confirmation showing another code than the order that got none is no late one of it")
        << T << std::vector<Earlier>{kept_order(1, Order{Side::Sell, "000001", "9.80", "300"}, BH_NO_CONFIRMATION)}
        << QList<Event>{confirmation(20, "证券代码：600000|委托价格：10.50"), notice(60, "委托成功")} << "confirm close"
        << NC << false << any << "";
    QTest::newRow("this order's confirmation ends the claim of one that got none")
        << T << unconfirmed << QList<Event>{readable(20), notice(60, "委托成功")} << "confirm close" << OK << false
        << "委托成功" << "";
    QTest::newRow("this order's words still to come") << T << none
                                                      << QList<Event>{readable(20), notice(30, "正在等待交易所应答")}
                                                      << "confirm close" << NC << false << any << "";
    // answers of both kinds in the look that decided: one of them is another's (the user's)
    for (const bool taken_first : {true, false}) {
        const Event taken = notice(100, "卖出委托已提交！|合同号=1201"), refused = notice(100, "当前时间不允许委托");
        QTest::addRow("an acceptance and a refusal in one look (%s first)", taken_first ? "acceptance" : "refusal")
            << T << none << QList<Event>{readable(20), taken_first ? taken : refused, taken_first ? refused : taken}
            << "confirm close close" << NC << false << any << "";
    }
    QTest::newRow("this order timed out") << T << none
                                          << QList<Event>{readable(20), notice(30, "委托超时，请查询委托确认是否成功")}
                                          << "confirm close" << NC << false << any << "";
    // ... then an acceptance naming no order: an earlier order taken with no number may have had it
    Earlier taken_unnumbered = kept_order(1, Order{Side::Sell, "000001", "14.14", "2100"}, BH_OK);
    taken_unnumbered.unsure = true;
    for (const bool earlier_unnumbered : {false, true})
        QTest::addRow("this order timed out, then an acceptance (%s)", earlier_unnumbered ? "an earlier one taken with no number" : "none")
            << T << (earlier_unnumbered ? std::vector<Earlier>{taken_unnumbered} : none)
            << QList<Event>{readable(20), notice(30, "委托超时，请查询委托确认是否成功"), notice(60, "已报，合同序号 2655501")}
            << "confirm close close" << (earlier_unnumbered ? NC : OK) << false << any
            << (earlier_unnumbered ? "1:0:9:已报，合同序号 2655501" : "");
    // a condition says what may happen: no answer, the order's own comes after it
    QTest::newRow("a reminder put as a condition")
        << T << none
        << QList<Event>{readable(20), notice(30, "可用资金不足以支付手续费时，委托可能失败"), notice(60, "委托成功")}
        << "confirm close close" << OK << false << "委托成功 / 可用资金不足以支付手续费时，委托可能失败" << "";
    QTest::newRow("an acceptance with no deal yet")
        << T << none << QList<Event>{readable(20), notice(30, "委托已提交，但尚未收到成交回报，请勿重复下单")} << "confirm close"
        << OK << false << any << "";
    QTest::newRow("words that only send the user to look at the orders")
        << T << unanswered << QList<Event>{readable(20), notice(30, "委托提交后连接中断，请重新登录后查询委托"), notice(60, "委托成功")}
        << "confirm close close" << NC << true << any << "1:-7:9:委托提交后连接中断，请重新登录后查询委托\n1:0:9:委托成功";
    QTest::newRow("a reminder to check the orders is no answer")
        << T << unanswered
        << QList<Event>{readable(20), notice(30, "提醒：您的账户今日委托失败次数较多，请核对委托信息"), notice(60, "委托成功")}
        << "confirm close close" << NC << true << any << "1:0:9:委托成功";
    // a failure to receive the answer, the order's state unknown beside a lost link: its outcome unknown
    for (const char *text : {"接收委托应答失败，请查询委托", "网络连接中断，委托状态不明，请重新登录后查询",
                             "交易服务器无响应（093015），请稍后查询委托结果"})
        QTest::addRow("TDX: %s", text) << T << none << QList<Event>{readable(20), notice(30, text)} << "confirm close" << NC
                                       << false << any << "";
    // sent, the terminal waiting for its answer: still to come, whatever "已发出" says
    QTest::newRow("this order's request sent, its answer awaited")
        << T << none << QList<Event>{readable(20), notice(30, "委托请求已发出，等待返回中……"), notice(60, "委托失败：资金不足")}
        << "confirm close close" << REF << false << any << "";
    QTest::newRow("this order's outcome unknown, no answer having come")
        << T << none << QList<Event>{readable(20), notice(30, "交易服务器无应答，委托状态未知")} << "confirm close" << NC
        << false << any << "";

    // the Wenhua client: its confirmation, refusals in "警告", a watch after "确定"
    const char *full = "证券代码：600000|委托价格：10.50|委托数量：500股";
    QTest::newRow("Wenhua: confirmed, silence") << W << none << QList<Event>{wenhua_ok(100, full)} << "confirm" << OK
                                                << false << "" << "";
    for (const char *text : {"[251005][证券可用数量不足]", "错误信息：[130007]资金不足", "委托失败，错误代码130007：资金不足",
                             "该股票因重大事项公告停牌"})
        QTest::addRow("Wenhua: 警告 %s", text) << W << none
                                             << QList<Event>{wenhua_ok(100, full), notice(1500, text, "警告")}
                                             << "confirm close" << REF << false
                                             << QRegularExpression::escape(QString::fromUtf8(text)) << "";
    // a "警告" in the watch is never set aside; what does not refuse leaves the order unsure
    for (const char *text : {"柜台返回代码E1027", "请注意：该证券为风险警示证券", "委托已提交"})
        QTest::addRow("Wenhua: 警告 %s", text) << W << none
                                             << QList<Event>{wenhua_ok(100, full), notice(1500, text, "警告")}
                                             << "confirm close" << NC << false << QString::fromUtf8(text) << "";
    QTest::newRow("Wenhua: 警告 about the link") << W << none
                                               << QList<Event>{wenhua_ok(100, full), notice(1500, "行情主站连接断开", "警告")}
                                               << "confirm close" << NC << false << "" << "0:0:0:行情主站连接断开";
    QTest::newRow("Wenhua: a refusal after a warning in the watch")
        << W << none
        << QList<Event>{wenhua_ok(100, full), notice(1500, "您本周已撤单8次，请注意", "警告"),
                        notice(4000, "委托提交失败：资金不足", "警告")}
        << "confirm close close" << REF << false << any << any;
    QTest::newRow("Wenhua: a reminder in 警告 before the confirmation")
        << W << none << QList<Event>{notice(50, "请注意：该证券为风险警示证券", "警告"), wenhua_ok(100, full)}
        << "close confirm" << OK << false << any << "";
    QTest::newRow("Wenhua: 警告 of an unknown outcome")
        << W << none << QList<Event>{wenhua_ok(100, full), notice(1500, "委托超时，结果未知", "警告")} << "confirm close"
        << NC << false << any << "";
    QTest::newRow("Wenhua: a notice of the link in the watch")
        << W << none << QList<Event>{wenhua_ok(100, full), notice(1500, "行情主站连接断开")} << "confirm close" << NC
        << false << "" << "0:0:0:行情主站连接断开";
    QTest::newRow("Wenhua: another code") << W << none
                                          << QList<Event>{wenhua_ok(100, "证券代码：000001|委托价格：10.50|委托数量：500股")}
                                          << "cancel" << CAN << false << any << "";
    QTest::newRow("Wenhua: no 操作确认, taken without the order") << W << none
                                                              << QList<Event>{notice(800, "报单成功，委托号 1234")}
                                                              << "close" << NC << false << any << "";
    QTest::newRow("Wenhua: no 操作确认, taken showing the order")
        << W << none << QList<Event>{notice(800, "报单成功！卖出 600000 500股")} << "close" << OK << false << any << "";
    QTest::newRow("Wenhua: no 操作确认, an earlier order's acceptance of another amount")
        << W << none << QList<Event>{notice(800, "报单成功！卖出 600000 2600股")} << "close" << NC << false << ""
        << "0:0:0:报单成功！卖出 600000 2600股";
    QTest::newRow("Wenhua: the security labelled 品种")
        << W << none << QList<Event>{wenhua_ok(100, "品种：600000 浦发银行|方向：卖出|价格：10.50|手数：5")} << "confirm" << OK
        << false << "" << "";
    QTest::newRow("Wenhua: no 操作确认, silence") << W << none << QList<Event>{} << "" << NC << false << "" << "";
    QTest::newRow("Wenhua: no price shown") << W << none
                                            << QList<Event>{wenhua_ok(100, "证券代码：600000|委托数量：500股")} << "confirm"
                                            << NC << false << any << "";
    QTest::newRow("Wenhua: a question about something else in the watch")
        << W << none << QList<Event>{wenhua_ok(100, full), question(1500, "是否保存当前版面设置？")} << "confirm no" << OK
        << false << any << "";
    QTest::newRow("Wenhua: a question in English about something else in the watch")
        << W << none << QList<Event>{wenhua_ok(100, full), question(1500, "Do you want to exit the trading client?")}
        << "confirm no" << OK << false << any << "";
    QTest::newRow("Wenhua: a question about the order in the watch")
        << W << none << QList<Event>{wenhua_ok(100, full), question(1500, "是否继续卖出？")} << "confirm no" << NC << false
        << any << "";
    QTest::newRow("Wenhua: a question about looking at the positions first")
        << W << none << QList<Event>{question(100, "委托前是否先查看持仓？")} << "no" << NC << false << any << "";
    QTest::newRow("Wenhua: a question about the order")
        << W << none << QList<Event>{question(100, "600000为风险警示股票，是否继续卖出？")} << "no" << int(BH_DECLINED)
        << false << any << "";
    // a warning in "操作确认" that shows the order and asks to go on is no confirmation of it
    QTest::newRow("Wenhua: a warning showing the order that asks to go on")
        << W << none << QList<Event>{wenhua_ok(100, "600000 浦发银行 委托价 10.50 偏离最新价超过 3%，是否继续？")} << "no"
        << int(BH_DECLINED) << false << any << "";
    // in the watch the user's confirmation put as a question is his to answer
    QTest::newRow("Wenhua: another order's confirmation put as a question in the watch")
        << W << none << QList<Event>{wenhua_ok(100, full), question(300, "确认买入测试股份 1300股？", "操作确认")} << "confirm leave"
        << NC << false << any << QString::fromUtf8("0:0:0:操作确认 确认买入测试股份 1300股？ \\(未处理\\)");
    // one press draws one confirmation: after ours, altered and cancelled, one showing nothing is the user's
    QTest::newRow("Wenhua: our confirmation altered and cancelled, then one showing nothing: the user's, left")
        << W << none << QList<Event>{wenhua_ok(30, "以 10.50 元的价格卖出 600000(浦发银行) 400股"), wenhua_ok(600, "请确认您的委托")}
        << "cancel leave" << CAN << false << any << QString::fromUtf8("0:0:0:操作确认 请确认您的委托 \\(未处理\\)");
    QTest::newRow("TDX: our confirmation altered and cancelled, then one showing nothing: the user's, left")
        << T << none << QList<Event>{confirmation(30, "证券代码：600000|委托价格：10.50|委托数量：400股"), confirmation(600, "请确认")}
        << "cancel leave" << CAN << false << any << any;
    QTest::newRow("TDX: our confirmation altered and cancelled, then one that may be an earlier order's late one: cancelled")
        << T << std::vector<Earlier>{kept_order(5, Order{Side::Sell, "300059", "9.80", "300"}, BH_NO_CONFIRMATION)}
        << QList<Event>{confirmation(30, "证券代码：600000|委托价格：10.50|委托数量：400股"), confirmation(600, "请确认")}
        << "cancel cancel" << CAN << false << any << QString::fromUtf8("5:-12:9:卖出交易确认 请确认");
    QTest::newRow("Wenhua: a confirmation worded as a question")
        << W << none << QList<Event>{wenhua_ok(100, "是否以10.50元卖出600000浦发银行500股？")} << "confirm" << OK << false
        << "" << "";
    // a warning that asks to confirm the order says nothing of whether the client asks
    QTest::newRow("Wenhua: a warning asking to confirm the order, answered no: may be out")
        << W << none << QList<Event>{question(100, "委托价格不在最近成交价附近，确认下单吗", "操作确认")} << "no" << NC << false
        << any << "";
    QTest::newRow("Wenhua: orders are settled at the end of their watch")
        << W << unanswered << QList<Event>{wenhua_ok(100, full), notice(1500, "委托失败", "警告")} << "confirm close"
        << REF << false << any << "";
}

// Words read between orders: words naming an order of ours (its contract number, or its code with
// its side, price or amount) are told for it; words naming none for the first order still
// waiting, always hedged with the next one or with one typed by hand. Only our own late
// confirmation is acted on when the pop-ups are only read.
void TstOrderReading::between_orders_data()
{
    QTest::addColumn<std::vector<Earlier>>("earlier");
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QString>("acted");
    QTest::addColumn<QString>("told");
    const Earlier a = earlier_order(1, "000001", false);
    const Earlier b = earlier_order(2, "600036", false);
    const Earlier placed = kept_order(3, Order{Side::Sell, "159915", "2.350", "2100"}, BH_OK, "730035");
    const std::vector<Earlier> one{a}, two{a, b};
    QTest::newRow("one order waits: perhaps one typed by hand") << one << "委托成功" << false << "" << "1:0:-1:委托成功";
    QTest::newRow("two wait: the first, hedged with the second") << two << "委托成功" << false << "" << "1:0:2:委托成功";
    QTest::newRow("answers of two kinds in one look: each hedged")
        << two << "委托成功|委托失败" << false << "" << "1:0:2:委托成功\n2:-8:-1:委托失败";
    QTest::newRow("the second named by its code and side, then the first's")
        << two << "买入 600036 委托成功|委托失败" << false << "" << "2:0:0:买入 600036 委托成功\n1:-8:-1:委托失败";
    QTest::newRow("the second named by its code and side, apart, its number in brackets")
        << two << "600036 买入 委托已报（854769）" << false << "" << "2:0:0:600036 买入 委托已报（854769）";
    QTest::newRow("the second named by its code and amount in lots")
        << two << "600036 3手 已报" << false << "" << "2:0:0:600036 3手 已报";
    QTest::newRow("a code alone names no order") << two << "600036 委托成功" << false << "" << "2:0:-1:600036 委托成功";
    QTest::newRow("another security's words") << one << "300059 委托成功" << false << "" << "0:0:0:300059 委托成功";
    QTest::newRow("another security in a market prefix")
        << one << "SZ159915 废单：资金不足" << false << "" << "0:0:0:SZ159915 废单：资金不足";
    QTest::newRow("another security in full-width digits")
        << one << "１５９９１５ 委托失败" << false << "" << "0:0:0:１５９９１５ 委托失败";
    QTest::newRow("a void naming a placed order's contract number: its refusal")
        << std::vector<Earlier>{a, placed} << "委托730035状态：废单 原因：股份不足" << false << ""
        << "3:-8:0:委托730035状态：废单 原因：股份不足";
    // counters number from 1 each day: words of another security or side under an order's number are not its
    QTest::newRow("a placed order's number under another security and side: not its")
        << std::vector<Earlier>{placed} << "510050 买入委托已受理，合同号：730035" << false << ""
        << "0:0:0:510050 买入委托已受理，合同号：730035";
    // a settled order's fields may be the user's order too: only its number is its own
    QTest::newRow("a placed order's second words, by its code, side and amount: hedged")
        << std::vector<Earlier>{placed, a} << "sz159915 卖出 2,100股 已申报" << false << ""
        << "3:0:-1:sz159915 卖出 2,100股 已申报";
    QTest::newRow("a placed order's second words by its fields, two later orders of its code settled since")
        << std::vector<Earlier>{placed, kept_order(4, Order{Side::Buy, "159915", "2.410", "800"}, BH_OK, "730036"),
                                kept_order(5, Order{Side::Sell, "159915", "2.390", "500"}, BH_OK, "730037")}
        << "sz159915 卖出 2,100股 已申报" << false << "" << "3:0:-1:sz159915 卖出 2,100股 已申报";
    // a busy day: its number finds it among many orders of its code; by its fields only the last
    // eight settled orders of a code are read
    for (int later : {7, 8, 40}) {
        std::vector<Earlier> day{placed};
        for (int n = 0; n < later; ++n)
            day.push_back(kept_order(10 + n, Order{Side::Buy, "159915", "2.410", QByteArray::number(100 * (n + 1))}, BH_OK,
                                     QByteArray::number(740000 + n).constData()));
        QTest::addRow("a void naming a placed order's number, %d later orders of its code", later)
            << day << "委托730035状态：废单 原因：股份不足" << false << "" << "3:-8:0:委托730035状态：废单 原因：股份不足";
        QTest::addRow("a placed order's second words by its fields, %d later orders of its code settled", later)
            << day << "sz159915 卖出 2,100股 已申报" << false << ""
            << (later < 8 ? "3:0:-1:" : "0:0:0:") + QString::fromUtf8("sz159915 卖出 2,100股 已申报");
    }
    // ... so words by its fields are hedged between it and a later order of the same fields owing one
    QTest::newRow("second words by fields a settled and an owing order share: hedged")
        << std::vector<Earlier>{placed, kept_order(4, placed.order, BH_NOT_CONFIRMED)} << "sz159915 卖出 2,100股 已申报"
        << false << "" << "4:0:3:sz159915 卖出 2,100股 已申报";
    // a number an acceptance told hedged gave a settled order: words of its fields and that number
    // are either's, those of another order's fields with it are not its
    for (const char *code : {"600036", "159915"}) {
        Earlier hedged = kept_order(5, Order{Side::Buy, code, "1.813", "1100"}, BH_OK);
        hedged.maybe_contract = "816919";
        hedged.maybe_with = 2;
        const bool its = hedged.order.code == b.order.code;
        QTest::addRow("a void with the number an acceptance told hedged gave a settled order (%s)", its ? "its fields" : "another's")
            << std::vector<Earlier>{hedged, a, b} << "SH600036 买入委托废单，合同号 816919" << false << ""
            << (its ? "5:-8:2:" : "2:-8:0:") + QString::fromUtf8("SH600036 买入委托废单，合同号 816919");
    }
    // between orders an unknown outcome is the terminal's last word on the order
    QTest::newRow("words still to come end the order's claim")
        << one << "系统繁忙，请稍后查询委托|委托失败" << false << "" << "1:-7:-1:系统繁忙，请稍后查询委托\n0:0:0:委托失败";
    QTest::newRow("sent is not taken") << one << "委托已发送，请稍后查询委托结果" << false << ""
                                       << "1:-7:-1:委托已发送，请稍后查询委托结果";
    QTest::newRow("news on the waiting order's stock") << one << "000001 平安银行：关于召开股东大会的公告" << false << ""
                                                       << "0:0:0:000001 平安银行：关于召开股东大会的公告";
    const Earlier unconfirmed = kept_order(3, Order{Side::Buy, "300059", "9.80", "300"}, BH_NO_CONFIRMATION);
    Earlier past_watch = unconfirmed;
    past_watch.owes = Owes::Nothing;
    const QString shown = "买入交易确认 证券代码：300059 委托价格：9.80 委托数量：300";
    for (bool closing : {false, true}) {
        const char *how = closing ? "closed" : "read";
        // nothing went out only on a terminal known to ask: else the press may have gone unasked, and
        // this be the user's order of our fields
        QTest::addRow("%s: our own late confirmation of an order that got none", how)
            << std::vector<Earlier>{unconfirmed} << "" << closing << "cancel" << "3:-12:-1:" + shown;
        // past the late watch, or after a decline, it can only be the user's order of our fields
        const Earlier declined = kept_order(3, Order{Side::Buy, "300059", "9.80", "300"}, BH_DECLINED);
        for (const auto &[why, e] : {std::pair{"past the watch", past_watch}, std::pair{"declined", declined}})
            QTest::addRow("%s: a confirmation of our fields owed no more (%s)", how, why)
                << std::vector<Earlier>{e} << "" << closing << (closing ? "cancel" : "")
                << (closing ? "0:0:0:" + shown + " 已取消,未下单" : QString());
    }
    // a question about it answered no on a terminal not known to ask: it may be out and owes its
    // answer, but words naming it by its fields alone may be the user's typing it again
    Earlier declined_unknown = kept_order(3, Order{Side::Buy, "000001", "11.88", "100"}, BH_NOT_CONFIRMED);
    declined_unknown.declined = true;
    QTest::newRow("words naming a declined order by its fields: hedged with the user's")
        << std::vector<Earlier>{declined_unknown} << "买入000001委托下达成功！合同序号：523280" << false << ""
        << "3:0:-1:买入000001委托下达成功！合同序号：523280";
    // its press drew none, and an acceptance came: the terminal sends without asking, and a
    // confirmation of our fields is the user's order typed again
    Earlier unasked = unconfirmed;
    unasked.drew_none = true;
    QTest::newRow("read: after an acceptance of an unasked press, a confirmation of its fields is the user's")
        << std::vector<Earlier>{unasked} << "委托已提交，请到当日委托中查询成交|" << false << ""
        << "3:0:-1:委托已提交，请到当日委托中查询成交";
    // ... but not when an order whose confirmation went owes the acceptance first
    Earlier confirmed = a;
    confirmed.sent = true;
    QTest::newRow("read: an acceptance an earlier confirmed order owes first: our own late confirmation is still ours")
        << std::vector<Earlier>{confirmed, unasked} << "委托成功 合同号：1091879|" << false << "cancel"
        << "1:0:3:委托成功 合同号：1091879\n3:-12:-1:" + shown;
    QTest::newRow("read: a confirmation of none of ours stands, untold") << one << "" << false << "" << "";
    QTest::newRow("closed: a confirmation of none of ours, told cancelled")
        << one << "" << true << "cancel" << "0:0:0:" + shown + " 已取消,未下单";
    QTest::newRow("read: a question stands, untold") << one << "?是否保存当前版面设置？" << false << "" << "";
    QTest::newRow("closed: a question, told answered no") << one << "?是否保存当前版面设置？" << true << "no"
                                                          << "0:0:0:是否保存当前版面设置？ (已答否)";
}

void TstOrderReading::between_orders()
{
    QFETCH(std::vector<Earlier>, earlier);
    QFETCH(QString, words);
    QFETCH(bool, closing);
    QFETCH(QString, acted);
    QFETCH(QString, told);
    QStringList acts;
    const Reading r = read_between(earlier, words, closing, &acts);
    QCOMPARE(told_lines(r.told), told);
    if (closing)
        acts.removeAll("close");
    QCOMPARE(acts.join(' '), acted);
}

// A confirmation of our fields while the order's press owes one: on a terminal known to ask it is
// our own, late, and nothing went out; not known, the press may have gone unasked and this be the
// user's order typed again (it teaches nothing of asking); on one that sends unasked it is his.
void TstOrderReading::late_confirmation_by_habit_data()
{
    QTest::addColumn<int>("asks");   // Fact
    QTest::addColumn<QString>("acted");
    QTest::addColumn<QString>("told");
    const QString shown = "买入交易确认 证券代码：300059 委托价格：9.80 委托数量：300";
    QTest::newRow("known to ask") << int(Fact::Yes) << "cancel" << "3:-12:0:" + shown;
    QTest::newRow("not known") << int(Fact::Unknown) << "cancel" << "3:-12:-1:" + shown;
    QTest::newRow("sends without asking") << int(Fact::No) << "" << "";
}

void TstOrderReading::late_confirmation_by_habit()
{
    QFETCH(int, asks);
    QFETCH(QString, acted);
    QFETCH(QString, told);
    Facts facts;
    facts.asks = Fact(asks);
    QStringList acts;
    const Reading r = read_between({kept_order(3, Order{Side::Buy, "300059", "9.80", "300"}, BH_NO_CONFIRMATION)}, "", false,
                                   &acts, facts);
    QCOMPARE(told_lines(r.told), told);
    QCOMPARE(acts.join(' '), acted);
    QCOMPARE(int(r.facts.asks), asks);
}

// Between orders, after a confirmation of the user's went, words naming no order may be his
// answer: with two of ours waiting, he is the likelier other owner (his answer comes at once,
// theirs already waited).
void TstOrderReading::users_answer_between_orders_data()
{
    QTest::addColumn<bool>("hand");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("told");
    QTest::newRow("his confirmation went: the first of ours, or his") << true << "委托成功" << "1:0:-1:委托成功";
    QTest::newRow("none of his went: the first of ours, or the second") << false << "委托成功" << "1:0:2:委托成功";
    QTest::newRow("a confirmation of his stands: his order is not out, the first of ours, or the second")
        << true << "|委托成功" << "1:0:2:委托成功";
    QTest::newRow("his answer taken: the next words are ours, the first or the second")
        << true << "委托失败|委托成功" << "1:-8:-1:委托失败\n1:0:2:委托成功";
}

void TstOrderReading::users_answer_between_orders()
{
    QFETCH(bool, hand);
    QFETCH(QString, words);
    QFETCH(QString, told);
    Facts facts;
    facts.hand_owes = hand;
    QStringList acts;
    const std::vector<Earlier> two{earlier_order(1, "000001", false), earlier_order(2, "600036", false)};
    QCOMPARE(told_lines(read_between(two, words, false, &acts, facts).told), told);
}

// The day's orders after words between orders: an order named or answered stops waiting, our own
// late confirmation is due no more, and an acceptance naming an order gives it its number.
void TstOrderReading::orders_kept()
{
    std::vector<Earlier> kept{earlier_order(1, "000001", false), earlier_order(2, "600036", true)};
    QStringList acts;
    const Reading r = read_between(kept, "买入 600036 委托已受理，合同号 5120|系统繁忙，请稍后查询", false, &acts);
    QCOMPARE(r.kept.size(), size_t(2));
    QVERIFY(r.kept[0].owes == Owes::Nothing);   // words of an unknown outcome were its answer
    QVERIFY(r.kept[1].owes == Owes::Nothing);   // taken: no confirmation of it can come
    QCOMPARE(r.kept[1].contract, QStringLiteral("5120"));
    const Reading again = read_between(r.kept, "合同5120 已报交易所", false, &acts);
    QCOMPARE(told_lines(again.told), QString::fromUtf8("2:0:0:合同5120 已报交易所"));
    // taken with no number, claimed by an order owing its confirmation: a later void under a number
    // is perhaps its
    const std::vector<Earlier> late{kept_order(3, Order{Side::Sell, "600000", "21.83", "200"}, BH_NO_CONFIRMATION),
                                    earlier_order(4, "159915", false)};
    const Reading taken = read_between(late, "委托已提交，若未成交可在当日委托中撤单，否则请等待成交回报", false, &acts);
    QVERIFY(taken.kept[0].unsure);
    // a late confirmation of a press that drew none, its price rounded: only one showing the order as
    // typed is cancelled as ours, and either may be the user's of the same fields: asking not learnt
    Earlier drew_none = kept_order(5, Order{Side::Buy, "300059", "9.804", "300"}, BH_NO_CONFIRMATION);
    drew_none.drew_none = true;
    const Reading asked = read_between({drew_none}, "", false, &acts);
    QVERIFY(asked.facts.asks == Fact::Unknown);
    QVERIFY(asked.kept[0].owes == Owes::Confirmation);
    // an acceptance says the terminal sends unasked only when it may be that press's
    Earlier silent = kept_order(6, Order{Side::Buy, "300059", "9.80", "300"}, BH_NOT_CONFIRMED);
    silent.drew_none = true;
    QVERIFY(read_between({silent}, "600519.SH 委托成功", false, &acts).facts.asks == Fact::Unknown);
    QVERIFY(read_between({silent}, "委托成功", false, &acts).facts.asks == Fact::No);
    // ... and between orders not when its question was answered no: the user trades meanwhile
    Earlier declined = silent;
    declined.declined = true;
    QVERIFY(read_between({declined}, "委托成功", false, &acts).facts.asks == Fact::Unknown);
    QCOMPARE(told_lines(read_between(taken.kept, "合同号 2985467 被交易所退回（废单）", false, &acts).told),
             QString::fromUtf8("4:-8:3:合同号 2985467 被交易所退回（废单）"));
    // taken with no confirmation, an order awaits none: a later one of its fields says nothing of the terminal
    const Outcome unasked = play(Path::Tdx, {}, {notice(100, "委托成功，证券代码：600000，委托价格：10.50，委托数量：500")});
    QVERIFY(!unasked.reading.kept.back().drew_none);
    // a question answered no, then words that may be its acceptance: it may be out, not declined
    const Outcome went = play(Path::Tdx, {}, {question(30, "您委托的价格已超过涨幅5%，是否继续？"), notice(60, "委托已提交")});
    QVERIFY(!went.reading.kept.back().declined);
}

// After an acceptance in the order's step, a second one's number may be another order's (the
// user's, typed meanwhile): later words naming it are told hedged.
void TstOrderReading::second_acceptance_number()
{
    const Outcome out = play(Path::Tdx, {}, {notice(300, "报单成功"), notice(900, "委托成功，合同号：897640")});
    const Earlier &placed = out.reading.kept.back();
    QVERIFY(placed.contract.isEmpty());
    QCOMPARE(placed.maybe_contract, QStringLiteral("897640"));
    QStringList acts;
    QCOMPARE(told_lines(read_between(out.reading.kept, "已报，申请编号 897640", false, &acts).told),
             QString::fromUtf8("9:0:-1:已报，申请编号 897640"));
    // an acceptance before our confirmation, or after one showing another order, was no answer of
    // ours: its number is not the order's
    const Outcome confirmed = play(Path::Tdx, {}, {notice(10, "委托成功，合同号 55"), readable(20), notice(60, "委托成功，合同号 56")});
    QCOMPARE(confirmed.reading.kept.back().maybe_contract, QStringLiteral("56"));
    const Outcome other = play(Path::Tdx, {}, {confirmation(20, "证券代码：600000|委托价格：10.60|委托数量：500股"),
                                               notice(60, "委托成功，合同号 77，卖出600000 500股")});
    QCOMPARE(other.acts, (QStringList{"cancel", "close"}));
    QVERIFY(other.reading.kept.back().contract.isEmpty());
    // two acceptances after our confirmation, the second under another number or none: the first
    // decides, but either may be the user's order's, so words naming the first number are hedged with his
    for (const char *second : {"委托成功，合同号 881", "委托已受理"}) {
        const Outcome two = play(Path::Tdx, {}, {readable(20), notice(60, "委托成功，合同号 880"), notice(60, second)});
        QCOMPARE(two.reading.result, int(BH_OK));
        QCOMPARE(told_lines(read_between(two.reading.kept, "合同号 880 废单", false, &acts).told),
                 QString::fromUtf8("9:-8:-1:合同号 880 废单"));
    }
    // our own second words, naming our number, leave it ours
    const Outcome again = play(Path::Tdx, {}, {readable(20), notice(60, "委托成功，合同号 880"), notice(60, "合同号 880 已报")});
    QCOMPARE(again.reading.kept.back().contract, QStringLiteral("880"));
}

// A six-digit amount is the order's amount, not a security.
void TstOrderReading::six_digit_amount()
{
    const Order order{Side::Buy, "510050", "2.820", "100000"};
    std::vector<Seen> seen(2);
    seen[0].popup = {QString::fromUtf8("买入交易确认"), {QString::fromUtf8("您确定以2.820元买入510050(上证50ETF) 100000吗？")},
                     {QString::fromUtf8("确认")}};
    seen[0].act = Act::Confirm;
    seen[1].popup = {QString::fromUtf8("提示"), {QString::fromUtf8("委托已提交，委托数量:100000")}, {}};
    seen[1].at_ms = 50;
    seen[1].act = Act::Close;
    const Earlier placing = kept_order(1, order, 0);
    const std::vector<Earlier> none;
    QCOMPARE(decide(Path::Tdx, &placing, none, seen, 60).result, int(BH_OK));
}

// Lots rounded down beside the shares say nothing against them; lots alone are what goes out.
void TstOrderReading::lots_beside_shares()
{
    const Order order{Side::Sell, "600036", "23.58", "2150"};
    const auto shown = [&order](const char *text) { return read_confirmation({QString::fromUtf8(text)}, order); };
    QCOMPARE(shown("确认以23.58元卖出 600036 2150股（21手）？"), Shown::ThisOrder);
    QCOMPARE(shown("确认以23.58元卖出 600036 21手？"), Shown::Another);
    QCOMPARE(shown("确认以23.58元卖出 600036 2150股（22手）？"), Shown::Another);
}

// A confirmation taken as a press's must show something of its order: its code, its price or
// amount, or those rounded to a tick or a lot as the terminal would send them.
void TstOrderReading::confirmations_sharing_a_field()
{
    const Order order{Side::Sell, "600036", "23.576", "2150"};
    const auto shares = [&order](const char *text) { return shows_any_of(QString::fromUtf8(text).split('|'), order); };
    QVERIFY(shares("证券代码：600036|委托价格：8.29|委托数量：1600股"));
    QVERIFY(shares("操作类别：卖出|委托价格：23.58"));
    QVERIFY(shares("操作类别：卖出|委托价格：23.576|委托数量：2100"));
    QVERIFY(shares("确认以 23.60 元卖出 2150 股？"));
    QVERIFY(!shares("买卖方向：卖出|委托价格：8.29|委托数量：1600股"));
    QVERIFY(!shares("操作类别：卖出|委托价格：23.60|委托数量：2000"));
}

// Confirmations of the sell order as terminals lay them out ('|' between lines): another side,
// price, amount or price type anywhere cancels; labels and values that are no field of the order
// (a limit, a worth, a fee) say nothing.
void TstOrderReading::confirmations_laid_out_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Shown>("shown");
    const Shown THIS = Shown::ThisOrder, OTHER = Shown::Another;
    const auto row = [](const char *name, const char *text, Shown shown) {
        QTest::newRow(name) << QString::fromUtf8(text) << shown;
    };
    row("another side behind a colon", "请确认：买入  SH600000  浦江银行  10.50元  500股", OTHER);
    row("price x amount", "确认卖出?|600000 浦江银行|10.50 x 500股|金额约 5250.00 元", THIS);
    row("another price x amount", "确认卖出?|600000 浦江银行|1.05 x 500股|金额约 525.00 元", OTHER);
    row("labels joined by a slash", "限价卖出确认|代码/名称：600000/浦江银行|价格/数量：10.50/500", THIS);
    row("labels joined by a slash, another amount", "限价卖出确认|代码/名称：600000/浦江银行|价格/数量：10.50/5000", OTHER);
    row("labels with '=', a market price type", "[卖出]|证券代码=600000|证券名称=浦江银行|委托价格=--|委托数量=500|委托方式=即时成交剩余撤销",
        OTHER);
    row("a market price type beside the side", "请核对委托信息|交易类别：市价委托 卖出|证券：浦江银行 600000|价格：10.500|数量：500 股",
        OTHER);
    row("a market price type under a label of its own",
        "买卖标志：卖出|证券代码：600000|委托价格：10.5|委托数量：500股|委托属性：最优五档即时成交剩余转限价", OTHER);
    row("price limits beside the order",
        "证券代码 600000|证券名称 浦江银行|委托类别 卖出|委托价格 10.50|委托数量 500|涨停价格 11.55|跌停价格 9.45", THIS);
    row("a worth in spaced columns", "确认委托信息|代码        600000|方向        卖出|价格        10.50|数量        500|金额        5250.00",
        THIS);
    row("a fee", "卖出确认|浦江银行(SH600000)|委托价格 10.50 元|委托数量 500 股 (5手)|手续费预估 5.00", THIS);
    row("lots with the shares beside", "您是否确认卖出以下股票：|证券代码：600000|委托价格：10.50元|委托数量：5手（500股）", THIS);
    row("the order under a label of its own", "Confirm order: 卖出 600000 500 @ 10.50 ? (Y/N)", THIS);
    row("under a label of its own, a time and what is available beside",
        "品种：600000|方向：卖出|价格：10.50|数量：500|时间：10:05:12|可卖：5000", THIS);
    row("the order's amount only beside what is available", "证券代码：600000|委托价格：10.50|可用数量：500股", Shown::Partial);
    row("lots with other shares beside", "您是否确认卖出以下股票：|证券代码：600000|委托价格：10.50元|委托数量：5手（600股）", OTHER);
    // labelled fields in one sentence: a value ends with its clause, not at a separator between digits
    row("labelled fields in a sentence", "证券代码：600000，委托价格：10.50，委托数量：500股，确认吗？", THIS);
    row("labelled fields in a sentence, ASCII", "卖出 证券代码:600000,委托价格:10.50,委托数量:500,确认卖出?", THIS);
    row("labelled fields in a sentence, another amount with a separator", "证券代码:600000,委托价格:10.50,委托数量:1,500,确认卖出?", OTHER);
}

void TstOrderReading::confirmations_laid_out()
{
    QFETCH(QString, text);
    QFETCH(Shown, shown);
    QCOMPARE(read_confirmation(text.split('|'), kOrder), shown);
}

void TstOrderReading::sequences()
{
    QFETCH(Path, path);
    QFETCH(std::vector<Earlier>, earlier);
    QFETCH(QList<Event>, events);
    QFETCH(QString, acts);
    QFETCH(int, result);
    QFETCH(bool, open);
    QFETCH(QString, notice);
    QFETCH(QString, told);
    // the nothing-sent codes are read on a terminal known to ask; unknown_habits() has the others
    Facts facts;
    facts.asks = result == BH_DECLINED || result == BH_CANCELLED ? Fact::Yes : Fact::Unknown;
    const Outcome out = play(path, earlier, events, facts);
    QCOMPARE(out.acts.join(' '), acts);
    QCOMPARE(out.reading.result, result);
    QCOMPARE(out.reading.kept.back().owes != Owes::Nothing, open);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(notice)).match(out.reading.notice).hasMatch(),
             qPrintable(out.reading.notice));
    const QString lines = told_lines(out.reading.told);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(told)).match(lines).hasMatch(), qPrintable(lines));
}

// What the terminal showed of its habits with our own orders decides what a step's pop-ups can
// mean: nothing-sent codes only on a terminal known to ask, and on one that sends without asking
// a confirmation is the user's and the first answer after the press the order's own.
void TstOrderReading::habits_data()
{
    QTest::addColumn<int>("asks");   // Fact
    QTest::addColumn<QList<Event>>("events");
    QTest::addColumn<QString>("acts");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("learnt");   // what it asks after the step
    const int U = int(Fact::Unknown), Y = int(Fact::Yes), N = int(Fact::No);
    const Event asked = question(30, "您委托的价格已超过涨幅5%，是否继续？");
    const Event other = confirmation(30, "证券代码：600036|委托价格：9.80|委托数量：300");
    const Event taken = notice(100, "委托成功，证券代码：600000，委托价格：10.50，委托数量：500");
    QTest::newRow("a question answered no, asking not known: may be out") << U << QList<Event>{asked} << "no" << int(BH_NOT_CONFIRMED) << U;
    QTest::newRow("a question answered no on a terminal that asks") << Y << QList<Event>{asked} << "no" << int(BH_DECLINED) << Y;
    QTest::newRow("another order's confirmation, asking not known: may be out")
        << U << QList<Event>{other} << "cancel" << int(BH_NOT_CONFIRMED) << U;
    QTest::newRow("a confirmation of none of our code, price and amount, asking not known: may be the user's, ours out")
        << U << QList<Event>{confirmation(30, "买卖方向：卖出|委托价格：8.29|委托数量：1600股")} << "cancel" << int(BH_NOT_CONFIRMED) << U;
    QTest::newRow("another order's confirmation on a terminal that asks") << Y << QList<Event>{other} << "cancel" << int(BH_CANCELLED) << Y;
    QTest::newRow("our price and amount under another code, asking not known: our press's, it asks")
        << U << QList<Event>{confirmation(30, "证券代码：600036|委托价格：10.50|委托数量：500")} << "cancel" << int(BH_CANCELLED) << Y;
    QTest::newRow("sends without asking: a confirmation is the user's, left; the answer decides")
        << N << QList<Event>{other, taken} << "leave close" << int(BH_OK) << N;
    // the user's order is out only once his confirmation went
    Event his = other;
    his.gone = 60;
    const Event refused = notice(100, "委托失败：可用资金不足");
    QTest::newRow("sends without asking: an answer while the user's confirmation stands is ours")
        << N << QList<Event>{other, refused} << "leave close" << int(BH_REFUSED) << N;
    QTest::newRow("sends without asking: an answer after the user's confirmation went is either's")
        << N << QList<Event>{his, refused} << "leave close" << int(BH_NOT_CONFIRMED) << N;
    QTest::newRow("sends without asking: a confirmation of our very order after words that it went is cancelled")
        << N << QList<Event>{notice(100, "委托已发出，尚未收到柜台回报"), readable(300)} << "close cancel" << int(BH_NOT_CONFIRMED) << N;
    // ... but before any words of its step it is our press's: the terminal asks again
    QTest::newRow("learnt to send without asking, our very order's confirmation first: it asks again")
        << N << QList<Event>{readable(30), taken} << "confirm close" << int(BH_OK) << Y;
    QTest::newRow("learnt to send without asking, a confirmation of only some of our fields first: perhaps the user's, left")
        << N << QList<Event>{confirmation(30, "证券代码：600000|委托数量：500"), taken} << "leave close" << int(BH_OK) << N;
    QTest::newRow("an acceptance and no confirmation through its wait: sends without asking")
        << U << QList<Event>{taken} << "close" << int(BH_OK) << N;
    // two answers of either kind in its step: one of them is another's (the user's, typed meanwhile)
    QTest::newRow("an acceptance, then a refusal, no confirmation: either may be another's")
        << U << QList<Event>{notice(300, "下单成功，委托编号 2162780"), notice(1600, "委托价格超出涨跌幅限制")} << "close close"
        << int(BH_NOT_CONFIRMED) << N;
    QTest::newRow("after an acceptance a confirmation of none of our fields is the user's: never confirmed")
        << U << QList<Event>{taken, confirmation(300, "买入确认 测试股份")} << "close leave" << int(BH_OK) << N;
    QTest::newRow("after words saying it was sent, another order's confirmation is the user's: left; sends without asking")
        << U << QList<Event>{notice(100, "The order has been sent to the exchange. Reference No.: 1890122"), other}
        << "close leave" << int(BH_NOT_CONFIRMED) << N;
    // ... so is one showing none of our fields after a question about our order answered no
    Event later = other;
    later.at_ms = 300;
    QTest::newRow("a question declined, asking not known: another order's confirmation after it is the user's, left")
        << U << QList<Event>{asked, later} << "no leave" << int(BH_NOT_CONFIRMED) << U;
    // ... but one showing our code and amount at another price is ours, the words an earlier order's
    QTest::newRow("after words saying an order went, a confirmation of our code at the market price: cancelled")
        << U << QList<Event>{notice(100, "未收到委托应答，请刷新委托列表核实"), confirmation(300, "证券代码：600000|委托价格：市价|委托数量：500")}
        << "close cancel" << int(BH_NOT_CONFIRMED) << Y;
    QTest::newRow("words sent and no confirmation through its wait: sends without asking")
        << U << QList<Event>{notice(100, "委托已发出，尚未收到柜台回报")} << "close" << int(BH_NOT_CONFIRMED) << N;
    QTest::newRow("words both taking and refusing it, no confirmation: asking still not known")
        << U << QList<Event>{notice(100, "委托已提交(1)，申报失败")} << "close" << int(BH_NOT_CONFIRMED) << U;
    QTest::newRow("on a terminal that asks an acceptance before the confirmation is not its answer")
        << Y << QList<Event>{taken, readable(200), notice(300, "委托已提交，合同号 7")} << "close confirm close" << int(BH_OK) << Y;
    QTest::newRow("on a terminal that asks an acceptance after another order's confirmation is no answer of ours")
        << Y << QList<Event>{confirmation(30, "证券代码：600000|报价方式：对手方最优价格|委托价格：10.50|委托数量：500"),
                             notice(1300, "交易所已接收委托，申报编号=2327141")}
        << "cancel close" << int(BH_CANCELLED) << Y;
    // ... but one that no order of ours owes, before any confirmation: the terminal may have stopped asking
    QTest::newRow("on a terminal that asks an acceptance no order owes, then another order's confirmation: ours may be out")
        << Y << QList<Event>{notice(30, "交易所已接收委托，申报编号=2327141"),
                             confirmation(1300, "证券代码：600000|报价方式：对手方最优价格|委托价格：10.50|委托数量：500")}
        << "close cancel" << int(BH_NOT_CONFIRMED) << Y;
    QTest::newRow("an acceptance put as a question decides, then is answered no")
        << Y << QList<Event>{readable(20), question(60, "卖出委托已提交成功，合同号：20451。是否继续下单？")} << "confirm no"
        << int(BH_OK) << Y;
    QTest::newRow("a question declined, then words that may be its acceptance: may be out")
        << Y << QList<Event>{asked, notice(30, "委托已提交，证券代码：600000，委托数量：500")} << "no close" << int(BH_NOT_CONFIRMED) << Y;
    // the Wenhua client confirms in a question: learnt to send unasked, a bare one showing nothing of
    // our order is the user's; a warning about ours is answered no
    QTest::newRow("Wenhua: learnt to send without asking, a bare confirming question is the user's, left")
        << N << QList<Event>{question(30, "确认提交该笔委托吗？", "操作确认")} << "leave" << int(BH_NOT_CONFIRMED) << N;
    QTest::newRow("Wenhua: learnt to send without asking, a warning about the order is answered no")
        << N << QList<Event>{question(30, "委托价格不在最近成交价附近，确认下单吗", "操作确认")} << "no" << int(BH_NOT_CONFIRMED) << N;
}

void TstOrderReading::habits()
{
    QFETCH(int, asks);
    QFETCH(QList<Event>, events);
    QFETCH(QString, acts);
    QFETCH(int, result);
    QFETCH(int, learnt);
    Facts facts;
    facts.asks = Fact(asks);
    const bool wenhua = QByteArray(QTest::currentDataTag()).startsWith("Wenhua:");
    const Outcome out = play(wenhua ? Path::Wenhua : Path::Tdx, {}, events, facts);
    QCOMPARE(out.acts.join(' '), acts);
    QCOMPARE(out.reading.result, result);
    QCOMPARE(int(out.reading.facts.asks), learnt);
}

QTEST_GUILESS_MAIN(TstOrderReading)
#include "tst_order_reading.moc"
