// Buying and selling through the simulated terminals: the exact messages, the misbehaving
// terminal, the Wenhua retry, other programs' pop-ups, and two threads ordering at once.
#include "bh_fixture.h"
#include "order_reading.h"
#include "sim_tdx.h"
#include "sim_wenhua.h"

#include <QMap>
#include <QRegularExpression>

#include <cstring>
#include <memory>
#include <thread>

using namespace winsim;

Q_DECLARE_METATYPE(TdxConfig)
Q_DECLARE_METATYPE(WenhuaConfig)

namespace {

int order(bool buy, HWND terminal, const QByteArray &title, const char *code = "600000", const char *price = "10.52",
          const char *amount = "500")
{
    return buy ? Buy_Operation(terminal, code, price, amount, title.constData())
               : Sell_Operation(terminal, code, price, amount, title.constData());
}

QStringList tdx_sequence(const QString &p, const QString &code_box_lines)
{
    QStringList s;
    s << p + ".price SETTEXT ";
    if (code_box_lines.isEmpty()) {
        s << p + ".code FOREGROUND";
        for (int i = 0; i < 8; ++i)
            s << p + ".code CHAR #8";
        for (QChar c : QString("600000"))
            s << QString("%1.code CHAR '%2'").arg(p, c);
    } else {
        s << code_box_lines;
    }
    // one press: the confirmation that answered it makes a second one needless
    s << p + ".price SETTEXT 10.52" << p + ".amount SETTEXT 500" << p + ".order FOREGROUND" << p + ".order CLICK"
      << p + ".confirm.ok LDOWN" << p + ".confirm.ok LUP" << "notice CLOSE";
    return s;
}

QString notice_of(int (*get)(char *, int))
{
    char buffer[256];
    const int n = get(buffer, sizeof buffer);
    return n == int(std::strlen(buffer)) ? from_gbk(buffer) : QStringLiteral("<length %1 is wrong>").arg(n);
}

// The notice that answered this thread's last order, decoded.
QString last_notice() { return notice_of(Get_LastNotice); }
// What this thread's last call told of earlier orders: "<code> <买入|卖出> <price> <amount> <verdict>[ ?]:<words>"
// a line each, " ?" when the words may be a later order's; ":<words>" for none.
QString told_line(const EarlierWord &w)
{
    const QString head = w.order == 0 ? QString()
                                      : QStringLiteral("%1 %2 %3 %4 %5%6")
                                            .arg(QString::fromLatin1(w.code), w.side ? QStringLiteral("卖出") : QStringLiteral("买入"),
                                                 QString::fromLatin1(w.price), QString::fromLatin1(w.amount))
                                            .arg(w.verdict)
                                            .arg(w.other ? QStringLiteral(" ?") : QString());
    return head + ':' + from_gbk(w.words);
}
QString earlier_notice()
{
    EarlierWord words[16];
    QStringList lines;
    for (int i = 0, n = Get_EarlierWords(words, 16); i < n; ++i)
        lines << told_line(words[i]);
    return lines.join('\n');
}

bool pressed(const QStringList &messages, const QString &button, const QString &how)
{
    return messages.contains(button + " " + how);
}

// A dialog of the terminal that ignores the close message, with its words and buttons; clicking
// a button closes it and is counted under the button's caption.
HWND deaf_dialog(DWORD pid, const QString &caption, const QString &words, const QStringList &buttons,
                 QMap<QString, int> *clicks)
{
    HWND dlg = sim_window(pid, nullptr, "#32770", caption, "deaf", [](HWND h, UINT msg, WPARAM w, LPARAM l) {
        return msg == WM_CLOSE ? LRESULT(0) : DefWindowProcA(h, msg, w, l);
    });
    sim_window(pid, dlg, "Static", words, "deaf.text");
    for (const QString &b : buttons)
        sim_button(pid, dlg, b, "deaf." + b, [dlg, b, clicks] {
            ++(*clicks)[b];
            desktop().destroy_window(dlg);
        });
    return dlg;
}

} // namespace

class TstOrderEntry : public BrokerhandTest {
    Q_OBJECT
private slots:
    void tdx_order_data();
    void tdx_order();
    void tdx_misbehaving_data();
    void tdx_misbehaving();
    void tdx_other_programs_popups_untouched();
    void late_answer_is_the_earlier_orders_data();
    void late_answer_is_the_earlier_orders();
    void unanswered_terminal_takes_the_next_order_at_once();
    void terminal_asks_again();
    void silent_terminal_learnt_at_the_write_off();
    void late_answer_told_by_a_table_read();
    void pop_up_that_will_not_go_holds_the_order();
    void confirmation_that_will_not_go_is_told_once_gone();
    void system_question_after_the_click();
    void answer_words_in_a_text_box_data();
    void answer_words_in_a_text_box();
    void wenhua_locked_client_is_busy();
    void answer_shown_while_typing_is_no_answer();
    void confirmation_clicked_once();
    void late_refusal_read_between_orders();
    void late_confirmation_cancelled_between_orders();
    void late_answers_between_orders_data();
    void late_answers_between_orders();
    void wenhua_order_data();
    void wenhua_order();
    void wenhua_misbehaving_data();
    void wenhua_misbehaving();
    void null_arguments();
    void notice_cut_at_a_character();
    void two_threads_never_interleave_data();
    void two_threads_never_interleave();
};

void TstOrderEntry::tdx_order_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<bool>("code_box");
    QTest::newRow("buy") << true << true;
    QTest::newRow("sell") << false << true;
    QTest::newRow("buy, code through box 1") << true << false;
}

void TstOrderEntry::tdx_order()
{
    QFETCH(bool, buy);
    QFETCH(bool, code_box);
    TdxConfig cfg;
    cfg.code_box = code_box;
    SimTdx tdx(cfg);
    const QString p = buy ? "buy" : "sell";
    QCOMPARE(order(buy, tdx.main(), tdx.title()), 0);
    QCOMPARE(tdx.messages(), tdx_sequence(p, code_box ? QString() : p + ".box1 SETTEXT 600000"));
    QCOMPARE(tdx.orders().size(), 1);
    QCOMPARE(tdx.orders()[0].side, p);
    QCOMPARE(tdx.orders()[0].code, QString("600000"));
    QCOMPARE(tdx.orders()[0].price, QString("10.52"));
    QCOMPARE(tdx.orders()[0].amount, QString("500"));
    QCOMPARE(last_notice(), QStringLiteral("委托已提交，合同号 1"));
    // The notice is closed and nothing of the terminal's is left open.
    QCOMPARE(FindWinByTitle("#32770", to_gbk("提示").constData()), nullptr);
    QVERIFY(desktop().now_us() > 30000);   // the terminal's own price came after 30 ms, virtually
}

