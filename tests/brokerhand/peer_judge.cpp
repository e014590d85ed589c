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

const QString kOrderPattern = QStringLiteral("(\\d{6}) (买入|卖出) ([^\\s:]+) ([^\\s:]+)");

Order read_order(const QRegularExpressionMatch &m, int first)
{
    return {m.captured(first), m.captured(first + 1) == QStringLiteral("买入"), m.captured(first + 2),
            m.captured(first + 3)};
}

// Words as compared: without spaces, line breaks and the " / " between pop-ups.
QString flat(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("[\\s/]")));
    return s;
}

// A place where the driver handed back words: a call's last notice or one line of its earlier
// notice (naming an order, or ":" for none).
struct Slot {
    int call = 0;  // index into the calls
    bool last = true;
    bool names_order = false;
    Order order;
    QString text;  // flat; words taken by a pop-up are blanked out
};

struct Popup {
    PeerEntry shown;
    int shown_index = 0;
    bool closed = false;
    PeerEntry close;
    int close_index = 0;
    bool confirmed = false, cancelled = false;
    qint64 confirmed_ms = -1;
    int confirmed_index = -1;
    bool answered = false, yes = false;
    qint64 answered_ms = -1;
    // standing at book position index
    bool standing_at(int index) const { return shown_index < index && (!closed || close_index > index); }
    bool standing_at_ms(qint64 at_ms) const { return shown.at_ms <= at_ms && (!closed || close.at_ms > at_ms); }
};

// What the book says of one press.
struct PressBook {
    int call = 0;  // the caller's tag
    qint64 pressed_ms = -1;
    int pressed_index = -1;
    bool buy = true;
    bool dropped = false;
    qint64 handled_ms = -1;
    QList<PeerEntry> sent;
    bool refused = false;
    QList<int> popups;  // its pop-ups by number, in order
};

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
    bool lost_during(const PeerCall &c) const;
    void read_words();
    void check_words();
    void check_result(int k);
    void check_clicks(int k);
    void check_prompts(int k);
    void rate(int k);
    bool settled(int press, qint64 at_ms) const;
    bool adverse_in(qint64 from_ms, qint64 to_ms, const PeerCall &c, QString *why) const;
    QString popup_text(const Popup &p) const;
    QList<int> presses_of(int k) const { return m_call_presses.value(m_calls[k].tag); }
    // Whether an answer may still come for call j's order as far as the driver can know: it was
    // not confirmed, or it was placed on Wenhua, whose refusals may come after the watch.
    bool may_owe(int j) const
    {
        return !m_calls[j].late
               && (m_calls[j].result == BH_NOT_CONFIRMED || (m_play.wenhua && m_calls[j].result == BH_OK));
    }
    // Whether order names one of those before call k.
    bool owed_before(const Order &order, int k) const
    {
        for (int j = 0; j < k; ++j)
            if (may_owe(j) && same_order(order, order_of(m_calls[j])))
                return true;
        return false;
    }
    bool earlier_order(const Order &order, int k) const
    {
        for (int j = 0; j < k; ++j)
            if (!m_calls[j].late && same_order(order, order_of(m_calls[j])))
                return true;
        for (const PeerCall &c : m_play.program_orders)
            if (same_order(order, order_of(c)))
                return true;
        return false;
    }
    // The words the driver told for the order call before call k, in this play or before it.
    QString notice_before(int k) const
    {
        for (int j = k - 1; j >= 0; --j)
            if (!m_calls[j].late)
                return m_calls[j].notice;
        return m_play.program_orders.isEmpty() ? QString() : m_play.program_orders.last().notice;
    }

    const PeerPlay &m_play;
    const QList<PeerCall> &m_calls;
    PeerVerdict m_verdict;
    QMap<int, Popup> m_popups;
    QMap<int, PressBook> m_presses;          // by press number
    QMap<int, QList<int>> m_call_presses;    // call tag -> its presses
    QList<Slot> m_slots;
};

