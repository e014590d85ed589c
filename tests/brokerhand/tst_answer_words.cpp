// The words of a terminal's answers read as evidence: what they say of an order, the contract
// numbers they label, the side they give, money that is no price, and button captions as named.
#include "answer_words.h"
#include "confirmation.h"

#include <QtTest>

// Qt Test stores the row values by their meta type, so both enums must be declared before
// addColumn and QFETCH can use them. The macro has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(Said)
Q_DECLARE_METATYPE(About)

namespace {

// The two orders differ in their side alone, so a text that reads differently against them does so
// because of the side. Rows below rely on the code 600000, the price 10.50 and the amount 500;
// changing one here changes what those rows test.
const Order kBuy{Side::Buy, "600000", "10.50", "500"};
const Order kSell{Side::Sell, "600000", "10.50", "500"};

QString u(const char *text) { return QString::fromUtf8(text); }

}  // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row,
// so a new case needs a new row and no new code. The slots other_business and about share their
// names with the free functions they test.
class TstAnswerWords : public QObject {
    Q_OBJECT
private slots:
    void said_data();
    void said();
    void other_business_data();
    void other_business();
    void contracts_data();
    void contracts();
    void sides_data();
    void sides();
    void notices_data();
    void notices();
    void about_data();
    void about();
    void buttons_data();
    void buttons();
};

