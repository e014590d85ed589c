/*
 * Simulates a trading terminal that takes an order press, may question and confirm it, sends or
 * refuses it and talks about it in pop-ups, while it writes the steps to a book that tests can
 * read. A press runs from pressed() through handle(), go_on() and ask() to confirm() and take(),
 * with the waits between them scheduled on the desktop, and done_with() lets the next queued press
 * in. Pop-ups are built by dialog(), which keeps their buttons' actions so that the terminal's own
 * trader can press them too. Random choices come from two generators seeded from one number, so an
 * added, dropped or reordered draw changes what a seed plays.
 */
#include "peer_terminal.h"
#include "fixed_text.h"
#include "peer_wording_b.h"
#include "peer_wording_c.h"
#include "peer_wording_d.h"
#include "peer_wording_e.h"
#include "peer_wording_f.h"
#include "peer_wording_g.h"
#include "peer_wording_h.h"
#include "sim_widgets.h"

#include <QLocale>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

using winsim::desktop;

namespace {

// Each span in the list is equally likely, and the list must not be empty. One call takes one
// draw, so adding a span changes the choice but not the number of draws.
PeerSpan pick_span(QRandomGenerator &rng, std::initializer_list<PeerSpan> spans)
{
    return *(spans.begin() + rng.bounded(int(spans.size())));
}

// Decides both the decimals shown and the price step that rounding uses, so the two agree: 510300
// at 3.5 reads 3.500 and moves by 0.001, 600000 at 9.8 reads 9.80 and moves by 0.01.
bool is_fund(const QString &code) { return code.startsWith('1') || code.startsWith('5'); }

// A price as the terminal shows it: funds to 3 decimals, others to 2.
QString price_text(const QString &code, double price) { return QString::number(price, 'f', is_fund(code) ? 3 : 2); }

QString side_word(bool buy) { return buy ? QStringLiteral("买入") : QStringLiteral("卖出"); }

// The tail is told only when it has a share: {0, 300, 10, 15000} reads "0-300ms (10% to 15000ms)",
// {0, 100} reads "0-100ms".
QString span(PeerSpan s)
{
    const QString main = QStringLiteral("%1-%2ms").arg(s.lo).arg(s.hi);
    return s.tail_pct ? main + QStringLiteral(" (%1% to %2ms)").arg(s.tail_pct).arg(s.tail_hi) : main;
}

// The trading day's clock of a terminal whose book starts at the morning's opening.
constexpr qint64 kOpeningMs = (9 * 60 + 30) * 60 * 1000;

// What a terminal says of an order once it has answered it, besides what its corpus has: the
// order reported to the exchange, and the exchange voiding it, with its contract number or its
// fields as terminals write them: {c} its code (600000, 600000.SH, SH600000, sh600000, in
// full-width digits), {s} its side, {p} its price (with trailing zeros), {a} its amount with its
// unit (1500股, 1,500股, 15手), {N} its contract number.
const char *const kSecondWords[] = {
    "委托已报，合同号 {N}",
    "合同号 {N}：已申报",
    "已申报，委托编号 {N}",
    "委托 {N} 已报交易所",
    "{c} {s} 委托状态：已报（合同号 {N}）",
    "{c} 已申报 {a}，合同号 {N}",
    "{s}{c} {a} @ {p} 已报",
};
// The last of these, like the last of the second words above, has no {N}: say_after() then books
// contract 0, and only the code, side, amount and price tie the words to an order.
const char *const kVoids[] = {
    "废单：合同号 {N}，原因：价格超出涨跌幅限制",
    "委托 {N} 已成废单，废单原因：证券停牌",
    "合同号 {N} 被交易所退回（废单）：股东账户未指定交易",
    "{c} {s}委托废单，合同号 {N}，原因：超出单笔最大委托数量",
    "交易所回报：委托编号 {N} 废单（非交易时段）",
    "废单回报\r\n合同号：{N}\r\n证券代码：{c}\r\n废单原因：申报价格不在有效竞价范围内",
    "{c} {s} {a} 价格 {p}：废单（价格超出涨跌幅限制）",
};

// Codes that begin with 6 or 5 count as Shanghai and the rest as Shenzhen: form 1 turns 000001
// into 000001.SZ, form 2 turns 510300 into SH510300. Form 4 shifts each character from '0' to the
// full-width zero, so it needs a code made of digits only.
QString code_written(const QString &code, int form)
{
    const bool sh = code.startsWith('6') || code.startsWith('5');
    switch (form) {
    case 1:
        return code + (sh ? ".SH" : ".SZ");
    case 2:
        return (sh ? "SH" : "SZ") + code;
    case 3:
        return (sh ? "sh" : "sz") + code;
    case 4: {
        QString wide;
        for (QChar ch : code)
            wide += QChar(ch.unicode() - '0' + 0xFF10);
        return wide;
    }
    default:
        return code;
    }
}

// Lots are written only for whole hundreds, since the division would lose the rest: form 2 gives
// 15手 for 1500, but 1550 falls through to 1550股.
QString amount_written(const QString &amount, int form)
{
    const qint64 n = amount.toLongLong();
    if (form == 1)
        return QLocale(QLocale::English).toString(n) + QStringLiteral("股");
    if (form == 2 && n % 100 == 0)
        return QString::number(n / 100) + QStringLiteral("手");
    return amount + QStringLiteral("股");
}

// A question that shows the order's security (code or name), price and amount asks to confirm
// it: a confirmation.
bool shows_order(const PeerWording &w)
{
    // The first placeholder is matched without its closing brace, so longer placeholders that
    // begin the same way count as well. say() leaves these wordings out and
    // confirmation_in_question() takes only these, so a text that shows a whole order is not used
    // as a mere question.
    const QByteArray text(w.text);
    return w.meaning == PeerMeaning::OrderQuestion && (text.contains("{code") || text.contains("{name}"))
           && text.contains("{price}") && text.contains("{amount}");
}

// fill() gives words of these meanings the number their own press got; words of another meaning
// take a fresh number from the counter.
bool answers_order(PeerMeaning m)
{
    return m == PeerMeaning::Accepted || m == PeerMeaning::Refused || m == PeerMeaning::Unknown;
}

}  // namespace

// The letter is the enum's position counted from A, so the enumerators must stay in alphabetical
// order without gaps.
QString peer_corpus_name(PeerCorpus corpus) { return QString(QChar('A' + int(corpus))); }

const QList<PeerWording> &peer_wordings_of(PeerCorpus corpus)
{
    using Words = const QList<PeerWording> &();
    // Indexed by the enum without a range check: a new corpus needs its entry here at the same
    // position as in PeerCorpus.
    static Words *const corpora[] = {peer_wordings,   peer_wordings_b, peer_wordings_c, peer_wordings_d,
                                     peer_wordings_e, peer_wordings_f, peer_wordings_g, peer_wordings_h};
    return corpora[int(corpus)]();
}

PeerHabits PeerHabits::tame() { return PeerHabits(); }


// Varies only how confirmations and words look, not what the terminal does with an order. draw()
// begins with this, so a change in the number or order of the draws here shifts all its later
// habits for the same seed.
PeerHabits PeerHabits::tame_variant(QRandomGenerator &rng)
{
    PeerHabits h;
    const PeerLayout plain[] = {PeerLayout::Statics, PeerLayout::OneStatic, PeerLayout::Edits, PeerLayout::Sentence};
    h.layout = plain[rng.bounded(4)];
    h.amounts = PeerAmount(rng.bounded(3));
    h.side_ok = rng.bounded(3) == 0;
    h.accels = rng.bounded(2) == 0;
    const int boxes[] = {0, 30, 100};
    h.edit_words_pct = boxes[rng.bounded(3)];
    // The rich share is none or half of what the edits leave: with edits at 30 it is 35, and 35
    // remain for statics. The two must not add up to more than 100, because show() stacks them on
    // one draw from 0 to 99.
    h.rich_words_pct = rng.bounded(2) ? 0 : (100 - h.edit_words_pct) / 2;
    return h;
}

