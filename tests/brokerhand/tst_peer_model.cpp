// The order calls judged by what a terminal really did. Per seed a TDX terminal or a Wenhua
// client is drawn with the habits of real terminals (several pop-ups per press in any order and
// at any delay, pop-ups about other things, confirmations that round or show only some fields,
// refusals seconds after the confirmation, no word when an order is taken, presses queued,
// dropped or taken at once, boxes cleared after an order, a slow own price), then one to four
// orders with gaps of up to 70 s. Once the terminal has said everything:
//   placed (0)       the call's order went out once, as typed, and was never refused; on TDX
//                    its notice is the terminal's answer to that order;
//   refused (-8)     nothing of the call went out;
//   other than 0, -7 and -8: the call pressed nothing;
//   every call       presses once at most, sends one order at most, and hands back no answer
//                    (taken or refused) to another call's order as its notice, and as its
//                    earlier notice only an earlier call's;
//   a tame terminal  (one prompt confirmation of what was typed, one prompt notice) takes every
//                    order.
// BH_PEER_SEEDS=first:count picks the seeds; a failure prints the seed, the calls and the book.
#include "bh_fixture.h"
#include "fixed_text.h"
#include "peer_tdx.h"
#include "peer_wenhua.h"
#include "seed_tally.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

struct Call {
    int tag = 0;
    bool buy = true;
    QString code, price, amount;
    int gap_ms = 0;  // virtual time before the call
    int result = 0;
    QString notice, earlier;
    qint64 from_ms = 0, to_ms = 0;  // on the terminal's clock
};

struct Trial {
    quint32 seed = 0;
    bool wenhua = false;
    bool tame = false;
    PeerHabits habits;
    QList<QPair<int, QString>> others;  // pop-ups about other things: when, what
    QList<Call> calls;
    QList<PeerEntry> book;
};

const char *const kCodes[] = {"600000", "600036", "601318", "000001", "000858", "300750", "510050", "159915"};

Trial draw_trial(quint32 seed, bool wenhua)
{
    QRandomGenerator rng(seed);
    Trial t;
    t.seed = seed;
    t.wenhua = wenhua;
    t.tame = seed % 5 == 0;
    t.habits = t.tame ? PeerHabits::tame() : PeerHabits::draw(rng);
    const int n = 1 + int(rng.bounded(4));
    int span_ms = 0;
    for (int k = 0; k < n; ++k) {
        Call c;
        c.tag = k + 1;
        c.buy = rng.bounded(2) == 0;
        c.code = kCodes[rng.bounded(int(sizeof kCodes / sizeof *kCodes))];
        // a price off the tick, an amount off the lot, as a caller may type them
        const bool odd_price = !t.tame && rng.bounded(100) < 20;
        const bool odd_amount = !t.tame && rng.bounded(100) < 20;
        const bool fund = c.code.startsWith('1') || c.code.startsWith('5');
        c.price = fund ? QString::number((500 + rng.bounded(3000)) / 1000.0, 'f', 3)
                       : QString::number((300 + rng.bounded(5000)) / 100.0, 'f', 2);
        if (odd_price)
            c.price += QString::number(1 + rng.bounded(9));
        c.amount = QString::number(100 * (1 + rng.bounded(30)) + (odd_amount ? 50 : 0));
        const int gap = int(rng.bounded(10));
        c.gap_ms = k == 0 ? int(rng.bounded(3000))
                          : gap < 3 ? int(rng.bounded(2000)) : gap < 6 ? int(rng.bounded(2000, 20000))
                                                                       : int(rng.bounded(20000, 70000));
        span_ms += c.gap_ms + 10000;
        t.calls << c;
    }
    if (!t.tame && rng.bounded(2) == 0)
        for (int k = 1 + int(rng.bounded(3)); k > 0; --k)
            t.others << qMakePair(int(rng.bounded(span_ms)),
                                  rng.bounded(2) ? QStringLiteral("连接行情主站失败，正在重连")
                                                 : QStringLiteral("系统公告：今晚%1点起交易系统维护")
                                                       .arg(20 + rng.bounded(4)));
    return t;
}

QString text_of(int (*get)(char *, int))
{
    char buf[1024] = {};
    get(buf, int(sizeof buf));
    return from_gbk(QByteArray(buf));
}

qint64 terminal_ms(qint64 born_ms) { return winsim::desktop().now_us() / 1000 - born_ms; }

