// The monitor page with its add-monitor window and settings form, on a real database: the entry
// checks in order, the limits, texts stored verbatim, a refused insert, a restart, deleting,
// unchecking by id, the quantity shortcuts, one immediate order of a side at a time, and shutting
// down while orders are under way, their lines kept in the day's history; what a positions sync
// closed of the terminal's pop-ups is logged for its order; a late confirmation the driver
// cancelled checks its row again; a history that cannot be written is shown in the log.
#include "addjiankong.h"
#include "bh_fixture.h"
#include "broker_settings.h"
#include "daily_text.h"
#include "database.h"
#include "fixed_text.h"
#include "jiankong_thread.h"
#include "jiankongshezhi.h"
#include "monitor_fixture.h"
#include "positions.h"
#include "msgbox.h"
#include "qzidongjiankong.h"
#include "sim_tdx.h"
#include "step_clock.h"
#include "temp_app_dir.h"
#include "ui_jiankongshezhi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>
#include <thread>
#include <cerrno>
#include <algorithm>
#include <functional>
#include <memory>

using FormSetup = std::function<void(Ui::jiankongshezhi *)>;
Q_DECLARE_METATYPE(FormSetup)

namespace {

QStringList stored_strategies()
{
    QStringList out;
    QSqlQuery q(g_database);
    q.exec(QStringLiteral("select 证券名称, 交易策略, 启用 from jiankong_buysell"));
    while (q.next())
        out << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    return out;
}

void fill_valid(Ui::jiankongshezhi *ui)
{
    ui->lineEdit->setText("600000");
    ui->lineEdit_4->setText("500");
    ui->lineEdit_5->setText("10.5");
}

}  // namespace

class TstMonitorPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(drive_init(), 0); }
    void cleanupTestCase() { QCOMPARE(drive_destory(), 0); }
    void init();
    void cleanup();
    void entry_messages_data();
    void entry_messages();
    void code_limit();
    void row_limit();
    void texts_stored_verbatim_and_restart();
    void refused_insert_is_reported();
    void duplicate_within_a_second();
    void delete_selected_rows();
    void fired_row_unchecked_by_id();
    void late_cancel_checks_the_row_again();
    void quantity_shortcut();
    void shutdown_while_ordering();
    void immediate_button_while_ordering();
    void positions_by_column_titles();
    void sync_without_terminal_keeps_table();
    void sync_tells_what_it_closed();
    void form_widgets_inside_their_groups();
    void monitor_runs_before_add_window();
    void history_failure_shown_once();

private:
    std::unique_ptr<TempAppDir> m_app;
    std::unique_ptr<qzidongjiankong> m_page;
    QStringList m_messages;
    Ui::jiankongshezhi *form() { return m_page->add_window()->settings_form()->ui; }
    jiankongshezhi *shezhi() { return m_page->add_window()->settings_form(); }
    // A new page ordering through the terminal at the first ask; the stock it may order.
    QString page_ordering_with(const SimTdx &tdx);
    // The form's "立即买入" for the code.
    void buy_now(const QString &code);
};

void TstMonitorPage::init()
{
    fresh_desktop();
    m_app.reset(new TempAppDir);
    QCOMPARE(open_database(), 0);
    m_messages.clear();
    set_msgbox_hook([this](QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
        m_messages << text;
        return QMessageBox::Yes;
    });
    m_page.reset(new qzidongjiankong);
}

void TstMonitorPage::cleanup()
{
    m_page.reset();
    set_msgbox_hook(nullptr);
    close_database();
    m_app.reset();
    QCOMPARE(winsim::desktop().open_handles(), 0);
}

