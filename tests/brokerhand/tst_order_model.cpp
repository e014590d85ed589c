// Sequences of one to four orders against a simulated terminal whose behaviour for each order is
// drawn from a seed: answer delays on both sides of every wait of the driver, taken or refused,
// notice wordings, confirmation layouts, orders without asking, boxes kept, reminders during
// entry, a warning after the confirmation. After the sequence every call's report is checked
// against what the terminal did. A failure names its seed; BH_MODEL_SEEDS=first:count runs others.
#include "bh_fixture.h"
#include "order_reading.h"
#include "sim_tdx.h"
#include "sim_wenhua.h"

#include <QRandomGenerator>

#include <cstring>

using namespace winsim;

namespace {

QString text_of(int (*get)(char *, int))
{
    char buffer[8192];
    get(buffer, sizeof buffer);
    return from_gbk(buffer);
}

// What the call told of earlier orders, a line each: "<code> <买入|卖出> <price> <amount>[ 被拒绝]:<words>",
// " (或为后一委托)" when the words may be a later order's; ":<words>" for no order.
QString earlier_lines()
{
    EarlierWord words[32];
    QStringList lines;
    for (int i = 0, n = Get_EarlierWords(words, 32); i < n; ++i) {
        const EarlierWord &w = words[i];
        QString line;
        if (w.order)
            line = QStringLiteral("%1 %2 %3 %4%5")
                       .arg(QString::fromLatin1(w.code), w.side ? QStringLiteral("卖出") : QStringLiteral("买入"),
                            QString::fromLatin1(w.price), QString::fromLatin1(w.amount),
                            w.verdict == BH_REFUSED ? QStringLiteral(" 被拒绝") : QString());
        QString said = from_gbk(w.words);
        if (w.verdict == BH_CANCELLED)
            said += QStringLiteral(" 已取消");   // a late confirmation, cancelled
        line += ':' + said;
        if (w.other > 0)
            line += QStringLiteral(" (或为后一委托 %1)").arg(w.other);
        else if (w.other < 0)
            line += QStringLiteral(" (或为另一委托 )");
        lines << line;
    }
    return lines.join('\n');
}

// One call of a sequence: what was asked, what the terminal was told to do, what came back.
struct Call {
    bool buy = true;
    QString code, price, amount;
    bool clean = false;       // answers within the waits, takes it, says so plainly
    bool mixed = false;       // its notice carries the accepted and a refusal wording
    int result = 0;
    QString notice, earlier;
    qint64 ended_us = 0;
};

template <class T> T pick(QRandomGenerator &rng, std::initializer_list<T> values)
{
    return *(values.begin() + rng.bounded(int(values.size())));
}

const int kBefore = 1, kAfter = 2;   // margins around a wait, in ms

// Delays on both sides of each wait a press's answer meets.
int press_delay(QRandomGenerator &rng, int main_wait)
{
    using namespace terminal_waits;
    return pick(rng, {0, 0, 0, 50, 150, main_wait / 2, main_wait - 300 * kBefore,
                      main_wait + 300 * kAfter, main_wait + 1000, main_wait + 2500});
}

const QString kAccepted = QStringLiteral("委托已提交，合同号 %1");
const QString kMixedAccepted = QStringLiteral("委托已提交，合同号 %1。委托成功不能代表成交，请勿重复下单");
const QString kUnclear = QStringLiteral("系统繁忙(%1)，请稍后查询委托");
const QString kRefused = QStringLiteral("委托失败(%1)：可用资金不足");
const QString kMixedRefused = QStringLiteral("委托已提交(%1)，申报失败");
const QString kStuck = QStringLiteral("委托已提交，合同号 99");
const QString kReminder = QStringLiteral("该证券为风险警示证券，请注意投资风险");

// tells_taken: the terminal's setting for the whole sequence, a notice after every order it takes
TdxConfig draw_tdx(QRandomGenerator &rng, Call &call, bool tells_taken)
{
    using namespace terminal_waits;
    TdxConfig c;
    // 0..13 taken, 14..15 refused at once, 16..17 refused once confirmed, 18..19 never answered;
    // the terminal asks before it sends (the driver needs it to)
    const int kind = rng.bounded(20);
    const bool taken = kind < 14;
    c.refuse = kind == 14 || kind == 15;
    c.refuse_confirmed = kind == 16 || kind == 17;
    c.no_confirm = kind >= 18;
    c.keep_boxes = rng.bounded(3) == 0;
    rng.bounded(10);   // the draw that once set it per order, kept so that each seed draws the rest as before
    c.notice_after_confirm = tells_taken;
    c.notice_modal = rng.bounded(4) != 0;
    // a terminal that orders silently and keeps its boxes cannot be told from one that missed the
    // press: no driver may press again and stay safe, so it is not drawn
    if (!c.notice_after_confirm)
        c.keep_boxes = false;

    const int wording = rng.bounded(10);
    if (taken)
        c.notice_text = wording < 8 ? kAccepted : wording == 8 ? kMixedAccepted : kUnclear;
    else
        c.notice_text = wording < 8 ? kRefused : kMixedRefused;
    call.mixed = c.notice_text == kMixedRefused;
    c.confirm_layout = rng.bounded(4);
    c.confirm_shows_order = rng.bounded(8) != 0;
    // the terminal sends what its confirmation shows; one that shows nothing is taken at its word
    const bool misread = c.confirm_shows_order && rng.bounded(25) == 0;
    if (misread)
        c.confirm_shows_amount = call.amount + "0";
    if (rng.bounded(6) == 0)
        c.reminder = kReminder;
    c.price_delay_ms = pick(rng, {0, 30, 150, 400});
    c.answer_delay_ms = press_delay(rng, kTdxConfirmation);
    c.notice_delay_ms = press_delay(rng, kTdxNotice);

    // the terminal's word on the order comes within the driver's waits
    const bool in_time = c.order_without_confirmation
                             ? c.answer_delay_ms + c.notice_delay_ms < kTdxConfirmation
                             : c.answer_delay_ms < kTdxConfirmation && c.notice_delay_ms < kTdxNotice;
    // its own price comes while the driver waits for it (200 ms), not over the price typed later
    // placed needs the order's confirmation, read
    call.clean = taken && !misread && (c.notice_text == kAccepted || c.notice_text == kMixedAccepted) &&
                 c.notice_after_confirm && in_time && c.price_delay_ms < 200 && c.confirm_shows_order &&
                 !c.order_without_confirmation;
    return c;
}

WenhuaConfig draw_wenhua(QRandomGenerator &rng, Call &call)
{
    using namespace terminal_waits;
    WenhuaConfig c;
    const int outcome = rng.bounded(20);  // 0..12 taken
    c.warnings = outcome == 13 ? 1 : outcome == 14 ? 2 : 0;   // refused before a confirmation
    if (outcome == 15 || outcome == 16)
        // the client refuses within the time it takes to answer a press
        c.warning_after_confirm_ms = pick(rng, {0, 500, 1200, 2500, 3500, kWenhuaAnswer - 100});
    c.confirmation_stays_open = outcome == 17;
    c.no_confirm = outcome == 18 || outcome == 19;
    c.keep_boxes = rng.bounded(3) == 0;
    if (c.no_confirm)
        c.keep_boxes = false;   // as for TDX: silent and kept is not drawn
    c.warning_text = QStringLiteral("可用资金不足(%1)");
    c.price_delay_ms = pick(rng, {0, 100, 400});
    c.answer_delay_ms = press_delay(rng, kWenhuaAnswer);
    // its own price comes within the driver's 300 ms after the code
    call.clean = outcome <= 12 && c.answer_delay_ms < kWenhuaAnswer && c.price_delay_ms < 300;
    return c;
}

// Reports of one sequence against the terminal's presses. Empty when they agree.
template <class Press>
QString check(const QList<Call> &calls, const QList<Press> &presses, bool wenhua, bool all_clean)
{
    for (int i = 0; i < calls.size(); ++i) {
        const Call &c = calls[i];
        const QString at = QStringLiteral("call %1 (result %2): ").arg(i).arg(c.result);
        QList<const Press *> mine, taken;
        for (const Press &p : presses)
            if (p.call == i) {
                mine << &p;
                if (p.taken)
                    taken << &p;
            }
        // no call causes two orders, nor confirms or cancels another call's
        if (taken.size() > 1)
            return at + "two orders";
        for (const Press &p : presses) {
            if (p.confirmed_in == i && p.call != i)
                return at + QStringLiteral("confirmed press %1 of call %2").arg(p.number).arg(p.call);
            if (p.cancelled_in >= 0 && p.cancelled_in < p.call)
                return at + "a confirmation cancelled before its call";
        }
        if (c.result == BH_OK) {
            if (taken.isEmpty())
                return at + "reported placed, not taken";
            if (!taken.isEmpty()) {
                const auto &o = taken.first()->order;
                if (o.side != (c.buy ? "buy" : "sell") || o.code != c.code || o.price.toDouble() != c.price.toDouble()
                    || o.amount != c.amount)
                    return at + QStringLiteral("placed %1 %2 %3 %4").arg(o.side, o.code, o.price, o.amount);
                // answers that may be an earlier order's decide only when this press's is among them
                const QString told = c.notice.section(QStringLiteral(" (或为前一委托 "), 0, 0);
                const QStringList said = c.notice.contains(QStringLiteral(" (或为前一委托 ")) ? told.split(" / ")
                                                                                         : QStringList{told.section(" / ", 0, 0)};
                bool own = false;
                for (const QString &words : said)
                    own = own || taken.first()->answers.contains(words);
                if (!wenhua && !own)
                    return at + "placed on another press's notice: " + c.notice;
            }
        } else if (!bh_order_may_be_out(c.result)) {
            if (!taken.isEmpty())
                return at + "reported not placed, but taken";
        }
        const QString deciding = c.notice.section(" / ", 0, 0);
        if (c.mixed && !deciding.isEmpty() && !deciding.contains(QStringLiteral("已取消")) && !bh_order_may_be_out(c.result))
            return at + "a notice with both wordings decided the order";
        // each pop-up told answered this call's press, or its own confirmation that it cancelled;
        // an answer an earlier press may have drawn says so, and leaves the call not confirmed
        // answers that may be an earlier order's decide this one only when they all say the same
        const QString maybe_earlier = QStringLiteral(" (或为前一委托 ");
        const bool shared = c.notice.contains(maybe_earlier);
        // the Wenhua client's "警告" in a call's wait refuses that call (an earlier order was settled
        // at the end of its watch); true as long as nothing of this call went out
        const bool warned = wenhua && c.result == BH_REFUSED && taken.isEmpty();
        for (QString said : c.notice.section(maybe_earlier, 0, 0).split(" / ", Qt::SkipEmptyParts)) {
            if (warned && said == c.notice.section(" / ", 0, 0))
                continue;
            // a confirmation it confirmed unread: its own press's
            if (said.endsWith(QStringLiteral("(未能读出完整委托)")))
                continue;
            bool own = false;
            for (const Press &p : presses)
                // a confirmation cancelled sends nothing, whoever's it was
                own = own || ((p.call == i || (shared && p.call < i)) && p.answers.contains(said)) ||
                      (p.cancelled_in == i && said.contains(QStringLiteral("已取消")));
            if (!own)
                return at + "answered by another order's notice: " + said;
        }
        // each line of earlier words names an earlier call's order and carries what it drew
        for (const QString &line : c.earlier.split('\n', Qt::SkipEmptyParts)) {
            const QString naming = line.section(':', 0, 0).remove(QStringLiteral(" 被拒绝"));
            const QString said = line.section(':', 1).section(QStringLiteral(" (或为"), 0, 0);
            // an answer that came after this call's press may be this call's own
            const bool shared = line.contains(QStringLiteral(" (或为后一委托 "));
            const bool either = line.contains(QStringLiteral(" (或为"));
            const auto name_of = [](const Call &by) {
                return QStringLiteral("%1 %2 %3 %4").arg(by.code, by.buy ? QStringLiteral("买入") : QStringLiteral("卖出"),
                                                        by.price, by.amount);
            };
            bool named = naming.isEmpty();
            for (int k = 0; k < i; ++k)
                named = named || name_of(calls[k]) == naming;
            bool drawn = false;
            for (const Press &p : presses)
                drawn = drawn || ((p.call < i || (shared && p.call == i))
                                  && (either || naming.isEmpty() || name_of(calls[p.call]) == naming)
                                  && (p.answers.contains(said) || (p.cancelled_in == i && said.contains(QStringLiteral("已取消")))));
            // pop-ups no order caused: the one that stands through everything, a reminder
            if (!(named && drawn) && !(naming.isEmpty() && (said == kStuck || said == kReminder)))
                return at + "an earlier answer of no earlier call: " + line + " [" + QString(c.earlier).replace(QLatin1Char(0x0a), QLatin1Char(0x7c)) + "]";
        }
        if (all_clean && c.result != BH_OK)
            return at + "a plain order was not placed";
    }
    return QString();
}

template <class Press> QString describe(const QList<Press> &presses)
{
    QStringList lines;
    for (const Press &p : presses)
        lines << QStringLiteral("press %1 call %2 %3 %4 %5 %6 taken %7 confirmed in %8 cancelled in %9")
                     .arg(p.number).arg(p.call).arg(p.order.side, p.order.code, p.order.price, p.order.amount)
                     .arg(p.taken).arg(p.confirmed_in).arg(p.cancelled_in);
    return lines.join('\n');
}

// One seeded sequence; empty when every report agrees with the terminal.
QString run_seed(quint32 seed)
{
    fresh_desktop();
    QRandomGenerator rng(seed);
    const bool wenhua = rng.bounded(3) == 0;
    std::unique_ptr<SimTdx> tdx(wenhua ? nullptr : new SimTdx);
    std::unique_ptr<SimWenhua> wh(wenhua ? new SimWenhua : nullptr);
    const HWND terminal = wenhua ? wh->main() : tdx->main();
    const QByteArray title = wenhua ? SimWenhua::title() : tdx->title();
    // a pop-up of the terminal that stands through everything: no order is typed under it
    bool stuck_all = false;
    if (rng.bounded(8) == 0) {
        const DWORD pid = wenhua ? wh->pid() : tdx->pid();
        HWND stuck = sim_window(pid, nullptr, "#32770", wenhua ? QStringLiteral("警告") : QStringLiteral("提示"), "stuck",
                                [](HWND h, UINT msg, WPARAM w, LPARAM l) {
                                    return msg == WM_CLOSE ? LRESULT(0) : DefWindowProcA(h, msg, w, l);
                                });
        sim_window(pid, stuck, "Static", kStuck, "stuck.text");
        stuck_all = true;
    }
    const bool tells_taken = QRandomGenerator(seed ^ 0x5eedu).bounded(10) != 0;
    QList<Call> calls;
    bool all_clean = true;
    const int n = 1 + rng.bounded(4);
    for (int i = 0; i < n; ++i) {
        Call call;
        call.buy = rng.bounded(2) == 0;
        call.code = pick(rng, {QStringLiteral("600000"), QStringLiteral("000001"), QStringLiteral("510300")});
        call.price = call.code.startsWith('5') ? QStringLiteral("3.%1").arg(100 + rng.bounded(900))
                                               : QStringLiteral("10.%1").arg(10 + rng.bounded(90));
        call.amount = QString::number(100 * (1 + rng.bounded(50)));
        if (wenhua)
            wh->set_config(draw_wenhua(rng, call));
        else
            tdx->set_config(draw_tdx(rng, call, tells_taken));
        all_clean = all_clean && call.clean;
        desktop().sleep_ms(pick(rng, {0, 0, 300, 2500, 7000}));
        if (wenhua)
            wh->set_call(i);
        else
            tdx->set_call(i);
        const QByteArray code = call.code.toLatin1(), price = call.price.toLatin1(), amount = call.amount.toLatin1();
        call.result = call.buy ? Buy_Operation(terminal, code, price, amount, title)
                               : Sell_Operation(terminal, code, price, amount, title);
        call.notice = text_of(Get_LastNotice);
        call.earlier = earlier_lines();
        call.ended_us = desktop().now_us();
        calls << call;
    }
    // whatever the terminal still had to say, it says now
    if (wenhua)
        wh->set_call(n);
    else
        tdx->set_call(n);
    desktop().sleep_ms(30000);
    QString failure = wenhua ? check(calls, wh->presses(), true, all_clean && !stuck_all)
                             : check(calls, tdx->presses(), false, all_clean && !stuck_all);
    for (int i = 0; stuck_all && failure.isEmpty() && i < calls.size(); ++i)
        if (calls[i].result != BH_TERMINAL_BUSY)
            failure = QStringLiteral("call %1 (result %2): ordered under a pop-up that would not go").arg(i).arg(calls[i].result);
    if (failure.isEmpty())
        return failure;
    QStringList told;
    for (const Call &c : calls)
        told << QStringLiteral("call -> %1 notice \"%2\" earlier \"%3\"").arg(c.result).arg(c.notice, c.earlier);
    return QStringLiteral("seed %1 (%2): %3\n%4\n%5")
        .arg(seed)
        .arg(wenhua ? "Wenhua" : "TDX", failure, told.join('\n'),
             wenhua ? describe(wh->presses()) : describe(tdx->presses()));
}

} // namespace

class TstOrderModel : public BrokerhandTest {
    Q_OBJECT
private slots:
    void reports_agree_with_the_terminal();
};

void TstOrderModel::reports_agree_with_the_terminal()
{
    // the driver's diagnostic lines of thousands of orders say nothing here
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type != QtDebugMsg)
            previous(type, context, text);
    });
    quint32 first = 1, count = 3000;
    const QList<QByteArray> range = qgetenv("BH_MODEL_SEEDS").split(':');
    if (range.size() == 2) {
        first = range[0].toUInt();
        count = range[1].toUInt();
    }
    for (quint32 seed = first; seed < first + count; ++seed) {
        const QString failure = run_seed(seed);
        if (!failure.isEmpty()) {
            qInstallMessageHandler(previous);
            QFAIL(qPrintable(failure));
        }
    }
    qInstallMessageHandler(previous);
}

QTEST_GUILESS_MAIN(TstOrderModel)
#include "tst_order_model.moc"
