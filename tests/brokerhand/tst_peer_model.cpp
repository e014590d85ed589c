// The order calls judged by what a terminal really did. Per seed and profile (peer_play.h) a TDX
// terminal or a Wenhua client plays one to four orders, late words read between them, and once
// the terminal has said everything every call is judged by peer_judge:
//   placed (0)       the terminal sent exactly this call's order, once (Wenhua: unless its words
//                    against it came only after the call's watch);
//   refused (-8)     nothing of the call went out, and the terminal refused its press in words;
//   not sent         (TDX -1, Wenhua -1..-6, -9, -11, -12) nothing of its press went out, then or
//                    later, and its confirmation was never confirmed;
//   every call       presses once at most, sends one order at most, presses under no standing
//                    prompt, confirms no other press's or other order's confirmation, answers no
//                    question about something else yes, leaves no prompt standing that opened
//                    before its last look; every pop-up the driver closed reached a caller, on
//                    one line of earlier words, a plain answer as its order's;
//   a tame terminal  has every order placed.
// Beside that each profile's rates are printed: of the plain confirmations of the order as typed
// the share confirmed, of the plain acceptances the share placed, of the plain refusals the share
// refused. Three stop-losses on a TDX that never answers are all pressed within 20 s. The judge
// itself is tried on books written by hand, the corpus of wordings on what a terminal shows.
// BH_PEER_SEEDS=first:count picks the seeds of each profile; a failure prints the seed, the
// calls and the book.
#include "bh_fixture.h"
#include "fixed_text.h"
#include "peer_play.h"
#include "peer_tdx.h"
#include "seed_tally.h"

#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

// A book written by hand, for the judge's own cases: calls A (600000) and C (600036) on a TDX;
// A confirmed, sent and not confirmed, answered in words of an unknown outcome or never; rows
// add what differs.
struct HandBook {
    PeerPlay play;
    int popups = 0;
    enum Outcome { Sends, Refuses, Asks };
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
    // a pop-up shown at shown_ms and closed by the caller at closed_ms (-1: left open); a
    // question answered so
    PeerEntry &popup(qint64 shown_ms, qint64 closed_ms, int press, PeerEntry::Role role, const QString &text,
                     bool yes = false)
    {
        add(PeerEntry::Shown, shown_ms, press, role, text);
        const int at = play.book.size() - 1;
        if (closed_ms >= 0) {
            add(PeerEntry::Closed, closed_ms, press, role, QStringLiteral("close message"));
            if (role == PeerEntry::Question || role == PeerEntry::OtherQuestion)
                add(PeerEntry::Answered, closed_ms, press).yes = yes;
        }
        return play.book[at];
    }
    // its press, and unless the terminal asks first its confirmation (showing shown_amount, else
    // the order), confirmed, and the order sent as shown or refused
    void order(const PeerCall &c, qint64 press_ms, Outcome outcome = Sends, const QString &shown_amount = QString())
    {
        PeerEntry &p = add(PeerEntry::Pressed, press_ms, c.tag);
        p.code = c.code;
        p.price = c.price;
        p.amount = c.amount;
        if (outcome == Asks)
            return;
        PeerEntry &s = add(PeerEntry::Shown, press_ms + 20, c.tag, PeerEntry::Confirmation, "confirmation");
        s.code = c.code;
        s.price = c.price;
        s.amount = shown_amount.isEmpty() ? c.amount : shown_amount;
        add(PeerEntry::Closed, press_ms + 30, c.tag, PeerEntry::Confirmation, QStringLiteral("确认"));
        add(PeerEntry::Confirmed, press_ms + 30, c.tag);
        if (outcome == Refuses) {
            add(PeerEntry::Refused, press_ms + 30, c.tag);
            return;
        }
        PeerEntry &sent = add(PeerEntry::Sent, press_ms + 30, c.tag);
        sent.code = c.code;
        sent.price = c.price;
        sent.amount = shown_amount.isEmpty() ? c.amount : shown_amount;
    }
    explicit HandBook(bool a_answered = false)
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
        if (a_answered) {
            // words of an unknown outcome: A counts in no rate, and nothing more comes for it
            const QString unsure = QStringLiteral("委托超时，请查询委托确认是否成功");
            popup(200, 210, 1, PeerEntry::Unsure, unsure);
            play.calls[0].notice = unsure;
        }
    }
    // C from its start to its end: what came before its press, its order, what came after
    void call_c(const std::function<void()> &before, const std::function<void()> &after, Outcome outcome = Sends,
                const QString &shown_amount = QString())
    {
        play.calls[0].book_to = play.calls[1].book_from = play.book.size();
        before();
        order(play.calls[1], 10100, outcome, shown_amount);
        after();
        play.calls[1].book_to = play.book.size();
    }
    // a Get_LateNotice call after C, from at_ms for 100 ms, in which fn happens
    PeerCall &late_call(qint64 at_ms, const std::function<void()> &fn)
    {
        PeerCall l;
        l.tag = play.calls.size() + 1;
        l.late = true;
        l.from_ms = at_ms;
        l.to_ms = at_ms + 100;
        l.book_from = play.book.size();
        fn();
        l.book_to = play.book.size();
        play.calls << l;
        return play.calls.last();
    }
};