// The rows pin down how clauses weigh against each other. "超出价格笼子的委托将作为废单处理" alone is Unclear;
// after "委托已提交" the text is Accepted, and after "委托失败" it is Refused. The word 废单 inside a rule
// must therefore not count as a refusal, nor may the rule hide the clause that does state an
// outcome.
void TstAnswerWords::said_data()
{
    // Values streamed into a row fill the columns in the order they are added here, and their
    // types must match exactly.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Said>("said");
    // Unknown and Unclear are different results. Unknown is expected where an order may be on its
    // way and its fate is open, as in "委托可能失败，请到委托查询中确认"; Unclear where the words give no evidence
    // of an outcome, as in "价格偏离较大，委托可能失败". Both contain the same "可能失败"; the place to look the
    // order up makes the difference.
    const struct {
        // The kind of number beside a text can change the result: "委托请求已发送，流水号：778" is Unknown,
        // while "买入申报已发送，合同号 = 1847509" is Accepted. Without a number, "委托成功" stays Accepted but
        // "委托已提交但未返回合同号" drops to Unknown.
        const char *text;
        // An error code is weighed by its value: "委托已提交" with "错误代码0" is still Accepted, while the
        // rows with codes -1002 and 10 are Refused.
        Said said;
    } rows[] = {
        // a rule, advice or a condition says nothing of the outcome; the other clauses do
        {"委托已提交，超出价格笼子的委托将作为废单处理", Said::Accepted},
        {"委托已报，请勿重复下单以免产生废单", Said::Accepted},
        {"委托失败，超出价格笼子的委托将作为废单处理", Said::Refused},
        {"超出价格笼子的委托将作为废单处理", Said::Unclear},
        {"请勿重复下单，以免产生废单", Said::Unclear},
        {"如资金不足，委托将被拒绝", Said::Unclear},
        {"请确认资金充足，否则委托失败", Said::Unclear},
        {"委托可能已提交，请查询委托", Said::Unknown},
        // a place to look the order up: the terminal does not know its outcome
        {"委托可能失败，请到委托查询中确认", Said::Unknown},
        {"价格偏离较大，委托可能失败", Said::Unclear},
        // a limit stated is a rule; exceeded, a reason
        {"提示：300750.SZ为创业板股票，涨跌幅限制为20%", Said::Unclear},
        {"主板股票涨跌幅限制：±10%", Said::Unclear},
        {"提示：主板股票有效申报价格不得高于基准价格的102%或基准价格以上十个最小价格变动单位（孰高）。", Said::Unclear},
        {"委托失败：委托数量不得超过100万股", Said::Refused},
        // frozen money is no frozen account
        {"委托成功 编号：1234561 可用：12,345.50 冻结：5,678.80", Said::Accepted},
        {"资金已冻结，委托已报", Said::Accepted},
        {"委托失败，您的账户已被冻结，请联系营业部", Said::Refused},
        {"风控拦截：单票持仓将超过净资产的30%，委托未通过", Said::Refused},
        {"Submit OK  order_id=1234567  status=PENDING", Said::Accepted},
        // an older client's short words
        {"成功", Said::Accepted},
        {"已委托-1234567", Said::Accepted},
        {"系统拒绝了您的委托", Said::Refused},
        {"登录成功", Said::Unclear},
        // English and traditional editions; a note states no outcome
        {"送單失敗！風險控制未通過", Said::Refused},
        {"Submit failed: available balance 1,234.56 is less than required 5,678.00", Said::Refused},
        {"Order 1234567 has been reported to the exchange and is waiting to be filled.", Said::Accepted},
        {"Reminder：新股上市首日无涨跌幅限制", Said::Unclear},
        {"新股上市首日不设涨跌幅限制", Said::Unclear},
        {"Reminder: orders placed after 15:00 are not accepted for today.", Said::Unclear},
        {"委托价格不符合涨跌幅限制", Said::Refused},
        // sent with a serial number: still to come
        {"委托请求已发送，流水号：778", Said::Unknown},
        {"委托状态：正报\n请求号：7266711\n请稍后刷新查询", Said::Unknown},
        {"报盘中，请勿重复下单", Said::Unknown},
        {"委托已发送，请求号 1024", Said::Unknown},
        {"请求已提交（请求号 73201464），结果待确认，请到当日委托中查询", Said::Unknown},
        {"委托处理中，请求流水号：63772938。请勿重复提交，稍后请查询委托结果。", Said::Unknown},
        // no number came back: success stays success, submitted is only sent
        {"委托成功（柜台未返回合同号），请到当日委托中核对。", Said::Accepted},
        {"委托已提交但未返回合同号，请到当日委托中查询", Said::Unknown},
        {"柜台未返回委托编号", Said::Unknown},
        {"委托已提交，应答未返回", Said::Unknown},
        {"委托结果没有返回，请查询", Said::Unknown},
        {"流水号：4711", Said::Unclear},
        {"受理成功！流水号：4711", Said::Accepted},
        // ... a contract number the order's own
        {"[601318.SH] 买入申报已发送，合同号 = 1847509", Said::Accepted},
        // sent on to the exchange: the counter took it; sent by the terminal, or to be sent, is not yet
        {"委托已报送交易所", Said::Accepted},
        {"The order has been sent to the exchange. Reference No.: 1", Said::Accepted},
        {"委托请求已发送至交易所", Said::Unknown},
        {"委託已送出。", Said::Unknown},
        {"委托将于开盘后报送交易所", Said::Unclear},
        // an error code of zero is no error
        {"交易提示：委托已提交，合同号2534275，错误代码0", Said::Accepted},
        {"返回码=0 委托已受理", Said::Accepted},
        {"Order accepted. Error code: 0", Said::Accepted},
        {"委托失败，错误代码：-1002", Said::Refused},
        {"错误代码：10 委托未成功", Said::Refused},
        // money wanting, an account beside a contract number
        {"[-150906130]资金可用数不足,尚需5,230.50元", Said::Refused},
        {"委托成功，合同号：5531，股东账号：A482913570", Said::Accepted},
        // sides in any position
        {"证券代码600000不允许买入（风险警示板）", Said::Refused},
        {"该证券禁止卖出", Said::Refused},
        {"买入失败：价格超出涨停价", Said::Refused},
        {"卖出委托失败", Said::Refused},
        // limits, the account, agreements, the counter, risk checks
        {"当日已撤单次数超限", Said::Refused},
        {"撤单次数已达上限，不能继续委托", Said::Refused},
        {"账户状态不正常", Said::Refused},
        {"股东账户状态异常，请联系营业部", Said::Refused},
        {"风险警示股票需签署协议", Said::Refused},
        {"您尚未签署退市整理股票风险揭示书", Said::Refused},
        {"柜台拒绝本次委托", Said::Refused},
        {"交易失败(-2)", Said::Refused},
        {"交易失败次数过多，请稍后再试", Said::Unclear},
        {"交易服务器连接失败", Said::Unclear},
        {"该委托未通过风控检查：单日交易金额超限", Said::Refused},
        {"委托申报成功，合同号：8812。\n温馨提示：委托成交与否请以成交回报为准。", Said::Accepted},
        // English
        {"Order submitted", Said::Accepted},
        {"order accepted", Said::Accepted},
        {"Order placed successfully, order no. 123", Said::Accepted},
        {"entrust succeeded", Said::Accepted},
        {"Order rejected", Said::Refused},
        {"insufficient funds", Said::Refused},
        {"order failed", Said::Refused},
        {"not allowed to buy", Said::Refused},
        {"Order not accepted: market closed", Said::Refused},
        {"Order sent, awaiting reply", Said::Unknown},
        {"Order timed out, status unknown", Said::Unknown},
        {"Connection failed", Said::Unclear},
        {"Order submitted. Do not resubmit.", Said::Accepted},
        {"Orders beyond the price limit will be rejected", Said::Unclear},
        // traditional characters
        {"委託已提交", Said::Accepted},
        {"委託成功，合同號：5531", Said::Accepted},
        {"下單成功", Said::Accepted},
        {"申報成功", Said::Accepted},
        {"委託失敗：可用資金不足", Said::Refused},
        {"您的委託已送出，委託書號：5120", Said::Accepted},
        {"委託已成功送出", Said::Accepted},
        {"您的委託已送出", Said::Unknown},
        // an error heading; a note is no event
        {"错误：创业板股票买入数量不得少于100股", Said::Refused},
        {"[-410314] 失败！价格超出范围", Said::Refused},
        {"错误：连接服务器失败", Said::Unclear},
        {"操作失败：无效的股票代码", Said::Refused},
        {"委托成功，合同号：4411。\n注：超出价格笼子的申报，交易所将作为废单处理。", Said::Accepted},
    };
    // The text doubles as the row's name, so a failure prints the very sentence that was misread.
    // Keep the texts distinct, or a failure cannot be traced to one row.
    for (const auto &r : rows)
        QTest::newRow(r.text) << u(r.text) << r.said;
}

