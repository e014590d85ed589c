// The monitor against a terminal that misbehaves for a while. Sell rows "小于" a bound on several
// stocks whose price stays below it, the real monitor cycle on this thread and a hubserver; per
// seed a TDX terminal or a Wenhua client is drawn with the habits of real terminals (no answer,
// late answers, refusals, reminders, questions, pop-ups about other things, a TDX that hangs on a
// press, a Wenhua locked by its idle prompt or with its trading panel closed) and is not to be
// found for a while; then it behaves. Judged by what the terminal took:
//   a row's order goes out once at most, and is not pressed again once it went out; a press
//   that sent nothing may be followed by another;
//   one order call presses once at most;
//   a row nothing was pressed for stays armed, unless the monitor said that it stopped it for a
//   failure another try would meet again, and that only while the terminal misbehaved;
//   once the terminal behaves, every row not stopped is ordered within a few minutes.
// MONITOR_MODEL_SEEDS=first:count picks the seeds; a failure prints the seed, the terminal's
// book and the monitor's log.
// Then a simulated TDX terminal with one habit each (it sends without asking, its confirmations
// come 0-15 s late), sometimes with a trader buying by hand in it, and a peer TDX whose first
// confirmation is late: never two orders for a row, every row's end logged, the trader's pop-ups
// closed by nothing between the monitor's orders.
#include "bh_fixture.h"
#include "broker_settings.h"
#include "condition_eval.h"
#include "ctl_codes.h"
#include "fixed_text.h"
#include "globals.h"
#include "jiankong_thread.h"
#include "monitor_fixture.h"
#include "net_ctl.h"
#include "peer_tdx.h"
#include "peer_wenhua.h"
#include "sim_tdx.h"
#include "quote_table.h"
#include "seed_tally.h"
#include "step_clock.h"
#include "winapi.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>

namespace {

// The monitor's clock is the desktop's, so the terminal's minute and the monitor's agree; each
// seed starts it at the real time again, so that the quotes stay today's.
class DesktopClock : public StepClock {
public:
    void restart() { m_base_ms = QDateTime::currentMSecsSinceEpoch() - desktop_ms(); }
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(now_ms()); }
    qint64 now_ms() const override { return m_base_ms + desktop_ms(); }
    void sleep_ms(int ms) override { winsim::desktop().sleep_ms(ms); }
    static qint64 desktop_ms() { return winsim::desktop().now_us() / 1000; }

private:
    qint64 m_base_ms = 0;
};

// The monitor's rows and its cycle, with the page's part done here: 最新 follows the quotes and
// the log lines are kept.
struct Watch {
    JianKongModel model;
    jiankongThread thread{&model};
    QObject gui;
    QStringList lines;
    Watch()
    {
        clear_new_data_list();
        g_minute_bar.clear();
        QObject::connect(&thread, &jiankongThread::update_new_price, &gui, [this](NEW_DATA q) {
            model.set_latest(QString::fromLatin1(fixed_bytes(q.code)),
                             QString::number(double(quote_values(q).latest), 'f', 2));
        });
        QObject::connect(&model, &JianKongModel::add_strMeg, &gui, [this](QString line) { lines << line; });
        thread.m_nJianKong = 1;
    }
};

// A stock the server quotes: first at its previous close (high), above the row's "小于" bound,
// then at low, below it.
struct Stock {
    QString code, high, low, bound;
};

QList<Stock> stocks_to_sell(int n)
{
    QList<Stock> out;
    for (int32_t code = 600000; code < 600200 && out.size() < n; ++code) {
        NEW_DATA q{};
        if (net_ctl(g_pclient_handle, CTL_NEW_DATA, &code, 4, &q, int32_t(sizeof q)) == 0 && q.date > 0
            && q.pre_close > 0) {
            const double close = double(q.pre_close) / PRICE_SCALE;
            auto price = [](double p) { return QString::number(p, 'f', 2); };
            out << Stock{QString::number(code), price(close), price(close * 0.95), price(close * 0.97)};
        }
    }
    return out;
}

