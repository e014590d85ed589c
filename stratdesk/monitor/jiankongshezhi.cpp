/*
 * Turns what is entered on the form into a stored monitor condition or an order placed at once. A
 * complete code brings up the stock's name and held quantity, and the fraction buttons derive an
 * order count from that quantity. The four add buttons pass limits_allow first, then a check of
 * their strategy family, and end in store_condition, which writes the database before the page's
 * model. order_now skips the limits and the store: it starts a jiankongThread, kept in m_immediate
 * until it is joined.
 */
#include "jiankongshezhi.h"
#include "ui_jiankongshezhi.h"

#include "addjiankong.h"
#include "fixed_text.h"
#include "globals.h"
#include "jiankong_store.h"
#include "jiankong_thread.h"
#include "msgbox.h"
#include "qzidongjiankong.h"
#include "records/sid_info.h"
#include "sid_map.h"

#include <QDateTime>
#include <QDebug>
#include <QIntValidator>
#include <QLabel>
#include <QTimer>
#include <algorithm>

jiankongshezhi::jiankongshezhi(addjiankong *owner, qzidongjiankong *page)
    : QWidget(owner), ui(new Ui::jiankongshezhi), m_pPage(page)
{
    // setupUi also connects slots by name, so an on_<object>_<signal> slot stops firing without a
    // compile error when its widget or the slot is renamed.
    ui->setupUi(this);
    m_pOwner = owner;
    // Together with the length cap this holds the code to six digits, the size
    // on_lineEdit_textChanged waits for; leading zeros stay, as the text itself is used.
    ui->lineEdit->setValidator(new QIntValidator(0, 999999, this));
    ui->lineEdit->setMaxLength(6);
    m_lineEditCode = ui->lineEdit;
}

jiankongshezhi::~jiankongshezhi()
{
    // an immediate order may still be typing into the terminal
    for (jiankongThread *t : m_immediate)
        t->join();
    delete ui;
}

int jiankongshezhi::immediate_running() const
{
    // Ended threads stay in the list until the next order_now, so the list's size would count too
    // many.
    return int(std::count_if(m_immediate.begin(), m_immediate.end(), [](jiankongThread *t) { return t->isRunning(); }));
}

void jiankongshezhi::on_lineEdit_textChanged(const QString &text)
{
    // A partly typed code must not keep the name of the code before it.
    if (text.size() != 6) {
        ui->lineEdit_2->clear();
        return;
    }
    ui->lineEdit_2->clear();
    if (g_pclient_handle.load()) {
        // Zeroed first, so a lookup that leaves it untouched yields an empty name.
        SidInfo info{};
        const QByteArray key = sid6_to_sid8(text).toLatin1();
        find_sid_info(key.constData(), &info);
        ui->lineEdit_2->setText(from_gbk_field(info.name));
    }
    QString held;
    if (m_pOwner && m_pOwner->held_quantity(text, &held))
        ui->lineEdit_3->setText(held);
}

void jiankongshezhi::apply_fraction(QRadioButton *button, int divisor)
{
    // toInt gives 0 for a text with a decimal point, so "1500.00" is cut to "1500" first.
    QString text = ui->lineEdit_3->text();
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot > 0)
        text = text.left(dot);
    const int held = text.toInt();
    // Integer division rounds down to whole lots of 100: 1000 held with divisor 3 gives 333, then
    // 3 lots, so 300. A share below 100 gives 0.
    ui->lineEdit_4->setText(QString::number(held / divisor / 100 * 100));
    // the shortcut stays selected for a moment, then clears; the GUI thread never sleeps
    QTimer::singleShot(300, button, [button, divisor] {
        // Another fraction may have been picked within the 300 ms; this button is then already
        // clear.
        if (!button->isChecked())
            return;
        // Qt does not let the checked button of an auto-exclusive set be unchecked, so exclusivity
        // is lifted for the moment of clearing.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
        qDebug() << "取消Clicked:" << divisor;
    });
}

void jiankongshezhi::ButtonGroup1_Clicked(int id)
{
    qDebug() << "Clicked:" << id;
    // The id serves as the divisor, so 0 must not pass; ids that QButtonGroup assigns by itself
    // are negative.
    if (id <= 0)
        return;
    ui->lineEdit_4->setText(QString::number(ui->lineEdit_3->text().toInt() / id / 100 * 100));
}

