#include "order_reading.h"

#include "answer_words.h"
#include "confirmation.h"
#include "texts.h"

#include "fixed_text.h"

#include <algorithm>

namespace {

enum class Kind { Confirmation, Question, Notice };

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

bool has_button(const Popup &p, const char *caption) { return p.buttons.contains(u(caption)); }
bool can_say_yes(const Popup &p) { return has_button(p, "是") || has_button(p, "确定") || has_button(p, "确认"); }

bool confirmation_caption(const Popup &p, Path path, Side side)
{
    const TerminalTexts &t = texts();
    if (path == Path::Wenhua)
        return p.caption.startsWith(from_gbk(t.op_confirm));
    return p.caption.startsWith(from_gbk(side == Side::Buy ? t.buy_confirm : t.sell_confirm));
}

// What a pop-up is (for order: its fields tell a Wenhua question from the order's confirmation,
// both in "操作确认").
Kind kind_of(Path path, const Popup &p, const Order *order)
{
    if (confirmation_caption(p, path, Side::Buy) || confirmation_caption(p, path, Side::Sell)) {
        // a question in "操作确认" may name the order's code, price or amount; the confirmation
        // shows its code with its price or amount, or another order, or is put as no question
        if (path == Path::Wenhua) {
            bool priced = false;
            const Shown shown = order ? read_confirmation(p.lines, *order, &priced) : Shown::NoField;
            const bool shows_order = shown == Shown::Another || (shown == Shown::ThisOrder && priced);
            return is_question(p.words()) && !shows_order ? Kind::Question : Kind::Confirmation;
        }
        return Kind::Confirmation;
    }
    if (has_button(p, "否") || (has_button(p, "取消") && can_say_yes(p) && is_question(p.words())))
        return Kind::Question;
    return Kind::Notice;
}

bool answers_order(Said s) { return s == Said::Accepted || s == Said::Refused || s == Said::Unknown; }

// The earlier orders that may still claim words shown at at_ms.
std::vector<const Earlier *> claimants(const std::vector<Earlier> &earlier, qint64 at_ms, const QList<int> &answered)
{
    std::vector<const Earlier *> out;
    for (const Earlier &e : earlier)
        if (at_ms - e.pressed_ms <= e.horizon_ms() && !answered.contains(e.id))
            out.push_back(&e);
    return out;
}

// Whether an earlier order may have drawn words: the TDX terminal asks before it sends, so an
// order whose confirmation never showed was not taken.
bool may_claim(Path path, const Earlier &e, const QString &words, qint64 at_ms)
{
    const Said said = read_answer(words, QString::fromLatin1(e.order.code));
    return at_ms - e.pressed_ms <= order_waits::kLateAnswer && answers_order(said) &&
           !(path == Path::Tdx && !e.confirmation_shown && said == Said::Accepted);
}

// Whether no earlier order may have drawn a pop-up read aside.
bool no_claim(const Aside &a) { return a.settled.isEmpty() && a.lines.size() == 1 && a.lines.front().startsWith(':'); }

// "<naming>[ 被拒绝]:<words>[ (或为另一委托 …)]" for each of the orders words may answer.
void lines_for(const std::vector<const Earlier *> &orders, const QString &words, bool refused, QStringList *lines)
{
    for (const Earlier *e : orders) {
        QStringList others;
        for (const Earlier *o : orders)
            if (o != e)
                others << o->order.naming();
        QString line = e->order.naming() + (refused && orders.size() == 1 ? u(" 被拒绝") : QString()) + ':' + words;
        if (!others.isEmpty())
            line += u(" (或为另一委托 ") + others.join(u("、")) + u(" 的答复)");
        *lines << line;
    }
}

void add(QString *said, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!said->isEmpty())
        *said += u(" / ");
    *said += text;
}

} // namespace

QString Order::naming() const
{
    return QString::fromLatin1(code) + ' ' + (side == Side::Buy ? u("买入") : u("卖出")) + ' ' +
           QString::fromLatin1(price) + ' ' + QString::fromLatin1(amount);
}

QString told(const Popup &popup, Act act, bool another, bool stayed)
{
    QString text = popup.words().simplified();
    if (act != Act::Cancel && act != Act::Confirm)
        return text;
    text = (popup.caption + ' ' + text).simplified();
    if (act == Act::Confirm)
        return text;
    return text + ' ' + (stayed ? u("确认后未关闭,已取消") : another ? u("与委托不符,已取消") : u("已取消"));
}

