#include "peer_terminal.h"
#include "fixed_text.h"
#include "sim_widgets.h"

#include <QLocale>
#include <QtGlobal>
#include <memory>

using winsim::desktop;

namespace {

// Reminders that go with an order; the last in words no table knows.
const char *const kReminders[] = {"请注意：该证券为风险警示证券", "请注意：委托价格偏离最新价较大",
                                  "该证券今日有重要公告，请注意投资风险", "温馨提示：本证券今日为最后交易日",
                                  "本证券今日除权除息"};
// Notices about other business that come after a confirmed order: a subscription, a condition
// order or a refusal of another security (none that the model's callers trade), a failed query.
const char *const kBusiness[] = {"新股申购委托已提交，共申购3只新股", "条件单提醒：002594 买入委托已提交",
                                 "查询当日委托失败，请稍后重试", "688981 撤单成功", "002415 委托失败：可用资金不足",
                                 "银证转账成功，转入金额5000.00元"};

PeerSpan pick_span(QRandomGenerator &rng, std::initializer_list<PeerSpan> spans)
{
    return *(spans.begin() + rng.bounded(int(spans.size())));
}

bool is_fund(const QString &code) { return code.startsWith('1') || code.startsWith('5'); }

// A price as the terminal shows it: funds to 3 decimals, others to 2.
QString price_text(const QString &code, double price) { return QString::number(price, 'f', is_fund(code) ? 3 : 2); }

QString side_word(bool buy) { return buy ? QStringLiteral("买入") : QStringLiteral("卖出"); }

}  // namespace

PeerHabits PeerHabits::tame() { return PeerHabits(); }

PeerHabits PeerHabits::tame_variant(QRandomGenerator &rng)
{
    PeerHabits h;
    const PeerLayout readable[] = {PeerLayout::Statics, PeerLayout::OneStatic, PeerLayout::Edits};
    h.layout = readable[rng.bounded(3)];
    h.amounts = PeerAmount(rng.bounded(3));
    h.decoys = rng.bounded(3) == 0;
    h.side_ok = rng.bounded(3) == 0;
    h.questions_pct = int(rng.bounded(2)) * 50;
    return h;
}

PeerHabits PeerHabits::draw(QRandomGenerator &rng)
{
    PeerHabits h;
    h.busy = PeerBusy(rng.bounded(3));
    h.code_box = rng.bounded(4) != 0;
    h.answers = rng.bounded(12) != 0;
    h.asks = rng.bounded(5) != 0;
    h.confirm_ms = pick_span(rng, {{0, 0}, {0, 100}, {50, 600}, {200, 3000}});
    const int shows = rng.bounded(4);
    h.shows = shows < 2 ? PeerShows::All : shows == 2 ? PeerShows::Some : PeerShows::None;
    const int layout = rng.bounded(10);
    h.layout = layout < 4 ? PeerLayout::Statics : layout < 6 ? PeerLayout::OneStatic
             : layout < 8 ? PeerLayout::Edits : PeerLayout::Sentence;
    h.amounts = PeerAmount(rng.bounded(3));
    h.decoys = rng.bounded(3) == 0;
    h.side_ok = rng.bounded(3) == 0;
    h.rounds = h.asks && rng.bounded(3) == 0;
    h.fills = rng.bounded(5) != 0;
    h.fill_ms = pick_span(rng, {{0, 50}, {0, 150}, {150, 800}});
    h.clears = rng.bounded(3) == 0;
    h.tells_taken = rng.bounded(4) != 0;
    // the last: a terminal that stalls and answers a minute later
    h.taken_ms = pick_span(rng, {{0, 300}, {0, 2000}, {500, 9000}, {20000, 90000}});
    h.refuses_pct = int(rng.bounded(3)) * 25;
    h.refuse_ms = pick_span(rng, {{0, 300}, {0, 3000}, {300, 4500}, {8000, 12000}, {20000, 90000}});
    h.unsure_pct = int(rng.bounded(3)) * 15;
    h.strange_pct = int(rng.bounded(3)) * 25;
    h.business_pct = int(rng.bounded(3)) * 20;
    h.reminds_pct = int(rng.bounded(3)) * 35;
    h.remind_ms = pick_span(rng, {{0, 300}, {0, 3000}, {0, 9000}});
    h.one_at_a_time = rng.bounded(3) == 0;
    h.questions_pct = int(rng.bounded(3)) * 30;
    return h;
}

