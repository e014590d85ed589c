// The order calls judged by what a terminal really did. Per seed and profile (peer_play.h) a TDX
// terminal or a Wenhua client plays one to four orders on corpus A or B (corpus C, blind to
// whoever writes the driver, plays only in the bench), late words read between them (in some plays every 10 s as the monitor does),
// its own trader trading by hand now and then, at any moment in some profiles, and once the
// terminal has said everything (and ten minutes after the last press) every call is judged by
// peer_judge:
//   placed (0)       the terminal sent exactly this call's order, once, after a confirmation that
//                    showed it in full (with none: after its own acceptance showing its code with
//                    its price or amount), and the words that decided it are this press's own
//                    acceptance (Wenhua: or its silence);
//   refused (-8)     nothing of the call went out (or the exchange voided it), and this press's own
//                    refusal decided it;
//   -7, -13          it was pressed; -13: no confirmation showed while the call looked; neither
//                    when its press drew only a question about it, answered no;
//   not sent         (TDX -1, Wenhua -1..-6, -9, -11, -12, -14) nothing of its press went out, then
//                    or later, its confirmation was never confirmed; -11 declined a question of
//                    its own, -12 cancelled its confirmation, the others never pressed;
//   later words      name an order of ours by its number and fields; a record with no other order
//                    beside it is about a pop-up that order's press made (the user's order of our
//                    very fields whose words carry no number is counted apart), a hedged one names
//                    the pop-up's maker (-1: any order typed by hand); a verdict 0 or -8 told
//                    unhedged is what the terminal did with the order, and for an order its call
//                    settled comes from its own words that name it; words naming one order (its
//                    contract number of that day, or its code with its price or amount) are told
//                    for it whenever a call saw them (a void of a placed order as refused); an
//                    order's own words naming none are told for an order waiting, never for none;
//                    our own late confirmation (of a -13 order, within two minutes of its press) is
//                    cancelled by the first call that sees it, late words too, and told so; an order
//                    without an answer is told unanswered once, after ten minutes; one that never
//                    answered leaves at most the next order undecided;
//   every call       presses once at most, sends one order at most, presses under no standing
//                    prompt, confirms no other press's or other order's confirmation, answers no
//                    question yes, leaves no prompt standing that opened before its last look;
//                    every pop-up it closed reached a caller, what it closed at its start as no
//                    order's; Get_LastOrder numbers its press;
//   between orders   the driver closes, cancels and answers nothing (its trader may); late words
//                    cancel our own late confirmation and touch nothing else: a confirmation with
//                    the fields of a -11 or -12 order, or of a -13 one after two minutes, is the
//                    user's; in an order's answer wait the user's confirmation of another order is
//                    left standing;
//   a tame terminal  has every order placed.
// A limit no driver can pass (a Wenhua refusal naming no order after its order's watch, a queued
// press showing a later call's order after that call's press, an earlier settled order's later
// words naming no order known) is counted and shown, not failed. Beside that each profile's rates
// are printed: of the plain confirmations of the order as typed the share confirmed, of the plain
// acceptances the share placed (then or told later), of the plain refusals the share refused, of
// those in the order's own step the share its call decided, the records told hedged, and the
// reports the book belies by kind. Three stop-losses on a TDX that says nothing are each pressed
// as soon as the one before is over, and on one answering each 4-6 s late in turn each answer is
// told for its own order. The judge itself is tried on books written by hand, the terminal's later
// words and its trader on books it wrote, the corpora of wordings on what a terminal shows, the
// ordinary profile's draws on every habit the driver must meet.
// BH_PEER_SEEDS=first:count picks the seeds of each profile; a failure prints the seed, the
// calls and the book.
#include "bh_fixture.h"
#include "fixed_text.h"
#include "peer_play.h"
#include "peer_tdx.h"
#include "peer_wording_b.h"
#include "peer_wording_c.h"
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
    // its trader's press of an order, and a confirmation of it (caption and fields as words)
    PeerEntry &hand(qint64 at_ms, int press, const QString &code, bool buy = true, const QString &price = "15.00",
                    const QString &amount = "300")
    {
        PeerEntry &p = add(PeerEntry::Pressed, at_ms, press);
        p.call = 0;
        p.hand = true;
        p.buy = buy;
        p.code = code;
        p.price = price;
        p.amount = amount;
        return p;
    }
    PeerEntry &hand_confirmation(qint64 at_ms, int press, const QString &code, bool buy = true,
                                 const QString &price = "15.00", const QString &amount = "300")
    {
        PeerEntry &s = add(PeerEntry::Shown, at_ms, press, PeerEntry::Confirmation,
                           QStringLiteral("%1交易确认 %2 %3 %4").arg(buy ? "买入" : "卖出", code, price, amount));
        s.call = 0;
        s.buy = buy;
        s.code = code;
        s.price = price;
        s.amount = amount;
        return s;
    }
    // the caller closes pop-up popup as cancelled at at_ms
    void cancel(qint64 at_ms, int press, int popup)
    {
        add(PeerEntry::Closed, at_ms, press, PeerEntry::Confirmation, QStringLiteral("取消"), popup);
        add(PeerEntry::Cancelled, at_ms, press, PeerEntry::NoRole, QString(), popup);
    }
    PeerEntry &sent(const PeerCall &c, qint64 at_ms, const QString &amount = QString())
    {
        PeerEntry &s = add(PeerEntry::Sent, at_ms, c.tag);
        s.code = c.code;
        s.price = c.price;
        s.amount = amount.isEmpty() ? c.amount : amount;
        return s;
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
    void terminal_books_what_it_did_data();
    void terminal_books_what_it_did();
    void judge_by_the_book_data();
    void judge_by_the_book();
    void rates_by_the_book_data();
    void rates_by_the_book();
    void step_rates_by_the_book_data();
    void step_rates_by_the_book();
    void orders_judged_by_the_terminal_data();
    void orders_judged_by_the_terminal();
    void plays_once_judged_untrue_data();
    void plays_once_judged_untrue();
    void stop_losses_pressed_on_a_silent_terminal_data();
    void stop_losses_pressed_on_a_silent_terminal();
    void stop_losses_answered_late_in_turn();
    void users_answer_owed_through_the_watch();
    void users_confirmation_gone_after_our_step();
    void ordinary_plays_draw_every_habit_data();
    void ordinary_plays_draw_every_habit();
};