// What a test of the monitor runs on: the local server with n stocks that can fall, the desktop's
// clock as the monitor's, quiet debug output; at the end the clock is let go and the stocks unpinned.
struct Stage {
    MonitorHub hub;
    const QList<Stock> stocks;
    DesktopClock clock;
    const QuietDebug quiet;
    explicit Stage(int n) : stocks(hub.ready() ? stocks_to_sell(n) : QList<Stock>())
    {
        set_step_clock(&clock);
        clock.restart();
    }
    ~Stage()
    {
        set_step_clock(nullptr);
        for (const Stock &s : stocks)
            hub.pin(s.code, "off");
    }
};

struct Plan {
    quint32 seed = 0;
    bool wenhua = false;
    PeerHabits wild;
    QList<Stock> stocks;
    QList<int> falls_ms;          // when each stock falls below its bound
    QList<QPair<int, int>> lost;  // when the terminal cannot be found, [from, to) ms
    QList<QPair<int, int>> locked, closed;  // Wenhua: locked by its idle prompt, its panel closed
    int tame_from_ms = 0;         // it behaves from then on
    QList<QPair<int, QString>> others;
    QString describe() const
    {
        QStringList w{QStringLiteral("seed %1, %2: %3").arg(seed).arg(wenhua ? "Wenhua" : "TDX", wild.describe())};
        for (int k = 0; k < stocks.size(); ++k)
            w << QStringLiteral("  row 卖出 %1 小于:%2, at %3, at %4 from %5ms")
                     .arg(stocks[k].code, stocks[k].bound, stocks[k].high, stocks[k].low)
                     .arg(falls_ms[k]);
        for (const auto &l : lost)
            w << QStringLiteral("  not found %1-%2ms").arg(l.first).arg(l.second);
        for (const auto &l : locked)
            w << QStringLiteral("  locked %1-%2ms").arg(l.first).arg(l.second);
        for (const auto &c : closed)
            w << QStringLiteral("  panel closed %1-%2ms").arg(c.first).arg(c.second);
        for (const auto &o : others)
            w << QStringLiteral("  pop-up at %1ms: %2").arg(o.first).arg(o.second);
        w << QStringLiteral("  behaves from %1ms").arg(tame_from_ms);
        return w.join('\n');
    }
};

Plan draw_plan(quint32 seed, bool wenhua, const QList<Stock> &stocks)
{
    QRandomGenerator rng(seed);
    Plan p;
    p.seed = seed;
    p.wenhua = wenhua;
    p.wild = PeerHabits::draw(rng);
    p.stocks = stocks.mid(0, 2 + int(rng.bounded(qMax(1, stocks.size() - 1))));
    p.tame_from_ms = int(rng.bounded(20000, 180000));
    for (int k = 0; k < p.stocks.size(); ++k)
        p.falls_ms << int(rng.bounded(p.tame_from_ms));
    // spans while it misbehaves, a few seconds to a minute long
    auto spans = [&rng, &p](int most) {
        QList<QPair<int, int>> out;
        for (int k = int(rng.bounded(most + 1)); k > 0; --k) {
            const int from = int(rng.bounded(p.tame_from_ms));
            out << qMakePair(from, qMin(p.tame_from_ms, from + int(rng.bounded(2000, 60000))));
        }
        return out;
    };
    p.lost = spans(2);
    if (wenhua) {
        p.locked = spans(1);
        p.closed = spans(1);
    } else if (rng.bounded(3) == 0) {
        // a TDX that hangs on a press for a while, then maybe shows its confirmation late
        p.wild.hangs_pct = 50;
    }
    for (int k = int(rng.bounded(3)); k > 0; --k)
        p.others << qMakePair(int(rng.bounded(p.tame_from_ms)), QStringLiteral("连接行情主站失败，正在重连"));
    return p;
}