PeerHabits PeerHabits::draw(QRandomGenerator &rng)
{
    PeerHabits h = tame_variant(rng);
    h.busy = PeerBusy(rng.bounded(3));
    h.code_box = rng.bounded(4) != 0;
    h.answers = rng.bounded(12) != 0;
    h.asks = rng.bounded(5) != 0;
    h.confirm_ms = pick_span(rng, {{0, 0}, {0, 100}, {50, 600}, {200, 3000}, {0, 300, 10, 15000}});
    const int shows = rng.bounded(4);
    // Two of the four values give all fields, so half of the terminals show everything, a quarter
    // some fields and a quarter none.
    h.shows = shows < 2 ? PeerShows::All : shows == 2 ? PeerShows::Some : PeerShows::None;
    // Replaces the layout tame_variant() has drawn, which came from four only; all six can come up
    // here, with those that leave out the price or every field.
    h.layout = PeerLayout(rng.bounded(6));
    h.decoys = rng.bounded(3) == 0;
    // Rounding needs a confirmation in which the changed price or amount can be seen, so a
    // terminal that sends without asking has none. For such a terminal the draw is skipped too,
    // which shifts the draws after it.
    h.rounds = h.asks && rng.bounded(3) == 0;
    h.fills = rng.bounded(5) != 0;
    h.fill_ms = pick_span(rng, {{0, 50}, {0, 150}, {150, 800}});
    h.clears = rng.bounded(3) == 0;
    h.tells_taken = rng.bounded(4) != 0;
    // seconds late, within half a minute, and a minute or more
    h.taken_ms = pick_span(rng, {{0, 300}, {0, 2000}, {500, 9000}, {8000, 30000}, {20000, 90000}, {0, 1200, 10, 90000}});
    h.refuses_pct = int(rng.bounded(4)) * 15;
    h.refuse_ms = pick_span(rng, {{0, 150}, {0, 2000}, {500, 9000}});
    h.unsure_pct = int(rng.bounded(3)) * 10;
    h.adverse_pct = int(rng.bounded(4)) * 25;
    h.business_pct = int(rng.bounded(3)) * 20;
    h.reminds_pct = int(rng.bounded(3)) * 20;
    h.remind_ms = pick_span(rng, {{0, 200}, {0, 1500}, {500, 6000}});
    h.after_pct = int(rng.bounded(3)) * 20;
    h.one_at_a_time = rng.bounded(3) == 0;
    h.questions_pct = int(rng.bounded(3)) * 20;
    // Three terminals in four never hang; the fourth hangs on about three presses in ten.
    h.hangs_pct = rng.bounded(4) == 0 ? 30 : 0;
    h.hang_ms = pick_span(rng, {{3000, 9000}, {8000, 60000}});
    return h;
}

QString PeerHabits::describe() const
{
    // These tables are indexed by the enums' values, so their order must follow the enumerators.
    // Settings that are off are mostly left out of the text, which keeps the line about a tame
    // terminal short.
    const char *busy_words[] = {"queues", "drops", "takes"};
    const char *shows_words[] = {"all fields", "some fields", "no fields"};
    const char *layout_words[] = {"statics", "one static", "read-only edits", "a sentence", "a short sentence",
                                  "a sentence without fields"};
    const char *amount_words[] = {"1500", "1500股", "1,500股"};
    QStringList w;
    w << QStringLiteral("%1 presses while busy").arg(busy_words[int(busy)]);
    if (corpus == PeerCorpus::B)
        w << QStringLiteral("corpus B, %1 confirmations")
                 .arg(b_confirmations == AnyB ? "any" : b_confirmations == PlainB ? "plain" : "typed");
    if (corpus >= kFirstBlindCorpus)
        w << "corpus " + peer_corpus_name(corpus);
    if (!code_box)
        w << "no code box";
    if (!answers)
        w << "never answers";
    if (hangs_pct)
        w << QStringLiteral("hangs %1% for %2, then shows %3%").arg(hangs_pct).arg(span(hang_ms)).arg(hang_shows_pct);
    if (questions_pct)
        w << QStringLiteral("asks questions %1%").arg(questions_pct);
    w << (asks ? QStringLiteral("confirms %1, shows %2 in %3, amounts as %4%5%6%7")
                     .arg(span(confirm_ms), shows_words[int(shows)], layout_words[int(layout)],
                          amount_words[int(amounts)], decoys ? ", other fields first" : "",
                          side_ok ? ", side's button" : "",
                          !accels                                ? ""
                          : accel_form == PeerAccel::Ampersand ? ", accelerators"
                          : accel_form == PeerAccel::Bare      ? ", accelerators as 否(N)"
                                                               : ", accelerators as &No")
               : QStringLiteral("orders without asking"));
    if (rounds)
        w << "rounds";
    w << (fills ? "fills its price " + span(fill_ms) : QStringLiteral("no own price"));
    if (clears)
        w << "clears its boxes";
    w << (tells_taken ? "tells taken " + span(taken_ms) : QStringLiteral("silent when taken"));
    if (refuses_pct)
        w << QStringLiteral("refuses %1% %2").arg(refuses_pct).arg(span(refuse_ms));
    if (unsure_pct)
        w << QStringLiteral("unsure %1%").arg(unsure_pct);
    if (adverse_pct)
        w << QStringLiteral("adverse words %1%").arg(adverse_pct);
    if (business_pct)
        w << QStringLiteral("other business %1%").arg(business_pct);
    if (reminds_pct)
        w << QStringLiteral("reminds %1% %2").arg(reminds_pct).arg(span(remind_ms));
    if (after_pct)
        w << QStringLiteral("pop-ups after the confirmation %1%").arg(after_pct);
    if (edit_words_pct || rich_words_pct)
        w << QStringLiteral("words in edits %1%, in rich edits %2%").arg(edit_words_pct).arg(rich_words_pct);
    if (one_at_a_time)
        w << "notices one at a time";
    if (stops_telling_after)
        w << QStringLiteral("tells no acceptance after the %1th").arg(stops_telling_after);
    if (first_contract)
        w << QStringLiteral("contract numbers from %1").arg(first_contract);
    if (hand_asks)
        w << "its trader's quick orders ask";
    if (second_pct)
        w << QStringLiteral("second words %1% %2").arg(second_pct).arg(span(second_ms));
    if (voids_pct)
        w << QStringLiteral("voids %1% %2").arg(voids_pct).arg(span(void_ms));
    return w.join(", ");
}

QString PeerEntry::describe() const
{
    // Both tables follow the order of PeerEntry's enumerators; the empty first role belongs to
    // entries that have none and is not printed.
    const char *kinds[] = {"pressed", "dropped",  "handled",   "shown",    "closed",
                           "SENT",    "REFUSED", "confirmed", "cancelled", "answered", "VOIDED"};
    const char *roles[] = {"",      "confirmation", "question", "other question", "taken",
                           "refusal", "unsure",     "business", "reminder",       "lock"};
    QString s = QStringLiteral("%1ms").arg(at_ms, 7);
    // Press 0 means words that belong to no press and prints as a dash. A press with call 0 prints
    // as the user's, because pressed() books presses made by hand under that call.
    s += !press  ? QStringLiteral(" -")
         : call ? QStringLiteral(" press %1 (call %2)").arg(press).arg(call)
                : QStringLiteral(" press %1 (the user's)").arg(press);
    s += QStringLiteral(" %1").arg(kinds[kind]);
    if (popup)
        s += QStringLiteral(" #%1").arg(popup);
    if (role)
        s += QStringLiteral(" %1").arg(roles[role]);
    if (kind == Pressed || kind == Handled || kind == Sent)
        s += QStringLiteral(" %1 %2 price=%3 amount=%4").arg(side_word(buy), code, price, amount);
    if ((kind == Sent || kind == Voided) && contract)
        s += QStringLiteral(" contract %1").arg(contract);
    if (kind == Shown) {
        if (!plain)
            s += " (adverse)";
        if (names_other)
            s += " (another security's)";
        if (box != PeerBox::Static)
            s += box == PeerBox::Edit ? " (in a read-only Edit)" : " (in a RichEdit)";
        // A confirmation prints all its fields in fixed places, with a question mark for a side it
        // does not show, while other words list only the fields they name.
        if (role == Confirmation) {
            s += QStringLiteral(" [%1 %2 %3 %4]").arg(side_shown ? side_word(buy) : "?", code, price, amount);
        } else if (names_side || !code.isEmpty() || !price.isEmpty() || !amount.isEmpty() || contract) {
            QStringList n;
            if (names_side)
                n << side_word(buy);
            for (const QString &f : {code, price, amount})
                if (!f.isEmpty())
                    n << f;
            if (contract)
                n << QStringLiteral("contract %1").arg(contract);
            s += " (names " + n.join(' ') + ")";
        }
        if (!closable)
            s += " (close message ignored)";
    }
    if (kind == Answered)
        s += yes ? " yes" : " no";
    // Line breaks are written out as \n, so that each entry stays on one line of book_text().
    if (!text.isEmpty())
        s += " \"" + QString(text).replace(QLatin1String("\r\n"), QLatin1String("\\n")) + "\"";
    return s;
}

PeerTerminal::PeerTerminal(const QByteArray &process, quint32 seed, const PeerWords &words)
    : m_words(words), m_rng(seed), m_rng_after(seed ^ 0x5bd1e995u)
{
    m_pid = desktop().create_process(process);
    // clock_ms() counts from here, so the times in the book start near 0 however long the desktop
    // has been running.
    m_born_ms = desktop().now_us() / 1000;
    // contract numbers of four to seven digits: six of them are no security
    m_contract = m_rng.bounded(1000, 3000000);
}