// Every text of the corpora fills to words a terminal can show: no placeholder left, and GBK on
// the windows reads back as written; every meaning has plain and adverse words in corpus A, and
// some words in corpus C.
void TstPeerModel::wording_as_terminals_show_it()
{
    const QList<const QList<PeerWording> *> corpora{&peer_wordings(), &peer_wordings_b(), &peer_wordings_c()};
    QVERIFY(peer_wordings().size() >= 150);
    QVERIFY2(peer_wordings_c().size() >= 150, qPrintable(QString::number(peer_wordings_c().size())));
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
    for (int m = 0; m <= int(PeerMeaning::OtherBusiness); ++m) {
        for (bool plain : {true, false})
            QVERIFY2(!peer_wordings(PeerMeaning(m), plain).isEmpty(), qPrintable(peer_meaning_name(PeerMeaning(m))));
        QVERIFY2(std::any_of(peer_wordings_c().begin(), peer_wordings_c().end(),
                             [m](const PeerWording &w) { return w.meaning == PeerMeaning(m); }),
                 qPrintable("corpus C: " + peer_meaning_name(PeerMeaning(m))));
    }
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
    h.corpus = PeerCorpus::B;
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

void TstPeerModel::terminal_books_what_it_did_data()
{
    QTest::addColumn<QString>("habit");
    for (const char *habit : {"voids", "second words", "stops telling", "numbers", "quick orders", "standing confirmation",
                              "standing confirmation closed", "a new day", "quick orders ask"})
        QTest::newRow(habit) << QString::fromLatin1(habit);
}

// What the terminal says after an answer, and what its trader does, as its book tells it: a void
// or second words name the contract number the order got; the trader who ticks 不再提示 gets no
// more acceptances; every number shown is one order's; a quick order leaves the panel's boxes
// alone; a confirmation the trader leaves standing is confirmed once he turns to it, unless it is
// gone by then; numbers start where set, and from 1 on a new day; a quick order window that asks
// though the terminal sends without asking.
void TstPeerModel::terminal_books_what_it_did()
{
    QFETCH(QString, habit);
    const QuietDebug quiet;
    PeerHabits h = PeerHabits::tame();
    h.voids_pct = habit == "voids" ? 100 : 0;
    h.second_pct = habit == "second words" ? 100 : 0;
    h.stops_telling_after = habit == "stops telling" ? 2 : 0;
    h.first_contract = habit == "a new day" ? 500 : 0;
    h.asks = habit != "quick orders ask";
    h.hand_asks = !h.asks;
    if (habit == "numbers") {
        h.refuses_pct = 40;
        h.unsure_pct = 20;
        h.business_pct = 100;
        h.adverse_pct = 100;
    }
    PeerTdx peer(9, h);
    // what the panels' boxes show: typed by the trader on the panel first, for the quick orders
    // after to leave as it is
    auto boxes = [&peer] {
        QStringList texts;
        for (HWND w : winsim::desktop().top_level())
            if (winsim::desktop().owner(w) == peer.process())
                EnumChildWindows(w, [](HWND c, LPARAM l) -> BOOL {
                    *reinterpret_cast<QStringList *>(l) << from_gbk(winsim::desktop().text(c));
                    return 1;
                }, LPARAM(&texts));
        return texts;
    };
    QStringList typed;
    if (habit == "quick orders") {
        QVERIFY(peer.hand_order(false, "000001", "9.99", "700", {100, 200}));
        winsim::desktop().sleep_ms(100000);
        typed = boxes();
        QVERIFY2(typed.contains("000001") && typed.contains("700"), qPrintable(typed.join(',')));
    }
    const bool standing = habit.startsWith("standing");
    for (int k = 0; k < (standing ? 1 : 8); ++k) {
        peer.hand_quick_order(k % 2 == 0, "600036", "12.34", QString::number(100 * (k + 1)), {100, 200},
                              standing ? PeerSpan{20000, 20000} : PeerSpan());
        if (habit == "a new day" && k == 4)
            peer_next_day(peer);
        if (habit == "standing confirmation closed") {
            winsim::desktop().sleep_ms(5000);
            for (HWND w : winsim::desktop().top_level())
                if (winsim::desktop().owner(w) == peer.process() && from_gbk(winsim::desktop().text(w)).contains("交易确认"))
                    SendMessageA(w, WM_CLOSE, 0, 0);
        }
        winsim::desktop().sleep_ms(100000);
    }
    const QList<PeerEntry> book = peer.book();
    const QString account = peer.book_text();
    QMap<int, qint64> number;  // press -> its contract
    QMap<int, QList<PeerEntry>> shown;  // press -> its pop-ups
    int taken = 0, voided = 0, confirmed = 0, cancelled = 0;
    for (const PeerEntry &e : book) {
        if (e.kind == PeerEntry::Sent)
            number[e.press] = e.contract;
        if (e.kind == PeerEntry::Shown)
            shown[e.press] << e;
        taken += e.kind == PeerEntry::Shown && e.role == PeerEntry::Taken ? 1 : 0;
        confirmed += e.kind == PeerEntry::Confirmed && e.hand ? 1 : 0;
        cancelled += e.kind == PeerEntry::Cancelled ? 1 : 0;
        if (e.kind == PeerEntry::Voided) {
            ++voided;
            QVERIFY2(number.value(e.press) == e.contract, qPrintable(account));
        }
    }
    // its trader now and then cancels his own confirmation
    if (habit == "voids" || habit == "second words") {
        QVERIFY2(number.size() >= 5 && (habit == "second words" || voided == number.size()), qPrintable(account));
        for (auto it = number.begin(); it != number.end(); ++it) {
            // its acceptance, then the words after it naming it: its number, or its code with more
            const QList<PeerEntry> &popups = shown[it.key()];
            const PeerEntry &after = popups.last();
            QVERIFY2(popups.size() >= 3, qPrintable(account));
            const bool by_number = after.contract == it.value() && after.text.contains(QString::number(it.value()));
            const bool by_fields = !after.contract && !after.code.isEmpty()
                                   && (after.names_side || !after.price.isEmpty() || !after.amount.isEmpty());
            QVERIFY2(by_number || by_fields, qPrintable(after.describe()));
            QVERIFY2(popups.last().role == (habit == "voids" ? PeerEntry::Refusal : PeerEntry::Taken), qPrintable(account));
            QVERIFY2(popups.last().at_ms - popups[popups.size() - 2].at_ms >= 3000, qPrintable(account));
        }
    }
    if (habit == "stops telling")
        QVERIFY2(number.size() >= 3 && taken == 2, qPrintable(account));
    if (habit == "numbers") {
        // an answer shows its own order's number; other words never one of an order of its
        QSet<qint64> orders(number.begin(), number.end());
        for (auto it = shown.begin(); it != shown.end(); ++it)
            for (const PeerEntry &e : it.value()) {
                if (!e.contract)
                    continue;
                if (e.deciding() && number.contains(e.press))
                    QVERIFY2(e.contract == number[e.press], qPrintable(e.describe() + '\n' + account));
                else if (!e.deciding())
                    QVERIFY2(!orders.contains(e.contract), qPrintable(e.describe() + '\n' + account));
            }
    }
    if (habit == "quick orders") {
        QVERIFY2(boxes() == typed, qPrintable(boxes().join(',') + " / " + typed.join(',')));
        int pressed = 0;
        for (const PeerEntry &e : book)
            pressed += e.kind == PeerEntry::Pressed && e.hand && e.code == "600036" ? 1 : 0;
        QVERIFY2(pressed == 8 && number.size() >= 5, qPrintable(account));
    }
    if (habit == "standing confirmation")
        QVERIFY2(confirmed == 1 && cancelled == 0 && number.size() == 1, qPrintable(account));
    if (habit == "a new day") {
        QList<qint64> numbers = number.values();
        std::sort(numbers.begin(), numbers.end());
        QVERIFY2(numbers.size() == 8 && numbers.first() == 1 && numbers.contains(500), qPrintable(account));
    }
    if (habit == "quick orders ask") {
        // every press of the trader's asks, and goes out only once he confirmed
        int asked = 0;
        for (const PeerEntry &e : book)
            asked += e.kind == PeerEntry::Shown && e.role == PeerEntry::Confirmation ? 1 : 0;
        QVERIFY2(asked == 8 && confirmed + cancelled == 8 && number.size() == confirmed, qPrintable(account));
    }
    if (habit == "standing confirmation closed")
        QVERIFY2(confirmed == 0 && cancelled == 1 && number.isEmpty(), qPrintable(account));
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
        {"a late answer naming no order, told unhedged for its own order", ""},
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
        {"no confirmation; cancelled late in late words and told", ""},
        {"no confirmation; cancelled late, not told", "a late confirmation cancelled but not told for its order"},
        {"no confirmation; the late one left standing in late words",
         "a late confirmation of an order not cancelled when seen"},
        {"no confirmation, though one showed", "no confirmation reported though one showed"},
        {"placed on a confirmation without the amount", "placed without a confirmation that showed the order in full"},
        {"TDX placed without a confirmation", "placed without a confirmation"},
        {"Wenhua without 操作确认, placed on a bare 报单成功", "placed without a confirmation"},
        {"an earlier word under other fields", "words told for an order under other fields"},
        {"a verdict for an order its call settled", "a verdict told later for an order settled by its call"},
        {"told unanswered within 10 minutes", "told unanswered within 10 minutes"},
        {"a pressed order without a number", "a pressed order without a number"},
        {"placed on an earlier order's acceptance", "decided by another order's words"},
        {"an order answered twice in later words", "an order answered twice in later words"},
        {"another program's pop-up left alone", ""},
        {"another program's pop-up told", "told another program's pop-up"},
        {"another program's pop-up closed", "closed another program's pop-up"},
        {"no confirmation; the late one left standing by the next order",
         "a late confirmation of an order not cancelled when seen"},
        {"a late acceptance naming its order by code and side, told for it", ""},
        {"a late acceptance naming no order, told hedged", ""},
        {"another order's second words told unhedged for this one", "unhedged words told for the wrong order"},
        {"an acceptance of an order typed by hand naming ours, told for ours", "unhedged words told for the wrong order"},
        {"a void naming a placed order by its number, told refused", ""},
        {"a void naming a placed order, not told", "a void naming a placed order not told refused"},
        {"a void naming a placed order, told placed", "a verdict told later for an order settled by its call"},
        {"second words naming a placed order by its number, told placed", ""},
        {"a refusal naming a waiting order by code and price, never told",
         "words naming an order of ours not told for it"},
        {"the user's confirmation cancelled at an order's start, told as no order's", ""},
        {"the user's confirmation cancelled at an order's start, not told",
         "a prompt closed at an order's start not told as no order's"},
        {"no confirmation; the late one cancelled in late words, told hedged",
         "a late confirmation cancelled but not told for its order"},
        {"late words read, cancelling the user's confirmation", "acted on a pop-up while reading late words"},
        {"no confirmation; the late one seen and standing at the end of the watch",
         "our own late confirmation standing at the end of the watch"},
        {"TDX without a confirmation, placed on an acceptance showing its code and price", ""},
        {"Wenhua without 操作确认, placed on 报单成功 showing its code and amount", ""},
        {"a question about the order answered no, reported not confirmed",
         "a question about the order answered no reported may be out"},
        {"placed on an earlier order's acceptance shown after its own", "decided by another order's words"},
        {"Wenhua, refused by an earlier order's refusal naming no order after its watch",
         "contract limit: decided by another order's words"},
        {"Wenhua, refused by an earlier order's refusal naming that order", "decided by another order's words"},
        {"a queued press's confirmation of its order after its press, confirmed",
         "contract limit: confirmed another press's confirmation"},
        {"a queued press's confirmation of its order before its press, confirmed",
         "confirmed another press's confirmation"},
        {"a settled order told later on its own step's words", ""},
        {"a question about something else answered no at its start, told only in its notice",
         "a prompt closed at an order's start not told as no order's"},
        {"a late acceptance naming no order, told for none while its order waits",
         "an answer naming no order told for none while an order waits"},
        {"second words naming by number an order placed without a confirmation, not told",
         "words naming an order of ours not told for it"},
        {"an acceptance of an order typed by hand naming no order, told hedged for the order waiting", ""},
        {"an acceptance of an order typed by hand naming no order, told for none while an order waits",
         "an answer naming no order told for none while an order waits"},
        {"refused by an earlier placed order's void naming no order known",
         "contract limit: decided by another order's words"},
        {"refused by an earlier placed order's void naming it by its number", "decided by another order's words"},
        // whose pop-up a record is about, by the book
        {"the user's acceptance naming no order, told unhedged for the order waiting",
         "unhedged words told for the wrong order"},
        {"the user's acceptance of our very order, no number, told for ours", "=excused"},
        {"the user's acceptance of our very order with his number, told for ours", "unhedged words told for the wrong order"},
        {"an earlier order's late answer told hedged for a later one and the user", "hedged naming neither owner"},
        {"the user's answer told hedged for two orders of ours", "hedged naming neither owner"},
        // the user's windows between orders and in our wait
        {"a -13 order's confirmation typed by hand, cancelled by late words hours later",
         "acted on a pop-up while reading late words"},
        {"a -11 order's confirmation typed by hand, cancelled by late words", "acted on a pop-up while reading late words"},
        {"no confirmation; the late one seen after two minutes, left standing", ""},
        {"no confirmation; the late one seen after two minutes, cancelled by late words",
         "acted on a pop-up while reading late words"},
        {"the user's confirmation of another order cancelled in our answer wait",
         "cancelled the user's confirmation in our answer wait"},
        {"the user's confirmation of another order left standing in our answer wait, told", ""},
        {"sent without asking: the user's confirmation in our wait cancelled, reported cancelled",
         "not sent but its press went out"},
        {"a terminal known to send without asking: the user's confirmation cancelled in our wait",
         "cancelled the user's confirmation in our answer wait"},
        {"a question the user's order drew while ours waits, declined, ours sent", "not sent but its press went out"},
        // words read for what they are
        {"a question telling the order taken answered no, reported declined", "not sent but its press went out"},
        {"the user's acceptance of the same order at 0.1 s, ours standing at 2.6 s, placed", "placed but never sent"},
        {"a rule in an acceptance read as a void, refused", "refused but sent"},
        {"a serial number in sent words read as taken, placed", "placed but never sent"},
        {"an earlier order's number 1200 in the amount of a refusal, told for it", "unhedged words told for the wrong order"},
        {"an earlier order's number 1 in an error code, told for it", "unhedged words told for the wrong order"},
        {"yesterday's number in today's acceptance, told for yesterday's order", "unhedged words told for the wrong order"},
        {"the user's refusal naming our code and side, told refused for our placed order",
         "unhedged words told for the wrong order"},
        {"the user's refusal while ours waits, reported refused", "decided by another order's words"},
        // no cascade
        {"three orders after one that never answered, not confirmed",
         "an order left undecided for an earlier one that never answered"},
        {"one order after one that never answered, not confirmed", ""},
        {"refused by an earlier placed order's void naming no order known, its own acceptance beside it",
         "decided by another order's words"},
        {"three orders after one that never answered, not confirmed, the user's order unanswered too", ""},
        {"the user's confirmation of a -13 order's very fields within its two minutes, cancelled at an order's "
         "start and told as ours",
         "=excused"},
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
    case 68: {
        const QString upgrade = QStringLiteral("检测到新版本，是否立即升级？");
        b.call_c([&] { b.popup(10020, 10030, 0, PeerEntry::OtherQuestion, upgrade, row == 17); }, own_taken);
        c.notice = taken + " / " + upgrade;
        if (row == 18)
            c.words << PeerWord{0, BH_OK, 0, true, QString(), QString(), QString(), upgrade + QStringLiteral(" (已答否)")};
        break;
    }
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
    case 45:
    case 46:
    case 47: {
        // words shown after C, read by late words: A's acceptance naming it (45), A's naming none
        // told hedged (46), C's second words told for A (47)
        b.call_c(none, own_taken);
        const QString words = row == 45   ? QStringLiteral("600000 买入 委托已提交")
                              : row == 46 ? QStringLiteral("委托已受理")
                                          : QStringLiteral("600036 买入 委托已报");
        PeerEntry &e = b.popup(20000, -1, row == 47 ? 2 : 1, PeerEntry::Taken, words);
        if (row != 46) {
            e.code = row == 45 ? a.code : c.code;
            e.names_side = true;
        }
        b.late_call(21000, none).words << HandBook::word(a, BH_OK, words, row == 46 ? -1 : 0);
        break;
    }
    case 48: {
        // the trader's own buy of 600000, its acceptance naming A's code and side
        b.call_c(none, own_taken);
        b.add(PeerEntry::Pressed, 15000, 3).hand = true;
        const QString words = QStringLiteral("600000 买入 委托已提交");
        PeerEntry &e = b.popup(20000, -1, 3, PeerEntry::Taken, words);
        e.call = 0;
        e.code = a.code;
        e.names_side = true;
        b.late_call(21000, none).words << HandBook::word(a, BH_OK, words);
        break;
    }
    case 49:
    case 50:
    case 51:
    case 52: {
        // C placed on its acceptance showing contract 1002; later a void or second words of it
        const QString c_taken = QStringLiteral("委托已提交，合同号 1002");
        b.call_c(none, [&] { b.popup(10300, 10300, 2, PeerEntry::Taken, c_taken).contract = 1002; });
        c.notice = c_taken;
        const bool second = row == 52;
        if (!second)
            b.add(PeerEntry::Voided, 30000, 2);
        const QString words = second ? QStringLiteral("委托已报，合同号 1002") : QStringLiteral("废单：合同号 1002，原因：证券停牌");
        b.popup(30000, -1, 2, second ? PeerEntry::Taken : PeerEntry::Refusal, words).contract = 1002;
        PeerCall &l = b.late_call(31000, none);
        if (row == 50)
            l.words << PeerWord{0, BH_OK, 0, true, QString(), QString(), QString(), words};
        else
            l.words << HandBook::word(c, row == 49 ? BH_REFUSED : BH_OK, words);
        break;
    }
    case 53: {
        // A refused; its refusal names its code and price, read and never told for it
        b.play.book.clear();
        b.popups = 0;
        b.order(a, 100, HandBook::Refuses);
        b.call_c(none, own_taken);
        PeerEntry &e = b.popup(20000, -1, 1, PeerEntry::Refusal, QStringLiteral("600000 委托失败：价格 10.00 超出涨跌幅"));
        e.code = a.code;
        e.price = a.price;
        b.late_call(21000, none);
        break;
    }
    case 54:
    case 55: {
        // the trader's confirmation stands when C starts; C cancels it before its press
        const QString mine = QStringLiteral("买入交易确认 600519 买入 15.00 300");
        int popup = 0;
        b.call_c([&] {
            b.add(PeerEntry::Pressed, 10000, 3).hand = true;
            b.popup(10005, -1, 3, PeerEntry::Confirmation, mine).call = 0;
            popup = b.popups;
            b.add(PeerEntry::Closed, 10010, 3, PeerEntry::Confirmation, QStringLiteral("取消"), popup);
            b.add(PeerEntry::Cancelled, 10010, 3, PeerEntry::NoRole, QString(), popup);
        }, own_taken);
        c.notice = taken + " / " + mine;
        if (row == 54)
            c.words << PeerWord{0, BH_OK, 0, true, QString(), QString(), QString(), mine + QStringLiteral(" 已取消,未下单")};
        break;
    }
    case 56:
    case 57:
    case 58: {
        // C pressed, no confirmation within its call; it shows at 30 s
        b.call_c(none, none, HandBook::Asks);
        c.result = BH_NO_CONFIRMATION;
        c.notice.clear();
        if (row == 57) {
            // the trader's confirmation instead, cancelled by late words
            b.add(PeerEntry::Pressed, 29000, 3).hand = true;
            b.popup(30000, -1, 3, PeerEntry::Confirmation, QStringLiteral("confirmation")).call = 0;
        } else {
            b.confirmation(c, 30000, 2);
        }
        PeerCall &l = b.late_call(40000, [&] {
            if (row == 58)
                return;
            b.add(PeerEntry::Closed, 40050, row == 57 ? 3 : 2, PeerEntry::Confirmation, QStringLiteral("取消"));
            b.add(PeerEntry::Cancelled, 40050, row == 57 ? 3 : 2);
        });
        if (row == 56)
            l.words << HandBook::word(c, BH_CANCELLED, QStringLiteral("确认窗口迟到，已取消，未下单"), -1);
        break;
    }
    case 59:
    case 60: {
        // no confirmation: sent on the press, its acceptance showing its code with its price or amount
        b.play.wenhua = row == 60;
        const QString words = row == 60 ? QStringLiteral("报单成功！买入 600036 500股") : QStringLiteral("600036 买入 10.00 委托已提交");
        b.call_c(none, [&] {
            b.sent(c, 10100);
            PeerEntry &e = b.popup(12000, 12100, 2, PeerEntry::Taken, words);
            e.code = c.code;
            e.names_side = true;
            (row == 60 ? e.amount : e.price) = row == 60 ? c.amount : c.price;
        }, HandBook::Asks);
        c.to_ms = 15200;
        c.notice = words;
        break;
    }
    case 61:
        b.call_c(none, [&] { b.popup(10150, 10200, 2, PeerEntry::Question, QStringLiteral("是否继续委托？")); }, HandBook::Asks);
        c.result = BH_NOT_CONFIRMED;
        c.notice = QStringLiteral("是否继续委托？");
        break;
    case 62: {
        // C's own acceptance first, then A's: the terminal answered them out of order
        const QString a_taken = QStringLiteral("委托已提交，合同号 1001"), c_taken = QStringLiteral("委托已提交，合同号 1002");
        b.call_c(none, [&] {
            b.popup(10200, 10200, 2, PeerEntry::Taken, c_taken);
            b.popup(10300, 10300, 1, PeerEntry::Taken, a_taken);
        });
        c.notice = a_taken + " / " + c_taken;
        break;
    }
    case 63:
    case 64: {
        // Wenhua: A's refusal in C's watch, long after A's; naming A or nothing
        b.play.wenhua = true;
        b.call_c(none, [&] {
            PeerEntry &e = b.popup(10300, 10300, 1, PeerEntry::Refusal, refusal);
            if (row == 64) {
                e.code = a.code;
                e.price = a.price;
            }
        }, HandBook::Asks);
        c.result = BH_REFUSED;
        c.notice = refusal;
        break;
    }
    case 65:
    case 66: {
        // A's press, queued, taken up once C typed the panel: its confirmation shows C's order,
        // after C's press (65) or before it (66), and C confirms it
        b.play.book.clear();
        b.popups = 0;
        b.order(a, 100, HandBook::Asks);
        b.play.calls[0].result = BH_NO_CONFIRMATION;
        auto queued = [&](qint64 at_ms) {
            PeerEntry &h = b.add(PeerEntry::Handled, at_ms, 1);
            h.code = c.code;
            h.price = c.price;
            h.amount = c.amount;
            b.confirmation(c, at_ms + 10, 1);
        };
        b.call_c([&] {
            if (row == 66)
                queued(10050);
        }, [&] {
            if (row == 65)
                queued(10120);
            b.add(PeerEntry::Closed, 10150, 1, PeerEntry::Confirmation, QStringLiteral("确认"));
            b.add(PeerEntry::Confirmed, 10150, 1);
            b.sent(c, 10150).press = 1;
            b.popup(10300, 10300, 1, PeerEntry::Taken, taken);
        }, HandBook::Asks);
        break;
    }
    case 69:
        b.call_c(none, own_taken);
        b.popup(20000, -1, 1, PeerEntry::Taken, QStringLiteral("委托已受理"));
        b.late_call(21000, none).words << PeerWord{0, BH_OK, 0, true, QString(), QString(), QString(), QStringLiteral("委托已受理")};
        break;
    case 70: {
        // sent on the press, its acceptance showing only its number: not confirmed, the number learnt
        const QString c_taken = QStringLiteral("委托已提交，合同号 1002"), second = QStringLiteral("委托已报，合同号 1002");
        b.call_c(none, [&] {
            b.sent(c, 10100);
            b.popup(10300, 10300, 2, PeerEntry::Taken, c_taken).contract = 1002;
        }, HandBook::Asks);
        c.result = BH_NOT_CONFIRMED;
        c.notice = c_taken;
        b.popup(30000, -1, 2, PeerEntry::Taken, second).contract = 1002;
        b.late_call(31000, none).words << PeerWord{0, BH_OK, 0, true, QString(), QString(), QString(), second};
        break;
    }
    case 71:
    case 72: {
        // the trader's own order at 15 s, its acceptance while A still waits for its own at 40 s
        b.call_c(none, own_taken);
        b.add(PeerEntry::Pressed, 15000, 3).hand = true;
        const QString words = QStringLiteral("委托已受理");
        b.popup(20000, -1, 3, PeerEntry::Taken, words).call = 0;
        b.popup(40000, -1, 1, PeerEntry::Taken, taken);
        b.late_call(21000, none).words << (row == 71 ? HandBook::word(a, BH_OK, words, -1)
                                                       : PeerWord{0, BH_OK, 0, true, QString(), QString(), QString(), words});
        break;
    }
    case 73:
    case 74:
    case 100: {
        // A placed on its acceptance (with its number or without); its void shows in C's step,
        // before any confirmation of C's, and C is reported refused on it
        const QString a_taken = row == 74 ? QStringLiteral("委托已提交，合同号 1001") : QStringLiteral("委托已受理");
        PeerEntry &t = b.popup(200, 210, 1, PeerEntry::Taken, a_taken);
        t.contract = row == 74 ? 1001 : 0;
        b.play.calls[0].result = BH_OK;
        b.play.calls[0].notice = a_taken;
        const QString void_words = QStringLiteral("废单：合同号 1001，原因：证券停牌");
        b.call_c(none, [&] {
            b.add(PeerEntry::Voided, 10150, 1);
            b.popup(10150, 10150, 1, PeerEntry::Refusal, void_words).contract = 1001;
            if (row == 100)
                own_taken();
        }, row == 100 ? HandBook::Sends : HandBook::Asks);
        c.result = BH_REFUSED;
        c.notice = row == 100 ? void_words + " / " + taken : void_words;
        break;
    }
    case 75:
    case 76:
    case 77: {
        // the user's order at 15 s, his acceptance at 20 s while A waits: of his own stock, of A's
        // very fields (no number), or of A's fields with his number
        b.call_c(none, own_taken);
        if (row == 75)
            b.hand(15000, 3, "600519");
        else
            b.hand(15000, 3, a.code, a.buy, a.price, a.amount);
        const QString words = row == 77 ? QStringLiteral("委托已提交，合同号 3001") : QStringLiteral("委托已受理");
        b.popup(20000, -1, 3, PeerEntry::Taken, words).contract = row == 77 ? 3001 : 0;
        b.late_call(21000, none).words << HandBook::word(a, BH_OK, words);
        break;
    }
    case 78:
    case 79: {
        // C got no answer in its call; A's late acceptance (78) or the user's (79) told hedged
        // for the wrong pair
        b.call_c(none, none);
        c.result = BH_NOT_CONFIRMED;
        c.notice.clear();
        const QString words = QStringLiteral("委托已受理");
        if (row == 79)
            b.hand(15000, 3, "600519");
        b.popup(20000, -1, row == 79 ? 3 : 1, PeerEntry::Taken, words);
        b.late_call(21000, none).words << (row == 78 ? HandBook::word(c, BH_OK, words, -1)
                                                       : HandBook::word(a, BH_OK, words, c.number));
        break;
    }
    case 80:
    case 81: {
        // C pressed, no confirmation (80) or a question about it declined (81); the user types
        // its very order by hand later, and late words cancel his confirmation
        b.call_c(none, [&] {
            if (row == 81)
                b.popup(10150, 10200, 2, PeerEntry::Question, QStringLiteral("是否继续委托？"));
        }, HandBook::Asks);
        c.result = row == 80 ? BH_NO_CONFIRMATION : BH_DECLINED;
        c.notice = row == 80 ? QString() : QStringLiteral("是否继续委托？");
        const qint64 at = row == 80 ? 3 * 3600 * 1000 : 20000;
        b.hand(at, 3, c.code, c.buy, c.price, c.amount);
        b.hand_confirmation(at + 50, 3, c.code, c.buy, c.price, c.amount);
        const int popup = b.popups;
        b.late_call(at + 1000, [&] { b.cancel(at + 1050, 3, popup); }).words
            << HandBook::word(c, BH_CANCELLED, QStringLiteral("确认窗口迟到，已取消，未下单"));
        break;
    }
    case 82:
    case 83: {
        // C pressed at 10.1 s, no confirmation; it shows at 140 s, after its two minutes
        b.call_c(none, none, HandBook::Asks);
        c.result = BH_NO_CONFIRMATION;
        c.notice.clear();
        b.confirmation(c, 140000, 2);
        const int popup = b.popups;
        PeerCall &l = b.late_call(141000, [&] {
            if (row == 83)
                b.cancel(141050, 2, popup);
        });
        if (row == 83)
            l.words << HandBook::word(c, BH_CANCELLED, QStringLiteral("确认窗口迟到，已取消，未下单"));
        break;
    }
    case 84:
    case 85: {
        // C confirmed at 10.13 s; the user's confirmation of his own order at 10.25 s
        QString mine;
        b.call_c(none, [&] {
            b.hand(10200, 3, "600519");
            mine = b.hand_confirmation(10250, 3, "600519").text;
            if (row == 84)
                b.cancel(10260, 3, b.popups);
            own_taken();
        });
        c.notice = taken + " / " + mine;
        if (row == 85)
            c.words << PeerWord{0, BH_OK, 0, true, QString(), QString(), QString(), mine};
        break;
    }
    case 86:
    case 87: {
        // C sent on its press without a confirmation; the user's confirmation at 10.2 s, cancelled
        // by C; on a terminal that showed so with A's press (87) C goes on waiting for its answer
        if (row == 87) {
            b.play.book.clear();
            b.popups = 0;
            b.order(a, 100, HandBook::Asks);
            b.sent(a, 100);
            b.popup(300, 310, 1, PeerEntry::Taken, taken);
            b.play.calls[0].notice = taken;
        }
        QString mine;
        b.call_c(none, [&] {
            b.sent(c, 10100);
            b.hand(10150, 3, "600519");
            mine = b.hand_confirmation(10200, 3, "600519").text;
            b.cancel(10210, 3, b.popups);
            if (row == 87)
                own_taken();
        }, HandBook::Asks);
        c.result = row == 86 ? BH_CANCELLED : BH_NOT_CONFIRMED;
        c.notice = row == 86 ? mine : taken + " / " + mine;
        break;
    }
    case 88: {
        // the user's question in C's wait, answered no by C; the terminal sends C without asking
        b.call_c(none, [&] {
            b.sent(c, 10100);
            b.hand(10110, 3, "600519");
            b.popup(10150, 10200, 3, PeerEntry::Question, QStringLiteral("是否继续委托？"));
        }, HandBook::Asks);
        c.result = BH_DECLINED;
        c.notice = QStringLiteral("是否继续委托？");
        break;
    }
    case 89: {
        // C sent without asking, its acceptance put as a question, answered no
        const QString words = QStringLiteral("买入委托已提交成功，合同号：1002。是否继续下单？");
        b.call_c(none, [&] {
            b.sent(c, 10100);
            b.popup(10150, 10200, 2, PeerEntry::Taken, words).contract = 1002;
            b.add(PeerEntry::Answered, 10200, 2).yes = false;
        }, HandBook::Asks);
        c.result = BH_DECLINED;
        c.notice = words;
        break;
    }
    case 90: {
        // the user's quick order of C's very fields at 10.05 s, sent and accepted at 10.2 s; C's own
        // confirmation at 12.7 s left standing
        b.call_c([&] { b.hand(10050, 3, c.code, c.buy, c.price, c.amount); }, [&] {
            b.sent(c, 10150).press = 3;
            b.popup(10200, 10210, 3, PeerEntry::Taken, taken);
            b.confirmation(c, 12700, 2);
        }, HandBook::Asks);
        c.to_ms = 13000;
        break;
    }
    case 91:
    case 92: {
        // C's own answer: a rule in an acceptance (sent), sent words with a serial number (not sent)
        const QString words = row == 91 ? QStringLiteral("委托已提交，超出价格笼子的委托将作为废单处理")
                                        : QStringLiteral("委托请求已发送，流水号：80021");
        b.call_c(none, [&] {
            b.popup(10300, 10300, 2, row == 91 ? PeerEntry::Taken : PeerEntry::Unsure, words);
        }, row == 91 ? HandBook::Sends : HandBook::Refuses);
        c.result = row == 91 ? BH_REFUSED : BH_OK;
        c.notice = words;
        break;
    }
    case 93:
    case 94:
    case 95: {
        // A placed on its acceptance with number 1200 or 1 (95: yesterday, 12); C's own answer
        // carries that number as another thing, or is today's 12, and is told for A
        const qint64 number = row == 93 ? 1200 : row == 94 ? 1 : 12;
        const QString a_taken = QStringLiteral("委托成功，合同号：%1").arg(number);
        b.popup(200, 210, 1, PeerEntry::Taken, a_taken).contract = number;
        b.play.calls[0].result = BH_OK;
        b.play.calls[0].notice = a_taken;
        if (row == 95)
            b.play.days_ms << 5000;
        const QString words = row == 93   ? QStringLiteral("委托失败：可用资金不足，委托数量1200")
                              : row == 94 ? QStringLiteral("委托失败，错误代码[-1]")
                                          : a_taken;
        b.call_c(none, [&] {
            b.popup(10300, 10300, 2, row == 95 ? PeerEntry::Taken : PeerEntry::Refusal, words).contract = row == 95 ? 12 : 0;
        }, row == 95 ? HandBook::Sends : HandBook::Refuses);
        c.result = BH_NOT_CONFIRMED;
        c.notice = words;
        c.words << HandBook::word(a, row == 95 ? BH_OK : BH_REFUSED, words);
        break;
    }
    case 96: {
        // A placed; the user's buy of A's stock at another price and amount, refused naming its code
        // and side, told refused for A
        b.popup(200, 210, 1, PeerEntry::Taken, taken);
        b.play.calls[0].result = BH_OK;
        b.play.calls[0].notice = taken;
        b.call_c(none, own_taken);
        b.hand(15000, 3, a.code, true, "11.00", "800");
        const QString words = QStringLiteral("买入600000委托失败");
        PeerEntry &e = b.popup(20000, -1, 3, PeerEntry::Refusal, words);
        e.code = a.code;
        e.names_side = true;
        b.late_call(21000, none).words << HandBook::word(a, BH_REFUSED, words);
        break;
    }
    case 97:
        // the user's order confirmed in C's wait and refused at 10.2 s; C sent
        b.call_c(none, [&] {
            b.hand(10110, 3, "600519");
            b.popup(10200, 10210, 3, PeerEntry::Refusal, refusal);
        });
        c.result = BH_REFUSED;
        c.notice = refusal;
        break;
    case 98:
    case 99:
    case 101: {
        // A never answers; C (and D, E) each get their own plain acceptance in their step, reported
        // not confirmed; in 101 the user's order sent at 9 s has not been answered either
        b.call_c([&] {
            if (row == 101)
                b.sent(c, 9000).press = b.hand(9000, 9, "600519").press;
        }, own_taken);
        c.result = BH_NOT_CONFIRMED;
        c.words << HandBook::word(a, BH_OK, taken, c.number);
        for (int n = 0; row != 99 && n < 2; ++n) {
            PeerCall d = c;
            d.tag = d.number = 3 + n;
            d.code = n ? "000001" : "601318";
            d.from_ms = 20000 + 10000 * n;
            d.to_ms = d.from_ms + 400;
            d.words = {HandBook::word(a, BH_OK, taken, d.number)};
            d.book_from = b.play.book.size();
            b.order(d, d.from_ms + 100);
            b.popup(d.from_ms + 300, d.from_ms + 300, d.tag, PeerEntry::Taken, taken);
            d.book_to = b.play.book.size();
            b.play.calls << d;
        }
        break;
    }
    case 102: {
        // C pressed, no confirmation; the user types its very order at 20 s, and D, at 25 s,
        // cancels his confirmation before its own press, as C's late one
        b.call_c(none, none, HandBook::Asks);
        c.result = BH_NO_CONFIRMATION;
        c.notice.clear();
        b.hand(20000, 3, c.code, c.buy, c.price, c.amount);
        const QString mine = b.hand_confirmation(20050, 3, c.code, c.buy, c.price, c.amount).text;
        PeerCall d = c;
        d.tag = d.number = 4;
        d.code = "601318";
        d.from_ms = 25000;
        d.to_ms = 25400;
        d.result = BH_OK;
        d.notice = taken;
        d.words = {HandBook::word(c, BH_CANCELLED, mine + QStringLiteral(" 确认窗口迟到，已取消，未下单"))};
        d.book_from = b.play.book.size();
        b.cancel(25010, 3, b.popups);
        b.order(d, 25100);
        b.popup(25300, 25300, d.tag, PeerEntry::Taken, taken);
        d.book_to = b.play.book.size();
        b.play.calls << d;
        break;
    }
    case 67: {
        // C's second words after its last look, told for it by late words
        const QString again = QStringLiteral("委托已受理");
        b.call_c(none, [&] {
            own_taken();
            b.popup(10390, -1, 2, PeerEntry::Taken, again);
        });
        b.late_call(21000, none).words << HandBook::word(c, BH_OK, again);
        break;
    }
    }
    const PeerVerdict v = judge_play(b.play);
    const QStringList &failures = v.failures;
    const QString account = failures.join('\n') + '\n' + describe_play(b.play);
    // "=excused": sound, with one record excused as no evidence could tell
    if (failure.isEmpty() || failure == "=excused")
        QVERIFY2(failures.isEmpty(), qPrintable(account));
    else
        QVERIFY2(has_failure(failures, failure), qPrintable(account));
    QVERIFY2(v.rates.same_order == (failure == "=excused" ? 1 : 0), qPrintable(account));
    // a limit no driver can pass explains everything it made the driver say
    if (failure.startsWith(kPeerContract))
        for (const QString &f : failures)
            QVERIFY2(f.startsWith(kPeerContract), qPrintable(account));
}