void TstMonitorPage::entry_messages_data()
{
    QTest::addColumn<FormSetup>("setup");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    auto add = [](const char *name, FormSetup f, const char *button, const QString &message) {
        QTest::newRow(name) << f << QString(button) << message;
    };
    add("涨停买 on a sell comes first", [](Ui::jiankongshezhi *ui) { ui->radioButton_17->setChecked(true); },
        "pushButton_jiankong_sell", "涨停买 - 卖出  冲突！");
    add("开板卖 on a buy", [](Ui::jiankongshezhi *ui) { ui->radioButton_18->setChecked(true); },
        "pushButton_jiankong_buy", "开板卖 - 买入  冲突！");
    add("code of five digits", [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->lineEdit->setText("60000"); },
        "pushButton_jiankong_buy", "证券代码不是6位！");
    add("shares 0", [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->lineEdit_4->setText("0"); },
        "pushButton_jiankong_buy", "提交数量小于等于0！");
    add("price 0", [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->lineEdit_5->setText("0"); },
        "pushButton_jiankong_buy", "价位小于等于0！");
    add("price beyond float", [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->lineEdit_5->setText("1e39"); },
        "pushButton_jiankong_buy", "价位小于等于0！");
    add("price inf on 下穿",
        [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->radioButton_16->setChecked(true); ui->lineEdit_5->setText("inf"); },
        "pushButton_jiankong_sell", "价位小于等于0！");
    add("price above any quote on 小于",
        [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->radioButton_14->setChecked(true); ui->lineEdit_5->setText("100000.5"); },
        "pushButton_jiankong_sell", "价位小于等于0！");
    add("range end beyond float",
        [](Ui::jiankongshezhi *ui) {
            fill_valid(ui);
            ui->radioButton_19->setChecked(true);
            ui->lineEdit_qujian_price1->setText("10");
            ui->lineEdit_qujian_price2->setText("1e39");
        },
        "pushButton_jiankong_buy", "区间价位小于等于0！");
    add("range bound 0",
        [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->radioButton_19->setChecked(true); ui->lineEdit_qujian_price1->setText("10"); },
        "pushButton_jiankong_buy", "区间价位小于等于0！");
    add("ratio empty", [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->radioButton_20->setChecked(true); },
        "pushButton_jiankong_sell", "小于今高比例不能为空！");
    add("ratio not a number",
        [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->radioButton_20->setChecked(true); ui->lineEdit_fudongbili->setText("abc"); },
        "pushButton_jiankong_sell", "小于今高比例必须是大于0的数！");
    add("family 2 price 0 before the boxes",
        [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->checkBox->setChecked(true); ui->lineEdit_5->setText("0"); },
        "pushButton_tiaojian_buy", "价位小于等于0！");
    add("ratio beyond float",
        [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->radioButton_20->setChecked(true); ui->lineEdit_fudongbili->setText("1e39"); },
        "pushButton_jiankong_sell", "小于今高比例必须是大于0的数！");
    add("family 2 price beyond float, in double",
        [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->checkBox->setChecked(true); ui->lineEdit_5->setText("3.5e38"); ui->checkBox_3->setChecked(true); },
        "pushButton_tiaojian_buy", "价位小于等于0！");
    add("family 2 nothing ticked", [](Ui::jiankongshezhi *ui) { fill_valid(ui); }, "pushButton_tiaojian_buy",
        "未设置 条件！");
    add("family 2 only the minute", [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->checkBox_2->setChecked(true); },
        "pushButton_tiaojian_sell", "未设置 大于或者小于条件！");
    add("immediate code of five digits", [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->lineEdit->setText("60000"); },
        "pushButton_buy", "证券代码不是6位！");
    add("immediate shares 0", [](Ui::jiankongshezhi *ui) { fill_valid(ui); ui->lineEdit_4->setText("0"); },
        "pushButton_sell", "提交数量小于等于0！");
}

void TstMonitorPage::entry_messages()
{
    QFETCH(FormSetup, setup);
    QFETCH(QString, button);
    QFETCH(QString, message);
    setup(form());
    shezhi()->findChild<QPushButton *>(button)->click();
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(m_page->m_tableWidget->rowCount(), 0);
    QCOMPARE(shezhi()->immediate_running(), 0);
    QVERIFY(stored_strategies().isEmpty());
}

void TstMonitorPage::code_limit()
{
    for (int k = 0; k < 48; ++k) {
        JIANKONG_DATA r = monitor_row(QString::number(600100 + k), "买入", "大于:1");
        m_page->append_row(r);
    }
    m_page->append_row(monitor_row("600000", "买入", "大于:1"));  // 49 codes and the index
    fill_valid(form());
    form()->lineEdit->setText("600001");
    form()->pushButton_jiankong_buy->click();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_page->m_tableWidget->rowCount(), 50);
    form()->lineEdit->setText("600000");  // a code already present is refused too
    form()->pushButton_tiaojian_buy->click();
    QCOMPARE(m_messages, QStringList{"监控的股票数量不能大于50！"});
    QCOMPARE(m_page->m_tableWidget->rowCount(), 50);
}