void TstAnswerWords::said()
{
    // QFETCH finds a column by its name and type, so the variable must be called and typed as in
    // the _data slot.
    QFETCH(QString, text);
    QFETCH(Said, said);
    // read_said gets no order to compare with; the result rests on the words alone.
    QCOMPARE(read_said(text), said);
}

// True is expected for texts about a cancel, a deal, a transfer or the connection, false for those
// that still speak of an order's own outcome. Several rows come in near pairs, so that a keyword
// such as 撤单, 成交 or 无响应 cannot decide by itself.
void TstAnswerWords::other_business_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("other");
    QTest::newRow("deal words in a reminder") << u("委托申报成功，合同号：8812。温馨提示：委托成交与否请以成交回报为准。") << false;
    // This same text is Said::Refused in said_data; reading it as other business because of 撤单
    // would contradict that refusal.
    QTest::newRow("a cancel limit refuses an order") << u("当日已撤单次数超限") << false;
    QTest::newRow("a cancel in a condition") << u("委托已提交，若需撤单请到撤单页面操作") << false;
    QTest::newRow("a cancel") << u("撤单成功") << true;
    // The number belongs to the order to be cancelled, so its presence must not turn the question
    // into an answer to a new order.
    QTest::newRow("a question to cancel an order by its number") << u("是否撤销委托1859603？") << true;
    QTest::newRow("a deal") << u("您的委托已全部成交") << true;
    // This and the next row both report 无响应. Here the text goes on to the order's result, so it
    // concerns the order; the next one speaks of the network alone.
    QTest::newRow("the server silent on an order") << u("交易服务器无响应，委托结果请以当日委托为准") << false;
    QTest::newRow("the server silent") << u("服务器无响应，请检查网络") << true;
    // "交易失败(-2)" is a refusal in said_data, but here 银证转账 before the same words makes it a bank
    // transfer.
    QTest::newRow("a transfer failed") << u("银证转账交易失败") << true;
}

void TstAnswerWords::other_business()
{
    QFETCH(QString, text);
    QFETCH(bool, other);
    // The leading :: is needed: inside the class the plain name finds the slot, which takes no
    // arguments and hides the free function.
    QCOMPARE(::other_business(text), other);
}

