// Corpus E as terminals show it: every text fills to words a terminal can show, for either side;
// no text twice; each meaning has plain and adverse words; the sizes it was written to; and the
// kinds of words it was written with are there.
#include "fixed_text.h"
#include "peer_wording_e.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <algorithm>

// Holds the wordings from peer_wordings_e() to rules on their form and their number. Each text is
// filled by peer_fill with one fixed order and the result is searched for the values that went in;
// the raw texts are checked for duplicates, for the share of plain ones and for how many match a
// pattern within a meaning. Tables of rows come from the _data slots, which Qt Test runs before
// the slot they are named after. The slots share no state, so one can be run alone. The macro is
// what allows PeerMeaning as a column type.
Q_DECLARE_METATYPE(PeerMeaning)

namespace {

// The number of texts of one meaning that match at least once. Adverse texts take part when
// plain_only is false, which the rows use for kinds found in both sorts. The pattern sees the
// UTF-8 text decoded to QString, so a full-width character is one character in a class.
int count_of(PeerMeaning meaning, bool plain_only, const QRegularExpression &re)
{
    int n = 0;
    for (const PeerWording &w : peer_wordings_e())
        if (w.meaning == meaning && (w.plain || !plain_only) && re.match(QString::fromUtf8(w.text)).hasMatch())
            ++n;
    return n;
}

}  // namespace

class TstPeerWordingE : public QObject {
    Q_OBJECT
private slots:
    void fills_as_shown_data();
    void fills_as_shown();
    void texts_once_each();
    void sizes();
    void meanings_data();
    void meanings();
    void kinds_data();
    void kinds();
};

void TstPeerWordingE::fills_as_shown_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<QString>("want");
    QTest::newRow("buy") << true << QString();
    QTest::newRow("sell") << false << QString();
    // Buying again, now with want filled in: the same texts must hold up with the field empty and
    // with it set.
    QTest::newRow("buy, shares wanted") << true << QStringLiteral("股份");
}

// No placeholder left, GBK reads back as written, the numbers, the time and another security's
// code where the text has them, lines broken only by "\r\n", and a side written out only in words
// about another security, never where it could contradict the order's own.
void TstPeerWordingE::fills_as_shown()
{
    QFETCH(bool, buy);
    QFETCH(QString, want);
    PeerFill fill;
    fill.buy = buy;
    fill.code = "600000";
    fill.price = "10.50";
    fill.amount = "500";
    fill.other = "002415";
    fill.want = want;
    // Contract and serial differ, so a text that showed one in place of the other would fail the
    // checks on {N} and {S}.
    fill.contract = 7654321;
    fill.serial = 8123456;
    // Milliseconds since midnight: 37512 seconds are 10 hours, 25 minutes and 12 seconds, looked
    // for below as "102512".
    fill.time_ms = 37512000;
    const QRegularExpression literal_side(QStringLiteral("买入|卖出|买进|買入|賣出|買進"));
    for (const PeerWording &w : peer_wordings_e()) {
        const QString raw = QString::fromUtf8(w.text);
        const QString text = peer_fill(w, fill);
        QVERIFY2(!text.isEmpty() && text == text.trimmed(), qPrintable(raw));
        QVERIFY2(!text.contains(QRegularExpression("[{}]")), qPrintable(text));
        // Guards against characters outside GBK, which would come back from the conversion
        // changed.
        QVERIFY2(from_gbk(to_gbk(text)) == text, qPrintable(text));
        QVERIFY2(!w.names_other() || text.contains(fill.other), qPrintable(text));
        QVERIFY2(!raw.contains("{N}") || text.contains("7654321"), qPrintable(text));
        QVERIFY2(!raw.contains("{S}") || text.contains("8123456"), qPrintable(text));
        // The six digits must stand together; a time filled in as "10:25:12" would fail here.
        QVERIFY2(!raw.contains("{time}") || text.contains("102512"), qPrintable(text));
        // Compares three counts: a lone "\r" or "\n" makes its own count larger than that of the
        // pairs.
        QVERIFY2(text.count('\r') == text.count("\r\n") && text.count('\n') == text.count("\r\n"), qPrintable(raw));
        // Both conditions are needed for a written side: the wording names another security and is
        // not about the order. A text that does both may not write out a side.
        QVERIFY2(!raw.contains(literal_side) || (w.names_other() && !w.about_order()), qPrintable(raw));
    }
}

void TstPeerWordingE::texts_once_each()
{
    QSet<QString> seen;
    for (const PeerWording &w : peer_wordings_e()) {
        const QString raw = QString::fromUtf8(w.text);
        // Duplicates are judged before filling, since two different raw texts may well fill to the
        // same words.
        QVERIFY2(!seen.contains(raw), qPrintable(raw));
        seen.insert(raw);
    }
}

