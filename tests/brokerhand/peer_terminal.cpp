#include "peer_terminal.h"
#include "fixed_text.h"
#include "sim_widgets.h"

#include <QtGlobal>
#include <memory>

using winsim::desktop;

namespace {

const char *const kReminders[] = {"请注意：该证券为风险警示证券", "请注意：委托价格偏离最新价较大",
                                  "该证券今日有重要公告，请注意投资风险"};

PeerSpan pick(QRandomGenerator &rng, std::initializer_list<PeerSpan> spans)
{
    return *(spans.begin() + rng.bounded(int(spans.size())));
}

bool is_fund(const QString &code) { return code.startsWith('1') || code.startsWith('5'); }

// A price as the terminal shows it: funds to 3 decimals, others to 2.
QString price_text(const QString &code, double price) { return QString::number(price, 'f', is_fund(code) ? 3 : 2); }

}  // namespace

PeerHabits PeerHabits::tame() { return PeerHabits(); }

PeerHabits PeerHabits::draw(QRandomGenerator &rng)
{
    PeerHabits h;
    h.busy = PeerBusy(rng.bounded(3));
    h.code_box = rng.bounded(4) != 0;
    h.asks = rng.bounded(5) != 0;
    h.confirm_ms = pick(rng, {{0, 0}, {0, 100}, {50, 600}, {200, 3000}});
    const int shows = rng.bounded(4);
    h.shows = shows < 2 ? PeerShows::All : shows == 2 ? PeerShows::Some : PeerShows::None;
    h.one_static = rng.bounded(4) == 0;
    h.side_ok = rng.bounded(3) == 0;
    h.rounds = h.asks && rng.bounded(3) == 0;
    h.fills = rng.bounded(5) != 0;
    h.fill_ms = pick(rng, {{0, 50}, {0, 150}, {150, 800}});
    h.clears = rng.bounded(3) == 0;
    h.tells_taken = rng.bounded(4) != 0;
    h.taken_ms = pick(rng, {{0, 300}, {0, 2000}, {500, 9000}});
    h.refuses_pct = int(rng.bounded(3)) * 25;
    h.refuse_ms = pick(rng, {{0, 300}, {0, 3000}, {0, 8000}});
    h.reminds_pct = int(rng.bounded(3)) * 35;
    h.remind_ms = pick(rng, {{0, 300}, {0, 3000}, {0, 9000}});
    h.one_at_a_time = rng.bounded(3) == 0;
    return h;
}

QString PeerHabits::describe() const
{
    const char *busy_words[] = {"queues", "drops", "accepts"};
    const char *shows_words[] = {"all", "some", "none"};
    auto span = [](PeerSpan s) { return QStringLiteral("%1-%2ms").arg(s.lo).arg(s.hi); };
    QStringList w;
    w << QStringLiteral("busy %1 presses").arg(busy_words[int(busy)]);
    w << (code_box ? "code box" : "no code box");
    w << (asks ? QStringLiteral("confirms %1, shows %2%3%4").arg(span(confirm_ms), shows_words[int(shows)],
                                                                one_static ? ", one Static" : "",
                                                                side_ok ? ", side's button" : "")
               : QStringLiteral("orders without asking"));
    if (rounds)
        w << "rounds";
    w << (fills ? "fills its price " + span(fill_ms) : QStringLiteral("no own price"));
    if (clears)
        w << "clears its boxes";
    w << (tells_taken ? "tells taken " + span(taken_ms) : QStringLiteral("silent when taken"));
    if (refuses_pct)
        w << QStringLiteral("refuses %1% %2").arg(refuses_pct).arg(span(refuse_ms));
    if (reminds_pct)
        w << QStringLiteral("reminds %1% %2").arg(reminds_pct).arg(span(remind_ms));
    if (one_at_a_time)
        w << "pop-ups one at a time";
    return w.join(", ");
}

QString PeerEntry::describe() const
{
    const char *kinds[] = {"pressed", "dropped", "handled", "shown", "closed", "SENT", "confirmed", "cancelled"};
    const char *roles[] = {"", "confirmation", "taken", "refusal", "reminder", "unrelated"};
    QString s = QStringLiteral("%1ms").arg(at_ms, 7);
    s += press ? QStringLiteral(" press %1 (call %2)").arg(press).arg(call) : QStringLiteral(" -");
    s += QStringLiteral(" %1").arg(kinds[kind]);
    if (role)
        s += QStringLiteral(" %1").arg(roles[role]);
    if (kind == Pressed || kind == Handled || kind == Sent)
        s += QStringLiteral(" %1 %2 price=%3 amount=%4")
                 .arg(buy ? "买入" : "卖出", code, price, amount);
    if (!text.isEmpty())
        s += " \"" + text + "\"";
    return s;
}