void play(Trial &t)
{
    winsim::desktop().clear_log();
    const qint64 born_ms = winsim::desktop().now_us() / 1000;
    std::unique_ptr<PeerTerminal> peer;
    if (t.wenhua)
        peer.reset(new PeerWenhua(t.seed, t.habits, t.seed % 3 != 0));
    else
        peer.reset(new PeerTdx(t.seed, t.habits));
    for (const auto &o : t.others)
        peer->unrelated_after(o.first, o.second);
    const QByteArray title = peer->title();
    for (Call &c : t.calls) {
        winsim::desktop().sleep_ms(c.gap_ms);
        peer->set_call(c.tag);
        c.from_ms = terminal_ms(born_ms);
        const QByteArray code = c.code.toLatin1(), price = c.price.toLatin1(), amount = c.amount.toLatin1();
        const HWND terminal = Find_QuanShang(title.constData());
        c.result = (c.buy ? Buy_Operation : Sell_Operation)(terminal, code.constData(), price.constData(),
                                                            amount.constData(), title.constData());
        c.notice = text_of(Get_LastNotice);
        c.earlier = text_of(Get_EarlierNotice);
        c.to_ms = terminal_ms(born_ms);
    }
    // everything the terminal still has to say
    winsim::desktop().sleep_ms(90000);
    t.book = peer->book();
}

// What one call heard from several pop-ups comes joined by this.
const QString kSaidApart = QStringLiteral(" / ");

bool same_number(const QString &a, const QString &b)
{
    bool ok_a = false, ok_b = false;
    const double x = a.toDouble(&ok_a), y = b.toDouble(&ok_b);
    return ok_a && ok_b && qAbs(x - y) < 1e-9;
}

// Each failure as "kind: details".
QStringList judge(const Trial &t)
{
    QStringList out;
    QMap<int, QList<int>> presses;   // call -> its presses
    // a deciding notice's text -> the call of the press it answered; a reminder or a pop-up about
    // something else belongs to no call a driver could tell
    QMultiMap<QString, int> owners;
    for (const PeerEntry &e : t.book) {
        if (e.kind == PeerEntry::Pressed)
            presses[e.call] << e.press;
        if (e.kind == PeerEntry::Shown && (e.role == PeerEntry::Taken || e.role == PeerEntry::Refusal))
            owners.insert(e.text, e.call);
    }
    auto entries = [&t](PeerEntry::Kind kind, std::function<bool(const PeerEntry &)> which) {
        QList<PeerEntry> found;
        for (const PeerEntry &e : t.book)
            if (e.kind == kind && which(e))
                found << e;
        return found;
    };
    for (const Call &c : t.calls) {
        auto fail = [&](const QString &kind, const QString &details) {
            out << QStringLiteral("%1: call %2 (result %3) %4").arg(kind).arg(c.tag).arg(c.result).arg(details);
        };
        const QList<PeerEntry> sent = entries(PeerEntry::Sent, [&c](const PeerEntry &e) { return e.call == c.tag; });
        if (presses[c.tag].size() > 1)
            fail("one call pressed more than once", QStringLiteral("%1 presses").arg(presses[c.tag].size()));
        if (sent.size() > 1)
            fail("one call sent more than one order", QStringLiteral("%1 orders").arg(sent.size()));
        if (c.result == BH_OK) {
            if (sent.isEmpty()) {
                QStringList refusals;
                for (const PeerEntry &r : entries(PeerEntry::Shown, [&](const PeerEntry &e) {
                         return e.role == PeerEntry::Refusal && e.call == c.tag;
                     }))
                    refusals << QStringLiteral("\"%1\" at %2ms").arg(r.text).arg(r.at_ms);
                fail(refusals.isEmpty() ? "placed but never sent" : "placed but refused", refusals.join(", "));
            }
            for (const PeerEntry &s : sent) {
                if (s.buy != c.buy || s.code != c.code || !same_number(s.price, c.price)
                    || !same_number(s.amount, c.amount))
                    fail("placed but sent otherwise than typed",
                         QStringLiteral("typed %1 %2 x %3, sent %4 %5 x %6")
                             .arg(c.code, c.price, c.amount, s.code, s.price, s.amount));
                for (const PeerEntry &r : entries(PeerEntry::Shown, [&s](const PeerEntry &e) {
                         return e.role == PeerEntry::Refusal && e.press == s.press;
                     }))
                    fail("placed but refused", QStringLiteral("\"%1\" at %2ms").arg(r.text).arg(r.at_ms));
                if (!t.wenhua) {
                    QStringList own;
                    for (const PeerEntry &n : entries(PeerEntry::Shown, [&s](const PeerEntry &e) {
                             return e.role == PeerEntry::Taken && e.press == s.press;
                         }))
                        own << n.text;
                    // the deciding words first, then what other pop-ups said
                    if (!own.contains(c.notice.section(kSaidApart, 0, 0)))
                        fail("placed on a notice that is not its order's",
                             QStringLiteral("notice \"%1\", its order's \"%2\"").arg(c.notice, own.join("\", \"")));
                }
            }
        } else if (c.result == BH_REFUSED) {
            if (!sent.isEmpty())
                fail("refused but sent", QStringLiteral("%1 x %2").arg(sent[0].price, sent[0].amount));
        } else if (c.result != BH_NOT_CONFIRMED && !presses[c.tag].isEmpty()) {
            fail("stopped before its press but pressed", QString());
        }
        for (const QString &said : c.notice.split(kSaidApart, Qt::SkipEmptyParts)) {
            const QList<int> calls = owners.values(said);
            if (!calls.isEmpty() && !calls.contains(c.tag))
                fail("notice of another call's order", QStringLiteral("\"%1\"").arg(said));
        }
        for (const QString &said : c.earlier.split(kSaidApart, Qt::SkipEmptyParts)) {
            const QList<int> calls = owners.values(said);
            if (!calls.isEmpty() && std::none_of(calls.begin(), calls.end(), [&c](int k) { return k < c.tag; }))
                fail("earlier notice not of an earlier call", QStringLiteral("\"%1\"").arg(said));
        }
        if (t.tame && c.result != BH_OK)
            fail("a tame terminal's order not placed", QString());
    }
    return out;
}