// 100 rows are all the monitor copies: a further condition is refused even with few codes.
void TstMonitorPage::row_limit()
{
    for (int k = 0; k < 99; ++k)
        m_page->append_row(monitor_row(QString::number(600000 + k % 10), "买入", QStringLiteral("大于:%1").arg(k + 1)));
    fill_valid(form());
    form()->pushButton_jiankong_buy->click();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_page->m_tableWidget->rowCount(), 100);
    form()->lineEdit_5->setText("11");
    for (const char *button : {"pushButton_jiankong_sell", "pushButton_tiaojian_buy"}) {
        m_messages.clear();
        shezhi()->findChild<QPushButton *>(button)->click();
        QCOMPARE(m_messages, QStringList{"监控的条件数量不能大于100！"});
    }
    QCOMPARE(m_page->m_tableWidget->rowCount(), 100);
    QCOMPARE(select_row_count("select * from jiankong_buysell"), 1);
}

void TstMonitorPage::texts_stored_verbatim_and_restart()
{
    fill_valid(form());
    form()->lineEdit_2->setText("A|B'); drop table jiankong_buysell; --");
    form()->radioButton_19->setChecked(true);
    form()->lineEdit_qujian_price1->setText("10.2");
    form()->lineEdit_qujian_price2->setText("9.8");
    form()->pushButton_jiankong_buy->click();
    QVERIFY(m_messages.isEmpty());
    QTest::qWait(1100);  // the next second: not a duplicate
    form()->radioButton_TJ_2->setChecked(true);
    form()->checkBox->setChecked(true);
    form()->lineEdit_5->setText("10.5");
    form()->checkBox_2->setChecked(true);
    form()->checkBox_5->setChecked(true);
    form()->pushButton_tiaojian_sell->click();
    QVERIFY(m_messages.isEmpty());
    const QString name = "A|B'); drop table jiankong_buysell; --";
    const QStringList expected{name + "|区间:10.2:9.8|0", name + "|小于,价位:10.5,1分钟向下,今低|0"};
    QCOMPARE(stored_strategies(), expected);
    QCOMPARE(m_page->m_tableWidget->item(1, 5)->text(), QString("卖出"));
    QCOMPARE(m_page->m_tableWidget->item(0, 1)->text(), QString("9:30:00-15:00:00"));

    // a restart brings both back, disabled
    m_page.reset(new qzidongjiankong);
    QCOMPARE(m_page->m_tableWidget->rowCount(), 2);
    const std::vector<JIANKONG_DATA> rows = m_page->model()->rows();
    QCOMPARE(rows[0].name, name);
    QCOMPARE(rows[0].strategy, QString("区间:10.2:9.8"));
    QCOMPARE(rows[1].strategy, QString("小于,价位:10.5,1分钟向下,今低"));
    QCOMPARE(rows[1].enabled, 0);
    QVERIFY(!qobject_cast<QCheckBox *>(m_page->m_tableWidget->cellWidget(1, 0))->isChecked());
}

void TstMonitorPage::refused_insert_is_reported()
{
    QSqlQuery(g_database).exec("drop table jiankong_buysell");
    fill_valid(form());
    form()->pushButton_jiankong_buy->click();
    QCOMPARE(m_messages, QStringList{"监控条件保存失败！"});
    QCOMPARE(m_page->m_tableWidget->rowCount(), 0);
}

void TstMonitorPage::duplicate_within_a_second()
{
    fill_valid(form());
    // two clicks within one second (retried when the second turned between them)
    for (int attempt = 0; attempt < 3 && m_messages.isEmpty(); ++attempt) {
        form()->pushButton_jiankong_buy->click();
        form()->pushButton_jiankong_buy->click();
    }
    QVERIFY(!m_messages.isEmpty());
    QCOMPARE(m_messages.count("代码已存在"), m_messages.size());
    // one row per second the clicks fell in
    QCOMPARE(m_page->m_tableWidget->rowCount(), select_row_count("select * from jiankong_buysell"));
    QVERIFY(m_page->m_tableWidget->rowCount() < 2 * 3);
}

