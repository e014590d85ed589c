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
// Three stop-losses on a TDX that never answers are all pressed within 20 s. The judge itself
// is tried on books written by hand.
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
#include <algorithm>
#include <functional>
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


// A book written by hand, for the judge's own cases: calls A (600000) and C (600036) on a TDX,
// A confirmed and never answered, C confirmed at 10120ms; rows add what differs.
struct HandBook {
    PeerPlay play;
    int popups = 0;
    PeerEntry &add(PeerEntry::Kind kind, qint64 at_ms, int press, PeerEntry::Role role = PeerEntry::NoRole,
                   const QString &text = QString())
    {
        PeerEntry e;
        e.kind = kind;
        e.at_ms = at_ms;
        e.press = press;
        e.call = press;
        e.role = role;
        e.text = text;
        if (kind == PeerEntry::Shown) {
            e.popup = ++popups;
            e.words << text;
        } else if (kind != PeerEntry::Pressed && kind != PeerEntry::Sent && kind != PeerEntry::Refused) {
            e.popup = popups;
        }
        play.book << e;
        return play.book.last();
    }
    // a pop-up shown at shown_ms and closed by the caller at closed_ms (-1: left open)
    void popup(qint64 shown_ms, qint64 closed_ms, int press, PeerEntry::Role role, const QString &text)
    {
        add(PeerEntry::Shown, shown_ms, press, role, text);
        if (closed_ms >= 0) {
            add(PeerEntry::Closed, closed_ms, press, role, QStringLiteral("close message"));
            if (role == PeerEntry::Question)
                add(PeerEntry::Answered, closed_ms, press).yes = false;
        }
    }
    // its press, and unless the terminal asks first its confirmation, confirmed, and the order sent
    void order(const PeerCall &c, qint64 press_ms, bool asks = false)
    {
        PeerEntry &p = add(PeerEntry::Pressed, press_ms, c.tag);
        p.code = c.code;
        p.price = c.price;
        p.amount = c.amount;
        if (asks)
            return;
        PeerEntry &s = add(PeerEntry::Shown, press_ms + 20, c.tag, PeerEntry::Confirmation, "confirmation");
        s.code = c.code;
        s.price = c.price;
        s.amount = c.amount;
        add(PeerEntry::Closed, press_ms + 30, c.tag, PeerEntry::Confirmation, QStringLiteral("确认"));
        add(PeerEntry::Confirmed, press_ms + 30, c.tag);
        PeerEntry &sent = add(PeerEntry::Sent, press_ms + 30, c.tag);
        sent.code = c.code;
        sent.price = c.price;
        sent.amount = c.amount;
    }
    HandBook()
    {
        PeerCall a;
        a.tag = 1;
        a.code = "600000";
        a.price = "10.00";
        a.amount = "500";
        a.result = BH_NOT_CONFIRMED;
        a.to_ms = 4200;
        PeerCall c = a;
        c.tag = 2;
        c.code = "600036";
        c.from_ms = 10000;
        c.to_ms = 10400;
        c.result = BH_OK;
        c.notice = QStringLiteral("委托已提交");
        play.calls << a << c;
        order(a, 100);
    }
    // C from its start to its end: what came before its press, its order, what came after
    void call_c(const std::function<void()> &before, const std::function<void()> &after, bool asks = false)
    {
        play.calls[0].book_to = play.calls[1].book_from = play.book.size();
        before();
        order(play.calls[1], 10100, asks);
        after();
        play.calls[1].book_to = play.book.size();
    }
};

}  // namespace

class TstPeerModel : public BrokerhandTest {
    Q_OBJECT
private slots:
    void wording_as_the_table_reads_it();
    void judge_by_the_book_data();
    void judge_by_the_book();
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

// The judge's own cases, each a book a driver could have left: the same words from two orders,
// an answer that came late, a prompt that opened after the last look.
void TstPeerModel::judge_by_the_book_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("failure");
    const char *const rows[][2] = {
        {"its own answer", ""},
        {"an earlier order's answer in its waits, placed", "decided though an earlier order's answer came in its waits"},
        {"an earlier order's answer in its waits, either", ""},
        {"a late answer before the press, named", ""},
        {"a late answer before the press, as no order's", "an order's answer as a pop-up no order caused"},
        {"a late answer closed unread", "a pop-up closed unread"},
        {"a prompt after the last look", ""},
        {"a prompt before the last look", "left a prompt standing"},
        {"a question declined", ""},
        {"a question, not declined", "a 是/否 question for its press, yet not declined"},
    };
    for (int k = 0; k < int(sizeof rows / sizeof *rows); ++k)
        QTest::newRow(rows[k][0]) << k << QString::fromUtf8(rows[k][1]);
}

void TstPeerModel::judge_by_the_book()
{
    QFETCH(int, row);
    QFETCH(QString, failure);
    HandBook b;
    PeerCall &c = b.play.calls[1];
    const QString taken = QStringLiteral("委托已提交");
    const QString a_order = b.play.calls[0].order();
    auto none = [] {};
    auto own_taken = [&] { b.popup(10300, 10300, 2, PeerEntry::Taken, taken); };
    auto late_before = [&] { b.popup(9000, 10000, 1, PeerEntry::Taken, taken); };
    switch (row) {
    case 0:
        b.call_c(none, own_taken);
        break;
    case 1:
    case 2:
        b.call_c(none, [&] {
            b.popup(10150, 10150, 1, PeerEntry::Taken, taken);
            own_taken();
        });
        c.notice = taken + " / " + taken;
        if (row == 2) {
            c.result = BH_NOT_CONFIRMED;
            c.notice += QStringLiteral(" (或为前一委托 %1 的答复)").arg(a_order);
            c.earlier = a_order + ":" + taken;
        }
        break;
    case 3:
    case 4:
    case 5:
        b.call_c(late_before, own_taken);
        c.earlier = row == 3 ? a_order + ":" + taken : row == 4 ? ":" + taken : QString();
        break;
    case 6:
    case 7:
        b.call_c(none, [&] {
            own_taken();
            // the next press's confirmation, in the call's last moments or well before its end
            b.popup(row == 6 ? c.to_ms - 100 : c.to_ms - 500, -1, 3, PeerEntry::Confirmation, "confirmation");
        });
        break;
    case 8:
    case 9:
        b.call_c(none, [&] { b.popup(10150, 10200, 2, PeerEntry::Question, QStringLiteral("是否继续委托？")); }, true);
        c.result = row == 8 ? BH_DECLINED : BH_NOT_CONFIRMED;
        c.notice = QStringLiteral("是否继续委托？");
        break;
    }
    const QStringList failures = judge_calls(b.play);
    const QString account = failures.join('\n') + '\n' + describe_play(b.play);
    if (failure.isEmpty())
        QVERIFY2(failures.isEmpty(), qPrintable(account));
    else
        QVERIFY2(std::any_of(failures.begin(), failures.end(), [&](const QString &f) { return f.startsWith(failure); }),
                 qPrintable(account));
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
    // seeds beyond the range that found faults, run every time: on TDX a question about other
    // business standing before the first press and a 是/否 question for it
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
    // the summary in full: a test failure's message is cut short
    const QString summary = tally.report(seeds.count + quint32(found.size()));
    if (!summary.isEmpty())
        qInfo().noquote() << "failures by kind:\n" + summary;
    QVERIFY2(tally.empty(), qPrintable(summary));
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