void TstOrderEntry::tdx_misbehaving_data()
{
    QTest::addColumn<TdxConfig>("config");
    QTest::addColumn<bool>("buy");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("order_pressed");
    QTest::addColumn<int>("orders");
    QTest::addColumn<QString>("notice");   // what Get_LastNotice gives after the order (a pattern)

    TdxConfig c;
    c.late_price = true;
    const QString taken = QStringLiteral("委托已提交，合同号 1");
    QTest::newRow("late own price is typed over again") << c << true << 0 << true << 1 << taken;
    c = TdxConfig();
    c.price_delay_ms = 5000;
    QTest::newRow("price never filled in time") << c << false << 0 << true << 1 << taken;
    c = TdxConfig();
    c.sticky_price = true;
    QTest::newRow("price box never shows ours (buy)") << c << true << -1 << false << 0 << QString();
    QTest::newRow("price box never shows ours (sell)") << c << false << -1 << false << 0 << QString();
    c = TdxConfig();
    c.code_shown = "600001";
    QTest::newRow("code box shows another code") << c << true << -1 << false << 0 << QString();
    c = TdxConfig();
    c.edit_boxes = 4;
    QTest::newRow("amount box missing") << c << true << -1 << false << 0 << QString();
    c.edit_boxes = 1;
    QTest::newRow("only box 1") << c << false << -1 << false << 0 << QString();
    c.edit_boxes = 0;
    QTest::newRow("no edit box") << c << true << -1 << false << 0 << QString();
    // once the order button was pressed, only the terminal's word tells whether an order is live
    c = TdxConfig();
    c.no_confirm = true;
    // pressed, and no confirmation within the wait
    QTest::newRow("no confirmation (buy)") << c << true << int(BH_NO_CONFIRMATION) << true << 0 << QString();
    QTest::newRow("no confirmation (sell)") << c << false << int(BH_NO_CONFIRMATION) << true << 0 << QString();
    c = TdxConfig();
    c.order_without_confirmation = true;
    // the terminal asks before it sends: an acceptance with no confirmation may be another
    // order's, and one that did not ask may have sent this one
    QTest::newRow("ordering without asking, with its notice") << c << true << int(BH_NOT_CONFIRMED) << true << 1
                                                              << taken;
    c = TdxConfig();
    c.refuse = true;
    QTest::newRow("refused with a notice") << c << true << int(BH_REFUSED) << true << 0 << QStringLiteral("委托失败");
    c = TdxConfig();
    c.refuse_confirmed = true;
    c.notice_text = QStringLiteral("委托失败：可用资金不足");
    QTest::newRow("confirmed, then refused") << c << false << int(BH_REFUSED) << true << 0 << c.notice_text;
    // a notice that says both cannot be taken at either word
    c.notice_text = QStringLiteral("委托已提交，申报失败");
    QTest::newRow("accepted and refusal words") << c << true << int(BH_NOT_CONFIRMED) << true << 0 << c.notice_text;
    c = TdxConfig();
    c.notice_text = QStringLiteral("委托已提交，合同号 1。委托成功不能代表成交，请勿重复下单");
    QTest::newRow("accepted, with a caution") << c << false << 0 << true << 1 << c.notice_text;
    c = TdxConfig();
    c.notice_text = QStringLiteral("系统繁忙，请稍后查询委托");
    QTest::newRow("notice not understood") << c << true << int(BH_NOT_CONFIRMED) << true << 1 << c.notice_text;
    // a confirmation showing another order is cancelled, and what it showed is told
    c = TdxConfig();
    c.confirm_shows_amount = "5000";
    const QString other_buy = QStringLiteral("买入交易确认 .*委托数量： ?5000股 与委托不符,已取消");
    const QString other_sell = QStringLiteral("卖出交易确认 .*委托数量： ?5000股 与委托不符,已取消");
    const int cancelled = BH_CANCELLED;
    QTest::newRow("confirmation shows another amount") << c << true << cancelled << true << 0 << other_buy;
    c.confirm_layout = CONFIRM_LABEL_APART;
    QTest::newRow("another amount, label and value apart") << c << true << cancelled << true << 0 << other_buy;
    c.confirm_layout = CONFIRM_HEADER;
    QTest::newRow("another amount, under a header naming the labels") << c << false << cancelled << true << 0
                                                                       << other_sell;
    c.confirm_layout = CONFIRM_HEADER_APART;
    QTest::newRow("another amount, header and apart") << c << true << cancelled << true << 0 << other_buy;
    c.confirm_layout = CONFIRM_ONE_LINE;
    QTest::newRow("another amount in a sentence") << c << false << cancelled << true << 0
                                                  << QStringLiteral("卖出交易确认 确认卖出 600000 5000股？ 与委托不符,已取消");
    c = TdxConfig();
    c.confirm_layout = CONFIRM_HEADER_APART;
    QTest::newRow("the order, header and apart") << c << true << 0 << true << 1 << taken;
    c = TdxConfig();
    c.confirm_shows_price = "10.520";
    QTest::newRow("confirmation writes the price with more decimals") << c << false << 0 << true << 1 << taken;
    // a confirmation that shows no field of the order is confirmed, but proves nothing
    const QString unread = QRegularExpression::escape(taken) + QStringLiteral(" / .*确认.* \\(未能读出完整委托\\)");
    c = TdxConfig();
    c.confirm_shows_order = false;
    QTest::newRow("confirmation not showing the order") << c << true << int(BH_NOT_CONFIRMED) << true << 1 << unread;
    c.confirm_shows_order = true;
    c.confirm_layout = CONFIRM_ONE_LINE;
    // a sentence without the price: confirmed, never placed
    QTest::newRow("confirmation in one sentence") << c << false << int(BH_NOT_CONFIRMED) << true << 1 << unread;
    c.confirm_layout = CONFIRM_READONLY_EDITS;
    QTest::newRow("fields in read-only edits") << c << true << 0 << true << 1 << taken;
    c.confirm_shows_amount = "5000";
    QTest::newRow("another amount in a read-only edit")
        << c << true << cancelled << true << 0 << QStringLiteral("买入交易确认 .*委托数量：.*与委托不符,已取消");
    c = TdxConfig();
    c.confirm_layout = CONFIRM_MORE_FIELDS;
    QTest::newRow("other fields first, the amount with a separator") << c << false << 0 << true << 1 << taken;
    c = TdxConfig();
    c.confirm_layout = CONFIRM_LIST_VIEW;
    QTest::newRow("the order in a list view") << c << true << 0 << true << 1 << taken;
    // labelled fields in one sentence, the amount with a separator and a question after it
    c = TdxConfig();
    c.confirm_layout = CONFIRM_LABELLED_SENTENCE;
    c.confirm_shows_amount = "1500";
    QTest::newRow("another amount in a labelled sentence")
        << c << true << cancelled << true << 0 << QStringLiteral("买入交易确认 .*委托数量：1,500股.* 与委托不符,已取消");
    c.confirm_shows_amount.clear();
    QTest::newRow("the order in a labelled sentence") << c << false << 0 << true << 1 << taken;
    c = TdxConfig();
    c.confirm_layout = CONFIRM_LIST_VIEW;
    c.confirm_shows_amount = "5000";
    QTest::newRow("another amount in a list view")
        << c << false << cancelled << true << 0 << QStringLiteral("卖出交易确认 .*委托数量：5000 与委托不符,已取消");
    c = TdxConfig();
    c.confirm_button = "卖出确认";
    QTest::newRow("confirmation with its own caption") << c << false << 0 << true << 1 << taken;
    // its button laid out a few ms after it shows: tried four times, 2 ms before each
    c.confirm_button_ms = 7;
    QTest::newRow("confirmation whose own button comes 7 ms late") << c << false << 0 << true << 1 << taken;
    c.confirm_button = QString();
    // never left standing for the user's Enter: cancelled, nothing sent, and told
    QTest::newRow("confirmation without a known button (sell)") << c << false << cancelled << true << 0
                                                                << QStringLiteral("卖出交易确认 .*已取消");
    QTest::newRow("confirmation without a known button (buy)") << c << true << cancelled << true << 0
                                                               << QStringLiteral("买入交易确认 .*已取消");
    c = TdxConfig();
    c.reminder = QStringLiteral("该证券为风险警示证券，请注意投资风险");
    QTest::newRow("a reminder during entry") << c << true << 0 << true << 1 << taken;
    c = TdxConfig();
    c.order_without_confirmation = true;
    c.keep_boxes = true;
    c.notice_modal = false;
    QTest::newRow("ordering without asking, boxes kept") << c << true << int(BH_NOT_CONFIRMED) << true << 1
                                                         << taken;
    // one call, one press: a terminal answers every press it gets
    c = TdxConfig();
    c.order_without_confirmation = true;
    c.keep_boxes = true;
    c.queue_presses = true;
    c.answer_delay_ms = 150;
    QTest::newRow("ordering without asking, slowly, boxes kept") << c << false << int(BH_NOT_CONFIRMED) << true << 1
                                                                 << taken;
    c = TdxConfig();
    c.notice_after_confirm = false;
    QTest::newRow("no notice after confirming") << c << true << int(BH_NOT_CONFIRMED) << true << 1 << QString();
    c = TdxConfig();
    c.sell_panel = false;
    QTest::newRow("no sell panel") << c << false << -1 << false << 0 << QString();
    // only words about an order decide it; other pop-ups are told and decide nothing
    const QString reminder = QStringLiteral("请注意：该证券为风险警示证券");
    const QString reconnect = QStringLiteral("连接行情主站失败，正在重连");
    c = TdxConfig();
    c.order_without_confirmation = true;
    c.aside = reminder;
    c.notice_delay_ms = 60;
    QTest::newRow("a reminder, then its notice") << c << true << int(BH_NOT_CONFIRMED) << true << 1
                                                 << taken + " / " + reminder;
    c = TdxConfig();
    c.aside = reconnect;
    c.answer_delay_ms = 50;
    QTest::newRow("a failure not about the order before the confirmation") << c << false << 0 << true << 1 << taken;
    c = TdxConfig();
    c.aside = reconnect;
    c.aside_ms = 400;
    c.notice_delay_ms = 1500;
    QTest::newRow("a failure not about the order before its notice") << c << true << 0 << true << 1 << taken;
    c.notice_after_confirm = false;
    QTest::newRow("a failure not about the order, and no notice") << c << true << int(BH_NOT_CONFIRMED) << true << 1
                                                                   << QString();
    c = TdxConfig();
    c.refuse = true;
    c.answer_delay_ms = 100;
    c.aside = reminder;
    QTest::newRow("a reminder, then the refusal") << c << false << int(BH_REFUSED) << true << 0
                                                  << QStringLiteral("委托失败 / ") + reminder;
    // the terminals' own wordings: taken, refused, outcome unknown, other business
    const struct {
        const char *row;
        bool refuse;
        const char *text;
        int result;
        int orders;
    } words[] = {
        {"taken: 委托成功,合同号", false, "委托成功,合同号 1", 0, 1},
        {"taken: 委托已成功提交", false, "委托已成功提交，合同号 1", 0, 1},
        {"taken: 下单成功", false, "下单成功", 0, 1},
        {"refused: 证券代码不存在", true, "证券代码不存在", int(BH_REFUSED), 0},
        {"refused: 超出涨跌幅限制", true, "超出涨跌幅限制", int(BH_REFUSED), 0},
        {"unknown: 系统繁忙", false, "系统繁忙，请稍后查询委托", int(BH_NOT_CONFIRMED), 1},
        {"unknown: 等待应答超时", false, "委托已提交，等待应答超时，请到当日委托中查询委托结果。", int(BH_NOT_CONFIRMED), 1},
        {"earlier:other business: 新股申购", false, "新股申购委托已提交，共申购3只新股", int(BH_NOT_CONFIRMED), 1},
        {"taken, with advice", false, "委托已提交，请到当日委托中查询成交", 0, 1},
        {"taken: 已受理", false, "委托已受理", 0, 1},
        {"refused: voided", true, "委托已作废，委托编号 1", int(BH_REFUSED), 0},
        {"refused: announcement", true, "该股票因重大事项公告停牌", int(BH_REFUSED), 0},
        // about another security, or other business: told as no order's words
        {"earlier:other business: 条件单", false, "条件单提醒：条件单已触发，买入 000001 100股，委托已提交",
         int(BH_NOT_CONFIRMED), 1},
        {"earlier:other business: 批量下单", false, "委托失败 3 笔，已提交 12 笔（批量下单）", int(BH_NOT_CONFIRMED), 1},
        // a code an order sentence is about; a number whose role is not known is none
        {"earlier:other security", false, "000001 委托已提交，合同号 7", int(BH_NOT_CONFIRMED), 1},
        {"a number beside the words", false, "委托已提交，合同号 000001", 0, 1},
        {"earlier:other security with its exchange", false, "000001.SZ 委托已提交", int(BH_NOT_CONFIRMED), 1},
        {"words no table knows", false, "柜台返回代码E1027", int(BH_NOT_CONFIRMED), 1},
    };
    for (const auto &w : words) {
        c = TdxConfig();
        c.refuse_confirmed = w.refuse;
        c.notice_text = QString::fromUtf8(w.text);
        const QString row = QString::fromUtf8(w.row);
        const bool earlier = row.startsWith(QLatin1String("earlier:"));
        QTest::newRow(qPrintable(earlier ? row.mid(8) : row))
            << c << true << w.result << true << w.orders
            << (earlier ? QStringLiteral("earlier::") : QString()) + QRegularExpression::escape(c.notice_text);
    }
    // a question about the order before its confirmation is answered no: nothing is sent
    c = TdxConfig();
    c.question = QStringLiteral("委托价格偏离市价超过5%，是否继续委托？");
    QTest::newRow("a question about the order") << c << false << int(BH_DECLINED) << true << 0
                                                << QRegularExpression::escape(c.question);
    // ... on a terminal not known to ask it may have sent the order
    QTest::newRow("a question about the order, asking not known") << c << false << int(BH_NOT_CONFIRMED) << true << 0
                                                                 << QRegularExpression::escape(c.question) + " \\(已答否\\)";
    // one about something else is answered no and told; this terminal then drops the press
    c.question = QStringLiteral("检测到新版本，是否立即升级？");
    QTest::newRow("a question about something else") << c << false << int(BH_NO_CONFIRMATION) << true << 0
                                                     << QRegularExpression::escape(c.question) + " \\(已答否\\)";
}