// Each failure as "kind: details".
QStringList run_plan(MonitorHub &hub, const Plan &p, QString *record)
{
    QStringList out;
    Watch w;
    std::unique_ptr<PeerTerminal> peer;
    if (p.wenhua)
        peer.reset(new PeerWenhua(p.seed, p.wild));
    else
        peer.reset(new PeerTdx(p.seed, p.wild));
    set_quanshang_name(from_gbk(peer->title()));
    g_nTiJiaoSell = 1;
    for (const auto &o : p.others)
        peer->unrelated_after(o.first, o.second);
    for (const Stock &s : p.stocks) {
        hub.pin(s.code, s.high);
        JIANKONG_DATA row = monitor_row(s.code, QStringLiteral("卖出"), QStringLiteral("小于:") + s.bound);
        row.latest = s.high;
        w.model.add(row);
    }
    QList<bool> fallen;
    for (int k = 0; k < p.stocks.size(); ++k)
        fallen << false;
    // what the terminal did for a stock: its presses by order call (cycle), the orders it sent,
    // and the presses that came after one of them went out
    struct Took {
        QMap<int, int> presses;
        int sent = 0;
        int pressed_after_sent = 0;
    };
    auto took = [&peer](const QString &code) {
        Took t;
        QMap<int, QString> press_code;
        bool sent = false;
        for (const PeerEntry &e : peer->book()) {
            if (e.kind == PeerEntry::Pressed) {
                press_code[e.press] = e.code;
                if (e.code == code) {
                    ++t.presses[e.call];
                    t.pressed_after_sent += sent ? 1 : 0;
                }
            }
            if (e.kind == PeerEntry::Sent && press_code.value(e.press) == code) {
                ++t.sent;
                sent = true;
            }
        }
        return t;
    };
    const qint64 start = DesktopClock::desktop_ms();
    auto at = [start] { return int(DesktopClock::desktop_ms() - start); };
    QSet<QString> reported;
    auto fail = [&](const QString &kind, const QString &code, const QString &details) {
        if (!reported.contains(kind + code))
            out << QStringLiteral("%1: %2 at %3ms %4").arg(kind, code).arg(at()).arg(details);
        reported << kind + code;
    };
    // the codes of the rows the monitor stopped
    QSet<QString> stopped;
    auto stop_line = [&w](const QString &code) {
        for (const QString &line : w.lines)
            if (line.endsWith(QStringLiteral(",已停止监控")) && line.contains(code))
                return true;
        return false;
    };
    bool tamed = false;
    int cycle = 0;
    auto within = [&at](const QList<QPair<int, int>> &spans) {
        for (const auto &l : spans)
            if (at() >= l.first && at() < l.second)
                return true;
        return false;
    };
    PeerWenhua *wenhua = p.wenhua ? static_cast<PeerWenhua *>(peer.get()) : nullptr;
    while (at() < p.tame_from_ms + 240000) {
        peer->set_found(!within(p.lost));
        if (wenhua) {
            if (within(p.locked))
                wenhua->lock();
            else
                wenhua->unlock();
            wenhua->set_panel_open(!within(p.closed));
        }
        if (!tamed && at() >= p.tame_from_ms) {
            peer->set_habits(PeerHabits::tame());
            tamed = true;
        }
        for (int k = 0; k < p.stocks.size(); ++k)
            if (!fallen[k] && at() >= p.falls_ms[k])
                fallen[k] = hub.pin(p.stocks[k].code, p.stocks[k].low);
        peer->set_call(++cycle);
        w.thread.run_cycle();
        for (const JIANKONG_DATA &row : w.model.rows()) {
            const Took t = took(row.code);
            if (t.sent > 1)
                fail("a row's order sent twice", row.code, QStringLiteral("%1 orders").arg(t.sent));
            if (t.pressed_after_sent > 0)
                fail("a row ordered again after its order went out", row.code,
                     QStringLiteral("%1 presses after").arg(t.pressed_after_sent));
            for (auto it = t.presses.begin(); it != t.presses.end(); ++it)
                if (it.value() > 1)
                    fail("a row's order call pressed more than once", row.code,
                         QStringLiteral("%1 presses in cycle %2").arg(it.value()).arg(it.key()));
            if (t.presses.isEmpty() && row.enabled != 1 && !stopped.contains(row.code)) {
                if (!stop_line(row.code)) {
                    fail("a row disarmed though nothing was pressed", row.code, QString());
                } else {
                    if (tamed)
                        fail("a row stopped though the terminal behaved", row.code, QString());
                    stopped.insert(row.code);
                }
            }
        }
        winsim::desktop().sleep_ms(1000);
    }
    winsim::desktop().sleep_ms(90000);
    for (const Stock &s : p.stocks)
        if (took(s.code).presses.isEmpty() && !stopped.contains(s.code))
            fail("a row never ordered once the terminal behaved", s.code, QString());
    if (!out.isEmpty()) {
        QStringList tail = w.lines.mid(qMax(0, w.lines.size() - 60));
        *record = p.describe() + "\n  monitor log (last lines):\n    " + tail.join("\n    ") + "\n  book:\n"
                  + peer->book_text();
    }
    return out;
}

