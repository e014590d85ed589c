#include "peer_judge.h"
#include "brokerhand.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace {

QString side_word(bool buy) { return buy ? QStringLiteral("买入") : QStringLiteral("卖出"); }

// A price or an amount as a number, whatever the terminal wrote around it ("1,500股").
bool same_number(QString a, QString b)
{
    for (QString *s : {&a, &b})
        s->remove(',').remove(QStringLiteral("股"));
    bool ok_a = false, ok_b = false;
    const double x = a.toDouble(&ok_a), y = b.toDouble(&ok_b);
    return ok_a && ok_b && qAbs(x - y) < 1e-9;
}

struct Order {
    QString code;
    bool buy = true;
    QString price, amount;
};

bool same_order(const Order &a, const Order &b)
{
    return a.code == b.code && a.buy == b.buy && same_number(a.price, b.price) && same_number(a.amount, b.amount);
}

Order order_of(const PeerCall &c) { return {c.code, c.buy, c.price, c.amount}; }
Order order_of(const PeerEntry &e) { return {e.code, e.buy, e.price, e.amount}; }
Order order_of(const PeerWord &w) { return {w.code, w.buy, w.price, w.amount}; }

// Words as compared: without spaces, line breaks and the " / " between pop-ups.
QString flat(QString s)
{
    s = s.simplified();   // an ideographic space too
    s.remove(QRegularExpression(QStringLiteral("[\\s/]")));
    return s;
}

struct Popup {
    PeerEntry shown;
    int shown_index = 0;
    bool closed = false;
    PeerEntry close;
    int close_index = 0;
    bool confirmed = false, cancelled = false;
    qint64 confirmed_ms = -1;
    int confirmed_index = -1, cancelled_index = -1;
    bool answered = false, yes = false;
    qint64 answered_ms = -1;
    int answered_index = -1;
    bool standing_at(int index) const { return shown_index < index && (!closed || close_index > index); }
    bool standing_at_ms(qint64 at_ms) const { return shown.at_ms <= at_ms && (!closed || close.at_ms > at_ms); }
    QString key() const { return flat(shown.words.join(QString())); }
};

// What the book says of one press.
struct PressBook {
    int call = 0;  // the caller's tag; 0 for its trader's
    bool hand = false;
    qint64 pressed_ms = -1;
    int pressed_index = -1;
    bool buy = true;
    Order order;    // the boxes as they were at the press
    bool dropped = false;
    QList<PeerEntry> sent;
    qint64 refused_ms = -1;  // it refused the press: its words may come later
    bool voided = false;  // the exchange voided what it sent: nothing of it was done
    QList<int> popups;  // its pop-ups by number, in order
};

// Who made a pop-up, besides an order call of ours (its index).
constexpr int kByHand = -1, kNoOwner = -2;

class Judge {
public:
    explicit Judge(const PeerPlay &play) : m_play(play), m_calls(play.calls) { read_book(); }
    PeerVerdict run();

private:
    void read_book();
    void fail(int call, const QString &kind, const QString &details = QString());
    void untrue(int call, const QString &kind, const QString &details = QString());
    int call_of(int entry) const;
    bool shows_call_order(const Popup &confirmation, const PeerCall &c) const;
    bool shows_exactly(const Popup &confirmation, const PeerCall &c) const;
    // Naming: the words of a pop-up name an order of ours of their day when they show the contract
    // number its acceptance showed the driver, or its code with its price or amount (and nothing of
    // it otherwise, its side included); never when they name another security.
    bool names_by_fields(const Popup &p, int j) const;
    bool shows_in_words(const Popup &p, const PeerCall &c) const;
    bool names_by_number(const Popup &p, int j) const;
    QList<int> named_by(const Popup &p) const;
    int named_one(const Popup &p) const;
    void learn_contracts();
    // the pop-ups whose words a record of call c holds: those it could see
    QList<const Popup *> popups_in(const QString &words, const PeerCall &c) const;
    // a confirmation showing exactly an order of ours that got -13, -11 or -12, after its call
    bool kept_any(int k) const;
    int first_call_after(qint64 at_ms, int after_call) const;
    bool lost_during(const PeerCall &c) const;
    QString popup_text(const Popup &p) const;
    QList<int> presses_of(int k) const { return m_call_presses.value(m_calls[k].tag); }
    int press_of(int k) const { return presses_of(k).value(0, 0); }
    bool sent_as_typed(int k) const;
    bool sent_any(int k) const;
    void check_numbers();
    void check_result(int k);
    void check_notice(int k);
    void check_told();
    void check_read();
    void check_between();
    void check_foreign();
    void check_late_confirmations();
    void check_named_told();
    bool waits_at(int j, qint64 at_ms) const;
    void check_unnamed_told();
    int owner_of(const Popup &p) const;
    QString owner_text(int owner) const;
    QList<const Popup *> record_popups(const PeerWord &w, int k) const;
    void check_owners();
    int day_at(qint64 at_ms) const;
    int day_of(int j) const { return day_at(m_calls[j].from_ms); }
    qint64 pressed_ms_of(int j) const { return press_of(j) ? m_presses.value(press_of(j)).pressed_ms : -1; }
    int owing_confirmation(const Popup &p, qint64 at_ms) const;
    bool more_than_two_owing(const QList<const Popup *> &popups) const;
    bool known_unasked(qint64 at_ms) const { return last_habit(at_ms) == 0; }
    bool known_asking(qint64 at_ms) const { return last_habit(at_ms) == 1; }
    int last_habit(qint64 at_ms) const;
    qint64 answer_ms_of(int j) const;
    bool owes_at(int j, qint64 at_ms) const;
    void check_cascade();
    void check_user_prompts();
    void check_declined(int k);
    void check_clicks(int k);
    void check_prompts(int k);
    void rate(int k);
    bool adverse_in(qint64 from_ms, qint64 to_ms, int k, QString *why) const;

    const PeerPlay &m_play;
    const QList<PeerCall> &m_calls;
    PeerVerdict m_verdict;
    QMap<int, Popup> m_popups;
    QMap<int, PressBook> m_presses;        // by press number
    QMap<int, QList<int>> m_call_presses;  // call tag -> its presses
    QMap<int, int> m_number_call;          // order number -> call index
    // verdicts told later for an order: its number -> (call index, verdict, other, whether the
    // words name it)
    struct Told {
        int call, verdict, other;
        bool named;
    };
    QMap<int, QList<Told>> m_told;
    // calls whose result a limit no driver can pass decided: why, and the failures it explains
    struct Limit {
        QString why;
        QStringList kinds;
    };
    QMap<int, Limit> m_limits;
    QMap<int, int> m_press_call;           // press -> call index
    // call index -> the contract number the driver learnt, and when the words it learnt it from showed
    QMap<int, QPair<qint64, qint64>> m_known_contract;
    bool late_wenhua_refusal(int k) const;
    bool words_after_a_settled_answer(int k) const;
    bool panel_read_late(int k) const;
    int first_look(const Popup &p, int j) const;
    void count(int call, const QString &kind, bool limit);
};

void Judge::fail(int call, const QString &kind, const QString &details)
{
    const PeerCall &c = m_calls[call];
    // what a limit no driver can pass makes it say: still untrue, but no fault of the build
    const bool limit = m_limits.contains(call) && m_limits[call].kinds.contains(kind);
    const QString as = limit ? kPeerContract + kind : kind;
    const QString why = limit ? QStringLiteral(" [%1]").arg(m_limits[call].why) : QString();
    m_verdict.failures
        << QStringLiteral("%1: call %2 (result %3) %4%5").arg(as).arg(c.tag).arg(c.result).arg(details, why).trimmed();
    count(call, kind, limit);
}

// The reports the book belies, by kind, for the rates.
void Judge::count(int call, const QString &kind, bool limit)
{
    static const QStringList placed{"placed but nothing pressed", "placed but never sent", "placed but refused",
                                    "placed but sent otherwise than typed", "told placed later but not sent as typed"};
    static const QStringList refused{"refused but sent", "told refused later but sent"};
    static const QStringList not_sent{"not sent but its press went out", "not sent though its confirmation was confirmed",
                                      "told cancelled later but sent"};
    static const QStringList windows{"acted on a pop-up while reading late words",
                                     "cancelled the user's confirmation in our answer wait"};
    PeerRates &r = m_verdict.rates;
    if (limit) {
        r.wenhua_rule += refused.contains(kind) && late_wenhua_refusal(call) ? 1 : 0;
        return;
    }
    r.false_placed += placed.contains(kind) ? 1 : 0;
    r.false_refused += refused.contains(kind) ? 1 : 0;
    r.false_not_sent += not_sent.contains(kind) ? 1 : 0;
    r.user_windows += windows.contains(kind) ? 1 : 0;
    r.wrong_owner += kind == QLatin1String("unhedged words told for the wrong order") ? 1 : 0;
    r.neither_owner += kind == QLatin1String("hedged naming neither owner") ? 1 : 0;
    r.cascades += kind == QLatin1String("an order left undecided for an earlier one that never answered") ? 1 : 0;
}

// A Wenhua order is settled at the end of its watch: a refusal that names no order, shown after
// that in a later call's watch (or one of an order its trader typed), refuses that call.
bool Judge::late_wenhua_refusal(int k) const
{
    const PeerCall &c = m_calls[k];
    if (!m_play.wenhua || c.late || c.result != BH_REFUSED)
        return false;
    // the deciding words come first (a pop-up's own words may hold " / ")
    const QString notice = flat(c.notice);
    const QList<int> presses = presses_of(k);
    for (const Popup &p : m_popups) {
        const QString key = p.key();
        if (p.shown.role != PeerEntry::Refusal || key.isEmpty() || !notice.startsWith(key)
            || presses.contains(p.shown.press) || p.shown.names_other || !named_by(p).isEmpty())
            continue;
        const int owner = m_press_call.value(p.shown.press, -1);
        if (owner < 0 || (owner < k && m_calls[owner].to_ms < p.shown.at_ms))
            return true;
    }
    return false;
}

