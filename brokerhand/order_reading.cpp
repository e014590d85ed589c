#include "order_reading.h"

#include "answer_words.h"
#include "confirmation.h"
#include "texts.h"

#include "fixed_text.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

bool confirmation_of(const Popup &p, Path path, Side side)
{
    static const QString op = from_gbk(texts().op_confirm), buy = from_gbk(texts().buy_confirm), sell = from_gbk(texts().sell_confirm);
    return p.caption.startsWith(path == Path::Wenhua ? op : side == Side::Buy ? buy : sell);
}

// What the driver says of a pop-up: its words, a confirmation with its caption.
QString told(const Popup &p)
{
    const bool confirmation = confirmation_of(p, Path::Wenhua, Side::Buy) || confirmation_of(p, Path::Tdx, Side::Buy) ||
                              confirmation_of(p, Path::Tdx, Side::Sell);
    return (confirmation ? p.caption + ' ' + p.words() : p.words()).simplified();
}

Kind kind_of(Path path, const Popup &p)
{
    const auto has = [&p](const char *caption) { return p.buttons.contains(u(caption)); };
    static const QRegularExpression asks(u("是否|吗|？|\\?|确定要|确认要|要不要"));
    const bool question = has("否") || ((has("是") || has("确定") || has("确认")) && has("取消") && p.words().contains(asks));
    if (confirmation_of(p, path, Side::Buy) || confirmation_of(p, path, Side::Sell)) {
        // the Wenhua client asks in "操作确认" too: its confirmation shows a code with a price or amount,
        // and never asks to go on (a warning about the order does)
        bool priced = false;
        read_confirmation(p.lines, Order{}, &priced);
        const bool shows_order = priced && !labelled_securities(p.words()).isEmpty() && !p.words().contains(u("继续"));
        return question && path == Path::Wenhua && !shows_order ? Kind::Question : Kind::Confirmation;
    }
    if (question)
        return Kind::Question;
    return other_business(p.words(), p.caption) ? Kind::Business : Kind::Words;
}

int verdict_of(Said said)
{
    return said == Said::Accepted ? BH_OK : said == Said::Refused ? BH_REFUSED : BH_NOT_CONFIRMED;
}

bool decisive(Said said) { return said == Said::Accepted || said == Said::Refused; }

// What the notice adds to words that may be an earlier order's: its answer or its confirmation.
QString perhaps_earlier(const Order &earlier, const char *what)
{
    return u(" (或为前一委托 ") + earlier.naming() + u(" 的") + u(what) + ')';
}

// The order of ours the words name: by the contract number its own answer gave it, else by its
// code with its side, price or amount among the orders that owe something (and the one placed).
// A settled order named by its fields only may be the user's order of the same fields: hedged.
struct Naming {
    const Earlier *order = nullptr;
    bool hedged = false;
    int other = -1;   // hedged: the other order they may be
};

// The reading of one order's step (placing) or of pop-ups between orders: each pop-up read once,
// in the order it opened, beside what the kept orders owe and what the terminal is.
class Step {
public:
    Step(Path path, const Earlier *placing, const Day &day, const Facts &facts, qint64 now)
        : m_wenhua(path == Path::Wenhua), m_path(path), m_placing(placing), m_now(now), m_day(day),
          m_order(placing ? placing->order : Order{}), m_id(placing ? placing->id : 0), m_decided(!placing),
          m_hand_from(placing && facts.hand_owes ? 0 : -1)
    {
        r.facts = facts;
        // a settled order changes no more: a busy day's orders are copied only once the step is done
        for (int i : day.owing)
            m_live.push_back(day.orders[size_t(i)]), m_live_at.push_back(i);
        if (placing)
            m_live.push_back(*placing), m_live_at.push_back(int(day.orders.size()));
    }

