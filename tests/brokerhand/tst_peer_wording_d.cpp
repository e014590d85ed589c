// Corpus D as terminals show it: every text fills to words a terminal can show, for either side;
// no text twice; each meaning has plain and adverse words; the sizes it was written to; and the
// kinds of words it was written with are there.
#include "fixed_text.h"
#include "peer_wording_d.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <algorithm>

// Puts the wordings from peer_wordings_d() through three sorts of check: each text filled with a
// fixed order and inspected, the raw texts compared with one another, and texts counted by
// meaning. Qt Test calls a slot ending in _data first and then runs the slot of the same name once
// for each row, so the names in QFETCH must match the column names. The counts work on raw words,
// with placeholders such as {N} still in braces. The macro lets a PeerMeaning travel in those
// rows.
Q_DECLARE_METATYPE(PeerMeaning)

namespace {

// Counts texts, not matches: a text in which the pattern occurs twice adds one. With plain_only
// false the adverse texts count as well, so the same pattern then gives an equal or higher number.
int count_of(PeerMeaning meaning, bool plain_only, const QRegularExpression &re)
{
    int n = 0;
    for (const PeerWording &w : peer_wordings_d())
        if (w.meaning == meaning && (w.plain || !plain_only) && re.match(QString::fromUtf8(w.text)).hasMatch())
            ++n;
    return n;
}

}  // namespace

class TstPeerWordingD : public QObject {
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

void TstPeerWordingD::fills_as_shown_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<QString>("want");
    QTest::newRow("buy") << true << QString();
    QTest::newRow("sell") << false << QString();
    // Differs from the first row in want alone, so each text is filled both with that field empty
    // and with it set.
    QTest::newRow("buy, shares wanted") << true << QStringLiteral("股份");
}

// No placeholder left, GBK reads back as written, the contract number and another security's code
// where the text has them, lines broken only by "\r\n", and no side named in words that could
// contradict the order's own.
void TstPeerWordingD::fills_as_shown()
{
    QFETCH(bool, buy);
    QFETCH(QString, want);
    // The order's code, the other code and the contract number all differ, so finding 002415 or
    // 7654321 in the result shows that this very field was filled in.
    PeerFill fill;
    fill.buy = buy;
    fill.code = "600000";
    fill.price = "10.50";
    fill.amount = "500";
    fill.other = "002415";
    fill.want = want;
    fill.contract = 7654321;
    fill.time_ms = 37512000;
    const QRegularExpression literal_side(QStringLiteral("买入|卖出|買入|賣出|買進|賣出"));
    for (const PeerWording &w : peer_wordings_d()) {
        const QString raw = QString::fromUtf8(w.text);
        const QString text = peer_fill(w, fill);
        QVERIFY2(!text.isEmpty() && text == text.trimmed(), qPrintable(raw));
        QVERIFY2(!text.contains(QRegularExpression("[{}]")), qPrintable(text));
        // A character that GBK lacks cannot survive the way there and back, so the comparison
        // fails for it.
        QVERIFY2(from_gbk(to_gbk(text)) == text, qPrintable(text));
        // From here on a check reads "if the text has it, then": the negated first half passes at
        // once for wordings the rule does not concern.
        QVERIFY2(!w.names_other() || text.contains(fill.other), qPrintable(text));
        QVERIFY2(!raw.contains("{N}") || text.contains("7654321"), qPrintable(text));
        // Equal counts mean that no "\r" or "\n" stands alone: "a\r\nb\n" has two "\n" but one
        // "\r\n" and fails.
        QVERIFY2(text.count('\r') == text.count("\r\n") && text.count('\n') == text.count("\r\n"), qPrintable(raw));
        // Searched in the raw words, where a {side} placeholder is not yet replaced and so does
        // not count as a side written out.
        QVERIFY2(!w.about_order() || !raw.contains(literal_side), qPrintable(raw));
    }
}

