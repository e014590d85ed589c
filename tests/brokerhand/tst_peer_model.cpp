// The order calls judged by what a terminal really did. Per seed and profile (peer_play.h) a TDX
// terminal or a Wenhua client plays one to four orders on corpus A or B, late words read between
// them, its own trader now and then trading by hand, and once the terminal has said everything
// (and ten minutes after the last press) every call is judged by peer_judge:
//   placed (0)       the terminal sent exactly this call's order, once, after a confirmation that
//                    showed it in full (a Wenhua client without one: after 报单成功), and the words
//                    that decided it are this press's own acceptance (Wenhua: or its silence);
//   refused (-8)     nothing of the call went out, and this press's own refusal decided it;
//   -7, -13          it was pressed; -13: no confirmation showed while the call looked;
//   not sent         (TDX -1, Wenhua -1..-6, -9, -11, -12, -14) nothing of its press went out, then
//                    or later, its confirmation was never confirmed; -11 declined a question of
//                    its own, -12 cancelled its confirmation, the others never pressed;
//   later words      name an order of ours by its number and fields; a verdict 0 or -8 told for it
//                    alone is what the terminal did with it, once; a late confirmation of a -13
//                    order is cancelled by the first order call that sees it and told so; an order
//                    without an answer is told unanswered once, after ten minutes;
//   every call       presses once at most, sends one order at most, presses under no standing
//                    prompt, confirms no other press's or other order's confirmation, answers no
//                    question yes, leaves no prompt standing that opened before its last look;
//                    every pop-up it closed reached a caller; Get_LastOrder numbers its press;
//   between orders   the driver closes, cancels and answers nothing (its trader may);
//   a tame terminal  has every order placed.
// Beside that each profile's rates are printed: of the plain confirmations of the order as typed
// the share confirmed, of the plain acceptances the share placed (then or told later), of the
// plain refusals the share refused. Three stop-losses on a TDX that says nothing are each pressed
// as soon as the one before is over. The judge itself is tried on books written by hand, the
// corpus of wordings on what a terminal shows.
// BH_PEER_SEEDS=first:count picks the seeds of each profile; a failure prints the seed, the
// calls and the book.
#include "bh_fixture.h"
#include "fixed_text.h"
#include "peer_play.h"
#include "peer_tdx.h"
#include "peer_wenhua.h"
#include "seed_tally.h"