QString describe(const Trial &t)
{
    QStringList lines;
    lines << QStringLiteral("seed %1, %2%3: %4")
                 .arg(t.seed)
                 .arg(t.wenhua ? "Wenhua" : "TDX", t.tame ? " (tame)" : "", t.habits.describe());
    for (const auto &o : t.others)
        lines << QStringLiteral("  pop-up at %1ms: %2").arg(o.first).arg(o.second);
    for (const Call &c : t.calls)
        lines << QStringLiteral("  call %1 after %2ms: %3 %4 %5 x %6 -> %7, notice \"%8\", earlier \"%9\" [%10-%11ms]")
                     .arg(c.tag)
                     .arg(c.gap_ms)
                     .arg(c.buy ? "买入" : "卖出", c.code, c.price, c.amount)
                     .arg(c.result)
                     .arg(c.notice, c.earlier)
                     .arg(c.from_ms)
                     .arg(c.to_ms);
    lines << "  book:";
    for (const PeerEntry &e : t.book)
        lines << "    " + e.describe();
    return lines.join('\n');
}

}  // namespace

class TstPeerModel : public BrokerhandTest {
    Q_OBJECT
private slots:
    void orders_judged_by_the_terminal_data();
    void orders_judged_by_the_terminal();
};

void TstPeerModel::orders_judged_by_the_terminal_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::newRow("TDX") << false;
    QTest::newRow("Wenhua") << true;
}

void TstPeerModel::orders_judged_by_the_terminal()
{
    QFETCH(bool, wenhua);
    const SeedRange seeds = seed_range("BH_PEER_SEEDS", 1, 1000);
    // seeds beyond the range that once found a fault, run every time: a pop-up opening in the
    // moment before the press, ahead of a refusal the client shows only once it is closed
    QList<quint32> found = {97069};
    for (quint32 seed = seeds.first; seed < seeds.first + seeds.count; ++seed)
        found.removeAll(seed);
    const QuietDebug quiet;
    SeedTally tally;
    const auto run = [&](quint32 seed) {
        Trial t = draw_trial(seed, wenhua);
        play(t);
        tally.add(seed, judge(t), [&t] { return describe(t); });
    };
    for (quint32 seed = seeds.first; seed < seeds.first + seeds.count; ++seed)
        run(seed);
    for (quint32 seed : found)
        run(seed);
    QVERIFY2(tally.empty(), qPrintable(tally.report(seeds.count + quint32(found.size()))));
}

QTEST_MAIN(TstPeerModel)
#include "tst_peer_model.moc"