void PeerTerminal::new_day()
{
    // Only the counter goes back. Presses keep the numbers they were given, so a late answer to an
    // order of the day before still shows its old number, and a new order may get one that was
    // used before.
    sim_locked([&] { m_contract = 1; });
}

PeerTerminal::~PeerTerminal() { desktop().end_process(m_pid); }

void PeerTerminal::set_habits(const PeerHabits &habits)
{
    sim_locked([&] {
        // What is kept is what fit() returns, so habits() may give back something other than what
        // was passed in.
        m_habits = fit(habits);
        if (m_habits.first_contract)
            m_contract = m_habits.first_contract;
    });
}

PeerHabits PeerTerminal::habits() const
{
    return sim_locked([&] { return m_habits; });
}

void PeerTerminal::set_call(int call)
{
    // A press copies this number when it is made, so it has to be set before the press. Later
    // steps of older presses keep their own call.
    sim_locked([&] { m_call = call; });
}

qint64 PeerTerminal::clock_ms() const { return desktop().now_us() / 1000 - m_born_ms; }

QList<PeerEntry> PeerTerminal::book() const
{
    // Hands out a copy made under the lock, so a caller can go through it while the terminal
    // writes on.
    return sim_locked([&] { return m_book; });
}

int PeerTerminal::book_size() const
{
    return sim_locked([&] { return m_book.size(); });
}

QString PeerTerminal::book_text() const
{
    QStringList lines;
    for (const PeerEntry &e : book())
        lines << "  " + e.describe();
    return lines.join('\n');
}

void PeerTerminal::after(int ms, std::function<void()> fn) { sim_after(m_pid, ms, std::move(fn)); }

namespace {
int draw_from(QRandomGenerator &rng, PeerSpan span)
{
    if (span.tail_pct && int(rng.bounded(100)) < span.tail_pct && span.tail_hi > span.hi) {
        // as many draws in each tenfold stretch of the tail
        const double from = qMax(span.hi, 100);
        // Draws evenly on a logarithmic scale. For {0, 300, 10, 15000} one draw in ten lands here
        // and gives 300 times 50 to the power of u: 300 at u = 0, about 2121 at 0.5, just under
        // 15000 near 1. The start is at least 100, since a tail from 0 would divide by zero.
        return int(from * std::pow(span.tail_hi / from, rng.generateDouble()));
    }
    // Both ends can come up, and hi must not be below lo. {0, 0} gives 0 but still takes a draw.
    return span.lo + int(rng.bounded(span.hi - span.lo + 1));
}
}  // namespace

int PeerTerminal::draw(PeerSpan span) { return draw_from(m_rng, span); }

// 0 is never true and 100 always is. A draw is taken even then, so setting a percentage to 0 does
// not by itself shift the draws that follow.
bool PeerTerminal::chance(int pct) { return int(m_rng.bounded(100)) < pct; }

QString PeerTerminal::pick(const QStringList &from) { return from[int(m_rng.bounded(from.size()))]; }

PeerEntry PeerTerminal::entry(PeerEntry::Kind kind, int press) const
{
    PeerEntry e;
    e.kind = kind;
    e.at_ms = clock_ms();
    e.press = press;
    // Presses count from 1 and their calls are stored from index 0. A number without a stored call
    // yields 0.
    e.call = press ? m_press_calls.value(press - 1) : 0;
    e.hand = m_hand;
    return e;
}

// The old value is put back rather than false, so that nested use works. The flag covers only what
// runs inside fn: a step that fn schedules runs later without it, and such steps know the trader's
// presses from m_hand_presses instead.
void PeerTerminal::by_hand(const std::function<void()> &fn)
{
    const bool was = m_hand;
    m_hand = true;
    fn();
    m_hand = was;
}

// Counts steps still to come, which quiet() waits for. The count falls before fn runs, and fn
// raises it again if it schedules another step.
void PeerTerminal::due_after(int ms, std::function<void()> fn)
{
    ++m_due;
    after(ms, [this, fn] {
        --m_due;
        fn();
    });
}

// Quiet means no step due, no press in progress or queued and no notice held back. A press the
// terminal never answers stays in progress, so such a terminal does not become quiet again.
// Pop-ups scheduled for press 0 are not counted, and a notice left open does not matter unless
// hand is set.
bool PeerTerminal::quiet(bool hand) const
{
    return sim_locked([&] {
        if (m_due || !m_answering.isEmpty() || !m_queue.isEmpty() || !m_waiting.isEmpty())
            return false;
        // m_buttons holds the pop-ups still open, and the book tells which press drew each. One
        // drawn by the trader's own press means he is not done yet.
        if (hand)
            for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it)
                for (const PeerEntry &e : m_book)
                    if (e.kind == PeerEntry::Shown && e.popup == it.key() && m_hand_presses.contains(e.press))
                        return false;
        return true;
    });
}

bool PeerTerminal::hand_order(bool buy, const QString &code, const QString &price, const QString &amount,
                              PeerSpan answer_ms, PeerSpan confirm_ms)
{
    return sim_locked([&] {
        // Both spans must be in place before the typing, because pressed() copies them for the
        // press it books. The result is whatever hand_type() says of the typing.
        m_hand_answer_ms = answer_ms;
        m_hand_confirm_ms = confirm_ms;
        bool typed = false;
        by_hand([&] { typed = hand_type(buy, Boxes{code, price, amount}); });
        return typed;
    });
}

void PeerTerminal::hand_cancel_confirmations()
{
    sim_locked([&] {
        // pressed once all are found: a press writes to the book
        QList<std::function<void()>> cancels;
        // A closed pop-up has no buttons left in m_buttons, so only open confirmations add
        // anything here. Those of the caller and of the trader are cancelled alike.
        for (const PeerEntry &e : m_book) {
            const QList<std::function<void()>> buttons = m_buttons.value(e.popup);
            // its cancel button is its last
            if (e.kind == PeerEntry::Shown && e.role == PeerEntry::Confirmation && buttons.size() > 1)
                cancels << buttons.last();
        }
        for (const std::function<void()> &cancel : cancels)
            by_hand(cancel);
        return 0;
    });
}

void PeerTerminal::hand_quick_order(bool buy, const QString &code, const QString &price, const QString &amount,
                                    PeerSpan answer_ms, PeerSpan confirm_ms)
{
    sim_locked([&] {
        m_hand_answer_ms = answer_ms;
        m_hand_confirm_ms = confirm_ms;
        const Boxes order{code, price, amount};
        // The order is fixed inside the read function and there is nothing to clear, so a quick
        // order that waits in the queue keeps its values whatever the panel's boxes show by then.
        by_hand([&] { pressed(buy, [order] { return order; }, [] {}); });
        return 0;
    });
}

const QList<PeerWording> &PeerTerminal::corpus() const { return peer_wordings_of(m_habits.corpus); }

void PeerTerminal::note(PeerEntry e) { m_book << std::move(e); }

void PeerTerminal::note_order(PeerEntry::Kind kind, int press, bool buy, const Boxes &order)
{
    PeerEntry e = entry(kind, press);
    e.buy = buy;
    e.code = order.code;
    e.price = order.price;
    e.amount = order.amount;
    note(e);
}

PeerTerminal::Said PeerTerminal::say(PeerMeaning meaning, const Press *p, const Boxes &order)
{
    const bool answer = meaning == PeerMeaning::Accepted || meaning == PeerMeaning::Refused
                        || meaning == PeerMeaning::Unknown;
    const bool plain = !chance(m_habits.adverse_pct);
    const bool prefixed = meaning == PeerMeaning::Accepted && !m_words.taken_prefix.isEmpty();
    // a terminal answers one press with words of that order: its side, never the other one, and
    // never a report of a batch
    const auto other_side = [p, answer](const PeerWording &w) {
        const QString text = QString::fromUtf8(w.text);
        return p && (text.contains(p->buy ? QStringLiteral("卖出") : QStringLiteral("买入")) || (answer && text.contains(QStringLiteral("批量"))));
    };
    QList<const PeerWording *> from;
    // Looks in the terminal's own corpus first, in the drawn tone and then in the other, and only
    // then in corpus A in the same two steps. An adverse acceptance that the own corpus lacks
    // therefore becomes a plain one of its own before an adverse one of A. Without a press, words
    // about an order are passed over.
    for (const QList<PeerWording> *words : {&corpus(), &peer_wordings()}) {
        for (bool tone : {plain, !plain}) {
            for (const PeerWording &w : *words)
                if (w.meaning == meaning && w.plain == tone && !(answer && w.names_other()) && (p || !w.about_order())
                    && !shows_order(w) && !other_side(w)
                    && (!prefixed || QString::fromUtf8(w.text).startsWith(m_words.taken_prefix)))
                    from << &w;
            if (!from.isEmpty())
                break;
        }
        if (!from.isEmpty())
            break;
    }
    // Takes an entry without checking for an empty list, so corpus A must hold at least one
    // wording that passes the conditions above for each meaning, side and prefix asked for.
    const PeerWording &w = *from[int(m_rng.bounded(from.size()))];
    return fill(w, p, order, m_rng);
}