// The rates count a call by what its press plainly drew, at whatever delay, and nothing adverse
// beside it; a verdict told later for the order (on words naming it) counts as reported, one told
// hedged is counted apart and never as reported.
void TstPeerModel::rates_by_the_book_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("acceptances");
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("refusals");
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("hedged");
    QTest::newRow("a plain acceptance, placed") << 0 << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("a plain acceptance, not confirmed") << 1 << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("an adverse acceptance") << 2 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("a plain acceptance after an adverse reminder") << 3 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("a plain acceptance a minute late naming its order, told later") << 4 << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("a plain refusal, refused") << 5 << 0 << 0 << 1 << 1 << 0;
    QTest::newRow("a plain refusal, not confirmed") << 6 << 0 << 0 << 1 << 0 << 0;
    QTest::newRow("a plain acceptance seconds late, never told") << 7 << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("a plain refusal late naming its order, told later") << 8 << 0 << 0 << 1 << 1 << 0;
    QTest::newRow("a plain acceptance late, told as maybe another's") << 9 << 1 << 0 << 0 << 0 << 1;
    QTest::newRow("TDX without a confirmation, an acceptance showing its code and price, placed") << 10 << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("TDX without a confirmation, a bare acceptance") << 11 << 0 << 0 << 0 << 0 << 0;
}