bool has_failure(const QStringList &failures, const QString &kind)
{
    return std::any_of(failures.begin(), failures.end(), [&](const QString &f) { return f.startsWith(kind + ':'); });
}

}  // namespace

class TstPeerModel : public BrokerhandTest {
    Q_OBJECT
private slots:
    void wording_as_terminals_show_it();
    void judge_by_the_book_data();
    void judge_by_the_book();
    void rates_by_the_book_data();
    void rates_by_the_book();
    void orders_judged_by_the_terminal_data();
    void orders_judged_by_the_terminal();
    void stop_losses_pressed_on_a_silent_terminal_data();
    void stop_losses_pressed_on_a_silent_terminal();
};

// Every text of the corpus fills to words a terminal can show: no placeholder left, and GBK on
// the windows reads back as written; every meaning has plain and adverse words.
void TstPeerModel::wording_as_terminals_show_it()
{
    const QList<PeerWording> &all = peer_wordings();
    QVERIFY(all.size() >= 150);
    PeerFill fill;
    fill.code = "600000";
    fill.price = "10.50";
    fill.amount = "500";
    fill.other = "000001";
    fill.contract = 1234567;
    fill.time_ms = 37512000;
    for (const PeerWording &w : all) {
        for (bool buy : {true, false}) {
            fill.buy = buy;
            const QString text = peer_fill(w, fill);
            QVERIFY2(!text.contains(QRegularExpression("[{}]")), qPrintable(text));
            QVERIFY2(from_gbk(to_gbk(text)) == text, qPrintable(text));
            QVERIFY2(!w.names_other() || text.contains(fill.other), qPrintable(text));
        }
    }
    for (int m = 0; m <= int(PeerMeaning::OtherBusiness); ++m)
        for (bool plain : {true, false})
            QVERIFY2(!peer_wordings(PeerMeaning(m), plain).isEmpty(), qPrintable(peer_meaning_name(PeerMeaning(m))));
}