Aside read_aside(Path path, const Popup &p, const std::vector<Earlier> &earlier, qint64 at_ms)
{
    Aside a;
    const std::vector<const Earlier *> open = claimants(earlier, at_ms, {});
    const QString words = p.words();
    const QStringList named = named_securities(p.caption + ' ' + words);
    std::vector<const Earlier *> to;
    Kind kind = kind_of(path, p, nullptr);
    // a Wenhua "操作确认" put as a question that shows something of an earlier order is its confirmation
    for (const Earlier *e : open)
        if (kind == Kind::Question && confirmation_caption(p, path, e->order.side) &&
            read_confirmation(p.lines, e->order) != Shown::NoField)
            kind = Kind::Confirmation;
    switch (kind) {
    case Kind::Confirmation: {
        a.act = Act::Cancel;
        // an earlier order whose fields it shows, else, when it names no code, those whose own
        // confirmation never showed
        for (const Earlier *e : open)
            if (read_confirmation(p.lines, e->order) == Shown::ThisOrder)
                to.push_back(e);
        if (to.empty())
            for (const Earlier *e : open)
                if (!e->confirmation_shown && (named.isEmpty() || named.contains(QString::fromLatin1(e->order.code))))
                    to.push_back(e);
        // it answers one order: which, when several may have drawn it, is not known
        if (to.size() == 1)
            a.settled << to.front()->id;
        break;
    }
    case Kind::Question:
        a.act = Act::No;
        for (const Earlier *e : open)
            if (named.contains(QString::fromLatin1(e->order.code)))
                to.push_back(e);
        break;
    case Kind::Notice: {
        a.act = Act::Close;
        bool refused = false;
        for (const Earlier *e : open) {
            const QString code = QString::fromLatin1(e->order.code);
            const Said said = read_answer(words, code);
            if (may_claim(path, *e, words, at_ms)) {
                // words of an unknown outcome settle nothing: the answer may follow
                to.push_back(e);
                if (said != Said::Unknown)
                    a.settled << e->id;
                refused = said == Said::Refused;
            } else if (named.contains(code)) {
                to.push_back(e);
            }
        }
        if (a.settled.size() > 1)
            a.settled.clear();
        if (!to.empty()) {
            lines_for(to, told(p, a.act), refused && a.settled.size() == 1, &a.lines);
            return a;
        }
        break;
    }
    }
    if (to.empty())
        a.lines << ':' + told(p, a.act);
    else
        lines_for(to, told(p, a.act), false, &a.lines);
    return a;
}