PeerTerminal::Said PeerTerminal::fill(const PeerWording &w, const Press *p, const Boxes &order, QRandomGenerator &rng)
{
    const QStringList others = peer_other_codes();
    PeerFill f;
    // Words without a press count as a buy here; the side is booked only for a press, further
    // down.
    f.buy = p ? p->buy : true;
    f.code = order.code;
    f.price = order.price;
    f.amount = order.amount;
    f.other = others[int(rng.bounded(others.size()))];
    // Only sells name what the account is short of, so a buy leaves this empty.
    f.want = f.buy ? QString() : m_words.want_sell;
    const QByteArray text(w.text);
    // an answer shows the number its order got; other words another order's, never one of ours
    if (text.contains("{N}"))
        f.contract = answers_order(w.meaning) && p && m_press_contract.contains(p->number) ? m_press_contract[p->number]
                                                                                          : m_contract++;
    // The clock in the words starts at 9:30 when the terminal is made: 90000 ms later they show
    // 9:31:30.
    f.time_ms = kOpeningMs + clock_ms();
    f.serial = rng.bounded(100000, 99999999);
    Said said{peer_fill(w, f), w.plain, w.meaning, w.names_other()};
    said.contract = f.contract;
    // The book gets only the fields whose placeholders the text has, so that a judge sees what a
    // reader could see. Words about another security get none of them, because their fields are
    // not this order's.
    if (p && !said.names_other) {
        said.code = text.contains("{code") ? order.code : QString();
        said.price = text.contains("{price}") ? order.price : QString();
        said.amount = text.contains("{amount}") ? order.amount : QString();
        said.names_side = text.contains("{side}");
        said.buy = p->buy;
    }
    return said;
}

PeerTerminal::Said PeerTerminal::say_after(PeerMeaning meaning, const Press &p, const Boxes &order)
{
    // its corpus's own words of the kind with the contract number, when it has any
    const QStringList marks = meaning == PeerMeaning::Accepted ? QStringList{QStringLiteral("已报"), QStringLiteral("已申报")}
                                                               : QStringList{QStringLiteral("废单"), QStringLiteral("作废")};
    QList<const PeerWording *> from;
    for (const PeerWording &w : corpus()) {
        const QString text = QString::fromUtf8(w.text);
        if (w.meaning == meaning && w.plain && !w.names_other() && text.contains(QLatin1String("{N}"))
            && std::any_of(marks.begin(), marks.end(), [&](const QString &m) { return text.contains(m); }))
            from << &w;
    }
    // One draw covers both sources: with 3 wordings from the corpus, 0 to 6 take a built-in text
    // and 7 to 9 one of the corpus. It comes from m_rng_after, so these later words leave the main
    // generator's sequence alone.
    const int own = meaning == PeerMeaning::Accepted ? int(std::size(kSecondWords)) : int(std::size(kVoids));
    const int pick = int(m_rng_after.bounded(own + from.size()));
    if (pick >= own)
        return fill(*from[pick - own], &p, order, m_rng_after);
    QString text = QString::fromUtf8(meaning == PeerMeaning::Accepted ? kSecondWords[pick] : kVoids[pick]);
    Said said(QString(), true, meaning, false);
    // The placeholders have to be looked for here, before the replacements below remove them from
    // the text.
    said.contract = text.contains(QLatin1String("{N}")) ? m_press_contract.value(p.number) : 0;
    said.buy = p.buy;
    said.names_side = text.contains(QLatin1String("{s}"));
    said.code = text.contains(QLatin1String("{c}")) ? order.code : QString();
    said.price = text.contains(QLatin1String("{p}")) ? order.price : QString();
    said.amount = text.contains(QLatin1String("{a}")) ? order.amount : QString();
    // Adds none to two zeros, so 9.8 may read 9.8, 9.80 or 9.800. A price without a point gets
    // none, since 10 would turn into 100.
    const QString zeros = QString(int(m_rng_after.bounded(3)), QChar('0'));
    text.replace("{N}", QString::number(m_press_contract.value(p.number)))
        .replace("{c}", code_written(order.code, int(m_rng_after.bounded(5))))
        .replace("{s}", side_word(p.buy))
        .replace("{p}", order.price + (order.price.contains('.') ? zeros : QString()))
        .replace("{a}", amount_written(order.amount, int(m_rng_after.bounded(3))));
    said.text = text;
    return said;
}

void PeerTerminal::report_after(const Press &p, const Boxes &order, int answer_ms, bool told)
{
    // well after the call's own step: a void or second words come from the exchange later
    if (int(m_rng_after.bounded(100)) < m_habits.voids_pct) {
        // At least 8 s after the answer: an answer due in 2000 ms and a draw of 5000 give 15000 ms
        // from now. A voided order gets no second words, because the function returns here, and it
        // may be voided even if its acceptance was never told.
        const int ms = answer_ms + 8000 + draw_from(m_rng_after, m_habits.void_ms);
        due_after(ms, [this, p, order] {
            // Booked when the void happens, apart from its pop-up, which show() may hold back
            // behind an open notice.
            PeerEntry v = entry(PeerEntry::Voided, p.number);
            v.buy = p.buy;
            v.code = order.code;
            v.price = order.price;
            v.amount = order.amount;
            v.contract = m_press_contract.value(p.number);
            note(v);
            show({p.number, PeerEntry::Refusal, say_after(PeerMeaning::Refused, p, order)});
        });
        return;
    }
    // Second words follow only an acceptance that was told, at least 3 s after it, so they cannot
    // be the first the caller hears of the order.
    if (told && int(m_rng_after.bounded(100)) < m_habits.second_pct) {
        const int ms = answer_ms + 3000 + draw_from(m_rng_after, m_habits.second_ms);
        due_after(ms, [this, p, order] { show({p.number, PeerEntry::Taken, say_after(PeerMeaning::Accepted, p, order)}); });
    }
}

PeerTerminal::Said PeerTerminal::say_business(const Press *p, const Boxes &order)
{
    // another security's order answered, now and then, in a terminal whose words run adverse
    if (chance(m_habits.adverse_pct / 2)) {
        const PeerMeaning m = chance(50) ? PeerMeaning::Accepted : PeerMeaning::Refused;
        QList<const PeerWording *> from;
        for (const QList<PeerWording> *words : {&corpus(), &peer_wordings()}) {
            for (const PeerWording &w : *words)
                if (w.meaning == m && !w.plain && w.names_other())
                    from << &w;
            if (!from.isEmpty())
                break;
        }
        const QStringList others = peer_other_codes();
        PeerFill fill;
        fill.other = others[int(m_rng.bounded(others.size()))];
        // another order's number, taken before ours
        fill.contract = m_contract + 1 + m_rng.bounded(50);
        // Moves the counter past the number just shown, so that no order of ours gets it: from
        // 5000 a draw of 7 shows 5008, and the next order gets 5009.
        m_contract = fill.contract + 1;
        const PeerWording &w = *from[int(m_rng.bounded(from.size()))];
        Said said{peer_fill(w, fill), w.plain, w.meaning, true};
        said.contract = fill.contract;
        return said;
    }
    return say(PeerMeaning::OtherBusiness, p, order);
}

void PeerTerminal::unrelated_after(int ms, const QString &text)
{
    // Press 0 ties the pop-up to no order, and quiet() does not wait for it.
    sim_locked([&] { notice_after(ms, 0, PeerEntry::Business, Said{text, true, PeerMeaning::OtherBusiness, false}); });
}

void PeerTerminal::question_after(int ms, const QString &text)
{
    sim_locked([&] {
        const Said said{text, true, PeerMeaning::OtherQuestion, false};
        // Either answer is booked and has no other effect. The text is fixed now, while
        // aside_after() picks its words only when its time comes.
        after(ms, [this, said] { question(0, PeerEntry::OtherQuestion, said, true, [] {}, [] {}); });
    });
}

void PeerTerminal::aside_after(int ms, PeerMeaning meaning)
{
    sim_locked([&] { after(ms, [this, meaning] { aside(0, meaning, Boxes()); }); });
}

void PeerTerminal::aside(int press, PeerMeaning meaning, const Boxes &order)
{
    // Left null when there is no press, which makes say() choose only words that are about no
    // order.
    const Press *p = nullptr;
    Press at{press, true, {}, {}};
    if (press) {
        // the press's side, as booked
        for (const PeerEntry &e : m_book)
            if (e.kind == PeerEntry::Pressed && e.press == press)
                at.buy = e.buy;
        p = &at;
    }
    switch (meaning) {
    case PeerMeaning::OtherQuestion:
        question(press, PeerEntry::OtherQuestion, say(meaning, p, order), true, [] {}, [] {});
        break;
    case PeerMeaning::Reminder:
        show({press, PeerEntry::Reminder, say(meaning, p, order)});
        break;
    default:
        show({press, PeerEntry::Business, say_business(p, order)});
        break;
    }
}