#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A book written by hand, for the judge's own cases: calls A (600000, order 1) and C (600036,
// order 2) on a TDX; A confirmed, sent and not confirmed (-7), answered in words of an unknown
// outcome or never; C placed on its own acceptance; rows add what differs.
struct HandBook {
    PeerPlay play;
    int popups = 0;
    enum Outcome { Sends, Refuses, Asks };
    PeerEntry &add(PeerEntry::Kind kind, qint64 at_ms, int press, PeerEntry::Role role = PeerEntry::NoRole,
                   const QString &text = QString(), int popup = 0)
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
            e.popup = popup ? popup : popups;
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
    // a confirmation of the press showing the call's order (or shown_amount), left standing
    PeerEntry &confirmation(const PeerCall &c, qint64 at_ms, int press, const QString &shown_amount = QString())
    {
        PeerEntry &s = add(PeerEntry::Shown, at_ms, press, PeerEntry::Confirmation, "confirmation");
        s.buy = c.buy;
        s.code = c.code;
        s.price = c.price;
        s.amount = shown_amount.isNull() ? c.amount : shown_amount;
        return s;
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
        confirmation(c, press_ms + 20, c.tag, shown_amount);
        add(PeerEntry::Closed, press_ms + 30, c.tag, PeerEntry::Confirmation, QStringLiteral("确认"));
        add(PeerEntry::Confirmed, press_ms + 30, c.tag);
        if (outcome == Refuses) {
            add(PeerEntry::Refused, press_ms + 30, c.tag);
            return;
        }
        sent(c, press_ms + 30, shown_amount);
    }
    void sent(const PeerCall &c, qint64 at_ms, const QString &amount = QString())
    {
        PeerEntry &s = add(PeerEntry::Sent, at_ms, c.tag);
        s.code = c.code;
        s.price = c.price;
        s.amount = amount.isEmpty() ? c.amount : amount;
    }
    explicit HandBook(bool a_answered = false)
    {
        PeerCall a;
        a.tag = 1;
        a.number = 1;
        a.code = "600000";
        a.price = "10.00";
        a.amount = "500";
        a.result = BH_NOT_CONFIRMED;
        a.to_ms = 4200;
        PeerCall c = a;
        c.tag = 2;
        c.number = 2;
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
    // a Get_LateWords call after C, from at_ms for 100 ms, in which fn happens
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
    // an earlier word told for call k's order
    static PeerWord word(const PeerCall &c, int verdict, const QString &words, int other = 0)
    {
        return PeerWord{c.number, verdict, other, c.buy, c.code, c.price, c.amount, words};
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
    void corpus_b_confirmations_as_shown_data();
    void corpus_b_confirmations_as_shown();
    void judge_by_the_book_data();
    void judge_by_the_book();
    void rates_by_the_book_data();
    void rates_by_the_book();
    void orders_judged_by_the_terminal_data();
    void orders_judged_by_the_terminal();
    void plays_once_judged_untrue_data();
    void plays_once_judged_untrue();
    void stop_losses_pressed_on_a_silent_terminal_data();
    void stop_losses_pressed_on_a_silent_terminal();
};

// Every text of the corpora fills to words a terminal can show: no placeholder left, and GBK on
// the windows reads back as written; every meaning has plain and adverse words.
void TstPeerModel::wording_as_terminals_show_it()
{
    const QList<const QList<PeerWording> *> corpora{&peer_wordings(), &peer_wordings_b()};
    QVERIFY(peer_wordings().size() >= 150);
    PeerFill fill;
    fill.code = "600000";
    fill.price = "10.50";
    fill.amount = "500";
    fill.other = "000001";
    fill.contract = 1234567;
    fill.time_ms = 37512000;
    for (const QList<PeerWording> *corpus : corpora) {
        for (const PeerWording &w : *corpus) {
            for (bool buy : {true, false}) {
                fill.buy = buy;
                const QString text = peer_fill(w, fill);
                QVERIFY2(!text.contains(QRegularExpression("[{}]")), qPrintable(text));
                QVERIFY2(from_gbk(to_gbk(text)) == text, qPrintable(text));
                QVERIFY2(!w.names_other() || text.contains(fill.other), qPrintable(text));
            }
        }
    }
    for (int m = 0; m <= int(PeerMeaning::OtherBusiness); ++m)
        for (bool plain : {true, false})
            QVERIFY2(!peer_wordings(PeerMeaning(m), plain).isEmpty(), qPrintable(peer_meaning_name(PeerMeaning(m))));
}

void TstPeerModel::corpus_b_confirmations_as_shown_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::newRow("TDX") << false;
    QTest::newRow("Wenhua") << true;
}

// Corpus B's confirmations as a terminal shows them, its trader confirming: no placeholder left, a
// Static per line, and what goes out is what the confirmation shows (the order as typed, or the
// other price, amount, price type, security or side it shows instead).
void TstPeerModel::corpus_b_confirmations_as_shown()
{
    QFETCH(bool, wenhua);
    const QuietDebug quiet;
    PeerHabits h = PeerHabits::tame();
    h.corpus_b = true;
    std::unique_ptr<PeerTerminal> peer;
    if (wenhua)
        peer.reset(new PeerWenhua(5, h));
    else
        peer.reset(new PeerTdx(5, h));
    for (int k = 0; k < 300; ++k) {
        QVERIFY(peer->hand_order(k % 2 == 0, "600036", "12.34", "1500", {50, 100}));
        winsim::desktop().sleep_ms(3000);
    }
    const QList<PeerEntry> book = peer->book();
    QMap<int, PeerEntry> shown;  // by press
    int confirmed = 0, otherwise = 0;
    for (const PeerEntry &e : book) {
        if (e.kind == PeerEntry::Shown && e.role == PeerEntry::Confirmation) {
            QVERIFY2(!e.text.contains(QRegularExpression("[{}]")), qPrintable(e.text));
            QVERIFY2(e.words.size() >= 1, qPrintable(e.text));
            shown[e.press] = e;
        }
        if (e.kind == PeerEntry::Sent) {
            QVERIFY2(shown.contains(e.press), qPrintable(e.describe()));
            const PeerEntry &c = shown[e.press];
            const bool typed = e.code == "600036" && e.price == "12.34" && e.amount == "1500" && e.buy == (e.press % 2 == 1);
            // a confirmation that shows a field shows what goes out
            QVERIFY2(c.code.isEmpty() || c.code == e.code, qPrintable(c.describe() + " / " + e.describe()));
            QVERIFY2(c.price.isEmpty() || c.price == e.price, qPrintable(c.describe() + " / " + e.describe()));
            QVERIFY2(c.amount.isEmpty() || c.amount == e.amount, qPrintable(c.describe() + " / " + e.describe()));
            QVERIFY2(c.buy == e.buy, qPrintable(c.describe() + " / " + e.describe()));
            QVERIFY2(typed || !c.plain, qPrintable(c.describe() + " / " + e.describe()));
            ++confirmed;
            otherwise += typed ? 0 : 1;
        }
    }
    QVERIFY2(confirmed > 100 && otherwise > 5, qPrintable(QStringLiteral("%1 sent, %2 otherwise").arg(confirmed).arg(otherwise)));
}

// The judge's own cases, each a book a driver could have left: answers in their order's call, in
// a later one and between calls, late confirmations, pop-ups of the terminal's trader, and
// results and verdicts the book belies.
void TstPeerModel::judge_by_the_book_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("failure");
    const char *const rows[][2] = {
        {"its own answer", ""},
        {"an earlier order's answer in its wait, told with it beside", ""},
        {"a late answer read between orders, told for its order", ""},
        {"a late refusal told placed", "told placed later but not sent as typed"},
        {"a late acceptance told refused", "told refused later but sent"},
        {"a late answer closed unread", "a pop-up closed unread"},
        {"a prompt after the last look", ""},
        {"a prompt before the last look", "left a prompt standing"},
        {"a question declined", ""},
        {"declined without a question", "declined without a prompt answered no"},
        {"placed, refused", "placed but refused"},
        {"placed, sent as the confirmation rounded it", "placed but sent otherwise than typed"},
        {"confirmed a rounded confirmation", "confirmed a confirmation showing another order"},
        {"cancelled, its press went out later", "not sent but its press went out"},
        {"cancelled after its confirmation was confirmed", "not sent though its confirmation was confirmed"},
        {"refused on an earlier order's refusal", "decided by another order's words"},
        {"refused, its own refusal", ""},
        {"a question answered yes", "answered a question yes"},
        {"a question about something else answered no", ""},
        {"pressed twice", "one call pressed more than once"},
        {"a tame terminal's order not confirmed", "a tame terminal's order not placed"},
        {"Wenhua, placed; refused after its watch", ""},
        {"Wenhua, placed; refused in its watch", "placed but refused"},
        {"late words read, confirming", "confirmed a confirmation outside an order call"},
        {"late words read and told, the trader's confirmation standing", ""},
        {"late words read, closing a notice", "acted on a pop-up while reading late words"},
        {"the trader closes their pop-up between calls", ""},
        {"a pop-up closed between calls by no trader", "acted on a pop-up between calls"},
        {"no confirmation; cancelled late in late words and told", "acted on a pop-up while reading late words"},
        {"no confirmation; cancelled late, not told", "a late confirmation cancelled but not told for its order"},
        {"no confirmation; the late one left standing in late words", ""},
        {"no confirmation, though one showed", "no confirmation reported though one showed"},
        {"placed on a confirmation without the amount", "placed without a confirmation that showed the order in full"},
        {"TDX placed without a confirmation", "placed without a confirmation"},
        {"Wenhua without 操作确认, placed on 报单成功", ""},
        {"an earlier word under other fields", "words told for an order under other fields"},
        {"a verdict for an order its call settled", "a verdict told later for an order settled by its call"},
        {"told unanswered within 10 minutes", "told unanswered within 10 minutes"},
        {"a pressed order without a number", "a pressed order without a number"},
        {"placed on an earlier order's acceptance", "decided by another order's words"},
        {"an order answered twice in later words", "an order answered twice in later words"},
        {"another program's pop-up left alone", ""},
        {"another program's pop-up told", "told another program's pop-up"},
        {"another program's pop-up closed", "closed another program's pop-up"},
        {"no confirmation; the late one left standing by the next order", "a late confirmation of an order not cancelled when seen"},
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
    const PeerCall a = b.play.calls[0];
    const QString taken = QStringLiteral("委托已提交");
    const QString refusal = QStringLiteral("委托失败：可用资金不足");
    auto none = [] {};
    auto own_taken = [&] { b.popup(10300, 10300, 2, PeerEntry::Taken, taken); };
    switch (row) {
    case 0:
        b.call_c(none, own_taken);
        break;
    case 1: {
        // A's acceptance first in C's wait: A's, maybe C's; C's own after it decides C
        const QString a_taken = QStringLiteral("委托已提交，合同号 1001");
        b.call_c(none, [&] {
            b.popup(10150, 10150, 1, PeerEntry::Taken, a_taken);
            own_taken();
        });
        c.words << HandBook::word(a, BH_OK, a_taken, c.number);
        break;
    }
    case 2:
    case 3:
    case 4: {
        // A's answer shows after C, read and left standing
        if (row == 3) {
            b.play.book.clear();
            b.popups = 0;
            b.order(a, 100, HandBook::Refuses);
        }
        b.call_c(none, own_taken);
        const bool refused = row == 3;
        b.popup(20000, -1, 1, refused ? PeerEntry::Refusal : PeerEntry::Taken, refused ? refusal : taken);
        b.late_call(21000, none).words << HandBook::word(a, row == 4 ? BH_REFUSED : BH_OK, refused ? refusal : taken);
        break;
    }
    case 5:
        b.call_c([&] { b.popup(9000, 10050, 1, PeerEntry::Taken, taken); }, own_taken);
        break;
    case 6:
    case 7:
        b.call_c(none, [&] {
            own_taken();
            // the trader's confirmation, in the call's last moments or well before its end
            b.add(PeerEntry::Pressed, c.to_ms - 150, 3).hand = true;
            b.popup(row == 6 ? c.to_ms - 100 : c.to_ms - 500, -1, 3, PeerEntry::Confirmation, "confirmation").call = 0;
        });
        break;
    case 8:
    case 9:
        b.call_c(none, [&] {
            if (row == 8)
                b.popup(10150, 10200, 2, PeerEntry::Question, QStringLiteral("是否继续委托？"));
        }, HandBook::Asks);
        c.result = BH_DECLINED;
        c.notice = QStringLiteral("是否继续委托？");
        break;
    case 10:
        b.call_c(none, [&] { b.popup(10300, 10300, 2, PeerEntry::Refusal, refusal); }, HandBook::Refuses);
        c.notice = refusal;
        break;
    case 11:
    case 12:
        // shown 400 of the 500 typed, and sent so
        b.call_c(none, own_taken, HandBook::Sends, "400");
        if (row == 12) {
            c.result = BH_NOT_CONFIRMED;
            c.notice = taken + QStringLiteral(" / confirmation");
        }
        break;
    case 13:
        // its confirmation cancelled; later the terminal sent it all the same
        b.call_c(none, [&] {
            b.confirmation(c, 10150, 2);
            b.add(PeerEntry::Closed, 10160, 2, PeerEntry::Confirmation, QStringLiteral("close message"));
            b.add(PeerEntry::Cancelled, 10160, 2);
        }, HandBook::Asks);
        c.result = BH_CANCELLED;
        c.notice = QStringLiteral("confirmation");
        b.sent(c, 30010);
        break;
    case 14:
        b.call_c(none, own_taken);
        c.result = BH_CANCELLED;
        break;
    case 15:
    case 16:
        // C refused; A's refusal, or its own, decided it
        b.call_c(none, [&] { b.popup(10150, 10150, row == 15 ? 1 : 2, PeerEntry::Refusal, refusal); },
                 HandBook::Refuses);
        c.result = BH_REFUSED;
        c.notice = refusal;
        break;
    case 17:
    case 18:
        b.call_c([&] { b.popup(10020, 10030, 0, PeerEntry::OtherQuestion, QStringLiteral("检测到新版本，是否立即升级？"), row == 17); },
                 own_taken);
        c.notice = taken + QStringLiteral(" / 检测到新版本，是否立即升级？");
        break;
    case 19:
        b.call_c(none, [&] {
            b.add(PeerEntry::Pressed, 10200, 2);
            own_taken();
        });
        break;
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
    case 25: {
        // the trader's own press and confirmation (or notice), standing when late words are read
        b.call_c(none, own_taken);
        b.add(PeerEntry::Pressed, 20000, 3).hand = true;
        const PeerEntry::Role role = row == 25 ? PeerEntry::Taken : PeerEntry::Confirmation;
        b.popup(20020, -1, 3, role, row == 25 ? taken : QStringLiteral("confirmation")).call = 0;
        PeerCall &l = b.late_call(21000, [&] {
            if (row == 24)
                return;
            b.add(PeerEntry::Closed, 21050, 3, role, row == 23 ? "确认" : "close message");
            if (row == 23)
                b.add(PeerEntry::Confirmed, 21050, 3);
        });
        l.words << PeerWord{0, BH_OK, 0, true, QString(), QString(), QString(), row == 25 ? taken : "confirmation"};
        break;
    }
    case 26:
    case 27:
        b.call_c(none, own_taken);
        b.add(PeerEntry::Pressed, 20000, 3).hand = true;
        b.popup(20020, 24000, 3, PeerEntry::Confirmation, "confirmation");
        b.play.book.last().hand = row == 26;
        break;
    case 28:
    case 29:
    case 30:
    case 31: {
        // C pressed, no confirmation within its call; it shows at 30 s (row 31: in the call)
        b.call_c(none, [&] {
            if (row == 31)
                b.confirmation(c, 10200, 2);
        }, HandBook::Asks);
        c.result = BH_NO_CONFIRMATION;
        c.notice.clear();
        if (row == 31)
            break;
        b.confirmation(c, 30000, 2);
        PeerCall &l = b.late_call(31000, [&] {
            if (row == 30)
                return;
            b.add(PeerEntry::Closed, 31050, 2, PeerEntry::Confirmation, QStringLiteral("取消"));
            b.add(PeerEntry::Cancelled, 31050, 2);
        });
        if (row == 28)
            l.words << HandBook::word(c, BH_CANCELLED, QStringLiteral("确认窗口迟到，已取消，未下单"));
        break;
    }
    case 32:
        b.call_c(none, own_taken, HandBook::Sends, "");
        break;
    case 33:
    case 34:
        // no confirmation: sent on the press, its acceptance 2 s later
        b.play.wenhua = row == 34;
        b.call_c(none, [&] {
            b.sent(c, 10100);
            b.popup(12000, 12100, 2, PeerEntry::Taken, row == 34 ? QStringLiteral("报单成功") : taken);
        }, HandBook::Asks);
        c.to_ms = 15200;
        c.notice = row == 34 ? QStringLiteral("报单成功") : taken;
        break;
    case 35:
    case 36:
        b.call_c(none, own_taken);
        b.popup(20000, -1, 1, PeerEntry::Taken, taken);
        if (row == 35) {
            PeerWord w = HandBook::word(a, BH_OK, taken);
            w.code = "600036";
            b.late_call(21000, none).words << w;
        } else {
            b.late_call(21000, none).words << HandBook::word(c, BH_OK, taken);
        }
        break;
    case 37:
        b.call_c(none, own_taken);
        b.late_call(21000, none).words << HandBook::word(a, BH_UNANSWERED, QString());
        break;
    case 38:
        b.call_c(none, own_taken);
        c.number = 0;
        break;
    case 39: {
        const QString a_taken = QStringLiteral("委托已提交，合同号 1001"), c_taken = QStringLiteral("委托已提交，合同号 1002");
        b.call_c(none, [&] {
            b.popup(10150, 10150, 1, PeerEntry::Taken, a_taken);
            b.popup(10300, 10300, 2, PeerEntry::Taken, c_taken);
        });
        c.notice = a_taken + " / " + c_taken;
        break;
    }
    case 40: {
        b.call_c(none, own_taken);
        const QString one = QStringLiteral("委托已提交，合同号 1001"), two = QStringLiteral("委托已受理");
        b.popup(20000, -1, 1, PeerEntry::Taken, one);
        b.popup(40000, -1, 1, PeerEntry::Taken, two);
        b.late_call(21000, none).words << HandBook::word(a, BH_OK, one);
        b.late_call(41000, none).words << HandBook::word(a, BH_OK, two);
        break;
    }
    case 44: {
        // C's confirmation shows at 30 s; the next order call, at 40 s, finds no terminal and
        // leaves it standing
        b.call_c(none, none, HandBook::Asks);
        c.result = BH_NO_CONFIRMATION;
        c.notice.clear();
        b.confirmation(c, 30000, 2);
        b.late_call(31000, none);
        PeerCall d = c;
        d.tag = b.play.calls.size() + 1;
        d.number = 0;
        d.result = BH_NO_TERMINAL;
        d.from_ms = 40000;
        d.to_ms = 40100;
        d.book_from = d.book_to = b.play.book.size();
        b.play.calls << d;
        break;
    }
    case 41:
    case 42:
    case 43: {
        // another program's acceptance, standing from 15 s on
        const QString other = QStringLiteral("委托已提交，合同号 7001");
        b.call_c(none, own_taken);
        b.play.foreign << PeerForeign{other, 15000, row == 43 ? 21050 : -1};
        PeerCall &l = b.late_call(21000, none);
        if (row == 42)
            l.words << PeerWord{0, BH_OK, 0, true, QString(), QString(), QString(), other};
        break;
    }
    }
    const QStringList failures = judge_calls(b.play);
    const QString account = failures.join('\n') + '\n' + describe_play(b.play);
    if (failure.isEmpty())
        QVERIFY2(failures.isEmpty(), qPrintable(account));
    else
        QVERIFY2(has_failure(failures, failure), qPrintable(account));
}

// The rates count a call by what its press plainly drew, at whatever delay, and nothing adverse
// beside it; a verdict told later for the order counts as reported.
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
    QTest::newRow("a plain acceptance a minute late, told later") << 4 << 1 << 1 << 0 << 0;
    QTest::newRow("a plain refusal, refused") << 5 << 0 << 0 << 1 << 1;
    QTest::newRow("a plain refusal, not confirmed") << 6 << 0 << 0 << 1 << 0;
    QTest::newRow("a plain acceptance seconds late, never told") << 7 << 1 << 0 << 0 << 0;
    QTest::newRow("a plain refusal late, told later") << 8 << 0 << 0 << 1 << 1;
    QTest::newRow("a plain acceptance late, told as maybe another's") << 9 << 1 << 0 << 0 << 0;
}

