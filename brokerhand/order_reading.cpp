#include "order_reading.h"

#include "answer_words.h"
#include "confirmation.h"
#include "texts.h"

#include "fixed_text.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// What a pop-up is, read once: a confirmation, a question, words of an order's, other business.
enum class Kind { Confirmation, Question, Words, Business };

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

bool has_button(const Popup &p, const char *caption) { return p.buttons.contains(u(caption)); }

bool confirmation_of(const Popup &p, Path path, Side side)
{
    const TerminalTexts &t = texts();
    if (path == Path::Wenhua)
        return p.caption.startsWith(from_gbk(t.op_confirm));
    return p.caption.startsWith(from_gbk(side == Side::Buy ? t.buy_confirm : t.sell_confirm));
}

// What the driver says of a pop-up: its words, a confirmation with its caption.
QString told(const Popup &popup)
{
    const QString words = popup.words().simplified();
    const bool confirmation = confirmation_of(popup, Path::Wenhua, Side::Buy) ||
                              confirmation_of(popup, Path::Tdx, Side::Buy) || confirmation_of(popup, Path::Tdx, Side::Sell);
    return confirmation ? (popup.caption + ' ' + words).simplified() : words;
}

Kind kind_of(Path path, const Popup &p)
{
    const bool yes = has_button(p, "是") || has_button(p, "确定") || has_button(p, "确认");
    static const QRegularExpression asks(u("是否|吗|？|\\?|确定要|确认要|要不要"));
    const bool question = has_button(p, "否") || (yes && has_button(p, "取消") && p.words().contains(asks));
    if (confirmation_of(p, path, Side::Buy) || confirmation_of(p, path, Side::Sell)) {
        // the Wenhua client asks in "操作确认" too: its confirmation shows a code with a price or amount
        bool priced = false;
        read_confirmation(p.lines, Order{}, &priced);
        const bool shows_order = priced && !labelled_securities(p.words()).isEmpty();
        return question && path == Path::Wenhua && !shows_order ? Kind::Question : Kind::Confirmation;
    }
    if (question)
        return Kind::Question;
    return other_business(p.words(), p.caption) ? Kind::Business : Kind::Words;
}

// What the closers do with a pop-up of that kind: a confirmation cancelled, a question answered no.
Act closing_act(Kind kind) { return kind == Kind::Confirmation ? Act::Cancel : kind == Kind::Question ? Act::No : Act::Close; }

int verdict_of(Said said)
{
    return said == Said::Accepted ? BH_OK : said == Said::Refused ? BH_REFUSED : BH_NOT_CONFIRMED;
}

// The one order of ours the words name by its contract number, else by its code with its side,
// price or amount; none when they name none or several.
Earlier *named(const QString &words, std::vector<Earlier> &kept)
{
    std::vector<Earlier *> by_number, by_fields;
    for (Earlier &e : kept) {
        const NoticeShows shows = read_notice(words, e.order);
        if (!e.contract.isEmpty() && shows.numbers.contains(e.contract))
            by_number.push_back(&e);
        if (shows.names())
            by_fields.push_back(&e);
    }
    const std::vector<Earlier *> &one = by_number.empty() ? by_fields : by_number;
    return one.size() == 1 ? one[0] : nullptr;
}

// Words naming no order: told for the first order still waiting they may answer, hedged with the
// next (or owner) or one typed by hand; words of an outcome end its claim. skip: presses that drew none.
Told aside(std::vector<Earlier> &kept, const Popup &p, Said said, int owner, bool skip)
{
    std::vector<Earlier *> open;
    for (Earlier &e : kept)
        if (e.waiting && e.id != owner && !(skip && e.result == BH_NO_CONFIRMATION) && about(p.words(), e.order) == About::Answer)
            open.push_back(&e);
    if (open.empty())
        return {0, {}, 0, 0, told(p)};
    Earlier &e = *open[0];
    e.waiting = said != Said::Accepted && said != Said::Refused;
    return {e.id, e.order, verdict_of(said), open.size() > 1 ? open[1]->id : owner ? owner : -1, told(p)};
}

} // namespace

QString Order::naming() const
{
    return QString::fromLatin1(code) + ' ' + (side == Side::Buy ? u("买入") : u("卖出")) + ' ' +
           QString::fromLatin1(price) + ' ' + QString::fromLatin1(amount);
}