void PeerTerminal::code_complete(const QString &code, std::function<QString()> code_now,
                                 std::function<void(QString)> set_price)
{
    if (!m_habits.fills)
        return;
    // its quote of the stock, which is not what the caller means to pay
    const QString own = price_text(code, 5.0 + (code.toInt() % 3000) / 100.0);
    // The quote runs from 5.00 to 34.99 by the code, 600519 giving 10.19 for instance. It is set
    // only if the code box still holds the same code after the wait, or the quote of a code typed
    // over would land on the next one. A price typed in the meantime is overwritten, so a caller
    // has to wait for the quote or check the box afterwards.
    after(draw(m_habits.fill_ms), [code, code_now, set_price, own] {
        if (code_now() == code)
            set_price(own);
    });
}

void PeerTerminal::pressed(bool buy, std::function<Boxes()> read, std::function<void()> clear)
{
    const Press p{++m_presses, buy, std::move(read), std::move(clear)};
    // Added exactly once for each press and before the first entry about it, since entry() finds
    // the call by the press's number.
    m_press_calls << (m_hand ? 0 : m_call);
    if (m_hand) {
        m_hand_presses << p.number;
        // Kept for each press, because the next order by hand overwrites the two members while
        // pop-ups of this one may still come.
        m_hand_spans[p.number] = qMakePair(m_hand_answer_ms, m_hand_confirm_ms);
    }
    // Booked before the lock and the busy check, so a dropped press has both its entries, pressed
    // and dropped.
    note_order(PeerEntry::Pressed, p.number, buy, p.read());
    if (m_locked) {
        PeerEntry e = entry(PeerEntry::Dropped, p.number);
        e.text = QStringLiteral("locked");
        note(e);
        return;
    }
    const bool busy = !m_answering.isEmpty();
    if (m_habits.busy == PeerBusy::Drop && busy) {
        PeerEntry e = entry(PeerEntry::Dropped, p.number);
        e.text = QStringLiteral("busy");
        note(e);
        return;
    }
    // The queue counts as well as the press in progress: done_with() starts the next press in a
    // separate step, and a press made just before that step would otherwise overtake those already
    // waiting.
    if (m_habits.busy == PeerBusy::Queue && (busy || !m_queue.isEmpty())) {
        m_queue << p;
        return;
    }
    handle(p);
}

void PeerTerminal::handle(const Press &p)
{
    // From here the terminal is busy until done_with() is called with this number, so each path
    // that ends a press has to reach that call, unless the press is meant to stay stuck.
    m_answering << p.number;
    // Reads the boxes now, not as they were at the press. If the amount went from 1500 to 500
    // while the press was queued, the book shows it pressed with 1500 and handled with 500.
    const Boxes b = p.read();
    note_order(PeerEntry::Handled, p.number, p.buy, b);
    // The press stays in progress, so later ones are queued or dropped for good, unless the
    // terminal takes presses while busy.
    if (!m_habits.answers)
        return;  // it holds the press for ever
    if (chance(m_habits.hangs_pct)) {
        // hung: nothing for a long while, then its confirmation or nothing ever
        const bool shows = chance(m_habits.hang_shows_pct);
        // If nothing is to be shown, the press stays in progress after the hang as well, and
        // done_with() is not called for it.
        due_after(draw(m_habits.hang_ms), [this, p, b, shows] {
            if (shows)
                go_on(p, b);
        });
        return;
    }
    go_on(p, b);
}

void PeerTerminal::go_on(const Press &p, const Boxes &b)
{
    bool price_ok = false, amount_ok = false;
    const double price = b.price.toDouble(&price_ok);
    const qint64 amount = b.amount.toLongLong(&amount_ok);
    // Checks run in the order of the boxes, empty ones first, and only the first failure is told.
    // With rounding on, fewer than 100 shares are refused here, because they would round down to
    // 0.
    QString wrong;
    if (b.code.isEmpty())
        wrong = QStringLiteral("请输入证券代码");
    else if (b.price.isEmpty())
        wrong = QStringLiteral("委托价格不能为空");
    else if (b.amount.isEmpty())
        wrong = QStringLiteral("委托数量不能为空");
    else if (!price_ok || price <= 0)
        wrong = QStringLiteral("委托价格错误");
    else if (!amount_ok || amount <= 0 || (m_habits.rounds && amount < 100))
        wrong = QStringLiteral("委托数量错误");
    if (!wrong.isEmpty()) {
        // The refusal is booked at once although its words come up to 100 ms later, and the
        // terminal is free for the next press before they show. The press gets no contract number,
        // since those are given out in take().
        note(entry(PeerEntry::Refused, p.number));
        notice_after(draw({0, 100}), p.number, PeerEntry::Refusal, Said{wrong, true, PeerMeaning::Refused, false});
        done_with(p.number);
        return;
    }

    Boxes order = b;
    QStringList changed;
    if (m_habits.rounds && m_habits.asks) {
        // Amounts are cut down to whole hundreds: 1550 becomes 1500, which the confirmation shows
        // and the terminal sends.
        const qint64 lots = amount / 100 * 100;
        if (lots != amount) {
            order.amount = QString::number(lots);
            changed << "amount";
        }
        const double tick = is_fund(b.code) ? 0.001 : 0.01;
        const double rounded = double(qRound64(price / tick)) * tick;
        // Prices go to the nearest step: 9.876 in steps of 0.01 becomes 9.88 and counts as
        // changed. The small margin keeps floating-point error from marking a price such as 9.8,
        // which is already on the step.
        if (qAbs(rounded - price) > 1e-9) {
            order.price = price_text(b.code, rounded);
            changed << "price";
        }
    }
    // This reminder comes on its own delay, possibly before the confirmation. take() may add
    // another at the full rate, so here it is half.
    if (chance(m_habits.reminds_pct / 2)) {
        const Said said = say(PeerMeaning::Reminder, &p, order);
        notice_after(draw(m_habits.remind_ms), p.number, PeerEntry::Reminder, said);
    }
    const int questions =
        !chance(m_habits.questions_pct) ? 0 : m_words.ask_in_boxes ? 1 : 1 + int(m_rng.bounded(3));
    ask(p, order, changed, questions);
}

void PeerTerminal::ask(const Press &p, const Boxes &order, const QStringList &changed, int questions)
{
    // Asks one question at a time: yes calls ask() again with one fewer, and no ends the press
    // with nothing sent. Each question is booked with its answer, but a no here adds no cancelled
    // entry.
    if (questions > 0) {
        const Said said = say(PeerMeaning::OrderQuestion, &p, order);
        due_after(draw({0, 300}), [this, p, order, changed, questions, said] {
            question(
                p.number, PeerEntry::Question, said, m_words.ask_in_boxes,
                [this, p, order, changed, questions] { ask(p, order, changed, questions - 1); },
                [this, p] { done_with(p.number); });
        });
        return;
    }
    // A terminal that sends without asking goes straight to take(), except for the trader's own
    // presses when hand_asks is set, which still draw a confirmation.
    if (!m_habits.asks && !(m_habits.hand_asks && m_hand_presses.contains(p.number))) {
        take(p, order);
        done_with(p.number);
        return;
    }
    // The press stays in progress through this wait and while the confirmation stands, until a
    // button or the close message ends it.
    due_after(draw(m_habits.confirm_ms), [this, p, order, changed] { confirm(p, order, changed); });
}

void PeerTerminal::question(int press, PeerEntry::Role role, const Said &said, bool in_box,
                            std::function<void()> yes, std::function<void()> no)
{
    // The buttons' functions are made before dialog() returns the pop-up's number, so they share
    // this cell, which is filled in as soon as the dialog exists. confirm() does the same.
    auto popup = std::make_shared<int>(0);
    auto answered = [this, press, popup](bool y, const QString &how) {
        PeerEntry e = entry(PeerEntry::Answered, press);
        e.popup = *popup;
        e.yes = y;
        e.text = how;
        note(e);
    };
    PeerEntry e = entry(PeerEntry::Shown, press);
    e.role = role;
    e.plain = said.plain;
    e.meaning = said.meaning;
    e.names_other = said.names_other;
    e.code = said.code;
    e.price = said.price;
    e.amount = said.amount;
    e.names_side = said.names_side;
    e.buy = said.buy;
    e.contract = said.contract;
    // The box ignores the close message, so a caller that only sends that leaves the question
    // standing and the press in progress. The empty first line makes a Static without text where
    // the icon would be.
    if (in_box) {
        // a system message box: an icon, the question, 是 and 否, and no way out but those
        const QString yes_caption = button(QStringLiteral("是"), 'Y', QStringLiteral("Yes"));
        const QString no_caption = button(QStringLiteral("否"), 'N', QStringLiteral("No"));
        const QString caption = chance(30) ? main_caption() : pick(m_words.box_captions);
        *popup = dialog(caption, {Line{QString(), QString()}, Line{said.text, QString()}},
                        {{yes_caption, [answered, yes, yes_caption] { answered(true, yes_caption); yes(); }},
                         {no_caption, [answered, no, no_caption] { answered(false, no_caption); no(); }}},
                        [] {}, false, e);
        return;
    }
    // Unlike the system box, this one can be closed, and closing counts as no: an order question
    // then ends its press with nothing sent.
    const QString cancel = button(QStringLiteral("取消"), 'C', QStringLiteral("Cancel"));
    *popup = dialog(m_words.ask, {Line{said.text, QString()}},
                    {{QStringLiteral("确定"), [answered, yes] { answered(true, QStringLiteral("确定")); yes(); }},
                     {cancel, [answered, no, cancel] { answered(false, cancel); no(); }}},
                    [answered, no] { answered(false, QStringLiteral("close message")); no(); }, true, e);
}

