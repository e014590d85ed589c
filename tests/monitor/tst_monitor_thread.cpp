// The monitor thread against a real hubserver and simulated terminals: a condition fires once,
// brokerhand types the fresh quote's price, the row ends disabled; the firing is logged before
// the order, whose outcome follows on a line of its own; an order that was pressed uses the row
// up whatever became of it (a press that drew no confirmation too), and its failure names the
// order; one that nothing sent for what trying again may cure (no terminal or panel, a pop-up
// that stays, a cancelled confirmation, boxes that refuse the order) keeps the row armed, says
// once that it waits, and is tried again every 10 s at a quote that the cycle's batch brought;
// one that would stop the same way at every try (a question about the order, the row's count,
// the level setting, a third cancelled confirmation in a row) stops the row; a late confirmation
// the driver cancelled arms the row again; what the driver read of earlier orders is logged for
// each order on one line, also when it comes after the call, asked for every 10 s for two
// minutes after a press; the one-minute direction starts
// afresh each day; the immediate orders log every outcome and one code and side orders once at
// a time; the day before of a stock no chart has shown is fetched, is the newest day before
// today of today's fetch, is adjusted on an ex-rights day, and one that cannot be had is logged
// and orders nothing; the day lines are fetched before the quote that decides; a failed batch
// request empties the quote table; an order goes only at a price the terminal and the exchange
// take.
#include "bh_fixture.h"
#include "broker_settings.h"
#include "condition_eval.h"
#include "ctl_codes.h"
#include "dayline_cache.h"
#include "fake_clock.h"
#include "fixed_text.h"
#include "globals.h"
#include "jiankong_thread.h"
#include "late_notice_watch.h"
#include "monitor_fixture.h"
#include "net_ctl.h"
#include "order_functions.h"
#include "prev_day_fetch.h"
#include "quote_table.h"
#include "sid_map.h"
#include "sim_tdx.h"
#include "sim_wenhua.h"
#include "step_clock.h"

#include <QtTest>
#include <cstring>
#include <functional>
#include <future>
#include <memory>

using HubSetup = std::function<bool(MonitorHub &, const QString &code)>;
Q_DECLARE_METATYPE(HubSetup)
Q_DECLARE_METATYPE(TdxConfig)

namespace {

// Runs a monitor-mode thread over the model; the GUI side writes 最新 as the page does.
struct Monitor {
    JianKongModel model;
    std::unique_ptr<jiankongThread> thread;
    QObject gui;
    // what the GUI thread received, queued as the page receives it
    QStringList lines;
    QList<quint64> checked;
    QList<NEW_DATA> dapan;

    Monitor()
    {
        clear_new_data_list();
        g_minute_bar.clear();
        thread.reset(new jiankongThread(&model));
        QObject::connect(thread.get(), &jiankongThread::update_new_price, &gui, [this](NEW_DATA q) {
            model.set_latest(QString::fromLatin1(fixed_bytes(q.code)),
                             QString::number(double(quote_values(q).latest), 'f', 2));
        });
        QObject::connect(&model, &JianKongModel::add_strMeg, &gui, [this](QString line) { lines << line; });
        QObject::connect(thread.get(), &jiankongThread::update_check, &gui, [this](quint64 id) { checked << id; });
        QObject::connect(thread.get(), &jiankongThread::update_dapan, &gui, [this](NEW_DATA q) { dapan << q; });
        thread->m_nJianKong = 1;
    }
    ~Monitor()
    {
        thread->stop();
        thread->join();
    }
};

// A server that quotes a stock, and the simulated terminal selected; orders go at the first ask
// (buying) or the first bid (selling).
struct OrderSetup {
    MonitorHub hub;
    QString code = hub.ready() ? quoted_stock() : QString();
    SimTdx tdx;
    explicit OrderSetup(const TdxConfig &terminal = TdxConfig()) : tdx(terminal)
    {
        set_quanshang_name(from_gbk(tdx.title()));
        g_nTiJiaoBuy = 1;
        g_nTiJiaoSell = 1;
    }
    bool ready() const { return hub.ready() && !code.isEmpty(); }
};

// A simulated terminal of either kind, selected for the orders, and a stock the server quotes.
struct Terminal {
    std::unique_ptr<SimTdx> tdx;
    std::unique_ptr<SimWenhua> wenhua;
    QString code;
    HWND stuck = nullptr;  // a pop-up of the terminal's that will not close
    Terminal(bool is_wenhua, const QString &stock) : code(stock)
    {
        if (is_wenhua)
            wenhua.reset(new SimWenhua);
        else
            tdx.reset(new SimTdx);
        set_quanshang_name(from_gbk(is_wenhua ? SimWenhua::title() : tdx->title()));
    }
    int presses_before = 0, orders_before = 0;   // of an order placed before the row's
    DWORD pid() const { return tdx ? tdx->pid() : wenhua->pid(); }
    int presses() const { return (tdx ? tdx->presses().size() : wenhua->presses().size()) - presses_before; }
    int orders() const { return (tdx ? tdx->orders().size() : wenhua->orders().size()) - orders_before; }
    // One order of ours confirmed on the TDX terminal: the driver knows it asks before it sends.
    void known_to_ask()
    {
        const QByteArray c = code.toLatin1();
        Sell_Operation(tdx->main(), c.constData(), "9.99", "100", tdx->title().constData());
        presses_before = presses();
        orders_before = orders();
    }
    // Back to a terminal that takes an order, and the level setting to 买一.
    void mend()
    {
        g_nTiJiaoSell = 1;
        if (stuck)
            winsim::desktop().destroy_window(stuck);
        if (tdx)
            tdx->set_config(TdxConfig());
        if (wenhua) {
            wenhua->set_config(WenhuaConfig());
            wenhua->set_panel(true);
        }
    }
};
using TerminalStep = std::function<void(Terminal &)>;

// Immediate orders on threads of their own over one model, and the lines they log.
struct Immediate {
    JianKongModel model;
    QStringList lines;
    QObject gui;
    Immediate()
    {
        QObject::connect(&model, &JianKongModel::add_strMeg, &gui, [this](QString l) { lines << l; });
    }
    // Places one order and waits for its end and its lines; false when it did not end in time.
    bool order(bool buy, const QString &code, const QString &count,
               const jiankongThread::OrderCall &call = jiankongThread::OrderCall())
    {
        std::unique_ptr<jiankongThread> t(new jiankongThread(&model));
        if (call)
            t->set_order_call(call);
        (buy ? t->m_nBuyNow : t->m_nSellNow) = 1;
        t->m_strCode = code;
        t->m_strCount = count;
        t->start();
        if (!t->join(30000))
            return false;
        QCoreApplication::processEvents();  // the queued log line
        return true;
    }
};

// The real clock, put forward by the test: a wait of seconds passes at once.
class ShiftedClock : public StepClock {
public:
    ShiftedClock() { set_step_clock(this); }
    ~ShiftedClock() override { set_step_clock(nullptr); }
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(now_ms()); }
    qint64 now_ms() const override { return QDateTime::currentMSecsSinceEpoch() + m_shift.load(); }
    void shift(qint64 ms) { m_shift += ms; }

private:
    std::atomic<qint64> m_shift{0};
};

// A code the server does not quote: the batch request goes through and leaves its quote, which
// the test puts into the table, alone.
const QString kStubCode = QStringLiteral("999998");
const QString kStubOrder = QStringLiteral("999998,price=9.99,count=500");

// The monitor cycle run on this thread on a virtual clock, with the order call and the late
// words replaced: what an outcome does to a row, whatever the terminal did to come to it.
struct Stubbed {
    // The rows' stock: kStubCode, whose quote the test stores on the clock's day, or one the
    // server quotes, so that each cycle's batch brings it (the clock starts now, on its day).
    enum Stock { UNQUOTED, QUOTED };
    std::unique_ptr<MonitorHub> hub;
    FakeClock clock;
    JianKongModel model;
    jiankongThread thread{&model};
    QObject gui;
    QStringList lines;
    QList<quint64> checked;
    struct Call {
        bool batch_quote;  // priced at the batch's quote, not at a fresh one
        uint32_t price;    // that quote's
    };
    QList<Call> calls;
    std::function<OrderOutcome(int call)> outcome;  // the n-th call's, from 0
    QList<qint64> asks;                             // when the late words were asked for
    std::function<QVector<EarlierNews>(int ask)> late = [](int) { return QVector<EarlierNews>(); };
    QString code = kStubCode;

    // connected: a server to send the batch request to
    explicit Stubbed(const QDateTime &start = QDateTime(QDate(2026, 12, 14), QTime(10, 0)), bool connected = true)
        : hub(connected ? new MonitorHub : nullptr), clock(start)
    {
        clear_new_data_list();
        g_minute_bar.clear();
        QObject::connect(&model, &JianKongModel::add_strMeg, &gui, [this](QString line) { lines << line; });
        QObject::connect(&thread, &jiankongThread::update_check, &gui, [this](quint64 id) { checked << id; });
        thread.set_order_call([this](bool, const QString &, int, const NEW_DATA *q) {
            calls << Call{q != nullptr, q ? q->price : 0u};
            return outcome(calls.size() - 1);
        });
        thread.set_late_call([this] {
            asks << clock.now_ms();
            return late(asks.size() - 1);
        });
    }
    explicit Stubbed(Stock stock) : Stubbed(QDateTime::currentDateTime())
    {
        if (stock == QUOTED && ready())
            code = quoted_stock();
    }
    bool ready() const { return hub && hub->ready() && !code.isEmpty(); }
    // A sell row "小于:10" (or the rule given) that showed 10.00 before.
    quint64 add_row(const QString &strategy = QStringLiteral("小于:10"))
    {
        JIANKONG_DATA row = monitor_row(code, "卖出", strategy);
        row.latest = "10.00";
        return model.add(row);
    }
    // The stock's quote at price (of 10000): kStubCode's stored at the clock's day and time, a
    // quoted stock's pinned at the server.
    void quote(uint32_t price)
    {
        if (code != kStubCode) {
            QVERIFY(hub->pin(code, QString::number(price / double(PRICE_SCALE), 'f', 2)));
            return;
        }
        NEW_DATA q{};
        set_fixed_bytes(q.code, kStubCode.toLatin1());
        q.price = price;
        q.bid[0] = price;
        const QDateTime now = clock.now();
        q.date = step_clock_today();
        q.time = now.time().toString("hhmmss").toInt() * 1000;
        save_new_data(&q);
    }
    // One cycle, then a second passes.
    void cycle()
    {
        thread.run_cycle();
        clock.advance_ms(1000);
    }
    // The firing line of the row at a price.
    QString fired(const QString &price) const
    {
        return QStringLiteral("%1,500,小于:10,最新价:%2  条件卖出").arg(code, price);
    }
};