void TstMonitorPage::delete_selected_rows()
{
    for (int k = 0; k < 6; ++k)
        m_page->append_row(monitor_row(QString::number(600000 + k), "买入", "大于:1"));
    // the same conditions in the database
    for (const JIANKONG_DATA &r : m_page->model()->rows())
        QCOMPARE(exec_sql("insert into jiankong_buysell values(?,?,?,?,?,?,?,?,?,?)",
                          {"0", r.jiaoyi_shijian, r.code, r.name, r.count, r.side, r.time, r.date, "", r.strategy}),
                 0);
    QTableWidget *t = m_page->m_tableWidget;
    t->setSelectionMode(QAbstractItemView::MultiSelection);
    t->item(2, 3)->setSelected(true);
    t->item(2, 5)->setSelected(true);
    t->item(5, 1)->setSelected(true);
    m_page->delete_one_sid();
    QCOMPARE(t->rowCount(), 4);
    QStringList left;
    for (const JIANKONG_DATA &r : m_page->model()->rows())
        left << r.code;
    QCOMPARE(left, (QStringList{"600000", "600001", "600003", "600004"}));
    QCOMPARE(select_row_count("select * from jiankong_buysell"), 4);
    QCOMPARE(select_row_count("select * from jiankong_buysell where 证券代码=?", {"600005"}), 0);

    m_messages.clear();
    m_page->delete_all_sid();
    QCOMPARE(m_messages, QStringList{"确认 删除全部"});
    QCOMPARE(t->rowCount(), 0);
    QCOMPARE(m_page->model()->size(), 0);
    QCOMPARE(select_row_count("select * from jiankong_buysell"), 0);
}

void TstMonitorPage::fired_row_unchecked_by_id()
{
    // two identical rows whose name holds "|": the fired one is found by its id
    JIANKONG_DATA r = monitor_row("600000", "买入", "大于:1");
    r.name = "X|Y";
    m_page->append_row(r);
    const quint64 second = m_page->append_row(r);
    m_page->selected();
    m_page->update_check(second);
    QVERIFY(qobject_cast<QCheckBox *>(m_page->m_tableWidget->cellWidget(0, 0))->isChecked());
    QVERIFY(!qobject_cast<QCheckBox *>(m_page->m_tableWidget->cellWidget(1, 0))->isChecked());
    QCOMPARE(m_page->model()->rows()[0].enabled, 1);
    QCOMPARE(m_page->model()->rows()[1].enabled, 0);
    // the check box drives the model
    qobject_cast<QCheckBox *>(m_page->m_tableWidget->cellWidget(0, 0))->setChecked(false);
    QCOMPARE(m_page->model()->rows()[0].enabled, 0);
}