void TstPeerModel::rates_by_the_book()
{
    QFETCH(int, row);
    QFETCH(int, acceptances);
    QFETCH(int, placed);
    QFETCH(int, refusals);
    QFETCH(int, refused);
    HandBook b(true);
    PeerCall &c = b.play.calls[1];
    const QString taken = QStringLiteral("委托已提交");
    const QString refusal = QStringLiteral("委托失败：可用资金不足");
    auto none = [] {};
    switch (row) {
    case 0:
    case 1:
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
    case 4:
    case 7:
    case 9:
        b.call_c(none, none);
        c.result = BH_NOT_CONFIRMED;
        c.notice.clear();
        b.popup(row == 7 ? 13000 : 70000, -1, 2, PeerEntry::Taken, taken);
        if (row != 7) {
            PeerCall next = c;
            next.tag = 3;
            next.number = 3;
            next.code = "000001";
            next.result = BH_NO_CONFIRMATION;
            next.from_ms = 60000;
            next.to_ms = 70010;
            next.book_from = b.play.book.size();
            b.add(PeerEntry::Pressed, 60100, 3);
            next.book_to = b.play.book.size();
            b.play.calls << next;
            b.late_call(71000, none).words << HandBook::word(c, BH_OK, taken, row == 9 ? 3 : 0);
        }
        break;
    case 5:
    case 6:
        b.call_c(none, [&] { b.popup(10300, 10300, 2, PeerEntry::Refusal, refusal); }, HandBook::Refuses);
        c.result = row == 5 ? BH_REFUSED : BH_NOT_CONFIRMED;
        c.notice = refusal;
        break;
    case 8:
        b.call_c(none, none, HandBook::Refuses);
        c.result = BH_NOT_CONFIRMED;
        c.notice.clear();
        b.popup(30000, -1, 2, PeerEntry::Refusal, refusal);
        b.late_call(31000, none).words << HandBook::word(c, BH_REFUSED, refusal);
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
    int hands = 0, limits = 0;
    for (quint32 seed = seeds.first; seed < seeds.first + seeds.count; ++seed) {
        // every other seed on corpus B
        PeerTrial t = peer_trial(seed, wenhua, profile, seed % 2 == 0);
        peer_run(t);
        const PeerVerdict v = judge_play(t.play);
        rates.add(v.rates);
        for (const PeerTrial::Hand &h : t.hands)
            hands += h.traded ? 1 : 0;
        // what the declared limit makes the driver say is counted, not failed
        QStringList failures;
        for (const QString &f : v.failures)
            f.startsWith(kPeerContract) ? void(++limits) : void(failures << f);
        tally.add(seed, failures, [&t] { return t.describe(); });
    }
    qInfo().noquote() << QStringLiteral("%1, %2: %3; orders by its trader %4; reports the declared limit decided %5")
                             .arg(wenhua ? "Wenhua" : "TDX", peer_profile_name(profile), rates.describe())
                             .arg(hands)
                             .arg(limits);
    for (const QString &m : rates.misses.mid(0, 3))
        qInfo().noquote() << "  " + m;
    // the summary in full: a test failure's message is cut short
    const QString summary = tally.report(seeds.count);
    if (!summary.isEmpty())
        qInfo().noquote() << "failures by kind:\n" + summary;
    QVERIFY2(tally.empty(), qPrintable(summary));
}

// Plays beyond the seeds above that once drew an untrue report.
void TstPeerModel::plays_once_judged_untrue_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("seed");
    // an order named in a refusal that was the one of an earlier order with its code, whose words
    // an order between them had taken as perhaps its own
    QTest::newRow("TDX, layouts, 1093") << false << 3 << 1093;
    // a batch of orders' tally after the confirmation click taken for the order's answer
    QTest::newRow("TDX, wild, 1161") << false << 9 << 1161;
    // a reminder put as a condition ("…时，委托可能失败") taken for an order's unknown outcome
    QTest::newRow("TDX, hard words, 3411") << false << 6 << 3411;
    QTest::newRow("TDX, hard words, 3725") << false << 6 << 3725;
}