// At least 280 texts, about two thirds of them plain.
void TstPeerWordingE::sizes()
{
    const QList<PeerWording> &texts = peer_wordings_e();
    const auto plain = std::count_if(texts.begin(), texts.end(), [](const PeerWording &w) { return w.plain; });
    const double share = double(plain) / texts.size();
    // Checked before the share, so a list that is too short, or empty with a share that is not a
    // number, is reported by its size.
    QVERIFY2(texts.size() >= 280, qPrintable(QString::number(texts.size())));
    // With 280 texts this allows 169 to 209 plain ones; exactly 0.6 or 0.75 fails.
    QVERIFY2(share > 0.6 && share < 0.75, qPrintable(QString::number(share)));
}

void TstPeerWordingE::meanings_data()
{
    QTest::addColumn<PeerMeaning>("meaning");
    QTest::addColumn<int>("least");
    // Relies on OtherBusiness having the highest value and on no gaps below it; a meaning added
    // beyond it would go untested.
    for (int m = 0; m <= int(PeerMeaning::OtherBusiness); ++m) {
        const auto meaning = PeerMeaning(m);
        const bool verdict = meaning == PeerMeaning::Accepted || meaning == PeerMeaning::Refused;
        // The remaining meanings need 12: a Reminder with 10 plain and 2 adverse texts passes, one
        // with 12 plain and none adverse does not.
        QTest::newRow(qPrintable(peer_meaning_name(meaning)))
            << meaning << (verdict ? 60 : meaning == PeerMeaning::Unknown ? 25 : 12);
    }
}

// Every meaning has plain and adverse words; acceptances and refusals sixty at least, unknown
// outcomes twenty-five.
void TstPeerWordingE::meanings()
{
    QFETCH(PeerMeaning, meaning);
    QFETCH(int, least);
    int plain = 0, adverse = 0;
    for (const PeerWording &w : peer_wordings_e())
        if (w.meaning == meaning)
            ++(w.plain ? plain : adverse);
    // The three conditions share one message with both counts, from which the one that failed can
    // be told.
    QVERIFY2(plain >= 1 && adverse >= 1 && plain + adverse >= least,
             qPrintable(QStringLiteral("%1 plain, %2 adverse").arg(plain).arg(adverse)));
}