PeerTerminal::PeerTerminal(const QByteArray &process, quint32 seed, const PeerWords &words)
    : m_words(words), m_rng(seed)
{
    m_pid = desktop().create_process(process);
    m_born_ms = desktop().now_us() / 1000;
    m_contract = 1000 + int(m_rng.bounded(9000));
}

PeerTerminal::~PeerTerminal() { desktop().end_process(m_pid); }

void PeerTerminal::set_habits(const PeerHabits &habits)
{
    sim_locked([&] { m_habits = habits; });
}

PeerHabits PeerTerminal::habits() const
{
    return sim_locked([&] { return m_habits; });
}

void PeerTerminal::set_call(int call)
{
    sim_locked([&] { m_call = call; });
}

QList<PeerEntry> PeerTerminal::book() const
{
    return sim_locked([&] { return m_book; });
}

QString PeerTerminal::book_text() const
{
    QStringList lines;
    for (const PeerEntry &e : book())
        lines << "  " + e.describe();
    return lines.join('\n');
}

void PeerTerminal::after(int ms, std::function<void()> fn) { sim_after(m_pid, ms, std::move(fn)); }

int PeerTerminal::draw(PeerSpan span) { return span.lo + int(m_rng.bounded(span.hi - span.lo + 1)); }

bool PeerTerminal::chance(int pct) { return int(m_rng.bounded(100)) < pct; }

PeerEntry PeerTerminal::entry(PeerEntry::Kind kind, int press) const
{
    PeerEntry e;
    e.kind = kind;
    e.at_ms = desktop().now_us() / 1000 - m_born_ms;
    e.press = press;
    e.call = press ? m_press_calls.value(press - 1) : 0;
    return e;
}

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

QString PeerTerminal::reminder()
{
    return kReminders[m_rng.bounded(int(sizeof kReminders / sizeof *kReminders))];
}

void PeerTerminal::unrelated_after(int ms, const QString &text)
{
    sim_locked([&] { notice_after(ms, 0, PeerEntry::Unrelated, text); });
}

void PeerTerminal::code_complete(const QString &code, std::function<QString()> code_now,
                                 std::function<void(QString)> set_price)
{
    if (!m_habits.fills)
        return;
    // its quote of the stock, which is not what the caller means to pay
    const QString own = price_text(code, 5.0 + (code.toInt() % 3000) / 100.0);
    after(draw(m_habits.fill_ms), [code, code_now, set_price, own] {
        if (code_now() == code)
            set_price(own);
    });
}

void PeerTerminal::pressed(bool buy, std::function<Boxes()> read, std::function<void()> clear)
{
    const Press p{++m_presses, buy, std::move(read), std::move(clear)};
    m_press_calls << m_call;
    note_order(PeerEntry::Pressed, p.number, buy, p.read());
    const bool busy = !m_answering.isEmpty();
    if (m_habits.busy == PeerBusy::Drop && busy) {
        note(entry(PeerEntry::Dropped, p.number));
        return;
    }
    if (m_habits.busy == PeerBusy::Queue && (busy || !m_queue.isEmpty())) {
        m_queue << p;
        return;
    }
    handle(p);
}

void PeerTerminal::handle(const Press &p)
{
    m_answering << p.number;
    const Boxes b = p.read();
    note_order(PeerEntry::Handled, p.number, p.buy, b);

    bool price_ok = false, amount_ok = false;
    const double price = b.price.toDouble(&price_ok);
    const qint64 amount = b.amount.toLongLong(&amount_ok);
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
        notice_after(draw({0, 100}), p.number, PeerEntry::Refusal, wrong);
        done_with(p.number);
        return;
    }

    Boxes order = b;
    QStringList changed;
    if (m_habits.rounds && m_habits.asks) {
        const qint64 lots = amount / 100 * 100;
        if (lots != amount) {
            order.amount = QString::number(lots);
            changed << "amount";
        }
        const double tick = is_fund(b.code) ? 0.001 : 0.01;
        const double rounded = double(qRound64(price / tick)) * tick;
        if (qAbs(rounded - price) > 1e-9) {
            order.price = price_text(b.code, rounded);
            changed << "price";
        }
    }
    if (chance(m_habits.reminds_pct / 2))
        notice_after(draw(m_habits.remind_ms), p.number, PeerEntry::Reminder, reminder());
    if (!m_habits.asks) {
        take(p, order);
        done_with(p.number);
        return;
    }
    after(draw(m_habits.confirm_ms), [this, p, order, changed] { confirm(p, order, changed); });
}