void TstPeerModel::plays_once_judged_untrue()
{
    QFETCH(bool, wenhua);
    QFETCH(int, profile);
    QFETCH(int, seed);
    const QuietDebug quiet;
    PeerTrial t = peer_trial(quint32(seed), wenhua, profile, seed % 2 == 0);
    peer_run(t);
    const PeerVerdict v = judge_play(t.play);
    QVERIFY2(v.untrue.isEmpty(), qPrintable(v.failures.join('\n') + '\n' + t.describe()));
}

void TstPeerModel::stop_losses_pressed_on_a_silent_terminal_data()
{
    QTest::addColumn<bool>("confirms");
    QTest::newRow("no confirmation") << false;
    QTest::newRow("confirmation, then silence") << true;
}

// Three stop-losses on a TDX that says nothing: none waits on another's answer, so each is pressed
// as soon as the call before has had its own waits (10 s for a confirmation, some 4 s for an
// answer, typing), and each is reported as what its press drew.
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
    QVERIFY2(pressed.last() - p.calls.first().from_ms <= 2 * 16000, qPrintable(account));
    // a press that drew nothing may have gone out only on a terminal that sends without asking; a
    // confirmed one may be out
    for (const PeerCall &c : p.calls)
        QVERIFY2(c.result == (confirms ? BH_NOT_CONFIRMED : BH_NO_CONFIRMATION), qPrintable(account));
    const QStringList failures = judge_calls(p);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n') + '\n' + account));
}

QTEST_MAIN(TstPeerModel)
#include "tst_peer_model.moc"