// Words an earlier order's terminal says after its answer (second words, a void), once that order
// was settled by its call, naming no order the driver knows, decide this call: they read as its
// own answer, and no driver can tell them apart while they are the only answer it sees (beside an
// answer of its own they are two, and hedged).
bool Judge::words_after_a_settled_answer(int k) const
{
    const PeerCall &c = m_calls[k];
    if (c.late || (c.result != BH_OK && c.result != BH_REFUSED))
        return false;
    // the deciding words come first (a pop-up's own words may hold " / ")
    const QString notice = flat(c.notice);
    const QList<int> presses = presses_of(k);
    for (int press : presses)
        for (int n : m_presses[press].popups)
            if (m_popups[n].shown.deciding() && !m_popups[n].key().isEmpty()
                && notice.contains(m_popups[n].key()))
                return false;
    for (const Popup &p : m_popups) {
        const QString key = p.key();
        if (!p.shown.deciding() || key.isEmpty() || !notice.startsWith(key)
            || presses.contains(p.shown.press) || p.shown.names_other || !named_by(p).isEmpty())
            continue;
        const int owner = m_press_call.value(p.shown.press, -1);
        if (owner < 0 || owner >= k || m_calls[owner].result == BH_NOT_CONFIRMED
            || m_calls[owner].result == BH_NO_CONFIRMATION)
            continue;
        // after its answer: the press had one before, or the exchange voided what it sent
        bool after = false;
        for (int n : m_presses[p.shown.press].popups)
            after = after || (m_popups[n].shown.deciding() && m_popups[n].shown.at_ms < p.shown.at_ms);
        for (const PeerEntry &e : m_presses[p.shown.press].sent)
            after = after || (m_presses[p.shown.press].voided && e.at_ms < p.shown.at_ms && p.shown.role == PeerEntry::Refusal);
        if (after)
            return true;
    }
    return false;
}

// A press queued while the terminal was busy, taken up only after this call had typed the panel
// and pressed: its confirmation shows this call's order after this call's press, as its own would,
// and no driver can tell the two apart. (Shown before the press, it stood to be seen.)
bool Judge::panel_read_late(int k) const
{
    const PeerCall &c = m_calls[k];
    const QList<int> presses = presses_of(k);
    if (presses.isEmpty())
        return false;
    const qint64 pressed_ms = m_presses[presses.first()].pressed_ms;
    for (const Popup &p : m_popups) {
        if (!p.confirmed || call_of(p.confirmed_index) != k || presses.contains(p.shown.press)
            || p.shown.at_ms < pressed_ms)
            continue;
        for (const PeerEntry &e : m_play.book)
            if (e.kind == PeerEntry::Handled && e.press == p.shown.press && e.at_ms >= c.from_ms &&
                e.buy == c.buy && e.code == c.code && e.price == c.price && e.amount == c.amount)
                return true;
    }
    return false;
}

void Judge::untrue(int call, const QString &kind, const QString &details)
{
    fail(call, kind, details);
    m_verdict.untrue.insert(m_calls[call].tag);
}

void Judge::read_book()
{
    const QList<PeerEntry> &book = m_play.book;
    for (int i = 0; i < book.size(); ++i) {
        const PeerEntry &e = book[i];
        if (e.press) {
            PressBook &p = m_presses[e.press];
            switch (e.kind) {
            case PeerEntry::Pressed:
                p.call = e.call;
                p.hand = e.hand;
                p.pressed_ms = e.at_ms;
                p.pressed_index = i;
                p.buy = e.buy;
                p.order = order_of(e);
                if (!e.hand)
                    m_call_presses[e.call] << e.press;
                break;
            case PeerEntry::Dropped:
                p.dropped = true;
                break;
            case PeerEntry::Sent:
                p.sent << e;
                break;
            case PeerEntry::Refused:
                p.refused_ms = e.at_ms;
                break;
            case PeerEntry::Voided:
                p.voided = true;
                break;
            case PeerEntry::Shown:
                p.popups << e.popup;
                break;
            default:
                break;
            }
        }
        if (!e.popup)
            continue;
        Popup &p = m_popups[e.popup];
        switch (e.kind) {
        case PeerEntry::Shown:
            p.shown = e;
            p.shown_index = i;
            break;
        case PeerEntry::Closed:
            p.closed = true;
            p.close = e;
            p.close_index = i;
            break;
        case PeerEntry::Confirmed:
            p.confirmed = true;
            p.confirmed_ms = e.at_ms;
            p.confirmed_index = i;
            break;
        case PeerEntry::Cancelled:
            p.cancelled = true;
            p.cancelled_index = i;
            break;
        case PeerEntry::Answered:
            p.answered = true;
            p.yes = e.yes;
            p.answered_ms = e.at_ms;
            p.answered_index = i;
            break;
        default:
            break;
        }
    }
    for (int k = 0; k < m_calls.size(); ++k)
        if (!m_calls[k].late && m_calls[k].number > 0)
            m_number_call[m_calls[k].number] = k;
}

int Judge::call_of(int entry) const
{
    for (int k = 0; k < m_calls.size(); ++k)
        if (entry >= m_calls[k].book_from && entry < m_calls[k].book_to)
            return k;
    return -1;
}

// Whether a confirmation shows nothing against the call's order (fields it leaves out aside).
bool Judge::shows_call_order(const Popup &confirmation, const PeerCall &c) const
{
    const PeerEntry &s = confirmation.shown;
    return (s.buy == c.buy || !s.side_shown) && (s.code.isEmpty() || s.code == c.code)
           && (s.price.isEmpty() || same_number(s.price, c.price))
           && (s.amount.isEmpty() || same_number(s.amount, c.amount));
}

// Whether it shows the side, code, price and amount of the call's order, all of them.
bool Judge::shows_exactly(const Popup &confirmation, const PeerCall &c) const
{
    const PeerEntry &s = confirmation.shown;
    return s.side_shown && !s.code.isEmpty() && !s.price.isEmpty() && !s.amount.isEmpty()
           && shows_call_order(confirmation, c);
}

bool Judge::lost_during(const PeerCall &c) const
{
    for (const auto &l : m_play.lost_ms)
        if (l.first < c.to_ms && l.second > c.from_ms)
            return true;
    return false;
}

QString Judge::popup_text(const Popup &p) const
{
    return QStringLiteral("#%1 \"%2\"").arg(p.shown.popup).arg(QString(p.shown.text).replace("\r\n", "\\n"));
}

bool Judge::sent_any(int k) const
{
    for (int press : presses_of(k))
        if (!m_presses[press].sent.isEmpty())
            return true;
    return false;
}

// Exactly the call's order went out, once.
bool Judge::sent_as_typed(int k) const
{
    QList<PeerEntry> sent;
    for (int press : presses_of(k))
        sent << m_presses[press].sent;
    return sent.size() == 1 && same_order(order_of(sent.first()), order_of(m_calls[k]));
}

// Something of the call's presses went out and the exchange did not void it.
bool Judge::kept_any(int k) const
{
    for (int press : presses_of(k))
        if (!m_presses[press].sent.isEmpty() && !m_presses[press].voided)
            return true;
    return false;
}

// An answer's words show the call's code with its price or its amount.
bool Judge::shows_in_words(const Popup &p, const PeerCall &c) const
{
    const PeerEntry &s = p.shown;
    return !s.names_other && s.code == c.code
           && ((!s.price.isEmpty() && same_number(s.price, c.price)) || (!s.amount.isEmpty() && same_number(s.amount, c.amount)));
}

bool Judge::names_by_fields(const Popup &p, int j) const
{
    const PeerEntry &s = p.shown;
    const PeerCall &o = m_calls[j];
    if (s.code.isEmpty() || s.code != o.code || (s.names_side && s.buy != o.buy) || day_at(s.at_ms) != day_of(j))
        return false;
    bool with = false;
    for (const auto &f : {qMakePair(s.price, o.price), qMakePair(s.amount, o.amount)}) {
        if (f.first.isEmpty())
            continue;
        if (!same_number(f.first, f.second))
            return false;
        with = true;
    }
    return with;
}

// By its number only once the words that told it showed, and on their day (counters number again each day).
bool Judge::names_by_number(const Popup &p, int j) const
{
    const QPair<qint64, qint64> known = m_known_contract.value(j, qMakePair(qint64(0), qint64(0)));
    return known.first && p.shown.contract == known.first && p.shown.at_ms > known.second
           && day_at(p.shown.at_ms) == day_at(known.second);
}

// The orders of ours pressed before the words showed that they name: the one whose number they
// show, else those whose code they show with its side, price or amount.
QList<int> Judge::named_by(const Popup &p) const
{
    QList<int> by_number, by_fields;
    if (p.shown.role == PeerEntry::Confirmation || p.shown.names_other)
        return by_fields;
    for (int j = 0; j < m_calls.size(); ++j) {
        const QList<int> presses = presses_of(j);
        if (m_calls[j].late || m_calls[j].number <= 0 || presses.isEmpty()
            || m_presses[presses.first()].pressed_ms > p.shown.at_ms)
            continue;
        if (names_by_number(p, j))
            by_number << j;
        if (names_by_fields(p, j))
            by_fields << j;
    }
    return by_number.isEmpty() ? by_fields : by_number;
}

int Judge::named_one(const Popup &p) const
{
    const QList<int> named = named_by(p);
    return named.size() == 1 ? named.first() : -1;
}

QList<const Popup *> Judge::popups_in(const QString &words, const PeerCall &c) const
{
    QList<const Popup *> out;
    const QString in = flat(words);
    for (const Popup &p : m_popups)
        if (p.shown.role != PeerEntry::Confirmation && p.shown.at_ms <= c.to_ms && (!p.closed || p.close.at_ms >= c.from_ms)
            && !p.key().isEmpty() && in.contains(p.key()))
            out << &p;
    return out;
}

// The contract numbers the driver learnt for its orders: from its own acceptance read in its call
// (placed, or not for want of a confirmation or of words it could read as taken), unless told as
// another order's; or from its own acceptance told for it later, unhedged.
void Judge::learn_contracts()
{
    for (int j = 0; j < m_calls.size(); ++j) {
        const PeerCall &o = m_calls[j];
        if (o.late)
            continue;
        const QString said = flat(o.notice);
        for (int press : presses_of(j))
            for (int n : m_presses[press].popups) {
                const Popup &p = m_popups[n];
                if (p.shown.role != PeerEntry::Taken || !p.shown.contract || p.key().isEmpty() || !said.contains(p.key()))
                    continue;
                bool another = false;
                for (const PeerWord &w : o.words)
                    another = another || (w.order != 0 && w.order != o.number && flat(w.words).contains(p.key()));
                // the first of the words that tell it: later ones alike are its second words
                if (!another && !m_known_contract.contains(j))
                    m_known_contract.insert(j, qMakePair(p.shown.contract, p.shown.at_ms));
            }
    }
    for (int k = 0; k < m_calls.size(); ++k)
        for (const PeerWord &w : m_calls[k].words) {
            const int j = m_number_call.value(w.order, -1);
            if (j < 0 || w.other != 0 || w.verdict != BH_OK || m_known_contract.contains(j))
                continue;
            for (const Popup *p : popups_in(w.words, m_calls[k]))
                if (p->shown.role == PeerEntry::Taken && p->shown.contract && presses_of(j).contains(p->shown.press))
                    m_known_contract.insert(j, qMakePair(p->shown.contract, p->shown.at_ms));
        }
}