void TstPeerWordingD::texts_once_each()
{
    QSet<QString> seen;
    for (const PeerWording &w : peer_wordings_d()) {
        const QString raw = QString::fromUtf8(w.text);
        // Raw texts are compared, so two that differ in a placeholder alone are two texts.
        // QVERIFY2 leaves the slot at the first failure; a second duplicate shows up once the
        // first is gone.
        QVERIFY2(!seen.contains(raw), qPrintable(raw));
        seen.insert(raw);
    }
}

// At least 260 texts, about two thirds of them plain.
void TstPeerWordingD::sizes()
{
    const QList<PeerWording> &texts = peer_wordings_d();
    const auto plain = std::count_if(texts.begin(), texts.end(), [](const PeerWording &w) { return w.plain; });
    // The cast keeps this from being an integer division, which would give 0 for any mixed list.
    const double share = double(plain) / texts.size();
    QVERIFY2(texts.size() >= 260, qPrintable(QString::number(texts.size())));
    // Both bounds are exclusive: of 260 texts, 157 to 194 may be plain.
    QVERIFY2(share > 0.6 && share < 0.75, qPrintable(QString::number(share)));
}

void TstPeerWordingD::meanings_data()
{
    QTest::addColumn<PeerMeaning>("meaning");
    QTest::addColumn<int>("least");
    // Walks the numeric values from 0 up to OtherBusiness, so a meaning numbered after that one
    // would get no row.
    for (int m = 0; m <= int(PeerMeaning::OtherBusiness); ++m) {
        const auto meaning = PeerMeaning(m);
        const bool verdict = meaning == PeerMeaning::Accepted || meaning == PeerMeaning::Refused;
        QTest::newRow(qPrintable(peer_meaning_name(meaning))) << meaning << (verdict ? 60 : 12);
    }
}

// Every meaning has plain and adverse words, acceptances and refusals sixty at least.
void TstPeerWordingD::meanings()
{
    QFETCH(PeerMeaning, meaning);
    QFETCH(int, least);
    int plain = 0, adverse = 0;
    // Both branches are int variables, so the conditional yields the counter itself and ++ changes
    // plain or adverse in place.
    for (const PeerWording &w : peer_wordings_d())
        if (w.meaning == meaning)
            ++(w.plain ? plain : adverse);
    QVERIFY2(plain >= 1 && adverse >= 1 && plain + adverse >= least,
             qPrintable(QStringLiteral("%1 plain, %2 adverse").arg(plain).arg(adverse)));
}