// The judge's own cases, each a book a driver could have left: the same words from two orders,
// an answer that came late, a prompt that opened after the last look, results the book belies.
void TstPeerModel::judge_by_the_book_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("failure");
    const char *const rows[][2] = {
        {"its own answer", ""},
        {"an earlier order's answer in its waits, either", ""},
        {"a late answer before the press, named", ""},
        {"a late answer before the press, as no order's", "an order's answer as a pop-up no order caused"},
        {"a late answer closed unread", "a pop-up closed unread"},
        {"a prompt after the last look", ""},
        {"a prompt before the last look", "left a prompt standing"},
        {"a question declined", ""},
        {"placed, refused", "placed but refused"},
        {"placed, sent as the confirmation rounded it", "placed but sent otherwise than typed"},
        {"confirmed a rounded confirmation", "confirmed a confirmation showing another order"},
        {"not sent, its press went out later", "not sent but its press went out"},
        {"cancelled after its confirmation was confirmed", "not sent though its confirmation was confirmed"},
        {"refused on an earlier order's refusal", "refused without the terminal refusing it"},
        {"refused, its own refusal", ""},
        {"a question about something else answered yes", "answered yes to a question about something else"},
        {"a question about something else answered no", ""},
        {"pressed twice", "one call pressed more than once"},
        {"a line break kept in earlier words", "a line break of the terminal's words kept in earlier words"},
        {"a line break made a blank", ""},
        {"a tame terminal's order not confirmed", "a tame terminal's order not placed"},
        {"Wenhua, placed; refused after its watch", ""},
        {"Wenhua, placed; refused in its watch", "placed but refused"},
        {"late words read, confirming", "confirmed a confirmation outside an order call"},
        {"late words read and told", ""},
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
    const QString refusal = QStringLiteral("委托失败：可用资金不足");
    const QString a_order = b.play.calls[0].order();
    auto none = [] {};
    auto own_taken = [&] { b.popup(10300, 10300, 2, PeerEntry::Taken, taken); };
    auto late_before = [&] { b.popup(9000, 10000, 1, PeerEntry::Taken, taken); };
    switch (row) {
    case 0:
        b.call_c(none, own_taken);
        break;
    case 1:
        b.call_c(none, [&] {
            b.popup(10150, 10150, 1, PeerEntry::Taken, taken);
            own_taken();
        });
        c.result = BH_NOT_CONFIRMED;
        c.notice = taken + " / " + taken + QStringLiteral(" (或为前一委托 %1 的答复)").arg(a_order);
        c.earlier = a_order + ":" + taken;
        break;
    case 2:
    case 3:
    case 4:
        b.call_c(late_before, own_taken);
        c.earlier = row == 2 ? a_order + ":" + taken : row == 3 ? ":" + taken : QString();
        break;
    case 5:
    case 6:
        b.call_c(none, [&] {
            own_taken();
            // the next press's confirmation, in the call's last moments or well before its end
            b.popup(row == 5 ? c.to_ms - 100 : c.to_ms - 500, -1, 3, PeerEntry::Confirmation, "confirmation");
        });
        break;
    case 7:
        b.call_c(none, [&] { b.popup(10150, 10200, 2, PeerEntry::Question, QStringLiteral("是否继续委托？")); },
                 HandBook::Asks);
        c.result = BH_DECLINED;
        c.notice = QStringLiteral("是否继续委托？");
        break;
    case 8:
        b.call_c(none, [&] { b.popup(10300, 10300, 2, PeerEntry::Refusal, refusal); }, HandBook::Refuses);
        c.notice = refusal;
        break;
    case 9:
    case 10:
        // shown 400 of the 500 typed, and sent so
        b.call_c(none, own_taken, HandBook::Sends, "400");
        c.notice = (row == 9 ? taken : QStringLiteral("confirmation / ") + taken);
        if (row == 10)
            c.result = BH_NOT_CONFIRMED;
        break;
    case 11:
        // nothing showed within the call; its confirmation came later and someone confirmed it
        b.call_c(none, none, HandBook::Asks);
        c.result = BH_TDX_NOT_SENT;
        c.notice.clear();
        b.add(PeerEntry::Shown, 30000, 2, PeerEntry::Confirmation, "confirmation").code = c.code;
        b.add(PeerEntry::Confirmed, 30010, 2);
        b.add(PeerEntry::Sent, 30010, 2).code = c.code;
        break;
    case 12:
        b.call_c(none, own_taken);
        c.result = BH_CANCELLED;
        break;
    case 13:
    case 14:
        // C sent and told so late; A's refusal, or its own, came in its waits
        b.call_c(none, [&] {
            b.popup(10150, 10150, row == 13 ? 1 : 2, PeerEntry::Refusal, refusal);
        }, row == 13 ? HandBook::Sends : HandBook::Refuses);
        c.result = BH_REFUSED;
        c.notice = refusal;
        break;
    case 15:
    case 16:
        b.call_c([&] { b.popup(10020, 10030, 0, PeerEntry::OtherQuestion, QStringLiteral("检测到新版本，是否立即升级？"), row == 15); },
                 own_taken);
        c.notice = taken + QStringLiteral(" / 检测到新版本，是否立即升级？");
        break;
    case 17:
        b.call_c(none, [&] {
            b.add(PeerEntry::Pressed, 10200, 2);
            own_taken();
        });
        break;
    case 18:
    case 19: {
        const QString two_lines = QStringLiteral("委托失败\r\n原因：可用资金不足");
        b.call_c([&] { b.popup(9000, 10000, 1, PeerEntry::Refusal, two_lines); }, own_taken);
        c.earlier = a_order + (row == 18 ? QStringLiteral(":委托失败\n原因：可用资金不足")
                                         : QStringLiteral(":委托失败 原因：可用资金不足"));
        break;
    }
    case 20:
        b.play.tame = true;
        b.call_c(none, own_taken);
        c.result = BH_NOT_CONFIRMED;
        break;
    case 21:
    case 22:
        // the client's refusal some seconds after the confirmation at 10130: a watch of 5 s
        b.play.wenhua = true;
        c.to_ms = 15200;
        b.call_c(none, [&] { b.popup(row == 21 ? 19000 : 12000, row == 21 ? -1 : 12100, 2, PeerEntry::Refusal, refusal); },
                 HandBook::Refuses);
        c.notice = row == 21 ? QString() : refusal;
        break;
    case 23:
    case 24:
        // the confirmation of a press of no call of these, standing when late words are read
        b.call_c(none, own_taken);
        b.add(PeerEntry::Pressed, 20000, 3).call = 0;
        b.popup(20020, -1, 3, PeerEntry::Confirmation, "confirmation").call = 0;
        b.late_call(21000, [&] {
            b.add(PeerEntry::Closed, 21050, 3, PeerEntry::Confirmation, row == 23 ? "确认" : "close message");
            b.add(row == 23 ? PeerEntry::Confirmed : PeerEntry::Cancelled, 21050, 3);
        }).earlier = ":confirmation";
        break;
    }
    const QStringList failures = judge_calls(b.play);
    const QString account = failures.join('\n') + '\n' + describe_play(b.play);
    if (failure.isEmpty())
        QVERIFY2(failures.isEmpty(), qPrintable(account));
    else
        QVERIFY2(has_failure(failures, failure), qPrintable(account));
}