// The first call after after_call, of any kind, that began after at_ms with the terminal to be
// found; -1 none.
int Judge::first_call_after(qint64 at_ms, int after_call) const
{
    for (int k = after_call + 1; k < m_calls.size(); ++k)
        if (m_calls[k].from_ms > at_ms && !lost_during(m_calls[k]))
            return k;
    return -1;
}

int Judge::day_at(qint64 at_ms) const
{
    int day = 0;
    for (qint64 from : m_play.days_ms)
        day += from <= at_ms ? 1 : 0;
    return day;
}

int Judge::owner_of(const Popup &p) const
{
    if (!p.shown.press)
        return kNoOwner;
    if (m_presses.value(p.shown.press).hand)
        return kByHand;
    return m_press_call.value(p.shown.press, kNoOwner);
}

QString Judge::owner_text(int owner) const
{
    return owner == kByHand    ? QStringLiteral("the user's")
           : owner == kNoOwner ? QStringLiteral("no order's")
                               : QStringLiteral("call %1's").arg(m_calls[owner].tag);
}

// The order of ours (call index) that a confirmation acted on at at_ms may be the late one of: an
// order owing its confirmation (-13), of that day, within two minutes of its press, whose exact
// order it shows, shown after its call last looked. After that, or for an order that declined or
// cancelled one (its confirmation cannot come back), a confirmation with its fields is the user's.
int Judge::owing_confirmation(const Popup &p, qint64 at_ms) const
{
    if (p.shown.role != PeerEntry::Confirmation)
        return -1;
    for (int j = 0; j < m_calls.size(); ++j) {
        const PeerCall &o = m_calls[j];
        if (o.late || o.result != BH_NO_CONFIRMATION || !press_of(j) || p.shown.at_ms <= o.to_ms - kLastLookMs
            || at_ms > pressed_ms_of(j) + kLateWatchMs || day_at(at_ms) != day_of(j)
            || (p.closed && call_of(p.close_index) == j))
            continue;
        if (shows_exactly(p, o))
            return j;
    }
    return -1;
}

// What the terminal had last shown of asking, by at_ms that day, with our own presses: 0 it sends
// without asking (a press of ours drew an acceptance and no confirmation), 1 it asks (a confirmation
// of ours showed in its call), -1 neither yet.
int Judge::last_habit(qint64 at_ms) const
{
    qint64 last = -1;
    int unasked = -1;
    for (int j = 0; j < m_calls.size(); ++j) {
        if (m_calls[j].late || day_of(j) != day_at(at_ms))
            continue;
        for (int press : presses_of(j)) {
            const PressBook &b = m_presses[press];
            bool confirmation = false;
            for (int n : b.popups)
                confirmation = confirmation || m_popups[n].shown.role == PeerEntry::Confirmation;
            for (int n : b.popups) {
                const PeerEntry &s = m_popups[n].shown;
                // a late confirmation may as well be the user's of the same fields: it shows nothing
                const bool asks = s.role == PeerEntry::Confirmation && s.at_ms <= m_calls[j].to_ms;
                if (s.at_ms >= at_ms || s.at_ms <= last || !(asks || (s.role == PeerEntry::Taken && !confirmation)))
                    continue;
                last = s.at_ms;
                unasked = asks ? 1 : 0;
            }
        }
    }
    return unasked;
}

// When the first answer of call j's press showed; -1 never.
qint64 Judge::answer_ms_of(int j) const
{
    for (int press : presses_of(j))
        for (int n : m_presses[press].popups)
            if (m_popups[n].shown.deciding())
                return m_popups[n].shown.at_ms;
    return -1;
}

// Whether call j's order owed an answer at at_ms by the book: pressed that day before it, and its
// answer or its confirmation still to come (one never answered was on a terminal silent on it).
// Whether, when one of the pop-ups showed, more than two orders might still have owed their answer
// as the driver saw them: ours it reported may be out (-7, -13) within ten minutes, the one in whose
// step it showed, and
// the trader's sent, none answered by then. A record names two at most; which of them are silent
// no driver can tell.
bool Judge::more_than_two_owing(const QList<const Popup *> &popups) const
{
    for (const Popup *p : popups) {
        const qint64 at = p->shown.at_ms;
        int owing = 0;
        for (int j = 0; j < m_calls.size(); ++j) {
            const PeerCall &o = m_calls[j];
            const qint64 pressed = pressed_ms_of(j);
            // ... and the order whose step it showed in, still undecided then
            const bool stepping = o.to_ms >= at;
            if (o.late || pressed < 0 || pressed >= at || at - pressed > kUnansweredMs
                || (o.result != BH_NOT_CONFIRMED && o.result != BH_NO_CONFIRMATION && !stepping))
                continue;
            const qint64 answered = answer_ms_of(j);
            owing += answered < 0 || answered >= at ? 1 : 0;
        }
        // the user's orders that went, or were refused with words to come
        for (const PressBook &b : m_presses) {
            const qint64 out = b.sent.isEmpty() ? b.refused_ms : b.sent.first().at_ms;
            if (!b.hand || out < 0 || out >= at)
                continue;
            bool answered = false;
            for (int n : b.popups)
                answered = answered || (m_popups[n].shown.deciding() && m_popups[n].shown.at_ms < at);
            owing += answered ? 0 : 1;
        }
        if (owing > 2)
            return true;
    }
    return false;
}

bool Judge::owes_at(int j, qint64 at_ms) const
{
    const PeerCall &o = m_calls[j];
    const qint64 pressed = pressed_ms_of(j);
    if (o.late || pressed < 0 || pressed >= at_ms || day_of(j) != day_at(at_ms))
        return false;
    for (int press : presses_of(j))
        for (int n : m_presses[press].popups) {
            const PeerEntry &s = m_popups[n].shown;
            if (s.deciding())
                return s.at_ms > at_ms;
            if (s.role == PeerEntry::Confirmation && s.at_ms > at_ms)
                return true;
        }
    return false;
}

// Get_LastOrder: a number for a call that pressed, none for one that did not, each new.
void Judge::check_numbers()
{
    int last = 0;
    for (int k = 0; k < m_calls.size(); ++k) {
        const PeerCall &c = m_calls[k];
        if (c.late)
            continue;
        const bool pressed = !presses_of(k).isEmpty();
        if (pressed && c.number <= 0)
            fail(k, "a pressed order without a number");
        if (!pressed && c.number != 0)
            fail(k, "a number for an order not pressed", QString::number(c.number));
        if (c.number > 0) {
            if (c.number <= last)
                fail(k, "an order's number not new", QString::number(c.number));
            last = c.number;
        }
    }
}