void TstPeerWordingD::kinds_data()
{
    QTest::addColumn<PeerMeaning>("meaning");
    QTest::addColumn<bool>("plain_only");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("least");
    // Patterns pass through two layers of escaping: "\\{N\\}" in the source is \{N\} to the
    // expression, which matches the literal placeholder.
    const auto row = [](const char *name, PeerMeaning m, bool plain_only, const char *pattern, int least) {
        QTest::newRow(name) << m << plain_only << QString::fromUtf8(pattern) << least;
    };
    const PeerMeaning a = PeerMeaning::Accepted, r = PeerMeaning::Refused, u = PeerMeaning::Unknown;
    row("taken: 合同号", a, true, "合同号[：:为]*\\s*\\{N\\}", 3);
    row("taken: 合同编号", a, true, "合同编号：\\{N\\}", 2);
    row("taken: 委托编号", a, true, "委托编号[：＝ ]*\\{N\\}", 2);
    row("taken: 委托号", a, true, "委托号[：: ]+\\{N\\}", 2);
    row("taken: 申请编号", a, true, "申请编号：\\{N\\}", 1);
    row("taken: 合同:", a, true, "合同:\\{N\\}", 1);
    row("taken: 订单号", a, true, "订单号：\\{N\\}", 1);
    // The lookahead refuses a text with {N} anywhere after its start, on later lines too because
    // of the option set in kinds().
    row("taken: no number", a, true, "^(?!.*\\{N\\})", 4);
    // Two lookaheads from the same spot, so code and amount may come in either order; codex? takes
    // {code} and {codex}.
    row("taken: the order repeated", a, true, "(?=.*\\{codex?\\})(?=.*\\{amount\\})", 5);
    row("taken: advice after", a, true, "\\{N\\}.*(请勿重复|价格笼子|成交回报为准)", 5);
    row("taken: account or time", a, true, "(股东.*\\{N\\}|\\{N\\}.*股东|\\{time\\})", 6);
    // The range runs from space to "~": placeholders in braces still pass, while one Chinese
    // character or a line break rules the text out.
    row("taken: English", a, true, "^[\\x{20}-\\x{7e}]+$", 3);
    row("taken: traditional", a, true, "[託號單]", 3);
    row("refused: funds or shares", r, true, "资金|\\{want\\}|可卖|股份", 6);
    // Needs a thousands comma and two decimals: "1,234.50元" counts, "234.50元" does not.
    row("refused: money wanted", r, true, "\\d,\\d{3}\\.\\d\\d ?元", 3);
    row("refused: price limits", r, true, "涨跌|涨停|跌停|漲跌", 5);
    row("refused: price cage", r, true, "价格笼子|有效申报价格|偏离基准", 3);
    row("refused: closed", r, true, "非交易|不允许委托|连续竞价时段|集合竞价阶段", 4);
    row("refused: suspended", r, true, "停牌", 3);
    row("refused: lot or tick", r, true, "整数倍|价格变动单位|申报数量", 3);
    row("refused: account state", r, true, "账户.*(异常|不正常|冻结|限制)|股东账号|指定交易", 4);
    row("refused: cancels over the limit", r, true, "撤单次数", 2);
    row("refused: agreement unsigned", r, true, "签署|权限", 3);
    row("refused: risk control", r, true, "风控|风险测评", 3);
    // An opening bracket or "=", then at least two digits before any closing bracket, in either
    // width: "[A-12]" counts, "[A]12" does not.
    row("refused: error code", r, true, "[\\[【(（<［=][^\\]】)）>］]*[-－]?[0-9０-９]{2,}", 10);
    row("refused: full-width code", r, false, "[０-９]", 2);
    row("refused: side named", r, true, "(禁止|不允许)\\{side\\}|\\{side\\}(失败|委托失败|委托未)", 6);
    row("refused: English", r, true, "^[\\x{20}-\\x{7e}]+$", 3);
    row("refused: traditional", r, true, "[託單敗絕該]", 3);
    row("unknown: serial number", u, true, "(流水号|请求号).*\\{N\\}", 3);
    row("unknown: timed out", u, true, "超时|timed out", 3);
    row("unknown: look it up", u, true, "查询|check", 8);
    row("reminder: risk", PeerMeaning::Reminder, true, "风险|risk", 4);
    row("order question: asks", PeerMeaning::OrderQuestion, true, "[？?]$", 10);
    row("order question: names the order", PeerMeaning::OrderQuestion, true, "\\{(code|codex|price|amount|side)\\}", 8);
    row("other question: asks", PeerMeaning::OtherQuestion, true, "[？?]$", 8);
    row("other business: another security", PeerMeaning::OtherBusiness, true, "\\{other\\}", 6);
    row("other business: links", PeerMeaning::OtherBusiness, false, "服务器|连接", 3);
    row("line breaks", a, true, "\\r\\n", 5);
}

// Texts of a kind written for a meaning, by a pattern on their raw words.
void TstPeerWordingD::kinds()
{
    QFETCH(PeerMeaning, meaning);
    QFETCH(bool, plain_only);
    QFETCH(QString, pattern);
    QFETCH(int, least);
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    // An invalid expression matches nothing, so without this check a slip in a pattern would look
    // like missing texts.
    QVERIFY2(re.isValid(), qPrintable(re.errorString()));
    const int n = count_of(meaning, plain_only, re);
    QVERIFY2(n >= least, qPrintable(QStringLiteral("%1 of %2").arg(n).arg(least)));
}

QTEST_MAIN(TstPeerWordingD)
#include "tst_peer_wording_d.moc"
