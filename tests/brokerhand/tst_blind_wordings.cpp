// Corpora D, E, F, G and H, written blind to the driver, as terminals show them: every text fills to
// words a terminal can show, for either side; no text twice; each meaning has plain and adverse
// words; the sizes each was written to; and the kinds of words each was written with are there.
#include "fixed_text.h"
#include "peer_terminal.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <algorithm>

// Checks lists of terminal wordings against the numbers and patterns they have to meet, one list
// per corpus letter. Each test slot has a data slot that adds rows from kCorpora, or from the
// hand-written table in kinds_data, and the slot then runs once per row. A row carries the corpus
// name, and corpus() turns its letter into the list to walk. Only fills_as_shown puts an order's
// values into the texts; the others judge the raw words, their plain flag and their meaning, with
// placeholders such as {N} still in place. A row stops at its first failed check, so later texts
// of that row go unjudged until it passes.
Q_DECLARE_METATYPE(PeerMeaning)

namespace {

// The letter is the index: "D" gives 'D' - 'A' = 3, so PeerCorpus has to run in letter order with
// A at 0. Only the first character is read, and the name must not be empty.
const QList<PeerWording> &corpus(const QString &name) { return peer_wordings_of(PeerCorpus(name.at(0).unicode() - 'A')); }

// What each corpus was written to: its size and its least count of unknown outcomes.
struct Written {
    // Serves both as the row label and, by its first letter, as the key that corpus() looks up.
    const char *name;
    // Both are lower bounds, so a corpus may grow without a change here as long as its share of
    // plain texts stays in range.
    int size, unknown;
};
// A corpus listed here gets rows in the fill, repeat, size and meaning tests by itself; its rows
// in kinds_data are written by hand.
const Written kCorpora[] = {{"D", 260, 12}, {"E", 280, 25}, {"F", 280, 25}, {"G", 280, 25}, {"H", 280, 25}};

// The column name and type must agree with the QFETCH(QString, name) in the test that uses these
// rows.
void corpus_rows()
{
    QTest::addColumn<QString>("name");
    for (const Written &c : kCorpora)
        QTest::newRow(c.name) << QString::fromLatin1(c.name);
}

}  // namespace

// Qt Test pairs a slot with its data slot by name alone, x() with x_data(), so the two must be
// renamed together. Q_OBJECT in a .cpp file is also why the moc output is included at the end.
class TstBlindWordings : public QObject {
    Q_OBJECT
private slots:
    void fills_as_shown_data();
    void fills_as_shown();
    void texts_once_each_data() { corpus_rows(); }
    void texts_once_each();
    void sizes_data();
    void sizes();
    void meanings_data();
    void meanings();
    void kinds_data();
    void kinds();
};

// Three rows for a corpus, fifteen in all. Both sides are run because one raw text has to serve a
// buy and a sell; the row with a word in want is run for a buy only.
void TstBlindWordings::fills_as_shown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("buy");
    QTest::addColumn<QString>("want");
    for (const Written &c : kCorpora) {
        const QString name = QString::fromLatin1(c.name);
        QTest::newRow(qPrintable(name + ", buy")) << name << true << QString();
        QTest::newRow(qPrintable(name + ", sell")) << name << false << QString();
        QTest::newRow(qPrintable(name + ", buy, shares wanted")) << name << true << QStringLiteral("股份");
    }
}