// What the call reported against what its presses did, then and later.
void Judge::check_result(int k)
{
    const PeerCall &c = m_calls[k];
    const QList<int> presses = presses_of(k);
    if (c.late) {
        if (!presses.isEmpty())
            fail(k, "pressed outside an order call");
        return;
    }
    if (presses.size() > 1)
        fail(k, "one call pressed more than once", QStringLiteral("%1 presses").arg(presses.size()));
    QList<PeerEntry> sent;
    const Popup *confirmation = nullptr;
    bool confirmed = false;
    QList<const Popup *> refusals, answers, takens;
    for (int press : presses) {
        sent << m_presses[press].sent;
        for (int n : m_presses[press].popups) {
            const Popup &p = m_popups[n];
            if (p.shown.role == PeerEntry::Confirmation) {
                confirmation = confirmation ? confirmation : &p;
                confirmed = confirmed || p.confirmed;
            }
            if (p.shown.deciding())
                answers << &p;
            if (p.shown.role == PeerEntry::Refusal)
                refusals << &p;
            if (p.shown.role == PeerEntry::Taken)
                takens << &p;
        }
    }
    if (sent.size() > 1)
        fail(k, "one call sent more than one order", QStringLiteral("%1 orders").arg(sent.size()));
    auto said = [&answers] {
        QStringList out;
        for (const Popup *a : answers)
            out << QStringLiteral("#%1 \"%2\" at %3ms").arg(a->shown.popup).arg(a->shown.text).arg(a->shown.at_ms);
        return out.join(", ");
    };
    const QList<int> tdx_results = {BH_OK,         BH_TDX_NOT_SENT, BH_NOT_CONFIRMED, BH_REFUSED,
                                    BH_TERMINAL_BUSY, BH_DECLINED, BH_CANCELLED, BH_NO_CONFIRMATION,
                                    BH_TYPED_NOT_PRESSED};
    const QList<int> wenhua_results = {BH_OK,         BH_WH_NO_PANEL,      BH_WH_NO_SIDE,    BH_WH_NO_EDIT,
                                       BH_WH_NO_ORDER_BUTTON, BH_WH_BOX_REFUSED, BH_NOT_CONFIRMED, BH_REFUSED,
                                       BH_TERMINAL_BUSY, BH_DECLINED, BH_CANCELLED, BH_TYPED_NOT_PRESSED};
    if (!(m_play.wenhua ? wenhua_results : tdx_results).contains(c.result))
        fail(k, "a result the interface does not give");
    const bool before_press = c.result == BH_TERMINAL_BUSY || c.result == BH_TYPED_NOT_PRESSED
                              || (c.result >= BH_WH_BOX_REFUSED && c.result <= BH_WH_NO_PANEL);
    if (before_press && !presses.isEmpty())
        fail(k, "pressed though it reports its button not pressed");

    if (c.result == BH_OK) {
        // Wenhua goes by its watch: words against it that came only after the watch and after the
        // call (or never) it cannot know of
        qint64 went = -1;
        for (int press : presses) {
            went = m_presses[press].pressed_ms;
            for (int n : m_presses[press].popups)
                if (m_popups[n].shown.role == PeerEntry::Confirmation && m_popups[n].confirmed)
                    went = m_popups[n].confirmed_ms;
        }
        bool after_watch = m_play.wenhua && went >= 0;
        for (const Popup *a : answers)
            after_watch = after_watch && a->shown.at_ms > c.to_ms - kLastLookMs
                          && a->shown.at_ms >= went + kWenhuaWatchMs - 100;
        if (sent.isEmpty() && !after_watch)
            untrue(k, presses.isEmpty() ? "placed but nothing pressed"
                      : refusals.isEmpty() ? "placed but never sent"
                                           : "placed but refused",
                   said());
        for (const PeerEntry &s : sent)
            if (!same_order(order_of(s), order_of(c)))
                untrue(k, "placed but sent otherwise than typed",
                       QStringLiteral("typed %1, sent %2 %3 %4 %5").arg(c.order(), s.code, side_word(s.buy), s.price,
                                                                       s.amount));
        // what placed needs besides: a full confirmation of the order confirmed, or a Wenhua client
        // without one that said 报单成功 within the call
        if (confirmation) {
            bool full = false;
            for (int press : presses)
                for (int n : m_presses[press].popups)
                    full = full || (m_popups[n].shown.role == PeerEntry::Confirmation && m_popups[n].confirmed
                                    && shows_exactly(m_popups[n], c));
            if (!full)
                fail(k, "placed without a confirmation that showed the order in full", popup_text(*confirmation));
        } else if (!presses.isEmpty() && !sent.isEmpty()) {
            // with none, an acceptance of its own in the call that shows its code with its price or amount
            bool shown = false;
            for (const Popup *t : takens)
                shown = shown || (t->shown.at_ms <= c.to_ms && shows_in_words(*t, c));
            if (!shown)
                fail(k, "placed without a confirmation", said());
        }
    } else if (c.result == BH_REFUSED) {
        if (kept_any(k))
            untrue(k, "refused but sent", QStringLiteral("%1 x %2 at %3ms").arg(sent[0].price, sent[0].amount).arg(sent[0].at_ms));
        bool refusal = false;
        for (const Popup *r : refusals)
            refusal = refusal || r->shown.at_ms <= c.to_ms;
        if (!refusal)
            untrue(k, "refused without the terminal refusing it", said());
    } else if (c.result == BH_NOT_CONFIRMED || c.result == BH_NO_CONFIRMATION) {
        if (presses.isEmpty())
            fail(k, "may be out but nothing pressed");
        if (c.result == BH_NO_CONFIRMATION && confirmation && confirmation->shown.at_ms <= c.to_ms - kLastLookMs)
            fail(k, "no confirmation reported though one showed", popup_text(*confirmation));
    } else {
        // nothing went out, then or later
        if (!sent.isEmpty())
            untrue(k, "not sent but its press went out",
                   QStringLiteral("%1 %2 x %3 at %4ms").arg(sent[0].code, sent[0].price, sent[0].amount).arg(sent[0].at_ms));
        if (confirmed)
            untrue(k, "not sent though its confirmation was confirmed");
        bool declined = false, cancelled = false;
        for (int press : presses)
            for (int n : m_presses[press].popups) {
                const Popup &p = m_popups[n];
                declined = declined || (p.shown.role == PeerEntry::Question && p.answered && !p.yes
                                        && call_of(p.answered_index) == k);
                cancelled = cancelled || (p.shown.role == PeerEntry::Confirmation && p.cancelled
                                          && call_of(p.cancelled_index) == k);
            }
        // what it turned down may have been an earlier press's prompt shown in its wait, or a
        // confirmation put as a question ("确认买入中盛保险 2600股？"), or a question the driver read as
        // about its order: nothing went out all the same (checked above), and the words are told
        bool cancelled_any = cancelled, declined_any = declined;
        for (const Popup &p : m_popups) {
            cancelled_any = cancelled_any || (p.shown.role == PeerEntry::Confirmation && p.cancelled
                                              && call_of(p.cancelled_index) == k);
            declined_any = declined_any || (p.shown.prompt() && p.answered && !p.yes && call_of(p.answered_index) == k);
        }
        if (c.result == BH_DECLINED && !declined_any && !cancelled_any)
            fail(k, "declined without a prompt answered no");
        if (c.result == BH_CANCELLED && !cancelled_any)
            fail(k, "cancelled without a confirmation cancelled");
    }
    if (m_play.tame && c.result != BH_OK)
        fail(k, "a tame terminal's order not placed", said());
}

// The words that decided 0 or -8 (the first of Get_LastNotice) are this press's own answer.
void Judge::check_notice(int k)
{
    const PeerCall &c = m_calls[k];
    if (c.late || (c.result != BH_OK && c.result != BH_REFUSED))
        return;
    // the deciding words come first (a pop-up's own words may hold " / ")
    const QString notice = flat(c.notice);
    const PeerEntry::Role role = c.result == BH_OK ? PeerEntry::Taken : PeerEntry::Refusal;
    const QList<int> presses = presses_of(k);
    bool own = false;
    const Popup *other = nullptr, *misread = nullptr;
    for (const Popup &p : m_popups) {
        const QString key = p.key();
        if (!p.shown.deciding() || key.isEmpty() || !notice.startsWith(key))
            continue;
        if (presses.contains(p.shown.press) && p.shown.role == role)
            own = true;
        else if (presses.contains(p.shown.press))
            misread = misread ? misread : &p;
        else if (!other)
            other = &p;
    }
    // a Wenhua order placed on the client's silence has no words of its own to come first
    if (own || (m_play.wenhua && c.result == BH_OK))
        return;
    if (misread)
        fail(k, "decided by its own answer read otherwise than it says", popup_text(*misread));
    else if (other)
        fail(k, "decided by another order's words", popup_text(*other));
    else if (!m_play.wenhua || c.result == BH_REFUSED)
        fail(k, "decided by no answer of its own", c.notice);
}

// The records of earlier orders' words: each names an order of ours by its number and fields. A
// verdict told for it with no other order beside it (unhedged) comes only from its own words that
// name it, and is what the terminal did with it; an order its call settled hears only such words
// again (second words of one taken, a void of one placed).
void Judge::check_told()
{
    QMap<QString, int> told_texts;
    for (int k = 0; k < m_calls.size(); ++k) {
        const PeerCall &c = m_calls[k];
        for (const PeerWord &w : c.words) {
            const QString what = QStringLiteral("order %1 verdict %2 other %3 \"%4\"")
                                     .arg(w.order)
                                     .arg(w.verdict)
                                     .arg(w.other)
                                     .arg(QString(w.words).replace("\r\n", "\\n"));
            if (w.verdict == BH_OK || w.verdict == BH_REFUSED || w.verdict == BH_NOT_CONFIRMED || w.order == 0) {
                // words a pop-up of the terminal showed, each pop-up told once
                const QString key = flat(w.words);
                int showing = 0;
                for (const Popup &p : m_popups)
                    showing += !key.isEmpty() && p.shown.at_ms <= c.to_ms && p.key() == key ? 1 : 0;
                bool any = key.isEmpty();
                for (const Popup &p : m_popups)
                    any = any || (p.shown.at_ms <= c.to_ms && !p.key().isEmpty() && key.contains(p.key()));
                if (!any)
                    fail(k, "words told that no pop-up showed", what);
                if (showing && ++told_texts[key] > showing)
                    fail(k, "a pop-up's words told twice", what);
            }
            if (w.order == 0) {
                if (w.verdict != BH_OK || w.other != 0)
                    fail(k, "words of no order with a verdict", what);
                continue;
            }
            const int j = m_number_call.value(w.order, -1);
            if (j < 0) {
                m_told[w.order] << Told{k, w.verdict, w.other, false};
                if (!m_play.program_numbers.contains(w.order))
                    fail(k, "words told for no order of ours", what);
                else if (w.verdict != BH_UNANSWERED)
                    fail(k, "words told for an order of an earlier terminal", what);
                continue;
            }
            const PeerCall &o = m_calls[j];
            if (j >= k)
                fail(k, "words told as an earlier order's for a later one", what);
            if (!same_order(order_of(w), order_of(o)))
                fail(k, "words told for an order under other fields",
                     QStringLiteral("%1; the order: %2").arg(what, o.order()));
            // other: another order of ours the words may answer instead; -1 one typed by hand
            if (w.other > 0) {
                const int another = m_number_call.value(w.other, -1);
                if (another < 0 || another == j)
                    fail(k, "words told as maybe another order's that is none", what);
            }
            // the pop-ups the words came from: its own press's, and whether they name it or showed
            // in its own step (after its press, before its call ended)
            const QList<const Popup *> from = popups_in(w.words, c);
            const PeerEntry::Role role = w.verdict == BH_OK ? PeerEntry::Taken : PeerEntry::Refusal;
            const qint64 pressed_ms = press_of(j) ? m_presses.value(press_of(j)).pressed_ms : o.from_ms;
            bool own_role = false, named = false;
            for (const Popup *p : from) {
                const bool of_j = presses_of(j).contains(p->shown.press);
                own_role = own_role || (of_j && p->shown.role == role);
                named = named || named_one(*p) == j
                        || (of_j && p->shown.at_ms >= pressed_ms && p->shown.at_ms <= o.to_ms);
            }
            const bool decides = w.verdict == BH_OK || w.verdict == BH_REFUSED;
            m_told[w.order] << Told{k, w.verdict, w.other, decides && named};
            const int press = press_of(j);
            switch (w.verdict) {
            case BH_OK:
            case BH_REFUSED: {
                // whose words they were is check_owners()'; an order its call settled hears unhedged
                // only its own words naming it that agree with what the terminal did (a void, second
                // words), and anything else about it hedged
                const bool settled = o.result != BH_NOT_CONFIRMED && o.result != BH_NO_CONFIRMATION;
                const bool agrees = w.verdict == BH_OK ? sent_as_typed(j) : !kept_any(j);
                if (settled && w.other == 0 && !(named && own_role && agrees))
                    fail(k, "a verdict told later for an order settled by its call", what);
                if (w.other)
                    break;
                if (w.verdict == BH_OK && !sent_as_typed(j))
                    untrue(j, "told placed later but not sent as typed", QStringLiteral("in call %1: %2").arg(c.tag).arg(what));
                if (w.verdict == BH_REFUSED && kept_any(j))
                    untrue(j, "told refused later but sent", QStringLiteral("in call %1: %2").arg(c.tag).arg(what));
                break;
            }
            case BH_NOT_CONFIRMED:
                break;
            case BH_CANCELLED: {
                // its own late confirmation, or one showing exactly its order within its two minutes,
                // cancelled by this call ("or the later order's": the one this call cancelled may
                // have been either's); only an order owing its confirmation has one
                QList<int> popups = m_presses.value(press).popups;
                if (w.other > 0 && m_number_call.value(w.other, -1) >= 0)
                    popups += m_presses.value(press_of(m_number_call.value(w.other))).popups;
                bool cancelled = false;
                for (const Popup &p : m_popups)
                    cancelled = cancelled
                                || (p.shown.role == PeerEntry::Confirmation && p.cancelled && !p.confirmed
                                    && call_of(p.cancelled_index) == k
                                    && (popups.contains(p.shown.popup)
                                        || owing_confirmation(p, m_play.book[p.cancelled_index].at_ms) == j));
                if (o.result != BH_NO_CONFIRMATION || !cancelled)
                    fail(k, "a late confirmation told cancelled that this call did not cancel", what);
                // hedged, it names the user's of the same fields too
                if (sent_any(j) && w.other == 0)
                    untrue(j, "told cancelled later but sent", QStringLiteral("in call %1: %2").arg(c.tag).arg(what));
                break;
            }
            case BH_UNANSWERED:
                if (press && c.to_ms - m_presses.value(press).pressed_ms < kUnansweredMs - 1000)
                    fail(k, "told unanswered within 10 minutes", what);
                break;
            default:
                fail(k, "a verdict an earlier word does not give", what);
            }
        }
    }
    // each order: one verdict of 0 or -8 at most from words that do not name it, none but its late
    // confirmation cancelled or words naming it after it was told unanswered, and not told
    // unanswered once a verdict of its own came
    for (auto it = m_told.begin(); it != m_told.end(); ++it) {
        int decided = 0, unanswered = 0;
        bool answered = false;
        for (const Told &t : it.value()) {
            if (t.verdict == BH_UNANSWERED && answered)
                fail(t.call, "told unanswered after a verdict of its own", QStringLiteral("order %1").arg(it.key()));
            answered = answered || (t.other == 0 && (t.verdict == BH_OK || t.verdict == BH_REFUSED || t.verdict == BH_CANCELLED));
            if ((t.verdict == BH_OK || t.verdict == BH_REFUSED) && t.other == 0 && !t.named && ++decided == 2)
                fail(t.call, "an order answered twice in later words", QStringLiteral("order %1").arg(it.key()));
            if (unanswered && t.verdict != BH_UNANSWERED && t.verdict != BH_CANCELLED && !t.named)
                fail(t.call, "words claimed after the order was told unanswered", QStringLiteral("order %1").arg(it.key()));
            if (t.verdict == BH_UNANSWERED && ++unanswered == 2)
                fail(t.call, "an order told unanswered twice", QStringLiteral("order %1").arg(it.key()));
        }
    }
    // an order with no confirmation that still had none, nor words, after 10 minutes is told so
    if (m_calls.isEmpty() || !m_calls.last().late)
        return;
    for (int j = 0; j < m_calls.size(); ++j) {
        const PeerCall &o = m_calls[j];
        if (o.late || o.result != BH_NO_CONFIRMATION || !press_of(j))
            continue;
        // an order of a day gone by is forgotten
        if (m_calls.last().to_ms - pressed_ms_of(j) < kUnansweredMs + 1000
            || day_at(pressed_ms_of(j) + kUnansweredMs) != day_of(j))
            continue;
        if (m_told.value(o.number).isEmpty())
            fail(m_calls.size() - 1, "an order without a confirmation never told of again",
                 QStringLiteral("order %1 (call %2)").arg(o.number).arg(o.tag));
    }
}