// The expected numbers are strings in the order they stand in the text. The first group gives
// labels that must be recognised, the second numbers that must be left out although a similar word
// or shape stands nearby.
void TstAnswerWords::contracts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers");
    // A named, typed empty list, since the column takes a QStringList and nothing else.
    const QStringList none;
    QTest::newRow("after an account") << u("委托成功，合同号：5531，股东账号：A482913570") << QStringList{"5531"};
    // The account comes on a line of its own here, and its digits must be neither added to the
    // list nor joined to 306472.
    QTest::newRow("an account on the next line") << u("委托成功，合同号：306472\n股东账号：A123456789") << QStringList{"306472"};
    QTest::newRow("bracketed") << u("委托已受理(合同:730056)") << QStringList{"730056"};
    QTest::newRow("spaced") << u("委托已提交，合同 88") << QStringList{"88"};
    QTest::newRow("hash") << u("委托编号#1024 已受理") << QStringList{"1024"};
    QTest::newRow("square brackets") << u("合同编号【102003】") << QStringList{"102003"};
    // Both labels count, so the list is 77 then 78, and contracts() expects contract_in to return
    // 77.
    QTest::newRow("two labels") << u("申请编号: 77，订单号：78") << QStringList{"77", "78"};
    QTest::newRow("编号 alone") << u("订单已接收，编号 448194") << QStringList{"448194"};
    // 委托 directly before a number can act as its label when a status follows. The same shape must
    // fail for "委托600000浦发银行", where the six digits are a security code, and for "委托 1200 股",
    // where they are an amount.
    QTest::newRow("beside 委托") << u("委托730035状态：废单") << QStringList{"730035"};
    QTest::newRow("spaced beside 委托") << u("委托 52 已成废单") << QStringList{"52"};
    QTest::newRow("after 为") << u("合同号为1201") << QStringList{"1201"};
    // The spaces inside the label and the blank line before it must not keep 2895160 from being
    // found.
    QTest::newRow("a label spaced out") << u("委托成功\n\n合 同 号：2895160") << QStringList{"2895160"};
    QTest::newRow("order no.") << u("Order placed successfully, order no. 123") << QStringList{"123"};
    QTest::newRow("order number, contract no.") << u("order number: 45, contract no. 46") << QStringList{"45", "46"};
    QTest::newRow("traditional") << u("委託成功，合同號：5531") << QStringList{"5531"};
    QTest::newRow("traditional 訂單號") << u("委託成功！訂單號：5120") << QStringList{"5120"};
    QTest::newRow("报单编号") << u("报单成功，报单编号：1618451") << QStringList{"1618451"};
    QTest::newRow("合同序列号") << u("委托已提交成功！合同序列号：274927") << QStringList{"274927"};
    QTest::newRow("order_id") << u("Submit OK  order_id=1234567  status=PENDING") << QStringList{"1234567"};
    QTest::newRow("单号") << u("下單成功，單號：1234567，請至委託查詢頁面查看成交狀態。") << QStringList{"1234567"};
    // the terminal's serial number for the order: a void may name it ("委托已受理，流水号 1")
    QTest::newRow("serial number") << u("委托请求已发送，流水号：778") << QStringList{"778"};
    // Full-width digits come back as ASCII, so the result can be compared with numbers read
    // elsewhere.
    QTest::newRow("full-width") << u("委托成功，合同号：５５３１") << QStringList{"5531"};
    // what is no contract number
    QTest::newRow("error code") << u("委托失败，错误代码[-1]") << none;
    // 编号 alone labels a contract number in an earlier row; with 错误 before it, it labels an error,
    // so the word in front has to be looked at.
    QTest::newRow("error number") << u("委托失败，错误编号 130007") << none;
    // A request number (请求号) is left out, whereas the serial number (流水号) above is taken.
    QTest::newRow("request number") << u("委托请求号 1024") << none;
    QTest::newRow("amount") << u("委托失败：可用资金不足，委托数量1200") << none;
    QTest::newRow("amount beside 委托") << u("卖出委托 1200 股") << none;
    QTest::newRow("price") << u("委托价格 10.50") << none;
    QTest::newRow("security beside 委托") << u("委托600000浦发银行") << none;
    QTest::newRow("account") << u("股东账号：0123456789") << none;
    QTest::newRow("money") << u("资金不足，尚需5,230.50元") << none;
    // Even beside "委托已报" a bracketed number without a label is not taken.
    QTest::newRow("unlabelled") << u("委托已报（2545754）") << none;
}