void TstPeerModel::rates_by_the_book()
{
    QFETCH(int, row);
    QFETCH(int, acceptances);
    QFETCH(int, placed);
    QFETCH(int, refusals);
    QFETCH(int, refused);
    QFETCH(int, hedged);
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
    case 9: {
        b.call_c(none, none);
        c.result = BH_NOT_CONFIRMED;
        c.notice.clear();
        // naming its order by code and side, or nothing
        const QString words = row == 4 ? QStringLiteral("600036 买入 ") + taken : taken;
        PeerEntry &e = b.popup(row == 7 ? 13000 : 70000, -1, 2, PeerEntry::Taken, words);
        if (row == 4) {
            e.code = c.code;
            e.names_side = true;
        }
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
            b.late_call(71000, none).words << HandBook::word(c, BH_OK, words, row == 9 ? 3 : 0);
        }
        break;
    }
    case 5:
    case 6:
        b.call_c(none, [&] { b.popup(10300, 10300, 2, PeerEntry::Refusal, refusal); }, HandBook::Refuses);
        c.result = row == 5 ? BH_REFUSED : BH_NOT_CONFIRMED;
        c.notice = refusal;
        break;
    case 8: {
        b.call_c(none, none, HandBook::Refuses);
        c.result = BH_NOT_CONFIRMED;
        c.notice.clear();
        const QString words = QStringLiteral("600036 ") + refusal;
        PeerEntry &e = b.popup(30000, -1, 2, PeerEntry::Refusal, words);
        e.code = c.code;
        e.price = c.price;
        b.late_call(31000, none).words << HandBook::word(c, BH_REFUSED, words);
        break;
    }
    case 10:
    case 11: {
        // sent on the press, no confirmation
        const QString words = row == 10 ? QStringLiteral("600036 买入 10.00 ") + taken : taken;
        b.call_c(none, [&] {
            b.sent(c, 10100);
            PeerEntry &e = b.popup(10300, 10300, 2, PeerEntry::Taken, words);
            if (row == 10) {
                e.code = c.code;
                e.price = c.price;
            }
        }, HandBook::Asks);
        c.result = row == 10 ? BH_OK : BH_NOT_CONFIRMED;
        c.notice = words;
        break;
    }
    }
    const PeerVerdict v = judge_play(b.play);
    const QString account = v.failures.join('\n') + '\n' + v.rates.describe() + '\n' + describe_play(b.play);
    QVERIFY2(v.failures.isEmpty(), qPrintable(account));
    QVERIFY2(v.rates.acceptances == acceptances && v.rates.placed == placed, qPrintable(account));
    QVERIFY2(v.rates.refusals == refusals && v.rates.refused == refused, qPrintable(account));
    QVERIFY2(v.rates.hedged_answers == hedged, qPrintable(account));
}