QString PeerHabits::describe() const
{
    const char *busy_words[] = {"queues", "drops", "accepts"};
    const char *shows_words[] = {"all", "some", "none"};
    const char *layout_words[] = {"Statics", "one Static", "read-only Edits", "one sentence"};
    const char *amount_words[] = {"1500", "1500股", "1,500股"};
    auto span = [](PeerSpan s) { return QStringLiteral("%1-%2ms").arg(s.lo).arg(s.hi); };
    QStringList w;
    w << QStringLiteral("busy %1 presses").arg(busy_words[int(busy)]);
    w << (code_box ? "code box" : "no code box");
    if (!answers)
        w << "NEVER ANSWERS A PRESS";
    if (yes_no_pct)
        w << QStringLiteral("asks 是/否 %1%").arg(yes_no_pct);
    if (questions_pct)
        w << QStringLiteral("asks questions %1%").arg(questions_pct);
    w << (asks ? QStringLiteral("confirms %1, shows %2 in %3, amounts as %4%5%6")
                     .arg(span(confirm_ms), shows_words[int(shows)], layout_words[int(layout)],
                          amount_words[int(amounts)], decoys ? ", other fields first" : "",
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
    if (unsure_pct)
        w << QStringLiteral("unsure %1%").arg(unsure_pct);
    if (strange_pct)
        w << QStringLiteral("strange words %1%").arg(strange_pct);
    if (business_pct)
        w << QStringLiteral("other business %1%").arg(business_pct);
    if (reminds_pct)
        w << QStringLiteral("reminds %1% %2").arg(reminds_pct).arg(span(remind_ms));
    if (one_at_a_time)
        w << "pop-ups one at a time";
    return w.join(", ");
}

QString PeerEntry::describe() const
{
    const char *kinds[] = {"pressed", "dropped",  "handled",   "shown",    "closed",
                           "SENT",    "REFUSED", "confirmed", "cancelled", "answered"};
    const char *roles[] = {"", "confirmation", "question", "taken", "refusal", "unsure", "business", "reminder",
                           "unrelated"};
    QString s = QStringLiteral("%1ms").arg(at_ms, 7);
    s += press ? QStringLiteral(" press %1 (call %2)").arg(press).arg(call) : QStringLiteral(" -");
    s += QStringLiteral(" %1").arg(kinds[kind]);
    if (popup)
        s += QStringLiteral(" #%1").arg(popup);
    if (role)
        s += QStringLiteral(" %1").arg(roles[role]);
    if (kind == Pressed || kind == Handled || kind == Sent)
        s += QStringLiteral(" %1 %2 price=%3 amount=%4").arg(side_word(buy), code, price, amount);
    if (kind == Shown) {
        if (!known)
            s += " (strange words)";
        if (role == Confirmation)
            s += readable ? QStringLiteral(" [%1 %2 %3 %4]").arg(side_word(buy), code, price, amount)
                          : QStringLiteral(" [unreadable]");
        if (!closable)
            s += " (close message ignored)";
    }
    if (kind == Answered)
        s += yes ? " yes" : " no";
    if (!text.isEmpty())
        s += " \"" + text + "\"";
    return s;
}

PeerTerminal::PeerTerminal(const QByteArray &process, quint32 seed, const PeerWords &words)
    : m_words(words), m_rng(seed)
{
    m_pid = desktop().create_process(process);
    m_born_ms = desktop().now_us() / 1000;
    // contract numbers of four to seven digits: six of them are no security
    m_contract = m_rng.bounded(1000, 3000000);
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

qint64 PeerTerminal::clock_ms() const { return desktop().now_us() / 1000 - m_born_ms; }

QList<PeerEntry> PeerTerminal::book() const
{
    return sim_locked([&] { return m_book; });
}

int PeerTerminal::book_size() const
{
    return sim_locked([&] { return m_book.size(); });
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

QString PeerTerminal::pick(const QStringList &from) { return from[int(m_rng.bounded(from.size()))]; }

PeerEntry PeerTerminal::entry(PeerEntry::Kind kind, int press) const
{
    PeerEntry e;
    e.kind = kind;
    e.at_ms = clock_ms();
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

QString PeerTerminal::say(const QStringList &known, const QStringList &strange, bool buy, bool *is_known)
{
    *is_known = strange.isEmpty() || !chance(m_habits.strange_pct);
    QString text = pick(*is_known ? known : strange);
    const QString want = buy ? QStringLiteral("资金") : m_words.want_sell;
    return text.replace("%1", QString::number(m_contract)).replace("%2", want);
}

void PeerTerminal::unrelated_after(int ms, const QString &text)
{
    sim_locked([&] { notice_after(ms, 0, PeerEntry::Unrelated, text); });
}

void PeerTerminal::question_after(int ms, const QString &text)
{
    sim_locked([&] { after(ms, [this, text] { question(0, text, [] {}, [] {}); }); });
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
    if (!m_habits.answers)
        return;   // it holds the press for ever

    bool price_ok = false, amount_ok = false;
    const double price = b.price.toDouble(&price_ok);
    const qint64 amount = b.amount.toLongLong(&amount_ok);
    QString wrong;
    bool known = true;
    if (b.code.isEmpty()) {
        wrong = QStringLiteral("请输入证券代码");
        known = false;
    } else if (b.price.isEmpty())
        wrong = QStringLiteral("委托价格不能为空");
    else if (b.amount.isEmpty())
        wrong = QStringLiteral("委托数量不能为空");
    else if (!price_ok || price <= 0)
        wrong = QStringLiteral("委托价格错误");
    else if (!amount_ok || amount <= 0 || (m_habits.rounds && amount < 100))
        wrong = QStringLiteral("委托数量错误");
    if (!wrong.isEmpty()) {
        note(entry(PeerEntry::Refused, p.number));
        notice_after(draw({0, 100}), p.number, PeerEntry::Refusal, wrong, known);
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
        notice_after(draw(m_habits.remind_ms), p.number, PeerEntry::Reminder, pick_reminder());
    const int questions = m_words.yes_no ? (chance(m_habits.yes_no_pct) ? 1 : 0)
                                         : (chance(m_habits.questions_pct) ? 1 + int(m_rng.bounded(3)) : 0);
    ask(p, order, changed, questions);
}

void PeerTerminal::ask(const Press &p, const Boxes &order, const QStringList &changed, int questions)
{
    if (questions > 0) {
        QString text = pick(m_words.questions);
        text.replace("%1", side_word(p.buy));
        after(draw({0, 300}), [this, p, order, changed, questions, text] {
            question(
                p.number, text, [this, p, order, changed, questions] { ask(p, order, changed, questions - 1); },
                [this, p] { done_with(p.number); });
        });
        return;
    }
    if (!m_habits.asks) {
        take(p, order);
        done_with(p.number);
        return;
    }
    after(draw(m_habits.confirm_ms), [this, p, order, changed] { confirm(p, order, changed); });
}

void PeerTerminal::question(int press, const QString &text, std::function<void()> yes, std::function<void()> no)
{
    auto popup = std::make_shared<int>(0);
    auto answered = [this, press, popup](bool y, const QString &how) {
        PeerEntry e = entry(PeerEntry::Answered, press);
        e.popup = *popup;
        e.yes = y;
        e.text = how;
        note(e);
    };
    PeerEntry e = entry(PeerEntry::Shown, press);
    e.role = PeerEntry::Question;
    *popup = dialog(m_words.ask, {Line{text, QString()}},
                    {{m_words.yes, [answered, yes, this] { answered(true, m_words.yes); yes(); }},
                     {m_words.no, [answered, no, this] { answered(false, m_words.no); no(); }}},
                    [answered, no] { answered(false, QStringLiteral("close message")); no(); }, !m_words.yes_no, e);
}

QString PeerTerminal::amount_text(const QString &amount) const
{
    switch (m_habits.amounts) {
    case PeerAmount::Plain:
        return amount;
    case PeerAmount::Shares:
        return amount + QStringLiteral("股");
    case PeerAmount::Grouped:
        return QLocale(QLocale::English).toString(amount.toLongLong()) + QStringLiteral("股");
    }
    return amount;
}

QList<PeerTerminal::Line> PeerTerminal::confirmation_lines(const Press &p, const Boxes &shown,
                                                           const QStringList &changed, PeerEntry *e)
{
    auto shows = [&](const char *field) {
        return changed.contains(field) || m_habits.shows == PeerShows::All
               || (m_habits.shows == PeerShows::Some && chance(50));
    };
    const bool show_code = shows("code"), show_price = shows("price"), show_amount = shows("amount");
    e->buy = p.buy;
    if (m_habits.layout == PeerLayout::Sentence) {
        // the order in one sentence, without its price: no field under its label
        e->readable = false;
        e->side_shown = m_words.confirm_buy != m_words.confirm_sell;
        const QString text = chance(50) ? QStringLiteral("确认%1 %2 %3？").arg(side_word(p.buy), shown.code,
                                                                             amount_text(shown.amount))
                                        : QStringLiteral("您确定要%1 %2 %3吗？").arg(side_word(p.buy), shown.code,
                                                                                 amount_text(shown.amount));
        return {Line{text, QString()}};
    }
    e->code = show_code ? shown.code : QString();
    e->price = show_price ? shown.price : QString();
    e->amount = show_amount ? shown.amount : QString();
    e->readable = show_code && show_price && show_amount;
    const bool edits = m_habits.layout == PeerLayout::Edits;
    QList<Line> lines;
    auto field = [&](const QString &label, const QString &value) {
        lines << (edits ? Line{label, value} : Line{label + value, QString()});
    };
    if (m_habits.decoys) {
        // what the account holds and the last trade, which may equal what was typed
        field(QStringLiteral("可用数量："), amount_text(chance(50) ? p.read().amount : QStringLiteral("2000")));
        field(QStringLiteral("最新价格："), chance(50) ? p.read().price : price_text(shown.code, 9.87));
    }
    lines << Line{m_words.side_label + side_word(p.buy), QString()};
    if (show_code)
        field(m_words.code_label, shown.code);
    if (show_price)
        field(m_words.price_label, shown.price);
    if (show_amount)
        field(m_words.amount_label, amount_text(shown.amount));
    lines << Line{QStringLiteral("股东代码：A123456789"), QString()};
    if (m_habits.layout == PeerLayout::OneStatic) {
        QStringList all;
        for (const Line &l : lines)
            all << l.text;
        return {Line{all.join(QStringLiteral("\r\n")), QString()}};
    }
    return lines;
}

void PeerTerminal::confirm(const Press &p, const Boxes &shown, const QStringList &changed)
{
    PeerEntry e = entry(PeerEntry::Shown, p.number);
    e.role = PeerEntry::Confirmation;
    const QList<Line> lines = confirmation_lines(p, shown, changed, &e);
    auto popup = std::make_shared<int>(0);
    const int number = p.number;
    auto cancel = [this, number, popup](const QString &how) {
        PeerEntry c = entry(PeerEntry::Cancelled, number);
        c.popup = *popup;
        c.text = how;
        note(c);
        done_with(number);
    };
    const QString ok = !m_habits.side_ok ? m_words.ok : p.buy ? m_words.ok_buy : m_words.ok_sell;
    *popup = dialog(p.buy ? m_words.confirm_buy : m_words.confirm_sell, lines,
                    {{ok,
                      [this, p, shown, popup] {
                          PeerEntry c = entry(PeerEntry::Confirmed, p.number);
                          c.popup = *popup;
                          note(c);
                          take(p, shown);
                          done_with(p.number);
                      }},
                     {QStringLiteral("取消"), [cancel] { cancel(QStringLiteral("取消")); }}},
                    [cancel] { cancel(QStringLiteral("close message")); }, true, e);
}

void PeerTerminal::take(const Press &p, const Boxes &order)
{
    const bool unsure = chance(m_habits.unsure_pct);
    const bool refuse = !unsure && chance(m_habits.refuses_pct);
    // an unsure answer hides either outcome
    const bool sent = unsure ? chance(50) : !refuse;
    bool known = true;
    if (sent) {
        note_order(PeerEntry::Sent, p.number, p.buy, order);
        if (m_habits.clears)
            p.clear();
        ++m_contract;
    } else {
        note(entry(PeerEntry::Refused, p.number));
    }
    if (unsure) {
        const QString text = say(m_words.unsure, m_words.unsure_strange, p.buy, &known);
        notice_after(qMin(draw(m_habits.taken_ms), m_refusal_within_ms), p.number, PeerEntry::Unsure, text, known);
    } else if (refuse) {
        const QString text = say(m_words.refused, m_words.refused_strange, p.buy, &known);
        notice_after(qMin(draw(m_habits.refuse_ms), m_refusal_within_ms), p.number, PeerEntry::Refusal, text, known);
    } else if (m_habits.tells_taken && !m_words.taken.isEmpty()) {
        const QString text = say(m_words.taken, m_words.taken_strange, p.buy, &known);
        notice_after(draw(m_habits.taken_ms), p.number, PeerEntry::Taken, text, known);
    }
    if (chance(m_habits.business_pct))
        notice_after(draw(m_habits.remind_ms), p.number, PeerEntry::Business,
                     kBusiness[m_rng.bounded(int(sizeof kBusiness / sizeof *kBusiness))]);
    if (chance(m_habits.reminds_pct))
        notice_after(draw(m_habits.remind_ms), p.number, PeerEntry::Reminder, pick_reminder());
}

QString PeerTerminal::pick_reminder()
{
    return kReminders[m_rng.bounded(int(sizeof kReminders / sizeof *kReminders))];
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

void PeerTerminal::notice_after(int ms, int press, PeerEntry::Role role, const QString &text, bool known)
{
    after(ms, [this, press, role, text, known] { show({press, role, text, known}); });
}

void PeerTerminal::show(const Notice &n)
{
    if (m_habits.one_at_a_time && m_notice_open) {
        m_waiting << n;
        return;
    }
    auto hwnd = std::make_shared<HWND>(nullptr);
    auto closed = [this, hwnd] {
        if (m_notice_open == *hwnd) {
            m_notice_open = nullptr;
            desktop().schedule(m_pid, 0, [this] { next_notice(); });
        }
    };
    PeerEntry e = entry(PeerEntry::Shown, n.press);
    e.role = n.role;
    e.known = n.known;
    const int popup = dialog(m_words.notice, {Line{n.text, QString()}}, {{QStringLiteral("确定"), closed}}, closed,
                             true, e);
    *hwnd = m_popup_windows.value(popup);
    if (m_habits.one_at_a_time)
        m_notice_open = *hwnd;
}

void PeerTerminal::next_notice()
{
    if (!m_notice_open && !m_waiting.isEmpty())
        show(m_waiting.takeFirst());
}

int PeerTerminal::dialog(const QString &caption, const QList<Line> &lines, const Buttons &buttons,
                         std::function<void()> on_close, bool closable, PeerEntry e)
{
    const int popup = ++m_popups;
    // one outcome per dialog: a button, or the close message
    auto over = std::make_shared<bool>(false);
    auto closed = [this, popup, press = e.press, role = e.role](const QString &how) {
        PeerEntry c = entry(PeerEntry::Closed, press);
        c.popup = popup;
        c.role = role;
        c.text = how;
        note(c);
    };
    const HWND dlg = sim_window(m_pid, nullptr, "#32770", caption, caption,
                                [over, on_close, closable, closed](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                                    if (msg == WM_CLOSE) {
                                        if (!closable)
                                            return 0;   // a 是/否 question has no way out but its buttons
                                        if (!*over) {
                                            *over = true;
                                            closed(QStringLiteral("close message"));
                                            on_close();
                                        }
                                    }
                                    return DefWindowProcA(h, msg, w, l);
                                });
    m_popup_windows[popup] = dlg;
    QStringList shown;
    for (const Line &line : lines) {
        sim_window(m_pid, dlg, "Static", line.text, caption + ".text");
        e.words << line.text;
        shown << line.text;
        if (!line.value.isNull()) {
            sim_edit(m_pid, dlg, "Edit", QString(), line.value, caption + ".field");
            shown.last() += "[" + line.value + "]";
        }
    }
    for (const auto &b : buttons) {
        const std::function<void()> fn = b.second;
        const QString how = b.first;
        sim_button(m_pid, dlg, b.first, caption + "." + b.first, [over, fn, dlg, closed, how] {
            if (*over)
                return;
            *over = true;
            closed(how);
            fn();
            desktop().destroy_window(dlg);
        });
    }
    e.popup = popup;
    e.closable = closable;
    e.text = shown.join(' ');
    note(e);
    return popup;
}