// The driver's number of a stubbed order that was pressed.
const int kStubNumber = 41;

// The outcome of a driver result for kStubOrder, with the terminal's words and what the call read
// of earlier orders; numbered when its button was pressed.
OrderOutcome stub_outcome(int bh, const QString &notice = QString(),
                          const QVector<EarlierNews> &earlier = QVector<EarlierNews>())
{
    OrderOutcome o = driver_outcome(bh, kStubOrder);
    const bool pressed = bh_order_may_be_out(bh) || bh == BH_REFUSED || bh == BH_CANCELLED || bh == BH_DECLINED;
    o.order = pressed ? kStubNumber : 0;
    o.notice = notice;
    o.earlier = earlier;
    return o;
}

// A record of the driver's, as Get_EarlierWords or Get_LateWords hands it over (words in GBK).
EarlierWord driver_word(int order, int verdict, bool sell, const char *code, const char *price, const char *amount,
                        const QString &words, int other = 0)
{
    EarlierWord w;
    std::memset(&w, 0, sizeof w);
    w.order = order;
    w.verdict = verdict;
    w.other = other;
    w.side = sell ? 1 : 0;
    set_fixed_bytes(w.code, code);
    set_fixed_bytes(w.price, price);
    set_fixed_bytes(w.amount, amount);
    set_fixed_gbk(w.words, sizeof w.words, to_gbk(words));
    return w;
}

QVector<EarlierNews> news_of(const QVector<EarlierWord> &words) { return earlier_news(words.constData(), words.size()); }

// Whether line is expected, where "<cancelled>" stands for the words the driver tells of a
// confirmation it cancelled: what it showed (shown), then anything up to "已取消".
bool is_line(const QString &line, const QString &expected, const QString &shown)
{
    const int at = expected.indexOf(QStringLiteral("<cancelled>"));
    if (at < 0)
        return line == expected;
    const QString pattern = QRegularExpression::escape(expected.left(at) + shown) + QStringLiteral(".*已取消") +
                            QRegularExpression::escape(expected.mid(at + int(qstrlen("<cancelled>"))));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(line).hasMatch();
}

bool has_line(const QStringList &lines, const QString &part)
{
    for (const QString &line : lines)
        if (line.contains(part))
            return true;
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(TerminalStep)
Q_DECLARE_METATYPE(QVector<EarlierWord>)

class TstMonitorThread : public BrokerhandTest {
    Q_OBJECT
private slots:
    void fires_once_while_gui_blocked();
    void no_terminal_waits_for_it();
    void row_fates_data();
    void row_fates();
    void retry_at_a_quote_the_batch_brought_data();
    void retry_at_a_quote_the_batch_brought();
    void no_retry_at_a_quote_from_before();
    void earlier_answers_logged_data();
    void earlier_answers_logged();
    void late_words_asked_after_a_press();
    void cancelled_confirmations_data();
    void cancelled_confirmations();
    void late_words_told_when_they_come_data();
    void late_words_told_when_they_come();
    void minute_direction_starts_each_day();
    void order_failures_logged_data();
    void order_failures_logged();
    void immediate_orders_data();
    void immediate_orders();
    void immediate_order_under_way();
    void outcome_lines_data();
    void outcome_lines();
    void order_functions_say_why();
    void prior_day_of_an_uncharted_stock();
    void prior_day_by_its_date_data();
    void prior_day_by_its_date();
    void prior_day_fetches_data();
    void prior_day_fetches();
    void decides_on_the_quote_after_day_lines();
    void failed_batch_empties_quotes();
    void order_prices_data();
    void order_prices();
    void unorderable_prices_data();
    void unorderable_prices();
};

void TstMonitorThread::fires_once_while_gui_blocked()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    const QString code = quoted_stock();
    QVERIFY(!code.isEmpty());
    SimTdx tdx;
    set_quanshang_name(from_gbk(tdx.title()));
    g_nTiJiaoBuy = 1;  // 卖一

    QVERIFY(hub.pin(code, "10.00"));
    Monitor m;
    const QStringList &log = m.lines;
    const QList<quint64> &checked = m.checked;
    const QList<NEW_DATA> &dapan = m.dapan;
    const quint64 id = m.model.add(monitor_row(code, "买入", "大于:10.5"));
    m.model.add(monitor_row("999998", "买入", "大于:1"));  // a code the server does not know
    m.thread->start();

    QTRY_VERIFY_WITH_TIMEOUT(m.model.rows()[0].latest == "10.00", 20000);
    QVERIFY(hub.pin(code, "11.00"));
    // the GUI thread is busy for three seconds while the monitor sees the condition hold
    QThread::sleep(3);
    QTRY_VERIFY_WITH_TIMEOUT(has_line(log, QStringLiteral("条件买入%1,price=11.01,count=500").arg(code)), 20000);
    QCOMPARE(tdx.orders().size(), 1);
    QCOMPARE(tdx.orders()[0].side, QString("buy"));
    QCOMPARE(tdx.orders()[0].code, code);
    QCOMPARE(tdx.orders()[0].price, QString("11.01"));  // first ask of the fresh quote
    QCOMPARE(tdx.orders()[0].amount, QString("500"));
    QVERIFY(has_line(log, QStringLiteral("%1,500,大于:10.5,最新价:11  条件买入").arg(code)));
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked[0], id);
    QCOMPARE(m.model.rows()[0].enabled, 0);

    // later cycles see the row disabled
    const int cycles = dapan.size();
    QTRY_VERIFY_WITH_TIMEOUT(dapan.size() >= cycles + 2, 20000);
    QCOMPARE(tdx.orders().size(), 1);
    QCOMPARE(checked.size(), 1);
    // the index line carries the index's quote, looked up by its code
    NEW_DATA index = dapan.last();
    QCOMPARE(new_data_code(index), 999999);
    QVERIFY(index.date > 0);
    QVERIFY(hub.pin(code, "off"));
}

// A stop-loss that fires while the terminal is not running waits for it, saying so once, and
// sells once it runs, ten seconds after it last tried, at the batch's quote.
void TstMonitorThread::no_terminal_waits_for_it()
{
    ShiftedClock clock;
    MonitorHub hub;
    QVERIFY(hub.ready());
    const QString code = quoted_stock();
    set_quanshang_name(QStringLiteral("通达信网上交易"));
    g_nTiJiaoSell = 1;  // 买一
    QVERIFY(hub.pin(code, "9.99"));
    Monitor m;
    const QStringList &log = m.lines;
    const quint64 id = m.model.add(monitor_row(code, "卖出", "小于:10"));
    m.model.add(monitor_row(code, "卖出", "小于:10", "100", 0));  // disabled: never fires
    m.thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(!log.isEmpty(), 20000);
    const QString fired = QStringLiteral("%1,500,小于:10,最新价:9.99  条件卖出").arg(code);
    const QStringList waits{fired, QStringLiteral("条件卖出失败:未找到交易终端,未下单,条件仍成立时重试")};
    QTRY_COMPARE_WITH_TIMEOUT(log, waits, 20000);
    // one batch request a second, and no quote of its own for the row that waits
    const int quotes = hub.hub().requestLog().count(CTL_NEW_DATA);
    const int cycles = m.dapan.size();
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= cycles + 3, 20000);
    QCOMPARE(log, waits);
    QCOMPARE(hub.hub().requestLog().count(CTL_NEW_DATA), quotes);
    QVERIFY(m.checked.isEmpty());
    QCOMPARE(m.model.rows()[0].enabled, 1);
    // unchecked by the user it stays so; checked again, it waits anew and says so
    m.model.set_enabled(id, false);
    const int off = m.dapan.size();
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= off + 2, 20000);
    QCOMPARE(log, waits);
    QCOMPARE(m.model.rows()[0].enabled, 0);
    m.model.set_enabled(id, true);
    QTRY_VERIFY_WITH_TIMEOUT(log.size() >= 4, 20000);
    QCOMPARE(log, waits + waits);

    SimTdx tdx;  // the terminal is started
    const int quotes_before = hub.hub().requestLog().count(CTL_NEW_DATA);
    const int before = m.dapan.size();
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= before + 2, 20000);
    QCOMPARE(log.size(), 4);
    clock.shift(jiankongThread::RETRY_MS);
    QTRY_VERIFY_WITH_TIMEOUT(log.size() >= 6, 30000);
    QCOMPARE(log.mid(0, 5), waits + waits + QStringList{fired});
    QVERIFY2(log[5].startsWith(QStringLiteral("条件卖出%1,price=9.99,count=500").arg(code)), qPrintable(log[5]));
    QCOMPARE(tdx.orders().size(), 1);
    QCOMPARE(hub.hub().requestLog().count(CTL_NEW_DATA), quotes_before);
    QCOMPARE(m.checked, QList<quint64>{id});
    QCOMPARE(m.model.rows()[0].enabled, 0);
    QCOMPARE(m.model.rows()[1].enabled, 0);
    const int after = m.dapan.size();
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= after + 2, 20000);
    QCOMPARE(log.size(), 6);
    QCOMPARE(tdx.orders().size(), 1);
    QVERIFY(hub.pin(code, "off"));
}