Reading read_call(Path path, const Order &order, const std::vector<Earlier> &earlier, const std::vector<Seen> &seen,
                  qint64 now_ms)
{
    using namespace order_waits;
    const QString code = QString::fromLatin1(order.code);
    const bool wenhua = path == Path::Wenhua;
    Reading r;
    int confirmed = -1;           // this order's confirmation, confirmed
    bool readable = false;
    bool cancelled = false;       // a confirmation that may be this order's was cancelled
    bool own = false;             // decided by its own answer (or its confirmation cancelled)
    int own_result = BH_NOT_CONFIRMED;
    bool declined = false;
    int yes = 0;
    qint64 restart = 0;           // the wait for the confirmation runs from here
    QList<int> answered;          // earlier orders that drew this call's words
    QString deciding, doubts, others;   // doubts keep it from counting as placed
    QString hedge;                      // the earlier order whose answer the words may be
    bool shared = false;                // answer words that may be this order's or that one's
    bool unasked = false;               // an acceptance before this order's confirmation

    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen &s = seen[i];
        const Popup &p = s.popup;
        const QString words = p.words();
        const std::vector<const Earlier *> open = claimants(earlier, s.at_ms, answered);
        const bool decided = own || declined;
        Act want = Act::Close;
        const Kind kind = kind_of(path, p, &order);
        const QStringList named = named_securities(p.caption + ' ' + words);
        const bool names_other = !named.isEmpty() && named != QStringList{code};

        // what does not answer this order goes to the earlier orders it may answer
        const auto give = [&](const Aside &a) {
            for (int id : a.settled)
                if (!answered.contains(id))
                    answered << id, r.settled << id;
            r.lines << a.lines;
        };
        const auto aside = [&] { give(read_aside(path, p, earlier, s.at_ms)); };
        // words that are this order's unless an earlier order may have drawn them
        const auto aside_or_told = [&](Act act) {
            const Aside a = read_aside(path, p, earlier, s.at_ms);
            if (no_claim(a))
                add(&others, told(p, act));
            else
                give(a);
        };

        // the confirmation of this order's side (another is another order's)
        const bool own_side = kind == Kind::Confirmation && confirmation_caption(p, path, order.side);
        if (own_side && !decided && confirmed < 0) {
            const Shown shown = read_confirmation(p.lines, order);
            // an earlier order it shows, or one whose own confirmation never showed and whose
            // security it names, if it names one
            bool earlier_one = false;
            std::vector<const Earlier *> unshown;
            for (const Earlier *e : open) {
                earlier_one = earlier_one || read_confirmation(p.lines, e->order) == Shown::ThisOrder;
                if (!e->confirmation_shown && (named.isEmpty() || named.contains(QString::fromLatin1(e->order.code))))
                    unshown.push_back(e);
            }
            if (shown == Shown::ThisOrder || (shown != Shown::Another && !(named.isEmpty() && !unshown.empty()))) {
                want = Act::Confirm;
            } else if (names_other || earlier_one) {
                want = Act::Cancel;              // another security's, or an earlier order's
                aside();
            } else if (!unshown.empty()) {
                // this order's or an earlier one's: cancelled, and this order's may still come
                want = Act::Cancel;
                cancelled = true;
                // which of them it was is not known: they and this order, kept unconfirmed, claim
                // what comes later
                lines_for(unshown, told(p, want) + u(" (或为后一委托 ") + order.naming() + u(" 的答复)"), false,
                          &r.lines);
                add(&others, told(p, want, shown == Shown::Another));
                if (!shared)
                    hedge = unshown.back()->order.naming();
            } else {
                want = Act::Cancel;              // the terminal would send what it shows
                own = true;
                own_result = BH_CANCELLED;
                cancelled = true;
                add(&deciding, told(p, want, true));
            }
            if (s.act == Act::Confirm) {
                confirmed = int(i);
                readable = shown == Shown::ThisOrder;
                if (!readable)
                    add(&doubts, told(p, s.act) + ' ' + u("(未能读出委托内容)"));
                if (s.stayed)
                    add(&doubts, told(p, Act::Cancel, false, true));
            } else if (s.act == Act::Cancel && want == Act::Confirm) {
                // no button to confirm it with: cancelled, nothing sent
                own = true;
                own_result = BH_CANCELLED;
                cancelled = true;
                add(&deciding, told(p, s.act));
            }
        } else if (kind == Kind::Confirmation) {
            // never a second confirmation in one call
            want = Act::Cancel;
            if (confirmed >= 0 && !decided && read_confirmation(p.lines, order) == Shown::ThisOrder) {
                add(&doubts, told(p, want));
            } else {
                aside();
            }
        } else if (kind == Kind::Question) {
            const bool about = asks_about_order(words, code);
            if (!decided && confirmed < 0 && about && yes < kQuestions && can_say_yes(p)) {
                want = Act::Yes;
            } else if (!decided && confirmed < 0 && about) {
                want = Act::No;
                declined = true;
                add(&deciding, told(p, want));
            } else {
                want = Act::No;
                if (names_other)
                    aside();
                else
                    add(&others, told(p, want));
            }
            if (s.act == Act::Yes) {
                ++yes;
                restart = s.acted_ms;
                add(&others, told(p, s.act));
            }
        } else {
            const Said said = read_answer(words, code);
            if (names_other) {
                aside();
            } else if (decided) {
                // an answered order is settled: answers after its own are earlier orders' words
                if (answers_order(said))
                    aside_or_told(want);
                else
                    add(&others, told(p, want));
            } else if (!wenhua && said == Said::Accepted && confirmed < 0) {
                // the TDX terminal asks before it sends: an acceptance before this order's
                // confirmation is an earlier order's, or this one's if the terminal did not ask
                aside_or_told(want);
                unasked = true;
            } else if (answers_order(said)) {
                add(&deciding, told(p, want));
                std::vector<const Earlier *> maybe;
                for (const Earlier *e : open)
                    if (e->rivals && (named.isEmpty() || e->order.code == order.code) && may_claim(path, *e, words, s.at_ms))
                        maybe.push_back(e);
                if (!maybe.empty()) {
                    // this order's answer or an earlier one's: it settles neither, and this
                    // order's own may still follow
                    lines_for(maybe, told(p, want) + u(" (或为后一委托 ") + order.naming() + u(" 的答复)"), false,
                              &r.lines);
                    hedge = maybe.back()->order.naming();
                    shared = true;
                } else {
                    own = true;
                    if (said == Said::Refused)
                        own_result = BH_REFUSED;
                    else if (said == Said::Unknown)
                        own_result = BH_NOT_CONFIRMED;
                    else if (confirmed >= 0)
                        own_result = readable ? BH_OK : BH_NOT_CONFIRMED;
                    else
                        own_result = BH_NOT_CONFIRMED;   // words before its confirmation prove nothing of it
                }
            } else {
                // words the table does not know, once the order may be out, keep it unsure
                if (said == Said::Unclassified && confirmed >= 0) {
                    add(&doubts, told(p, want));
                } else {
                    add(&others, told(p, want));
                }
            }
        }
        if (s.act == Act::None) {
            r.act_on = int(i);
            r.act = want;
            return r;
        }
    }

    // a confirmed confirmation that stands past the wait is not left for the user's Enter
    if (confirmed >= 0 && !seen[confirmed].went && !seen[confirmed].stayed &&
        now_ms - seen[confirmed].acted_ms >= (wenhua ? kWenhuaGone : kTdxNotice)) {
        r.act_on = confirmed;
        r.act = Act::Cancel;
        return r;
    }
    const bool stayed = confirmed >= 0 && seen[confirmed].stayed;
    const bool standing = confirmed >= 0 && !seen[confirmed].went && !stayed;
    r.wait_until = confirmed >= 0 ? seen[confirmed].acted_ms + (wenhua ? kWenhuaWatch : kTdxNotice)
                                  : restart + (wenhua ? kWenhuaAnswer : kTdxConfirmation);
    // words that may be an earlier order's leave the wait going (this order's own may follow) and
    // the order unsure
    r.done = own || declined || stayed || now_ms >= r.wait_until;
    r.recheck_ms = standing ? std::min(r.wait_until, seen[confirmed].acted_ms + (wenhua ? kWenhuaGone : kTdxNotice))
                            : r.wait_until;
    if (own)
        r.result = own_result == BH_OK && !doubts.isEmpty() ? BH_NOT_CONFIRMED : own_result;
    else if (declined)
        r.result = BH_DECLINED;
    else if (confirmed >= 0)
        r.result = wenhua && readable && doubts.isEmpty() ? BH_OK : BH_NOT_CONFIRMED;
    else if (cancelled)
        r.result = BH_CANCELLED;
    else
        r.result = wenhua || unasked ? BH_NOT_CONFIRMED : BH_TDX_NOT_SENT;
    // answer words that may be this order's leave it unsure, whatever else came; a confirmation
    // cancelled as perhaps an earlier order's was that order's once this order's own came
    if (shared)
        r.result = BH_NOT_CONFIRMED;
    else if (confirmed >= 0)
        hedge.clear();

    // "确定" on a Wenhua question in "操作确认" may have been its confirmation's
    const bool maybe_sent = confirmed >= 0 || (wenhua && yes > 0);
    if (maybe_sent && !bh_order_may_be_out(r.result) && r.result != BH_REFUSED)
        r.result = BH_NOT_CONFIRMED;

    r.notice = deciding;
    add(&r.notice, doubts);
    add(&r.notice, others);
    // words that may be an earlier order's answer say so, at the end
    if (!hedge.isEmpty())
        r.notice += u(" (或为前一委托 ") + hedge + u(" 的答复)");
    // an order that may still get an answer: none of its own, one that may have been an earlier
    // order's, or words of an unknown outcome; they rival a later order's own answer unless the
    // words leave the outcome to the user ("请稍后查询委托")
    r.open = !declined && (!own || shared || own_result == BH_NOT_CONFIRMED);
    r.rivals = !(own && !shared && (own_result != BH_NOT_CONFIRMED || leaves_to_user(deciding)));
    r.confirmation_shown = confirmed >= 0 || (own && own_result == BH_CANCELLED);
    return r;
}