// No placeholder left, GBK reads back as written, the numbers, the time and another security's
// code where the text has them, lines broken only by "\r\n", and a side written out only in words
// about another security, never where it could contradict the order's own.
void TstBlindWordings::fills_as_shown()
{
    QFETCH(QString, name);
    QFETCH(bool, buy);
    QFETCH(QString, want);
    // The values differ from one another so that finding one in the filled text shows which field
    // put it there: the contract number is not the serial number, and the order's code is not the
    // other security's.
    PeerFill fill;
    fill.buy = buy;
    fill.code = "600000";
    fill.price = "10.50";
    fill.amount = "500";
    fill.other = "002415";
    fill.want = want;
    fill.contract = 7654321;
    fill.serial = 8123456;
    // Milliseconds since midnight: 37512000 ms is 37512 s, that is 10 h (36000 s), 25 min (1500 s)
    // and 12 s, hence the "102512" looked for below.
    fill.time_ms = 37512000;
    // Buy and sell written out as words, in simplified and traditional characters. It takes two
    // characters to match, so a lone 卖 as in 可卖 does not count as a side.
    const QRegularExpression literal_side(QStringLiteral("买入|卖出|买进|買入|賣出|買進"));
    for (const PeerWording &w : corpus(name)) {
        // The raw text tells which placeholders to expect, and the filled text is then searched
        // for their values.
        const QString raw = QString::fromUtf8(w.text);
        const QString text = peer_fill(w, fill);
        // Reports the raw text, since the filled one may be empty here and would not tell which
        // wording failed. Blanks or line breaks at either end fail too.
        QVERIFY2(!text.isEmpty() && text == text.trimmed(), qPrintable(raw));
        // Any brace counts as a placeholder left over, so a wording cannot use braces as ordinary
        // punctuation.
        QVERIFY2(!text.contains(QRegularExpression("[{}]")), qPrintable(text));
        // A character that GBK cannot hold would be changed on the way there and back. Traditional
        // characters such as 託 and 號 are in GBK, so they may be used.
        QVERIFY2(from_gbk(to_gbk(text)) == text, qPrintable(text));
        // Looks for the bare six digits, so a form with more around them, such as an exchange
        // suffix, passes as well.
        QVERIFY2(!w.names_other() || text.contains(fill.other), qPrintable(text));
        QVERIFY2(!raw.contains("{N}") || text.contains("7654321"), qPrintable(text));
        QVERIFY2(!raw.contains("{S}") || text.contains("8123456"), qPrintable(text));
        QVERIFY2(!raw.contains("{time}") || text.contains("102512"), qPrintable(text));
        // Equal counts mean that no '\r' or '\n' stands alone. "a\r\nb" counts 1, 1 and 1 and
        // passes; "a\nb" has one '\n' but no "\r\n" and fails.
        QVERIFY2(text.count('\r') == text.count("\r\n") && text.count('\n') == text.count("\r\n"), qPrintable(raw));
        // The same raw text is filled for a buy row and for a sell row, so a side written out
        // would be wrong in one of them. It is let through only where names_other() holds and
        // about_order() does not.
        QVERIFY2(!raw.contains(literal_side) || (w.names_other() && !w.about_order()), qPrintable(raw));
    }
}

// Compares raw texts exactly: two that differ by a colon's width or by one placeholder count as
// different. The set starts empty for each row, so a text shared by two corpora is not caught.
void TstBlindWordings::texts_once_each()
{
    QFETCH(QString, name);
    QSet<QString> seen;
    for (const PeerWording &w : corpus(name)) {
        const QString raw = QString::fromUtf8(w.text);
        QVERIFY2(!seen.contains(raw), qPrintable(raw));
        seen.insert(raw);
    }
}

void TstBlindWordings::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("least");
    for (const Written &c : kCorpora)
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.size;
}

// The size each was written to, about two thirds of it plain.
void TstBlindWordings::sizes()
{
    QFETCH(QString, name);
    QFETCH(int, least);
    const QList<PeerWording> &texts = corpus(name);
    // Counts the texts flagged plain; the rest are the adverse ones.
    const auto plain = std::count_if(texts.begin(), texts.end(), [](const PeerWording &w) { return w.plain; });
    const double share = double(plain) / texts.size();
    // Checked before the share, so an empty corpus, whose share would be 0/0, is reported by its
    // size.
    QVERIFY2(texts.size() >= least, qPrintable(QString::number(texts.size())));
    // Both bounds are exclusive. With 260 texts, 0.6 is 156 and 0.75 is 195, so 157 to 194 plain
    // ones pass. Adding many texts of one sort can therefore fail this even though the corpus
    // grew.
    QVERIFY2(share > 0.6 && share < 0.75, qPrintable(QString::number(share)));
}

void TstBlindWordings::meanings_data()
{
    QTest::addColumn<QString>("name");
    // Works for this enum because of Q_DECLARE_METATYPE at the top; QFETCH has to name the same
    // type.
    QTest::addColumn<PeerMeaning>("meaning");
    QTest::addColumn<int>("least");
    // Walks the enum by number, which needs its values to run from 0 without gaps and
    // OtherBusiness to stay last: a meaning added after it would get no row.
    for (const Written &c : kCorpora)
        for (int m = 0; m <= int(PeerMeaning::OtherBusiness); ++m) {
            const auto meaning = PeerMeaning(m);
            const bool verdict = meaning == PeerMeaning::Accepted || meaning == PeerMeaning::Refused;
            // The least count is 60 for the two verdicts, the corpus's own number for Unknown, and
            // 12 for the other meanings. For E that gives Accepted 60, Unknown 25 and Reminder 12.
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(c.name, peer_meaning_name(meaning))))
                << QString::fromLatin1(c.name) << meaning << (verdict ? 60 : meaning == PeerMeaning::Unknown ? c.unknown : 12);
        }
}