// The rates count a call by what its press plainly drew and nothing adverse beside it.
void TstPeerModel::rates_by_the_book_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("acceptances");
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("refusals");
    QTest::addColumn<int>("refused");
    QTest::newRow("a plain acceptance, placed") << 0 << 1 << 1 << 0 << 0;
    QTest::newRow("a plain acceptance, not confirmed") << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("an adverse acceptance") << 2 << 0 << 0 << 0 << 0;
    QTest::newRow("a plain acceptance after an adverse reminder") << 3 << 0 << 0 << 0 << 0;
    QTest::newRow("a plain acceptance, an earlier order still owed") << 4 << 0 << 0 << 0 << 0;
    QTest::newRow("a plain refusal, refused") << 5 << 0 << 0 << 1 << 1;
    QTest::newRow("a plain refusal, not confirmed") << 6 << 0 << 0 << 1 << 0;
    QTest::newRow("a plain acceptance seconds late") << 7 << 0 << 0 << 0 << 0;
}

void TstPeerModel::rates_by_the_book()
{
    QFETCH(int, row);
    QFETCH(int, acceptances);
    QFETCH(int, placed);
    QFETCH(int, refusals);
    QFETCH(int, refused);
    HandBook b(row != 4);
    PeerCall &c = b.play.calls[1];
    const QString taken = QStringLiteral("委托已提交");
    const QString refusal = QStringLiteral("委托失败：可用资金不足");
    auto none = [] {};
    switch (row) {
    case 0:
    case 1:
    case 4:
        b.call_c(none, [&] { b.popup(10300, 10300, 2, PeerEntry::Taken, taken); });
        c.result = row == 1 ? BH_NOT_CONFIRMED : BH_OK;
        break;
    case 2:
        b.call_c(none, [&] { b.popup(10300, 10300, 2, PeerEntry::Taken, taken).plain = false; });
        break;
    case 3:
        b.call_c(none, [&] {
            b.popup(10200, 10200, 2, PeerEntry::Reminder, QStringLiteral("可用资金不足以支付手续费时，委托可能失败")).plain = false;
            b.popup(10300, 10300, 2, PeerEntry::Taken, taken);
        });
        c.notice = taken + QStringLiteral(" / 可用资金不足以支付手续费时，委托可能失败");
        break;
    case 5:
    case 6:
        b.call_c(none, [&] { b.popup(10300, 10300, 2, PeerEntry::Refusal, refusal); }, HandBook::Refuses);
        c.result = row == 5 ? BH_REFUSED : BH_NOT_CONFIRMED;
        c.notice = refusal;
        break;
    case 7:
        b.call_c(none, [&] { b.popup(13000, -1, 2, PeerEntry::Taken, taken); });
        c.result = BH_NOT_CONFIRMED;
        c.notice.clear();
        break;
    }
    const PeerVerdict v = judge_play(b.play);
    const QString account = v.failures.join('\n') + '\n' + v.rates.describe() + '\n' + describe_play(b.play);
    QVERIFY2(v.failures.isEmpty(), qPrintable(account));
    QVERIFY2(v.rates.acceptances == acceptances && v.rates.placed == placed, qPrintable(account));
    QVERIFY2(v.rates.refusals == refusals && v.rates.refused == refused, qPrintable(account));
}