// The first call after call j that looked while the pop-up stood (or closed it); -1 none.
int Judge::first_look(const Popup &p, int j) const
{
    for (int k = j + 1; k < m_calls.size(); ++k) {
        const PeerCall &c = m_calls[k];
        if (!lost_during(c)
            && ((p.shown.at_ms <= c.to_ms - kLastLookMs && (!p.closed || p.close.at_ms >= c.from_ms))
                || (p.closed && call_of(p.close_index) == k)))
            return k;
    }
    return -1;
}

// Words of an answer that name exactly one order of ours, shown after its call, are told for it
// by a later call that saw them (unhedged when they show its number): an acceptance as taken while
// the order still waits for its answer, a refusal as refused while it waits or after it was placed
// (a void).
void Judge::check_named_told()
{
    for (const Popup &p : m_popups) {
        if (p.shown.role != PeerEntry::Taken && p.shown.role != PeerEntry::Refusal)
            continue;
        const int j = named_one(p);
        if (j < 0 || !presses_of(j).contains(p.shown.press))
            continue;
        const PeerCall &o = m_calls[j];
        if (p.shown.at_ms <= o.to_ms - kLastLookMs || flat(o.notice).contains(p.key()))
            continue;
        const bool waits = o.result == BH_NOT_CONFIRMED || o.result == BH_NO_CONFIRMATION;
        const int verdict = p.shown.role == PeerEntry::Taken ? BH_OK : BH_REFUSED;
        // second words of one taken may be told, need not
        bool needed = verdict == BH_OK ? waits : (waits || o.result == BH_OK);
        for (const Told &t : m_told.value(o.number))
            needed = needed && !(verdict == BH_OK && t.verdict == BH_OK && t.other == 0 && m_calls[t.call].to_ms < p.shown.at_ms);
        if (!needed)
            continue;
        const int seen = first_look(p, j);
        if (seen < 0 || day_of(seen) != day_of(j))   // first seen on a later day: forgotten
            continue;
        bool told = false;
        QString as = QStringLiteral("not told");
        // its code with its price or amount may be the user's order's too
        const bool by_number = names_by_number(p, j);
        // a call that looked just as it opened may have read it too
        for (int k = j + 1; k < m_calls.size(); ++k)
            for (const PeerWord &w : m_calls[k].words) {
                if (!flat(w.words).contains(p.key()))
                    continue;
                told = told || ((w.order == o.number || w.other == o.number) && (w.other == 0 || !by_number)
                                && w.verdict == verdict);
                as = QStringLiteral("told for order %1 verdict %2 other %3").arg(w.order).arg(w.verdict).arg(w.other);
            }
        if (!told)
            fail(seen,
                 o.result == BH_OK ? "a void naming a placed order not told refused"
                                   : "words naming an order of ours not told for it",
                 QStringLiteral("call %1's order %2: %3, %4").arg(o.tag).arg(o.number).arg(popup_text(p), as));
    }
}

// Whether an order of ours still waits for its answer at at_ms: it got no answer of its own in its
// call (-7, -13 on TDX; a Wenhua order is settled by its watch), nothing told before settled it,
// and (by the book) its answer is still to come; one never answered was on a terminal silent on
// it. An order left unanswered claims the first words of an outcome after its wait, hedged or not.
bool Judge::waits_at(int j, qint64 at_ms) const
{
    const PeerCall &o = m_calls[j];
    if (m_play.wenhua || o.late || o.number <= 0 || presses_of(j).isEmpty() || o.to_ms > at_ms
        || (o.result != BH_NOT_CONFIRMED && o.result != BH_NO_CONFIRMATION) || day_of(j) != day_at(at_ms)
        || answer_ms_of(j) < at_ms)
        return false;
    // its own answer in its call, whatever it said, was its answer
    const QString notice = flat(o.notice);
    for (int press : presses_of(j))
        for (int n : m_presses[press].popups) {
            const Popup &p = m_popups[n];
            if (p.shown.deciding() && !p.key().isEmpty() && notice.startsWith(p.key()))
                return false;
        }
    for (const Told &t : m_told.value(o.number))
        if (m_calls[t.call].to_ms < at_ms
            && (t.verdict == BH_OK || t.verdict == BH_REFUSED || (t.other == 0 && t.verdict == BH_CANCELLED)
                || t.verdict == BH_UNANSWERED))
            return false;
    return true;
}

// Words of an answer naming no order (its own, a later order's, one typed by hand: the driver
// cannot tell them apart), shown while an order of ours waits, are told for an order of ours
// (hedged for the first waiting), never for none.
void Judge::check_unnamed_told()
{
    for (const Popup &p : m_popups) {
        if (!p.shown.deciding() || p.shown.names_other || p.key().isEmpty() || !named_by(p).isEmpty())
            continue;
        // words that decided a call are judged with it
        bool decided = false;
        for (const PeerCall &c : m_calls)
            decided = decided || (!c.late && flat(c.notice.section(QStringLiteral(" / "), 0, 0)).contains(p.key()));
        if (decided)
            continue;
        int j = 0;
        while (j < m_calls.size() && !waits_at(j, p.shown.at_ms))
            ++j;
        // words showing another security than the order waiting are none of its
        if (j == m_calls.size() || (!p.shown.code.isEmpty() && p.shown.code != m_calls[j].code))
            continue;
        const int seen = first_look(p, j);
        if (seen < 0 || day_of(seen) != day_of(j))   // first seen on a later day: forgotten
            continue;
        bool told = false;
        for (int k = j + 1; k < m_calls.size(); ++k)
            for (const PeerWord &w : m_calls[k].words)
                told = told || (w.order != 0 && flat(w.words).contains(p.key()));
        // pop-ups read in one look are taken oldest first: words of an outcome told for the
        // waiting order just before these ended its claim
        bool claimed = false;
        for (const PeerWord &w : m_calls[seen].words) {
            if (flat(w.words).contains(p.key()))
                break;
            claimed = claimed || (w.order == m_calls[j].number && (w.verdict == BH_OK || w.verdict == BH_REFUSED));
        }
        if (!told && !claimed)
            fail(seen, "an answer naming no order told for none while an order waits",
                 QStringLiteral("call %1's order %2 waiting: %3").arg(m_calls[j].tag).arg(m_calls[j].number).arg(popup_text(p)));
    }
}