void TstMonitorThread::row_fates_data()
{
    // a sell row of a quoted stock pinned at 9.99 fires into a terminal set up to fail (or
    // not); then the terminal is mended and 10 s pass. Judged by what the terminal did: a row
    // that waits sells then, one used up or stopped never presses again.
    QTest::addColumn<bool>("wenhua");
    QTest::addColumn<TerminalStep>("broken");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("outcome");  // how the outcome line starts after 条件卖出; %1 the order
    QTest::addColumn<int>("fate");
    QTest::addColumn<int>("orders");  // what the terminal took from the first call
    const TerminalStep plain = [](Terminal &) {};
    auto tdx = [](std::function<void(TdxConfig &)> set) {
        return TerminalStep([set](Terminal &t) {
            TdxConfig c;
            set(c);
            t.tdx->set_config(c);
        });
    };
    auto wenhua = [](std::function<void(WenhuaConfig &)> set) {
        return TerminalStep([set](Terminal &t) {
            WenhuaConfig c;
            set(c);
            t.wenhua->set_config(c);
        });
    };
    QTest::newRow("TDX: placed") << false << plain << "500" << "%1,终端提示:委托已提交" << int(FATE_USED_UP) << 1;
    QTest::newRow("TDX: confirmed, no notice: not confirmed")
        << false << tdx([](TdxConfig &c) { c.notice_after_confirm = false; }) << "500" << "失败:委托未确认,%1"
        << int(FATE_USED_UP) << 1;
    QTest::newRow("TDX: refused after the confirmation") << false << tdx([](TdxConfig &c) {
        c.refuse_confirmed = true;
        c.notice_text = QStringLiteral("委托失败：可用资金不足");
    }) << "500" << "失败:委托未成功,%1,终端提示:委托失败：可用资金不足" << int(FATE_USED_UP) << 0;
    // the terminal may have sent it without asking: the row is used up, never pressed again
    QTest::newRow("TDX: the press draws no confirmation")
        << false << tdx([](TdxConfig &c) { c.no_confirm = true; }) << "500"
        << "失败:委托未确认：未见确认窗口，请在终端核对,%1" << int(FATE_USED_UP) << 0;
    QTest::newRow("TDX: the price box never takes the price")
        << false << tdx([](TdxConfig &c) { c.sticky_price = true; }) << "500" << "失败:委托未发出,%1" << int(FATE_WAIT)
        << 0;
    QTest::newRow("TDX: the confirmation shows another price")
        << false << tdx([](TdxConfig &c) { c.confirm_shows_price = "9.00"; }) << "500" << "失败:委托确认已取消,%1"
        << int(FATE_WAIT) << 0;
    QTest::newRow("TDX: a pop-up that will not go") << false << TerminalStep([](Terminal &t) {
        t.stuck = sim_window(t.pid(), nullptr, "#32770", QStringLiteral("提示"), "stuck",
                             [](HWND h, UINT msg, WPARAM w, LPARAM l) {
                                 return msg == WM_CLOSE ? LRESULT(0) : DefWindowProcA(h, msg, w, l);
                             });
        sim_window(t.pid(), t.stuck, "Static", QStringLiteral("系统维护中，请稍候"), "stuck.text");
    }) << "500" << "失败:终端有未关闭的窗口" << int(FATE_WAIT) << 0;
    // answered no, the question leaves a press that drew no confirmation
    QTest::newRow("TDX: a question about something else")
        << false << tdx([](TdxConfig &c) { c.question = QStringLiteral("是否保存当前版面设置？"); }) << "500"
        << "失败:委托未确认：未见确认窗口，请在终端核对,%1" << int(FATE_USED_UP) << 0;
    // the driver answers no: the trader answers such questions at the terminal, and the row stops
    // with the question on its line
    QTest::newRow("TDX: a question about this order") << false << TerminalStep([](Terminal &t) {
        t.known_to_ask();   // else the question may have come after the order went out unasked
        TdxConfig c;
        c.question = QStringLiteral("%1为风险警示证券，是否继续卖出？").arg(t.code);
        t.tdx->set_config(c);
    }) << "500" << "失败:终端询问后放弃委托,%1,终端提示:" << int(FATE_DROP) << 0;
    QTest::newRow("Wenhua: placed") << true << plain << "500" << "%1" << int(FATE_USED_UP) << 1;
    QTest::newRow("Wenhua: refused within its answer window")
        << true << wenhua([](WenhuaConfig &c) { c.warnings = 1; }) << "500" << "失败:委托未成功,%1,终端提示:可用资金不足"
        << int(FATE_USED_UP) << 0;
    QTest::newRow("Wenhua: the trading panel is closed")
        << true << TerminalStep([](Terminal &t) { t.wenhua->set_panel(false); }) << "500" << "失败:交易面板未打开"
        << int(FATE_WAIT) << 0;
    QTest::newRow("Wenhua: the price box never takes the price")
        << true << wenhua([](WenhuaConfig &c) { c.sticky_price = true; }) << "500" << "失败:委托未发出,%1"
        << int(FATE_WAIT) << 0;
    QTest::newRow("a count below 1") << false << plain << "0" << "失败:数量小于1" << int(FATE_DROP) << 0;
    QTest::newRow("a level outside 0..4") << false << TerminalStep([](Terminal &) { g_nTiJiaoSell = 7; }) << "500"
                                          << "失败:提交价位设置无效" << int(FATE_DROP) << 0;
}

// What an outcome does to the row that ordered, through the real thread and the driver: a press
// uses the row up; what trying again may cure keeps it armed, says so once and tries again 10 s
// later at the batch's quote; what would stop the same way at every try stops it.
void TstMonitorThread::row_fates()
{
    QFETCH(bool, wenhua);
    QFETCH(TerminalStep, broken);
    QFETCH(QString, count);
    QFETCH(QString, outcome);
    QFETCH(int, fate);
    QFETCH(int, orders);
    ShiftedClock clock;
    MonitorHub hub;
    QVERIFY(hub.ready());
    Terminal t(wenhua, quoted_stock());
    QVERIFY(!t.code.isEmpty());
    QVERIFY(hub.pin(t.code, "9.99"));
    g_nTiJiaoSell = 1;  // 买一
    broken(t);
    Monitor m;
    const quint64 id = m.model.add(monitor_row(t.code, "卖出", "小于:10", count));
    m.thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(m.lines.size() >= 2, 30000);
    const QString order = QStringLiteral("%1,price=9.99,count=%2").arg(t.code, count);
    const QString fired = QStringLiteral("%1,%2,小于:10,最新价:9.99  条件卖出").arg(t.code, count);
    QCOMPARE(m.lines[0], fired);
    const QString line = m.lines[1];
    QVERIFY2(line.startsWith("条件卖出" + outcome.arg(order)), qPrintable(line));
    const QString tail = fate == FATE_WAIT   ? QStringLiteral(",未下单,条件仍成立时重试")
                         : fate == FATE_DROP ? QStringLiteral(",未下单,已停止监控")
                                             : QString();
    if (!tail.isEmpty())
        QVERIFY2(line.endsWith(tail), qPrintable(line));
    else
        QVERIFY2(!line.contains(QStringLiteral("未下单")), qPrintable(line));
    QCOMPARE(t.orders(), orders);
    QCOMPARE(m.model.rows()[0].enabled, fate == FATE_WAIT ? 1 : 0);
    QCOMPARE(m.checked, fate == FATE_WAIT ? QList<quint64>() : QList<quint64>{id});

    // mended, the terminal would take the order; a row that waits is not tried before 10 s
    t.mend();
    const int presses = t.presses();
    int cycles = m.dapan.size();
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= cycles + 2, 20000);
    QCOMPARE(t.presses(), presses);
    clock.shift(jiankongThread::RETRY_MS);
    if (fate == FATE_WAIT) {
        QTRY_COMPARE_WITH_TIMEOUT(t.orders(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m.checked, QList<quint64>{id}, 20000);
        // fired again and sold, the wait told once (beside what the terminal said meanwhile)
        QTRY_VERIFY2_WITH_TIMEOUT(has_line(m.lines.mid(2), QStringLiteral("条件卖出%1").arg(order)),
                                  qPrintable(m.lines.join('\n')), 20000);
        QCOMPARE(m.lines.count(fired), 2);
        const QStringList sold = m.lines.mid(m.lines.lastIndexOf(fired));
        QVERIFY2(sold.value(1).startsWith(QStringLiteral("条件卖出%1").arg(order)), qPrintable(sold.join('\n')));
        QCOMPARE(m.lines.filter(QStringLiteral("条件仍成立时重试")).size(), 1);
        QCOMPARE(m.model.rows()[0].enabled, 0);
    }
    // used up, stopped, or sold at last: never pressed again
    const int pressed = t.presses();
    cycles = m.dapan.size();
    clock.shift(jiankongThread::RETRY_MS);
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= cycles + 2, 20000);
    QCOMPARE(t.presses(), pressed);
    QCOMPARE(t.orders(), fate == FATE_WAIT ? 1 : orders);
    QVERIFY(hub.pin(t.code, "off"));
}

void TstMonitorThread::retry_at_a_quote_the_batch_brought_data()
{
    QTest::addColumn<bool>("quoted");  // the server quotes the row's stock: each batch brings it
    QTest::newRow("brought by each cycle's batch") << true;
    QTest::newRow("held in the table since the first firing") << false;
}