void TstOrderEntry::tdx_misbehaving()
{
    QFETCH(TdxConfig, config);
    QFETCH(bool, buy);
    QFETCH(int, result);
    QFETCH(bool, order_pressed);
    QFETCH(int, orders);
    QFETCH(QString, notice);
    SimTdx tdx(config);
    const QString p = buy ? "buy" : "sell";
    int before = 0;
    if (result == BH_DECLINED) {
        // a decline sends nothing only on a terminal known to ask: one order of ours confirmed first
        tdx.set_config(TdxConfig());
        QCOMPARE(order(buy, tdx.main(), tdx.title()), 0);
        before = tdx.orders().size();
        tdx.set_config(config);
    }
    QCOMPARE(order(buy, tdx.main(), tdx.title()), result);
    desktop().sleep_ms(10000);   // whatever the terminal still does with what it got
    const QStringList msgs = tdx.messages();
    QCOMPARE(pressed(msgs, p + ".order", "CLICK"), order_pressed);
    QCOMPARE(tdx.orders().size() - before, orders);
    // "earlier:" for words told as no order's
    const bool earlier = notice.startsWith(QLatin1String("earlier:"));
    const QString said = earlier ? earlier_notice() : last_notice();
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(earlier ? notice.mid(8) : notice)).match(said).hasMatch(),
             qPrintable(said));
    // a confirmation showing another order is cancelled, never confirmed
    const bool shows_other = !config.confirm_shows_amount.isEmpty();
    // and one that cannot be confirmed is never left standing
    QCOMPARE(pressed(msgs, p + ".confirm.cancel", "LUP"), shows_other || config.confirm_button.isEmpty());
    if (shows_other)
        QVERIFY(!pressed(msgs, p + ".confirm.ok", "LUP"));
    QCOMPARE(FindWinByTitle("#32770", to_gbk("提示").constData()), nullptr);   // every notice read is closed
    if (!config.question.isEmpty())
        QCOMPARE(pressed(msgs, "question.yes", "LUP"), result == 0);
    for (const SimTdx::Order &o : tdx.orders())
        QCOMPARE(o.price, QString("10.52"));   // never the terminal's own price
    if (!order_pressed && config.edit_boxes < 5)
        QVERIFY2(!msgs.join('\n').contains("SETTEXT"), "nothing is typed into an incomplete panel");
}

