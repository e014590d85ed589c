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

bool confirmation_of(const Popup &p, Path path, Side side)
{
    const TerminalTexts &t = texts();
    if (path == Path::Wenhua)
        return p.caption.startsWith(from_gbk(t.op_confirm));
    return p.caption.startsWith(from_gbk(side == Side::Buy ? t.buy_confirm : t.sell_confirm));
}

Kind kind_of(Path path, const Popup &p)
{
    const bool yes = has_button(p, "是") || has_button(p, "确定") || has_button(p, "确认");
    const bool question = has_button(p, "否") || (yes && has_button(p, "取消") && is_question(p.words()));
    if (confirmation_of(p, path, Side::Buy) || confirmation_of(p, path, Side::Sell)) {
        // the Wenhua client asks in "操作确认" too: its confirmation shows a code with a price or amount
        bool priced = false;
        read_confirmation(p.lines, Order{}, &priced);
        const bool shows_order = priced && !labelled_securities(p.words()).isEmpty();
        return question && path == Path::Wenhua && !shows_order ? Kind::Question : Kind::Confirmation;
    }
    return question ? Kind::Question : Kind::Notice;
}

// What the closers do with a pop-up of that kind: a confirmation cancelled, a question answered no.
Act closing_act(Kind kind) { return kind == Kind::Confirmation ? Act::Cancel : kind == Kind::Question ? Act::No : Act::Close; }

int verdict_of(Said said)
{
    return said == Said::Accepted ? BH_OK : said == Said::Refused ? BH_REFUSED : BH_NOT_CONFIRMED;
}

// The earlier order whose confirmation was never confirmed and which a confirmation shows exactly.
const Earlier *late_confirmation_of(Path path, const Popup &p, const std::vector<Earlier> &earlier)
{
    for (const Earlier &e : earlier)
        if (e.unconfirmed() && confirmation_of(p, path, e.order.side) &&
            read_confirmation(p.lines, e.order) == Shown::ThisOrder)
            return &e;
    return nullptr;
}

// The earlier order an answer goes to: the first sent of those whose code it names, else the
// first sent; none when it names this order and no earlier one. *alone: it names that one alone.
const Earlier *claimant(const std::vector<const Earlier *> &fifo, const QString &words, const Order &order, bool *alone)
{
    const QStringList codes = codes_in(words);
    std::vector<const Earlier *> named;
    for (const Earlier *e : fifo)
        if (codes.contains(QString::fromLatin1(e->order.code)))
            named.push_back(e);
    const bool mine = codes.contains(QString::fromLatin1(order.code));
    *alone = named.size() == 1 && !mine;
    return !named.empty() ? named.front() : fifo.empty() || mine ? nullptr : fifo.front();
}

void add(QString *said, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!said->isEmpty())
        *said += u(" / ");
    *said += text;
}

// Words read aside, told for the earlier order they may answer: the first sent of those they
// name, else the first sent. Hedged while something says they may be another's (an order typed by
// hand, or one that took words of its wait), or while another order waits, unless the verdict is
// its own whichever order they answer, or the terminal says when it takes an order (so none went
// silently) and answers the first sent, sure to be answered, first; *answers when they end its wait.
Told aside_told(const std::vector<const Earlier *> &waiting, const Popup &p, bool alike, bool speaks, bool *answers)
{
    const QString words = p.words();
    std::vector<const Earlier *> open;
    for (const Earlier *e : waiting)
        if (about(words, e->order) == About::Answer)
            open.push_back(e);
    bool alone = false;
    const Earlier *e = claimant(open, words, Order{}, &alone);
    if (!e)
        return {0, {}, 0, 0, told(p)};
    const Said said = read_said(words);
    *answers = said != Said::Pending;
    const bool in_order = speaks && e == open[0] && e->in_turn;
    const int other = e->hedge ? e->hedge : alone || alike || in_order ? 0 : open.size() > 1 ? open[e == open[0] ? 1 : 0]->id : 0;
    return {e->id, e->order, verdict_of(said), other, told(p)};
}

