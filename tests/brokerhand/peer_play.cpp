#include "peer_play.h"
#include "brokerhand.h"
#include "fixed_text.h"
#include "peer_tdx.h"
#include "peer_wenhua.h"
#include "sim_widgets.h"

#include <QRandomGenerator>
#include <memory>

namespace {

const char *const kCodes[] = {"600000", "600036", "601318", "000001", "000858", "300750", "510050", "159915"};

PeerSpan one_of(QRandomGenerator &rng, std::initializer_list<PeerSpan> spans)
{
    return *(spans.begin() + rng.bounded(int(spans.size())));
}

// What a profile draws besides the terminal's habits.
struct Draws {
    int odd_pct = 0;         // of orders typed off the tick or the lot
    int big_pct = 0;         // of orders of six-digit amounts
    int late_pct = 20;       // of gaps in which the caller reads late words
    int asides = 0;          // pop-ups about no order, at most
    bool questions = false;  // ... mostly questions about other things
    bool adverse = false;    // ... in any words
    bool stuck = false;      // locks, a closed panel, a terminal not found
    bool short_gaps = false;
    int hand_pct = 0;        // of gaps in which its trader trades by hand
    // drawn apart from the above, so that a seed plays as it did before them
    int anytime_pct = 0;     // of those orders made at any moment from a quick order window
    int stands_pct = 0;      // of them whose confirmation he leaves standing a while
    int watch_pct = 0;       // of plays in which the caller reads late words as the monitor does
};

// What a profile draws of the terminal besides, apart from the draws above.
void more_habits(int profile, QRandomGenerator &rng, PeerHabits *h, Draws *d)
{
    if (profile == 0)
        return;
    // second words, voids, acceptances that stop partway: rare on ordinary terminals
    h->second_pct = 10;
    h->voids_pct = 5;
    h->stops_telling_after = rng.bounded(8) == 0 ? 1 + int(rng.bounded(3)) : 0;
    d->anytime_pct = 10;
    d->stands_pct = 20;
    d->watch_pct = 35;
    switch (profile) {
    case 4:
        d->anytime_pct = 70;
        d->stands_pct = 40;
        break;
    case 5:
        h->second_pct = 30;
        h->voids_pct = 15;
        h->stops_telling_after = rng.bounded(3) == 0 ? 1 + int(rng.bounded(3)) : 0;
        break;
    case 9:
        h->second_pct = int(rng.bounded(3)) * 15;
        h->voids_pct = int(rng.bounded(3)) * 10;
        h->stops_telling_after = rng.bounded(4) == 0 ? 1 + int(rng.bounded(3)) : 0;
        h->second_ms = one_of(rng, {{0, 3000}, {500, 30000}, {20000, 120000}});
        h->void_ms = one_of(rng, {{0, 5000}, {1000, 60000}});
        d->anytime_pct = 60;
        d->stands_pct = 30;
        break;
    default:
        break;
    }
}

// What any play but a tame one may also draw, from a generator of its own so that the draws above
// play as they did: see peer_play.h.
void more_plays(QRandomGenerator &rng, PeerTrial *t)
{
    PeerHabits &h = t->habits;
    h.accel_form = PeerAccel(rng.bounded(3));
    if (t->profile >= 1 && t->profile <= 8 && rng.bounded(10) == 0)
        h.taken_ms = h.refuse_ms = {4000, 6000};
    QList<int> orders;
    for (int k = 0; k < t->play.calls.size(); ++k)
        if (!t->play.calls[k].late)
            orders << k;
    if (rng.bounded(6) == 0) {
        const int firsts[] = {1, 1, 2, 500, 1200};
        h.first_contract = firsts[rng.bounded(5)];
        const char *const amounts[] = {"500", "1200", "100", "200"};
        for (int k : orders)
            if (rng.bounded(2) == 0)
                t->play.calls[k].amount = QString::fromLatin1(amounts[rng.bounded(4)]);
    }
    if (orders.size() >= 2 && rng.bounded(8) == 0)
        t->new_day_before = orders[1 + int(rng.bounded(orders.size() - 1))];
    // the user's orders of the caller's stock and side, now and then its very order
    for (PeerTrial::Hand &hand : t->hands) {
        if (rng.bounded(3) != 0)
            continue;
        for (int k : orders) {
            const PeerCall &c = t->play.calls[k];
            if (k < hand.before)
                continue;
            hand.code = c.code;
            hand.buy = c.buy;
            if (rng.bounded(2) == 0) {
                hand.price = c.price;
                hand.amount = c.amount;
            }
            break;
        }
    }
    t->retype_pct = rng.bounded(4) == 0 ? 60 : 0;
    // a terminal that sends without asking, its trader's quick order window asking, in a call's wait
    if (!h.asks && rng.bounded(2) == 0) {
        h.hand_asks = true;
        const QStringList others = peer_other_codes();
        for (int k : orders) {
            if (rng.bounded(2) == 0)
                continue;
            PeerTrial::Hand hand;
            hand.before = k;
            hand.during = true;
            hand.buy = rng.bounded(2) == 0;
            hand.code = others[int(rng.bounded(others.size()))];
            hand.price = QString::number((300 + rng.bounded(5000)) / 100.0, 'f', 2);
            hand.amount = QString::number(100 * (1 + rng.bounded(20)));
            hand.answer_ms = {1000, 8000};
            hand.confirm_ms = {3000, 20000};
            hand.at_ms = int(rng.bounded(2500));
            t->hands << hand;
        }
    }
}

PeerHabits ordinary(QRandomGenerator &rng)
{
    PeerHabits h = PeerHabits::tame_variant(rng);
    // mostly prompt, with a tail of seconds to a quarter minute for its confirmation and to a
    // minute and a half for its answer
    h.confirm_ms = {0, 300, 8, 15000};
    h.taken_ms = {0, 1200, 10, 90000};
    h.refuse_ms = {0, 600, 10, 90000};
    h.fill_ms = {0, 150};
    // some terminals are set to send without a confirmation
    if (rng.bounded(10) == 0) {
        h.asks = false;
        h.tells_taken = rng.bounded(4) != 0;
    }
    h.refuses_pct = 25;
    h.unsure_pct = 5;
    h.reminds_pct = 15;
    h.business_pct = 10;
    h.questions_pct = 10;
    h.after_pct = 10;
    return h;
}

PeerHabits profile_habits(int profile, QRandomGenerator &rng, Draws *d)
{
    if (profile == 0)
        return PeerHabits::tame_variant(rng);
    if (profile == 9) {
        *d = Draws{20, 5, 30, 4, rng.bounded(2) == 0, true, rng.bounded(2) == 0, rng.bounded(2) == 0, 30};
        return PeerHabits::draw(rng);
    }
    PeerHabits h = ordinary(rng);
    d->big_pct = 5;
    d->asides = 2;
    d->hand_pct = 15;
    switch (profile) {
    case 2:
        h.questions_pct = 50;
        h.after_pct = 40;
        d->asides = 4;
        d->questions = true;
        break;
    case 3:
        h.layout = PeerLayout(rng.bounded(6));
        h.shows = PeerShows(rng.bounded(3));
        h.decoys = rng.bounded(3) == 0;
        h.amounts = PeerAmount(rng.bounded(3));
        h.confirm_ms = one_of(rng, {{0, 100}, {50, 600}, {200, 3000}});
        break;
    case 4:
        h.business_pct = 50;
        h.reminds_pct = 50;
        h.after_pct = 50;
        h.remind_ms = one_of(rng, {{0, 500}, {0, 3000}});
        h.one_at_a_time = rng.bounded(2) == 0;
        h.busy = PeerBusy(rng.bounded(3));
        d->asides = 6;
        d->hand_pct = 50;
        break;
    case 5:
        h.taken_ms = one_of(rng, {{500, 9000}, {8000, 30000}, {20000, 90000}});
        h.refuse_ms = one_of(rng, {{0, 300}, {500, 9000}});
        h.tells_taken = rng.bounded(4) != 0;
        h.unsure_pct = 15;
        d->late_pct = 50;
        d->short_gaps = true;
        break;
    case 6:
        h.adverse_pct = 50 + 25 * int(rng.bounded(3));
        h.unsure_pct = 20;
        h.refuses_pct = 30;
        h.business_pct = 30;
        h.reminds_pct = 30;
        d->adverse = true;
        d->asides = 4;
        break;
    case 7:
        h.rounds = true;
        h.fill_ms = one_of(rng, {{0, 150}, {150, 800}});
        h.clears = rng.bounded(2) == 0;
        h.shows = rng.bounded(3) == 0 ? PeerShows::Some : PeerShows::All;
        d->odd_pct = 40;
        break;
    case 8:
        h.hangs_pct = 40;
        h.hang_ms = one_of(rng, {{3000, 9000}, {8000, 60000}});
        h.busy = PeerBusy(rng.bounded(3));
        h.answers = rng.bounded(10) != 0;
        d->stuck = true;
        d->short_gaps = rng.bounded(2) == 0;
        break;
    default:
        break;
    }
    return h;
}

// Spans of [from, to) within the play, one or two, a few seconds to a minute long.
QList<QPair<int, int>> spans(QRandomGenerator &rng, int span_ms)
{
    QList<QPair<int, int>> out;
    for (int k = 1 + int(rng.bounded(2)); k > 0; --k) {
        const int from = int(rng.bounded(span_ms));
        out << qMakePair(from, qMin(span_ms, from + int(rng.bounded(2000, 60000))));
    }
    return out;
}

QString text_of(int (*get)(char *, int))
{
    QByteArray buf(16384, '\0');
    get(buf.data(), buf.size());
    return from_gbk(QByteArray(buf.constData()));
}

QString fixed(const char *text, int size) { return from_gbk(QByteArray(text, int(qstrnlen(text, size)))); }

QList<PeerWord> words_of(const EarlierWord *words, int count)
{
    QList<PeerWord> out;
    for (int k = 0; k < count; ++k) {
        const EarlierWord &w = words[k];
        out << PeerWord{w.order,
                        w.verdict,
                        w.other,
                        w.side == 0,
                        fixed(w.code, sizeof w.code),
                        fixed(w.price, sizeof w.price),
                        fixed(w.amount, sizeof w.amount),
                        fixed(w.words, sizeof w.words)};
    }
    return out;
}

constexpr int kWordsCap = 64;

}  // namespace