void TstOrderEntry::tdx_other_programs_popups_untouched()
{
    TdxConfig cfg;
    cfg.no_confirm = true;
    SimTdx tdx(cfg);
    // Another program's dialogs with the captions the closers and the confirmation look for.
    const DWORD other = desktop().create_process("other");
    HWND notice = foreign_window("#32770", "提示", "other.notice", nullptr, other);
    HWND confirm = foreign_window("#32770", "卖出交易确认", "other.confirm", nullptr, other);
    sim_button(other, confirm, "确认", "other.confirm.ok", [] {});
    // The terminal's own leftovers are closed.
    HWND stale = sim_window(tdx.pid(), nullptr, "#32770", "提示", "stale.notice");
    sim_window(tdx.pid(), stale, "Static", QStringLiteral("资金账号将于3日后到期"), "stale.text");
    QCOMPARE(order(false, tdx.main(), tdx.title()), int(BH_NO_CONFIRMATION));
    QVERIFY(!desktop().exists(stale));
    // read before it was closed: no order of this program caused it
    QCOMPARE(earlier_notice(), QStringLiteral(":资金账号将于3日后到期"));
    QVERIFY(desktop().exists(notice));
    QVERIFY(desktop().exists(confirm));
    QCOMPARE(sim_messages(other), QStringList());
}

void TstOrderEntry::late_answer_is_the_earlier_orders_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::addColumn<TdxConfig>("tdx");       // how the terminal answers the first order
    QTest::addColumn<WenhuaConfig>("wh");
    QTest::addColumn<int>("first");           // what the first order reports
    QTest::addColumn<int>("gap_ms");          // before the second order
    QTest::addColumn<QString>("earlier");     // the second order's lines of earlier orders (regular expression)
    QTest::addColumn<int>("second");          // what the second order reports
    QTest::addColumn<int>("orders");          // taken in all, the second one included

    // words between orders that do not name the order are told for it, hedged (" ?")
    const QString first = QStringLiteral("600000 买入 10.52 500 ");
    const int NC = int(BH_NOT_CONFIRMED);
    TdxConfig t;
    t.notice_delay_ms = terminal_waits::kTdxNotice + 500;
    QTest::newRow("TDX notice after the wait") << false << t << WenhuaConfig() << NC << 1500
                                               << "^" + first + "0 \\?:委托已提交，合同号 1$" << 0 << 2;
    t = TdxConfig();
    t.refuse_confirmed = true;
    t.notice_delay_ms = terminal_waits::kTdxNotice + 500;
    QTest::newRow("TDX refusal after the wait") << false << t << WenhuaConfig() << NC << 1500
                                                << "^" + first + "-8 \\?:委托失败$" << 0 << 1;
    // no confirmation in time; the one that comes later is cancelled for it, but a terminal not yet
    // known to ask may have sent the press unasked: it may be the user's of the same fields
    t = TdxConfig();
    t.answer_delay_ms = terminal_waits::kTdxConfirmation + 600;
    QTest::newRow("TDX confirmation after the wait, cancelled")
        << false << t << WenhuaConfig() << int(BH_NO_CONFIRMATION) << 1500
        << "^" + first + "-12 \\?:买入交易确认 .*$" << 0 << 1;
    t = TdxConfig();
    t.aside = QStringLiteral("请注意：该证券为风险警示证券");
    t.notice_delay_ms = terminal_waits::kTdxNotice + 500;
    QTest::newRow("TDX reminder, then its notice after the wait") << false << t << WenhuaConfig() << NC << 1500
                                                                 << first + "0 \\?:委托已提交，合同号 1$" << 0 << 2;
    // a confirmed order's late notice comes while the next order is typed or in its wait: it is
    // the first order's (hedged in that wait), and the next order's own answer decides that one
    t = TdxConfig();
    t.notice_delay_ms = terminal_waits::kTdxNotice + 200;
    QTest::newRow("TDX notice late, in the next order's wait") << false << t << WenhuaConfig() << NC << 0
                                                               << "^" + first + "0( \\?)?:委托已提交，合同号 \\d$" << 0 << 2;
    // a silent terminal: the next order's own confirmation ends the first one's claim
    t = TdxConfig();
    t.no_confirm = true;
    QTest::newRow("TDX silent, then an order at once") << false << t << WenhuaConfig() << int(BH_NO_CONFIRMATION) << 0
                                                       << QStringLiteral("^$") << 0 << 1;
    // a Wenhua order is settled at the end of its watch: what comes later is no order's
    WenhuaConfig w;
    w.answer_delay_ms = terminal_waits::kWenhuaAnswer + 1000;
    QTest::newRow("Wenhua confirmation after the wait, cancelled") << true << TdxConfig() << w << NC << 1500
                                                                   << "^:操作确认 .*$" << 0 << 1;
    w = WenhuaConfig();
    w.warning_after_confirm_ms = terminal_waits::kWenhuaWatch + 1000;
    QTest::newRow("Wenhua warning after the watch") << true << TdxConfig() << w << 0 << 1500 << "^:可用资金不足$" << 0
                                                    << 1;
}

// The first order's answer comes after the driver stopped waiting. The second order goes at
// once, never takes that answer for its own, and reports it for the first order, naming it;
// an answer that comes after the second press could be either's and settles neither.
void TstOrderEntry::late_answer_is_the_earlier_orders()
{
    QFETCH(bool, wenhua);
    QFETCH(TdxConfig, tdx);
    QFETCH(WenhuaConfig, wh);
    QFETCH(int, first);
    QFETCH(int, gap_ms);
    QFETCH(QString, earlier);
    QFETCH(int, second);
    QFETCH(int, orders);
    std::unique_ptr<SimTdx> t(wenhua ? nullptr : new SimTdx(tdx));
    std::unique_ptr<SimWenhua> w(wenhua ? new SimWenhua(wh) : nullptr);
    const HWND terminal = wenhua ? w->main() : t->main();
    const QByteArray title = wenhua ? SimWenhua::title() : t->title();
    QCOMPARE(order(true, terminal, title), first);
    if (wenhua)
        w->set_config(WenhuaConfig());
    else
        t->set_config(TdxConfig());
    desktop().sleep_ms(gap_ms);
    const qint64 start = desktop().now_us();
    QCOMPARE(order(false, terminal, title, "000001", "9.80", "300"), second);
    // within its own waits: nothing waits on the earlier order's answer
    QVERIFY(desktop().now_us() - start < 1000 * (wenhua ? 13000 : 7000));
    QVERIFY2(QRegularExpression(earlier).match(earlier_notice()).hasMatch(), qPrintable(earlier_notice()));
    if (!wenhua)
        QVERIFY2(last_notice().startsWith(QStringLiteral("委托已提交，合同号 ")), qPrintable(last_notice()));
    desktop().sleep_ms(10000);
    const int taken = wenhua ? w->orders().size() : t->orders().size();
    QCOMPARE(taken, orders);
    const QString last_code = wenhua ? (orders ? w->orders().last().code : QString("000001"))
                                     : (orders ? t->orders().last().code : QString("000001"));
    QCOMPARE(last_code, QStringLiteral("000001"));
}

