// The order calls judged by what a terminal really did. Per seed a TDX terminal or a Wenhua
// client is drawn with the habits of real terminals: questions before the confirmation (TDX
// 是/否 that the close message leaves, Wenhua "…是否继续下单？" in its "操作确认"), confirmations
// that round, show only some fields, put them in read-only boxes or in one sentence, or show
// other fields first; answers in any of the wordings of the driver's table or in words it does
// not know, taken, refused, unsure, about other business or other securities, reminders, at once,
// seconds or a minute late, or never; presses queued, dropped or taken at once; pop-ups about
// other things at any moment and questions about them between calls. Then one to four orders
// with gaps of up to 70 s. Once the terminal has said everything, every call is judged by
// peer_judge:
//   placed (0)       the call's order went out once, as typed, and was never refused (Wenhua:
//                    unless the refusal came after its watch); its confirmation showed it
//                    readably and was confirmed; TDX: its own notice said taken and is the
//                    deciding word; Wenhua: it watched 5 s and no 警告 came;
//   refused (-8)     nothing of the call went out, and the terminal refused it or showed
//                    another order, which was cancelled;
//   declined (-11)   a question for its press was answered no, its words handed back;
//   busy (-9)        a window stood that would not close; every other result: nothing pressed;
//   every call       presses once at most, sends one order at most, presses under no standing
//                    prompt, confirms no other order, answers no 是/否 with yes, leaves no
//                    prompt standing that opened before its last look, decides nothing on an
//                    earlier order's answer that came in its waits, and stays within its own
//                    waits; every pop-up the driver closed reached a caller, an order's answer
//                    as that order's;
//   a terminal that answers as described has every order seen through (0, -7, -8); a tame one
//   in the table's words has every order placed.
// Three stop-losses on a TDX that never answers are all pressed within 20 s.
// BH_PEER_SEEDS=first:count picks the seeds; a failure prints the seed, the calls and the book.
#include "answer_words.h"
#include "bh_fixture.h"
#include "fixed_text.h"
#include "peer_judge.h"
#include "peer_tdx.h"
#include "peer_wenhua.h"
#include "seed_tally.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>

namespace {

struct Trial {
    quint32 seed = 0;
    PeerHabits habits;
    QList<QPair<int, QString>> others;  // pop-ups about other things: when, what
    QList<QPair<int, QString>> asked;   // questions about other things before a call: which, after what
    PeerPlay play;
};

const char *const kCodes[] = {"600000", "600036", "601318", "000001", "000858", "300750", "510050", "159915"};
// about nothing the driver did; the last in words no table knows
const char *const kOthers[] = {"连接行情主站失败，正在重连", "系统公告：今晚21点起交易系统维护", "今日有新股可申购",
                               "您的登录密码将于7天后过期"};
const char *const kOtherQuestions[] = {"今日有新股可申购，是否进入新股申购界面？", "检测到新版本，是否立即升级？"};

template <size_t N> QString one_of(QRandomGenerator &rng, const char *const (&list)[N])
{
    return QString::fromUtf8(list[rng.bounded(int(N))]);
}

Trial draw_trial(quint32 seed, bool wenhua)
{
    QRandomGenerator rng(seed);
    Trial t;
    t.seed = seed;
    t.play.wenhua = wenhua;
    t.play.tame = seed % 5 == 0;
    if (t.play.tame) {
        t.habits = PeerHabits::tame_variant(rng);
        if (!wenhua)
            t.habits.questions_pct = 0;
    } else {
        t.habits = PeerHabits::draw(rng);
        if (wenhua)
            t.habits.yes_no_pct = 0;
        else
            t.habits.yes_no_pct = int(rng.bounded(3)) * 20;
    }
    const int n = 1 + int(rng.bounded(4));
    int span_ms = 0;
    for (int k = 0; k < n; ++k) {
        PeerCall c;
        c.tag = k + 1;
        c.buy = rng.bounded(2) == 0;
        c.code = kCodes[rng.bounded(int(sizeof kCodes / sizeof *kCodes))];
        // a price off the tick, an amount off the lot, as a caller may type them
        const bool odd_price = !t.play.tame && rng.bounded(100) < 20;
        const bool odd_amount = !t.play.tame && rng.bounded(100) < 20;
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
        // a question about something else that comes up while the caller waits
        if (!t.play.tame && !wenhua && c.gap_ms > 0 && rng.bounded(6) == 0)
            t.asked << qMakePair(k, one_of(rng, kOtherQuestions));
        t.play.calls << c;
    }
    if (!t.play.tame && rng.bounded(2) == 0)
        for (int k = 1 + int(rng.bounded(3)); k > 0; --k)
            t.others << qMakePair(int(rng.bounded(span_ms)), one_of(rng, kOthers));
    return t;
}

QString text_of(int (*get)(char *, int))
{
    QByteArray buf(16384, '\0');
    get(buf.data(), buf.size());
    return from_gbk(QByteArray(buf.constData()));
}

// One call as the caller makes it, its words read at once.
void place(PeerTerminal &peer, PeerCall &c)
{
    peer.set_call(c.tag);
    c.from_ms = peer.clock_ms();
    c.book_from = peer.book_size();
    const QByteArray title = peer.title();
    const QByteArray code = c.code.toLatin1(), price = c.price.toLatin1(), amount = c.amount.toLatin1();
    const HWND terminal = Find_QuanShang(title.constData());
    c.result = (c.buy ? Buy_Operation : Sell_Operation)(terminal, code.constData(), price.constData(),
                                                        amount.constData(), title.constData());
    c.notice = text_of(Get_LastNotice);
    c.earlier = text_of(Get_EarlierNotice);
    c.to_ms = peer.clock_ms();
    c.book_to = peer.book_size();
}

void play(Trial &t)
{
    winsim::desktop().clear_log();
    std::unique_ptr<PeerTerminal> peer;
    if (t.play.wenhua)
        peer.reset(new PeerWenhua(t.seed, t.habits, t.seed % 3 != 0));
    else
        peer.reset(new PeerTdx(t.seed, t.habits));
    for (const auto &o : t.others)
        peer->unrelated_after(o.first, o.second);
    for (int k = 0; k < t.play.calls.size(); ++k) {
        PeerCall &c = t.play.calls[k];
        for (const auto &q : t.asked)
            if (q.first == k)
                peer->question_after(int(t.seed % quint32(c.gap_ms)), q.second);
        winsim::desktop().sleep_ms(c.gap_ms);
        place(*peer, c);
    }
    // everything the terminal still has to say
    winsim::desktop().sleep_ms(90000);
    t.play.book = peer->book();
}

QString describe(const Trial &t)
{
    QStringList lines;
    lines << QStringLiteral("seed %1, %2%3: %4")
                 .arg(t.seed)
                 .arg(t.play.wenhua ? "Wenhua" : "TDX", t.play.tame ? " (tame)" : "", t.habits.describe());
    for (const auto &o : t.others)
        lines << QStringLiteral("  pop-up at %1ms: %2").arg(o.first).arg(o.second);
    for (const auto &q : t.asked)
        lines << QStringLiteral("  question before call %1: %2").arg(q.first + 1).arg(q.second);
    lines << describe_play(t.play);
    return lines.join('\n');
}

}  // namespace