void TstAnswerWords::contracts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, numbers);
    QCOMPARE(contract_numbers(text), numbers);
    // value(0) yields an empty string for an empty list, so this also requires contract_in to
    // return an empty string when no number is labelled.
    QCOMPARE(contract_in(text), numbers.value(0));
}

// Each side has its own column because neither may be given: a rule or a state of the account can
// mention 买入 without saying which side the order had.
void TstAnswerWords::sides_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("buy");
    QTest::addColumn<bool>("sell");
    // The code stands between the start of the text and the refusal, so the side must be found
    // away from the beginning.
    QTest::newRow("not allowed after the code") << u("证券代码600000不允许买入（风险警示板）") << true << false;
    QTest::newRow("forbidden") << u("该证券禁止卖出") << false << true;
    QTest::newRow("buying failed") << u("买入失败") << true << false;
    QTest::newRow("selling order failed") << u("卖出委托失败") << false << true;
    // "不得超过100万股" states a limit for buying in general; taking 买入 as the order's side here would
    // be wrong for a selling order.
    QTest::newRow("a rule") << u("单日买入数量不得超过100万股") << false << false;
    QTest::newRow("a state") << u("您的账户处于限制买入状态") << false << false;
    QTest::newRow("English") << u("not allowed to buy") << true << false;
    QTest::newRow("English, cannot") << u("Cannot sell: position frozen") << false << true;
    QTest::newRow("traditional") << u("買入委託失敗") << true << false;
}

void TstAnswerWords::sides()
{
    QFETCH(QString, text);
    QFETCH(bool, buy);
    QFETCH(bool, sell);
    // Both sides are asked of the same text, so a side_word that said yes too readily would fail
    // on the other column.
    QCOMPARE(side_word(text, Side::Buy), buy);
    QCOMPARE(side_word(text, Side::Sell), sell);
}

// Each text is read against kBuy or kSell, and "other" is expected where it does not fit that
// order. In the first row a labelled amount of 1200 meets an order for 500: the notice is other,
// and 1200 must not appear among the contract numbers.
void TstAnswerWords::notices_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("buying");
    QTest::addColumn<bool>("other");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<bool>("shows");   // the order itself: its code with its price or amount
    // an amount is no earlier order's contract number
    QTest::newRow("an amount") << u("委托失败：可用资金不足，委托数量1200") << true << true << QStringList() << false;
    // 5,230.50 is money still wanting. Taken for a price it would clash with the order's 10.50 and
    // make the notice look like another order's, so other must stay false.
    QTest::newRow("money wanting") << u("[-150906130]资金可用数不足,尚需5,230.50元") << true << false << QStringList() << false;
    // 200 is the smallest amount allowed, not this order's amount, so its difference from 500 must
    // not make the notice foreign.
    QTest::newRow("a least amount") << u("交易所回报：废单，科创板股票限价申报数量不得低于200股") << true << false << QStringList() << false;
    QTest::newRow("an amount wanting") << u("科创板盘后固定价格申报数量不足200股") << true << false << QStringList() << false;
    QTest::newRow("an account") << u("委托成功，合同号：5531，股东账号：A482913570") << true << false << QStringList{"5531"} << false;
    // The contract number 500 equals the order's amount. It is still expected as a contract
    // number, and shows stays false because the text has no security code. The account made of
    // digits alone is not added.
    QTest::newRow("a digit account") << u("委托成功，合同号：500，股东账号：0123456789") << true << false << QStringList{"500"} << false;
    // This and the next row use one text and change only the order: a refused buy fits kBuy, and
    // is other for kSell.
    QTest::newRow("this side refused") << u("证券代码600000不允许买入（风险警示板）") << true << false << QStringList() << false;
    QTest::newRow("the other side refused") << u("证券代码600000不允许买入（风险警示板）") << false << true << QStringList() << false;
    // a labelled value in a sentence ends with its clause
    QTest::newRow("a labelled amount, then its number") << u("委托成功，证券代码：600000，委托数量：500，合同号 77") << true << false
                                                        << QStringList{"77"} << true;
    // The code with the price is enough for shows, no amount being given. The price must end at
    // "。" and read 10.50; if it ran on into the reminder it would no longer match the order.
    QTest::newRow("a labelled price, then a reminder") << u("委托已受理。证券代码：600000；委托价格：10.50。请以成交回报为准") << true
                                                       << false << QStringList() << true;
}