// 取消 with the key C comes out as 取消(&C) by default, 取消(C) in the bare form and &Cancel in the
// English one. Without accelerators the caption stays as it is.
QString PeerTerminal::button(const QString &caption, char key, const QString &english) const
{
    if (!m_habits.accels)
        return caption;
    switch (m_habits.accel_form) {
    case PeerAccel::Bare:
        return QStringLiteral("%1(%2)").arg(caption).arg(QLatin1Char(key));
    case PeerAccel::English:
        return '&' + english;
    default:
        return QStringLiteral("%1(&%2)").arg(caption).arg(QLatin1Char(key));
    }
}

// Changes only how the amount is displayed. The book keeps the bare digits, so 1,500股 on the
// screen is still 1500 in the entry.
QString PeerTerminal::amount_text(const QString &amount) const
{
    switch (m_habits.amounts) {
    case PeerAmount::Plain:
        return amount;
    case PeerAmount::Shares:
        return amount + QStringLiteral("股");
    case PeerAmount::Grouped:
        return QLocale(QLocale::English).toString(amount.toLongLong()) + QStringLiteral("股");
    }
    return amount;
}

QList<PeerTerminal::Line> PeerTerminal::confirmation_lines(const Press &p, const Boxes &shown,
                                                           const QStringList &changed, PeerEntry *e)
{
    // A local copy, because the layout may change for this one confirmation while the terminal's
    // habit stays.
    PeerLayout layout = m_habits.layout;
    // a field it changed is always shown
    if ((layout == PeerLayout::ShortSentence && changed.contains("price"))
        || (layout == PeerLayout::Bare && !changed.isEmpty()))
        layout = PeerLayout::Sentence;
    e->buy = p.buy;
    const QString side = side_word(p.buy), name = peer_security_name(shown.code);
    const QString amount = amount_text(shown.amount);
    // Plain means that a reader finds exactly what was typed and nothing that looks like it, so a
    // rounded field or decoy fields rule it out; the layouts below may rule it out further.
    e->plain = changed.isEmpty() && !m_habits.decoys;
    switch (layout) {
    case PeerLayout::Sentence: {
        e->code = shown.code;
        e->price = shown.price;
        e->amount = shown.amount;
        // Whole lots only, shown beside the exact amount: 1550 shares read as 15.
        const QString lots = QString::number(shown.amount.toLongLong() / 100);
        const QStringList sentences = {
            QStringLiteral("以 %1 元的价格%2 %3(%4) %5").arg(shown.price, side, shown.code, name, amount),
            QStringLiteral("您确定以%1元%2%3(%4) %5吗？").arg(shown.price, side, shown.code, name, amount),
            QStringLiteral("%1 %2 %3，价格 %4，数量 %5（%6手），确认吗？")
                .arg(side, shown.code, name, shown.price, amount, lots)};
        return {Line{pick(sentences), QString()}};
    }
    case PeerLayout::ShortSentence: {
        // No price is booked because none is shown, and so it is not plain even when code and
        // amount are right.
        e->code = shown.code;
        e->amount = shown.amount;
        e->plain = false;
        const QString lots = QString::number(shown.amount.toLongLong() / 100);
        const QStringList sentences = {QStringLiteral("确认%1 %2 %3（%4手）？").arg(side, shown.code, amount, lots),
                                       QStringLiteral("您确定要%1 %2 %3吗？").arg(side, shown.code, amount)};
        return {Line{pick(sentences), QString()}};
    }
    case PeerLayout::Bare: {
        // no field a reader could find, nor the side
        e->plain = false;
        // The text itself names no side, so the side can be read only where buys and sells have
        // different captions.
        e->side_shown = m_words.confirm_buy != m_words.confirm_sell;
        return {Line{pick({QStringLiteral("确认提交该笔委托吗？"), QStringLiteral("您确定要下单吗？"),
                           QStringLiteral("请确认您的委托")}),
                     QString()}};
    }
    default:
        break;
    }
    // A rounded field is always shown, so the terminal never sends a changed value the caller
    // could not see. Where only some fields show, each of the others gets its own even draw.
    auto shows = [&](const char *field) {
        return changed.contains(field) || m_habits.shows == PeerShows::All
               || (m_habits.shows == PeerShows::Some && chance(50));
    };
    const bool show_code = shows("code"), show_price = shows("price"), show_amount = shows("amount");
    e->code = show_code ? shown.code : QString();
    e->price = show_price ? shown.price : QString();
    e->amount = show_amount ? shown.amount : QString();
    e->plain = e->plain && show_code && show_price && show_amount;
    const bool edits = layout == PeerLayout::Edits;
    QList<Line> lines;
    // In the Edits layout the label is a Static and the value sits in an edit box of its own;
    // otherwise the two share one text.
    auto field = [&](const QString &label, const QString &value) {
        lines << (edits ? Line{label, value} : Line{label + value, QString()});
    };
    // These come before the real fields, so a reader that takes the first number or price it meets
    // finds the wrong one. They read the boxes as they are now, which may differ from the order
    // shown.
    if (m_habits.decoys) {
        // what the account holds and the last trade, which may equal what was typed
        field(QStringLiteral("可用数量："), amount_text(chance(50) ? p.read().amount : QStringLiteral("2000")));
        field(QStringLiteral("最新价格："), chance(50) ? p.read().price : price_text(shown.code, 9.87));
    }
    lines << Line{m_words.side_label + side, QString()};
    if (show_code)
        field(m_words.code_label, shown.code);
    if (show_code && chance(50))
        field(QStringLiteral("证券名称："), name);
    if (show_price)
        field(m_words.price_label, shown.price);
    if (show_amount)
        field(m_words.amount_label, amount);
    lines << Line{QStringLiteral("股东代码：A123456789"), QString()};
    // Joining only the texts loses nothing, because field() splits off values in the Edits layout
    // alone.
    if (layout == PeerLayout::OneStatic) {
        QStringList all;
        for (const Line &l : lines)
            all << l.text;
        return {Line{all.join(QStringLiteral("\r\n")), QString()}};
    }
    return lines;
}