void TstPeerWordingE::kinds_data()
{
    QTest::addColumn<PeerMeaning>("meaning");
    QTest::addColumn<bool>("plain_only");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("least");
    // Adds one row; the pattern is a UTF-8 literal and is decoded here. A text may count in
    // several rows, so the least numbers do not add up to a number of texts.
    const auto row = [](const char *name, PeerMeaning m, bool plain_only, const char *pattern, int least) {
        QTest::newRow(name) << m << plain_only << QString::fromUtf8(pattern) << least;
    };
    const PeerMeaning a = PeerMeaning::Accepted, r = PeerMeaning::Refused, u = PeerMeaning::Unknown;
    const PeerMeaning oq = PeerMeaning::OrderQuestion, xq = PeerMeaning::OtherQuestion;
    const PeerMeaning ob = PeerMeaning::OtherBusiness;
    // Takes the number right after the word or behind a linking 为, spaces and one colon, as in
    // "合同号为：{N}".
    row("taken: 合同号", a, true, "合同号[为 ]*[：:]?\\s*\\{N\\}", 12);
    row("taken: 合同编号", a, true, "合同编号[：:]\\{N\\}", 3);
    row("taken: 委托编号", a, true, "委托编号[：:＝ ]*\\{N\\}", 4);
    row("taken: 委托号", a, true, "委托号[：: ]+\\{N\\}", 3);
    row("taken: 申请编号", a, true, "申请编号[：: 【]+\\{N\\}", 3);
    row("taken: 订单号 or 订单编号", a, true, "订单(编)?号：\\{N\\}", 3);
    row("taken: 委托序号 or 合同序号", a, true, "(委托|合同)序号：\\{N\\}", 2);
    row("taken: 报单编号", a, true, "报单编号：\\{N\\}", 2);
    // No closing bracket may stand between the opening one and {N}: "（{N}）" counts, "（1）{N}" does
    // not. The two brackets need not be of the same kind.
    row("taken: number in brackets", a, true, "[【（(][^】）)]*\\{N\\}[^】）)]*[】）)]", 4);
    row("taken: no number", a, true, "^(?!.*\\{N\\})", 6);
    // Each lookahead starts from the same place, so code, amount and price are all required but in
    // no set order.
    row("taken: the order repeated", a, true, "(?=.*\\{codex?\\})(?=.*\\{amount\\})(?=.*\\{price\\})", 4);
    row("taken: advice after", a, true, "\\{N\\}.*(请勿重复|成交回报为准|价格笼子|当日委托|已报)", 6);
    // Ten characters, each a digit or "A", written out in the raw text and not as a placeholder.
    row("taken: shareholder account", a, true, "股东(账号|代码)：[A0-9]{10}", 2);
    row("taken: time beside", a, true, "\\{time\\}", 3);
    // Two breaks, hence three lines or more; the dot may match line breaks, so any text can lie
    // between them.
    row("taken: several lines", a, true, "\\r\\n.*\\r\\n", 5);
    row("taken: English", a, true, "^[\\x{20}-\\x{7e}]+$", 4);
    row("taken: traditional", a, true, "[託號單訂]", 4);
    row("taken: the side named", a, false, "\\{side\\}", 5);
    row("refused: funds or shares", r, true, "资金|\\{want\\}|可卖|股份", 10);
    row("refused: money wanted", r, false, "\\d,\\d{3}\\.\\d\\d ?元", 5);
    row("refused: price limits", r, true, "涨跌|涨停|跌停|漲跌", 6);
    row("refused: price cage", r, true, "价格笼子|有效申报价格|基准价格", 3);
    row("refused: hours", r, true, "非交易|集合竞价", 4);
    row("refused: suspended", r, true, "停牌", 5);
    row("refused: lot or tick", r, true, "整数倍|价格变动单位|申报数量|单笔最大", 4);
    row("refused: account state", r, true, "账户|账号", 6);
    row("refused: limits reached", r, true, "上限|超限|最大限额", 4);
    row("refused: agreement or permission", r, true, "签署|权限", 4);
    row("refused: risk control", r, true, "风控|风险测评", 3);
    // Starts at a bracket or "=" and needs two digits in a row before a closing bracket; the sign
    // before them is optional.
    row("refused: error code", r, true, "[\\[【(（<［=][^\\]】)）>］]*[-－]?[0-9０-９]{2,}", 8);
    row("refused: full-width code", r, false, "[０-９]{2,}", 3);
    // Unlike the error code row, this one asks for the sign, in either width, and is content with
    // a single digit and no bracket.
    row("refused: negative code", r, false, "[-－][0-9０-９]+", 10);
    row("refused: side named", r, true, "(禁止|不允许)\\{side\\}|\\{side\\}(失败|委托失败|委托未)", 6);
    row("refused: English", r, true, "^[\\x{20}-\\x{7e}]+$", 3);
    row("refused: traditional", r, true, "[託單敗絕該資]", 3);
    row("refused: voided", r, false, "废单|作废", 3);
    // \D* lets anything but digits stand between the word and {S}. Matching is case-sensitive, so
    // "seq" counts and "SEQ" does not.
    row("unknown: serial number", u, false, "(流水号|请求号|seq)\\D*\\{S\\}", 6);
    row("unknown: timed out", u, true, "超时|timed out", 5);
    row("unknown: look it up", u, true, "查询|核实|check", 12);
    row("unknown: English", u, false, "^[\\x{20}-\\x{7e}]+$", 3);
    row("reminder: risk", PeerMeaning::Reminder, true, "风险", 7);
    row("reminder: ST, delisting, ex-dividend", PeerMeaning::Reminder, false, "ST|退市|除权|股权登记", 5);
    row("order question: asks", oq, true, "[？?]$", 12);
    // Any one of the placeholders is enough, {name} among them.
    row("order question: names the order", oq, true, "\\{(code|codex|price|amount|side|name)\\}", 9);
    row("order question: whether to go on", oq, true, "是否继续", 5);
    row("other question: asks", xq, true, "[？?]$", 14);
    row("other question: cancels", xq, false, "撤销|撤单", 4);
    row("other business: another security", ob, false, "\\{otherx?\\}", 20);
    row("other business: links", ob, false, "服务器|连接", 5);
    row("other business: logged in elsewhere", ob, false, "(其他地点|另一台).*登录", 2);
    row("other business: subscriptions", ob, false, "申购|中签", 5);
    row("other business: fills and cancels", ob, false, "成交|撤单", 6);
}

// Texts of a kind written for a meaning, by a pattern on their raw words.
void TstPeerWordingE::kinds()
{
    QFETCH(PeerMeaning, meaning);
    QFETCH(bool, plain_only);
    QFETCH(QString, pattern);
    QFETCH(int, least);
    // The option lets ".*" run across "\r\n". Without it a {N} on the second line would escape the
    // lookahead in "taken: no number". "^" and "$" still refer to the whole text, not to each
    // line.
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    // Comes before the count, because a broken pattern would match nothing and give a misleading
    // 0.
    QVERIFY2(re.isValid(), qPrintable(re.errorString()));
    const int n = count_of(meaning, plain_only, re);
    QVERIFY2(n >= least, qPrintable(QStringLiteral("%1 of %2").arg(n).arg(least)));
}

QTEST_MAIN(TstPeerWordingE)
#include "tst_peer_wording_e.moc"
