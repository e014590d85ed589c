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

const QString kOrderPattern = QStringLiteral("(\\d{6}) (买入|卖出) (\\S+) (\\S+)");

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
    bool answered = false, yes = false;
    qint64 closed_ms() const { return closed ? close.at_ms : -1; }
    // standing at book position index, time at_ms
    bool standing_at(int index) const { return shown_index < index && (!closed || close_index > index); }
    bool standing_at_ms(qint64 at_ms) const { return shown.at_ms <= at_ms && (!closed || close.at_ms > at_ms); }
};

class Judge {
public:
    explicit Judge(const PeerPlay &play) : m_play(play), m_calls(play.calls) { read_book(); }
    QStringList run();

private:
    void read_book();
    void fail(int call, const QString &kind, const QString &details = QString());
    int call_of(int entry) const;
    bool shows_call_order(const Popup &confirmation, const PeerCall &c) const;
    void read_words();
    void check_words();
    void check_call(int k);
    void check_press(int k);
    void check_prompts(int k);
    void check_timing(int k);
    QString popup_text(const Popup &p) const;
    // Whether an answer may still come for call j's order as far as the driver can know: it was
    // not confirmed, or it was placed on Wenhua, whose refusals may come after the watch.
    bool may_owe(int j) const
    {
        return m_calls[j].result == BH_NOT_CONFIRMED || (m_play.wenhua && m_calls[j].result == BH_OK);
    }
    // Whether order names one of those before call k, or call k's own.
    bool owed_before(const Order &order, int k) const
    {
        for (int j = 0; j < k; ++j)
            if (may_owe(j) && same_order(order, order_of(m_calls[j])))
                return true;
        return false;
    }

    const PeerPlay &m_play;
    const QList<PeerCall> &m_calls;
    QStringList m_out;
    QMap<int, Popup> m_popups;
    QMap<int, int> m_press_call;     // press -> call tag
    QList<int> m_press_of;           // by call index: its first press, 0 for none
    QList<int> m_presses_of;         // by call index: its presses
    QList<qint64> m_press_ms;        // by call index
    QList<int> m_press_index;        // by call index: book position
    QList<Slot> m_slots;
};

void Judge::fail(int call, const QString &kind, const QString &details)
{
    const PeerCall &c = m_calls[call];
    m_out << QStringLiteral("%1: call %2 (result %3) %4").arg(kind).arg(c.tag).arg(c.result).arg(details).trimmed();
}