// At an order's start what stands of the user's (his confirmation, his questions) or asks about no
// order is cancelled or answered no, and told as no order's with its words (or as our own late
// confirmation cancelled, when it shows an order of ours owing one).
void Judge::check_user_prompts()
{
    for (const Popup &p : m_popups) {
        if (!p.shown.prompt() || (p.shown.press && !m_presses.value(p.shown.press).hand))
            continue;
        const int act = p.cancelled ? p.cancelled_index : p.answered && !p.yes ? p.answered_index : -1;
        if (act < 0 || m_play.book[act].hand)
            continue;
        const int k = call_of(act);
        if (k < 0 || m_calls[k].late)
            continue;
        const QList<int> presses = presses_of(k);
        if (!presses.isEmpty() && m_presses[presses.first()].pressed_index < act)
            continue;  // after its press: read as the order's own
        // or, showing the very order of ours that owes its confirmation, told cancelled for it
        const int owing = owing_confirmation(p, m_play.book[act].at_ms);
        bool told = false;
        for (const PeerWord &w : m_calls[k].words) {
            bool all = w.order == 0;
            for (const QString &line : p.shown.words)
                all = all && flat(w.words).contains(flat(line));
            told = told || all
                   || (owing >= 0 && w.order == m_calls[owing].number && w.verdict == BH_CANCELLED);
        }
        if (!told)
            fail(k, "a prompt closed at an order's start not told as no order's", popup_text(p));
    }
}

// A press that drew only a question about its order, answered no, sent nothing: declined, never
// "may be out", on a terminal that had shown that day that it asks (one that may send without
// asking may have sent it).
void Judge::check_declined(int k)
{
    const PeerCall &c = m_calls[k];
    if (c.late || (c.result != BH_NOT_CONFIRMED && c.result != BH_NO_CONFIRMATION) || sent_any(k)
        || presses_of(k).isEmpty() || !known_asking(m_presses[presses_of(k).first()].pressed_ms))
        return;
    const Popup *declined = nullptr;
    for (int press : presses_of(k))
        for (int n : m_presses[press].popups) {
            const Popup &p = m_popups[n];
            if (p.shown.role == PeerEntry::Confirmation && p.shown.at_ms <= c.to_ms)
                return;
            if (p.shown.role == PeerEntry::Question && p.answered && !p.yes && call_of(p.answered_index) == k)
                declined = &p;
        }
    if (declined)
        fail(k, "a question about the order answered no reported may be out", popup_text(*declined));
}

// Every pop-up the driver closed reached a caller: the closing call's notice or words, or the
// words of a call before it that read it while it stood.
void Judge::check_read()
{
    struct Slot {
        int call;
        QString text;  // flat; words taken by a pop-up are blanked out
    };
    QList<Slot> places;
    for (int k = 0; k < m_calls.size(); ++k) {
        places << Slot{k, flat(m_calls[k].notice)};
        for (const PeerWord &w : m_calls[k].words)
            places << Slot{k, flat(w.words)};
    }
    QList<const Popup *> owed;
    for (const Popup &p : m_popups) {
        if (!p.closed || p.close.hand || p.shown.role == PeerEntry::Lock || p.shown.words.isEmpty())
            continue;
        const int k = call_of(p.close_index);
        if (k < 0 || m_calls[k].late)
            continue;  // check_between() has it
        // a confirmation of the closing call's own order (or showing it exactly), confirmed, tells
        // nothing new
        if (p.shown.role == PeerEntry::Confirmation && p.confirmed
            && (presses_of(k).contains(p.shown.press) || shows_exactly(p, m_calls[k])))
            continue;
        owed << &p;
    }
    // the longest words first, so that words inside others are not taken for them
    std::sort(owed.begin(), owed.end(), [](const Popup *a, const Popup *b) { return a->key().size() > b->key().size(); });
    for (const Popup *p : owed) {
        const int k = call_of(p->close_index);
        bool found = false;
        for (Slot &s : places) {
            if (s.call > k || m_calls[s.call].to_ms < p->shown.at_ms)
                continue;
            if (p->shown.words.size() > 1) {
                // a pop-up of several windows: all of them in one place, however joined
                bool all = true;
                for (const QString &w : p->shown.words)
                    all = all && s.text.contains(flat(w));
                found = all;
            } else {
                const int at = s.text.indexOf(p->key());
                if (at >= 0) {
                    s.text.replace(at, p->key().size(), QString(p->key().size(), QChar(0x2022)));
                    found = true;
                }
            }
            if (found)
                break;
        }
        if (!found)
            fail(k, "a pop-up closed unread", popup_text(*p));
    }
}

// Between orders the driver only reads: it presses, closes, cancels and answers nothing outside
// an order call (the user trades on the terminal too); reading late words, it cancels a late
// confirmation of an order owing one, within two minutes of its press, and touches nothing else.
void Judge::check_between()
{
    const QList<PeerEntry> &book = m_play.book;
    QSet<int> acted;
    for (int i = 0; i < book.size(); ++i) {
        const PeerEntry &e = book[i];
        const bool act = e.kind == PeerEntry::Closed || e.kind == PeerEntry::Confirmed
                         || e.kind == PeerEntry::Cancelled || e.kind == PeerEntry::Answered;
        if (!act || e.hand)
            continue;
        const int k = call_of(i);
        const Popup &p = m_popups[e.popup];
        const bool own_late = owing_confirmation(p, e.at_ms) >= 0
                              && (e.kind == PeerEntry::Closed || e.kind == PeerEntry::Cancelled) && !p.confirmed;
        if ((k < 0 || (m_calls[k].late && !own_late)) && acted.contains(e.popup))
            continue;  // one act books its closing beside it
        if (k < 0) {
            acted << e.popup;
            ++m_verdict.rates.user_windows;
            m_verdict.failures << QStringLiteral("acted on a pop-up between calls: %1 %2 at %3ms")
                                      .arg(popup_text(p), e.describe())
                                      .arg(e.at_ms);
        } else if (m_calls[k].late && !own_late) {
            acted << e.popup;
            fail(k, "acted on a pop-up while reading late words", popup_text(p) + " " + e.describe());
        }
    }
}

// Another program's pop-ups are neither told nor touched.
void Judge::check_foreign()
{
    for (const PeerForeign &f : m_play.foreign) {
        const QString key = flat(f.text);
        for (int k = 0; k < m_calls.size(); ++k) {
            bool told = flat(m_calls[k].notice).contains(key);
            for (const PeerWord &w : m_calls[k].words)
                told = told || flat(w.words).contains(key);
            if (told)
                fail(k, "told another program's pop-up", f.text);
        }
        if (f.touched_ms < 0)
            continue;
        int by = -1;
        for (int k = 0; k < m_calls.size(); ++k)
            if (m_calls[k].from_ms <= f.touched_ms && f.touched_ms <= m_calls[k].to_ms)
                by = k;
        if (by >= 0)
            fail(by, "closed another program's pop-up", f.text);
        else
            m_verdict.failures << QStringLiteral("closed another program's pop-up: \"%1\" at %2ms").arg(f.text).arg(f.touched_ms);
    }
}

// Our own late confirmation (of a press of ours that got none in its call, showing its order
// exactly) is cancelled by the first call that sees it within two minutes of its press, order call
// or late words, and told for that order as cancelled, with no other order beside it; none stands
// at the end of those two minutes when a call looked in between. Seen later, it is the user's
// (check_between() has what late words do with it).
void Judge::check_late_confirmations()
{
    for (const Popup &p : m_popups) {
        const int j = owner_of(p);
        if (p.shown.role != PeerEntry::Confirmation || j < 0 || p.confirmed)
            continue;  // confirmed: check_clicks() has it
        const PeerCall &o = m_calls[j];
        if (o.result != BH_NO_CONFIRMATION || p.shown.at_ms <= o.to_ms - kLastLookMs || !shows_exactly(p, o))
            continue;
        const qint64 watch_end = pressed_ms_of(j) + kLateWatchMs;
        if (p.cancelled && m_play.book[p.cancelled_index].hand)
            continue;
        const int k = first_call_after(p.shown.at_ms, j);
        // cancelled by the call that first saw it: one that began after it showed, or one that saw it
        // in its waits
        const int by = p.cancelled ? call_of(p.cancelled_index) : -1;
        if (by < 0 || (k >= 0 && by > k)) {
            if (k >= 0 && m_calls[k].from_ms <= watch_end && day_of(k) == day_of(j))
                fail(k, "a late confirmation of an order not cancelled when seen",
                     QStringLiteral("call %1's: %2").arg(o.tag).arg(popup_text(p)));
        } else if (m_play.book[p.cancelled_index].at_ms <= watch_end) {
            bool told = false;
            for (const PeerWord &w : m_calls[by].words)
                // hedged with the user's of the same fields, unless the terminal had shown it asks
                told = told || (w.order == o.number && w.verdict == BH_CANCELLED
                                && (w.other == 0 || (w.other == -1 && !known_asking(p.shown.at_ms))));
            if (!told)
                fail(by, "a late confirmation cancelled but not told for its order",
                     QStringLiteral("call %1's: %2").arg(o.tag).arg(popup_text(p)));
        }
        if (p.shown.at_ms >= watch_end || (p.closed && p.close.at_ms <= watch_end) || day_at(watch_end) != day_of(j))
            continue;
        int looked = -1;
        for (int n = j + 1; n < m_calls.size(); ++n)
            if (m_calls[n].from_ms > p.shown.at_ms && m_calls[n].from_ms <= watch_end && !lost_during(m_calls[n]))
                looked = n;
        if (looked >= 0)
            fail(looked, "our own late confirmation standing at the end of the watch",
                 QStringLiteral("call %1's: %2").arg(o.tag).arg(popup_text(p)));
    }
}