QString peer_profile_name(int profile)
{
    const char *const names[] = {"tame",      "ordinary",   "questions", "layouts", "busy desk",
                                 "late",      "hard words", "rounding",  "stuck",   "wild"};
    return QString::fromLatin1(names[profile]);
}

PeerTrial peer_trial(quint32 seed, bool wenhua, int profile, PeerCorpus corpus)
{
    QRandomGenerator rng(seed * 16 + quint32(profile));
    QRandomGenerator more(seed * 16 + quint32(profile) + 0x7f4a7c15u);
    PeerTrial t;
    t.seed = seed;
    t.profile = profile;
    t.play.wenhua = wenhua;
    t.play.tame = profile == 0;
    Draws d;
    t.habits = profile_habits(profile, rng, &d);
    more_habits(profile, more, &t.habits, &d);
    t.habits.corpus = corpus;
    t.watch = int(more.bounded(100)) < d.watch_pct;
    // a tame terminal shows the order in full as typed; the plain profiles lay it out plainly,
    // now and then with another price type or a field left out; the others any way
    t.habits.b_confirmations = profile == 0                                     ? PeerHabits::TypedB
                               : profile <= 2 || profile == 4 || profile == 5 ? PeerHabits::PlainB
                                                                                : PeerHabits::AnyB;
    const int n = 1 + int(rng.bounded(4));
    int span_ms = 0;
    int tag = 0;
    for (int k = 0; k < n; ++k) {
        PeerCall c;
        c.buy = rng.bounded(2) == 0;
        c.code = kCodes[rng.bounded(int(sizeof kCodes / sizeof *kCodes))];
        const bool fund = c.code.startsWith('1') || c.code.startsWith('5');
        c.price = fund ? QString::number((500 + rng.bounded(3000)) / 1000.0, 'f', 3)
                       : QString::number((300 + rng.bounded(5000)) / 100.0, 'f', 2);
        // a price off the tick, an amount off the lot, as a caller may type them
        if (int(rng.bounded(100)) < d.odd_pct)
            c.price += QString::number(1 + rng.bounded(9));
        c.amount = QString::number(100 * (1 + rng.bounded(30)) + (int(rng.bounded(100)) < d.odd_pct ? 50 : 0));
        if (int(rng.bounded(100)) < d.big_pct)
            c.amount = QString::number(100000 * (1 + rng.bounded(3)));
        const int gap = int(rng.bounded(10));
        c.gap_ms = k == 0 ? int(rng.bounded(3000))
                   : d.short_gaps || gap < 3 ? int(rng.bounded(2000))
                   : gap < 6                 ? int(rng.bounded(2000, 20000))
                                             : int(rng.bounded(20000, 70000));
        span_ms += c.gap_ms + 10000;
        if (k > 0 && int(rng.bounded(100)) < d.late_pct) {
            PeerCall late;
            late.late = true;
            late.tag = ++tag;
            late.gap_ms = c.gap_ms / 2;
            c.gap_ms -= late.gap_ms;
            t.play.calls << late;
        }
        c.tag = ++tag;
        if (k > 0 && int(rng.bounded(100)) < d.hand_pct) {
            PeerTrial::Hand h;
            h.before = t.play.calls.size();
            h.buy = rng.bounded(2) == 0;
            const QStringList others = peer_other_codes();
            // mostly its own stocks, now and then one the caller trades too
            h.code = rng.bounded(10) < 7 ? others[int(rng.bounded(others.size()))]
                                         : QString::fromLatin1(kCodes[rng.bounded(int(sizeof kCodes / sizeof *kCodes))]);
            h.price = QString::number((300 + rng.bounded(5000)) / 100.0, 'f', 2);
            h.amount = QString::number(100 * (1 + rng.bounded(20)));
            h.answer_ms = {1000, 8000};
            h.anytime = int(more.bounded(100)) < d.anytime_pct;
            // from the start of the gap before the order call before this one: in that gap, in its
            // call's waits, or after it while its order may still wait for words
            h.at_ms = int(more.bounded(12000 + c.gap_ms));
            if (int(more.bounded(100)) < d.stands_pct)
                h.confirm_ms = {10000, 90000};
            t.hands << h;
        }
        t.play.calls << c;
    }
    for (int k = d.asides ? int(rng.bounded(d.asides + 1)) : 0; k > 0; --k) {
        const int kind = int(rng.bounded(d.questions ? 5 : 3));
        const PeerMeaning m = kind >= 2 ? PeerMeaning::OtherQuestion
                              : kind == 1 ? PeerMeaning::Reminder
                                          : PeerMeaning::OtherBusiness;
        t.asides << PeerTrial::Aside{int(rng.bounded(span_ms)), m};
    }
    if (d.adverse)
        t.habits.adverse_pct = qMax(t.habits.adverse_pct, 25);
    QRandomGenerator third(seed * 16 + quint32(profile) + 0x3c6ef372u);
    if (profile > 0)
        more_plays(third, &t);
    if (d.stuck) {
        if (wenhua && rng.bounded(2) == 0)
            t.locked = spans(rng, span_ms);
        if (wenhua && rng.bounded(2) == 0)
            t.closed = spans(rng, span_ms);
        if (rng.bounded(2) == 0)
            t.lost = spans(rng, span_ms);
    }
    return t;
}