void TstAnswerWords::notices()
{
    QFETCH(QString, text);
    QFETCH(bool, buying);
    QFETCH(bool, other);
    QFETCH(QStringList, numbers);
    QFETCH(bool, shows);
    // The flag picks the order, so one text can be tried against either side.
    const NoticeShows read = read_notice(text, buying ? kBuy : kSell);
    QCOMPARE(read.other, other);
    QCOMPARE(read.shows_order(), shows);
    // contract_numbers is run on the same text so that a value read as the order's amount or price
    // is not also reported as a contract number.
    QCOMPARE(contract_numbers(text), numbers);
}

// The order's answer has to be told from a mere reminder, and texts from said_data return here:
// the rule that is Unclear there is a Reminder, and with "委托已提交" before it an Answer. In the row
// on money needed, neither 3,100.00 nor 12.50 equals the price 10.50, yet the text must remain an
// answer.
void TstAnswerWords::about_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<About>("about");
    QTest::newRow("acceptance beside a rule") << u("委托已提交，超出价格笼子的委托将作为废单处理") << About::Answer;
    QTest::newRow("a rule alone") << u("超出价格笼子的委托将作为废单处理") << About::Reminder;
    QTest::newRow("advice alone") << u("请勿重复下单，以免产生废单") << About::Reminder;
    QTest::newRow("money wanting") << u("[-150906130]资金可用数不足,尚需5,230.50元") << About::Answer;
    QTest::newRow("acceptance beside a reminder")
        << u("委托申报成功，合同号：8812。\n温馨提示：委托成交与否请以成交回报为准。") << About::Answer;
    // money, a limit and a tick are no price or amount of an order
    QTest::newRow("money needed") << u("[-150906]可用资金不足，本次委托需 3,100.00 元，可用 12.50 元") << About::Answer;
    // The 200 of the rule differs from the order's 500, and the 0.001 of the next row from its
    // 10.50; neither may be held against the order.
    QTest::newRow("a least amount") << u("错误：科创板股票买入数量不得少于200股") << About::Answer;
    QTest::newRow("a tick") << u("价格错误：委托价格必须为0.001元的整数倍") << About::Answer;
}

void TstAnswerWords::about()
{
    QFETCH(QString, text);
    QFETCH(About, about);
    // Every row is judged against kBuy, so a text naming a side, code, price or amount should be
    // written with that order in mind.
    QCOMPARE(::about(text, kBuy), about);
}

// Captions are brought to one Chinese form, so a caller can look for 确定 or 否 whatever the edition.
// Shortcut marks go, in plain or full-width brackets; English and traditional forms are
// translated: "确定(&O)", "OK" and "確定" all give 确定. "买入确认" must come through whole, not cut down to
// a shorter word.
void TstAnswerWords::buttons_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("named");
    const struct {
        // In a Windows caption a single & marks the shortcut letter and && stands for a real
        // ampersand, hence "&No" gives 否 but "Save && Close" keeps one &.
        const char *caption, *named;
    } rows[] = {
        {"是(Y)", "是"},     {"否(N)", "否"},         {"否(&N)", "否"},       {"&No", "否"},     {"&Yes", "是"},
        {"No", "否"},        {"Yes", "是"},           {"取消(C)", "取消"},    {"确定(&O)", "确定"}, {"OK", "确定"},
        {"Cancel", "取消"}, {"确定（&O）", "确定"}, {"確定", "确定"},       {"买入确认", "买入确认"},
        {"Save && Close", "Save & Close"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.caption) << u(r.caption) << u(r.named);
}

void TstAnswerWords::buttons()
{
    QFETCH(QString, caption);
    QFETCH(QString, named);
    QCOMPARE(button_caption(caption), named);
}

// The APPLESS form creates no application object, which is enough for functions that work on
// strings; a test needing an event loop would need another macro. The .moc include must follow
// because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TstAnswerWords)
#include "tst_answer_words.moc"