// A row that waits is tried again 10 s on, and only at a quote of its stock that this cycle's
// batch brought: the quote of 10:00:00 that the table still holds prices no order at 10:00:40.
void TstMonitorThread::retry_at_a_quote_the_batch_brought()
{
    QFETCH(bool, quoted);
    Stubbed m(quoted ? Stubbed::QUOTED : Stubbed::UNQUOTED);
    QVERIFY(m.ready());
    m.outcome = [](int call) { return stub_outcome(call == 0 ? BH_TERMINAL_BUSY : BH_OK); };
    const quint64 id = m.add_row();
    m.quote(99900);
    m.cycle();
    QCOMPARE(m.lines, (QStringList{m.fired("9.99"), "条件卖出失败:终端有未关闭的窗口,未下单,条件仍成立时重试"}));
    QCOMPARE(m.calls.size(), 1);
    QVERIFY(!m.calls[0].batch_quote);  // the first firing takes a fresh quote
    if (quoted)
        m.quote(99800);
    for (int s = 1; s < 10; ++s)
        m.cycle();
    QCOMPARE(m.calls.size(), 1);
    for (int s = 10; s <= 40; ++s)
        m.cycle();
    if (!quoted) {
        QCOMPARE(m.calls.size(), 1);
        QCOMPARE(m.model.rows()[0].enabled, 1);
        QVERIFY(m.checked.isEmpty());
        QCOMPARE(m.lines.size(), 2);
        return;
    }
    QCOMPARE(m.calls.size(), 2);
    QVERIFY(m.calls[1].batch_quote);
    QCOMPARE(m.calls[1].price, 99800u);
    QCOMPARE(m.lines.mid(2), (QStringList{m.fired("9.98"), "条件卖出" + kStubOrder}));
    QCOMPARE(m.checked, QList<quint64>{id});
}

// Without the batch request the quotes are those held from before the link went: a row that
// waits is not tried at them.
void TstMonitorThread::no_retry_at_a_quote_from_before()
{
    Stubbed m(QDateTime(QDate(2026, 12, 14), QTime(10, 0)), false);
    QVERIFY(!g_pclient_handle.load());
    m.outcome = [](int) {
        OrderOutcome o;
        o.result = ORDER_NO_TERMINAL;
        return o;
    };
    m.add_row();
    m.quote(99900);
    for (int s = 0; s <= 20; ++s)
        m.cycle();
    QCOMPARE(m.calls.size(), 1);
    QCOMPARE(m.model.rows()[0].enabled, 1);
}

void TstMonitorThread::earlier_answers_logged_data()
{
    // what the driver read of earlier orders, beside this order's result and words; the lines
    // the row logs after its firing line
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QVector<EarlierWord>>("earlier");
    QTest::addColumn<QStringList>("lines");
    const QString buy = QStringLiteral("前一委托买入600000,price=10.01,count=100");
    QTest::newRow("an earlier buy taken")
        << int(BH_OK) << "委托已提交，合同号 2"
        << QVector<EarlierWord>{driver_word(3, BH_OK, false, "600000", "10.01", "100", "委托已提交，合同号 1")}
        << QStringList{"条件卖出" + kStubOrder + ",终端提示:委托已提交，合同号 2",
                       buy + ",已受理,终端提示:委托已提交，合同号 1"};
    // words over two lines stay on their order's line
    QTest::newRow("refused, not confirmed, and words of no order")
        << int(BH_REFUSED) << "委托失败：\r\n可用资金不足"
        << QVector<EarlierWord>{driver_word(3, BH_REFUSED, false, "600000", "10.01", "100", "委托失败\r\n原因：可用资金不足"),
                                driver_word(4, BH_NOT_CONFIRMED, true, "000001", "9.500", "2000", "委托已提交，合同号 7"),
                                driver_word(0, 0, false, "", "", "", "连接行情主站失败\n正在重连")}
        << QStringList{"条件卖出失败:委托未成功," + kStubOrder + ",终端提示:委托失败： 可用资金不足",
                       buy + ",被拒绝:委托失败 原因：可用资金不足",
                       "前一委托卖出000001,price=9.500,count=2000,未确认,终端提示:委托已提交，合同号 7",
                       "终端提示(无对应委托):连接行情主站失败 正在重连"};
    QTest::newRow("an earlier order's answer that may be this one's")
        << int(BH_NOT_CONFIRMED) << QString()
        << QVector<EarlierWord>{driver_word(3, BH_NOT_CONFIRMED, false, "600000", "10.01", "100", "委托已提交，合同号 3",
                                            kStubNumber),
                                driver_word(4, BH_NOT_CONFIRMED, true, "600000", "10.50", "500", "委托已提交，合同号 4", 99),
                                driver_word(5, BH_NOT_CONFIRMED, true, "600000", "10.50", "500", "委托已提交，合同号 5", -1)}
        << QStringList{"条件卖出失败:委托未确认," + kStubOrder,
                       buy + ",未确认,终端提示:委托已提交，合同号 3 (或为另一委托卖出" + kStubOrder + "的答复)",
                       "前一委托卖出600000,price=10.50,count=500,未确认,终端提示:委托已提交，合同号 4 (或为另一委托(编号99)的答复)",
                       "前一委托卖出600000,price=10.50,count=500,未确认,终端提示:委托已提交，合同号 5 (或为手工委托的答复)"};
    QTest::newRow("unanswered for 10 minutes, a late confirmation of no row cancelled")
        << int(BH_OK) << QString()
        << QVector<EarlierWord>{driver_word(3, BH_UNANSWERED, false, "600000", "10.01", "100", ""),
                                driver_word(5, BH_CANCELLED, false, "600000", "10.01", "100", "买入交易确认 证券代码：600000")}
        << QStringList{"条件卖出" + kStubOrder, buy + ",10分钟内未见终端答复,请在终端核对",
                       buy + ",确认窗口迟到，已取消，未下单,终端提示:买入交易确认 证券代码：600000"};
    // the answer is news at every try, the row's wait only the first time
    QTest::newRow("found while the row waits")
        << int(BH_TERMINAL_BUSY) << QString()
        << QVector<EarlierWord>{driver_word(3, BH_OK, false, "600000", "10.01", "100", "委托已提交，合同号 1")}
        << QStringList{"条件卖出失败:终端有未关闭的窗口,未下单,条件仍成立时重试", buy + ",已受理,终端提示:委托已提交，合同号 1",
                       buy + ",已受理,终端提示:委托已提交，合同号 1"};
}

// An earlier order's answer that the driver hands over is logged (and so written to the day's
// history) for the order it answers, on a line of its own, never in the later order's line;
// the immediate orders log it the same way.
void TstMonitorThread::earlier_answers_logged()
{
    QFETCH(int, result);
    QFETCH(QString, notice);
    QFETCH(QVector<EarlierWord>, earlier);
    QFETCH(QStringList, lines);
    // the driver's words, as the monitor reads them: line breaks made blanks
    const QString said = notice.simplified();
    Stubbed m(Stubbed::QUOTED);  // tried again at the batch's quote when it waits
    QVERIFY(m.ready());
    m.outcome = [&](int) { return stub_outcome(result, said, news_of(earlier)); };
    m.add_row();
    m.quote(99900);
    for (int s = 0; s <= 10; ++s)
        m.cycle();
    QCOMPARE(m.lines, QStringList{m.fired("9.99")} + lines);

    Immediate now;
    QVERIFY(now.order(false, kStubCode, "500", [&](bool, const QString &, int, const NEW_DATA *) {
        return stub_outcome(result, said, news_of(earlier));
    }));
    QStringList immediate = lines.mid(0, result == BH_TERMINAL_BUSY ? 2 : lines.size());
    immediate[0].replace("条件卖出", "立即卖出").remove(",条件仍成立时重试");
    QCOMPARE(now.lines, immediate);
}

// For two minutes after an order was pressed, by a row or by an immediate order, the monitor
// asks every 10 s for the terminal's late words and logs each line in the cycle that read it;
// it asks nothing before a press, nor for an order that nothing sent.
void TstMonitorThread::late_words_asked_after_a_press()
{
    Stubbed m;
    QVERIFY(m.ready());
    m.outcome = [](int call) { return stub_outcome(call == 0 ? BH_TERMINAL_BUSY : BH_OK); };
    const QVector<EarlierNews> refused =
        news_of({driver_word(7, BH_REFUSED, true, "600000", "10.50", "500", "委托失败\r\n原因：可用资金不足"),
                 driver_word(0, 0, false, "", "", "", "连接中断")});
    m.late = [&](int ask) { return ask == 2 ? refused : QVector<EarlierNews>(); };
    // a row that waits sent nothing: nothing may answer it
    m.add_row();
    m.quote(99900);
    for (int s = 0; s < 130; ++s)
        m.cycle();
    QCOMPARE(m.lines.size(), 2);
    QVERIFY(m.asks.isEmpty());

    // an immediate order on its own thread, pressed
    jiankongThread now(&m.model);
    now.set_order_call([](bool, const QString &, int, const NEW_DATA *) { return stub_outcome(BH_OK); });
    now.m_nSellNow = 1;
    now.m_strCode = "600000";
    now.m_strCount = "500";
    const qint64 first = m.clock.now_ms();
    now.start();
    QVERIFY(now.join(30000));
    QCoreApplication::processEvents();  // its line
    QCOMPARE(m.lines.size(), 3);
    QList<qint64> expected;
    for (int k = 1; k <= 12; ++k)
        expected << first + k * LateNoticeWatch::ASK_MS;
    for (int s = 0; s <= 30; ++s)
        m.cycle();
    // the third ask's lines, logged in its cycle
    QCOMPARE(m.asks, expected.mid(0, 3));
    QCOMPARE(m.lines.mid(3), (QStringList{"前一委托卖出600000,price=10.50,count=500,被拒绝:委托失败 原因：可用资金不足",
                                          "终端提示(无对应委托):连接中断"}));
    for (int s = 31; s < 200; ++s)
        m.cycle();
    QCOMPARE(m.asks, expected);
    QCOMPARE(m.lines.size(), 5);

    // a row's order pressed starts the watch again
    const qint64 second = m.clock.now_ms();
    m.add_row();
    m.cycle();
    QCOMPARE(m.calls.size(), 2);
    for (int s = 0; s < 200; ++s)
        m.cycle();
    QCOMPARE(m.asks.size(), 24);
    QCOMPARE(m.asks[12], second + LateNoticeWatch::ASK_MS);
    QCOMPARE(m.asks[23], second + LateNoticeWatch::WATCH_MS);
}