void PeerTerminal::confirm(const Press &p, const Boxes &shown, const QStringList &changed)
{
    auto shows = [&](const char *field) {
        return changed.contains(field) || m_habits.shows == PeerShows::All
               || (m_habits.shows == PeerShows::Some && chance(50));
    };
    QStringList lines{p.buy ? QStringLiteral("操作类别：买入") : QStringLiteral("操作类别：卖出")};
    if (shows("code"))
        lines << QStringLiteral("证券代码：") + shown.code;
    if (shows("price"))
        lines << QStringLiteral("委托价格：") + shown.price;
    if (shows("amount"))
        lines << QStringLiteral("委托数量：") + shown.amount;
    lines << QStringLiteral("股东代码：A123456789");
    const int number = p.number;
    auto cancel = [this, number] {
        note(entry(PeerEntry::Cancelled, number));
        done_with(number);
    };
    const QString ok = !m_habits.side_ok ? m_words.ok : p.buy ? m_words.ok_buy : m_words.ok_sell;
    dialog(p.buy ? m_words.confirm_buy : m_words.confirm_sell, lines, m_habits.one_static,
           {{ok,
             [this, p, shown] {
                 note(entry(PeerEntry::Confirmed, p.number));
                 take(p, shown);
                 done_with(p.number);
             }},
            {QStringLiteral("取消"), cancel}},
           cancel);
    PeerEntry e = entry(PeerEntry::Shown, number);
    e.role = PeerEntry::Confirmation;
    e.text = lines.join(' ');
    note(e);
}

void PeerTerminal::take(const Press &p, const Boxes &order)
{
    if (chance(m_habits.refuses_pct)) {
        const QStringList reasons = QStringList{p.buy ? m_words.short_buy : m_words.short_sell} + m_words.reasons;
        notice_after(qMin(draw(m_habits.refuse_ms), m_refusal_within_ms), p.number, PeerEntry::Refusal,
                     m_words.refused + reasons[int(m_rng.bounded(reasons.size()))]);
    } else {
        note_order(PeerEntry::Sent, p.number, p.buy, order);
        if (m_habits.clears)
            p.clear();
        ++m_contract;
        if (m_habits.tells_taken && !m_words.taken.isEmpty())
            notice_after(draw(m_habits.taken_ms), p.number, PeerEntry::Taken, m_words.taken.arg(m_contract));
    }
    if (chance(m_habits.reminds_pct))
        notice_after(draw(m_habits.remind_ms), p.number, PeerEntry::Reminder, reminder());
}

void PeerTerminal::done_with(int press)
{
    m_answering.removeAll(press);
    if (m_answering.isEmpty() && !m_queue.isEmpty())
        desktop().schedule(m_pid, 0, [this] {
            if (m_answering.isEmpty() && !m_queue.isEmpty())
                handle(m_queue.takeFirst());
        });
}

void PeerTerminal::notice_after(int ms, int press, PeerEntry::Role role, const QString &text)
{
    after(ms, [this, press, role, text] { show({press, role, text}); });
}

void PeerTerminal::show(const Notice &n)
{
    if (m_habits.one_at_a_time && m_notice_open) {
        m_waiting << n;
        return;
    }
    auto hwnd = std::make_shared<HWND>(nullptr);
    auto closed = [this, n, hwnd] {
        PeerEntry e = entry(PeerEntry::Closed, n.press);
        e.role = n.role;
        e.text = n.text;
        note(e);
        if (m_notice_open == *hwnd) {
            m_notice_open = nullptr;
            desktop().schedule(m_pid, 0, [this] { next_notice(); });
        }
    };
    *hwnd = dialog(m_words.notice, {n.text}, false, {{QStringLiteral("确定"), closed}}, closed);
    if (m_habits.one_at_a_time)
        m_notice_open = *hwnd;
    PeerEntry e = entry(PeerEntry::Shown, n.press);
    e.role = n.role;
    e.text = n.text;
    note(e);
}

void PeerTerminal::next_notice()
{
    if (!m_notice_open && !m_waiting.isEmpty())
        show(m_waiting.takeFirst());
}

HWND PeerTerminal::dialog(const QString &caption, const QStringList &lines, bool one_static,
                          const QList<QPair<QString, std::function<void()>>> &buttons, std::function<void()> on_close)
{
    // one outcome per dialog: a button, or the close message
    auto over = std::make_shared<bool>(false);
    const HWND dlg = sim_window(m_pid, nullptr, "#32770", caption, caption,
                                [over, on_close](HWND h, UINT msg, WPARAM w, LPARAM l) {
                                    if (msg == WM_CLOSE && !*over) {
                                        *over = true;
                                        on_close();
                                    }
                                    return DefWindowProcA(h, msg, w, l);
                                });
    const QStringList statics = one_static ? QStringList{lines.join(QStringLiteral("\r\n"))} : lines;
    for (const QString &line : statics)
        sim_window(m_pid, dlg, "Static", line, caption + ".text");
    for (const auto &b : buttons) {
        const std::function<void()> fn = b.second;
        sim_button(m_pid, dlg, b.first, caption + "." + b.first, [over, fn, dlg] {
            if (*over)
                return;
            *over = true;
            fn();
            desktop().destroy_window(dlg);
        });
    }
    return dlg;
}