// How the terminal answers the press to come, set before each press, the monitor's or its trader's.
using Habit = std::function<void(TdxConfig &, QRandomGenerator &, int press)>;

// The first child of parent showing text, or a top-level pop-up of pid with that caption.
HWND child_showing(HWND parent, const QString &text)
{
    const QByteArray gbk = to_gbk(text);
    for (HWND h = GetTopWindow(parent); h; h = GetWindow(h, GW_HWNDNEXT))
        if (winsim::desktop().text(h) == gbk)
            return h;
    return nullptr;
}

HWND popup_of(DWORD pid, const QString &caption, const QString &line = QString())
{
    const QByteArray gbk = to_gbk(caption);
    for (HWND h : winsim::desktop().top_level())
        if (winsim::desktop().owner(h) == pid && winsim::desktop().text(h) == gbk
            && (line.isEmpty() || child_showing(h, line)))
            return h;
    return nullptr;
}

// A trader who buys by hand in the terminal the monitor sells through: types an order into the
// buy panel, confirms its confirmation think_ms after it shows, and closes the terminal's notice
// of it think_ms after that. The monitor's order calls may close what stands when they begin;
// nothing may close it between them.
class Trader {
public:
    Trader(SimTdx &tdx, const QString &code, int think_ms) : m_tdx(tdx), m_code(code), m_think_ms(think_ms) {}

    // Acts at now_ms; calls counts the monitor's order calls begun and ended so far.
    void act(qint64 now_ms, int calls, const std::function<void()> &habit)
    {
        switch (m_step) {
        case Idle:
            if (now_ms < m_next_ms)
                return;
            habit();
            type_and_press();
            m_press = m_tdx.presses().size();
            m_step = Pressed;
            m_since_ms = now_ms;
            m_calls = calls;
            return;
        case Pressed:
            m_popup = popup_of(m_tdx.pid(), QStringLiteral("买入交易确认"));
            if (m_popup) {
                m_step = Confirming;
                m_since_ms = now_ms;
                m_calls = calls;
            } else if (now_ms >= m_since_ms + 20000) {
                idle(now_ms);  // the press went nowhere, or the terminal took it without asking
            }
            return;
        case Confirming:
        case Reading:
            if (now_ms < m_since_ms + m_think_ms)
                return;
            if (!winsim::desktop().exists(m_popup)) {
                if (calls == m_calls)
                    m_faults << QStringLiteral("the trader's %1 (press %2) closed between the monitor's orders")
                                    .arg(m_step == Confirming ? "confirmation" : "notice")
                                    .arg(m_press);
                idle(now_ms);
                return;
            }
            SendMessageA(child_showing(m_popup, m_step == Confirming ? QStringLiteral("确认") : QStringLiteral("确定")),
                         BM_CLICK, 0, 0);
            if (m_step == Confirming) {
                m_step = Noticed;
                m_since_ms = now_ms;
            } else {
                idle(now_ms);
            }
            return;
        case Noticed:
            m_popup = popup_of(m_tdx.pid(), QStringLiteral("提示"), QStringLiteral("委托已提交，合同号 %1").arg(m_press));
            if (m_popup) {
                m_step = Reading;
                m_since_ms = now_ms;
                m_calls = calls;
            } else if (now_ms >= m_since_ms + 20000) {
                idle(now_ms);
            }
            return;
        }
    }
    QStringList faults() const { return m_faults; }

private:
    enum Step { Idle, Pressed, Confirming, Noticed, Reading };
    void type_and_press()
    {
        HWND code = m_tdx.window("buy.code");
        for (int n = winsim::desktop().text(code).size(); n > 0; --n)
            SendMessageA(code, WM_CHAR, VK_BACK, 0);
        for (QChar c : m_code)
            SendMessageA(code, WM_CHAR, WPARAM(c.toLatin1()), 0);
        winsim::desktop().sleep_ms(200);
        const QByteArray price("10.00"), amount("100");
        SendMessageA(m_tdx.window("buy.price"), WM_SETTEXT, 0, LPARAM(price.constData()));
        SendMessageA(m_tdx.window("buy.amount"), WM_SETTEXT, 0, LPARAM(amount.constData()));
        SendMessageA(m_tdx.window("buy.order"), BM_CLICK, 0, 0);
    }
    void idle(qint64 now_ms)
    {
        m_step = Idle;
        m_next_ms = now_ms + 15000;
        m_popup = nullptr;
    }