void peer_place(PeerTerminal &peer, PeerCall &c)
{
    peer.set_call(c.tag);
    c.from_ms = peer.clock_ms();
    c.book_from = peer.book_size();
    const QByteArray title = peer.title();
    EarlierWord words[kWordsCap] = {};
    if (c.late) {
        c.result = Get_LateWords(title.constData(), words, kWordsCap);
        c.words = words_of(words, qBound(0, c.result, kWordsCap));
    } else {
        const QByteArray code = c.code.toLatin1(), price = c.price.toLatin1(), amount = c.amount.toLatin1();
        const HWND terminal = Find_QuanShang(title.constData());
        c.result = (c.buy ? Buy_Operation : Sell_Operation)(terminal, code.constData(), price.constData(),
                                                            amount.constData(), title.constData());
        c.number = Get_LastOrder();
        c.notice = text_of(Get_LastNotice);
        c.words = words_of(words, qBound(0, Get_EarlierWords(words, kWordsCap), kWordsCap));
    }
    c.to_ms = peer.clock_ms();
    c.book_to = peer.book_size();
}

QList<PeerCall> peer_stop_losses(PeerTerminal &peer)
{
    QList<PeerCall> calls;
    const char *const codes[] = {"600000", "600036", "000001"};
    for (int k = 0; k < 3; ++k) {
        PeerCall c;
        c.tag = k + 1;
        c.buy = false;
        c.code = codes[k];
        c.price = "9.80";
        c.amount = "500";
        peer_place(peer, c);
        calls << c;
    }
    return calls;
}