void TstMonitorThread::cancelled_confirmations_data()
{
    QTest::addColumn<QList<int>>("results");  // the driver's result of each call, BH_OK after them
    QTest::addColumn<QList<int>>("late");     // the calls whose confirmation came late and was cancelled
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("end");         // how the row's last line ends
    const QString shown = QStringLiteral(",终端提示:卖出交易确认 证券代码：999998 委托价格：9.98");
    const QString stopped = QStringLiteral(",确认窗口连续3次被取消,已停止监控");
    QTest::newRow("no confirmation, its late one cancelled: armed again and placed")
        << QList<int>{BH_NO_CONFIRMATION} << QList<int>{0} << 2 << "条件卖出" + kStubOrder;
    QTest::newRow("no confirmation, nothing told after it: used up")
        << QList<int>{BH_NO_CONFIRMATION} << QList<int>() << 1
        << "条件卖出失败:委托未确认：未见确认窗口，请在终端核对," + kStubOrder;
    QTest::newRow("cancelled three times in a row: stopped with what the terminal showed")
        << QList<int>{BH_CANCELLED, BH_CANCELLED, BH_CANCELLED} << QList<int>() << 3 << shown + ",未下单" + stopped;
    QTest::newRow("cancels with another wait between: placed")
        << QList<int>{BH_CANCELLED, BH_CANCELLED, BH_TERMINAL_BUSY, BH_CANCELLED, BH_CANCELLED} << QList<int>() << 6
        << "条件卖出" + kStubOrder;
    QTest::newRow("late confirmations cancelled three times: stopped")
        << QList<int>{BH_NO_CONFIRMATION, BH_NO_CONFIRMATION, BH_NO_CONFIRMATION} << QList<int>{0, 1, 2} << 3
        << ",确认窗口迟到，已取消，未下单" + shown + stopped;
}

// A row is ordered again only on the driver's proof that nothing went out: its confirmation
// cancelled in the call, or cancelled when it came late (the row is armed again); a terminal that
// keeps showing another order stops the row at its third cancel in a row.
void TstMonitorThread::cancelled_confirmations()
{
    QFETCH(QList<int>, results);
    QFETCH(QList<int>, late);
    QFETCH(int, calls);
    QFETCH(QString, end);
    Stubbed m(Stubbed::QUOTED);
    QVERIFY(m.ready());
    const QString shown = QStringLiteral("卖出交易确认 证券代码：999998 委托价格：9.98");
    m.outcome = [&](int call) {
        const int bh = results.value(call, BH_OK);
        OrderOutcome o = stub_outcome(bh, bh == BH_CANCELLED ? shown : QString());
        o.order = 100 + call;
        return o;
    };
    QList<int> told;
    m.late = [&](int) {
        QVector<EarlierWord> words;
        for (int call : late)
            if (call < m.calls.size() && !told.contains(call)) {
                told << call;
                words << driver_word(100 + call, BH_CANCELLED, true, "999998", "9.99", "500", shown);
            }
        return news_of(words);
    };
    const quint64 id = m.add_row();
    m.quote(99900);
    for (int s = 0; s < 150; ++s)
        m.cycle();
    QCOMPARE(m.calls.size(), calls);
    QCOMPARE(told.size(), late.size());
    QCOMPARE(m.model.rows()[0].enabled, 0);
    QVERIFY2(m.lines.last().endsWith(end), qPrintable(m.lines.join('\n')));
    // armed again once for each late cancel that did not stop it, and disabled at each use
    const int rearmed = m.lines.filter(QStringLiteral(",恢复监控")).size();
    QCOMPARE(rearmed, late.isEmpty() ? 0 : qMin(late.size(), CANCELS_BEFORE_STOP - 1));
    QCOMPARE(m.checked.size(), rearmed + 1);
    QCOMPARE(m.checked.count(id), m.checked.size());
}

void TstMonitorThread::late_words_told_when_they_come_data()
{
    // a stop-loss placed into a terminal that answers it after the driver's wait, and the line
    // that tells it, %1 the order as the monitor names it
    QTest::addColumn<bool>("wenhua");
    QTest::addColumn<TerminalStep>("terminal");
    QTest::addColumn<QString>("placed");  // how its own line starts after 条件卖出, %1 the order
    QTest::addColumn<QString>("late");  // the words of the late line
    QTest::newRow("Wenhua: refused after its answer window")
        << true << TerminalStep([](Terminal &t) {
               WenhuaConfig c;
               c.warning_after_confirm_ms = 6000;
               t.wenhua->set_config(c);
           })
        << "%1" << "可用资金不足";
    QTest::newRow("TDX: its notice after the wait") << false << TerminalStep([](Terminal &t) {
        TdxConfig c;
        c.notice_delay_ms = 6000;
        t.tdx->set_config(c);
    }) << "失败:委托未确认,%1" << "委托已提交，合同号 1";
}

// An answer that comes after the order call ended reaches the log (and the day's history) for
// its order within 10 s, though no later order comes to read it.
void TstMonitorThread::late_words_told_when_they_come()
{
    QFETCH(bool, wenhua);
    QFETCH(TerminalStep, terminal);
    QFETCH(QString, placed);
    QFETCH(QString, late);
    ShiftedClock clock;
    MonitorHub hub;
    QVERIFY(hub.ready());
    Terminal t(wenhua, quoted_stock());
    QVERIFY(!t.code.isEmpty());
    QVERIFY(hub.pin(t.code, "9.99"));
    g_nTiJiaoSell = 1;
    terminal(t);
    Monitor m;
    m.model.add(monitor_row(t.code, "卖出", "小于:10"));
    m.thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(m.lines.size() >= 2, 30000);
    const QString order = QStringLiteral("%1,price=9.99,count=500").arg(t.code);
    QVERIFY2(m.lines[1].startsWith("条件卖出" + placed.arg(order)), qPrintable(m.lines[1]));
    // the terminal answers a few seconds later
    winsim::desktop().sleep_ms(3000);
    clock.shift(LateNoticeWatch::ASK_MS);
    // one line that ends with its words: for the order, or for none when the driver cannot tell
    // (a Wenhua order placed on silence claims no words)
    auto told = [&] {
        return m.lines.filter(QRegularExpression("^(" + QRegularExpression::escape("前一委托卖出" + order) + ",|" +
                                                 QRegularExpression::escape("终端提示(无对应委托)") + ").*" +
                                                 QRegularExpression::escape(late) + "( \\(或为手工委托的答复\\))?$"))
            .size();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(told() == 1, qPrintable(m.lines.join('\n')), 30000);
    const int cycles = m.dapan.size();
    clock.shift(LateNoticeWatch::ASK_MS);
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= cycles + 2, 20000);
    QCOMPARE(told(), 1);
    QCOMPARE(m.lines.size(), 3);
    QCOMPARE(t.orders(), wenhua ? 0 : 1);
    QVERIFY(hub.pin(t.code, "off"));
}

// "小于,价位:10,1分钟向下" on a monitor that ran on from yesterday: today's minutes are new ones.
void TstMonitorThread::minute_direction_starts_each_day()
{
    Stubbed m(QDateTime(QDate(2026, 12, 14), QTime(14, 58)));
    QVERIFY(m.ready());
    m.outcome = [](int) { return stub_outcome(BH_OK); };
    m.add_row(QStringLiteral("小于,价位:10,1分钟向下"));
    // yesterday it rose into the close
    m.quote(99500);
    m.cycle();
    m.clock.set(QDateTime(QDate(2026, 12, 14), QTime(14, 59)));
    m.quote(99600);
    m.cycle();
    QVERIFY(m.lines.isEmpty());
    // today it opens and falls in the second minute
    m.clock.set(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
    m.quote(99500);
    m.cycle();
    QVERIFY(m.lines.isEmpty());
    m.clock.set(QDateTime(QDate(2026, 12, 15), QTime(9, 31)));
    m.quote(99000);
    m.cycle();
    QCOMPARE(m.calls.size(), 1);
    QCOMPARE(m.lines.value(0), QStringLiteral("%1,500,小于,价位:10,1分钟向下,最新价:9.9  条件卖出").arg(kStubCode));
}

void TstMonitorThread::order_failures_logged_data()
{
    QTest::addColumn<HubSetup>("setup");
    QTest::addColumn<TdxConfig>("terminal");
    QTest::addColumn<QString>("failure");  // %1: the order, "code,price=P,count=N"
    QTest::addColumn<int>("orders");  // what the terminal took meanwhile
    QTest::addColumn<bool>("armed");  // nothing went out for what passes: the row waits
    const HubSetup none = [](MonitorHub &, const QString &) { return true; };
    // the fresh quote comes back for a neighbouring code the market has
    const HubSetup misrouted = [](MonitorHub &hub, const QString &code) {
        for (int other = code.toInt() + 1; other < code.toInt() + 50; ++other)
            if (hub.hub().command(QStringLiteral("answer %1 %2").arg(code).arg(other)))
                return true;
        return false;
    };
    TdxConfig plain;
    QTest::newRow("answer for another code")
        << misrouted << plain << "条件买入失败:行情代码不符,未下单,条件仍成立时重试" << 0 << true;
    TdxConfig sticky;
    sticky.sticky_price = true;
    QTest::newRow("the price box never takes the price")
        << none << sticky << "条件买入失败:委托未发出,%1,未下单,条件仍成立时重试" << 0 << true;
    TdxConfig no_button;
    no_button.confirm_button = QString();
    // a confirmation that cannot be confirmed is cancelled, what it showed is told, nothing went
    // out and the row waits
    QTest::newRow("confirmation without a button")
        << none << no_button << "条件买入失败:委托确认已取消,%1,终端提示:<cancelled>,未下单,条件仍成立时重试" << 0 << true;
    TdxConfig no_notice;
    no_notice.notice_after_confirm = false;
    QTest::newRow("no notice after confirming") << none << no_notice << "条件买入失败:委托未确认,%1" << 1 << false;
    TdxConfig refused;
    refused.refuse_confirmed = true;
    refused.notice_text = QStringLiteral("委托失败：可用资金不足");
    QTest::newRow("refused after confirming")
        << none << refused << "条件买入失败:委托未成功,%1,终端提示:委托失败：可用资金不足" << 0 << false;
}

void TstMonitorThread::order_failures_logged()
{
    QFETCH(HubSetup, setup);
    QFETCH(TdxConfig, terminal);
    QFETCH(QString, failure);
    QFETCH(int, orders);
    QFETCH(bool, armed);
    OrderSetup o(terminal);
    QVERIFY(o.ready());
    MonitorHub &hub = o.hub;
    const QString &code = o.code;
    const SimTdx &tdx = o.tdx;
    QVERIFY(hub.pin(code, "10.00"));
    QVERIFY(setup(hub, code));
    Monitor m;
    const QStringList &log = m.lines;
    m.model.add(monitor_row(code, "买入", "大于:9.5"));
    m.thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(has_line(log, QStringLiteral("条件买入失败:")), 30000);
    const int quotes = hub.hub().requestLog().count(CTL_NEW_DATA);
    // the firing first, then the order's outcome
    const QString shown = QStringLiteral("买入交易确认 证券代码：%1 委托价格：10.01 委托数量：500股").arg(code);
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0], QStringLiteral("%1,500,大于:9.5,最新价:10  条件买入").arg(code));
    QVERIFY2(is_line(log[1], failure.arg(QStringLiteral("%1,price=10.01,count=500").arg(code)), shown), qPrintable(log[1]));
    QCOMPARE(m.checked.size(), armed ? 0 : 1);
    QCOMPARE(m.model.rows()[0].enabled, armed ? 1 : 0);
    QCOMPARE(tdx.orders().size(), orders);
    // later cycles log nothing and ask for no quote of their own: a row used up or stopped orders
    // nothing, one that waits is tried again only ten seconds on, at the batch's quote
    const int cycles = m.dapan.size();
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= cycles + 2, 20000);
    QCOMPARE(log.size(), 2);
    QCOMPARE(tdx.orders().size(), orders);
    QCOMPARE(m.model.rows()[0].enabled, armed ? 1 : 0);
    QCOMPARE(hub.hub().requestLog().count(CTL_NEW_DATA), quotes);
    QVERIFY(hub.pin(code, "off"));
}