// The user ticks the terminal's confirmation again after it sent an order of ours unasked: the next
// order's own confirmation, first in its step, says it asks again; it is confirmed, not cancelled.
void TstOrderEntry::terminal_asks_again()
{
    TdxConfig c;
    c.order_without_confirmation = true;
    SimTdx tdx(c);
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_NOT_CONFIRMED));
    tdx.set_config(TdxConfig());
    for (const char *code : {"600036", "000001"}) {
        QCOMPARE(order(false, tdx.main(), tdx.title(), code), 0);
        QCOMPARE(earlier_notice(), QString());
    }
    QCOMPARE(tdx.orders().size(), 3);
}

// No hold: on a terminal that never answers, stop-losses that hold in one second are all pressed
// at once, one after the other, and none of them went out; once it answers, an order is placed.
void TstOrderEntry::unanswered_terminal_takes_the_next_order_at_once()
{
    TdxConfig c;
    c.no_confirm = true;
    SimTdx tdx(c);
    const qint64 start = desktop().now_us();
    for (const char *code : {"600000", "600036", "000001"})
        QCOMPARE(order(false, tdx.main(), tdx.title(), code), int(BH_NO_CONFIRMATION));
    QVERIFY(desktop().now_us() - start < 3 * 1000 * (terminal_waits::kTdxConfirmation + 500));
    QCOMPARE(tdx.messages().count("sell.order CLICK"), 3);
    tdx.set_config(TdxConfig());
    QCOMPARE(order(false, tdx.main(), tdx.title(), "000001"), 0);
    QCOMPARE(earlier_notice(), QString());
    QCOMPARE(tdx.orders().size(), 1);
}

// A terminal gone silent on acceptances (its trader ticked 不再提示): once a confirmed order of ours
// went unanswered to its write-off, the next confirmed one owes no answer, and the refusal of the
// order after it is that order's own, not "perhaps" the silent one's.
void TstOrderEntry::silent_terminal_learnt_at_the_write_off()
{
    TdxConfig c;
    c.notice_after_confirm = false;
    SimTdx tdx(c);
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_NOT_CONFIRMED));
    desktop().sleep_ms(10 * 60 * 1000 + 1000);
    QCOMPARE(order(true, tdx.main(), tdx.title(), "600036"), int(BH_NOT_CONFIRMED));
    QVERIFY(earlier_notice().contains(QStringLiteral("-15:10分钟内未见答复")));
    c.refuse_confirmed = true;
    c.notice_after_confirm = true;
    tdx.set_config(c);
    QCOMPARE(order(true, tdx.main(), tdx.title(), "000001"), int(BH_REFUSED));
    QCOMPARE(earlier_notice(), QString());
    // once it tells an acceptance again, a silent order owes its answer again: the next refusal may be its
    tdx.set_config(TdxConfig());
    QCOMPARE(order(true, tdx.main(), tdx.title(), "600036"), 0);
    c.refuse_confirmed = false;
    c.notice_after_confirm = false;
    tdx.set_config(c);
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_NOT_CONFIRMED));
    c.refuse_confirmed = true;
    c.notice_after_confirm = true;
    tdx.set_config(c);
    QCOMPARE(order(true, tdx.main(), tdx.title(), "000001"), int(BH_NOT_CONFIRMED));
}

// Reading a table closes the terminal's pop-ups; an earlier order's late answer among them is
// told by that call, for that order.
void TstOrderEntry::late_answer_told_by_a_table_read()
{
    TdxConfig c;
    c.notice_delay_ms = terminal_waits::kTdxNotice + 500;
    SimTdx tdx(c);
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_NOT_CONFIRMED));
    desktop().sleep_ms(1000);
    auto record = std::make_unique<TableRecord>();
    std::memset(record.get(), 0, sizeof(TableRecord));
    Get_ChiCangInfo(record.get(), tdx.title().constData());
    QCOMPARE(FindWinByTitle("#32770", to_gbk("提示").constData()), nullptr);
    QCOMPARE(earlier_notice(), QStringLiteral("600000 买入 10.52 500 0 ?:委托已提交，合同号 1"));
    tdx.set_config(TdxConfig());
    QCOMPARE(order(false, tdx.main(), tdx.title(), "000001"), 0);
    QCOMPARE(earlier_notice(), QString());
    QCOMPARE(last_notice(), QStringLiteral("委托已提交，合同号 2"));
}

// A pop-up of the terminal that will not go holds the order back with nothing typed; its words
// are told once; the order goes once it went.
void TstOrderEntry::pop_up_that_will_not_go_holds_the_order()
{
    SimTdx tdx;
    HWND stuck = sim_window(tdx.pid(), nullptr, "#32770", QStringLiteral("提示"), "stuck",
                            [](HWND h, UINT msg, WPARAM w, LPARAM l) {
                                return msg == WM_CLOSE ? LRESULT(0) : DefWindowProcA(h, msg, w, l);
                            });
    sim_window(tdx.pid(), stuck, "Static", QStringLiteral("委托已提交，合同号 9"), "stuck.text");
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_TERMINAL_BUSY));
    QCOMPARE(earlier_notice(), QStringLiteral(":委托已提交，合同号 9"));
    QVERIFY(!tdx.messages().join('\n').contains("SETTEXT"));
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_TERMINAL_BUSY));
    QCOMPARE(earlier_notice(), QString());
    desktop().destroy_window(stuck);
    QCOMPARE(order(true, tdx.main(), tdx.title()), 0);
    QCOMPARE(tdx.orders().size(), 1);
}

// A confirmation of none of ours that will not be cancelled holds the order back and is not told
// as cancelled while it stands; a later call's cancel takes it away and tells it.
void TstOrderEntry::confirmation_that_will_not_go_is_told_once_gone()
{
    SimTdx tdx;
    bool deaf = true;
    HWND shown = sim_window(tdx.pid(), nullptr, "#32770", QStringLiteral("买入交易确认"), "hand",
                            [](HWND h, UINT msg, WPARAM w, LPARAM l) {
                                return msg == WM_CLOSE ? LRESULT(0) : DefWindowProcA(h, msg, w, l);
                            });
    sim_window(tdx.pid(), shown, "Static", QStringLiteral("证券代码：300059"), "hand.text");
    sim_button(tdx.pid(), shown, QStringLiteral("取消"), "hand.cancel", [&deaf, shown] {
        if (!deaf)
            desktop().destroy_window(shown);
    });
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_TERMINAL_BUSY));
    QCOMPARE(earlier_notice(), QString());
    deaf = false;
    QCOMPARE(order(true, tdx.main(), tdx.title()), 0);
    QCOMPARE(earlier_notice(), QStringLiteral(":买入交易确认 证券代码：300059 已取消,未下单"));
    QCOMPARE(tdx.orders().size(), 1);
}

// An ordinary system message box asks about something else after the confirmation was clicked
// (是(&Y)/否(&N), deaf to the close message): answered no, told, and the order is still its own.
void TstOrderEntry::system_question_after_the_click()
{
    TdxConfig c;
    c.notice_delay_ms = 400;
    SimTdx tdx(c);
    QMap<QString, int> clicks;
    sim_after(tdx.pid(), 150, [&] {
        deaf_dialog(tdx.pid(), QStringLiteral("通达信"), QStringLiteral("检测到新版本，是否立即升级？"),
                    {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}, &clicks);
    });
    QCOMPARE(order(false, tdx.main(), tdx.title()), 0);
    QCOMPARE(clicks.value(QStringLiteral("否(&N)")), 1);
    QCOMPARE(clicks.value(QStringLiteral("是(&Y)")), 0);
    QCOMPARE(last_notice(), QStringLiteral("委托已提交，合同号 1 / 检测到新版本，是否立即升级？ (已答否)"));
}