    SimTdx &m_tdx;
    const QString m_code;
    const int m_think_ms;
    Step m_step = Idle;
    qint64 m_next_ms = 0, m_since_ms = 0;
    int m_calls = 0, m_press = 0;
    HWND m_popup = nullptr;
    QStringList m_faults;
};

}  // namespace

Q_DECLARE_METATYPE(Habit)

class TstMonitorModel : public BrokerhandTest {
    Q_OBJECT
private slots:
    void rows_ordered_once_data();
    void rows_ordered_once();
    void rows_against_terminal_habits_data();
    void rows_against_terminal_habits();
    void late_confirmation_sent_once_data();
    void late_confirmation_sent_once();
};

void TstMonitorModel::rows_ordered_once_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::newRow("TDX") << false;
    QTest::newRow("Wenhua") << true;
}

void TstMonitorModel::rows_ordered_once()
{
    QFETCH(bool, wenhua);
    const SeedRange seeds = seed_range("MONITOR_MODEL_SEEDS", 1, 20);
    Stage stage(4);
    QCOMPARE(stage.stocks.size(), 4);
    SeedTally tally;
    for (quint32 seed = seeds.first; seed < seeds.first + seeds.count; ++seed) {
        winsim::desktop().clear_log();
        stage.clock.restart();
        const Plan plan = draw_plan(seed, wenhua, stage.stocks);
        QString record;
        const QStringList failures = run_plan(stage.hub, plan, &record);
        tally.add(seed, failures, [&record] { return record; });
    }
    QVERIFY2(tally.empty(), qPrintable(tally.report(seeds.count)));
}

void TstMonitorModel::rows_against_terminal_habits_data()
{
    QTest::addColumn<Habit>("habit");
    QTest::addColumn<bool>("trader");  // a trader buys by hand in the same terminal meanwhile
    QTest::addColumn<bool>("sent");    // each row ends with its one order sent
    const Habit prompt = [](TdxConfig &, QRandomGenerator &, int) {};
    const Habit late_0_15s = [](TdxConfig &c, QRandomGenerator &rng, int) {
        c.answer_delay_ms = rng.bounded(3) == 0 ? 0 : int(rng.bounded(15001));
    };
    QTest::newRow("prompt") << prompt << false << true;
    // Past the driver's wait: a retry would send it twice; the late one cancelled, the row goes
    // again. The other row's press, made while the terminal still waits to answer, goes nowhere
    // and draws no confirmation: it may be out as far as the driver can tell.
    QTest::newRow("its first confirmation 12 s late")
        << Habit([](TdxConfig &c, QRandomGenerator &, int press) { c.answer_delay_ms = press == 0 ? 12000 : 0; })
        << false << false;
    QTest::newRow("confirmations 0-15 s late") << late_0_15s << false << false;
    // Sent without asking, an order the driver saw no confirmation of may be out: a retry would
    // send one more every 10 s. The second row's press comes while the terminal still answers the
    // first: it drops it, and the notice of the first may be the answer of either.
    QTest::newRow("sends without asking, answers after 3 s") << Habit([](TdxConfig &c, QRandomGenerator &, int) {
        c.order_without_confirmation = true;
        c.notice_delay_ms = 3000;
    }) << false << false;
    QTest::newRow("sends without asking, answers after 12 s") << Habit([](TdxConfig &c, QRandomGenerator &, int) {
        c.order_without_confirmation = true;
        c.notice_delay_ms = 12000;
    }) << false << false;
    QTest::newRow("sends without asking, answers at once")
        << Habit([](TdxConfig &c, QRandomGenerator &, int) { c.order_without_confirmation = true; }) << false << true;
    QTest::newRow("sends without asking, says nothing") << Habit([](TdxConfig &c, QRandomGenerator &, int) {
        c.order_without_confirmation = true;
        c.notice_after_confirm = false;
    }) << false << true;
    // the late words read between orders leave the trader's confirmations and notices alone
    QTest::newRow("a trader orders by hand, slow to confirm") << prompt << true << true;
    QTest::newRow("a trader orders by hand, confirmations 0-15 s late") << late_0_15s << true << false;
}