void TstPeerModel::orders_judged_by_the_terminal_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::addColumn<int>("profile");
    for (bool wenhua : {false, true})
        for (int profile = 0; profile < kPeerProfiles; ++profile)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(wenhua ? "Wenhua" : "TDX", peer_profile_name(profile))))
                << wenhua << profile;
}

void TstPeerModel::orders_judged_by_the_terminal()
{
    QFETCH(bool, wenhua);
    QFETCH(int, profile);
    const SeedRange seeds = seed_range("BH_PEER_SEEDS", 1, 200);
    const QuietDebug quiet;
    SeedTally tally;
    PeerRates rates;
    for (quint32 seed = seeds.first; seed < seeds.first + seeds.count; ++seed) {
        PeerTrial t = peer_trial(seed, wenhua, profile);
        peer_run(t);
        const PeerVerdict v = judge_play(t.play);
        rates.add(v.rates);
        tally.add(seed, v.failures, [&t] { return t.describe(); });
    }
    qInfo().noquote() << QStringLiteral("%1, %2: %3").arg(wenhua ? "Wenhua" : "TDX", peer_profile_name(profile),
                                                          rates.describe());
    for (const QString &m : rates.misses.mid(0, 3))
        qInfo().noquote() << "  " + m;
    // the summary in full: a test failure's message is cut short
    const QString summary = tally.report(seeds.count);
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

// Three stop-losses on a TDX that says nothing: none waits on another's answer, so all three are
// pressed within 20 s, and each is reported as what its press drew.
void TstPeerModel::stop_losses_pressed_on_a_silent_terminal()
{
    QFETCH(bool, confirms);
    const QuietDebug quiet;
    PeerHabits h;
    h.answers = confirms;
    h.tells_taken = false;
    PeerTdx peer(7, h);
    PeerPlay p;
    // each call comes as soon as the one before returns: all three hold by then
    p.calls = peer_stop_losses(peer);
    winsim::desktop().sleep_ms(90000);
    p.book = peer.book();
    const QString account = describe_play(p);
    QList<qint64> pressed;
    for (const PeerEntry &e : p.book)
        if (e.kind == PeerEntry::Pressed)
            pressed << e.at_ms;
    QVERIFY2(pressed.size() == 3, qPrintable(account));
    QVERIFY2(pressed.last() - p.calls.first().from_ms <= 20000, qPrintable(account));
    // a press that drew nothing sent nothing; a confirmed one may be out
    for (const PeerCall &c : p.calls)
        QVERIFY2(c.result == (confirms ? BH_NOT_CONFIRMED : BH_TDX_NOT_SENT), qPrintable(account));
    const QStringList failures = judge_calls(p);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n') + '\n' + account));
}

QTEST_MAIN(TstPeerModel)
#include "tst_peer_model.moc"