// A late confirmation the driver cancelled, told on another thread (the monitor's or a positions
// sync's), checks its row again, and its line reaches the log and the day's history.
void TstMonitorPage::late_cancel_checks_the_row_again()
{
    const QString order = QStringLiteral("卖出600000,price=9.99,count=500");
    const quint64 other = m_page->append_row(monitor_row("600001", "卖出", "小于:1"));
    const quint64 id = m_page->append_row(monitor_row("600000", "卖出", "小于:1"));
    // both used up by presses that drew no confirmation
    m_page->model()->placed(7, id, order, true);
    m_page->model()->placed(8, other, QStringLiteral("卖出600001,price=9.99,count=500"), true);
    m_page->update_check(id);
    m_page->update_check(other);
    EarlierNews n;
    n.order = 7;
    n.verdict = BH_CANCELLED;
    n.naming = order;
    n.words = QStringLiteral("卖出交易确认 证券代码：600000");
    // a confirmation that may have been order 8's or a later one's proves nothing of 8
    EarlierNews maybe = n;
    maybe.order = 8;
    maybe.other = 7;
    maybe.naming = QStringLiteral("卖出600001,price=9.99,count=500");
    std::thread([this, n, maybe] { m_page->model()->tell({n, maybe}); }).join();
    auto box = [this](int r) { return qobject_cast<QCheckBox *>(m_page->m_tableWidget->cellWidget(r, 0)); };
    QTRY_VERIFY(box(1)->isChecked());
    QVERIFY(!box(0)->isChecked());
    QCOMPARE(m_page->model()->rows()[1].enabled, 1);
    QCOMPARE(m_page->model()->rows()[0].enabled, 0);
    const QString told = QStringLiteral("前一委托%1,确认窗口迟到，已取消，未下单,终端提示:卖出交易确认 证券代码：600000,恢复监控").arg(order);
    QTRY_COMPARE(m_page->m_listWidget->findItems(told, Qt::MatchEndsWith).size(), 1);
    QTRY_COMPARE(m_page->m_listWidget->findItems(QStringLiteral("(或为另一委托%1的确认)").arg(order), Qt::MatchEndsWith).size(), 1);
    QFile file(history_txt_path(QStringLiteral("history"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(from_gbk(file.readAll()).split(QLatin1Char('\n')).filter(told).size(), 1);
}

void TstMonitorPage::quantity_shortcut()
{
    m_page->add_window()->fill_table({{"600000", "浦发", "1234.56", "9.10"}});
    form()->lineEdit->setText("600000");
    QCOMPARE(form()->lineEdit_3->text(), QString("1234.56"));
    form()->radioButton_3->click();
    QCOMPARE(form()->lineEdit_4->text(), QString("400"));
    QTRY_VERIFY(!form()->radioButton_3->isChecked());
    form()->lineEdit_3->setText("1200");
    form()->radioButton_12->click();
    QCOMPARE(form()->lineEdit_4->text(), QString("100"));
    form()->lineEdit_3->setText("99");
    form()->radioButton->click();
    QCOMPARE(form()->lineEdit_4->text(), QString("0"));
    form()->lineEdit->setText("60000");
    QCOMPARE(form()->lineEdit_3->text(), QString("99"));  // only the name is cleared
}

QString TstMonitorPage::page_ordering_with(const SimTdx &tdx)
{
    set_quanshang_name(from_gbk(tdx.title()));
    g_nTiJiaoBuy = 1;
    m_page.reset(new qzidongjiankong);
    return quoted_stock();
}

void TstMonitorPage::buy_now(const QString &code)
{
    fill_valid(form());
    form()->lineEdit->setText(code);
    form()->pushButton_buy->click();
}

// Closing while a condition's order and an immediate order are under way: both go out and every
// line of both reaches the day's history file, though the page is gone before they end.
void TstMonitorPage::shutdown_while_ordering()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    SimTdx tdx;
    const QString code = page_ordering_with(tdx);
    QVERIFY(hub.pin(code, "10.00"));
    // every request now takes a while: the orders are under way when the page goes
    QVERIFY(hub.hub().command("delay 2000"));
    m_page->append_row(monitor_row(code, "买入", "大于:100000"));
    m_page->append_row(monitor_row(code, "买入", "大于:9.5"));
    // fired, logged before its order, which still asks for its quote
    const QString fired = QStringLiteral("%1,500,大于:9.5,最新价:10  条件买入").arg(code);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->m_listWidget->findItems(fired, Qt::MatchEndsWith).isEmpty(), 30000);
    QCOMPARE(tdx.orders().size(), 0);
    buy_now(code);
    QCOMPARE(shezhi()->immediate_running(), 1);
    m_page.reset();  // waits for both threads
    QVERIFY(hub.hub().command("delay 0"));
    QCOMPARE(tdx.orders().size(), 2);
    QCOMPARE(tdx.orders()[0].code, code);
    QCOMPARE(tdx.orders()[1].code, code);
    QFile file(history_txt_path(QStringLiteral("history"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = from_gbk(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList parts{fired, QStringLiteral("  条件买入%1,price=10.01,count=500,终端提示:").arg(code),
                            QStringLiteral("  立即买入%1,price=10.01,count=500,终端提示:").arg(code)};
    for (const QString &part : parts)
        QVERIFY2(std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(part); }) == 1,
                 qPrintable(part + " in\n" + lines.join('\n')));
}

void TstMonitorPage::immediate_button_while_ordering()
{
    MonitorHub hub;
    QVERIFY(hub.ready());
    SimTdx tdx;
    const QString code = page_ordering_with(tdx);
    QVERIFY(hub.hub().command("delay 1000"));  // the order's quote takes a while
    buy_now(code);
    QVERIFY(!form()->pushButton_buy->isEnabled());
    QVERIFY(form()->pushButton_sell->isEnabled());
    form()->pushButton_buy->click();  // clicked again while the first runs
    QCOMPARE(shezhi()->immediate_running(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(form()->pushButton_buy->isEnabled(), 30000);
    QCOMPARE(shezhi()->immediate_running(), 0);
    QVERIFY(hub.hub().command("delay 0"));
    QCOMPARE(tdx.orders().size(), 1);
    QTRY_COMPARE(m_page->m_listWidget->findItems(QStringLiteral("立即买入%1,price=").arg(code), Qt::MatchContains).size(), 1);
    m_page.reset();  // its monitor thread goes before the connection
}

void TstMonitorPage::positions_by_column_titles()
{
    auto record = std::make_unique<TableRecord>();
    const char *heads[] = {"证券代码", "证券名称", "可用股份", "持仓均价", "参考成本价"};
    for (int c = 0; c < 5; ++c)
        set_fixed_bytes(record->header[c], to_gbk(heads[c]));
    const char *rows[][5] = {{"600000", "浦发银行", "1200", "9.10", "9.20"},
                             {"000000", "零", "1", "1", "1"},
                             {"000001", "平安银行", "300", "11.00", "11.50"},
                             {"30075", "短码", "1", "1", "1"},
                             {"600001", "不到", "1", "1", "1"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            set_fixed_bytes(record->rows[r][c], to_gbk(rows[r][c]));
    const QVector<QStringList> got = positions_from_record(*record);
    // six zeros skipped, a five-character code ends the list, the later cost column wins
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0], (QStringList{"600000", "浦发银行", "1200", "9.20"}));
    QCOMPARE(got[1], (QStringList{"000001", "平安银行", "300", "11.50"}));
    set_fixed_bytes(record->header[0], to_gbk("代码"));
    QVERIFY(positions_from_record(*record).isEmpty());  // no 证券代码 column, no rows

    addjiankong *w = m_page->add_window();
    w->fill_table({{"600000", "a", "1", "1"}, {"600001", "b", "2", "2"}});
    w->fill_table({{"000001", "c", "3", "3"}});
    QCOMPARE(w->m_tableWidget->rowCount(), 1);
    QCOMPARE(w->m_tableWidget->item(0, 0)->text(), QString("000001"));
}

void TstMonitorPage::sync_without_terminal_keeps_table()
{
    addjiankong *w = m_page->add_window();
    w->fill_table({{"600000", "a", "1", "1"}});
    QSignalSpy synced(w, &addjiankong::positions_synced);
    w->findChild<QPushButton *>("pushButton")->click();
    QVERIFY(synced.wait(20000));
    QVERIFY(synced[0][0].toInt() != 0);
    QCOMPARE(w->m_tableWidget->rowCount(), 1);
}

// The real clock's date and time, standing still: the monitor thread waits as always and never
// comes to ask for late words itself.
class StillClock : public StepClock {
public:
    StillClock() { set_step_clock(this); }
    ~StillClock() override { set_step_clock(nullptr); }
    QDateTime now() const override { return m_at; }
    qint64 now_ms() const override { return m_at.toMSecsSinceEpoch(); }

private:
    const QDateTime m_at = QDateTime::currentDateTime();
};

// A late refusal of an order left not confirmed, closed by 同步持仓 to read the positions, goes
// to the log and the day's history for its order at once, on one line.
void TstMonitorPage::sync_tells_what_it_closed()
{
    StillClock still;
    MonitorHub hub;
    QVERIFY(hub.ready());
    TdxConfig c;
    c.refuse_confirmed = true;
    c.notice_delay_ms = 6000;  // after the driver's wait for it
    c.notice_text = QStringLiteral("委托失败\r\n原因：可用资金不足");
    SimTdx tdx(c);
    const QString code = page_ordering_with(tdx);
    QVERIFY(hub.pin(code, "10.00"));
    buy_now(code);
    const QString order = QStringLiteral("买入%1,price=10.01,count=500").arg(code);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_page->m_listWidget->findItems(QStringLiteral("立即买入失败:委托未确认,") + order.mid(2), Qt::MatchContains).size(),
        1, 30000);
    winsim::desktop().sleep_ms(3000);  // the refusal shows
    addjiankong *w = m_page->add_window();
    QSignalSpy synced(w, &addjiankong::positions_synced);
    w->findChild<QPushButton *>("pushButton")->click();
    QVERIFY(synced.wait(20000));
    // the only order of the monitor's still without an answer takes them, first sent first
    // answered; naming no order, they may be one typed by hand
    const QString told = QStringLiteral("前一委托%1,被拒绝:委托失败 原因：可用资金不足 (或为手工委托的答复)").arg(order);
    auto shown = [this] {
        QStringList all;
        for (int i = 0; i < m_page->m_listWidget->count(); ++i)
            all << m_page->m_listWidget->item(i)->text();
        return all.join('\n');
    };
    QTRY_VERIFY2(m_page->m_listWidget->findItems(told, Qt::MatchEndsWith).size() == 1, qPrintable(shown()));
    QCOMPARE(m_page->m_listWidget->findItems(QStringLiteral("原因"), Qt::MatchContains).size(), 1);
    QFile file(history_txt_path(QStringLiteral("history"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(from_gbk(file.readAll()).split(QLatin1Char('\n')).filter(told).size() == 1);
    QCOMPARE(tdx.orders().size(), 0);
    m_page.reset();  // its monitor thread goes before the connection
}

// The form is laid out by fixed geometry: a control reaching past its group box is cut off.
void TstMonitorPage::form_widgets_inside_their_groups()
{
    addjiankong *w = m_page->add_window();
    const QList<QWidget *> all = w->settings_form()->findChildren<QWidget *>();
    int checked = 0;
    for (QWidget *child : all) {
        QWidget *parent = child->parentWidget();
        if (!child->isVisibleTo(w) || !qobject_cast<QGroupBox *>(parent))
            continue;
        QVERIFY2(parent->rect().contains(child->geometry()),
                 qPrintable(child->objectName() + " leaves " + parent->objectName()));
        ++checked;
    }
    QVERIFY(checked > 20);
}

QTEST_MAIN(TstMonitorPage)
// The monitor runs from the page's construction; the add-monitor window is built when the main
// window is idle (a build step) or at its first use, once.
void TstMonitorPage::monitor_runs_before_add_window()
{
    QVERIFY(m_page->monitor_thread()->isRunning());
    QVERIFY(m_page->build_step());
    addjiankong *w = m_page->add_window();
    QVERIFY(w && w->settings_form());
    QVERIFY(!m_page->build_step());
    QCOMPARE(m_page->add_window(), w);
    QVERIFY(m_page->monitor_thread()->isRunning());
}

// A log line that misses the day's file says so in the list, once while the writes keep failing
// and again after one went through.
void TstMonitorPage::history_failure_shown_once()
{
    const QString file =
        history_txt_path(QStringLiteral("history"), step_clock()->now().toString(QStringLiteral("yyyyMMdd")));
    QListWidget *list = m_page->m_listWidget;
    const int before = list->count();
    auto add = [&](const QString &line) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("append_history_txt\\(\\) can't"));
        m_page->add_listWidget(line);
    };
    m_page->add_listWidget("a");
    // today's file taken by a folder (permissions do not stop root)
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file));
    add("b");
    add("c");
    QVERIFY(QDir().rmdir(file));
    m_page->add_listWidget("d");
    // the disk is full
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::link("/dev/full", file));
    add("e");
    add("f");
    QStringList shown;
    for (int i = before; i < list->count(); ++i)
        shown << list->item(i)->text().mid(QStringLiteral("hh:mm:ss  ").size());
    QCOMPARE(shown, (QStringList{"a", "b", "日志写入失败:" + file + ":" + qt_error_string(EISDIR), "c", "d", "e",
                                 "日志写入失败:" + file + ":" + qt_error_string(ENOSPC), "f"}));
    QCOMPARE(list->currentRow(), list->count() - 1);
    QVERIFY(QFile::remove(file));
}

#include "tst_monitor_page.moc"