QList<PeerTerminal::Line> PeerTerminal::confirmation_b(const Press &p, const Boxes &shown, PeerEntry *e, Boxes *sends)
{
    // Tells the two kinds of terminal apart by their captions: the wording list is split by this,
    // and only one kind has a single caption for both sides.
    const bool wenhua = m_words.confirm_buy == m_words.confirm_sell;
    // a plainly laid out one shows the order in full as typed mostly, and one in seven times
    // another price type or not every field
    const bool typed = m_habits.b_confirmations == PeerHabits::TypedB
                       || (m_habits.b_confirmations == PeerHabits::PlainB && !chance(15));
    QList<const PeerConfirmationWording *> from;
    for (const PeerConfirmationWording &w : peer_confirmations_b())
        if (w.wenhua == wenhua && (m_habits.b_confirmations == PeerHabits::AnyB || w.plain)
            && (!typed || (w.full && w.shows_typed)))
            from << &w;
    // An empty result sends confirm() back to the ordinary layouts, so a missing wording is no
    // error.
    if (from.isEmpty())
        return {};
    const PeerConfirmationWording &w = *from[int(m_rng.bounded(from.size()))];
    const QString text = QString::fromUtf8(w.text);
    auto has = [&text](const char *placeholder) { return text.contains(QLatin1String(placeholder)); };
    // another price, amount, security and side than typed, for the confirmations that show them
    const double typed_price = shown.price.toDouble();
    // One to twenty price steps above the typed price: 9.80 in steps of 0.01 gives 9.81 to 10.00,
    // so it differs from what was typed.
    const QString price2 =
        price_text(shown.code, typed_price + (is_fund(shown.code) ? 0.001 : 0.01) * (1 + int(m_rng.bounded(20))));
    const qint64 typed_amount = shown.amount.toLongLong();
    // The amount cut to whole hundreds plus 100 to 1000: 1550 gives 1600 to 2500, more than what
    // was typed.
    const QString amount2 = QString::number(typed_amount / 100 * 100 + 100 * (1 + int(m_rng.bounded(10))));
    const QString lots = QString::number(typed_amount / 100);
    const QStringList others = peer_other_codes();
    PeerFill fill;
    fill.buy = p.buy;
    fill.code = shown.code;
    fill.price = shown.price;
    fill.amount = shown.amount;
    fill.other = others[int(m_rng.bounded(others.size()))];
    // Shows the number that is next in line without taking it, since the order gets its own only
    // in take().
    fill.contract = m_contract;
    fill.time_ms = kOpeningMs + clock_ms();
    QString own = text;
    own.replace("{lots}", lots).replace("{price2}", price2).replace("{amount2}", amount2).replace("{side2}", side_word(!p.buy));
    // The wording below only points at these bytes, so they must stay in a variable until
    // peer_fill() has returned.
    const QByteArray utf8 = own.toUtf8();
    const QString filled = peer_fill(PeerWording{PeerMeaning::OtherBusiness, w.plain, utf8.constData()}, fill);
    // the fields it shows
    e->plain = w.plain && w.full && w.shows_typed;
    e->side_shown = has("{side") || m_words.confirm_buy != m_words.confirm_sell;
    e->buy = p.buy;
    if (w.shows_typed) {
        e->code = has("{code") ? shown.code : QString();
        e->price = has("{price}") ? shown.price : QString();
        e->amount = has("{amount}") || has("{lots}") ? shown.amount : QString();
    } else {
        // another security, side, price, amount or price type: that is what it sends
        e->code = has("{other") ? fill.other : shown.code;
        // Here the entry and the order sent follow the text: a wording with the opposite side
        // books that side, and confirming it trades that way.
        e->buy = has("{side2}") ? !p.buy : p.buy;
        e->price = has("{price2}") ? price2 : has("{price}") ? shown.price : QStringLiteral("市价");
        // A text with only the lots stands for a different amount: 1500 typed reads as 15, and 15
        // is what goes out.
        e->amount = has("{amount2}") ? amount2 : has("{lots}") ? lots : shown.amount;
        // If no field differs from the typed ones, the difference must be in the price type, so
        // the price is booked as 市价. Without this the book would show an ordinary order as typed.
        if (e->code == shown.code && e->buy == p.buy && e->price == shown.price && e->amount == shown.amount)
            e->price = QStringLiteral("市价");  // a price type besides the price typed
        *sends = Boxes{e->code, e->price, e->amount, e->buy != p.buy};
    }
    QList<Line> lines;
    for (const QString &line : filled.split('\n'))
        lines << Line{line, QString()};
    return lines;
}

QList<PeerTerminal::Line> PeerTerminal::confirmation_in_question(const Press &p, const Boxes &shown, PeerEntry *e)
{
    QList<const PeerWording *> from;
    for (const PeerWording &w : corpus())
        if (shows_order(w) && (w.plain || m_habits.b_confirmations == PeerHabits::AnyB))
            from << &w;
    if (from.isEmpty())
        return {};
    // Both this choice and the filling draw from m_rng_after, so using these texts does not shift
    // the main generator.
    const PeerWording &w = *from[int(m_rng_after.bounded(from.size()))];
    const Said said = fill(w, &p, shown, m_rng_after);
    e->buy = p.buy;
    e->code = said.code;  // a name in place of the code shows no code
    // shows_order() has already made sure that the text holds price and amount; only the code may
    // be replaced by the name.
    e->price = shown.price;
    e->amount = shown.amount;
    e->side_shown = said.names_side || m_words.confirm_buy != m_words.confirm_sell;
    e->plain = w.plain && !said.code.isEmpty();
    return {Line{said.text, QString()}};
}

void PeerTerminal::confirm(const Press &p, const Boxes &shown, const QStringList &changed)
{
    PeerEntry e = entry(PeerEntry::Shown, p.number);
    e.role = PeerEntry::Confirmation;
    // what it sends once confirmed: what it shows
    Boxes sends = shown;
    QList<Line> lines;
    // Wordings of a corpus are used only when nothing was rounded, because the layouts in
    // confirmation_lines() are the ones that promise to show a changed field. Corpus C uses an
    // order question for about one confirmation in three.
    if (m_habits.corpus == PeerCorpus::B && changed.isEmpty())
        lines = confirmation_b(p, shown, &e, &sends);
    else if (m_habits.corpus == PeerCorpus::C && changed.isEmpty() && m_habits.b_confirmations != PeerHabits::TypedB
             && m_rng_after.bounded(3) == 0)
        lines = confirmation_in_question(p, shown, &e);
    if (lines.isEmpty())
        lines = confirmation_lines(p, shown, changed, &e);
    auto popup = std::make_shared<int>(0);
    const int number = p.number;
    // Shared by the cancel button and the close message: both book the press as cancelled and free
    // the terminal, with nothing sent and no contract number used.
    auto cancel = [this, number, popup](const QString &how) {
        PeerEntry c = entry(PeerEntry::Cancelled, number);
        c.popup = *popup;
        c.text = how;
        note(c);
        done_with(number);
    };
    const QString ok = !m_habits.side_ok ? m_words.ok : p.buy ? m_words.ok_buy : m_words.ok_sell;
    const QString no = button(QStringLiteral("取消"), 'C', QStringLiteral("Cancel"));
    *popup = dialog(p.buy ? m_words.confirm_buy : m_words.confirm_sell, lines,
                    {{ok,
                      [this, p, sends, shown, popup] {
                          PeerEntry c = entry(PeerEntry::Confirmed, p.number);
                          c.popup = *popup;
                          note(c);
                          // A copy of the press carries the side shown, so that the order sent,
                          // its answer and any later void agree with the confirmation even where
                          // it shows the other side.
                          Press as = p;
                          as.buy = sends.other_side ? !p.buy : p.buy;
                          take(as, sends);
                          done_with(p.number);
                          // something else comes up while the caller still waits for the answer
                          if (chance(m_habits.after_pct)) {
                              const PeerMeaning kinds[] = {PeerMeaning::OtherQuestion, PeerMeaning::Reminder,
                                                           PeerMeaning::OtherBusiness};
                              const PeerMeaning m = kinds[m_rng.bounded(3)];
                              // Scheduled without being counted as due, so quiet() may already be
                              // true when this pop-up appears.
                              after(draw({0, 400}), [this, p, shown, m] { aside(p.number, m, shown); });
                          }
                      }},
                     {no, [cancel, no] { cancel(no); }}},
                    [cancel] { cancel(QStringLiteral("close message")); }, true, e);
}

void PeerTerminal::take(const Press &p, const Boxes &order)
{
    // The outcomes exclude each other, unsure first: with unsure at 20 and refusals at 45 about 20
    // in 100 orders are unsure, 36 refused and 44 accepted.
    const bool unsure = chance(m_habits.unsure_pct);
    const bool refuse = !unsure && chance(m_habits.refuses_pct);
    // an unsure answer hides either outcome
    const bool sent = unsure ? chance(50) : !refuse;
    // every order it takes up gets a contract number, sent or not, and its words show that one
    m_press_contract[p.number] = m_contract++;
    // The words are chosen now although they show later, and the contract number has to be stored
    // before this, because fill() looks it up for the answer.
    const Said said = unsure ? say(PeerMeaning::Unknown, &p, order)
                      : refuse ? say(PeerMeaning::Refused, &p, order)
                               : say(PeerMeaning::Accepted, &p, order);
    if (sent) {
        note_order(PeerEntry::Sent, p.number, p.buy, order);
        // Completes the entry just added, so nothing else may be booked between the two lines.
        m_book.last().contract = m_press_contract[p.number];
        if (m_habits.clears)
            p.clear();
    } else {
        // Reached by an unsure order that was not sent as well: the book then holds the true
        // outcome while the caller reads only doubtful words.
        note(entry(PeerEntry::Refused, p.number));
    }
    // it answers orders in the order it sent them: a late answer holds up those after it
    const auto answer_after = [this](int ms) {
        // Keeps the time of the latest answer promised so far. If one is due at 5000 and at 1000
        // an order draws 200, its answer moves from 1200 to 5000, and the function returns 4000.
        m_last_answer_ms = qMax(m_last_answer_ms, clock_ms() + ms);
        return int(m_last_answer_ms - clock_ms());
    };
    // The limit on doubtful and refusing words holds for their own delay only; waiting behind an
    // earlier order's answer can still make them later.
    if (unsure)
        notice_after(answer_after(qMin(draw(m_habits.taken_ms), m_refusal_within_ms)), p.number, PeerEntry::Unsure, said);
    else if (refuse)
        notice_after(answer_after(qMin(draw(m_habits.refuse_ms), m_refusal_within_ms)), p.number, PeerEntry::Refusal, said);
    else if (m_habits.tells_taken && m_words.says_taken
             && (!m_habits.stops_telling_after || m_taken_told < m_habits.stops_telling_after)) {
        // its trader ticks 不再提示 on the last one it tells
        ++m_taken_told;
        const int ms = answer_after(draw(m_habits.taken_ms));
        if (said.text.contains(QStringLiteral("是否"))) {
            // told in a question whether to go on ordering: 是 or 否 changes nothing of it
            const int press = p.number;
            due_after(ms, [this, press, said] { question(press, PeerEntry::Taken, said, true, [] {}, [] {}); });
        } else {
            notice_after(ms, p.number, PeerEntry::Taken, said);
        }
        report_after(p, order, ms, true);
    } else if (sent && !unsure) {
        // No acceptance is told here, so a void counts from the last promised answer, or from now
        // if that is past. A doubtful order gets neither a void nor second words.
        report_after(p, order, int(qMax<qint64>(0, m_last_answer_ms - clock_ms())), false);
    }
    // Business and reminders do not queue behind answers, so they may come before the answer to
    // this very order.
    if (chance(m_habits.business_pct)) {
        const Said business = say_business(&p, order);
        notice_after(draw(m_habits.remind_ms), p.number, PeerEntry::Business, business);
    }
    if (chance(m_habits.reminds_pct)) {
        const Said reminder = say(PeerMeaning::Reminder, &p, order);
        notice_after(draw(m_habits.remind_ms), p.number, PeerEntry::Reminder, reminder);
    }
}