void TstMonitorThread::immediate_orders_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<TdxConfig>("terminal");
    QTest::addColumn<QString>("failure");  // empty: the order went out; %1 the order
    QTest::addColumn<int>("orders");        // what the terminal took
    TdxConfig plain;
    QTest::newRow("buy") << true << plain << QString() << 1;
    QTest::newRow("sell") << false << plain << QString() << 1;
    TdxConfig no_button;
    no_button.confirm_button = QString();
    QTest::newRow("cancelled: its line") << true << no_button << "委托确认已取消,%1,终端提示:<cancelled>,未下单" << 0;
    TdxConfig refused;
    refused.refuse_confirmed = true;
    refused.notice_text = QStringLiteral("委托失败：可用资金不足");
    QTest::newRow("refused: the terminal's words")
        << false << refused << "委托未成功,%1,终端提示:委托失败：可用资金不足" << 0;
    TdxConfig sticky;
    sticky.sticky_price = true;
    QTest::newRow("not sent: the order that was typed") << true << sticky << "委托未发出,%1,未下单" << 0;
}

void TstMonitorThread::immediate_orders()
{
    QFETCH(bool, buy);
    QFETCH(TdxConfig, terminal);
    QFETCH(QString, failure);
    QFETCH(int, orders);
    OrderSetup o(terminal);
    QVERIFY(o.ready());
    const QString &code = o.code;
    // pinned near the previous close, within the day's limits, on a whole tick
    int32_t request = code.toInt();
    NEW_DATA q{};
    QCOMPARE(net_ctl(g_pclient_handle, CTL_NEW_DATA, &request, 4, &q, int32_t(sizeof q)), 0);
    const double pin = QString::number(double(q.pre_close) / PRICE_SCALE, 'f', 1).toDouble();
    QVERIFY(o.hub.pin(code, QString::number(pin, 'f', 2)));
    // bought at the first ask, a tick above; sold at the first bid
    const QString word = buy ? QStringLiteral("立即买入") : QStringLiteral("立即卖出");
    const QString order =
        QStringLiteral("%1,price=%2,count=300").arg(code, QString::number(pin + (buy ? 0.01 : 0), 'f', 2));
    // a taken order's line carries the terminal's notice of it
    const QString price = QString::number(pin + (buy ? 0.01 : 0), 'f', 2);
    const QString shown = QStringLiteral("%1交易确认 证券代码：%2 委托价格：%3 委托数量：300股")
                              .arg(buy ? QStringLiteral("买入") : QStringLiteral("卖出"), code, price);
    const QString line = failure.isEmpty() ? word + order + QStringLiteral(",终端提示:委托已提交，合同号 1")
                                           : word + QStringLiteral("失败:") + failure.arg(order);
    Immediate now;
    QVERIFY(now.order(buy, code, "300"));
    QCOMPARE(now.lines.size(), 1);
    QVERIFY2(is_line(now.lines[0], line, shown), qPrintable(now.lines[0]));
    QCOMPARE(o.tdx.orders().size(), orders);
    QVERIFY(o.hub.pin(code, "off"));
}

void TstMonitorThread::immediate_order_under_way()
{
    OrderSetup o;
    QVERIFY(o.ready());
    const QString &code = o.code;
    Immediate now;
    // a buy of the code is under way: a second buy, also by its market key, places nothing
    QVERIFY(now.model.begin_immediate(code, true));
    QVERIFY(now.order(true, code, "100"));
    QVERIFY(now.order(true, sid6_to_sid8(code), "100"));
    const QString refused = QStringLiteral("立即买入失败:同一委托正在进行,未下单");
    QCOMPARE(now.lines, (QStringList{refused, refused}));
    QCOMPARE(o.tdx.orders().size(), 0);
    // the other side is its own order
    QVERIFY(now.order(false, code, "100"));
    QCOMPARE(o.tdx.orders().size(), 1);
    QVERIFY(now.lines.last().startsWith(QStringLiteral("立即卖出%1,price=").arg(code)));
    // once the first has ended, the code buys again
    now.model.end_immediate(code, true);
    QVERIFY(now.order(true, code, "100"));
    QCOMPARE(o.tdx.orders().size(), 2);
    QCOMPARE(o.tdx.orders()[1].side, QString("buy"));
}

void TstMonitorThread::outcome_lines_data()
{
    // what follows "条件买入" or "立即卖出" in the log
    // result is a brokerhand result of a TDX terminal (1) or the Wenhua client (2), else (0) one
    // found before calling it; pressed: the row is used up
    QTest::addColumn<int>("driver");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pressed");
    const QString order = QStringLiteral("600000,price=10.52,count=500");
    QTest::newRow("sent") << 1 << int(BH_OK) << QString() << order << true;
    QTest::newRow("sent, with the terminal's words")
        << 1 << int(BH_OK) << "委托已提交,合同号:1234" << order + ",终端提示:委托已提交,合同号:1234" << true;
    QTest::newRow("refused, with the terminal's words")
        << 1 << int(BH_REFUSED) << "可用资金不足" << "失败:委托未成功," + order + ",终端提示:可用资金不足" << true;
    // the driver's words as they are: the monitor names orders only in its own lines
    QTest::newRow("not confirmed, the terminal's words")
        << 1 << int(BH_NOT_CONFIRMED) << "委托已提交，合同号 3 (或为前一委托 600000 买入 10.51 500 的答复)"
        << "失败:委托未确认," + order + ",终端提示:委托已提交，合同号 3 (或为前一委托 600000 买入 10.51 500 的答复)" << true;
    QTest::newRow("TDX: pressed, no confirmation came")
        << 1 << int(BH_NO_CONFIRMATION) << QString() << "失败:委托未确认：未见确认窗口，请在终端核对," + order << true;
    QTest::newRow("a window of the terminal would not close: nothing typed")
        << 1 << int(BH_TERMINAL_BUSY) << QString() << "失败:终端有未关闭的窗口,未下单" << false;
    QTest::newRow("typed, a pop-up stood at the press")
        << 1 << int(BH_TYPED_NOT_PRESSED) << QString() << "失败:委托未发出," + order + ",未下单" << false;
    QTest::newRow("a question answered no")
        << 1 << int(BH_DECLINED) << "该证券为风险警示证券，是否继续？"
        << "失败:终端询问后放弃委托," + order + ",终端提示:该证券为风险警示证券，是否继续？,未下单" << false;
    QTest::newRow("a confirmation the driver cancelled")
        << 1 << int(BH_CANCELLED) << "卖出交易确认 证券代码：600000 委托价格：10.50 已取消"
        << "失败:委托确认已取消," + order + ",终端提示:卖出交易确认 证券代码：600000 委托价格：10.50 已取消,未下单" << false;
    QTest::newRow("Wenhua: no trading panel: nothing typed") << 2 << -1 << QString() << "失败:交易面板未打开,未下单" << false;
    QTest::newRow("Wenhua: a box refused what was typed")
        << 2 << int(BH_WH_BOX_REFUSED) << QString() << "失败:委托未发出," + order + ",未下单" << false;
    QTest::newRow("TDX: not pressed")
        << 1 << int(BH_TDX_NOT_SENT) << QString() << "失败:委托未发出," + order + ",未下单" << false;
    QTest::newRow("not pressed, a reminder shown while typing")
        << 1 << int(BH_TDX_NOT_SENT) << "请注意：该证券为风险警示证券"
        << "失败:委托未发出," + order + ",终端提示:请注意：该证券为风险警示证券,未下单" << false;
    QTest::newRow("no price") << 0 << int(ORDER_NO_PRICE) << QString() << "失败:无有效价格,未下单" << false;
}