// Words told as perhaps another order's, or a confirmation typed by hand, leave every order still
// waiting unsure of what it claims next, and so those pressed after one that waits unsure. A press
// that drew no confirmation may claim the words of the order confirmed after it (confirmed). An
// answer is no longer sure to come once words for its order said it is still to come, or words for
// none that speak of an outcome, outside its own wait, may have been it, misread.
void hedge_all(std::vector<Earlier> &kept, const QList<Told> &told, bool by_hand, int confirmed)
{
    int unsure = 0;
    for (Earlier &e : kept) {
        for (const Told &w : told) {
            if (!e.hedge && w.id && w.id != e.id && w.other)
                e.hedge = w.id;
            e.in_turn = e.in_turn && (e.id == confirmed || (w.id ? w.id != e.id : read_said(w.words) == Said::Unclear));
        }
        if (!e.hedge)
            e.hedge = by_hand ? -1 : unsure == e.id ? 0 : unsure;
        if (!unsure && e.claims())
            unsure = e.hedge;
        if (!e.hedge && e.result == BH_NO_CONFIRMATION)
            e.hedge = confirmed;
    }
}

// Outside a wait: whichever waiting order words answer, its verdict is theirs when all those
// waiting, sure to be answered, are taken by the pop-ups read together, all taken or all refused
// (were one of them none of ours, so would be one taken together with ours). *spoke: one of them
// takes an order of ours, so the terminal says when it does.
bool answered_alike(Path path, const std::vector<const Earlier *> &waiting, const std::vector<Earlier> &kept,
                    const std::vector<Seen> &seen, bool *spoke)
{
    QList<int> verdicts;
    bool late = false;
    for (const Seen &s : seen) {
        const Kind kind = kind_of(path, s.popup);
        bool answers = false;
        const Told t = kind == Kind::Notice ? aside_told(waiting, s.popup, false, false, &answers) : Told{};
        late = late || (kind == Kind::Confirmation && late_confirmation_of(path, s.popup, kept));
        if (t.id && answers)
            verdicts << t.verdict;
    }
    *spoke = verdicts.contains(BH_OK);
    return !late && verdicts.size() >= int(waiting.size()) && verdicts.count(verdicts.value(0)) == verdicts.size() &&
           !verdicts.contains(BH_NOT_CONFIRMED) && std::all_of(waiting.begin(), waiting.end(), [](const Earlier *e) { return e->in_turn; });
}

} // namespace

QString Order::naming() const
{
    return QString::fromLatin1(code) + ' ' + (side == Side::Buy ? u("买入") : u("卖出")) + ' ' +
           QString::fromLatin1(price) + ' ' + QString::fromLatin1(amount);
}

QString told(const Popup &popup)
{
    const QString words = popup.words().simplified();
    const bool confirmation = confirmation_of(popup, Path::Wenhua, Side::Buy) ||
                              confirmation_of(popup, Path::Tdx, Side::Buy) || confirmation_of(popup, Path::Tdx, Side::Sell);
    return confirmation ? (popup.caption + ' ' + words).simplified() : words;
}

Act closing_act(Path path, const Popup &popup) { return closing_act(kind_of(path, popup)); }

