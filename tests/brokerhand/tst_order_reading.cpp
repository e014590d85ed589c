// The reading of an order's pop-ups, from recorded sequences: what the terminal showed after the
// press (when, and in which words), the earlier orders that got no answer of their own, and
// what the driver must do with each pop-up and report at the end.
#include "order_reading.h"

#include <QtTest>

namespace {

struct Event {
    qint64 at_ms;
    QString caption;
    QStringList lines;
    QStringList buttons;
    bool stays = false;   // a confirmation that does not close once confirmed
};

const Order kOrder{Side::Sell, "600000", "10.50", "500"};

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
    case Act::Yes: return "yes";
    case Act::No: return "no";
    case Act::Close: return "close";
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
Outcome play(Path path, const std::vector<Earlier> &earlier, const QList<Event> &events)
{
    Outcome out;
    std::vector<Seen> seen;
    const auto settle = [&](qint64 now) {
        for (;;) {
            out.reading = read_call(path, kOrder, earlier, seen, now);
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

Earlier earlier_order(int id, const char *code, qint64 pressed_ms, bool confirmation_shown)
{
    return {id, Order{Side::Buy, code, "9.80", "300"}, pressed_ms, confirmation_shown};
}

} // namespace

Q_DECLARE_METATYPE(QList<Event>)
Q_DECLARE_METATYPE(std::vector<Earlier>)
Q_DECLARE_METATYPE(Path)

class TstOrderReading : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void six_digit_amount();
};

void TstOrderReading::sequences_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<std::vector<Earlier>>("earlier");
    QTest::addColumn<QList<Event>>("events");
    QTest::addColumn<QString>("acts");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("notice");   // a pattern of Get_LastNotice
    QTest::addColumn<QString>("lines");    // a pattern of Get_EarlierNotice

    const Path T = Path::Tdx, W = Path::Wenhua;
    const std::vector<Earlier> none;
    const int OK = BH_OK, NC = BH_NOT_CONFIRMED, REF = BH_REFUSED, CAN = BH_CANCELLED;
    const QString any = "[\\s\\S]*";

    QTest::newRow("TDX: confirmed, taken") << T << none << QList<Event>{readable(20), notice(60, "委托已提交，合同号 7")}
                                           << "confirm close" << OK << "委托已提交，合同号 7" << "";
    // pop-ups that do not answer the order are told and decide nothing, after the click too
    QTest::newRow("TDX: a question about something else after the click")
        << T << none
        << QList<Event>{readable(20), question(30, "检测到新版本，是否立即升级？"), notice(60, "委托已提交，合同号 7")}
        << "confirm no close" << OK << "委托已提交，合同号 7 / 检测到新版本，是否立即升级？" << "";
    QTest::newRow("TDX: a failure of other business after the click")
        << T << none << QList<Event>{readable(20), notice(30, "板块数据下载失败"), notice(60, "委托成功,合同号 7")}
        << "confirm close close" << OK << "委托成功,合同号 7 / 板块数据下载失败" << "";
    QTest::newRow("TDX: a funds reminder after the click, no notice")
        << T << none << QList<Event>{readable(20), notice(30, "您的账户可用资金已不足总资产的10%，请注意风险")}
        << "confirm close" << NC << "您的账户可用资金已不足总资产的10%，请注意风险" << "";
    QTest::newRow("TDX: a funds reminder before the confirmation")
        << T << none
        << QList<Event>{notice(5, "您的账户可用资金已不足总资产的10%，请注意风险"), readable(20),
                        notice(60, "委托已提交，合同号 7")}
        << "close confirm close" << OK << any << "";
    // negated or voided acceptances
    for (const char *text : {"委托未提交成功", "委托已被柜台退回，合同号 1", "委托已作废，委托编号 1"})
        QTest::addRow("TDX: %s", text) << T << none << QList<Event>{readable(20), notice(60, text)} << "confirm close"
                                       << REF << QString::fromUtf8(text) << "";
    // plain acceptances with advice, in other forms, with six-digit amounts and times
    for (const char *text :
         {"委托已提交，请到当日委托中查询成交", "委托已成功提交，请查询委托状态", "委托已受理",
          "卖出600000委托下达成功！合同序号：N", "您的卖出委托600000已提交，合同号为12，请在当日委托中查询成交情况。",
          "委托已提交，委托数量:500，委托时间 100512"})
        QTest::addRow("TDX: %s", text) << T << none << QList<Event>{readable(20), notice(60, text)} << "confirm close"
                                       << OK << QString::fromUtf8(text) << "";
    // another security, beside a comma or with its exchange: not this order's answer
    for (const char *text : {"000001,委托已提交", "000001.SZ 委托已提交"})
        QTest::addRow("TDX: %s", text) << T << none << QList<Event>{readable(20), notice(60, text)} << "confirm close"
                                       << NC << "" << ":" + QString::fromUtf8(text);
    QTest::newRow("TDX: no confirmation, nothing sent") << T << none << QList<Event>{} << "" << int(BH_TDX_NOT_SENT)
                                                        << "" << "";
    // the TDX terminal asks before it sends: an acceptance before the confirmation is not this
    // order's, but one that did not ask may have sent it
    QTest::newRow("TDX: an acceptance before the confirmation")
        << T << none << QList<Event>{notice(10, "委托已受理"), readable(20), notice(60, "委托成功")}
        << "close confirm close" << OK << "委托成功 / 委托已受理" << "";
    QTest::newRow("TDX: an acceptance and no confirmation") << T << none << QList<Event>{notice(10, "委托已受理")}
                                                            << "close" << NC << "委托已受理" << "";
    QTest::newRow("TDX: refused at the press") << T << none << QList<Event>{notice(30, "证券代码不存在")} << "close"
                                               << REF << "证券代码不存在" << "";
    QTest::newRow("TDX: confirmed, silence") << T << none << QList<Event>{readable(20)} << "confirm" << NC << "" << "";
    QTest::newRow("TDX: a confirmation that stays after its click")
        << T << none << QList<Event>{[] { Event e = readable(20); e.stays = true; return e; }()} << "confirm cancel"
        << NC << "卖出交易确认 .* 确认后未关闭,已取消" << "";
    // confirmations: read as sentences too, another value cancelled, no field confirmed but unsure
    QTest::newRow("TDX: a sentence confirmation, taken")
        << T << none
        << QList<Event>{confirmation(20, "以 10.50 元的价格卖出 600000(浦发银行) 500 股"), notice(60, "委托成功")}
        << "confirm close" << OK << "委托成功" << "";
    QTest::newRow("TDX: a sentence showing lots") << T << none
                                                  << QList<Event>{confirmation(20, "确认卖出 600000 500股（5手）？"),
                                                                  notice(60, "委托成功")}
                                                  << "confirm close" << OK << any << "";
    QTest::newRow("TDX: a sentence showing another amount")
        << T << none << QList<Event>{confirmation(20, "确认卖出 600000 5000股？")} << "cancel" << CAN
        << "卖出交易确认 确认卖出 600000 5000股？ 与委托不符,已取消" << "";
    QTest::newRow("TDX: a sentence showing another price, no unit")
        << T << none << QList<Event>{confirmation(20, "确认以10.05卖出600000共500股？")} << "cancel" << CAN << any
        << "";
    QTest::newRow("TDX: no field shown") << T << none
                                         << QList<Event>{confirmation(20, "确认下此委托吗？"), notice(60, "委托成功")}
                                         << "confirm close" << NC << "委托成功 / 卖出交易确认 确认下此委托吗？ \\(未能读出委托内容\\)"
                                         << "";
    QTest::newRow("TDX: the buy side's confirmation while selling")
        << T << none
        << QList<Event>{confirmation(20, "证券代码：600000|委托数量：500", "买入交易确认"), readable(40),
                        notice(60, "委托成功")}
        << "cancel confirm close" << OK << "委托成功" << ":买入交易确认 .*已取消";
    // questions about the order before its confirmation: yes, at most three
    QTest::newRow("TDX: a question about the order") << T << none
                                                     << QList<Event>{question(10, "该股票为风险警示股票，是否继续卖出？"),
                                                                     readable(900), notice(950, "委托成功")}
                                                     << "yes confirm close" << OK << any << "";
    QTest::newRow("TDX: a question about the order without a yes")
        << T << none
        << QList<Event>{{10, QString::fromUtf8("提示"), {QString::fromUtf8("委托价格偏离最新价5%，是否继续？")},
                         {QString::fromUtf8("否")}}}
        << "no" << int(BH_DECLINED) << any << "";
    QTest::newRow("TDX: four questions about the order")
        << T << none
        << QList<Event>{question(10, "是否继续卖出？"), question(20, "是否继续卖出？"), question(30, "是否继续卖出？"),
                        question(40, "是否继续卖出？")}
        << "yes yes yes no" << int(BH_DECLINED) << any << "";
    // the Wenhua client: questions in "操作确认", refusals in "警告", a watch after "确定"
    QTest::newRow("Wenhua: a question naming the code, then the confirmation")
        << W << none
        << QList<Event>{wenhua_ok(100, "600000为风险警示股票，是否继续卖出？"),
                        wenhua_ok(400, "证券代码：600000|委托价格：10.50|委托数量：500股")}
        << "yes confirm" << OK << any << "";
    QTest::newRow("Wenhua: a question about other business") << W << none
                                                             << QList<Event>{wenhua_ok(100, "今日有新股可申购，是否进入申购界面？"),
                                                                             wenhua_ok(400, "证券代码：600000|委托价格：10.50|委托数量：500股")}
                                                             << "no confirm" << OK << any << "";
    QTest::newRow("Wenhua: a refusal naming an announcement")
        << W << none
        << QList<Event>{wenhua_ok(100, "证券代码：600000|委托价格：10.50|委托数量：500股"),
                        notice(1500, "该股票因重大事项公告停牌", "警告")}
        << "confirm close" << REF << "该股票因重大事项公告停牌" << "";
    QTest::newRow("Wenhua: a reminder in the watch") << W << none
                                                     << QList<Event>{wenhua_ok(100, "证券代码：600000|委托价格：10.50|委托数量：500股"),
                                                                     notice(1500, "请注意：该证券为风险警示证券", "警告")}
                                                     << "confirm close" << OK << any << "";
    QTest::newRow("Wenhua: words no one knows in the watch")
        << W << none
        << QList<Event>{wenhua_ok(100, "证券代码：600000|委托价格：10.50|委托数量：500股"),
                        notice(1500, "柜台返回代码E1027", "警告")}
        << "confirm close" << NC << any << "";
    QTest::newRow("Wenhua: a second confirmation of the order") << W << none
                                                                << QList<Event>{wenhua_ok(100, "证券代码：600000|委托价格：10.50|委托数量：500股"),
                                                                                wenhua_ok(300, "证券代码：600000|委托价格：10.50|委托数量：500股")}
                                                                << "confirm cancel" << NC << any << "";

    // earlier orders: only one with no answer of its own, within 30 s of its press, may claim
    const std::vector<Earlier> unconfirmed{earlier_order(1, "000001", -3000, false)};
    const std::vector<Earlier> confirmed{earlier_order(1, "000001", -3000, true)};
    const std::vector<Earlier> old{earlier_order(1, "000001", -31000, true)};
    QTest::newRow("an earlier order's late sentence confirmation, no code")
        << W << unconfirmed
        << QList<Event>{wenhua_ok(100, "确认买入？"), wenhua_ok(400, "证券代码：600000|委托价格：10.50|委托数量：500股")}
        << "cancel confirm" << OK << any
        << "000001 买入 9.80 300:操作确认 确认买入？ 已取消 \\(或为后一委托 600000 卖出 10.50 500 的答复\\)";
    QTest::newRow("an earlier order's late confirmation showing it")
        << T << unconfirmed
        << QList<Event>{confirmation(20, "证券代码：000001|委托价格：9.80|委托数量：300股", "卖出交易确认"), readable(40),
                        notice(60, "委托成功")}
        << "cancel confirm close" << OK << "委托成功" << "000001 买入 9.80 300:卖出交易确认 .*已取消";
    QTest::newRow("a confirmation naming the code is never an earlier order's")
        << T << unconfirmed << QList<Event>{confirmation(20, "确认卖出600000？"), notice(60, "委托成功")}
        << "confirm close" << OK << any << "";
    QTest::newRow("an earlier TDX order that never showed a confirmation draws no acceptance")
        << T << unconfirmed << QList<Event>{readable(20), notice(60, "委托已提交")} << "confirm close" << OK << any << "";
    QTest::newRow("an earlier order's refusal or this order's")
        << T << unconfirmed << QList<Event>{readable(20), notice(60, "委托失败")} << "confirm close" << NC
        << "委托失败 \\(或为前一委托 000001 买入 9.80 300 的答复\\)" << "000001 买入 9.80 300:委托失败 \\(或为后一委托.*";
    QTest::newRow("an answer either's settles neither") << T << confirmed
                                                        << QList<Event>{readable(20), notice(60, "委托已提交"),
                                                                        notice(60, "委托成功")}
                                                        << "confirm close close" << NC
                                                        << "委托已提交 / 委托成功 \\(或为前一委托 000001 买入 9.80 300 的答复\\)"
                                                        << any;
    QTest::newRow("an earlier order's own security") << T << confirmed
                                                     << QList<Event>{readable(20), notice(40, "000001 委托失败"),
                                                                     notice(60, "委托成功")}
                                                     << "confirm close close" << OK << "委托成功"
                                                     << "000001 买入 9.80 300 被拒绝:000001 委托失败";
    QTest::newRow("an order pressed over 30 s before claims nothing")
        << T << old << QList<Event>{readable(20), notice(60, "委托成功")} << "confirm close" << OK << "委托成功" << "";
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
    QCOMPARE(read_call(Path::Tdx, order, {}, seen, 60).result, int(BH_OK));
}

void TstOrderReading::sequences()
{
    QFETCH(Path, path);
    QFETCH(std::vector<Earlier>, earlier);
    QFETCH(QList<Event>, events);
    QFETCH(QString, acts);
    QFETCH(int, result);
    QFETCH(QString, notice);
    QFETCH(QString, lines);
    const Outcome out = play(path, earlier, events);
    QCOMPARE(out.acts.join(' '), acts);
    QCOMPARE(out.reading.result, result);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(notice)).match(out.reading.notice).hasMatch(),
             qPrintable(out.reading.notice));
    const QString told = out.reading.lines.join('\n');
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(lines)).match(told).hasMatch(), qPrintable(told));
}

QTEST_GUILESS_MAIN(TstOrderReading)
#include "tst_order_reading.moc"