// The divisor follows the button's number: radioButton takes the whole holding, radioButton_4 a
// quarter of it.
void jiankongshezhi::on_radioButton_clicked() { apply_fraction(ui->radioButton, 1); }
void jiankongshezhi::on_radioButton_2_clicked() { apply_fraction(ui->radioButton_2, 2); }
void jiankongshezhi::on_radioButton_3_clicked() { apply_fraction(ui->radioButton_3, 3); }
void jiankongshezhi::on_radioButton_4_clicked() { apply_fraction(ui->radioButton_4, 4); }
void jiankongshezhi::on_radioButton_5_clicked() { apply_fraction(ui->radioButton_5, 5); }
void jiankongshezhi::on_radioButton_6_clicked() { apply_fraction(ui->radioButton_6, 6); }
void jiankongshezhi::on_radioButton_7_clicked() { apply_fraction(ui->radioButton_7, 7); }
void jiankongshezhi::on_radioButton_8_clicked() { apply_fraction(ui->radioButton_8, 8); }
void jiankongshezhi::on_radioButton_9_clicked() { apply_fraction(ui->radioButton_9, 9); }
void jiankongshezhi::on_radioButton_10_clicked() { apply_fraction(ui->radioButton_10, 10); }
void jiankongshezhi::on_radioButton_11_clicked() { apply_fraction(ui->radioButton_11, 11); }
void jiankongshezhi::on_radioButton_12_clicked() { apply_fraction(ui->radioButton_12, 12); }

int jiankongshezhi::count_checked() const
{
    // The same ten boxes that add_tiaojian reads as conditions.
    const QCheckBox *boxes[] = {ui->checkBox,   ui->checkBox_2, ui->checkBox_3, ui->checkBox_4, ui->checkBox_5,
                                ui->checkBox_6, ui->checkBox_7, ui->checkBox_8, ui->checkBox_9, ui->checkBox_10};
    return int(std::count_if(std::begin(boxes), std::end(boxes), [](const QCheckBox *b) { return b->isChecked(); }));
}

bool jiankongshezhi::limits_allow()
{
    // One entry per row, so a code with several conditions appears several times. The condition
    // about to be added is not among them yet.
    QStringList codes;
    for (const JIANKONG_DATA &r : m_pPage->model()->rows())
        codes << r.code;
    const QString message = check_entry_limits(codes);
    if (message.isEmpty())
        return true;
    msg_warning(this, message);
    return false;
}

void jiankongshezhi::add_jiankong(const QString &side)
{
    Family1Input in;
    in.side = side;
    // The position in this array is cast to Family1Rule, so the order must follow that enum's
    // values.
    const QRadioButton *rules[] = {ui->radioButton_13, ui->radioButton_14, ui->radioButton_15, ui->radioButton_16,
                                   ui->radioButton_17, ui->radioButton_18, ui->radioButton_19, ui->radioButton_20};
    // With no rule selected, in.rule keeps the default of Family1Input.
    for (int k = 0; k < 8; ++k)
        if (rules[k]->isChecked())
            in.rule = Family1Rule(k);
    in.code = ui->lineEdit->text();
    in.name = ui->lineEdit_2->text();
    in.count = ui->lineEdit_4->text();
    in.price = ui->lineEdit_5->text();
    in.range1 = ui->lineEdit_qujian_price1->text();
    in.range2 = ui->lineEdit_qujian_price2->text();
    in.ratio = ui->lineEdit_fudongbili->text();
    const QString message = check_family1(in);
    if (!message.isEmpty()) {
        msg_warning(this, message);
        return;
    }
    store_condition(side, in.code, in.name, in.count, strategy_family1(in));
}