void TstOrderEntry::answer_words_in_a_text_box_data()
{
    QTest::addColumn<QByteArray>("cls");
    QTest::newRow("read-only edit") << QByteArray("Edit");
    QTest::newRow("rich edit") << QByteArray("RichEdit20A");
}

// The terminal's answer held in a text box is read (WM_GETTEXT), not closed unread.
void TstOrderEntry::answer_words_in_a_text_box()
{
    QFETCH(QByteArray, cls);
    TdxConfig c;
    c.notice_after_confirm = false;
    SimTdx tdx(c);
    sim_after(tdx.pid(), 150, [&] {
        HWND dlg = sim_window(tdx.pid(), nullptr, "#32770", QStringLiteral("提示"), "boxed");
        sim_edit(tdx.pid(), dlg, cls.constData(), QString(), QStringLiteral("委托已提交\r\n合同号 5"), "boxed.text");
    });
    QCOMPARE(order(true, tdx.main(), tdx.title()), 0);
    QCOMPARE(last_notice(), QStringLiteral("委托已提交 合同号 5"));
}

// A Wenhua client locked by its idle prompt is typed into only once it is unlocked.
void TstOrderEntry::wenhua_locked_client_is_busy()
{
    SimWenhua wh;
    QMap<QString, int> clicks;
    HWND lock = deaf_dialog(wh.pid(), QStringLiteral("系统锁定"), QStringLiteral("系统已锁定，请输入交易密码解锁"),
                            {QStringLiteral("解锁")}, &clicks);
    sim_edit(wh.pid(), lock, "Edit", QString(), QString(), "lock.password");
    QCOMPARE(order(false, wh.main(), SimWenhua::title()), int(BH_TERMINAL_BUSY));
    QCOMPARE(earlier_notice(), QStringLiteral(":系统已锁定，请输入交易密码解锁"));
    QVERIFY(!wh.messages().join('\n').contains("wh.code SETTEXT"));
    QCOMPARE(clicks.value(QStringLiteral("解锁")), 0);
    desktop().destroy_window(lock);
    QCOMPARE(order(false, wh.main(), SimWenhua::title()), 0);
    QCOMPARE(wh.orders().size(), 1);
}

// An acceptance that opens while the order is still typed answers nothing of it: it is read and
// closed before the press and told as no order's words.
void TstOrderEntry::answer_shown_while_typing_is_no_answer()
{
    TdxConfig c;
    c.no_confirm = true;
    SimTdx tdx(c);
    sim_after(tdx.pid(), 10, [&] {
        HWND dlg = sim_window(tdx.pid(), nullptr, "#32770", QStringLiteral("提示"), "early");
        sim_window(tdx.pid(), dlg, "Static", QStringLiteral("委托已提交，合同号 3"), "early.text");
    });
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_NO_CONFIRMATION));
    QCOMPARE(earlier_notice(), QStringLiteral(":委托已提交，合同号 3"));
    QCOMPARE(last_notice(), QString());
}

// A confirmation that closes 300 ms after its click is clicked once.
void TstOrderEntry::confirmation_clicked_once()
{
    TdxConfig c;
    c.no_confirm = true;
    SimTdx tdx(c);
    int clicks = 0;
    sim_after(tdx.pid(), 60, [&] {
        HWND dlg = sim_window(tdx.pid(), nullptr, "#32770", QStringLiteral("买入交易确认"), "slow");
        for (const char *line : {"证券代码：600000", "委托价格：10.52", "委托数量：500"})
            sim_window(tdx.pid(), dlg, "Static", QString::fromUtf8(line), "slow.line");
        sim_button(tdx.pid(), dlg, QStringLiteral("确认"), "slow.ok", [&, dlg] {
            if (++clicks == 1)
                sim_after(tdx.pid(), 300, [dlg] { desktop().destroy_window(dlg); });
        });
    });
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_NOT_CONFIRMED));
    QCOMPARE(clicks, 1);
}

// Between orders the terminal's pop-ups are only read: a Wenhua refusal after the watch is told
// once, for no order (the order was settled at the end of its watch), and left standing.
void TstOrderEntry::late_refusal_read_between_orders()
{
    WenhuaConfig c;
    c.warning_after_confirm_ms = terminal_waits::kWenhuaWatch + 3000;
    c.warning_text = QStringLiteral("委托失败\r\n原因：可用资金不足");
    SimWenhua wh(c);
    QCOMPARE(order(false, wh.main(), SimWenhua::title()), 0);
    EarlierWord words[4];
    QCOMPARE(Get_LateWords(SimWenhua::title().constData(), words, 4), 0);
    desktop().sleep_ms(5000);
    QCOMPARE(Get_LateWords(SimWenhua::title().constData(), words, 4), 1);
    QCOMPARE(told_line(words[0]), QStringLiteral(":委托失败 原因：可用资金不足"));
    QCOMPARE(earlier_notice(), told_line(words[0]));
    QVERIFY(desktop().exists(FindWinByTitle("#32770", to_gbk("警告").constData())));
    QCOMPARE(Get_LateWords(SimWenhua::title().constData(), words, 4), 0);
    QCOMPARE(Get_LateWords(to_gbk(QStringLiteral("没有这个终端")).constData(), words, 4), -1);
}

// A confirmation of ours that shows after its press's wait is cancelled as soon as the driver
// sees it, between orders too, and told for its order: on a terminal known to ask, nothing went out.
void TstOrderEntry::late_confirmation_cancelled_between_orders()
{
    // the terminal showed it asks with an order of ours: its late confirmation says nothing went out
    SimTdx tdx;
    QCOMPARE(order(false, tdx.main(), tdx.title(), "000001"), 0);
    TdxConfig c;
    c.answer_delay_ms = terminal_waits::kTdxConfirmation + 600;
    tdx.set_config(c);
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_NO_CONFIRMATION));
    const int number = Get_LastOrder();
    desktop().sleep_ms(1500);
    const HWND confirmation = FindWinByTitle("#32770", to_gbk("买入交易确认").constData());
    QVERIFY(desktop().exists(confirmation));
    EarlierWord words[4];
    QCOMPARE(Get_LateWords(tdx.title().constData(), words, 4), 1);
    QCOMPARE(words[0].order, number);
    QCOMPARE(words[0].verdict, int(BH_CANCELLED));
    QCOMPARE(words[0].other, 0);
    QVERIFY(!desktop().exists(confirmation));
    QVERIFY(!pressed(tdx.messages(), "buy.confirm.ok", "LUP"));
    // told once: the next order's start finds nothing of it
    tdx.set_config(TdxConfig());
    QCOMPARE(order(false, tdx.main(), tdx.title(), "000001"), 0);
    QCOMPARE(earlier_notice(), QString());
    QCOMPARE(tdx.orders().size(), 2);
}