// The monitor's rows through the real driver into a simulated TDX terminal with one habit, and
// perhaps a trader at work in it. Judged by what the terminal sent: never two orders for one
// row; where the driver can see the order go out, exactly one; every row's end logged, never
// placed where nothing went; the trader's confirmations and notices closed by nothing between
// the monitor's orders.
void TstMonitorModel::rows_against_terminal_habits()
{
    QFETCH(Habit, habit);
    QFETCH(bool, trader);
    QFETCH(bool, sent);
    Stage stage(3);
    QCOMPARE(stage.stocks.size(), 3);
    const QList<Stock> &stocks = stage.stocks;
    SimTdx tdx;
    set_quanshang_name(from_gbk(tdx.title()));
    g_nTiJiaoSell = 1;
    QRandomGenerator rng(7);
    int presses = 0;
    auto next_press = [&] {
        TdxConfig c;
        habit(c, rng, presses++);
        tdx.set_config(c);
    };
    Watch w;
    int calls = 0;
    w.thread.set_order_call([&](bool buy, const QString &code, int count, const NEW_DATA *quote) {
        ++calls;
        next_press();
        const OrderOutcome o = place_order(buy, code, count, quote);
        ++calls;
        return o;
    });
    // two rows that fire at once; the trader buys the third stock
    for (int k = 0; k < 2; ++k) {
        QVERIFY(stage.hub.pin(stocks[k].code, stocks[k].low));
        JIANKONG_DATA row = monitor_row(stocks[k].code, QStringLiteral("卖出"), QStringLiteral("小于:") + stocks[k].bound);
        row.latest = stocks[k].high;
        w.model.add(row);
    }
    Trader hand(tdx, stocks[2].code, 12000);
    // the rows, then two minutes of late words after the last press
    for (int s = 0; s < 300; ++s) {
        w.thread.run_cycle();
        if (trader && s < 150)
            hand.act(stage.clock.now_ms(), calls, next_press);
        winsim::desktop().sleep_ms(1000);
    }

    QStringList faults = hand.faults();
    for (int k = 0; k < 2; ++k) {
        const QString code = stocks[k].code;
        int out = 0;
        for (const SimTdx::Order &o : tdx.orders())
            out += o.side == "sell" && o.code == code ? 1 : 0;
        const QStringList said = w.lines.filter(code);
        const QStringList placed = said.filter(QRegularExpression("^条件卖出" + code + ",price="));
        if (out > 1)
            faults << QStringLiteral("%1: %2 orders sent for one row").arg(code).arg(out);
        if (sent && out != 1)
            faults << QStringLiteral("%1: %2 orders sent, one was due").arg(code).arg(out);
        if (!placed.isEmpty() && out == 0)
            faults << QStringLiteral("%1: logged placed, nothing sent").arg(code);
        if (w.model.rows()[k].enabled != 0)
            faults << QStringLiteral("%1: the row is still armed").arg(code);
        const QStringList ends = said.filter(QRegularExpression("^条件卖出(?!.*条件仍成立时重试)"));
        if (ends.isEmpty())
            faults << QStringLiteral("%1: its end is not logged").arg(code);
    }
    int bought = 0;
    for (const SimTdx::Order &o : tdx.orders())
        bought += o.side == "buy" ? 1 : 0;
    if (trader && bought == 0)
        faults << QStringLiteral("the trader's orders never went out");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n') + "\n  monitor log:\n    " + w.lines.join("\n    ")));
}