void jiankongshezhi::add_tiaojian(const QString &side)
{
    Family2Input in;
    // Only radioButton_TJ_2 is read, so the comparison is "greater" whenever that button is not
    // selected.
    in.greater = !ui->radioButton_TJ_2->isChecked();
    in.use_price = ui->checkBox->isChecked();
    in.one_minute_down = ui->checkBox_2->isChecked();
    // The position here becomes the index in in.refs, so reordering the boxes changes which
    // reference each one means.
    const QCheckBox *refs[FAMILY2_REFS] = {ui->checkBox_3, ui->checkBox_4, ui->checkBox_5, ui->checkBox_6,
                                           ui->checkBox_7, ui->checkBox_8, ui->checkBox_9, ui->checkBox_10};
    for (int k = 0; k < FAMILY2_REFS; ++k)
        in.refs[k] = refs[k]->isChecked();
    in.code = ui->lineEdit->text();
    in.name = ui->lineEdit_2->text();
    in.count = ui->lineEdit_4->text();
    in.price = ui->lineEdit_5->text();
    const QString message = check_family2(in);
    if (!message.isEmpty()) {
        msg_warning(this, message);
        return;
    }
    store_condition(side, in.code, in.name, in.count, strategy_family2(in));
}

void jiankongshezhi::store_condition(const QString &side, const QString &code, const QString &name,
                                     const QString &count, const QString &strategy)
{
    JIANKONG_DATA row;
    row.enabled = 0;
    row.jiaoyi_shijian = ui->timeEdit->text() + QLatin1Char('-') + ui->timeEdit_2->text();
    row.code = code;
    row.name = name;
    row.count = count;
    row.side = side;
    // Time and date come from one reading of the clock, so they cannot fall on different sides of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    row.time = now.toString(QStringLiteral("hhmmss"));
    row.date = now.toString(QStringLiteral("yyyyMMdd"));
    row.strategy = strategy;
    if (jiankong_row_stored(row)) {
        msg_warning(this, QStringLiteral("代码已存在"));
        return;
    }
    // stored first: a condition the database refused would be gone after the next start
    if (insert_jiankong_row(row) != 0) {
        msg_warning(this, QStringLiteral("监控条件保存失败！"));
        return;
    }
    // Reached only when the row was new and the insert succeeded, so the page never shows a row
    // that was not saved.
    m_pPage->append_row(row);
}

void jiankongshezhi::on_pushButton_jiankong_buy_clicked()
{
    if (limits_allow())
        add_jiankong(QStringLiteral("买入"));
}

void jiankongshezhi::on_pushButton_jiankong_sell_clicked()
{
    if (limits_allow())
        add_jiankong(QStringLiteral("卖出"));
}

void jiankongshezhi::on_pushButton_tiaojian_buy_clicked()
{
    if (limits_allow())
        add_tiaojian(QStringLiteral("买入"));
}

void jiankongshezhi::on_pushButton_tiaojian_sell_clicked()
{
    if (limits_allow())
        add_tiaojian(QStringLiteral("卖出"));
}

void jiankongshezhi::order_now(bool buy)
{
    const QString code = ui->lineEdit->text();
    const QString count = ui->lineEdit_4->text();
    const QString message = check_immediate(code, count);
    if (!message.isEmpty()) {
        msg_warning(this, message);
        return;
    }
    // finished threads go; the running ones are waited for when the form goes
    m_immediate.erase(std::remove_if(m_immediate.begin(), m_immediate.end(),
                                     [](jiankongThread *t) {
                                         // A thread still running is kept without waiting, so the
                                         // GUI does not block on it. The others are joined and
                                         // deleted here, and erase then drops their pointers, so
                                         // the destructor never joins a deleted thread.
                                         if (t->isRunning())
                                             return false;
                                         t->join();
                                         delete t;
                                         return true;
                                     }),
                      m_immediate.end());
    auto *t = new jiankongThread(m_pPage->model(), this);
    (buy ? t->m_nBuyNow : t->m_nSellNow) = 1;
    // The thread's inputs are all set before start(), as it may read them as soon as it runs.
    t->m_strCode = code;
    t->m_strCount = count;
    m_immediate.push_back(t);
    // one order of a side at a time: the button comes back when the thread has ended
    QPushButton *button = buy ? ui->pushButton_buy : ui->pushButton_sell;
    button->setEnabled(false);
    // Connected before start(), so even a thread that ends at once gives the button back. With the
    // button as context, the lambda runs in the GUI thread and is dropped if the button is gone.
    connect(t, &jiankongThread::immediate_done, button, [button] { button->setEnabled(true); });
    t->start(QThread::InheritPriority);
}

void jiankongshezhi::on_pushButton_buy_clicked() { order_now(true); }
void jiankongshezhi::on_pushButton_sell_clicked() { order_now(false); }