void TstOrderEntry::late_answers_between_orders_data()
{
    QTest::addColumn<QString>("first_says");    // the notice of the first order, %1 its press
    QTest::addColumn<QString>("second_says");
    QTest::addColumn<QString>("aside");         // a notice of no order, read before the answers
    QTest::addColumn<QString>("told");
    const QString first = "600000 买入 10.52 500 ", second = "000001 卖出 9.80 300 ";
    QTest::newRow("acceptances naming no order: hedged")
        << "委托已提交，合同号 %1" << "委托已提交，合同号 %1" << QString()
        << first + "0 \\?:委托已提交，合同号 1\n" + second + "0 \\?:委托已提交，合同号 2";
    QTest::newRow("refusals naming no order: hedged") << "委托失败" << "委托失败" << QString()
                                                      << first + "-8 \\?:委托失败\n" + second + "-8 \\?:委托失败";
    QTest::newRow("acceptances naming their orders: each its own")
        << "买入600000 委托已受理，合同号 %1" << "卖出000001 委托已受理，合同号 %1" << QString()
        << first + "0:买入600000 委托已受理，合同号 1\n" + second + "0:卖出000001 委托已受理，合同号 2";
    QTest::newRow("refusals naming their orders: each its own")
        << "证券代码：600000 买入 500股 委托失败" << "000001 卖出委托失败：可用股份不足" << QString()
        << first + "-8:证券代码：600000 买入 500股 委托失败\n" + second + "-8:000001 卖出委托失败：可用股份不足";
    QTest::newRow("a notice of the link first is no answer")
        << "委托已提交，合同号 %1" << "委托已提交，合同号 %1" << QStringLiteral("行情主站连接中断，正在重连")
        << ":行情主站连接中断，正在重连\n" + first + "0 \\?:委托已提交，合同号 1\n" + second + "0 \\?:委托已提交，合同号 2";
}

// Two confirmed orders both go unanswered in their waits; the terminal answers them later, in
// order. Words read between orders are told for the order they name; words naming none for the
// first order still waiting, hedged: a later order, or one typed by hand, may own them.
void TstOrderEntry::late_answers_between_orders()
{
    QFETCH(QString, first_says);
    QFETCH(QString, second_says);
    QFETCH(QString, aside);
    QFETCH(QString, told);
    TdxConfig c;
    SimTdx tdx(c);
    c.refuse_confirmed = first_says.contains(QStringLiteral("失败"));
    c.notice_text = first_says;
    c.notice_delay_ms = 10000;
    tdx.set_config(c);
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_NOT_CONFIRMED));
    c.refuse_confirmed = second_says.contains(QStringLiteral("失败"));
    c.notice_text = second_says;
    c.notice_delay_ms = 7000;
    c.aside = aside;
    c.aside_ms = 4500;
    tdx.set_config(c);
    QCOMPARE(order(false, tdx.main(), tdx.title(), "000001", "9.80", "300"), int(BH_NOT_CONFIRMED));
    QStringList lines;
    EarlierWord words[8];
    for (int wait : {1000, 4000, 9000}) {
        desktop().sleep_ms(wait);
        for (int i = 0, n = Get_LateWords(tdx.title().constData(), words, 8); i < n; ++i)
            lines << told_line(words[i]);
    }
    QVERIFY2(QRegularExpression("^" + told + "$").match(lines.join('\n')).hasMatch(), qPrintable(lines.join('\n')));
}

void TstOrderEntry::wenhua_order_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<bool>("start_selling");
    QTest::addColumn<QStringList>("side_clicks");
    QTest::newRow("buy") << true << false << QStringList();
    QTest::newRow("sell, switching sides") << false << false << QStringList{"wh.side LDOWN", "wh.side LUP"};
    QTest::newRow("buy, switching sides") << true << true << QStringList{"wh.side LDOWN", "wh.side LUP"};
    QTest::newRow("sell") << false << true << QStringList();
}

void TstOrderEntry::wenhua_order()
{
    QFETCH(bool, buy);
    QFETCH(bool, start_selling);
    QFETCH(QStringList, side_clicks);
    WenhuaConfig cfg;
    cfg.start_selling = start_selling;
    SimWenhua wh(cfg);
    QCOMPARE(order(buy, wh.main(), SimWenhua::title()), 0);
    QStringList expected = side_clicks;
    expected << "wh.code SETTEXT 600000" << "wh.price SETTEXT " << "wh.price SETTEXT 10.52" << "wh.amount SETTEXT 500"
             << "wh.order FOREGROUND" << "wh.order KEYDOWN #13" << "wh.confirm.ok LDOWN" << "wh.confirm.ok LUP";
    QCOMPARE(wh.messages(), expected);
    QCOMPARE(wh.orders().size(), 1);
    QCOMPARE(wh.orders()[0].side, QString(buy ? "buy" : "sell"));
    QCOMPARE(wh.orders()[0].price, QString("10.52"));
    QCOMPARE(wh.orders()[0].amount, QString("500"));
}

void TstOrderEntry::wenhua_misbehaving_data()
{
    QTest::addColumn<WenhuaConfig>("config");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("order_presses");   // Enter key-downs received by the order button
    QTest::addColumn<int>("orders");
    QTest::addColumn<QString>("notice");      // what Get_LastNotice gives after the order (a pattern)

    // a "警告" after the press refuses the order, and is never followed by a second attempt
    WenhuaConfig c;
    c.warnings = 1;
    QTest::newRow("a refusing warning after the press") << c << int(BH_REFUSED) << 1 << 0 << "可用资金不足";
    // placed only once no refusal can still come
    for (int ms : {300, 1200, 2500, 3500}) {
        c = WenhuaConfig();
        c.warning_after_confirm_ms = ms;
        c.warning_text = QStringLiteral("下单失败：可用资金不足");
        QTest::addRow("a refusal %d ms after the confirmation went", ms)
            << c << int(BH_REFUSED) << 1 << 0 << c.warning_text;
    }
    // a "警告" in the watch is never set aside: refused when its words refuse, else not confirmed
    const struct {
        const char *row;
        const char *text;
        int result;
    } after_confirm[] = {
        {"non-trading hours", "当前为非交易时间", int(BH_REFUSED)},
        {"suspended", "该股票已停牌", int(BH_REFUSED)},
        {"refused by the exchange", "[1503] 交易所拒绝：该证券停牌", int(BH_REFUSED)},
        {"outcome unknown", "委托超时，请查询委托确认是否成功，勿重复下单", int(BH_NOT_CONFIRMED)},
        {"words no table knows", "柜台返回代码E1027", int(BH_NOT_CONFIRMED)},
    };
    for (const auto &w : after_confirm) {
        c = WenhuaConfig();
        c.warning_after_confirm_ms = 1000;
        c.warning_text = QString::fromUtf8(w.text);
        QTest::addRow("a warning after the confirmation: %s", w.row)
            << c << w.result << 1 << 0 << QRegularExpression::escape(c.warning_text);
    }
    c = WenhuaConfig();
    c.aside_warning = QStringLiteral("连接行情主站失败，正在重连");
    c.aside_after_confirm_ms = 1000;
    QTest::newRow("a warning about the quote link after the confirmation")
        << c << int(BH_NOT_CONFIRMED) << 1 << 1 << QString();
    // a question in "操作确认" that shows nothing of an order is answered no: nothing is sent
    c = WenhuaConfig();
    c.question = QStringLiteral("本次委托金额超过50000元，是否继续下单？");
    QTest::newRow("a question in 操作确认") << c << int(BH_DECLINED) << 1 << 0
                                         << "操作确认 " + QRegularExpression::escape(c.question);
    c = WenhuaConfig();
    c.confirm_shows_order = false;
    QTest::newRow("a confirmation showing nothing of the order") << c << int(BH_NOT_CONFIRMED) << 1 << 1
                                                                 << QStringLiteral("操作确认 \\(未能读出完整委托\\)");
    c = WenhuaConfig();
    c.reminder_warning = QStringLiteral("请注意：该证券为风险警示证券");
    QTest::newRow("a warning that only reminds, then the confirmation") << c << 0 << 1 << 1 << c.reminder_warning;
    c.no_confirm = true;
    QTest::newRow("a warning that only reminds, sent without asking")
        << c << int(BH_NOT_CONFIRMED) << 1 << 1 << c.reminder_warning;
    // the client sends what its confirmation shows
    c = WenhuaConfig();
    c.confirm_shows_order = true;
    QTest::newRow("confirmation shows the order") << c << 0 << 1 << 1 << QString();
    c.confirm_shows_amount = "400";
    QTest::newRow("confirmation rounds the amount")
        << c << int(BH_CANCELLED) << 1 << 0 << QStringLiteral("操作确认 .*委托数量：400股 与委托不符,已取消");
    c = WenhuaConfig();
    c.confirm_shows_order = true;
    c.confirm_shows_price = "10.5";
    QTest::newRow("confirmation rounds the price")
        << c << int(BH_CANCELLED) << 1 << 0 << QStringLiteral("操作确认 .*委托价格：10.5 .*与委托不符,已取消");
    c = WenhuaConfig();
    c.late_price = true;
    QTest::newRow("late own price is typed over again") << c << 0 << 1 << 1 << QString();
    c = WenhuaConfig();
    c.sticky_price = true;
    QTest::newRow("price box never shows ours") << c << -6 << 0 << 0 << QString();
    c = WenhuaConfig();
    c.untitled_edits = 2;
    QTest::newRow("amount box missing") << c << -3 << 0 << 0 << QString();
    c.untitled_edits = 0;
    QTest::newRow("no edit box") << c << -3 << 0 << 0 << QString();
    c = WenhuaConfig();
    c.panel = false;
    QTest::newRow("no trading panel") << c << -1 << 0 << 0 << QString();
    c = WenhuaConfig();
    c.side_button = false;
    QTest::newRow("no side button") << c << -2 << 0 << 0 << QString();
    c = WenhuaConfig();
    c.order_button = false;
    QTest::newRow("no order button") << c << -4 << 0 << 0 << QString();
    // sent once and never again: a second attempt could be a second order
    c = WenhuaConfig();
    c.no_confirm = true;
    QTest::newRow("client sends without asking") << c << int(BH_NOT_CONFIRMED) << 1 << 1 << QString();
    c.keep_boxes = true;
    c.queue_presses = true;
    c.answer_delay_ms = 150;
    QTest::newRow("sends without asking, slowly, boxes kept") << c << int(BH_NOT_CONFIRMED) << 1 << 1 << QString();
    c = WenhuaConfig();
    c.answer_delay_ms = 6000;
    QTest::newRow("no pop-up in time") << c << int(BH_NOT_CONFIRMED) << 1 << 0 << QString();
    c = WenhuaConfig();
    c.confirm_ok_button = false;
    QTest::newRow("confirmation without its button") << c << int(BH_CANCELLED) << 1 << 0
                                                     << QStringLiteral("操作确认 .*已取消");
    c = WenhuaConfig();
    c.confirmation_stays_open = true;
    QTest::newRow("confirmation never closes") << c << int(BH_NOT_CONFIRMED) << 1 << 0
                                               << QStringLiteral("操作确认 .* 确认后未关闭,已取消");
}