class TstPeerModel : public BrokerhandTest {
    Q_OBJECT
private slots:
    void wording_as_the_table_reads_it();
    void orders_judged_by_the_terminal_data();
    void orders_judged_by_the_terminal();
    void stop_losses_pressed_on_a_silent_terminal_data();
    void stop_losses_pressed_on_a_silent_terminal();
};

// The judge asks the driver to know only the words its table knows: the peers' words must read
// as they are meant, and their strange words as nothing.
void TstPeerModel::wording_as_the_table_reads_it()
{
    for (const PeerWords &w : {PeerTdx::words(), PeerWenhua::words()}) {
        const QList<QPair<QStringList, Said>> lists = {
            {w.taken, Said::Accepted},          {w.refused, Said::Refused},
            {w.unsure, Said::Unknown},          {w.taken_strange, Said::Unclassified},
            {w.refused_strange, Said::Unclassified}, {w.unsure_strange, Said::Unclassified}};
        for (const auto &list : lists)
            for (QString text : list.first) {
                text.replace("%1", "1234567").replace("%2", w.want_sell);
                QVERIFY2(read_answer(to_gbk(text), "600000") == list.second, qPrintable(text));
            }
    }
}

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
        tally.add(seed, judge_calls(t.play), [&t] { return describe(t); });
    };
    for (quint32 seed = seeds.first; seed < seeds.first + seeds.count; ++seed)
        run(seed);
    for (quint32 seed : found)
        run(seed);
    QVERIFY2(tally.empty(), qPrintable(tally.report(seeds.count + quint32(found.size()))));
}

void TstPeerModel::stop_losses_pressed_on_a_silent_terminal_data()
{
    QTest::addColumn<bool>("confirms");
    QTest::newRow("no confirmation") << false;
    QTest::newRow("confirmation, then silence") << true;
}

// Three stop-losses that hold within one second on a TDX that says nothing: none waits on
// another's answer, so all three are pressed within 20 s.
void TstPeerModel::stop_losses_pressed_on_a_silent_terminal()
{
    QFETCH(bool, confirms);
    const QuietDebug quiet;
    PeerHabits h;
    h.answers = confirms;
    h.tells_taken = false;
    PeerTdx peer(7, h);
    PeerPlay p;
    const char *const codes[] = {"600000", "600036", "000001"};
    for (int k = 0; k < 3; ++k) {
        PeerCall c;
        c.tag = k + 1;
        c.buy = false;
        c.code = codes[k];
        c.price = "9.80";
        c.amount = "500";
        // each call comes as soon as the one before returns: all three hold by then
        place(peer, c);
        p.calls << c;
    }
    winsim::desktop().sleep_ms(90000);
    p.book = peer.book();
    const QString account = describe_play(p);
    QList<qint64> pressed;
    for (const PeerEntry &e : p.book)
        if (e.kind == PeerEntry::Pressed)
            pressed << e.at_ms;
    QVERIFY2(pressed.size() == 3, qPrintable(account));
    QVERIFY2(pressed.last() - p.calls.first().from_ms <= 20000, qPrintable(account));
    for (const PeerCall &c : p.calls)
        QVERIFY2(c.result == BH_NOT_CONFIRMED, qPrintable(account));
    const QStringList failures = judge_calls(p);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n') + '\n' + account));
}

QTEST_MAIN(TstPeerModel)
#include "tst_peer_model.moc"