void TstMonitorThread::outcome_lines()
{
    QFETCH(int, driver);
    QFETCH(int, result);
    QFETCH(QString, notice);
    QFETCH(QString, text);
    QFETCH(bool, pressed);
    OrderOutcome o;
    if (driver) {
        o = driver_outcome(result, "600000,price=10.52,count=500", driver == 2);
    } else {
        o.result = result;
    }
    o.notice = notice;
    QCOMPARE(order_outcome_text(o), text);
    QCOMPARE(o.pressed, pressed);
    QCOMPARE(order_fate(o) == FATE_USED_UP, pressed);
}

// The order functions always say what became of the order, also when none was entered.
void TstMonitorThread::order_functions_say_why()
{
    QVERIFY(!g_pclient_handle.load());
    QCOMPARE(buy_by_quanshang(QStringLiteral("600000"), 500), QStringLiteral("失败:未连接服务器,未下单"));
    QCOMPARE(sell_by_quanshang(QStringLiteral("10600000"), 500), QStringLiteral("失败:未连接服务器,未下单"));
    OrderSetup o;
    QVERIFY(o.ready());
    QCOMPARE(sell_by_quanshang(o.code, 0), QStringLiteral("失败:数量小于1,未下单"));
    QVERIFY(o.hub.pin(o.code, "10.00"));
    QCOMPARE(buy_by_quanshang(sid6_to_sid8(o.code), 200),
             QStringLiteral("%1,price=10.01,count=200,终端提示:委托已提交，合同号 1").arg(o.code));
    QCOMPARE(o.tdx.orders().size(), 1);
    QVERIFY(o.hub.pin(o.code, "off"));
}

void TstMonitorThread::prior_day_of_an_uncharted_stock()
{
    MappedDayline dayline;
    QVERIFY(dayline.mapped);
    OrderSetup o;
    QVERIFY(o.ready());
    MonitorHub &hub = o.hub;
    const QString &code = o.code;
    PREV_DAY_DATA prev;
    QCOMPARE(find_prev_day_record_sid(code, &prev), -1);  // no chart has fed the day line
    // at the limit-up price, above the close before: the rule holds as soon as the day before is
    // known, never before
    QVERIFY(hub.pin(code, "up"));
    int32_t request = code.toInt();
    NEW_DATA q{};
    QCOMPARE(net_ctl(g_pclient_handle, CTL_NEW_DATA, &request, 4, &q, int32_t(sizeof q)), 0);
    const float limit = quote_values(q).limit_up;
    const int daylines_before = hub.hub().requestLog().count(CTL_DAYLINE);
    Monitor m;
    m.model.add(monitor_row(code, "卖出", "大于,昨收"));
    m.model.add(monitor_row(code, "买入", "大于,昨收", "100", 0));  // the same stock once more
    m.thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(
        has_line(m.lines, QStringLiteral("条件卖出%1,price=%2,count=500").arg(code).arg(double(limit), 0, 'f', 2)), 30000);
    QCOMPARE(m.lines.first(),
             QStringLiteral("%1,500,大于,昨收,最新价:%2  条件卖出").arg(code, QString::number(double(limit), 'g', 6)));
    QCOMPARE(find_prev_day_record_sid(code, &prev), 0);
    QVERIFY(prev.close > 0 && prev.close < limit);
    QCOMPARE(o.tdx.orders().size(), 1);
    // one request for the stock, however many rows and cycles
    const int cycles = m.dapan.size();
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= cycles + 2, 20000);
    QCOMPARE(hub.hub().requestLog().count(CTL_DAYLINE) - daylines_before, 1);
    QVERIFY(hub.pin(code, "off"));
}

void TstMonitorThread::prior_day_by_its_date_data()
{
    // "小于,昨低" on a stock whose previous close is P, pinned at P and then at 0.95 P: what the
    // cache holds before (two plain days ending so many days ago, none when 0), what the day's
    // fetch stores and returns, at which pin the row sells (-1 never) and what the log tells
    QTest::addColumn<int>("cached");
    QTest::addColumn<QString>("stored");  // "", "plain" (yesterday closed at P, its low 0.97 P),
                                          // "ex" (yesterday all 1.25 times that: an ex-dividend
                                          // day), "today" (plain, and a bar of today, low 0.94 P)
    QTest::addColumn<int>("rc");
    QTest::addColumn<int>("sells_at");
    QTest::addColumn<QString>("told");  // "missing", "adjusted" or ""
    QTest::newRow("a plain day") << 0 << "plain" << 0 << 1 << "";
    // unadjusted its low 1.2125 P would sell at P on the dividend's gap alone
    QTest::newRow("an ex-dividend day: below the adjusted low only") << 0 << "ex" << 0 << 1 << "adjusted";
    QTest::newRow("today's fetch fails, an older day cached") << 2 << "" << -1 << -1 << "missing";
    QTest::newRow("today's fetch stores nothing, an older day cached")
        << 2 << "" << DAYLINE_NOT_STORED << -1 << "missing";
    QTest::newRow("nothing cached, the fetch fails") << 0 << "" << -1 << -1 << "missing";
    QTest::newRow("the fetch's newest day is today's own") << 0 << "today" << 0 << 1 << "";
}

// The day before is the newest day before today in the day line fetched today, never an older
// cache; on an ex-rights or ex-dividend day it is read adjusted to the quote's previous close.
void TstMonitorThread::prior_day_by_its_date()
{
    QFETCH(int, cached);
    QFETCH(QString, stored);
    QFETCH(int, rc);
    QFETCH(int, sells_at);
    QFETCH(QString, told);
    MappedDayline dayline;
    QVERIFY(dayline.mapped);
    OrderSetup o;
    QVERIFY(o.ready());
    const QString &code = o.code;
    int32_t request = code.toInt();
    NEW_DATA q{};
    QCOMPARE(net_ctl(g_pclient_handle, CTL_NEW_DATA, &request, 4, &q, int32_t(sizeof q)), 0);
    const float p = float(q.pre_close) / float(PRICE_SCALE);
    const QDate today = QDate::fromString(QString::number(step_clock_today()), QStringLiteral("yyyyMMdd"));
    auto day = [&](int ago, float k, float low = 0.97f) {
        return DAYLINE_DATA{p * k, 1.05f * p * k, low * p * k, p * k, 1e6f, 1e7f,
                            today.addDays(-ago).toString(QStringLiteral("yyyyMMdd")).toInt()};
    };
    if (cached)
        QVERIFY(cache_two_days(code, day(cached + 1, 1), day(cached, 1)));
    Monitor m;
    m.thread->prev_day_fetches().set_source(PrevDayFetches::Lookup(), [&](const QString &) {
        if (stored == "plain")
            cache_two_days(code, day(2, 1), day(1, 1));
        else if (stored == "ex")
            cache_two_days(code, day(2, 1.25f), day(1, 1.25f));
        else if (stored == "today")
            cache_two_days(code, day(1, 1), DAYLINE_DATA{p, p, 0.94f * p, p, 1e5f, 1e6f, step_clock_today()});
        return rc;
    });
    m.model.add(monitor_row(code, "卖出", "小于,昨低"));
    const QStringList pins{QString::number(double(p), 'f', 2), QString::number(0.95 * double(p), 'f', 2)};
    QVERIFY(o.hub.pin(code, pins[0]));
    m.thread->start();
    for (int at = 0; at < pins.size(); ++at) {
        QVERIFY(o.hub.pin(code, pins[at]));
        if (at == sells_at) {
            QTRY_VERIFY_WITH_TIMEOUT(has_line(m.lines, QStringLiteral("条件卖出%1,price=%2").arg(code, pins[at])), 30000);
            break;
        }
        const int cycles = m.dapan.size();
        QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= cycles + 3, 20000);
        QCOMPARE(o.tdx.orders().size(), 0);
    }
    QCOMPARE(o.tdx.orders().size(), sells_at < 0 ? 0 : 1);
    QCOMPARE(m.model.rows()[0].enabled, sells_at < 0 ? 1 : 0);
    int missing = 0, adjusted = 0;
    for (const QString &line : m.lines) {
        missing += line == QStringLiteral("%1 前一交易日行情未能取得,含昨开/昨高/昨低/昨收的条件暂不成立").arg(code);
        adjusted += line.startsWith(code + QStringLiteral(" 昨日行情按除权折算:"));
    }
    QCOMPARE(missing, told == "missing" ? 1 : 0);
    QCOMPARE(adjusted, told == "adjusted" ? 1 : 0);
    QVERIFY(o.hub.pin(code, "off"));
}

void TstMonitorThread::prior_day_fetches_data()
{
    // steps "day,ms,newest,rc[,stores[,waits]]" run one after the other over the codes 600000
    // and 600001; newest is the cached day line's newest date (a cache with one holds a day
    // before it), rc the fetch's result, stores 0 when a successful fetch leaves no day before
    // today, waits 0 when no row waits for the day before (a missing one is not reported)
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("fetched");    // the codes fetched per step, "|" between steps
    QTest::addColumn<QString>("missing");    // the codes reported without a day before, per step
    QTest::addColumn<QString>("confirmed");  // the codes whose day before counts after each step
    const QString both = "600000 600001";
    QTest::newRow("once a day") << QStringList{"20261214,0,0,0", "20261214,1000,0,0", "20261215,2000,0,0"}
                                << "600000 600001||600000 600001" << "||" << both + "|" + both + "|" + both;
    QTest::newRow("fed today by the chart") << QStringList{"20261214,0,20261214,0", "20261215,0,20261214,0"}
                                            << "|600000 600001" << "|" << both + "|" + both;
    QTest::newRow("stale from an earlier run") << QStringList{"20261214,0,20261201,0"} << "600000 600001" << ""
                                               << both;
    QTest::newRow("stale from an earlier run, the request fails")
        << QStringList{"20261214,0,20261212,-1"} << "600000 600001" << "600000 600001" << "";
    QTest::newRow("confirmed yesterday, today's request fails")
        << QStringList{"20261214,0,20261212,0", "20261215,1000,20261212,-1"} << "600000 600001|600000 600001"
        << "|600000 600001" << both + "|";
    QTest::newRow("failure tried a minute later")
        << QStringList{"20261214,0,0,-1", "20261214,59999,0,0", "20261214,60000,0,0", "20261214,60001,0,0"}
        << "600000 600001||600000 600001|" << "600000 600001|||" << "||" + both + "|" + both;
    QTest::newRow("answered with nothing stored: tried again, reported once")
        << QStringList{"20261214,0,0,0,0", "20261214,60000,0,0,0", "20261214,120000,0,0,1", "20261214,180000,0,0,1"}
        << "600000 600001|600000 600001|600000 600001|" << "600000 600001|||" << "||" + both + "|" + both;
    QTest::newRow("still missing the next day: reported again")
        << QStringList{"20261214,0,0,-1", "20261214,60000,0,-1", "20261215,120000,0,-1"}
        << "600000 600001|600000 600001|600000 600001" << "600000 600001||600000 600001" << "||";
    QTest::newRow("reported once a row waits for it")
        << QStringList{"20261214,0,0,-1,1,0", "20261214,60000,0,-1,1,1", "20261214,120000,0,-1,1,1"}
        << "600000 600001|600000 600001|600000 600001" << "|600000 600001|" << "||";
}