Reading decide(Path path, const Earlier *placing, const std::vector<Earlier> &kept, const std::vector<Seen> &seen,
               qint64 now_ms)
{
    using namespace order_waits;
    const bool wenhua = path == Path::Wenhua;
    const Order order = placing ? placing->order : Order{};
    const int id = placing ? placing->id : 0;
    Reading r;
    r.kept = kept;
    if (placing)
        r.kept.push_back(*placing);
    int confirmed = -1;
    bool full = false, stayed = false, own_words = false, confirmation_shown = false, took = false;
    bool decided = !placing;      // outside a wait there is no result to find
    bool silent = true;           // Wenhua: nothing after "确定" but questions that speak of no order
    QList<int> claimed;           // the verdicts of the answers earlier orders took in this wait
    QList<int> suspected;         // orders without a confirmation whose late one a confirmation may be
    qint64 other_shown = -1;      // when a confirmation showing another order was cancelled
    qint64 unasked = -1;          // when an acceptance showing the order came with no confirmation
    QStringList deciding, others;   // the words that decided the order, and the others
    QString contract;               // the number its own acceptance gave it
    const auto decide = [&](int result, const QString &text) {
        decided = true;
        r.result = result;
        deciding.prepend(text);   // before an acceptance it had without a confirmation
    };

    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen &s = seen[i];
        const Popup &p = s.popup;
        const QString words = p.words();
        const Kind kind = kind_of(path, p);
        if (confirmed >= 0)
            silent = silent && kind == Kind::Question && read_said(words) == Said::Unclear && !asks_about_order(words, order);
        Act want = closing_act(kind);
        bool ours = false;
        const bool stands = (s.act == Act::Cancel || s.act == Act::No) && !s.went;   // told once gone
        switch (kind) {
        case Kind::Confirmation: {
            const Shown shown = read_confirmation(p.lines, order);
            // of our orders whose confirmation never came or was turned down: one it shows exactly,
            // and the first press without one whose late confirmation it may be
            Earlier *e = nullptr, *unconfirmed = nullptr;
            for (Earlier &k : r.kept) {
                const Shown of_k = k.confirmation_due && confirmation_of(p, path, k.order.side) ? read_confirmation(p.lines, k.order) : Shown::Another;
                e = e ? e : of_k == Shown::ThisOrder ? &k : nullptr;
                if (!unconfirmed && of_k != Shown::Another && k.result == BH_NO_CONFIRMATION && !suspected.contains(k.id))
                    unconfirmed = &k;
            }
            if (e && shown != Shown::ThisOrder) {
                // our own, late: cancelled when seen, between orders too
                ours = true;
                if (!stands) {
                    r.told << Told{e->id, e->order, BH_CANCELLED, 0, told(p)};
                    e->confirmation_due = e->waiting = false;
                }
            } else if (decided || confirmed >= 0 || !confirmation_of(p, path, order.side)) {
                // another side's, a second one, or one standing at an order's start: never this
                // order's, perhaps typed by hand; told once cancelled
                if (!stands)
                    r.told << Told{0, {}, 0, 0, told(p) + u(" 已取消,未下单")};
            } else {
                confirmation_shown = true;
                if (shown != Shown::ThisOrder && unconfirmed) {
                    // it may be the late one of an order that got none: neither is sent
                    r.told << Told{unconfirmed->id, unconfirmed->order, BH_CANCELLED, id, told(p)};
                    others << told(p) + u(" 已取消 (或为前一委托 ") + unconfirmed->order.naming() + u(" 的确认)");
                    suspected << unconfirmed->id;
                } else if (shown == Shown::Another) {
                    // the terminal would send what it shows; an earlier press's may come before this
                    // one's, which is then still awaited a while
                    others << told(p) + u(" 与委托不符,已取消");
                    other_shown = std::max(other_shown, s.at_ms);
                } else if (s.act == Act::Cancel) {
                    decide(BH_CANCELLED, told(p) + u(" 无确认按钮,已取消"));   // no button to confirm it with
                } else {
                    want = Act::Confirm;
                    if (s.act == Act::Confirm) {
                        confirmed = int(i);
                        contract.clear();   // an acceptance before it was no answer of this order
                        others = deciding + others;
                        deciding.clear();
                        full = shown == Shown::ThisOrder;
                        stayed = s.stayed;
                        if (!full)
                            others << told(p) + u(" (未能读出完整委托)");
                    }
                }
            }
            break;
        }
        case Kind::Question:
            // one before the confirmation and any acceptance is about it unless it speaks of something else
            if (!placing) {
                if (!stands)
                    r.told << Told{0, {}, 0, 0, told(p) + u(" (已答否)")};
            } else if (!decided && confirmed < 0 && !took && asks_about_order(words, order)) {
                decide(BH_DECLINED, told(p));
            } else {
                others << told(p) + u(" (已答否)");
            }
            break;
        case Kind::Business:
            r.told << Told{0, {}, 0, 0, told(p)};
            break;
        case Kind::Words: {
            const Said said = read_said(words);
            Earlier *n = named(words, r.kept);
            const About what = n ? About::Answer : about(words, order);
            if (n && n->id != id) {
                // another order of ours, named: told for it whenever they come; an acceptance gives
                // it its number
                n->contract = said == Said::Accepted && n->contract.isEmpty() ? contract_in(words) : n->contract;
                n->waiting = n->waiting && said != Said::Accepted && said != Said::Refused;
                r.told << Told{n->id, n->order, verdict_of(said), 0, told(p)};
                break;
            }
            if (!placing || what == About::Elsewhere) {
                // outside a wait, or another security's, side's, price's or amount's: never this order's
                r.told << aside(r.kept, p, said, 0, confirmed >= 0);
                break;
            }
            if (what == About::Reminder) {
                others << told(p);
                break;
            }
            const Told t = n || wenhua ? Told{} : aside(r.kept, p, said, id, confirmed >= 0);
            if (t.id) {
                // first sent, first answered: an earlier order still waiting claims words naming none
                r.told << t;
                claimed << t.verdict;
                others << told(p) + u(" (或为前一委托 ") + t.order.naming() + u(" 的答复)");
                break;
            }
            if (decided) {
                r.told << Told{0, {}, 0, 0, told(p)};
                break;
            }
            own_words = true;
            // the first number its own words give it
            if (contract.isEmpty() && said != Said::Refused && (confirmed >= 0 || !confirmation_shown))
                contract = contract_in(words);
            const bool warning = wenhua && p.caption.startsWith(from_gbk(texts().warning));
            if (said == Said::Unknown || said == Said::Unclear || (warning && said != Said::Refused)) {
                others << told(p);   // its answer is still to come
                break;
            }
            // before its confirmation was confirmed an acceptance is no answer of it, unless the
            // terminal sends without asking: one that shows the order itself places it once no
            // confirmation follows
            const bool unasked_answer = confirmed < 0 && !confirmation_shown && read_notice(words, order).shows_order();
            if (said == Said::Accepted && confirmed < 0) {
                took = true;   // the terminal is past asking
                unasked = unasked < 0 && unasked_answer ? s.at_ms : unasked;
                deciding << told(p);
                break;
            }
            const int result = said == Said::Refused ? BH_REFUSED : full ? BH_OK : BH_NOT_CONFIRMED;
            // an earlier order took an answer of another kind in this wait: which is whose is then worth money
            decide(claimed.count(result) == claimed.size() ? result : BH_NOT_CONFIRMED, told(p));
            break;
        }
        }
        if (s.act == Act::None) {
            r.act_on = int(i);
            r.act = want;
            r.ours = ours;
            return r;
        }
    }

    const qint64 gone = confirmed >= 0 ? seen[confirmed].acted_ms + (wenhua ? kWenhuaGone : kTdxNotice) : 0;
    const bool standing = confirmed >= 0 && !seen[confirmed].went && !stayed;
    // a confirmed confirmation that stands past the wait is not left for the user's Enter
    if (standing && now_ms >= gone) {
        r.act_on = confirmed;
        r.act = Act::Cancel;
        return r;
    }
    const qint64 wait_until = confirmed >= 0 ? seen[confirmed].acted_ms + (wenhua ? kWenhuaWatch : kTdxNotice)
                   : other_shown >= 0                        ? other_shown + kAfterOther
                   : unasked >= 0 && !confirmation_shown     ? unasked + kAfterOther
                                                             : (wenhua ? kWenhuaAnswer : kTdxConfirmation);
    r.done = decided || now_ms >= wait_until;
    r.recheck_ms = standing ? std::min(wait_until, gone) : wait_until;
    if (!decided)
        r.result = confirmed >= 0 ? (wenhua && silent && full && !stayed ? BH_OK : BH_NOT_CONFIRMED)
                   : other_shown >= 0 || !suspected.isEmpty() ? BH_CANCELLED
                   : unasked >= 0 && !confirmation_shown && claimed.count(BH_OK) == claimed.size() ? BH_OK
                   : own_words                                ? BH_NOT_CONFIRMED
                   : wenhua                                   ? BH_NOT_CONFIRMED
                                                              : BH_NO_CONFIRMATION;
    if (stayed)
        others << told(seen[confirmed].popup) + u(" 确认后未关闭,已取消");
    r.notice = (deciding + others).filter(QRegularExpression(QStringLiteral("\\S"))).join(u(" / "));
    if (placing) {
        Earlier &me = r.kept.back();
        me.result = r.result;
        // no answer of its own: it claims later words
        me.waiting = !wenhua && !decided && !took && (r.result == BH_NOT_CONFIRMED || r.result == BH_NO_CONFIRMATION);
        me.confirmation_due = r.result == BH_NO_CONFIRMATION || r.result == BH_DECLINED || r.result == BH_CANCELLED;
        me.contract = contract;
    }
    return r;
}