PeerPlay peer_stop_losses_answered_late(quint32 seed)
{
    PeerHabits h = PeerHabits::tame();
    h.taken_ms = {4000, 6000};
    PeerTdx peer(seed, h);
    PeerPlay p;
    p.calls = peer_stop_losses(peer);
    winsim::desktop().sleep_ms(30000);
    PeerCall late;
    late.tag = 4;
    late.late = true;
    peer_place(peer, late);
    p.calls << late;
    p.book = peer.book();
    return p;
}

qint64 peer_next_day(PeerTerminal &peer)
{
    constexpr qint64 kDayMs = 86400000;
    const qint64 now = winsim::desktop().wall_ms();
    winsim::desktop().set_wall_ms((now / kDayMs + 1) * kDayMs + (9 * 60 + 25) * 60000);
    peer.new_day();
    return peer.clock_ms();
}

namespace {
// The numbers of the orders this program made in the plays so far: the driver may still name them.
QSet<int> &program_numbers()
{
    static QSet<int> numbers;
    return numbers;
}
}  // namespace

void peer_run(PeerTrial &t)
{
    t.play.program_numbers = program_numbers();
    winsim::desktop().clear_log();
    std::unique_ptr<PeerTerminal> peer;
    PeerWenhua *wenhua = nullptr;
    if (t.play.wenhua)
        peer.reset(wenhua = new PeerWenhua(t.seed, t.habits, t.seed % 3 != 0));
    else
        peer.reset(new PeerTdx(t.seed, t.habits));
    PeerTerminal *p = peer.get();
    t.habits = p->habits();  // as this kind of terminal has them
    for (const PeerTrial::Aside &a : t.asides)
        p->aside_after(a.at_ms, a.meaning);
    for (const auto &l : t.lost) {
        p->after(l.first, [p] { p->set_found(false); });
        p->after(l.second, [p] { p->set_found(true); });
        t.play.lost_ms << qMakePair(qint64(l.first), qint64(l.second));
    }
    for (const auto &l : t.locked) {
        p->after(l.first, [wenhua] { wenhua->lock(); });
        p->after(l.second, [wenhua] { wenhua->unlock(); });
    }
    for (const auto &c : t.closed) {
        p->after(c.first, [wenhua] { wenhua->set_panel_open(false); });
        p->after(c.second, [wenhua] { wenhua->set_panel_open(true); });
    }
    QList<PeerCall> placed;
    auto place = [&](PeerCall c) {
        c.tag = placed.size() + 1;
        peer_place(*peer, c);
        placed << c;
    };
    auto last_press = [p] {
        qint64 at = -1;
        for (const PeerEntry &e : p->book())
            if (e.kind == PeerEntry::Pressed && !e.hand)
                at = e.at_ms;
        return at;
    };
    // waits ms; as the monitor, reading late words every 10 s for two minutes after a press
    auto wait = [&](int ms) {
        const qint64 until = p->clock_ms() + ms;
        for (qint64 next = p->clock_ms() + 10000; t.watch && next < until; next = p->clock_ms() + 10000) {
            const qint64 pressed = last_press();
            if (pressed < 0 || next > pressed + 120000)
                break;
            winsim::desktop().sleep_ms(next - p->clock_ms());
            PeerCall c;
            c.late = true;
            c.gap_ms = 10000;
            place(c);
        }
        winsim::desktop().sleep_ms(qMax<qint64>(0, until - p->clock_ms()));
    };
    auto late = [&](int gap_ms) {
        wait(gap_ms);
        PeerCall c;
        c.late = true;
        c.gap_ms = gap_ms;
        place(c);
    };
    QRandomGenerator rng(t.seed * 7 + 3);
    QRandomGenerator retypes(t.seed * 11 + 5);
    // another trading program's pop-up, with the terminal's caption and an answer's words
    DWORD other = 0;
    QList<std::shared_ptr<PeerForeign>> foreign;
    if (t.profile > 0 && rng.bounded(5) == 0) {
        other = winsim::desktop().create_process("hxtrade");
        auto f = std::make_shared<PeerForeign>();
        f->text = rng.bounded(2) ? QStringLiteral("委托已提交，合同号 7%1").arg(t.seed)
                                 : QStringLiteral("委托失败：可用资金不足（资金账号 31%1）").arg(t.seed);
        f->shown_ms = rng.bounded(60000);
        const QString caption = t.play.wenhua ? QStringLiteral("警告") : QStringLiteral("提示");
        sim_after(other, int(f->shown_ms), [other, f, caption, p] {
            f->shown_ms = p->clock_ms();
            auto touched = [f, p] {
                if (f->touched_ms < 0)
                    f->touched_ms = p->clock_ms();
            };
            const HWND dlg = sim_window(other, nullptr, "#32770", caption, "other.notice",
                                        [touched](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                                            if (msg == WM_CLOSE) {
                                                touched();
                                                return 0;  // its program keeps it until its user closes it
                                            }
                                            return DefWindowProcA(h, msg, w, l);
                                        });
            sim_window(other, dlg, "Static", f->text, "other.text");
            sim_button(other, dlg, QStringLiteral("确定"), "other.ok", touched);
        });
        foreign << f;
    }
    for (int k = 0; k < t.play.calls.size(); ++k) {
        PeerCall c = t.play.calls[k];
        // its trader's orders at any moment from the gap before this call on
        for (int n = 0; n < t.hands.size(); ++n) {
            PeerTrial::Hand &h = t.hands[n];
            if (!h.anytime || h.before != k + 1)
                continue;
            p->after(h.at_ms, [p, &h] {
                p->hand_quick_order(h.buy, h.code, h.price, h.amount, h.answer_ms, h.confirm_ms);
                h.traded = true;
            });
        }
        for (PeerTrial::Hand &h : t.hands) {
            if (h.before != k || !h.during)
                continue;
            p->after(c.gap_ms + h.at_ms, [p, &h] {
                p->hand_quick_order(h.buy, h.code, h.price, h.amount, h.answer_ms, h.confirm_ms);
                h.traded = true;
            });
        }
        for (PeerTrial::Hand &h : t.hands) {
            if (h.before != k || h.anytime || h.during)
                continue;
            // only while no order of the caller's may still draw words
            bool settled = p->quiet();
            for (const PeerCall &o : placed)
                settled = settled && (o.late || !bh_order_may_be_out(o.result) || o.result == BH_OK);
            if (!settled || !p->hand_order(h.buy, h.code, h.price, h.amount, h.answer_ms, h.confirm_ms))
                continue;
            h.traded = true;
            // the caller reads late words while the trader's pop-ups stand, and calls again once
            // the trader is done
            late(int(rng.bounded(200, 3000)));
            for (int waited = 0; !p->quiet(true) && waited < 180000; waited += 500)
                winsim::desktop().sleep_ms(500);
        }
        if (c.late) {
            late(c.gap_ms);
            continue;
        }
        wait(c.gap_ms);
        if (k == t.new_day_before)
            t.play.days_ms << peer_next_day(*p);
        place(c);
        // its trader types a declined, cancelled or unconfirmed order again by hand
        const PeerCall &o = placed.last();
        if ((o.result == BH_DECLINED || o.result == BH_CANCELLED || o.result == BH_NO_CONFIRMATION)
            && int(retypes.bounded(100)) < t.retype_pct) {
            PeerTrial::Hand h;
            h.before = k;
            h.buy = o.buy;
            h.code = o.code;
            h.price = o.price;
            h.amount = o.amount;
            h.answer_ms = {1000, 8000};
            h.confirm_ms = {5000, 60000};
            h.at_ms = int(retypes.bounded(2000, 200000));
            h.traded = true;
            t.retyped << h;
            p->after(h.at_ms, [p, h] {
                // a late confirmation of the order first
                p->hand_cancel_confirmations();
                p->hand_quick_order(h.buy, h.code, h.price, h.amount, h.answer_ms, h.confirm_ms);
            });
        }
    }
    // everything the terminal still has to say, then what a caller reads of it; and once more
    // when every order without an answer has waited ten minutes
    late(t.watch ? 130000 : 90000);
    const qint64 pressed = last_press();
    if (pressed >= 0)
        late(int(qMax<qint64>(1000, pressed + kUnansweredMs + 2000 - p->clock_ms())));
    t.play.calls = placed;
    t.play.book = peer->book();
    for (const auto &f : foreign)
        t.play.foreign << *f;
    if (other)
        winsim::desktop().end_process(other);
    for (const PeerCall &c : t.play.calls)
        if (!c.late)
            program_numbers() << c.number;
}