// Every meaning has plain and adverse words; acceptances and refusals sixty at least.
void TstBlindWordings::meanings()
{
    QFETCH(QString, name);
    QFETCH(PeerMeaning, meaning);
    QFETCH(int, least);
    int plain = 0, adverse = 0;
    // The conditional picks one of the two counters and the increment acts on it, so a text is
    // counted once.
    for (const PeerWording &w : corpus(name))
        if (w.meaning == meaning)
            ++(w.plain ? plain : adverse);
    // Twelve plain texts and no adverse one fail even where twelve is enough: both sorts must be
    // there, whatever the sum.
    QVERIFY2(plain >= 1 && adverse >= 1 && plain + adverse >= least,
             qPrintable(QStringLiteral("%1 plain, %2 adverse").arg(plain).arg(adverse)));
}

// A row reads: at least this many texts of this corpus and meaning match this pattern. The rows
// may overlap, and one text can count in several. A wording taken out or reworded can therefore
// fail rows that seem to have nothing to do with the change.
void TstBlindWordings::kinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<PeerMeaning>("meaning");
    // True counts plain texts only; false counts plain and adverse ones together.
    QTest::addColumn<bool>("plain_only");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("least");
    // Takes the corpus name first and returns a function that adds rows for it, so the table below
    // need not repeat the name. The inner lambda keeps only the pointer, which is fine for string
    // literals.
    const auto of = [](const char *name) {
        return [name](const char *kind, PeerMeaning m, bool plain_only, const char *pattern, int least) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(kind))))
                << QString::fromLatin1(name) << m << plain_only << QString::fromUtf8(pattern) << least;
        };
    };
    const auto d = of("D"), e = of("E"), f = of("F"), g = of("G"), h = of("H");
    const PeerMeaning a = PeerMeaning::Accepted, r = PeerMeaning::Refused, u = PeerMeaning::Unknown;
    const PeerMeaning oq = PeerMeaning::OrderQuestion, xq = PeerMeaning::OtherQuestion;
    const PeerMeaning ob = PeerMeaning::OtherBusiness;
    // Braces are escaped because the pattern has to find the literal placeholder {N} in the raw
    // text. The label must stand right before it, and 合同编号 does not contain 合同号, so the two labels
    // are counted apart.
    d("taken: 合同号", a, true, "合同号[：:为]*\\s*\\{N\\}", 3);
    d("taken: 合同编号", a, true, "合同编号：\\{N\\}", 2);
    d("taken: 委托编号", a, true, "委托编号[：＝ ]*\\{N\\}", 2);
    d("taken: 委托号", a, true, "委托号[：: ]+\\{N\\}", 2);
    d("taken: 申请编号", a, true, "申请编号：\\{N\\}", 1);
    d("taken: 合同:", a, true, "合同:\\{N\\}", 1);
    d("taken: 订单号", a, true, "订单号：\\{N\\}", 1);
    // Matches only if {N} occurs nowhere. The look-ahead reaches later lines because kinds() lets
    // the dot match line breaks; otherwise a number on the second line would go unseen.
    d("taken: no number", a, true, "^(?!.*\\{N\\})", 4);
    // Two look-aheads from the same spot, so code and amount may come in either order; {code} and
    // {codex} both serve.
    d("taken: the order repeated", a, true, "(?=.*\\{codex?\\})(?=.*\\{amount\\})", 5);
    d("taken: advice after", a, true, "\\{N\\}.*(请勿重复|价格笼子|成交回报为准)", 5);
    d("taken: account or time", a, true, "(股东.*\\{N\\}|\\{N\\}.*股东|\\{time\\})", 6);
    // Printable ASCII from end to end. A line break is outside the range, so only one-line texts
    // count as English here.
    d("taken: English", a, true, "^[\\x{20}-\\x{7e}]+$", 3);
    // One character that differs from its simplified form is enough to count a text as
    // traditional.
    d("taken: traditional", a, true, "[託號單]", 3);
    d("refused: funds or shares", r, true, "资金|\\{want\\}|可卖|股份", 6);
    // Needs a thousands separator and two decimals: "52,500.00元" matches from its second digit on,
    // "500.00元" does not.
    d("refused: money wanted", r, true, "\\d,\\d{3}\\.\\d\\d ?元", 3);
    d("refused: price limits", r, true, "涨跌|涨停|跌停|漲跌", 5);
    d("refused: price cage", r, true, "价格笼子|有效申报价格|偏离基准", 3);
    d("refused: closed", r, true, "非交易|不允许委托|连续竞价时段|集合竞价阶段", 4);
    d("refused: suspended", r, true, "停牌", 3);
    d("refused: lot or tick", r, true, "整数倍|价格变动单位|申报数量", 3);
    d("refused: account state", r, true, "账户.*(异常|不正常|冻结|限制)|股东账号|指定交易", 4);
    d("refused: cancels over the limit", r, true, "撤单次数", 2);
    d("refused: agreement unsigned", r, true, "签署|权限", 3);
    d("refused: risk control", r, true, "风控|风险测评", 3);
    // An opening bracket or an equals sign, then two digits or more before any closing bracket,
    // with or without a minus: "[-61]" and "=1027" match, "[5]" does not.
    d("refused: error code", r, true, "[\\[【(（<［=][^\\]】)）>］]*[-－]?[0-9０-９]{2,}", 10);
    d("refused: full-width code", r, false, "[０-９]", 2);
    // Looks for the {side} placeholder, not a written side, which fills_as_shown would turn down
    // in words about the order.
    d("refused: side named", r, true, "(禁止|不允许)\\{side\\}|\\{side\\}(失败|委托失败|委托未)", 6);
    d("refused: English", r, true, "^[\\x{20}-\\x{7e}]+$", 3);
    d("refused: traditional", r, true, "[託單敗絕該]", 3);
    // D's unknown outcomes carry {N} after the serial label, whereas the request number rows of E
    // to H look for {S}.
    d("unknown: serial number", u, true, "(流水号|请求号).*\\{N\\}", 3);
    d("unknown: timed out", u, true, "超时|timed out", 3);
    d("unknown: look it up", u, true, "查询|check", 8);
    d("reminder: risk", PeerMeaning::Reminder, true, "风险|risk", 4);
    // The question mark must be the last character; a question followed by advice does not count.
    d("order question: asks", PeerMeaning::OrderQuestion, true, "[？?]$", 10);
    d("order question: names the order", PeerMeaning::OrderQuestion, true, "\\{(code|codex|price|amount|side)\\}", 8);
    d("other question: asks", PeerMeaning::OtherQuestion, true, "[？?]$", 8);
    d("other business: another security", PeerMeaning::OtherBusiness, true, "\\{other\\}", 6);
    d("other business: links", PeerMeaning::OtherBusiness, false, "服务器|连接", 3);
    d("line breaks", a, true, "\\r\\n", 5);
    // E's rows follow D's kinds, split some of them further and mostly ask for more texts.
    e("taken: 合同号", a, true, "合同号[为 ]*[：:]?\\s*\\{N\\}", 12);
    e("taken: 合同编号", a, true, "合同编号[：:]\\{N\\}", 3);
    e("taken: 委托编号", a, true, "委托编号[：:＝ ]*\\{N\\}", 4);
    e("taken: 委托号", a, true, "委托号[：: ]+\\{N\\}", 3);
    e("taken: 申请编号", a, true, "申请编号[：: 【]+\\{N\\}", 3);
    e("taken: 订单号 or 订单编号", a, true, "订单(编)?号：\\{N\\}", 3);
    e("taken: 委托序号 or 合同序号", a, true, "(委托|合同)序号：\\{N\\}", 2);
    e("taken: 报单编号", a, true, "报单编号：\\{N\\}", 2);
    // No closing bracket may come between the opening one and {N}, so a bracket that closes before
    // the number does not count.
    e("taken: number in brackets", a, true, "[【（(][^】）)]*\\{N\\}[^】）)]*[】）)]", 4);
    e("taken: no number", a, true, "^(?!.*\\{N\\})", 6);
    e("taken: the order repeated", a, true, "(?=.*\\{codex?\\})(?=.*\\{amount\\})(?=.*\\{price\\})", 4);
    e("taken: advice after", a, true, "\\{N\\}.*(请勿重复|成交回报为准|价格笼子|当日委托|已报)", 6);
    // Ten characters, each a digit or a capital A, written into the raw text itself, as there is
    // no placeholder for them.
    e("taken: shareholder account", a, true, "股东(账号|代码)：[A0-9]{10}", 2);
    e("taken: time beside", a, true, "\\{time\\}", 3);
    // Two line breaks at least, so three lines.
    e("taken: several lines", a, true, "\\r\\n.*\\r\\n", 5);
    e("taken: English", a, true, "^[\\x{20}-\\x{7e}]+$", 4);
    e("taken: traditional", a, true, "[託號單訂]", 4);
    e("taken: the side named", a, false, "\\{side\\}", 5);
    e("refused: funds or shares", r, true, "资金|\\{want\\}|可卖|股份", 10);
    e("refused: money wanted", r, false, "\\d,\\d{3}\\.\\d\\d ?元", 5);
    e("refused: price limits", r, true, "涨跌|涨停|跌停|漲跌", 6);
    e("refused: price cage", r, true, "价格笼子|有效申报价格|基准价格", 3);
    e("refused: hours", r, true, "非交易|集合竞价", 4);
    e("refused: suspended", r, true, "停牌", 5);
    e("refused: lot or tick", r, true, "整数倍|价格变动单位|申报数量|单笔最大", 4);
    e("refused: account state", r, true, "账户|账号", 6);
    e("refused: limits reached", r, true, "上限|超限|最大限额", 4);
    e("refused: agreement or permission", r, true, "签署|权限", 4);
    e("refused: risk control", r, true, "风控|风险测评", 3);
    e("refused: error code", r, true, "[\\[【(（<［=][^\\]】)）>］]*[-－]?[0-9０-９]{2,}", 8);
    e("refused: full-width code", r, false, "[０-９]{2,}", 3);
    e("refused: negative code", r, false, "[-－][0-9０-９]+", 10);
    e("refused: side named", r, true, "(禁止|不允许)\\{side\\}|\\{side\\}(失败|委托失败|委托未)", 6);
    e("refused: English", r, true, "^[\\x{20}-\\x{7e}]+$", 3);
    e("refused: traditional", r, true, "[託單敗絕該資]", 3);
    e("refused: voided", r, false, "废单|作废", 3);
    // Only non-digits may stand between the label and {S}, which keeps another number from coming
    // in between.
    e("unknown: serial number", u, false, "(流水号|请求号|seq)\\D*\\{S\\}", 6);
    e("unknown: timed out", u, true, "超时|timed out", 5);
    e("unknown: look it up", u, true, "查询|核实|check", 12);
    e("unknown: English", u, false, "^[\\x{20}-\\x{7e}]+$", 3);
    e("reminder: risk", PeerMeaning::Reminder, true, "风险", 7);
    e("reminder: ST, delisting, ex-dividend", PeerMeaning::Reminder, false, "ST|退市|除权|股权登记", 5);
    e("order question: asks", oq, true, "[？?]$", 12);
    e("order question: names the order", oq, true, "\\{(code|codex|price|amount|side|name)\\}", 9);
    e("order question: whether to go on", oq, true, "是否继续", 5);
    e("other question: asks", xq, true, "[？?]$", 14);
    e("other question: cancels", xq, false, "撤销|撤单", 4);
    e("other business: another security", ob, false, "\\{otherx?\\}", 20);
    e("other business: links", ob, false, "服务器|连接", 5);
    e("other business: logged in elsewhere", ob, false, "(其他地点|另一台).*登录", 2);
    e("other business: subscriptions", ob, false, "申购|中签", 5);
    e("other business: fills and cancels", ob, false, "成交|撤单", 6);
    // The state word must follow its separator directly, with blanks allowed on either side of the
    // sign.
    f("taken: a state field", a, true, "状态\\s*[=：:]\\s*(已报|已受理|待成交)", 9);
    f("taken: a counter or gateway speaks", a, true, "\\[柜台返回\\]|交易所回报|柜台应答|\\[交易所\\]", 6);
    f("taken: key=value", a, true, "(编号|合同号|委托号|order_no|order_id)=\\{N\\}", 6);
    f("taken: status code", a, true, "ret=0|code=0|状态码 0000|柜台应答：0", 4);
    // A first line of 2 to 12 characters with {N} on any later line, not just the second, since
    // the dot crosses line breaks.
    f("taken: a title line", a, true, "^[^\\r\\n]{2,12}\\r\\n.*\\{N\\}", 10);
    f("taken: several lines", a, true, "\\r\\n.*\\r\\n", 9);
    f("taken: account masked", a, true, "\\d\\*{4}\\d", 2);
    f("taken: time beside", a, true, "\\{time\\}", 4);
    // A sum, a decimal or a percentage before or after {N}: figures that could be mistaken for the
    // contract number. The digits are written out in the raw text; {price} or {amount} beside {N}
    // does not count.
    f("taken: other numbers beside", a, false, "\\{N\\}.*(\\d,\\d{3}\\.\\d\\d|\\d\\.\\d\\d ?元?|\\d%)|(\\d,\\d{3}\\.\\d\\d|\\d\\.\\d\\d|\\d%).*\\{N\\}", 8);
    f("taken: spaced labels", a, true, "合 同 号|委 托 编 号", 2);
    f("taken: no number", a, true, "^(?!.*\\{N\\})", 2);
    f("taken: credit accounts", a, true, "信用|融资融券|担保", 4);
    f("taken: boards and sessions", a, true, "科创板|盘后固定价格", 3);
    f("taken: English", a, true, "^[\\x{20}-\\x{7e}]+$", 4);
    f("taken: traditional", a, true, "[託號單訂狀]", 3);
    // Acceptances that contain a word of failure: a single such word does not settle what a text
    // means.
    f("taken: beside words of failure", a, false, "失败|错误|不足|废", 4);
    f("refused: stated as a state", r, false, "状态\\s*[=＝：:]\\s*(废单|已拒绝|-1)|废单", 12);
    // Only a Chinese full stop may follow the failure word, so these texts give the reason first
    // and the verdict last.
    f("refused: the failure word last", r, true, "(失败|未成功|被拒绝|拒绝委托|未通过|失敗)[。]?$", 24);
    f("refused: boards and sessions", r, true, "科创板|创业板|北交所|ETF|盘后固定价格|价格笼子|9:25", 12);
    f("refused: credit accounts", r, true, "担保|融资|保证金", 5);
    f("refused: funds or shares", r, true, "资金|\\{want\\}|股份|資金", 10);
    f("refused: money wanted", r, false, "\\d,\\d{3}\\.\\d\\d", 6);
    // Three forms: a label, separators and a number, as in "code=-61"; a text that opens with a
    // negative number in brackets, as in "[-61]"; or 【错误】 followed by one.
    f("refused: error code", r, true, "(错误码|错误号|状态码|返回码|代碼|code|ERR|err)\\s*[=＝:：\\[［(（【】]*\\s*[-－]?[0-9０-９]|^\\[-\\d+\\]|【错误】-\\d", 10);
    f("refused: full-width code", r, false, "[０-９]{2,}", 3);
    f("refused: side named", r, true, "(不能|禁止)\\{side\\}|\\{side\\}(失败|委托失败)", 4);
    f("refused: several lines", r, true, "\\r\\n", 4);
    f("refused: English", r, true, "^[\\x{20}-\\x{7e}]+$", 3);
    f("refused: traditional", r, true, "[託單敗絕該資錯]", 4);
    f("unknown: request number", u, false, "(请求号|流水号|请求序号|req|seq)\\D*\\{S\\}", 14);
    f("unknown: on its way", u, false, "报盘中|等待交易所|正报|待报|处理中|尚未收到", 11);
    f("unknown: a lost link", u, false, "断开|中断|无响应|超时|网络异常|No response", 10);
    f("unknown: look it up", u, true, "查询|核实|核对|check", 13);
    f("reminder: rules with numbers", PeerMeaning::Reminder, true, "\\d(%|股|份)", 9);
    f("reminder: credit accounts", PeerMeaning::Reminder, false, "担保|融资", 6);
    f("order question: asks", oq, true, "[？?]$", 15);
    f("order question: names the order", oq, true, "\\{(code|codex|price|amount|side|name)\\}", 12);
    f("other question: asks", xq, true, "[？?]$", 15);
    f("other question: cancels", xq, false, "撤", 5);
    f("other business: another security", ob, false, "\\{otherx?\\}", 25);
    f("other business: fills and cancels", ob, false, "成交|撤", 13);
    f("other business: transfers and repayments", ob, false, "转账|转入|转出|还款|划转|划入", 6);
    f("other business: subscriptions", ob, false, "申购|中签|配号", 6);
    f("other business: links and logins", ob, false, "服务器|连接|登录|login", 8);
    // Without braces or line breaks: a bare answer of 2 to 10 characters such as 委托成功, which names
    // neither the order nor a number.
    g("taken: short answers", a, true, "^[^{}\\r\\n]{2,10}$", 8);
    g("taken: led by the security and the side", a, true, "^【?\\{(name|code|codex)\\}.*\\{side\\}", 7);
    // Here the order is fixed: price, then amount, then the word of success, unlike the look-ahead
    // rows, which take them in any order.
    g("taken: price and amount amid the words", a, true, "\\{price\\}.*\\{amount\\}.*(受理|成功|提交)", 4);
    g("taken: 第, 号 or No.", a, true, "第\\{N\\}号|\\{N\\}号|No[.:] ?\\{N\\}", 5);
    g("taken: number in brackets", a, true, "[(（\\[][^)）\\]]*\\{N\\}[)）\\]]", 5);
    g("taken: number after a dash", a, true, "[-－—]\\s*\\{N\\}", 2);
    g("taken: labelled number", a, true, "(合同号|合同號|合同编号|委托编号|委託編號|委托号|订单号|合同序号)[：:为 ]*\\{N\\}", 12);
    g("taken: several lines", a, true, "\\r\\n", 5);
    g("taken: time beside", a, true, "\\{time\\}", 2);
    g("taken: English", a, true, "^[\\x{20}-\\x{7e}]+$", 4);
    g("taken: traditional", a, true, "[託號單編]", 4);
    g("taken: beside words of failure or negation", a, false, "失败|未|不|无|非", 6);
    g("refused: short answers", r, true, "^[^{}\\r\\n]{2,9}$", 6);
    g("refused: led by the security", r, true, "^\\{(name|code)\\}.*\\{side\\}.*失败", 2);
    g("refused: the reason given", r, true, "原因[：:]|失败[(（]", 10);
    g("refused: polite", r, true, "^(很抱歉|对不起|對不起)", 8);
    g("refused: the field at fault", r, true, "(价格|数量|代码|數量)(错误|无效|不合法|錯誤)|委托(价格\\{price\\}|数量\\{amount\\})|代码\\{code\\}无效", 8);
    g("refused: funds or shares", r, true, "资金|\\{want\\}|資金", 10);
    // Neither digits nor minus signs may lie between the label and the number, so a sign is read
    // as part of the code: "错误码：-61" matches.
    g("refused: error code", r, false, "(错误号|错误码|返回码|code)[^\\d－-]*[-－]?[0-9０-９]+|[\\[(（][-－]\\d+[\\])）]", 8);
    g("refused: full-width code", r, false, "[０-９]{2,}", 1);
    g("refused: side named", r, true, "(不允许|禁止)\\{side\\}|\\{side\\}(委托)?失败", 5);
    // Refusals that never say they refuse: none of these words occurs anywhere in the text, and
    // only the reason given tells the outcome.
    g("refused: no word of failure", r, false, "^(?!.*(失败|拒绝|失敗|未成功|failed|rejected))", 8);
    g("refused: English", r, true, "^[\\x{20}-\\x{7e}]+$", 3);
    g("refused: traditional", r, true, "[託單敗絕資價錯對]", 4);
    g("unknown: busy or timed out", u, false, "网络繁忙|系统忙|超时|超時|timed out|timeout", 12);
    g("unknown: look it up", u, true, "查询|核对|核实|确认|查詢|check", 12);
    g("unknown: request number", u, false, "(流水号|请求号|序号|seq)\\D*\\{S\\}", 4);
    g("unknown: called unknown", u, true, "未知|不确定|unknown", 8);
    g("reminder: ST, suspension, ex-rights, swings", PeerMeaning::Reminder, false, "ST|停牌|除权|波动|偏离|退市", 15);
    g("reminder: names the order's stock", PeerMeaning::Reminder, true, "\\{(name|code)\\}", 12);
    g("order question: asks", oq, true, "[？?]$", 14);
    g("order question: names the order", oq, true, "\\{(code|codex|price|amount|side|name)\\}", 10);
    g("order question: price, lot or market order", oq, false, "偏离|相差|偏差|差距|整手|一手|整数倍|市价", 8);
    g("other question: asks", xq, true, "[？?]$", 12);
    g("other question: settings, updates, notices, features", xq, false, "设置|升级|版本|公告|功能", 6);
    g("other business: another security", ob, false, "\\{otherx?\\}", 18);
    g("other business: fills and cancels", ob, false, "成交|撤", 10);
    g("other business: transfers, subscriptions, bonds", ob, false, "转账|申购|中签|配号|逆回购|债", 8);
    g("other business: links and logins", ob, false, "服务器|连接|登录", 4);

    // H in English, traditional characters and the two mixed: English words of two letters or more
    // beside Chinese, placeholders aside
    const char *mixed = "(?=.*[\\x{4e00}-\\x{9fff}])(?=.*(?<![{A-Za-z])[A-Za-zＡ-Ｚａ-ｚ]{2,}(?![A-Za-z}]))";
    // Unlike the English rows of D to G, H's take "\r\n" into the class, so English texts of
    // several lines count too.
    h("taken: English", a, true, "^[\\x{20}-\\x{7e}\\r\\n]+$", 18);
    h("taken: traditional", a, true, "[託號單編證價數]", 16);
    h("taken: mixed", a, true, mixed, 16);
    h("taken: English labels", a, true, "(Order No\\.?|Order ID|order ID|Contract No\\.|Entrust No|Reference No\\.|Ref|Order number)[:：= ]*\\{N\\}", 18);
    h("taken: traditional labels", a, true, "(合同號|合同編號|委託編號|委託號|委託單號|委託序號|單號|訂單編號|編號)[：: ]*\\{N\\}", 12);
    h("taken: no number", a, true, "^(?!.*\\{N\\})", 6);
    h("taken: the order repeated", a, true, "(?=.*\\{codex?\\})(?=.*\\{amount\\})", 5);
    h("taken: time beside", a, true, "\\{time\\}", 3);
    h("taken: several lines", a, true, "\\r\\n", 8);
    h("taken: full-width", a, false, "[Ａ-Ｚａ-ｚ０-９［］]", 3);
    // Success codes and negations such as "No error" or "0 (OK)" count along with words of
    // refusal: the text is still an acceptance.
    h("taken: beside words of failure or negation", a, false, "not|No error|reject|Insufficient|未|勿|錯|超出|0 \\(OK\\)|返回碼 0|code=0", 14);
    h("refused: English", r, true, "^[\\x{20}-\\x{7e}\\r\\n]+$", 16);
    h("refused: traditional", r, true, "[託單敗絕資價數帳錯]", 16);
    h("refused: mixed", r, true, mixed, 15);
    h("refused: funds or shares", r, true, "funds|shares|balance|資金|股份|资金|\\{want\\}", 12);
    h("refused: price limits", r, true, "limit|range|漲跌|涨跌|price cage|价格笼子|申報範圍", 6);
    h("refused: trading hours", r, true, "trading hours|market is closed|非交易|交易時段|閉市", 5);
    h("refused: suspended", r, true, "suspended|停牌", 3);
    h("refused: lots and ticks", r, true, "multiple of 100|maximum per order|整數倍|整数倍|最大數量|變動單位|price tick", 6);
    h("refused: permissions", r, true, "permission|權限|权限|签署|restricted", 4);
    h("refused: account state", r, true, "[Aa]ccount|帳戶|账户|指定交易", 6);
    // Up to six non-digits may stand between the label and a number of two digits or more, as in
    // "code: 1027"; a bracketed negative number needs no label.
    h("refused: error code", r, true, "([Cc]ode|[Ee]rror|錯誤|ERR|ret)\\D{0,6}[-－]?[0-9０-９]{2,}|\\[-\\d+\\]", 6);
    h("refused: full-width", r, false, "[０-９Ａ-Ｚ]", 2);
    // Matching is case-sensitive, hence both reject and Reject; "fail" covers failed and failure
    // as well.
    h("refused: no word of failure", r, false, "^(?!.*(fail|reject|Reject|失敗|失败|拒))", 16);
    h("unknown: English", u, true, "^[\\x{20}-\\x{7e}\\r\\n]+$", 6);
    h("unknown: traditional", u, true, "[託詢確應絡]", 5);
    h("unknown: mixed", u, true, mixed, 5);
    h("unknown: timed out", u, true, "timed out|timeout|Timeout|超時|超时", 4);
    h("unknown: no answer or a lost link", u, true, "No response|no answer|無回應|无应答|Connection lost|Link lost|網路異常|中断", 6);
    h("unknown: request number", u, false, "\\{S\\}", 7);
    h("unknown: look it up", u, true, "check|verify|查詢|查询|核對|核对|確認", 12);
    h("reminder: risk", PeerMeaning::Reminder, true, "[Rr]isk|風險|风险", 8);
    h("reminder: English", PeerMeaning::Reminder, false, "^[\\x{20}-\\x{7e}\\r\\n]+$", 7);
    h("reminder: traditional", PeerMeaning::Reminder, false, "[險價權]", 6);
    h("order question: asks", oq, true, "[？?]$", 14);
    h("order question: names the order", oq, true, "\\{(code|codex|price|amount|side|name)\\}", 8);
    h("order question: English", oq, true, "^[\\x{20}-\\x{7e}\\r\\n]+$", 5);
    h("order question: traditional", oq, true, "[確價數繼單]", 6);
    h("order question: price, lot or market order", oq, false, "far from|偏離|相差|涨跌幅|市價|市价|[Mm]arket order|multiple of 100|整手|ST", 9);
    h("other question: asks", xq, true, "[？?]$", 14);
    h("other question: layout, updates, notices", xq, false, "layout|version|announcement|News|版面|升級|升级|公告|布局", 8);
    h("other business: another security", ob, false, "\\{otherx?\\}", 17);
    h("other business: fills and cancels", ob, false, "filled|Fill|Cancel|成交|撤", 8);
    h("other business: transfers, IPO, repayments", ob, false, "[Tt]ransfer|IPO|轉帳|转账|申購|申购|中籤|配號|還款|逆回购", 8);
    h("other business: links and logins", ob, false, "logged in|Login|[Cc]onnection|Link|server|伺服器|服务器|登錄|登录|連接|连接", 8);
    // Verdict words beside another security's placeholder: the meaning stays OtherBusiness,
    // because the submitted or rejected order is not the one the text would be filled for.
    h("other business: an order's words about another", ob, false, "(?=.*\\{otherx?\\})(?=.*(submitted|rejected|委託失敗|委托成功))", 4);
}

// Texts of a kind written for a meaning, by a pattern on their raw words.
void TstBlindWordings::kinds()
{
    QFETCH(QString, name);
    QFETCH(PeerMeaning, meaning);
    QFETCH(bool, plain_only);
    QFETCH(QString, pattern);
    QFETCH(int, least);
    // Lets the dot match '\r' and '\n'. The patterns that look ahead with ".*" or join a label to
    // a later line depend on it in texts of several lines.
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    // A pattern that does not compile would match nothing and look like a lack of texts, so its
    // own error is reported first.
    QVERIFY2(re.isValid(), qPrintable(re.errorString()));
    int n = 0;
    // Adds 1 for a text that has the meaning, passes the plain filter and matches anywhere in its
    // raw words; several matches in one text still count once.
    for (const PeerWording &w : corpus(name))
        n += w.meaning == meaning && (w.plain || !plain_only) && re.match(QString::fromUtf8(w.text)).hasMatch();
    QVERIFY2(n >= least, qPrintable(QStringLiteral("%1 of %2").arg(n).arg(least)));
}

// Supplies main(), which creates the application object and runs the slots with their rows.
QTEST_MAIN(TstBlindWordings)
#include "tst_blind_wordings.moc"