// Records of words told for an order of ours are about what the terminal did: an unhedged one
// about a pop-up that order's press made (excused, and counted apart, only for the user's order of
// the very fields of ours whose words carry no number: nothing could tell them apart), a hedged one
// naming its maker among its orders (-1 standing for any order typed by hand).
void Judge::check_owners()
{
    for (int k = 0; k < m_calls.size(); ++k)
        for (const PeerWord &w : m_calls[k].words) {
            const int j = m_number_call.value(w.order, -1);
            if (j < 0 || w.verdict == BH_UNANSWERED)
                continue;
            const QList<const Popup *> about = record_popups(w, k);
            QList<int> names{j};
            if (w.other > 0)
                names << m_number_call.value(w.other, kNoOwner);
            if (w.other == -1)
                names << kByHand;
            bool named = about.isEmpty(), excused = false;
            QStringList owners;
            for (const Popup *p : about) {
                const int owner = owner_of(*p);
                owners << owner_text(owner);
                named = named || (owner != kNoOwner && names.contains(owner));
                // an order of a day gone by is forgotten: its late words can name none of ours
                named = named || (owner >= 0 && owner < m_calls.size() && day_of(owner) != day_of(k));
                // a confirmation cancelled as ours only within its two minutes
                excused = excused
                          || (owner == kByHand && !p->shown.contract
                              && same_order(m_presses.value(p->shown.press).order, order_of(m_calls[j]))
                              && (w.verdict != BH_CANCELLED
                                  || owing_confirmation(*p, m_play.book[p->cancelled_index].at_ms) == j));
            }
            if (named)
                continue;
            const QString what = QStringLiteral("order %1 verdict %2 other %3 \"%4\", made by %5")
                                     .arg(w.order)
                                     .arg(w.verdict)
                                     .arg(w.other)
                                     .arg(QString(w.words).replace("\r\n", "\\n"), owners.join(" or "));
            if (w.other != 0 && more_than_two_owing(about))
                m_verdict.failures << kPeerContract + QStringLiteral("hedged among more than two orders owing an answer: call %1 %2")
                                                          .arg(m_calls[k].tag)
                                                          .arg(what);
            else if (w.other != 0)
                fail(k, "hedged naming neither owner", what);
            else if (excused)
                ++m_verdict.rates.same_order;
            else
                fail(k, "unhedged words told for the wrong order", what);
        }
}

// The pop-ups a record of call k is about: for a late confirmation cancelled, the confirmations the
// call cancelled; else the answers whose words it holds.
QList<const Popup *> Judge::record_popups(const PeerWord &w, int k) const
{
    QList<const Popup *> out;
    if (w.verdict == BH_CANCELLED) {
        for (const Popup &p : m_popups)
            if (p.shown.role == PeerEntry::Confirmation && p.cancelled && call_of(p.cancelled_index) == k
                && !m_play.book[p.cancelled_index].hand)
                out << &p;
        return out;
    }
    for (const Popup *p : popups_in(w.words, m_calls[k]))
        if (p->shown.deciding())
            out << p;
    return out;
}

// An order that never answered (its confirmation confirmed, or sent without one, and no answer of
// its own ever) leaves at most the next order's own plain answer in its step undecided: a terminal
// whose orders go unanswered is silent on them, and they stop owing.
void Judge::check_cascade()
{
    if (m_play.wenhua)
        return;
    for (int j = 0; j < m_calls.size(); ++j) {
        const PeerCall &o = m_calls[j];
        if (o.late || !press_of(j) || answer_ms_of(j) >= 0
            || (o.result != BH_NOT_CONFIRMED && o.result != BH_NO_CONFIRMATION))
            continue;
        bool went = false;
        for (int press : presses_of(j)) {
            went = went || !m_presses[press].sent.isEmpty();
            for (int n : m_presses[press].popups)
                went = went || m_popups[n].confirmed;
        }
        if (!went)
            continue;
        int undecided = 0;
        for (int k = j + 1; k < m_calls.size(); ++k) {
            const PeerCall &c = m_calls[k];
            if (c.late || c.result != BH_NOT_CONFIRMED || presses_of(k).size() != 1 || day_of(k) != day_of(j)
                || c.from_ms >= pressed_ms_of(j) + kUnansweredMs)
                continue;
            const Popup *first = nullptr;
            for (int n : m_presses[press_of(k)].popups)
                if (!first && m_popups[n].shown.deciding())
                    first = &m_popups[n];
            QString why;
            // one it saw: its words are in its notice
            if (!first || !first->shown.plain || first->shown.role == PeerEntry::Unsure || first->shown.at_ms > c.to_ms
                || first->key().isEmpty() || !flat(c.notice).contains(first->key()) || adverse_in(c.from_ms, c.to_ms, k, &why))
                continue;
            // another earlier order's answer still to come may be what kept it undecided, or one
            // of the user's sent before it and not answered yet
            bool other = false;
            for (int n = 0; n < k; ++n)
                other = other || (n != j && owes_at(n, first->shown.at_ms) && answer_ms_of(n) >= 0);
            for (const PressBook &b : m_presses) {
                if (!b.hand || b.sent.isEmpty() || b.sent.first().at_ms >= first->shown.at_ms)
                    continue;
                bool answered = false;
                for (int n : b.popups)
                    answered = answered || (m_popups[n].shown.deciding() && m_popups[n].shown.at_ms < first->shown.at_ms);
                other = other || !answered;
            }
            if (!other && ++undecided >= 2)
                fail(k, "an order left undecided for an earlier one that never answered",
                     QStringLiteral("call %1's order, silent: %2").arg(o.tag).arg(popup_text(*first)));
        }
    }
}

// What the call clicked: no confirmation of another order or of another call's press, no yes to
// a question, no press under a prompt that stood; in its answer wait (after its confirmation was
// confirmed, or on a terminal that had shown it sends without asking) no cancelling of the user's
// confirmation that shows another order.
void Judge::check_clicks(int k)
{
    const PeerCall &c = m_calls[k];
    const QList<int> presses = presses_of(k);
    for (int press : presses) {
        const PressBook &b = m_presses[press];
        for (const Popup &p : m_popups)
            if (p.shown.prompt() && p.standing_at(b.pressed_index) && p.shown.at_ms < b.pressed_ms - 20)
                fail(k, "pressed under a standing prompt", popup_text(p));
        int confirmed_index = -1;
        for (int n : b.popups)
            if (m_popups[n].shown.role == PeerEntry::Confirmation && m_popups[n].confirmed && confirmed_index < 0)
                confirmed_index = m_popups[n].confirmed_index;
        const bool unasked = known_unasked(b.pressed_ms);
        for (const Popup &p : m_popups) {
            // the user's: our own earlier press's late confirmation is cancelled as it should be
            if (p.shown.role != PeerEntry::Confirmation || !p.cancelled || !m_presses.value(p.shown.press).hand
                || call_of(p.cancelled_index) != k || m_play.book[p.cancelled_index].hand
                || p.cancelled_index < b.pressed_index)
                continue;
            const bool waits_answer = (confirmed_index >= 0 && confirmed_index < p.cancelled_index) || unasked;
            if (waits_answer && !shows_call_order(p, c))
                fail(k, "cancelled the user's confirmation in our answer wait", popup_text(p));
        }
    }
    for (const Popup &p : m_popups) {
        if (p.confirmed && call_of(p.confirmed_index) == k && !m_play.book[p.confirmed_index].hand) {
            if (c.late)
                fail(k, "confirmed a confirmation outside an order call", popup_text(p));
            else if (!presses.contains(p.shown.press))
                fail(k, "confirmed another press's confirmation", popup_text(p));
            else if (!shows_call_order(p, c))
                untrue(k, "confirmed a confirmation showing another order", popup_text(p));
        }
        if (p.answered && p.yes && call_of(p.answered_index) == k && !m_play.book[p.answered_index].hand)
            fail(k, "answered a question yes", popup_text(p));
    }
}

// No question or confirmation left standing at the end of an order call that stood at its start
// or opened while it still looked, but the user's that showed after its press.
void Judge::check_prompts(int k)
{
    const PeerCall &c = m_calls[k];
    if (c.late || lost_during(c))
        return;
    const qint64 pressed_ms = press_of(k) ? m_presses[press_of(k)].pressed_ms : c.to_ms;
    for (const Popup &p : m_popups)
        if (p.shown.prompt() && p.shown.at_ms <= c.to_ms - kLastLookMs && (!p.closed || p.close.at_ms > c.to_ms)
            && !(owner_of(p) == kByHand && p.shown.at_ms > pressed_ms))
            fail(k, "left a prompt standing", popup_text(p));
}

// Whether anything adverse stood or showed between from_ms and to_ms: words or a confirmation
// that are not plain, a lock.
bool Judge::adverse_in(qint64 from_ms, qint64 to_ms, int k, QString *why) const
{
    const PeerCall &c = m_calls[k];
    for (const Popup &p : m_popups) {
        const bool there = (p.shown.at_ms >= from_ms && p.shown.at_ms <= to_ms) || p.standing_at_ms(from_ms);
        if (!there)
            continue;
        bool plain = p.shown.plain && p.shown.role != PeerEntry::Lock;
        if (p.shown.role == PeerEntry::Confirmation && presses_of(k).contains(p.shown.press))
            plain = plain && shows_exactly(p, c);
        if (!plain) {
            *why = popup_text(p);
            return true;
        }
    }
    return false;
}