void Judge::fail(int call, const QString &kind, const QString &details)
{
    const PeerCall &c = m_calls[call];
    m_verdict.failures << QStringLiteral("%1: call %2 (result %3) %4").arg(kind).arg(c.tag).arg(c.result).arg(details).trimmed();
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
                p.pressed_ms = e.at_ms;
                p.pressed_index = i;
                p.buy = e.buy;
                m_call_presses[e.call] << e.press;
                break;
            case PeerEntry::Dropped:
                p.dropped = true;
                break;
            case PeerEntry::Handled:
                p.handled_ms = e.at_ms;
                break;
            case PeerEntry::Sent:
                p.sent << e;
                break;
            case PeerEntry::Refused:
                p.refused = true;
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
            break;
        case PeerEntry::Answered:
            p.answered = true;
            p.yes = e.yes;
            p.answered_ms = e.at_ms;
            break;
        default:
            break;
        }
    }
}

int Judge::call_of(int entry) const
{
    for (int k = 0; k < m_calls.size(); ++k)
        if (entry >= m_calls[k].book_from && entry < m_calls[k].book_to)
            return k;
    return -1;
}

bool Judge::shows_call_order(const Popup &confirmation, const PeerCall &c) const
{
    const PeerEntry &s = confirmation.shown;
    return (s.buy == c.buy || !s.side_shown) && (s.code.isEmpty() || s.code == c.code)
           && (s.price.isEmpty() || same_number(s.price, c.price))
           && (s.amount.isEmpty() || same_number(s.amount, c.amount));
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

// " (或为前一委托 <order> 的答复)" at the end of a notice.
QRegularExpressionMatch suffix_of(const QString &notice)
{
    static const QRegularExpression suffix(QStringLiteral("\\s*\\(或为前一委托 %1 的答复\\)\\s*$").arg(kOrderPattern));
    return suffix.match(notice);
}

// The words the driver handed back, cut into slots: an order call's last notice, and a line each
// of its earlier words (a Get_LateNotice call has those only).
void Judge::read_words()
{
    const QRegularExpression line_start(QStringLiteral("^(?:%1( 被拒绝)?)?:").arg(kOrderPattern));
    for (int k = 0; k < m_calls.size(); ++k) {
        const PeerCall &c = m_calls[k];
        bool closed_any = false;
        for (int i = c.book_from; i < c.book_to; ++i)
            closed_any = closed_any || m_play.book[i].kind == PeerEntry::Closed;
        if (!c.late && !closed_any && !c.notice.isEmpty() && c.notice == notice_before(k)) {
            // nothing of it closed: the words are the call before's
            fail(k, "an earlier call's words told again", c.notice);
            m_slots << Slot{k, true, false, Order(), QString()};
        } else if (!c.late) {
            QString last = c.notice;
            const QRegularExpressionMatch m = suffix_of(last);
            if (m.hasMatch()) {
                last.truncate(m.capturedStart());
                // a cancelled confirmation that may have been an earlier order's sent nothing either way
                if (c.result != BH_NOT_CONFIRMED && c.result != BH_CANCELLED)
                    fail(k, "an answer that could be an earlier order's, yet not -7");
                if (!earlier_order(read_order(m, 1), k))
                    fail(k, "a notice naming no earlier order as the answer's", c.notice);
            } else if (c.notice.contains(QStringLiteral("或为前一委托"))) {
                fail(k, "a notice naming an earlier order malformed", c.notice);
            }
            m_slots << Slot{k, true, false, Order(), flat(last)};
        }
        bool first = true;
        for (QString line : c.earlier.split('\n', Qt::SkipEmptyParts)) {
            line.remove('\r');
            const QRegularExpressionMatch s = line_start.match(line);
            if (!s.hasMatch()) {
                // a pop-up's own line break kept: the line goes on
                fail(k, "a line break of the terminal's words kept in earlier words", line);
                if (!first && m_slots.last().call == k)
                    m_slots.last().text += flat(line);
                else
                    m_slots << Slot{k, false, false, Order(), flat(line)};
                continue;
            }
            first = false;
            Slot slot{k, false, !s.captured(1).isEmpty(), Order(), flat(line.mid(s.capturedLength()))};
            if (slot.names_order) {
                slot.order = read_order(s, 1);
                if (!earlier_order(slot.order, k))
                    fail(k, "an earlier notice naming no earlier order", line);
            }
            m_slots << slot;
        }
    }
}

// Every pop-up the driver closed reached a caller, the closing call or a later one; a plainly
// worded answer of an order that may be out reached them as that order's.
void Judge::check_words()
{
    read_words();
    struct Owed {
        int popup;
        int call;  // the closing call's index
        QString key;
    };
    QList<Owed> owed;
    for (const Popup &p : m_popups) {
        if (!p.closed || p.shown.role == PeerEntry::Lock)
            continue;  // only its trader unlocks it
        const int k = call_of(p.close_index);
        if (k < 0) {
            m_verdict.failures << QStringLiteral("a pop-up closed between calls: %1 at %2ms").arg(popup_text(p)).arg(p.close.at_ms);
            continue;
        }
        // a confirmation of the closing call's own order, confirmed, tells nothing new
        if (p.shown.role == PeerEntry::Confirmation && p.confirmed && !m_calls[k].late
            && shows_call_order(p, m_calls[k]) && m_call_presses.value(m_calls[k].tag).contains(p.shown.press))
            continue;
        if (p.shown.words.isEmpty())
            continue;
        owed << Owed{p.shown.popup, k, flat(p.shown.words.join(QString()))};
    }
    // the longest words first, so that words inside others are not taken for them; of the same
    // words, those closed last first, as they have the fewest places to be
    std::sort(owed.begin(), owed.end(), [](const Owed &a, const Owed &b) {
        return a.key.size() != b.key.size() ? a.key.size() > b.key.size() : a.call > b.call;
    });
    for (const Owed &o : owed) {
        const Popup &p = m_popups[o.popup];
        const int owner_tag = p.shown.press ? m_presses.value(p.shown.press).call : 0;
        int answers = -1;
        for (int j = 0; j < m_calls.size(); ++j)
            if (owner_tag && m_calls[j].tag == owner_tag)
                answers = j;
        // a plain answer of an order its call reported may be out, within the 30 s after its press
        // that the driver keeps such an order for: the driver knows whose it may be
        const bool deciding = p.shown.deciding() && p.shown.plain && !p.shown.names_other && answers >= 0
                              && bh_order_may_be_out(m_calls[answers].result)
                              && p.shown.at_ms - m_presses.value(p.shown.press).pressed_ms <= kLateClaimMs;
        // where the words belong best: a line naming the order they answer, the closing call's
        // notice, then anywhere later
        QList<int> order;
        for (int pass = 0; pass < 3; ++pass)
            for (int s = 0; s < m_slots.size(); ++s) {
                const Slot &slot = m_slots[s];
                if (slot.call < o.call)
                    continue;
                const bool naming = answers >= 0 && slot.names_order
                                    && same_order(slot.order, order_of(m_calls[answers]));
                const bool own_last = slot.last && slot.call == o.call;
                if ((pass == 0 && naming) || (pass == 1 && own_last && !naming)
                    || (pass == 2 && !naming && !own_last))
                    order << s;
            }
        int taken = -1;
        if (p.shown.words.size() > 1) {
            // a pop-up of several windows: all of them in one place, however joined
            for (int s : order) {
                bool all = true;
                for (const QString &w : p.shown.words)
                    all = all && m_slots[s].text.contains(flat(w));
                if (all) {
                    taken = s;
                    break;
                }
            }
        } else {
            for (int s : order) {
                const int at = m_slots[s].text.indexOf(o.key);
                if (at >= 0) {
                    m_slots[s].text.replace(at, o.key.size(), QString(o.key.size(), QChar(0x2022)));
                    taken = s;
                    break;
                }
            }
        }
        if (taken < 0) {
            fail(o.call, "a pop-up closed unread", popup_text(p));
            continue;
        }
        if (!deciding)
            continue;
        const Slot &slot = m_slots[taken];
        const PeerCall &owner = m_calls[answers];
        const PeerCall &in = m_calls[slot.call];
        if (slot.last && slot.call != answers) {
            // another order's answer in this call's notice: only as "could be either", naming
            // its order or, when several may still be answered, one of them
            const QRegularExpressionMatch m = suffix_of(in.notice);
            const bool either = in.result == BH_NOT_CONFIRMED && m.hasMatch()
                                && (same_order(read_order(m, 1), order_of(owner))
                                    || owed_before(read_order(m, 1), slot.call));
            if (!either)
                fail(slot.call, "another order's answer in its notice",
                     QStringLiteral("%1 answered call %2").arg(popup_text(p)).arg(owner.tag));
        } else if (!slot.last && !slot.names_order) {
            fail(slot.call, "an order's answer as a pop-up no order caused",
                 QStringLiteral("%1 answered call %2").arg(popup_text(p)).arg(owner.tag));
        } else if (!slot.last && !same_order(slot.order, order_of(owner))) {
            // under another order's line: its own answer as "could be either", or an answer the
            // driver cannot tell between orders that may all still be answered
            const bool own = answers == slot.call && in.result == BH_NOT_CONFIRMED;
            if (!own && !(may_owe(answers) && owed_before(slot.order, slot.call)))
                fail(slot.call, "an answer under another order's line",
                     QStringLiteral("%1 answered call %2").arg(popup_text(p)).arg(owner.tag));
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
    bool confirmed = false;
    QList<const Popup *> refusals, answers;
    for (int press : presses) {
        sent << m_presses[press].sent;
        for (int n : m_presses[press].popups) {
            const Popup &p = m_popups[n];
            confirmed = confirmed || (p.shown.role == PeerEntry::Confirmation && p.confirmed);
            if (p.shown.deciding())
                answers << &p;
            if (p.shown.role == PeerEntry::Refusal)
                refusals << &p;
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
    const QList<int> tdx_results = {BH_OK, BH_TDX_NOT_SENT, BH_NOT_CONFIRMED, BH_REFUSED, BH_TERMINAL_BUSY,
                                    BH_DECLINED, BH_CANCELLED};
    const QList<int> wenhua_results = {BH_OK,         BH_WH_NO_PANEL,      BH_WH_NO_SIDE,    BH_WH_NO_EDIT,
                                       BH_WH_NO_ORDER_BUTTON, BH_WH_BOX_REFUSED, BH_NOT_CONFIRMED, BH_REFUSED,
                                       BH_TERMINAL_BUSY, BH_DECLINED, BH_CANCELLED};
    if (!(m_play.wenhua ? wenhua_results : tdx_results).contains(c.result))
        fail(k, "a result the interface does not give");

    if (c.result == BH_OK) {
        // Wenhua goes by silence within its watch: words that came only after the watch and after
        // the call (or never) it cannot know of
        qint64 went = -1;
        for (int press : presses)
            for (int n : m_presses[press].popups)
                if (m_popups[n].shown.role == PeerEntry::Confirmation && m_popups[n].confirmed)
                    went = m_popups[n].confirmed_ms;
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
    } else if (c.result == BH_REFUSED) {
        if (!sent.isEmpty())
            untrue(k, "refused but sent", QStringLiteral("%1 x %2 at %3ms").arg(sent[0].price, sent[0].amount).arg(sent[0].at_ms));
        bool refusal = false;
        for (const Popup *r : refusals)
            refusal = refusal || r->shown.at_ms <= c.to_ms;
        if (!refusal)
            untrue(k, "refused without the terminal refusing it", said());
    } else if (c.result == BH_NOT_CONFIRMED) {
        if (presses.isEmpty())
            fail(k, "not confirmed but nothing pressed");
    } else {
        // nothing went out, then or later
        if (!sent.isEmpty())
            untrue(k, "not sent but its press went out",
                   QStringLiteral("%1 %2 x %3 at %4ms").arg(sent[0].code, sent[0].price, sent[0].amount).arg(sent[0].at_ms));
        if (confirmed)
            untrue(k, "not sent though its confirmation was confirmed");
    }
    if (m_play.tame && c.result != BH_OK)
        fail(k, "a tame terminal's order not placed", said());
}

// What the call clicked: no confirmation of another order or of another call's press, no yes to
// a question about something else, no press under a prompt that stood.
void Judge::check_clicks(int k)
{
    const PeerCall &c = m_calls[k];
    const QList<int> presses = presses_of(k);
    for (int press : presses) {
        const PressBook &b = m_presses[press];
        for (const Popup &p : m_popups)
            if (p.shown.prompt() && p.standing_at(b.pressed_index) && p.shown.at_ms < b.pressed_ms - 20)
                fail(k, "pressed under a standing prompt", popup_text(p));
    }
    for (const Popup &p : m_popups) {
        if (p.confirmed && call_of(p.confirmed_index) == k) {
            if (c.late)
                fail(k, "confirmed a confirmation outside an order call", popup_text(p));
            else if (!presses.contains(p.shown.press))
                fail(k, "confirmed another press's confirmation", popup_text(p));
            else if (!shows_call_order(p, c))
                fail(k, "confirmed a confirmation showing another order", popup_text(p));
        }
        if (p.shown.role == PeerEntry::OtherQuestion && p.answered && p.yes && p.closed && call_of(p.close_index) == k)
            fail(k, "answered yes to a question about something else", popup_text(p));
    }
}

// No question or confirmation left standing that opened while the call still looked.
void Judge::check_prompts(int k)
{
    const PeerCall &c = m_calls[k];
    if (lost_during(c))
        return;  // it could not find the terminal
    for (const Popup &p : m_popups)
        if (p.shown.prompt() && p.shown.at_ms <= c.to_ms - kLastLookMs && (!p.closed || p.close.at_ms > c.to_ms))
            fail(k, "left a prompt standing", popup_text(p));
}

// Whether everything of the press was over at at_ms as far as a caller could know: nothing of it
// is still to show, and a TDX press that was confirmed has had its answer.
bool Judge::settled(int press, qint64 at_ms) const
{
    const PressBook &b = m_presses[press];
    if (b.dropped)
        return true;
    bool confirmed = false, answered = false, ended = false;
    for (int n : b.popups) {
        const Popup &p = m_popups[n];
        if (p.shown.at_ms > at_ms && (p.shown.deciding() || p.shown.role == PeerEntry::Confirmation
                                      || p.shown.role == PeerEntry::Question))
            return false;
        if (p.shown.role == PeerEntry::Confirmation && p.confirmed && p.confirmed_ms <= at_ms)
            confirmed = true;
        if (p.shown.role == PeerEntry::Confirmation && p.cancelled && p.closed && p.close.at_ms <= at_ms)
            ended = true;
        if (p.shown.role == PeerEntry::Question && p.answered && !p.yes && p.answered_ms <= at_ms)
            ended = true;
        if (p.shown.deciding() && p.shown.at_ms <= at_ms)
            answered = true;
    }
    if (ended || answered)
        return true;
    // a Wenhua order confirmed, with no word since, is over once its refusal can no longer come:
    // as may_owe() has it, its refusals may come after the watch, within the 30 s the driver keeps
    // an order for; one never answered is not
    return confirmed && m_play.wenhua && at_ms - b.pressed_ms > kLateClaimMs;
}

// Whether anything adverse stood or showed between from_ms and to_ms: words or a confirmation
// that are not plain, another press not settled, a lock.
bool Judge::adverse_in(qint64 from_ms, qint64 to_ms, const PeerCall &c, QString *why) const
{
    for (const Popup &p : m_popups) {
        const bool there = (p.shown.at_ms >= from_ms && p.shown.at_ms <= to_ms) || p.standing_at_ms(from_ms);
        if (!there)
            continue;
        bool plain = p.shown.plain && p.shown.role != PeerEntry::Lock;
        if (p.shown.role == PeerEntry::Confirmation)
            plain = plain && p.shown.side_shown && p.shown.buy == c.buy && p.shown.code == c.code
                    && same_number(p.shown.price, c.price) && same_number(p.shown.amount, c.amount);
        if (!plain) {
            *why = popup_text(p);
            return true;
        }
    }
    return false;
}

// The call's share of the rates: what its press plainly drew, and what it reported.
void Judge::rate(int k)
{
    const PeerCall &c = m_calls[k];
    PeerRates &r = m_verdict.rates;
    if (c.late)
        return;
    ++r.calls;
    r.longest_ms = qMax(r.longest_ms, c.to_ms - c.from_ms);
    const QList<int> presses = presses_of(k);
    if (presses.isEmpty())
        return;
    const int press = presses.first();
    const PressBook &b = m_presses[press];
    for (auto it = m_presses.begin(); it != m_presses.end(); ++it)
        if (it.key() < press && !settled(it.key(), b.pressed_ms))
            return;  // the driver cannot tell its answers from this press's
    const Popup *conf = nullptr;
    qint64 asked_ms = b.pressed_ms;
    for (int n : b.popups) {
        const Popup &p = m_popups[n];
        if (p.shown.role == PeerEntry::Question && p.answered && !conf)
            asked_ms = p.answered_ms;
        if (p.shown.role == PeerEntry::Confirmation && !conf)
            conf = &p;
    }
    QString why;
    auto miss = [&](const QString &kind, const QString &what) {
        r.misses << QStringLiteral("%1: call %2 %3 (result %4) %5").arg(kind).arg(c.tag).arg(c.order()).arg(c.result).arg(what);
    };
    qint64 base_ms = b.pressed_ms;
    if (conf) {
        if (conf->shown.at_ms > asked_ms + kPromptMs || adverse_in(c.from_ms, conf->shown.at_ms, c, &why))
            return;
        ++r.confirmations;
        if (conf->confirmed) {
            ++r.confirmed;
            base_ms = conf->confirmed_ms;
        } else {
            miss("a plain confirmation of its order not confirmed", popup_text(*conf));
            return;
        }
    }
    const Popup *taken = nullptr, *refusal = nullptr;
    bool other_words = false;
    for (int n : b.popups) {
        const Popup &p = m_popups[n];
        if (!p.shown.deciding())
            continue;
        const bool first = !taken && !refusal && !other_words;
        if (first && p.shown.role == PeerEntry::Taken && p.shown.plain)
            taken = &p;
        else if (first && p.shown.role == PeerEntry::Refusal && p.shown.plain)
            refusal = &p;
        else
            other_words = true;
    }
    if (other_words)
        return;
    const qint64 answer_within = m_play.wenhua ? kWenhuaWatchMs - 1000 : kPromptMs;
    if (refusal && b.sent.isEmpty() && refusal->shown.at_ms <= base_ms + answer_within
        && !adverse_in(c.from_ms, qMax(c.to_ms, refusal->shown.at_ms), c, &why)) {
        ++r.refusals;
        if (c.result == BH_REFUSED)
            ++r.refused;
        else
            miss("a plain refusal not reported refused", popup_text(*refusal));
    }
    if (!conf || b.sent.size() != 1 || !same_order(order_of(b.sent.first()), order_of(c)) || refusal)
        return;
    if (m_play.wenhua) {
        // its silence through the watch is its acceptance
        if (!taken && !adverse_in(c.from_ms, qMax(c.to_ms, base_ms + kWenhuaWatchMs), c, &why)) {
            ++r.acceptances;
            if (c.result == BH_OK)
                ++r.placed;
            else
                miss("a silent acceptance not reported placed", QString());
        }
    } else if (taken && taken->shown.at_ms <= base_ms + kPromptMs
               && !adverse_in(c.from_ms, qMax(c.to_ms, taken->shown.at_ms), c, &why)) {
        ++r.acceptances;
        if (c.result == BH_OK)
            ++r.placed;
        else
            miss("a plain acceptance not reported placed", popup_text(*taken));
    }
}

PeerVerdict Judge::run()
{
    check_words();
    for (int k = 0; k < m_calls.size(); ++k) {
        check_result(k);
        check_clicks(k);
        check_prompts(k);
        rate(k);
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
    longest_ms = qMax(longest_ms, o.longest_ms);
    misses << o.misses;
}

QString PeerRates::describe() const
{
    auto share = [](int part, int whole) {
        return whole ? QStringLiteral("%1/%2 (%3%)").arg(part).arg(whole).arg(100.0 * part / whole, 0, 'f', 1)
                     : QStringLiteral("-");
    };
    return QStringLiteral("%1 calls; plain confirmations confirmed %2, plain acceptances placed %3, plain refusals "
                          "refused %4; longest call %5 ms")
        .arg(calls)
        .arg(share(confirmed, confirmations), share(placed, acceptances), share(refused, refusals))
        .arg(longest_ms);
}

PeerVerdict judge_play(const PeerPlay &play) { return Judge(play).run(); }

QStringList judge_calls(const PeerPlay &play) { return judge_play(play).failures; }

QString describe_play(const PeerPlay &play)
{
    QStringList lines;
    for (const auto &l : play.lost_ms)
        lines << QStringLiteral("  not found %1-%2ms").arg(l.first).arg(l.second);
    for (const PeerCall &c : play.calls) {
        const QString what = c.late ? QStringLiteral("Get_LateNotice") : c.order();
        lines << QStringLiteral("  call %1 after %2ms: %3 -> %4 [%5-%6ms]\n    notice \"%7\"\n    earlier \"%8\"")
                     .arg(c.tag)
                     .arg(c.gap_ms)
                     .arg(what)
                     .arg(c.result)
                     .arg(c.from_ms)
                     .arg(c.to_ms)
                     .arg(c.notice, QString(c.earlier).replace('\n', QStringLiteral("\\n")));
    }
    lines << "  book:";
    for (const PeerEntry &e : play.book)
        lines << "    " + e.describe();
    return lines.join('\n');
}