void TstOrderEntry::wenhua_misbehaving()
{
    QFETCH(WenhuaConfig, config);
    QFETCH(int, result);
    QFETCH(int, order_presses);
    QFETCH(int, orders);
    QFETCH(QString, notice);
    SimWenhua wh(config);
    int presses = 0, confirmed = 0, before = 0;
    if (result == BH_DECLINED) {
        // a decline sends nothing only on a client known to ask: one order of ours confirmed first
        wh.set_config(WenhuaConfig());
        QCOMPARE(order(true, wh.main(), SimWenhua::title()), 0);
        desktop().sleep_ms(6000);
        presses = wh.messages().count("wh.order KEYDOWN #13");
        confirmed = wh.messages().count("wh.confirm.ok LUP");
        before = wh.orders().size();
        wh.set_config(config);
    }
    QCOMPARE(order(true, wh.main(), SimWenhua::title()), result);
    if (!config.question.isEmpty())
        QVERIFY(!wh.messages().contains("wh.question.ok LUP") && wh.messages().count("wh.confirm.ok LUP") == confirmed);
    desktop().sleep_ms(10000);   // whatever the client still does with what it got
    QCOMPARE(wh.messages().count("wh.order KEYDOWN #13") - presses, order_presses);
    QCOMPARE(wh.orders().size() - before, orders);
    for (const SimWenhua::Order &o : wh.orders())
        QCOMPARE(o.price, QString("10.52"));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(notice)).match(last_notice()).hasMatch(),
             qPrintable(last_notice()));
    if (config.warnings || config.warning_after_confirm_ms >= 0)
        QCOMPARE(wh.messages().count("wh.warning CLOSE"), 1);
    if (result == -6 && config.sticky_price)
        QCOMPARE(wh.messages().count("wh.price SETTEXT 10.52"), 10);   // five tries, two attempts
    // a confirmation showing another order is cancelled, never confirmed
    if (!config.confirm_shows_amount.isEmpty() || !config.confirm_shows_price.isEmpty())
        QVERIFY(!wh.messages().contains("wh.confirm.ok LUP"));
}

void TstOrderEntry::null_arguments()
{
    SimTdx tdx;
    QCOMPARE(Buy_Operation(nullptr, "600000", "10.52", "500", tdx.title().constData()), -1);
    QCOMPARE(Sell_Operation(nullptr, "600000", "10.52", "500", tdx.title().constData()), -1);
    QCOMPARE(Buy_Operation(tdx.main(), "600000", "10.52", "500", nullptr), -1);
    QCOMPARE(Sell_Operation(tdx.main(), nullptr, "10.52", "500", tdx.title().constData()), -1);
    QCOMPARE(tdx.messages(), QStringList());
}

// A buffer too small for the notice gets whole characters of it.
void TstOrderEntry::notice_cut_at_a_character()
{
    TdxConfig c;
    c.refuse = true;
    SimTdx tdx(c);
    QCOMPARE(order(true, tdx.main(), tdx.title()), int(BH_REFUSED));
    for (int capacity : {1, 2, 3, 4, 5}) {
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        const int n = Get_LastNotice(buffer, capacity);
        QCOMPARE(n, (capacity - 1) / 2 * 2);
        QCOMPARE(buffer[n], '\0');
        QCOMPARE(from_gbk(buffer), QStringLiteral("委托失败").left(n / 2));
    }
}

void TstOrderEntry::two_threads_never_interleave_data()
{
    QTest::addColumn<bool>("second_is_wenhua");
    QTest::newRow("same TDX terminal") << false;
    QTest::newRow("TDX and Wenhua") << true;
}

void TstOrderEntry::two_threads_never_interleave()
{
    QFETCH(bool, second_is_wenhua);
    SimTdx tdx;
    SimWenhua wh;
    int r1 = 1, r2 = 1;
    std::thread a([&] { r1 = order(true, tdx.main(), tdx.title(), "600000"); });
    std::thread b([&] {
        r2 = second_is_wenhua ? order(false, wh.main(), SimWenhua::title(), "000001")
                              : order(false, tdx.main(), tdx.title(), "000001");
    });
    a.join();
    b.join();
    QCOMPARE(r1, 0);
    QCOMPARE(r2, 0);
    // Every message both terminals received, in order, tagged with the thread that sent it:
    // one thread's run, then the other's.
    QList<int> threads;
    for (const LogEntry &e : desktop().log())
        if (e.pid == tdx.pid() || e.pid == wh.pid())
            threads << e.thread;
    QVERIFY(threads.size() > 40);
    int switches = 0;
    for (int i = 1; i < threads.size(); ++i)
        switches += threads[i] != threads[i - 1];
    QCOMPARE(switches, 1);
    QCOMPARE(tdx.orders().size() + wh.orders().size(), 2);
}

QTEST_GUILESS_MAIN(TstOrderEntry)
#include "tst_order_entry.moc"