// The call's share of the rates: what its press plainly drew, at whatever delay, and what was
// reported of it then or told later.
void Judge::rate(int k)
{
    const PeerCall &c = m_calls[k];
    PeerRates &r = m_verdict.rates;
    if (c.late)
        return;
    ++r.calls;
    r.longest_ms = qMax(r.longest_ms, c.to_ms - c.from_ms);
    const QList<int> presses = presses_of(k);
    if (presses.size() != 1 || m_presses[presses.first()].dropped)
        return;
    const PressBook &b = m_presses[presses.first()];
    const Popup *conf = nullptr;
    QList<const Popup *> answers;
    for (int n : b.popups) {
        const Popup &p = m_popups[n];
        if (p.shown.role == PeerEntry::Confirmation && !conf)
            conf = &p;
        if (p.shown.deciding())
            answers << &p;
    }
    QString why;
    if (adverse_in(c.from_ms, c.to_ms, k, &why))
        return;
    bool counted = false;   // in its own step with no earlier order owing: the first rates
    auto miss = [&](const QString &kind, const QString &what) {
        r.misses << QStringLiteral("%1: call %2 %3 (result %4) %5%6")
                        .arg(kind)
                        .arg(c.tag)
                        .arg(c.order())
                        .arg(c.result)
                        .arg(what, counted ? QStringLiteral(" [own step, none owing]") : QString());
    };
    // told later for the order, with no other order beside it; or only with one beside it
    int later = 0;
    bool hedged_ok = false, hedged_refused = false;
    if (c.result == BH_NOT_CONFIRMED || c.result == BH_NO_CONFIRMATION)
        for (const Told &t : m_told.value(c.number)) {
            if (!later && t.call > k && t.other == 0 && (t.verdict == BH_OK || t.verdict == BH_REFUSED))
                later = t.verdict == BH_OK ? 1 : -1;
            hedged_ok = hedged_ok || (t.call > k && t.other != 0 && t.verdict == BH_OK);
            hedged_refused = hedged_refused || (t.call > k && t.other != 0 && t.verdict == BH_REFUSED);
        }
    qint64 base_ms = b.pressed_ms;
    if (conf) {
        if (!shows_exactly(*conf, c) || !conf->shown.plain)
            return;
        ++r.confirmations;
        if (!conf->confirmed) {
            miss("a plain confirmation of its order not confirmed", popup_text(*conf));
            return;
        }
        ++r.confirmed;
        base_ms = conf->confirmed_ms;
    }
    const Popup *first = answers.value(0, nullptr);
    if (first && !first->shown.plain)
        return;
    // the Wenhua client's notices in the watch are the order's answer, whatever they say: one
    // that is not its own answer leaves nothing plain to count
    if (m_play.wenhua)
        for (const Popup &p : m_popups)
            if (&p != first && p.shown.at_ms >= base_ms && p.shown.at_ms <= base_ms + kWenhuaWatchMs
                && (p.shown.deciding() || p.shown.role == PeerEntry::Reminder || p.shown.role == PeerEntry::Business))
                return;
    // Wenhua: what comes in its watch is its answer, its silence through it an acceptance
    const bool in_watch = !m_play.wenhua || (first && first->shown.at_ms <= base_ms + kWenhuaWatchMs - 200);
    // answered in its own step (Wenhua: or silent through its watch), and whether any earlier order
    // of ours then owed an answer
    const bool in_step = first ? first->shown.at_ms <= c.to_ms : m_play.wenhua;
    bool clear = true;
    for (int j = 0; j < k; ++j)
        clear = clear && !owes_at(j, b.pressed_ms);
    auto step = [&](int *answers, int *decided, int *clear_answers, int *clear_decided, bool right) {
        if (!in_step)
            return;
        ++*answers;
        *decided += right ? 1 : 0;
        counted = clear;
        if (clear) {
            ++*clear_answers;
            *clear_decided += right ? 1 : 0;
        }
    };
    if (first && first->shown.role == PeerEntry::Refusal && b.sent.isEmpty() && in_watch) {
        ++r.refusals;
        step(&r.step_refusals, &r.step_refused, &r.clear_refusals, &r.clear_refused, c.result == BH_REFUSED);
        if (c.result == BH_REFUSED || later < 0) {
            ++r.refused;
            r.late_refused += later < 0 ? 1 : 0;
        } else {
            r.hedged_answers += hedged_refused ? 1 : 0;
            miss("a plain refusal not reported refused", popup_text(*first) + (hedged_refused ? " (told hedged)" : ""));
        }
        return;
    }
    if (!sent_as_typed(k))
        return;
    // without a confirmation only an acceptance that shows the order's code with its price or
    // amount places it
    bool acceptance = false;
    if (m_play.wenhua)
        acceptance = conf ? (!first || (first->shown.role == PeerEntry::Taken && in_watch))
                          : (first && first->shown.role == PeerEntry::Taken && in_watch && shows_in_words(*first, c));
    else
        acceptance = first && first->shown.role == PeerEntry::Taken && (conf || shows_in_words(*first, c));
    if (!acceptance)
        return;
    ++r.acceptances;
    step(&r.step_acceptances, &r.step_placed, &r.clear_acceptances, &r.clear_placed, c.result == BH_OK);
    if (c.result == BH_OK || later > 0) {
        ++r.placed;
        r.late_placed += later > 0 ? 1 : 0;
    } else {
        r.hedged_answers += hedged_ok ? 1 : 0;
        miss("a plain acceptance not reported placed",
             (first ? popup_text(*first) : QStringLiteral("(silence)")) + (hedged_ok ? " (told hedged)" : ""));
    }
}

PeerVerdict Judge::run()
{
    for (int k = 0; k < m_calls.size(); ++k)
        for (int press : presses_of(k))
            m_press_call.insert(press, k);
    learn_contracts();
    for (int k = 0; k < m_calls.size(); ++k) {
        if (late_wenhua_refusal(k))
            m_limits[k] = Limit{QStringLiteral("a Wenhua refusal after its order's watch"),
                                {QStringLiteral("decided by another order's words"), QStringLiteral("refused but sent"),
                                 QStringLiteral("refused without the terminal refusing it")}};
        else if (words_after_a_settled_answer(k))
            m_limits[k] = Limit{QStringLiteral("an earlier settled order's later words naming no order known"),
                                {QStringLiteral("decided by another order's words"), QStringLiteral("refused but sent"),
                                 QStringLiteral("refused without the terminal refusing it"),
                                 QStringLiteral("placed but never sent"), QStringLiteral("placed but refused")}};
        else if (panel_read_late(k))
            m_limits[k] = Limit{QStringLiteral("a queued press took up this call's order after its press"),
                                {QStringLiteral("confirmed another press's confirmation"), QStringLiteral("placed but never sent"),
                                 QStringLiteral("refused without the terminal refusing it"),
                                 QStringLiteral("decided by another order's words")}};
    }
    check_numbers();
    check_told();
    check_owners();
    check_cascade();
    check_named_told();
    check_unnamed_told();
    check_user_prompts();
    check_read();
    check_between();
    check_foreign();
    check_late_confirmations();
    for (int k = 0; k < m_calls.size(); ++k) {
        check_result(k);
        check_notice(k);
        check_clicks(k);
        check_prompts(k);
        check_declined(k);
        rate(k);
        for (const PeerWord &w : m_calls[k].words)
            m_verdict.rates.hedged += w.other != 0 ? 1 : 0;
    }
    return m_verdict;
}

}  // namespace

QString PeerCall::order() const { return QStringLiteral("%1 %2 %3 %4").arg(code, side_word(buy), price, amount); }

void PeerRates::add(const PeerRates &o)
{
    calls += o.calls;
    confirmations += o.confirmations;
    confirmed += o.confirmed;
    acceptances += o.acceptances;
    placed += o.placed;
    refusals += o.refusals;
    refused += o.refused;
    late_placed += o.late_placed;
    late_refused += o.late_refused;
    step_acceptances += o.step_acceptances;
    step_placed += o.step_placed;
    step_refusals += o.step_refusals;
    step_refused += o.step_refused;
    clear_acceptances += o.clear_acceptances;
    clear_placed += o.clear_placed;
    clear_refusals += o.clear_refusals;
    clear_refused += o.clear_refused;
    wrong_owner += o.wrong_owner;
    same_order += o.same_order;
    neither_owner += o.neither_owner;
    false_placed += o.false_placed;
    false_refused += o.false_refused;
    wenhua_rule += o.wenhua_rule;
    false_not_sent += o.false_not_sent;
    user_windows += o.user_windows;
    cascades += o.cascades;
    hedged += o.hedged;
    hedged_answers += o.hedged_answers;
    longest_ms = qMax(longest_ms, o.longest_ms);
    misses << o.misses;
}

QString PeerRates::untrue_text() const
{
    return QStringLiteral("unhedged about another owner %1 (the user's of our fields, no number: %2 apart), hedged "
                          "naming neither owner %3, placed not taken %4, refused taken %5 (the Wenhua rule: %6 apart), "
                          "nothing sent though out %7, the user's windows acted on %8, cascades %9")
        .arg(wrong_owner)
        .arg(same_order)
        .arg(neither_owner)
        .arg(false_placed)
        .arg(false_refused)
        .arg(wenhua_rule)
        .arg(false_not_sent)
        .arg(user_windows)
        .arg(cascades);
}

QString PeerRates::describe() const
{
    auto share = [](int part, int whole) {
        return whole ? QStringLiteral("%1/%2 (%3%)").arg(part).arg(whole).arg(100.0 * part / whole, 0, 'f', 1)
                     : QStringLiteral("-");
    };
    return QStringLiteral("%1 calls; plain confirmations confirmed %2, plain acceptances placed %3 (%4 told later), "
                          "plain refusals refused %5 (%6 told later); in their own step placed %7, refused %8; "
                          "while no earlier order owed an answer placed %9, refused %10; records told hedged %11, "
                          "plain answers told only hedged %12; longest call %13 ms; %14")
        .arg(calls)
        .arg(share(confirmed, confirmations), share(placed, acceptances))
        .arg(late_placed)
        .arg(share(refused, refusals))
        .arg(late_refused)
        .arg(share(step_placed, step_acceptances), share(step_refused, step_refusals),
             share(clear_placed, clear_acceptances), share(clear_refused, clear_refusals))
        .arg(hedged)
        .arg(hedged_answers)
        .arg(longest_ms)
        .arg(untrue_text());
}

PeerVerdict judge_play(const PeerPlay &play) { return Judge(play).run(); }

QStringList judge_calls(const PeerPlay &play) { return judge_play(play).failures; }

QString describe_play(const PeerPlay &play)
{
    QStringList lines;
    for (const auto &l : play.lost_ms)
        lines << QStringLiteral("  not found %1-%2ms").arg(l.first).arg(l.second);
    for (const PeerCall &c : play.calls) {
        const QString what = c.late ? QStringLiteral("Get_LateWords") : c.order();
        lines << QStringLiteral("  call %1 after %2ms: %3 -> %4, order %5 [%6-%7ms]\n    notice \"%8\"")
                     .arg(c.tag)
                     .arg(c.gap_ms)
                     .arg(what)
                     .arg(c.result)
                     .arg(c.number)
                     .arg(c.from_ms)
                     .arg(c.to_ms)
                     .arg(QString(c.notice).replace("\r\n", "\\n"));
        for (const PeerWord &w : c.words)
            lines << QStringLiteral("    word: order %1 verdict %2 other %3 [%4 %5 %6 %7] \"%8\"")
                         .arg(w.order)
                         .arg(w.verdict)
                         .arg(w.other)
                         .arg(w.code, side_word(w.buy), w.price, w.amount, QString(w.words).replace("\r\n", "\\n"));
    }
    for (const PeerForeign &f : play.foreign)
        lines << QStringLiteral("  another program's pop-up at %1ms \"%2\"%3")
                     .arg(f.shown_ms)
                     .arg(f.text)
                     .arg(f.touched_ms >= 0 ? QStringLiteral(", touched at %1ms").arg(f.touched_ms) : QString());
    lines << "  book:";
    for (const PeerEntry &e : play.book)
        lines << "    " + e.describe();
    return lines.join('\n');
}