    // Reads pop-up i; false when it is to be acted on now (r.act_on set).
    bool read(const std::vector<Seen> &seen, size_t i)
    {
        const Seen &s = seen[i];
        if (s.kind == Kind::Unread)
            s.kind = kind_of(m_path, s.popup);
        const bool stands = (s.act == Act::Cancel || s.act == Act::No) && !s.went;   // told once gone
        if (m_confirmed >= 0)
            m_silent = m_silent && s.kind == Kind::Question && read_said(s.popup.words()) == Said::Unclear &&
                       !asks_about_order(s.popup.words(), m_order);
        r.ours = false;
        Act want = Act::Close;
        if (s.kind == Kind::Confirmation)
            want = confirmation(s, int(i), stands);
        else if (s.kind == Kind::Question)
            want = question(s, stands);
        else if (s.kind == Kind::Business)
            tell(told(s.popup));
        else
            words(s);
        if (s.act != Act::None)
            return true;
        r.act_on = int(i);
        r.act = want;
        return false;
    }

    Reading finish(const std::vector<Seen> &seen);
    // the step is done with once its reading is taken
    Reading take() { return std::move(r); }

private:
    bool answer_wait() const { return m_confirmed >= 0 || (m_placing && r.facts.asks == Fact::No); }
    // The kept order at place i as it now stands; the order placed is after the kept.
    const Earlier &at(int i) const
    {
        const auto live = std::lower_bound(m_live_at.begin(), m_live_at.end(), i);
        return live != m_live_at.end() && *live == i ? m_live[size_t(live - m_live_at.begin())] : m_day.orders[size_t(i)];
    }
    Earlier *live(int id)
    {
        const auto it = std::find_if(m_live.begin(), m_live.end(), [id](const Earlier &e) { return e.id == id; });
        return it == m_live.end() ? nullptr : &*it;
    }
    Naming named(const QString &words) const;
    Earlier &me() { return m_live.back(); }   // the order placed
    // two acceptances in its step: the number taken is only perhaps its own, perhaps the user's order's
    void doubt_number(QString number) { me().maybe_contract = number, me().maybe_with = -1, me().contract.clear(); }
    // the reading, with the orders kept after the step
    Reading with_orders()
    {
        for (int i = 0; i < int(m_day.orders.size()) + (m_placing ? 1 : 0); ++i)
            r.kept.push_back(at(i));
        return std::move(r);
    }
    void decide(int result, const QString &text)
    {
        m_decided = true;
        r.result = result;
        m_deciding.prepend(text);   // before an acceptance it had without a confirmation
    }
    void tell(const QString &words) { r.told << Told{0, {}, 0, 0, words}; }
    // a pop-up cancelled or answered no is told once it went
    Act told_gone(bool stands, const QString &words)
    {
        if (!stands)
            tell(words);
        return Act::Cancel;
    }
    Act confirmation(const Seen &s, int i, bool stands);
    Act own_confirmation(const Seen &s, int i, Shown shown, const Earlier *unconfirmed);
    Act users(const Seen &s);
    Act question(const Seen &s, bool stands);
    void words(const Seen &s, const QString &answered = QString());
    void own_words(const Seen &s, Said said, const QString &said_text, bool unnamed, bool shows_order);
    Told aside(const Popup &p, Said said, int owner, const QString &text);

    const bool m_wenhua;
    const Path m_path;
    const Earlier *m_placing;
    const qint64 m_now;
    const Day &m_day;                     // the kept orders as the step found them
    std::vector<Earlier> m_live;          // those owing something, and the order placed: changed as read
    std::vector<int> m_live_at;           // their places among the kept, the order placed after them
    const Order m_order;
    const int m_id;
    Reading r;
    int m_confirmed = -1;
    bool m_full = false, m_own_words = false, m_shown = false, m_took = false;
    bool m_decided = false, m_maybe_out = false, m_unsure = false;
    qint64 m_hand_from = -1;     // the user's order may be out from then on: his confirmation went
    bool m_silent = true;        // Wenhua: nothing after "确定" but questions that speak of no order
    QList<int> m_claimed;        // the verdicts of the answers earlier orders took in this wait
    QList<int> m_suspected;      // orders without a confirmation whose late one a confirmation may be
    qint64 m_other_shown = -1;   // when a confirmation showing another order was cancelled
    bool m_unasked = false;      // an acceptance showing the order came with no confirmation
    bool m_went = false;         // words of its step say it went: taken before any confirmation, or sent
    QStringList m_deciding, m_others;
};