QString PeerTrial::describe() const
{
    QStringList lines;
    lines << QStringLiteral("seed %1, %2, profile %3%4: %5")
                 .arg(seed)
                 .arg(play.wenhua ? "Wenhua" : "TDX", peer_profile_name(profile), play.tame ? " (tame)" : "",
                      habits.describe());
    for (const Aside &a : asides)
        lines << QStringLiteral("  %1 at %2ms").arg(peer_meaning_name(a.meaning)).arg(a.at_ms);
    for (const auto &l : locked)
        lines << QStringLiteral("  locked %1-%2ms").arg(l.first).arg(l.second);
    for (const auto &c : closed)
        lines << QStringLiteral("  panel closed %1-%2ms").arg(c.first).arg(c.second);
    if (watch)
        lines << "  late words read as the monitor does";
    if (new_day_before >= 0)
        lines << QStringLiteral("  the next trading day from planned call %1 on").arg(new_day_before + 1);
    for (int n = 0; n < hands.size() + retyped.size(); ++n) {
        const bool again = n >= hands.size();
        const Hand &h = again ? retyped[n - hands.size()] : hands[n];
        const QString when =
            again       ? QStringLiteral("again, %1ms after planned call %2").arg(h.at_ms).arg(h.before + 1)
            : h.during  ? QStringLiteral("from a quick order window %1ms into planned call %2").arg(h.at_ms).arg(h.before + 1)
            : h.anytime ? QStringLiteral("from a quick order window %1ms into the gap before planned call %2")
                              .arg(h.at_ms)
                              .arg(h.before)
                        : QStringLiteral("before planned call %1").arg(h.before + 1);
        lines << QStringLiteral("  its trader %1 %2 %3 %4 x %5 %6%7")
                     .arg(h.traded ? "traded" : "would have traded", h.buy ? "buys" : "sells", h.code, h.price, h.amount,
                          when, h.confirm_ms.hi ? QStringLiteral(", his confirmation left standing a while") : QString());
    }
    lines << describe_play(play);
    return lines.join('\n');
}