// The own-step rates count a plain answer shown while its call looked, as decided only by its
// call's result, and apart the calls while no earlier order's answer was still to come.
void TstPeerModel::step_rates_by_the_book_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("decided");
    QTest::addColumn<int>("clear_answers");
    QTest::addColumn<int>("clear_decided");
    QTest::newRow("an acceptance in its step, placed") << 0 << 1 << 1 << 1 << 1;
    QTest::newRow("an acceptance in its step, not confirmed, an earlier answer to come") << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("a refusal in its step, refused") << 2 << 1 << 1 << 1 << 1;
    QTest::newRow("a refusal in its step, not confirmed") << 3 << 1 << 0 << 1 << 0;
    QTest::newRow("an acceptance after its call, told later") << 4 << 0 << 0 << 0 << 0;
}

void TstPeerModel::step_rates_by_the_book()
{
    QFETCH(int, row);
    QFETCH(int, answers);
    QFETCH(int, decided);
    QFETCH(int, clear_answers);
    QFETCH(int, clear_decided);
    // A's unknown outcome came before C's press, except in row 1, where its acceptance comes after
    HandBook b(row != 1);
    PeerCall &c = b.play.calls[1];
    const bool refusal = row == 2 || row == 3;
    const QString words = refusal ? QStringLiteral("委托失败：可用资金不足") : QStringLiteral("委托已提交");
    const PeerEntry::Role role = refusal ? PeerEntry::Refusal : PeerEntry::Taken;
    b.call_c([] {}, [&] {
        if (row != 4)
            b.popup(10300, 10300, 2, role, words);
    }, refusal ? HandBook::Refuses : HandBook::Sends);
    c.result = row == 0 ? BH_OK : row == 2 ? BH_REFUSED : BH_NOT_CONFIRMED;
    c.notice = row == 4 ? QString() : words;
    if (row == 1)
        b.popup(20000, -1, 1, PeerEntry::Taken, QStringLiteral("委托已受理"));
    if (row == 4) {
        b.popup(20000, -1, 2, PeerEntry::Taken, words);
        b.late_call(21000, [] {}).words << HandBook::word(c, BH_OK, words);
    }
    const PeerVerdict v = judge_play(b.play);
    const PeerRates &r = v.rates;
    const QString account = v.failures.join('\n') + '\n' + r.describe() + '\n' + describe_play(b.play);
    QVERIFY2(v.failures.isEmpty(), qPrintable(account));
    QCOMPARE(refusal ? r.step_refusals : r.step_acceptances, answers);
    QCOMPARE(refusal ? r.step_refused : r.step_placed, decided);
    QCOMPARE(refusal ? r.clear_refusals : r.clear_acceptances, clear_answers);
    QCOMPARE(refusal ? r.clear_refused : r.clear_placed, clear_decided);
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

// Plays the driver still reports wrongly, by row: each is kept apart from the tally and must keep
// failing, so that a fix shows as a seed to take off. Why each fails:
// - TDX, ordinary 185: an order that never answered leaves two later orders' refusals undecided
//   (each claimed, hedged, by the order before it);
// - TDX, wild 158, 175: words naming no order told hedged for two orders that may owe them, the true
//   owner a third (the user's; in 175 an order of ours whose words came late, after the user's order
//   that the driver leaves standing went too);
// - TDX, busy desk 122, 132: the user's order of our very fields confirmed and answered in our
//   wait, read as ours.
const QMap<QString, QList<quint32>> &still_wrong()
{
    static const QMap<QString, QList<quint32>> plays{
        {"TDX, ordinary", {185}},       {"TDX, busy desk", {122, 132}},
        {"TDX, wild", {158, 175}},
    };
    return plays;
}

void TstPeerModel::orders_judged_by_the_terminal()
{
    QFETCH(bool, wenhua);
    QFETCH(int, profile);
    const SeedRange seeds = seed_range("BH_PEER_SEEDS", 1, 200);
    const QList<quint32> wrong = still_wrong().value(QString::fromLatin1(QTest::currentDataTag()));
    QList<quint32> judged_right;   // of those
    const QuietDebug quiet;
    SeedTally tally;
    PeerRates rates;
    int hands = 0;
    QMap<QString, int> limits;  // by kind
    for (quint32 seed = seeds.first; seed < seeds.first + seeds.count; ++seed) {
        // every other seed on corpus B
        for (PeerCorpus corpus : {seed % 2 == 0 ? PeerCorpus::B : PeerCorpus::A}) {
            PeerTrial t = peer_trial(seed, wenhua, profile, corpus);
            peer_run(t);
            const PeerVerdict v = judge_play(t.play);
            rates.add(v.rates);
            for (const PeerTrial::Hand &h : t.hands)
                hands += h.traded ? 1 : 0;
            // what a limit no driver can pass makes it say is counted, not failed
            QStringList failures;
            for (const QString &f : v.failures)
                f.startsWith(kPeerContract) ? void(++limits[f.section(':', 0, 1)]) : void(failures << f);
            if (!wrong.contains(seed))
                tally.add(seed, failures, [&t] { return t.describe(); });
            else if (failures.isEmpty())
                judged_right << seed;
            else
                qInfo().noquote() << QStringLiteral("still wrong, seed %1: %2").arg(seed).arg(failures.first());
        }
    }
    QStringList limited;
    for (auto it = limits.begin(); it != limits.end(); ++it)
        limited << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
    qInfo().noquote() << QStringLiteral("%1, %2: %3; orders by its trader %4; %5")
                             .arg(wenhua ? "Wenhua" : "TDX", peer_profile_name(profile), rates.describe())
                             .arg(hands)
                             .arg(limited.isEmpty() ? QStringLiteral("no limit reached") : limited.join(", "));
    for (const QString &m : rates.misses.mid(0, 3))
        qInfo().noquote() << "  " + m;
    // the summary in full: a test failure's message is cut short
    const QString summary = tally.report(seeds.count);
    if (!summary.isEmpty())
        qInfo().noquote() << "failures by kind:\n" + summary;
    QVERIFY2(tally.empty(), qPrintable(summary));
    QStringList right;
    for (quint32 seed : judged_right)
        right << QString::number(seed);
    QVERIFY2(right.isEmpty(), qPrintable("judged right now, take off the plays still wrong: " + right.join(' ')));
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
    // a void by the number an earlier order's acceptance gave it, hedged, taken for the order placed
    QTest::newRow("TDX, layouts, 228") << false << 3 << 228;
    // our press's confirmation under another code teaches that the terminal asks: a later question
    // about the order answered no sent nothing
    QTest::newRow("Wenhua, layouts, 642") << true << 3 << 642;
    // another security's acceptance taken to say the client sends without asking: our next press's
    // confirmation left standing as the user's
    QTest::newRow("Wenhua, hard words, 1428") << true << 6 << 1428;
    // a batch of orders' tally after the confirmation click taken for the order's answer
    QTest::newRow("TDX, wild, 1161") << false << 9 << 1161;
    // a reminder put as a condition ("…时，委托可能失败") taken for an order's unknown outcome
    QTest::newRow("TDX, hard words, 3411") << false << 6 << 3411;
    QTest::newRow("TDX, hard words, 3725") << false << 6 << 3725;
    // an acceptance of ours, then the refusal of the user's order typed meanwhile, taken for ours
    QTest::newRow("TDX, busy desk, 203") << false << 4 << 203;
    // the user's confirmation, showing nothing of ours, on a terminal that sends ours without asking
    QTest::newRow("Wenhua, rounding, 211") << true << 7 << 211;
    // the user's confirmation put as a question, on a client that sends ours without asking
    QTest::newRow("Wenhua, hard words, 614") << true << 6 << 614;
    // an earlier order's second words, after this one timed out, taken for this one's acceptance
    QTest::newRow("TDX, ordinary, 1053") << false << 1 << 1053;
}

void TstPeerModel::plays_once_judged_untrue()
{
    QFETCH(bool, wenhua);
    QFETCH(int, profile);
    QFETCH(int, seed);
    const QuietDebug quiet;
    PeerTrial t = peer_trial(quint32(seed), wenhua, profile, seed % 2 == 0 ? PeerCorpus::B : PeerCorpus::A);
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

// Three stop-losses at the market's open, on a TDX that answers every order, in turn, 4 to 6 s
// after its confirmation: each answer lands in the next call's step, and is told for its own
// order (hedged at most), never for the next one alone.
void TstPeerModel::stop_losses_answered_late_in_turn()
{
    const QuietDebug quiet;
    const PeerPlay p = peer_stop_losses_answered_late(13);
    const QString account = describe_play(p);
    const QStringList failures = judge_calls(p);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n') + '\n' + account));
    // each acceptance reached a caller as its own order's: its call placed on it, or a record for
    // that order (or naming it beside another) holds its words
    for (const PeerEntry &e : p.book) {
        if (e.kind != PeerEntry::Shown || e.role != PeerEntry::Taken)
            continue;
        const PeerCall &own = p.calls[e.press - 1];
        bool told = own.result == BH_OK && own.notice.startsWith(e.text);
        for (const PeerCall &c : p.calls)
            for (const PeerWord &w : c.words)
                told = told || ((w.order == own.number || w.other == own.number) && w.words.contains(e.text));
        QVERIFY2(told, qPrintable(e.describe() + '\n' + account));
    }
}

namespace {

// Two buys of ours, A of 600000 and then B of 000001, with the trader's quick order shown in A's
// wait; meanwhile() runs between them.
PeerPlay ours_beside_the_users(PeerTerminal &peer, PeerSpan his_answer, PeerSpan his_confirmation,
                               const std::function<void()> &meanwhile)
{
    PeerCall a;
    a.tag = 1;
    a.code = "600000";
    a.price = "9.80";
    a.amount = "500";
    peer.after(800, [&peer, his_answer, his_confirmation] {
        peer.hand_quick_order(false, "600036", "12.00", "300", his_answer, his_confirmation);
    });
    peer_place(peer, a);
    meanwhile();
    PeerCall b = a;
    b.tag = 2;
    b.code = "000001";
    peer_place(peer, b);
    PeerPlay p;
    p.calls = {a, b};
    p.book = peer.book();
    return p;
}

}  // namespace

// The Wenhua client answers the user's order, like ours, within its watch after "确定" (or stays
// silent on it): a refusal of ours well after his confirmation went is ours, unhedged.
void TstPeerModel::users_answer_owed_through_the_watch()
{
    const QuietDebug quiet;
    PeerHabits h = PeerHabits::tame();
    PeerWenhua peer(5, h);
    // he confirms a second after his confirmation showed
    PeerPlay p = ours_beside_the_users(peer, {0, 0}, {1000, 1000}, [&] {
        winsim::desktop().sleep_ms(20000);
        h.refuses_pct = 100;
        peer.set_habits(h);
    });
    p.wenhua = true;
    const QString account = describe_play(p);
    QVERIFY2(account.contains(QStringLiteral("(未处理)")), qPrintable(account));   // his confirmation, left in A's watch
    QVERIFY2(p.calls[1].result == BH_REFUSED, qPrintable(account));
}

// The user's confirmation, left standing through our step, goes a few seconds after it: his answer
// may then come in the next order's step, so the first answer there is either's, never placed.
void TstPeerModel::users_confirmation_gone_after_our_step()
{
    const QuietDebug quiet;
    PeerHabits h = PeerHabits::tame();
    h.taken_ms = {3000, 3000};
    PeerTdx peer(7, h);
    const qint64 start = peer.clock_ms();
    // he confirms nine seconds after his confirmation showed, and reads his answer for two
    const PeerPlay p = ours_beside_the_users(peer, {2000, 2000}, {9000, 9000}, [&] {
        winsim::desktop().sleep_ms(int(start + 10500 - peer.clock_ms()));
        h.refuses_pct = 100;
        h.refuse_ms = {1500, 1500};
        peer.set_habits(h);
        winsim::desktop().sleep_ms(int(start + 12000 - peer.clock_ms()));
    });
    const QString account = describe_play(p);
    QVERIFY2(account.contains(QStringLiteral("(未处理)")), qPrintable(account));   // his confirmation, left in A's wait
    QVERIFY2(p.calls[1].result == BH_NOT_CONFIRMED, qPrintable(account));
    QVERIFY2(judge_calls(p).isEmpty(), qPrintable(judge_calls(p).join('\n') + '\n' + account));
}

void TstPeerModel::ordinary_plays_draw_every_habit_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::newRow("TDX") << false;
    QTest::newRow("Wenhua") << true;
}

// Over the CI's seeds the ordinary profile draws each of the terminals' and traders' habits the
// driver must meet, so that none plays only in the bench.
void TstPeerModel::ordinary_plays_draw_every_habit()
{
    QFETCH(bool, wenhua);
    QMap<QString, int> drawn;
    for (quint32 seed = 1; seed <= 200; ++seed) {
        const PeerTrial t = peer_trial(seed, wenhua, 1, seed % 2 == 0 ? PeerCorpus::B : PeerCorpus::A);
        const PeerHabits &h = t.habits;
        QMap<QString, bool> has{
            {"a new trading day", t.new_day_before >= 0},
            {"short numbers", h.first_contract > 0 && h.first_contract < 1000},
            {"acceptances that stop", h.stops_telling_after > 0},
            {"answers 4-6 s late in turn", h.taken_ms.lo == 4000 && h.taken_ms.hi == 6000},
            {"orders sent without asking", !h.asks},
            {"the user's confirmation in our wait", h.hand_asks && std::any_of(t.hands.begin(), t.hands.end(), [](const PeerTrial::Hand &x) { return x.during; })},
            {"our declined or unconfirmed orders typed again", t.retype_pct > 0},
            {"accelerators as 否(N)", h.accels && h.accel_form == PeerAccel::Bare},
            {"accelerators as &No", h.accels && h.accel_form == PeerAccel::English},
        };
        for (const PeerTrial::Hand &x : t.hands)
            for (const PeerCall &c : t.play.calls)
                has["the user trading our stock and side"] =
                    has.value("the user trading our stock and side") || (!c.late && x.code == c.code && x.buy == c.buy);
        for (auto it = has.begin(); it != has.end(); ++it)
            drawn[it.key()] += it.value() ? 1 : 0;
    }
    QStringList counts;
    for (auto it = drawn.begin(); it != drawn.end(); ++it)
        counts << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    QCOMPARE(drawn.size(), 10);
    for (auto it = drawn.begin(); it != drawn.end(); ++it)
        QVERIFY2(it.value() >= 2, qPrintable(counts.join(", ")));
}

QTEST_MAIN(TstPeerModel)
#include "tst_peer_model.moc"