Naming Step::named(const QString &words) const
{
    std::vector<const Earlier *> by_number, by_fields, settled;
    const Earlier *maybe = nullptr;
    const QStringList numbers = contract_numbers(words);
    const QStringList codes = codes_in(words);
    if (numbers.isEmpty() && codes.isEmpty())
        return {nullptr, true};
    // how the words may name an order: by the number its answer gave, by one told it hedged (never
    // words showing another security, side, price or amount: counters number from 1 each day), or by
    // its fields (a labelled number that is not its own rules that out)
    enum By { None, Number, Maybe, Fields };
    const auto by = [&](const Earlier &e) {
        const auto fits = [&] { return !read_notice(words, e.order).other; };
        return numbers.contains(e.contract) && fits()                                                  ? Number
               : numbers.contains(e.maybe_contract) && fits()                                          ? Maybe
               : codes.contains(QLatin1String(e.order.code)) && (e.contract.isEmpty() || numbers.isEmpty()) ? Fields
                                                                                                       : None;
    };
    // the orders owing something, those of the words' numbers and, of their codes, the last few
    // settled ones read by their fields: a busy day's other orders are not read
    std::vector<int> places = m_live_at;
    for (const QString &number : numbers)
        for (int i : m_day.numbers.values(number))
            places.push_back(i);
    for (const QString &code : codes) {
        const QVector<int> of = m_day.codes.value(code.toLatin1());   // shared, not copied
        int by_its_fields = 0;   // settled: the last eight are all that is read of them
        for (auto i = of.rbegin(); i != of.rend() && by_its_fields < 8; ++i) {
            const Earlier &e = m_day.orders[size_t(*i)];
            places.push_back(*i);
            by_its_fields += e.owes == Owes::Nothing && by(e) == Fields;
        }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (int place : places) {
        const Earlier &e = at(place);
        const bool owing = e.owes != Owes::Nothing || e.id == m_id;
        const By how = by(e);
        if (how == Number || how == Fields)
            (how == Number ? by_number : owing ? by_fields : settled).push_back(&e);
        maybe = !maybe && how == Maybe ? &e : maybe;
    }
    const auto unnamed = [&words](const Earlier *e) { return !read_notice(words, e->order).names(); };
    by_fields.erase(std::remove_if(by_fields.begin(), by_fields.end(), unnamed), by_fields.end());
    settled.erase(settled.begin(), settled.end() - std::min<size_t>(settled.size(), 8));
    settled.erase(std::remove_if(settled.begin(), settled.end(), unnamed), settled.end());
    if (!by_number.empty() || !by_fields.empty()) {
        const std::vector<const Earlier *> &one = by_number.empty() ? by_fields : by_number;
        const Earlier *owner = one.size() == 1 ? one[0] : nullptr;
        // the number an acceptance told hedged gave another: either's
        if (owner && by_number.empty() && maybe && maybe != owner)
            return {maybe, true, owner->id};
        // by its fields an earlier order owing something may as well be a settled one of the same
        // fields (its second words); a declined one's, the user's typing it again
        if (owner && by_number.empty() && owner->id != m_id && (!settled.empty() || owner->declined))
            return {owner, true, settled.empty() ? -1 : settled.back()->id};
        return {owner, false};
    }
    if (maybe)
        return {maybe, true, maybe->maybe_with};
    return {settled.size() == 1 ? settled[0] : nullptr, true};
}

Act Step::confirmation(const Seen &s, int i, bool stands)
{
    const Popup &p = s.popup;
    const Shown shown = read_confirmation(p.lines, m_order);
    // of our orders owing their confirmation: one it shows exactly, and the first it may be
    Earlier *late = nullptr, *unconfirmed = nullptr;
    for (Earlier &k : m_live) {
        if (k.owes != Owes::Confirmation || !confirmation_of(p, m_path, k.order.side))
            continue;
        const Shown of_k = read_confirmation(p.lines, k.order);
        late = late ? late : of_k == Shown::ThisOrder ? &k : nullptr;
        if (!unconfirmed && of_k != Shown::Another && !m_suspected.contains(k.id))
            unconfirmed = &k;
    }
    if (late && shown != Shown::ThisOrder && r.facts.asks != Fact::No) {
        // our own, late: cancelled when seen, between orders too (on a terminal that sends without
        // asking it is the user's); unless the terminal is known to ask, the press may have gone
        // unasked and this be the user's of the same fields
        r.ours = true;
        if (!stands) {
            r.told << Told{late->id, late->order, BH_CANCELLED, r.facts.asks == Fact::Yes ? 0 : -1, told(p)};
            late->owes = Owes::Nothing;
        }
        return Act::Cancel;
    }
    // on a terminal learnt to send unasked, a confirmation of our very order before any words of our
    // step: it asks again (the user's habits change); one of only some of our fields may be his
    if (m_placing && r.facts.asks == Fact::No && m_confirmed < 0 && !m_own_words && !m_decided && shown == Shown::ThisOrder)
        r.facts.asks = Fact::Unknown;
    // in our answer wait, our very order again: a second press's, or the user's of our fields
    if (m_placing && answer_wait() && shown == Shown::ThisOrder)
        return told_gone(stands, told(p) + u(" 已取消,未下单"));
    // one showing none of our order's fields is the user's too: after words of our step that take it or
    // say it went, after a question about it answered no or our press's own confirmation (unless it may
    // be an earlier order's late one), or on the other side while no order of ours of that side owes anything
    const auto owed = [&](const Earlier &k) { return k.owes != Owes::Nothing && confirmation_of(p, m_path, k.order.side); };
    const bool not_ours = m_placing && (m_went || ((me().declined || (m_shown && !m_decided)) && !unconfirmed) ||
                          (!confirmation_of(p, m_path, m_order.side) && std::none_of(m_live.begin(), m_live.end(), owed)));
    if (m_placing && (answer_wait() || (not_ours && shown != Shown::ThisOrder && !shows_any_of(p.lines, m_order))))
        return users(s);
    // between orders the user's order awaits his confirmation: no answer of his is due yet
    r.facts.hand_owes = r.facts.hand_owes && m_placing;
    // another side's, or one standing at an order's start: never this order's
    if (m_decided || !confirmation_of(p, m_path, m_order.side))
        return told_gone(stands, told(p) + u(" 已取消,未下单"));
    return own_confirmation(s, i, shown, unconfirmed);
}

// A confirmation of the order's side in its confirmation wait: confirmed when it shows the order.
Act Step::own_confirmation(const Seen &s, int i, Shown shown, const Earlier *unconfirmed)
{
    const Popup &p = s.popup;
    // ours unless it shows another security or nothing of the order (the user's): a rounded price
    // or amount is ours, and so are our price and amount under another code
    const QStringList codes = labelled_securities(p.words());
    const auto ours = [&] {
        const Order recoded{m_order.side, codes.value(0).toLatin1(), m_order.price, m_order.amount};
        return codes.isEmpty() ? shows_any_of(p.lines, m_order)
                               : codes.contains(QLatin1String(m_order.code)) || read_confirmation(p.lines, recoded) == Shown::ThisOrder;
    };
    if (shown != Shown::ThisOrder && unconfirmed) {
        // it may be the late one of an order that got none: neither is sent, nor does it show how ours went
        r.told << Told{unconfirmed->id, unconfirmed->order, BH_CANCELLED, m_id, told(p)};
        m_others << told(p) + u(" 已取消") + perhaps_earlier(unconfirmed->order, "确认");
        m_suspected << unconfirmed->id;
        return Act::Cancel;
    }
    if (shown != Shown::Another || ours()) {
        m_shown = true;
        r.facts.asks = Fact::Yes;
    }
    if (shown == Shown::Another) {
        // the terminal would send what it shows; an earlier press's may come before this one's
        m_others << told(p) + u(" 与委托不符,已取消");
        m_other_shown = std::max(m_other_shown, s.at_ms);
        return Act::Cancel;
    }
    if (s.act == Act::Cancel) {
        decide(BH_CANCELLED, told(p) + u(" 无确认按钮,已取消"));   // no button to confirm it with
        return Act::Cancel;
    }
    if (s.act == Act::Confirm) {
        m_confirmed = i;
        me().contract.clear();   // an acceptance before it was no answer of this order
        m_full = shown == Shown::ThisOrder;
        if (!m_full)
            m_others << told(p) + u(" (未能读出完整委托)");
    }
    return Act::Confirm;
}

// In our answer wait, a confirmation showing another order: the user's, left standing; his answer
// may come before ours.
Act Step::users(const Seen &s)
{
    tell(told(s.popup) + u(" (未处理)"));
    if (s.went && m_hand_from < 0)
        m_hand_from = s.gone_ms;
    return Act::Leave;
}

Act Step::question(const Seen &s, bool stands)
{
    const Popup &p = s.popup;
    // an acceptance put as a question is read as words first, then answered no
    if (read_said(p.words()) == Said::Accepted && !other_business(p.words())) {
        words(s, stands ? u(" (未处理)") : u(" (已答否)"));
        return Act::No;
    }
    // a Wenhua confirmation put as a question: of our order it says the client asks, unless a warning
    // comes before it ("委托价格不在最近成交价附近，确认下单吗")
    static const QRegularExpression confirm(u("(?<!是否)(?<!是否要)确认(提交|下单|委托|该笔|此笔|本笔|买入|卖出)"));
    static const QRegularExpression clause_end(u("[，,。；;！!]"));
    const QString words = p.words().remove(' ');
    const int asked_at = words.indexOf(confirm);
    const bool confirming = m_wenhua && confirmation_of(p, m_path, m_order.side) && asked_at >= 0;
    const bool another =
        confirming && (words.contains(u(m_order.side == Side::Buy ? "卖出" : "买入")) || read_notice(words, m_order).other);
    const bool bare = confirming && !another && !words.left(asked_at).contains(clause_end);
    // in our answer wait one showing another order is the user's; on a terminal known to send unasked,
    // a bare one not showing our very order
    const bool unasked = bare && r.facts.asks == Fact::No && read_confirmation(p.lines, m_order) != Shown::ThisOrder;
    if (m_placing && answer_wait() && (another || unasked))
        return users(s);
    const QString answered = told(p) + u(" (已答否)");
    const bool of_order = m_placing && asks_about_order(p.words(), m_order);
    if (!m_placing) {
        told_gone(stands, answered);
    } else if (of_order && !m_decided && m_confirmed < 0 && !m_took) {
        if (bare)
            r.facts.asks = Fact::Yes;
        // nothing went out only on a terminal known to ask before it sends
        if (r.facts.asks == Fact::Yes)
            decide(BH_DECLINED, told(p));
        else
            m_own_words = me().declined = true, m_others << answered;
    } else {
        m_others << answered;
    }
    return Act::No;
}

// Words naming no order: told for the first order owing its answer, hedged with the order placed
// (else the next owing one, or one typed by hand); words of an outcome end its claim.
Told Step::aside(const Popup &p, Said said, int owner, const QString &text)
{
    // a press that drew no confirmation may have gone out unasked (the terminal's habits change),
    // unless this press drew one; a labelled number that is not an order's own rules it out
    const QStringList numbers = contract_numbers(p.words());
    const auto claims = [&](const Earlier &e) {
        return (e.owes == Owes::Answer || (e.owes == Owes::Confirmation && m_confirmed < 0 && !e.claimed)) && e.id != owner &&
               !(e.declined && m_confirmed >= 0) && (numbers.isEmpty() || e.contract.isEmpty());
    };
    // the first two that may own them: oldest first, an order surely sent before one that may not
    // have gone; the words read against an order's fields only then
    std::vector<Earlier *> open;
    // words naming a security are about its orders only: about() says so too, but this test is cheap on a busy day
    const QStringList codes = labelled_securities(p.words());
    for (bool sent : {true, false})
        for (Earlier &e : m_live)
            if (open.size() < 2 && e.sent == sent && claims(e) && (codes.isEmpty() || codes.contains(QLatin1String(e.order.code))) &&
                about(p.words(), e.order) == About::Answer)
                open.push_back(&e);
    // an acceptance after a press of ours that drew no confirmation: the terminal sends unasked (between
    // orders, not after a press whose question was answered no: the acceptance may be the user's), unless
    // it is first owed by an order whose confirmation went
    const auto unasked = [&](const Earlier &e) {
        return e.drew_none && (m_placing || !e.declined) && about(p.words(), e.order) == About::Answer;
    };
    if (said == Said::Accepted && r.facts.asks == Fact::Unknown && (open.empty() || !open[0]->sent || open[0]->drew_none) &&
        std::any_of(m_day.orders.begin(), m_day.orders.end(), unasked))
        r.facts.asks = Fact::No;
    if (open.empty()) {
        // between orders: the user's answer, if his confirmation went
        r.facts.hand_owes = r.facts.hand_owes && (owner || !decisive(said));
        return {0, {}, 0, 0, text};
    }
    Earlier &e = *open[0];
    // a confirmation of the user's went meanwhile: his answer comes at once, before a second order of
    // ours that already waited; else an order whose outcome its own words left unknown
    const bool hand = !owner && r.facts.hand_owes;
    const auto unsure = [this, &e] {
        const auto k = std::find_if(m_day.unsure.rbegin(), m_day.unsure.rend(), [&e](const Earlier *k) { return k->id != e.id; });
        return k != m_day.unsure.rend() ? (*k)->id : -1;
    };
    const int other = owner ? owner : hand ? -1 : open.size() > 1 ? open[1]->id : unsure();
    // perhaps its own acceptance: later words naming its number are either's too
    if (said == Said::Accepted && e.contract.isEmpty() && e.maybe_contract.isEmpty())
        e.maybe_contract = contract_in(p.words()), e.maybe_with = other;
    // taken with no number: later words naming none may be its
    e.unsure = e.unsure || (said == Said::Accepted && e.maybe_contract.isEmpty());
    // words of an outcome end a claim (an unknown one too between orders, or when the terminal timed
    // out or does not know: its last word on it), but not a confirmation still owed: they may be
    // another's
    const bool outcome = decisive(said) || (said == Said::Unknown && (!owner || last_word(p.words())));
    if (hand && outcome)
        r.facts.hand_owes = false;
    else if (outcome && e.owes == Owes::Answer)
        e.owes = Owes::Nothing;
    else if (outcome)
        e.claimed = true;
    return {e.id, e.order, verdict_of(said), other, text};
}

void Step::words(const Seen &s, const QString &answered)
{
    const Popup &p = s.popup;
    const QString said_text = told(p) + answered;
    const QString text = p.words();
    const Said said = read_said(text);
    r.facts.tells = said == Said::Accepted ? Fact::Yes : r.facts.tells;
    const Naming n = named(text);
    if (n.order && n.order->id != m_id) {
        // another order of ours, named: told for it; an acceptance gives it its number (a settled
        // one has it, or is named hedged)
        const Earlier &e = *n.order;
        // its acceptance, its press having drawn no confirmation: the terminal sends unasked
        if (said == Said::Accepted && e.drew_none && r.facts.asks == Fact::Unknown)
            r.facts.asks = Fact::No;
        if (Earlier *l = n.hedged ? nullptr : live(e.id)) {
            l->contract = said == Said::Accepted && l->contract.isEmpty() ? contract_in(text) : l->contract;
            l->owes = decisive(said) ? Owes::Nothing : l->owes;
        }
        r.told << Told{e.id, e.order, verdict_of(said), n.hedged ? n.other : 0, said_text};
        return;
    }
    const About what = n.order ? About::Answer : about(text, m_order);
    // on a terminal that asks, an acceptance before our confirmation is no answer of ours unless it
    // shows the very order
    const bool shows_order = read_notice(text, m_order).shows_order();
    const bool before_ours = said == Said::Accepted && !answer_wait() && r.facts.asks == Fact::Yes && !shows_order;
    if (!m_placing || what == About::Elsewhere || before_ours) {
        const Told t = aside(p, said, 0, said_text);
        // the only confirmation seen may have been an earlier order's late one, or no order of ours
        // owes them and the terminal may have stopped asking: ours may be out
        m_maybe_out = m_maybe_out ||
                      (before_ours && m_other_shown < 0 && (!m_suspected.isEmpty() || (what == About::Answer && !t.id)));
        r.told << t;
        return;
    }
    if (what == About::Reminder) {
        m_others << said_text;
        return;
    }
    const Told t = n.order || m_wenhua ? Told{} : aside(p, said, m_id, said_text);
    if (t.id) {
        // first sent, first answered: an earlier order owing its answer claims words naming none
        r.told << t;
        if (decisive(said))
            m_claimed << t.verdict;
        m_others << said_text + perhaps_earlier(t.order, "答复");
    } else {
        own_words(s, said, said_text, !n.order, shows_order);
    }
}

// Words that may be the order's own answer: they decide it once they tell its outcome.
void Step::own_words(const Seen &s, Said said, const QString &said_text, bool unnamed, bool shows_order)
{
    const bool maybe_ours = said == Said::Accepted || said == Said::Unknown;
    if (m_decided) {
        // a nothing-sent code only when nothing can be out; answers of both kinds: one is another's
        const bool both = unnamed && decisive(said) && (r.result == BH_OK || r.result == BH_REFUSED) && verdict_of(said) != r.result;
        if ((maybe_ours && (r.result == BH_DECLINED || r.result == BH_CANCELLED)) || both) {
            r.result = BH_NOT_CONFIRMED;
            m_others << said_text;
        } else {
            tell(said_text);
        }
        // a second acceptance, under another number or none: the number taken may be the user's order's
        if (said == Said::Accepted && unnamed && !me().contract.isEmpty() && contract_in(s.popup.words()) != me().contract)
            doubt_number(me().contract);
        return;
    }
    m_maybe_out = m_maybe_out || maybe_ours;
    m_own_words = true;
    if (m_hand_from >= 0 && s.at_ms >= m_hand_from && unnamed && said != Said::Unclear) {
        // the user's confirmation went before: the first answer naming no order may be his
        m_hand_from = -1;
        m_claimed << verdict_of(said);
        m_others << said_text + u(" (或为手动委托的答复)");
        return;
    }
    // the first number its own words give it; after an acceptance, a second one's may be another's
    Earlier &e = me();
    // after words that left its outcome unknown, an acceptance naming no order may as well be the
    // second words of an earlier order taken with no number
    const Earlier *taken_unnumbered = said == Said::Accepted && unnamed && m_unsure && !m_day.unsure.empty() ? m_day.unsure.back() : nullptr;
    if (taken_unnumbered) {
        e.maybe_contract = contract_in(s.popup.words()), e.maybe_with = taken_unnumbered->id;
        r.told << Told{taken_unnumbered->id, taken_unnumbered->order, BH_OK, m_id, said_text};
        m_others << said_text + perhaps_earlier(taken_unnumbered->order, "答复");
        return;
    }
    if (m_took && said == Said::Accepted && e.maybe_contract.isEmpty())
        doubt_number(e.contract.isEmpty() ? contract_in(s.popup.words()) : e.contract);
    else if (e.contract.isEmpty() && said != Said::Refused && (m_confirmed >= 0 || !m_shown))
        e.contract = contract_in(s.popup.words());
    const bool warning = m_wenhua && s.popup.caption.startsWith(from_gbk(texts().warning));
    if (said == Said::Unknown || said == Said::Unclear || (warning && said != Said::Refused)) {
        // its outcome is still to come; words of an unknown outcome were its answer all the same
        m_unsure = m_unsure || said == Said::Unknown;
        m_went = m_went || (said == Said::Unknown && went_out(s.popup.words()));
        m_others << said_text;
        return;
    }
    if (said == Said::Accepted && !answer_wait()) {
        // the terminal is not known to send without asking: the confirmation wait decides
        m_took = m_went = true;
        m_unasked = m_unasked || (shows_order && !m_shown);
        m_deciding << said_text;
        return;
    }
    const bool placed = m_confirmed >= 0 ? m_full : shows_order;
    const int result = said == Said::Refused ? BH_REFUSED : placed ? BH_OK : BH_NOT_CONFIRMED;
    // an earlier order took an answer of another kind in this wait, or an acceptance came before a
    // refusal: which is whose is then worth money
    const bool mixed = m_claimed.count(result) != m_claimed.size() || (m_took && result == BH_REFUSED);
    decide(mixed ? BH_NOT_CONFIRMED : result, said_text);
}

Reading Step::finish(const std::vector<Seen> &seen)
{
    using namespace order_waits;
    const qint64 acted = m_confirmed >= 0 ? seen[m_confirmed].acted_ms : 0;
    const bool stayed = m_confirmed >= 0 && seen[m_confirmed].stayed;
    const qint64 gone = acted + (m_wenhua ? kWenhuaGone : kTdxNotice);
    const bool standing = m_confirmed >= 0 && !seen[m_confirmed].went && !stayed;
    // a confirmed confirmation that stands past the wait is not left for the user's Enter
    if (standing && m_now >= gone) {
        r.act_on = m_confirmed;
        r.act = Act::Cancel;
        return std::move(r);
    }
    const bool unasked = r.facts.asks == Fact::No;
    const qint64 wait_until = m_confirmed >= 0 ? acted + (m_wenhua ? kWenhuaWatch : kTdxNotice)
                              : m_other_shown >= 0 && !m_took ? m_other_shown + kAfterOther
                              : m_wenhua           ? kWenhuaAnswer
                              : unasked            ? kTdxNotice
                                                   : kTdxConfirmation;
    r.done = m_decided || m_now >= wait_until;
    r.recheck_ms = standing ? std::min(wait_until, gone) : wait_until;
    if (!m_decided)
        r.result = m_confirmed >= 0 ? (m_wenhua && m_silent && m_full && !stayed ? BH_OK : BH_NOT_CONFIRMED)
                   : m_unasked && !m_shown && m_claimed.count(BH_OK) == m_claimed.size() ? BH_OK
                   : (m_other_shown >= 0 || !m_suspected.isEmpty()) && r.facts.asks == Fact::Yes ? BH_CANCELLED
                   : m_own_words || m_wenhua || unasked || m_other_shown >= 0 || !m_suspected.isEmpty() ? BH_NOT_CONFIRMED
                                                        : BH_NO_CONFIRMATION;
    if (m_maybe_out && (r.result == BH_DECLINED || r.result == BH_CANCELLED))
        r.result = BH_NOT_CONFIRMED;
    if (stayed)
        m_others << told(seen[m_confirmed].popup) + u(" 确认后未关闭,已取消");
    static const QRegularExpression any(QStringLiteral("\\S"));
    r.notice = (m_deciding + m_others).filter(any).join(u(" / "));
    if (!r.done)
        return std::move(r);
    if (!m_placing)
        return with_orders();
    if (m_went && !m_shown)
        r.facts.asks = Fact::No;   // a press drew an acceptance, or words that it went, and no confirmation
    Earlier &order = me();
    order.declined = order.declined && !m_maybe_out;
    order.sent = m_confirmed >= 0 || m_maybe_out;
    order.drew_none = !m_shown && !m_took && !m_decided;
    // its outcome left unknown, or taken with no number: later words naming none may be its
    order.unsure = (m_unsure && !m_decided) || (order.sent && order.contract.isEmpty() && r.result != BH_REFUSED);
    // an order confirmed (or sent unasked) and unanswered owes its answer on a terminal that tells
    // acceptances
    const bool unanswered = !m_wenhua && !m_decided && !m_took && !m_unsure && r.result == BH_NOT_CONFIRMED;
    order.owes = r.result == BH_NO_CONFIRMATION              ? Owes::Confirmation
                 : unanswered && r.facts.tells != Fact::No ? Owes::Answer
                                                           : Owes::Nothing;
    // a terminal known to ask sent nothing of an order whose question was answered no
    for (Earlier &e : m_live)
        e.owes = e.declined && r.facts.asks == Fact::Yes ? Owes::Nothing : e.owes;
    r.facts.hand_owes = m_hand_from >= 0;
    return with_orders();
}

} // namespace

QString Order::naming() const
{
    return QString::fromLatin1(code) + ' ' + (side == Side::Buy ? u("买入") : u("卖出")) + ' ' +
           QString::fromLatin1(price) + ' ' + QString::fromLatin1(amount);
}

Day::Day(const std::vector<Earlier> &orders) : orders(orders)
{
    for (int i = 0; i < int(orders.size()); ++i) {
        const Earlier &e = orders[size_t(i)];
        if (e.owes != Owes::Nothing)
            owing.push_back(i);
        if (e.unsure)
            unsure.push_back(&e);
        for (const QString &number : {e.contract, e.maybe_contract})
            if (!number.isEmpty())
                numbers.insert(number, i);
        codes[e.order.code].push_back(i);
    }
}

Reading decide(Path path, const Earlier *placing, const Day &kept, const std::vector<Seen> &seen, qint64 now_ms,
               const Facts &facts)
{
    Step step(path, placing, kept, facts, now_ms);
    for (size_t i = 0; i < seen.size(); ++i)
        if (!step.read(seen, i))
            return step.take();
    return step.finish(seen);
}