void TstMonitorModel::late_confirmation_sent_once_data()
{
    QTest::addColumn<int>("late_ms");  // how late the confirmation of the row's first press shows
    QTest::addColumn<int>("busy");     // PeerBusy: what the terminal does with a press meanwhile
    QTest::addColumn<bool>("asks");    // an order of ours showed before that the terminal asks
    for (int late : {2500, 9000, 12000, 15000})
        for (PeerBusy busy : {PeerBusy::Queue, PeerBusy::Drop, PeerBusy::Accept})
            for (bool asks : {true, false})
                QTest::addRow("%d ms, %s%s", late, busy == PeerBusy::Queue ? "queued" : busy == PeerBusy::Drop ? "dropped" : "taken",
                              asks ? ", known to ask" : "")
                    << late << int(busy) << asks;
}

// A row whose first confirmation shows seconds late, before or after the driver's wait, into a
// peer TDX terminal that is prompt afterwards: the order goes out at most once, whatever the
// terminal does with a press that comes meanwhile. Past the wait the press gets no confirmation and
// the row is used up (a retry would send the order again were the late one confirmed), until the
// late one, seen by the monitor's read of late words, is cancelled and told for the row. On a
// terminal known to ask nothing went out: the row is armed again and orders once more. Not known,
// the press may have gone unasked and the confirmation be the user's: the row stays stopped.
void TstMonitorModel::late_confirmation_sent_once()
{
    QFETCH(int, late_ms);
    QFETCH(int, busy);
    QFETCH(bool, asks);
    Stage stage(1);
    QCOMPARE(stage.stocks.size(), 1);
    const Stock &stock = stage.stocks[0];
    PeerHabits h = PeerHabits::tame();
    h.busy = PeerBusy(busy);
    PeerTdx tdx(1, h);
    set_quanshang_name(from_gbk(tdx.title()));
    g_nTiJiaoSell = 1;
    Watch w;
    int calls = 0;
    w.thread.set_order_call([&](bool buy, const QString &code, int count, const NEW_DATA *quote) {
        PeerHabits now = h;
        if (calls++ == 0)
            now.confirm_ms = PeerSpan{late_ms, late_ms};
        tdx.set_habits(now);
        tdx.set_call(calls);
        return place_order(buy, code, count, quote);
    });
    if (asks) {
        tdx.set_habits(h);
        QCOMPARE(Buy_Operation(Find_QuanShang(tdx.title().constData()), "000001", "9.80", "300", tdx.title().constData()), 0);
    }
    QVERIFY(stage.hub.pin(stock.code, stock.low));
    JIANKONG_DATA row = monitor_row(stock.code, QStringLiteral("卖出"), QStringLiteral("小于:") + stock.bound);
    row.latest = stock.high;
    w.model.add(row);
    for (int s = 0; s < 240; ++s) {
        w.thread.run_cycle();
        winsim::desktop().sleep_ms(1000);
    }
    int sent = 0, touched = 0;
    for (const PeerEntry &e : tdx.book()) {
        sent += e.kind == PeerEntry::Sent ? 1 : 0;
        touched += e.kind == PeerEntry::Cancelled || e.kind == PeerEntry::Closed ? 1 : 0;
    }
    const bool in_wait = late_ms < 10000;  // the driver waits 10 s for a confirmation
    const QString account = QStringLiteral("%1 orders sent\n").arg(sent) + w.lines.join('\n') + "\n" + tdx.book_text();
    QVERIFY2(sent == (asks ? 1 : 0) + (asks || in_wait ? 1 : 0), qPrintable(account));
    if (!in_wait) {
        QVERIFY2(touched >= 1, qPrintable(account));
        QVERIFY2(w.lines.filter(QStringLiteral("未见确认窗口")).size() == 1, qPrintable(account));
        const QRegularExpression rearmed(QStringLiteral("确认窗口迟到，已取消，未下单.*,恢复监控$"));
        QVERIFY2(w.lines.filter(rearmed).size() == (asks ? 1 : 0), qPrintable(account));
        QVERIFY2(w.lines.filter(QStringLiteral("(或为手工委托的确认)")).size() == (asks ? 0 : 1), qPrintable(account));
    }
    QCOMPARE(w.model.rows()[0].enabled, 0);
}

QTEST_MAIN(TstMonitorModel)
#include "tst_monitor_model.moc"