void TstMonitorThread::prior_day_fetches()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, fetched);
    QFETCH(QString, missing);
    QFETCH(QString, confirmed);
    PrevDayFetches f;
    int32_t newest = 0;
    int rc = 0;
    bool stores = true, before = false, waits = true;
    QStringList calls, reported, counted;
    auto add = [](QStringList &to, const QString &code6) { to.last() += (to.last().isEmpty() ? "" : " ") + code6; };
    f.set_source([&](const QString &, int32_t) { return PrevDayFetches::Held{newest, before}; },
                 [&](const QString &code6) {
                     add(calls, code6);
                     before = before || (rc == 0 && stores);
                     return rc;
                 });
    f.set_missing([&](const QString &code6) {
        if (waits)
            add(reported, code6);
        return waits;
    });
    const int32_t codes[] = {999999, 600000, 0, 600001, 600000};
    std::atomic<bool> stop{false};
    for (const QString &step : steps) {
        const QStringList v = step.split(',');
        newest = v[2].toInt();
        before = newest > 0;
        rc = v[3].toInt();
        stores = v.value(4, "1") == "1";
        waits = v.value(5, "1") == "1";
        calls << QString();
        reported << QString();
        counted << QString();
        f.run(codes, 5, v[0].toInt(), v[1].toLongLong(), stop);
        for (int32_t code : {600000, 600001})
            if (f.confirmed(code, v[0].toInt()))
                add(counted, QString::number(code));
    }
    QCOMPARE(calls.join('|'), fetched);
    QCOMPARE(reported.join('|'), missing);
    QCOMPARE(counted.join('|'), confirmed);
    // a long list spreads over cycles
    std::vector<int32_t> many;
    for (int k = 0; k < 25; ++k)
        many.push_back(300000 + k);
    PrevDayFetches g;
    g.set_source([](const QString &, int32_t) { return PrevDayFetches::Held{0, true}; },
                 [](const QString &) { return 0; });
    QCOMPARE(g.run(many.data(), 25, 20261214, 0, stop), PrevDayFetches::PER_CYCLE);
    QCOMPARE(g.run(many.data(), 25, 20261214, 0, stop), PrevDayFetches::PER_CYCLE);
    QCOMPARE(g.run(many.data(), 25, 20261214, 0, stop), 25 - 2 * PrevDayFetches::PER_CYCLE);
}

// The day-line requests take their time; the quote the rows are evaluated against is the one
// taken after them, not a quote from before.
void TstMonitorThread::decides_on_the_quote_after_day_lines()
{
    OrderSetup o;
    QVERIFY(o.ready());
    const QString &code = o.code;
    int32_t request = code.toInt();
    NEW_DATA q{};
    QCOMPARE(net_ctl(g_pclient_handle, CTL_NEW_DATA, &request, 4, &q, int32_t(sizeof q)), 0);
    // at the limit-up price the rule holds; while the day line is fetched the price falls to the
    // limit-down price, where it does not
    QVERIFY(o.hub.pin(code, "up"));
    Monitor m;
    std::atomic<bool> fetched{false};
    m.thread->prev_day_fetches().set_source(
        [&fetched](const QString &, int32_t) { return PrevDayFetches::Held{0, fetched.load()}; },
        [&](const QString &) {
            // waited for through a promise the GUI thread's call keeps alive: a blocking queued
            // call hands over in ways the thread checker does not see
            auto pinned = std::make_shared<std::promise<void>>();
            std::future<void> done = pinned->get_future();
            QMetaObject::invokeMethod(&m.gui, [&o, &code, pinned] {
                o.hub.pin(code, "down");
                pinned->set_value();
            });
            done.wait();
            fetched = true;
            return 0;
        });
    JIANKONG_DATA row = monitor_row(code, "买入", QStringLiteral("大于:%1").arg(double(q.pre_close) / PRICE_SCALE, 0, 'f', 2));
    row.latest = "1.00";  // shown before: the first cycle evaluates
    m.model.add(row);
    m.thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(m.dapan.size() >= 3, 20000);
    QVERIFY(fetched);
    QVERIFY(m.lines.isEmpty());
    QVERIFY(m.checked.isEmpty());
    QCOMPARE(o.tdx.orders().size(), 0);
    QVERIFY(o.hub.pin(code, "off"));
}

void TstMonitorThread::failed_batch_empties_quotes()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    Monitor m;
    const QList<NEW_DATA> &dapan = m.dapan;
    m.thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(!dapan.isEmpty() && dapan.last().date > 0, 20000);
    QVERIFY(hub.hub().command("short on"));
    QTRY_VERIFY_WITH_TIMEOUT(dapan.last().date == 0, 20000);
    NEW_DATA held;
    QVERIFY(!find_new_data(999999, &held));
    QVERIFY(hub.hub().command("short off"));
    QTRY_VERIFY_WITH_TIMEOUT(dapan.last().date > 0, 20000);
}

void TstMonitorThread::order_prices_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("sealed");  // the level's price is 0
    QTest::addColumn<float>("price");
    QTest::newRow("buy level 0 is the fifth ask") << true << 0 << false << 10.55f;
    QTest::newRow("buy level 1 is the first ask") << true << 1 << false << 10.51f;
    QTest::newRow("sell level 0 is the fifth bid") << false << 0 << false << 10.46f;
    QTest::newRow("sell level 4 is the fourth bid") << false << 4 << false << 10.47f;
    QTest::newRow("sealed limit-up buys at the limit") << true << 0 << true << 11.0f;
    QTest::newRow("sealed limit-down sells at the limit") << false << 2 << true << 9.0f;
    QTest::newRow("level outside 0..4 has no price") << true << 5 << false << 0.0f;
}

void TstMonitorThread::order_prices()
{
    QFETCH(bool, buy);
    QFETCH(int, level);
    QFETCH(bool, sealed);
    QFETCH(float, price);
    NEW_DATA q{};
    for (int k = 0; k < 5; ++k) {
        q.ask[k] = sealed ? 0 : 105100 + 100 * k;
        q.bid[k] = sealed ? 0 : 105000 - 100 * k;
    }
    q.limit_up = 110000;
    q.limit_down = 90000;
    QCOMPARE(order_price(q, buy, level), price);
    QCOMPARE(order_price_text("510050", 1.023f), QString("1.023"));
    QCOMPARE(order_price_text("600000", 9.8f), QString("9.80"));
}

void TstMonitorThread::unorderable_prices_data()
{
    // the first ask of a buy at level 1; limits 0 are unknown
    QTest::addColumn<QString>("code");
    QTest::addColumn<uint>("ask");
    QTest::addColumn<uint>("limit_up");
    QTest::addColumn<uint>("limit_down");
    QTest::addColumn<float>("price");  // 0: no order
    QTest::newRow("0.0001 types as 0.00") << "600000" << 1u << 0u << 0u << 0.0f;
    QTest::newRow("0.0049 types as 0.00") << "600000" << 49u << 0u << 0u << 0.0f;
    QTest::newRow("0.0001 types as 0.000 for a fund") << "510050" << 1u << 0u << 0u << 0.0f;
    QTest::newRow("0.004 types as 0.004 for a fund") << "510050" << 40u << 0u << 0u << 0.004f;
    QTest::newRow("0.01 for a stock") << "600000" << 100u << 0u << 0u << 0.01f;
    QTest::newRow("at the reader's bound") << "600000" << 1000000000u << 0u << 0u << 100000.0f;
    QTest::newRow("above the reader's bound") << "600000" << 1000000100u << 0u << 0u << 0.0f;
    QTest::newRow("above limit-up") << "600000" << 110100u << 110000u << 90000u << 0.0f;
    QTest::newRow("below limit-down") << "600000" << 89900u << 110000u << 90000u << 0.0f;
    QTest::newRow("at limit-up") << "600000" << 110000u << 110000u << 90000u << 11.0f;
    QTest::newRow("at limit-down") << "600000" << 90000u << 110000u << 90000u << 9.0f;
    QTest::newRow("limit-down unknown: no limits") << "600000" << 120000u << 110000u << 0u << 12.0f;
}

void TstMonitorThread::unorderable_prices()
{
    QFETCH(QString, code);
    QFETCH(uint, ask);
    QFETCH(uint, limit_up);
    QFETCH(uint, limit_down);
    QFETCH(float, price);
    NEW_DATA q{};
    set_fixed_bytes(q.code, code.toLatin1());
    q.ask[0] = ask;
    q.limit_up = limit_up;
    q.limit_down = limit_down;
    QCOMPARE(order_price(q, true, 1), price);
}

QTEST_MAIN(TstMonitorThread)
#include "tst_monitor_thread.moc"