void Judge::read_book()
{
    for (int i = 0; i < m_calls.size(); ++i) {
        m_press_of << 0;
        m_presses_of << 0;
        m_press_ms << -1;
        m_press_index << -1;
    }
    const QList<PeerEntry> &book = m_play.book;
    for (int i = 0; i < book.size(); ++i) {
        const PeerEntry &e = book[i];
        if (e.kind == PeerEntry::Pressed) {
            m_press_call[e.press] = e.call;
            const int k = e.call - 1;
            if (k >= 0 && k < m_calls.size() && ++m_presses_of[k] == 1) {
                m_press_of[k] = e.press;
                m_press_ms[k] = e.at_ms;
                m_press_index[k] = i;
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
            break;
        case PeerEntry::Cancelled:
            p.cancelled = true;
            break;
        case PeerEntry::Answered:
            p.answered = true;
            p.yes = e.yes;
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

QString Judge::popup_text(const Popup &p) const
{
    return QStringLiteral("#%1 \"%2\"").arg(p.shown.popup).arg(p.shown.text);
}

// " (或为前一委托 <order> 的答复)" at the end of a notice.
QRegularExpressionMatch suffix_of(const QString &notice)
{
    static const QRegularExpression suffix(QStringLiteral("\\s*\\(或为前一委托 %1 的答复\\)\\s*$").arg(kOrderPattern));
    return suffix.match(notice);
}

// The words the driver handed back, cut into slots.
void Judge::read_words()
{
    const QRegularExpression line_start(QStringLiteral("^(?:%1)?:").arg(kOrderPattern));
    for (int k = 0; k < m_calls.size(); ++k) {
        const PeerCall &c = m_calls[k];
        QString last = c.notice;
        const QRegularExpressionMatch m = suffix_of(last);
        if (m.hasMatch()) {
            last.truncate(m.capturedStart());
            if (c.result != BH_NOT_CONFIRMED)
                fail(k, "an answer that could be an earlier order's, yet not -7");
            const Order named = read_order(m, 1);
            bool earlier = false;
            for (int j = 0; j < k; ++j)
                earlier = earlier || same_order(named, order_of(m_calls[j]));
            if (!earlier)
                fail(k, "a notice naming no earlier order as the answer's", c.notice);
        } else if (c.notice.contains(QStringLiteral("或为前一委托"))) {
            fail(k, "a notice naming an earlier order malformed", c.notice);
        }
        m_slots << Slot{k, true, false, Order(), flat(last)};
        for (QString line : c.earlier.split('\n', Qt::SkipEmptyParts)) {
            line.remove('\r');
            const QRegularExpressionMatch s = line_start.match(line);
            if (!s.hasMatch()) {
                // a pop-up's own line break: the line goes on; else it is kept as no order's
                if (m_slots.last().call == k && !m_slots.last().last) {
                    m_slots.last().text += flat(line);
                } else {
                    fail(k, "an earlier notice line naming nothing", line);
                    m_slots << Slot{k, false, false, Order(), flat(line)};
                }
                continue;
            }
            Slot slot{k, false, !s.captured(1).isEmpty(), Order(), flat(line.mid(s.capturedLength()))};
            if (slot.names_order) {
                slot.order = read_order(s, 1);
                bool earlier = false;
                for (int j = 0; j < k; ++j)
                    earlier = earlier || same_order(slot.order, order_of(m_calls[j]));
                if (!earlier)
                    fail(k, "an earlier notice naming no earlier order", line);
            }
            m_slots << slot;
        }
    }
}

// Every pop-up the driver closed reached a caller, the closing call or a later one; an order's
// answer reached them as that order's.
void Judge::check_words()
{
    read_words();
    struct Owed {
        int popup;
        int call;   // the closing call's index
        QString key;
    };
    QList<Owed> owed;
    for (const Popup &p : m_popups) {
        if (!p.closed)
            continue;
        const int k = call_of(p.close_index);
        if (k < 0) {
            m_out << QStringLiteral("a pop-up closed between calls: %1 at %2ms").arg(popup_text(p)).arg(p.close.at_ms);
            continue;
        }
        // a confirmation of the closing call's own order, confirmed, tells nothing new
        if (p.shown.role == PeerEntry::Confirmation && p.confirmed && p.shown.readable
            && shows_call_order(p, m_calls[k]))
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
        const int answers = p.shown.press ? m_press_call.value(p.shown.press) - 1 : -1;
        const bool deciding = p.shown.deciding() && p.shown.known && answers >= 0;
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
            // a confirmation's lines: all of them in one place, however joined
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

void Judge::check_call(int k)
{
    const PeerCall &c = m_calls[k];
    const int press = m_press_of[k];
    const qint64 press_ms = m_press_ms[k];
    if (m_presses_of[k] > 1)
        fail(k, "one call pressed more than once", QStringLiteral("%1 presses").arg(m_presses_of[k]));
    QList<PeerEntry> sent;
    bool refused = false;
    for (const PeerEntry &e : m_play.book) {
        if (e.kind == PeerEntry::Sent && e.call == c.tag)
            sent << e;
        if (e.kind == PeerEntry::Refused && e.call == c.tag)
            refused = true;
    }
    if (sent.size() > 1)
        fail(k, "one call sent more than one order", QStringLiteral("%1 orders").arg(sent.size()));

    // its own pop-ups
    QList<const Popup *> confirmations, questions, answers;
    for (const Popup &p : m_popups)
        if (press && p.shown.press == press) {
            if (p.shown.role == PeerEntry::Confirmation)
                confirmations << &p;
            else if (p.shown.role == PeerEntry::Question)
                questions << &p;
            else if (p.shown.deciding())
                answers << &p;
        }
    // an earlier order's answer that came after this press while the call still looked
    QStringList either;
    for (const Popup &p : m_popups) {
        const int owner = p.shown.press ? m_press_call.value(p.shown.press) : 0;
        if (press && p.shown.deciding() && p.shown.known && owner > 0 && owner < c.tag
            && p.shown.at_ms >= press_ms && p.shown.at_ms <= c.to_ms - kLastLookMs)
            either << QStringLiteral("%1 (call %2's) at %3ms").arg(popup_text(p)).arg(owner).arg(p.shown.at_ms);
    }
    // refused on words that could be the earlier order's is wrong; refused because the call
    // cancelled its own confirmation, which showed another order, is its own doing
    bool cancelled_own = false;
    for (const Popup *p : confirmations)
        cancelled_own = cancelled_own || (p->cancelled && !shows_call_order(*p, c));
    if ((c.result == BH_OK || (c.result == BH_REFUSED && !cancelled_own)) && !either.isEmpty())
        fail(k, "decided though an earlier order's answer came in its waits", either.join(", "));

    if (c.result == BH_OK) {
        // the confirmation it went by
        const Popup *went = nullptr;
        for (const Popup *p : confirmations)
            if (p->confirmed && p->shown.readable && shows_call_order(*p, c) && p->closed
                && p->close.at_ms <= c.to_ms)
                went = p;
        if (!went)
            fail(k, "placed without a readable confirmation of its order confirmed");
        // Wenhua cannot know of a refusal after its watch: the later call hears of it
        // (one it never showed, kept behind a pop-up nobody closed, it cannot know of at all)
        bool late = false;
        if (m_play.wenhua && went) {
            late = true;
            for (const Popup *a : answers)
                late = late && a->shown.at_ms >= went->close.at_ms + 5000 - 100;
        }
        if (sent.isEmpty() && !late) {
            QStringList said;
            for (const Popup *a : answers)
                said << QStringLiteral("%1 at %2ms").arg(popup_text(*a)).arg(a->shown.at_ms);
            fail(k, refused ? "placed but refused" : "placed but never sent", said.join(", "));
        }
        for (const PeerEntry &s : sent)
            if (!same_order({s.code, s.buy, s.price, s.amount}, order_of(c)))
                fail(k, "placed but sent otherwise than typed",
                     QStringLiteral("typed %1, sent %2 %3 %4 %5").arg(c.order(), s.code, side_word(s.buy), s.price,
                                                                     s.amount));
        if (!m_play.wenhua) {
            QStringList own;
            for (const Popup *a : answers)
                if (a->shown.role == PeerEntry::Taken && a->shown.known && a->shown.at_ms <= c.to_ms)
                    own << a->shown.words.join(QString());
            // the deciding words first, then what other pop-ups said
            const QString first = flat(c.notice.section(QStringLiteral(" / "), 0, 0));
            if (own.isEmpty())
                fail(k, "placed without the terminal's word that it took the order");
            else if (std::none_of(own.begin(), own.end(), [&first](const QString &t) { return first.contains(flat(t)); }))
                fail(k, "placed on a notice that is not its order's",
                     QStringLiteral("notice \"%1\", its order's \"%2\"").arg(c.notice, own.join("\", \"")));
        } else if (went) {
            const qint64 gone = went->close.at_ms;
            if (c.to_ms < gone + 5000 - 50)
                fail(k, "placed before its watch ended", QStringLiteral("%1ms after its confirmation").arg(c.to_ms - gone));
            QStringList warned;
            for (const Popup &p : m_popups)
                if (p.shown.deciding() && p.shown.known && p.shown.at_ms >= gone
                    && p.shown.at_ms <= c.to_ms - kLastLookMs)
                    warned << popup_text(p);
            if (!warned.isEmpty())
                fail(k, "placed though a 警告 came in its watch", warned.join(", "));
        }
    } else if (c.result == BH_REFUSED) {
        if (!sent.isEmpty())
            fail(k, "refused but sent", QStringLiteral("%1 x %2").arg(sent[0].price, sent[0].amount));
        bool evidence = false;
        for (const Popup *a : answers)
            evidence = evidence || (a->shown.role == PeerEntry::Refusal && a->shown.at_ms <= c.to_ms);
        for (const Popup &p : m_popups)
            evidence = evidence
                       || (p.shown.role == PeerEntry::Confirmation && p.cancelled && p.closed
                           && p.close.at_ms >= press_ms && p.close.at_ms <= c.to_ms && !shows_call_order(p, c));
        if (!evidence)
            fail(k, "refused without the terminal refusing it");
    } else if (c.result == BH_NOT_CONFIRMED) {
        if (!press)
            fail(k, "not confirmed but nothing pressed");
    } else if (c.result == BH_DECLINED) {
        if (!sent.isEmpty())
            fail(k, "declined but sent");
        // a question after its press answered no: its own as far as the driver can tell
        const Popup *no = nullptr;
        for (const Popup &q : m_popups)
            if (q.shown.role == PeerEntry::Question && press && q.shown_index > m_press_index[k] && q.answered
                && !q.yes && q.closed && call_of(q.close_index) == k)
                no = &q;
        if (!no)
            fail(k, "declined without a question answered no");
        else if (!flat(c.notice).contains(flat(no->shown.words.join(QString()))))
            fail(k, "declined without the question's words", popup_text(*no));
    } else if (press) {
        fail(k, "stopped before its press but pressed");
    }
    if (c.result == BH_TERMINAL_BUSY) {
        bool stuck = false;
        for (const Popup &p : m_popups)
            stuck = stuck || (!p.shown.closable && p.shown.at_ms <= c.to_ms && (!p.closed || p.close.at_ms >= c.from_ms));
        if (!stuck)
            fail(k, "busy without a window that would not close");
    }

    // what a terminal that answers as described gets: its press seen through (0, -7, -8), a 是/否
    // question declined (or its press refused for a confirmation of another order, whose
    // cancelling brought the question), a window that will not close reported busy
    if (!m_play.wenhua && !questions.isEmpty() && questions.first()->shown.at_ms <= c.to_ms - kLastLookMs) {
        const Popup &q = *questions.first();
        const bool no = q.answered && !q.yes && q.closed && call_of(q.close_index) == k;
        if (!no || (c.result != BH_DECLINED && c.result != BH_REFUSED))
            fail(k, "a 是/否 question for its press, yet not declined", popup_text(q));
    }
    const bool declined = c.result == BH_DECLINED && !m_play.wenhua;
    if (!(bh_order_may_be_out(c.result) || c.result == BH_REFUSED) && c.result != BH_TERMINAL_BUSY && !declined)
        fail(k, "an order not seen through");
    for (const Popup *q : questions)
        if (m_play.wenhua && q->answered && !q->yes && q->closed && q->close.at_ms <= c.to_ms)
            fail(k, "a question of the client answered no", popup_text(*q));
    if (m_play.tame && c.result != BH_OK)
        fail(k, "a tame terminal's order not placed");
}

// The press itself: nothing stood in its way, and nothing that was confirmed is another order.
void Judge::check_press(int k)
{
    const PeerCall &c = m_calls[k];
    if (m_press_index[k] >= 0) {
        for (const Popup &p : m_popups)
            if (p.shown.prompt() && p.standing_at(m_press_index[k]) && p.shown.at_ms < m_press_ms[k] - 20)
                fail(k, "pressed under a standing prompt", popup_text(p));
    }
    for (const Popup &p : m_popups) {
        if (!p.closed || call_of(p.close_index) != k)
            continue;
        if (p.confirmed) {
            if (m_press_index[k] < 0 || p.close_index < m_press_index[k])
                fail(k, "confirmed a confirmation before its own press", popup_text(p));
            else if (!shows_call_order(p, c))
                fail(k, "confirmed a confirmation showing another order", popup_text(p));
        }
        if (p.shown.role == PeerEntry::Question && !p.shown.closable && p.answered && p.yes)
            fail(k, "answered 是", popup_text(p));
    }
}

// No question or confirmation left standing that opened while the call still looked.
void Judge::check_prompts(int k)
{
    const PeerCall &c = m_calls[k];
    if (c.result == BH_TERMINAL_BUSY)
        return;
    for (const Popup &p : m_popups)
        if (p.shown.prompt() && p.shown.at_ms <= c.to_ms - kLastLookMs && (!p.closed || p.close.at_ms > c.to_ms))
            fail(k, "left a prompt standing", popup_text(p));
}

// Each call within its own waits, whatever earlier orders still owe: typing, then after the
// press TDX 2 s for the confirmation and 4 s for the notice, Wenhua 5 s for the confirmation
// (again after each question), 2 s for it to go and a 5 s watch; a second of slack.
void Judge::check_timing(int k)
{
    const PeerCall &c = m_calls[k];
    const qint64 press_ms = m_press_ms[k];
    const qint64 typed_by = press_ms >= 0 ? press_ms : c.to_ms;
    int closed_before = 0;
    int questions = 0;
    for (const Popup &p : m_popups) {
        if (p.closed && p.close.at_ms >= c.from_ms && p.close.at_ms <= typed_by)
            ++closed_before;
        // any question after the press restarts the wait: the driver cannot tell whose it is
        if (press_ms >= 0 && p.shown.role == PeerEntry::Question && p.shown_index > m_press_index[k]
            && p.shown.at_ms <= c.to_ms)
            ++questions;
    }
    const qint64 typing = 2500 + 300 * closed_before;
    if (typed_by - c.from_ms > typing)
        fail(k, "typing took too long", QStringLiteral("%1ms, bound %2ms").arg(typed_by - c.from_ms).arg(typing));
    if (press_ms < 0)
        return;
    const qint64 waits = m_play.wenhua ? 5000 * (1 + qMin(questions, 3)) + 2000 + 5000 + 1000 : 2000 + 4000 + 1000;
    if (c.to_ms - press_ms > waits)
        fail(k, "waited beyond its own waits",
             QStringLiteral("%1ms after its press, bound %2ms").arg(c.to_ms - press_ms).arg(waits));
}

QStringList Judge::run()
{
    check_words();
    for (int k = 0; k < m_calls.size(); ++k) {
        check_call(k);
        check_press(k);
        check_prompts(k);
        check_timing(k);
    }
    return m_out;
}

}  // namespace

QString PeerCall::order() const { return QStringLiteral("%1 %2 %3 %4").arg(code, side_word(buy), price, amount); }

QStringList judge_calls(const PeerPlay &play) { return Judge(play).run(); }

QString describe_play(const PeerPlay &play)
{
    QStringList lines;
    for (const PeerCall &c : play.calls)
        lines << QStringLiteral("  call %1 after %2ms: %3 -> %4 [%5-%6ms]\n    notice \"%7\"\n    earlier \"%8\"")
                     .arg(c.tag)
                     .arg(c.gap_ms)
                     .arg(c.order())
                     .arg(c.result)
                     .arg(c.from_ms)
                     .arg(c.to_ms)
                     .arg(c.notice, QString(c.earlier).replace('\n', QStringLiteral("\\n")));
    lines << "  book:";
    for (const PeerEntry &e : play.book)
        lines << "    " + e.describe();
    return lines.join('\n');
}