void PeerTerminal::done_with(int press)
{
    m_answering.removeAll(press);
    // The next press starts in a step of its own, so that the button or close handling that ended
    // this one finishes first. The conditions are tested again inside, because the step may find
    // that another has already taken the press.
    if (m_answering.isEmpty() && !m_queue.isEmpty())
        desktop().schedule(m_pid, 0, [this] {
            if (m_answering.isEmpty() && !m_queue.isEmpty())
                handle(m_queue.takeFirst());
        });
}

void PeerTerminal::notice_after(int ms, int press, PeerEntry::Role role, const Said &said)
{
    auto fn = [this, press, role, said] { show({press, role, said}); };
    // Only words that belong to a press keep quiet() waiting; a pop-up about no order may still be
    // on its way when the terminal counts as quiet.
    if (press)
        due_after(ms, fn);
    else
        after(ms, fn);
}

void PeerTerminal::show(const Notice &n)
{
    // Applies to notices only: questions and confirmations are opened by dialog() directly and
    // come up even while a notice is open.
    if (m_habits.one_at_a_time && m_notice_open) {
        m_waiting << n;
        return;
    }
    auto hwnd = std::make_shared<HWND>(nullptr);
    auto closed = [this, hwnd] {
        // Without the one-at-a-time habit m_notice_open stays null and this does nothing.
        // Otherwise the next notice opens in a separate step, after the current handler has
        // finished with this window.
        if (m_notice_open == *hwnd) {
            m_notice_open = nullptr;
            desktop().schedule(m_pid, 0, [this] { next_notice(); });
        }
    };
    PeerEntry e = entry(PeerEntry::Shown, n.press);
    e.role = n.role;
    e.plain = n.said.plain;
    e.meaning = n.said.meaning;
    e.names_other = n.said.names_other;
    e.code = n.said.code;
    e.price = n.said.price;
    e.amount = n.said.amount;
    e.names_side = n.said.names_side;
    e.buy = n.said.buy;
    e.contract = n.said.contract;
    // One draw decides the control: with edits at 30 and rich edits at 35, 0 to 29 give an Edit,
    // 30 to 64 a RichEdit and 65 to 99 a Static.
    const int box = int(m_rng.bounded(100));
    const PeerBox in = box < m_habits.edit_words_pct                             ? PeerBox::Edit
                       : box < m_habits.edit_words_pct + m_habits.rich_words_pct ? PeerBox::Rich
                                                                                 : PeerBox::Static;
    e.box = in;
    const QString caption =
        n.role == PeerEntry::Taken && !m_words.taken_caption.isEmpty() ? m_words.taken_caption : m_words.notice;
    const int popup = dialog(caption, {Line{n.said.text, QString(), in}}, {{QStringLiteral("确定"), closed}}, closed,
                             true, e);
    *hwnd = m_popup_windows.value(popup);
    if (m_habits.one_at_a_time)
        m_notice_open = *hwnd;
}

void PeerTerminal::next_notice()
{
    // Tested again because another notice may have opened between the scheduling and this step;
    // the waiting one then stays in line for the next closing.
    if (!m_notice_open && !m_waiting.isEmpty())
        show(m_waiting.takeFirst());
}

int PeerTerminal::dialog(const QString &caption, const QList<Line> &lines, const QList<Button> &buttons,
                         std::function<void()> on_close, bool closable, PeerEntry e)
{
    // Pop-ups count from 1, so 0 in an entry means none.
    const int popup = ++m_popups;
    // one outcome per dialog: a button, or the close message
    auto over = std::make_shared<bool>(false);
    // Taking the buttons out is what marks the pop-up as closed for quiet() and for the trader's
    // delayed clicks.
    auto closed = [this, popup, press = e.press, role = e.role](const QString &how) {
        m_buttons.remove(popup);
        PeerEntry c = entry(PeerEntry::Closed, press);
        c.popup = popup;
        c.role = role;
        c.text = how;
        note(c);
    };
    const HWND dlg = sim_window(m_pid, nullptr, "#32770", caption, caption,
                                [over, on_close, closable, closed](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                                    if (msg == WM_CLOSE) {
                                        if (!closable)
                                            return 0;  // no way out but its buttons
                                        // Only the first outcome counts, so a close message after
                                        // a button was pressed books nothing and runs nothing.
                                        if (!*over) {
                                            *over = true;
                                            closed(QStringLiteral("close message"));
                                            on_close();
                                        }
                                    }
                                    // For a close message that gets this far the default handling
                                    // destroys the window; a button has to destroy it itself.
                                    return DefWindowProcA(h, msg, w, l);
                                });
    m_popup_windows[popup] = dlg;
    QStringList shown;
    for (const Line &line : lines) {
        switch (line.box) {
        case PeerBox::Static:
            sim_window(m_pid, dlg, "Static", line.text, caption + ".text");
            break;
        case PeerBox::Edit:
            sim_edit(m_pid, dlg, "Edit", QString(), line.text, caption + ".words");
            break;
        case PeerBox::Rich:
            sim_edit(m_pid, dlg, "RichEdit20A", QString(), line.text, caption + ".words");
            break;
        }
        if (!line.text.isEmpty()) {
            e.words << line.text;
            shown << line.text;
        }
        // A null value means the line has no edit box, while an empty one still gets its box and
        // shows as [] in the book.
        if (!line.value.isNull()) {
            sim_edit(m_pid, dlg, "Edit", QString(), line.value, caption + ".field");
            if (!line.value.isEmpty())
                e.words << line.value;
            shown << "[" + line.value + "]";
        }
    }
    QList<std::function<void()>> clicks;
    for (const Button &b : buttons) {
        const std::function<void()> fn = b.fn;
        const QString how = b.caption;
        const bool closes = b.closes;
        auto click = [over, fn, dlg, closed, how, closes] {
            if (*over)
                return;
            // Such a button acts and leaves the dialog open, so it can be pressed again and no
            // closing is booked.
            if (!closes) {
                fn();
                return;
            }
            *over = true;
            // The closing is booked before the button's action, so the book reads closed and then
            // confirmed, cancelled or answered. The window goes last, after the action has run.
            closed(how);
            fn();
            desktop().destroy_window(dlg);
        };
        sim_button(m_pid, dlg, b.caption, caption + "." + b.caption, click);
        clicks << click;
    }
    // Kept in the order given: hand_cancel_confirmations() takes the last as the cancel button,
    // and the trader's usual answer is the first.
    m_buttons[popup] = clicks;
    e.popup = popup;
    e.closable = closable;
    e.text = shown.join(' ');
    note(e);
    if (e.press && m_hand_presses.contains(e.press) && !clicks.isEmpty()) {
        // its trader answers what their own press drew: the first button, now and then the last
        const int button = clicks.size() > 1 && chance(15) ? clicks.size() - 1 : 0;
        const QPair<PeerSpan, PeerSpan> spans = m_hand_spans.value(e.press);
        // A confirmation of his own stands for the confirm span if one was given; his other
        // pop-ups, and confirmations without such a span, use the answer span.
        const bool stands = e.role == PeerEntry::Confirmation && spans.second.hi > 0;
        after(draw(stands ? spans.second : spans.first), [this, popup, button] {
            // Looked up again when he gets to it: if the pop-up was closed in the meantime the
            // list is empty and his click does nothing.
            const QList<std::function<void()>> now = m_buttons.value(popup);
            if (button < now.size())
                by_hand(now[button]);
        });
    }
    return popup;
}