Reading decide(Path path, const Earlier *placing, const std::vector<Earlier> &earlier, const std::vector<Seen> &seen,
               qint64 now_ms, bool speaks)
{
    using namespace order_waits;
    const bool wenhua = path == Path::Wenhua;
    const Order order = placing ? placing->order : Order{};
    const int id = placing ? placing->id : 0;
    Reading r;
    r.kept = earlier;
    int confirmed = -1;
    bool full = false, stayed = false, own_words = false, confirmation_shown = false, by_hand = false;
    bool decided = !placing;      // outside a wait there is no result to find
    bool silent = true;           // Wenhua: nothing after "确定" but questions that speak of no order
    QList<int> claimed;           // the verdicts of the answers earlier orders took in this wait
    QList<int> suspected;         // orders without a confirmation whose late one a confirmation may be
    qint64 other_shown = -1;      // when a confirmation showing another order was cancelled
    QString deciding, others;
    const auto decide = [&](int result, const QString &text) {
        decided = true;
        r.result = result;
        add(&deciding, text);
    };
    const auto settle = [&r](int answered) {
        r.kept.erase(std::remove_if(r.kept.begin(), r.kept.end(), [answered](const Earlier &e) { return e.id == answered; }),
                     r.kept.end());
    };
    // the earlier orders that claim answers first (TDX only); one whose press drew no
    // confirmation no longer does once this order's was confirmed
    const auto waiting = [&] {
        std::vector<const Earlier *> w;
        for (const Earlier &e : r.kept)
            if (!wenhua && e.claims() && !(confirmed >= 0 && e.unconfirmed()))
                w.push_back(&e);
        return w;
    };
    bool spoke = false;
    const bool alike = !placing && answered_alike(path, waiting(), earlier, seen, &spoke);

    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen &s = seen[i];
        const Popup &p = s.popup;
        const QString words = p.words();
        const Kind kind = kind_of(path, p);
        const int told_before = r.told.size();
        if (confirmed >= 0)
            silent = silent && kind == Kind::Question && read_said(words) == Said::Unclear && !asks_about_order(words, order);
        Act want = closing_act(kind);
        switch (kind) {
        case Kind::Confirmation: {
            const bool stands = s.act == Act::Cancel && !s.went;
            const Shown shown = read_confirmation(p.lines, order);
            const auto unconfirmed = std::find_if(r.kept.begin(), r.kept.end(), [&](const Earlier &e) {
                return e.unconfirmed() && e.claims() && !suspected.contains(e.id) && confirmation_of(p, path, e.order.side) &&
                       read_confirmation(p.lines, e.order) != Shown::Another;
            });
            if (const Earlier *e = late_confirmation_of(path, p, r.kept); e && shown != Shown::ThisOrder) {
                if (!stands) {
                    r.told << Told{e->id, e->order, BH_CANCELLED, 0, told(p)};
                    settle(e->id);
                }
            } else if (decided || confirmed >= 0 || !confirmation_of(p, path, order.side)) {
                // another side's, or a second one: never this order's, perhaps typed by hand
                if (!stands)
                    r.told << Told{0, {}, 0, 0, told(p) + u(" 已取消")};
                by_hand = true;
            } else if (confirmation_shown = true; shown != Shown::ThisOrder && unconfirmed != r.kept.end()) {
                // it may be the late one of an order that got none: neither is sent
                r.told << Told{unconfirmed->id, unconfirmed->order, BH_CANCELLED, id, told(p)};
                add(&others, told(p) + u(" 已取消 (或为前一委托 ") + unconfirmed->order.naming() + u(" 的确认)"));
                suspected << unconfirmed->id;
            } else if (shown == Shown::Another) {
                // the terminal would send what it shows; an earlier press's may come before this
                // one's, which is then still awaited a while
                add(&others, told(p) + u(" 与委托不符,已取消"));
                other_shown = std::max(other_shown, s.at_ms);
            } else if (s.act == Act::Cancel) {
                decide(BH_CANCELLED, told(p) + u(" 无确认按钮,已取消"));   // no button to confirm it with
            } else if (want = Act::Confirm; s.act == Act::Confirm) {
                confirmed = int(i);
                full = shown == Shown::ThisOrder;
                stayed = s.stayed;
                if (!full)
                    add(&others, told(p) + u(" (未能读出完整委托)"));
            }
            break;
        }
        case Kind::Question:
            // one about an order asks about this one, unless an earlier press that drew nothing yet
            // may be the one asked about (this one may then go out without asking)
            if (!placing)
                r.told << Told{0, {}, 0, 0, told(p)};
            else if (!decided && confirmed < 0 && asks_about_order(words, order) &&
                     std::none_of(r.kept.begin(), r.kept.end(), [](const Earlier &e) { return e.result == BH_NO_CONFIRMATION; }))
                decide(BH_DECLINED, told(p));
            else
                add(&others, told(p) + u(" (已答否)"));
            break;
        case Kind::Notice: {
            const bool warning = wenhua && p.caption.startsWith(from_gbk(texts().warning));
            const About what = about(words, order);
            const Said said = read_said(words);
            bool alone = false;   // the words name one earlier order only
            if (!placing || what == About::Elsewhere) {
                // words outside a wait, or another security's, may answer an earlier order
                bool answers = false;
                r.told << aside_told(waiting(), p, alike, speaks || spoke, &answers);
                if (answers)
                    settle(r.told.last().id);
            } else if (warning) {
                // the client's refusal when its words refuse; any other warning leaves it unsure
                if (!decided && said == Said::Refused)
                    decide(BH_REFUSED, told(p));
                else
                    add(&others, told(p));
            } else if (what == About::Reminder) {
                add(&others, told(p));
            } else if (const Earlier *e = claimant(waiting(), words, order, &alone)) {
                // first sent, first answered, unless the words name an order
                r.told << Told{e->id, e->order, verdict_of(said), alone && !e->hedge ? 0 : id, told(p)};
                claimed << verdict_of(said);
                add(&others, told(p) + u(" (或为前一委托 ") + e->order.naming() + u(" 的答复)"));
                if (said != Said::Pending)
                    settle(e->id);
            } else if (decided) {
                r.told << Told{0, {}, 0, 0, told(p)};
            } else if (own_words = true; said == Said::Pending) {
                add(&deciding, told(p));
            } else {
                const bool taken = said == Said::Accepted && (confirmed >= 0 ? full : wenhua && !confirmation_shown);
                // an earlier order took an answer of another kind in this wait: terminals answer
                // in order, but which of the two is whose is then worth money
                const int result = said == Said::Refused ? BH_REFUSED : taken ? BH_OK : BH_NOT_CONFIRMED;
                decide(claimed.count(result) == claimed.size() ? result : BH_NOT_CONFIRMED, told(p));
            }
            break;
        }
        }
        // a question is no order's answer
        hedge_all(r.kept, kind == Kind::Question ? QList<Told>{} : r.told.mid(told_before), by_hand, 0);
        if (s.act == Act::None) {
            r.act_on = int(i);
            r.act = want;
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
    r.wait_until = confirmed >= 0 ? seen[confirmed].acted_ms + (wenhua ? kWenhuaWatch : kTdxNotice)
                   : other_shown >= 0 ? other_shown + kAfterOther
                                      : (wenhua ? kWenhuaAnswer : kTdxConfirmation);
    r.done = decided || now_ms >= r.wait_until;
    r.recheck_ms = standing ? std::min(r.wait_until, gone) : r.wait_until;
    if (!decided)
        r.result = confirmed >= 0 ? (wenhua && silent && full && !stayed ? BH_OK : BH_NOT_CONFIRMED)
                   : other_shown >= 0 || !suspected.isEmpty() ? BH_CANCELLED
                   : wenhua || own_words                    ? BH_NOT_CONFIRMED
                                                            : BH_NO_CONFIRMATION;
    r.open = placing && !wenhua && !decided && r.result != BH_CANCELLED;
    if (stayed)
        add(&others, told(seen[confirmed].popup) + u(" 确认后未关闭,已取消"));
    r.speaks = speaks || r.result == BH_OK || std::any_of(r.told.begin(), r.told.end(), [](const Told &w) { return w.id && w.verdict == BH_OK; });
    r.notice = deciding;
    add(&r.notice, others);
    // an order without an answer claims later words; one whose confirmation was turned down or
    // never seen has that confirmation cancelled should it show later
    if (placing) {
        if (r.open || r.result == BH_DECLINED || r.result == BH_CANCELLED)
            r.kept.push_back({id, order, r.result, placing->pressed_ms, confirmed >= 0 && !own_words});
        hedge_all(r.kept, r.told, by_hand, confirmed >= 0 ? id : 0);
    }
    return r;
}
