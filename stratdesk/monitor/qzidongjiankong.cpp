/*
 * Keeps a table of order conditions in step with m_model, which the monitor thread works on, and
 * shows that thread's reports. A row is tied to its model entry by an id stored in the table, not
 * by its position, since positions shift when rows are deleted. User clicks go from a row's check
 * box to the model; reports of the thread arrive as signals and change model and table together.
 * Log lines end in add_listWidget(), which also appends them to the history file. The destructor
 * has to end the thread before the model goes away.
 */
#include "qzidongjiankong.h"
#include "ui_qzidongjiankong.h"

#include "addjiankong.h"
#include "broker_settings.h"
#include "daily_text.h"
#include "database.h"
#include "fixed_text.h"
#include "jiankong_thread.h"
#include "jiankong_store.h"
#include "msgbox.h"
#include "order_functions.h"
#include "quote_table.h"
#include "selectquanshangdlg.h"
#include "table_cells.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTime>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const int kColumns = 10;
const int kIdRole = Qt::UserRole + 1;

}  // namespace

qzidongjiankong::qzidongjiankong(QWidget *parent) : QWidget(parent), ui(new Ui::qzidongjiankong)
{
    ui->setupUi(this);
    // The actions have to exist before setup_table() puts them into the table's context menu.
    create_actions();
    connect(&m_model, &JianKongModel::add_strMeg, this, &qzidongjiankong::add_listWidget);

    // The monitor runs from the page's construction; its add-monitor window is built when the
    // main window is idle or when it is first needed.
    clear_new_data_list();
    // The thread starts before the widgets below are built. What it emits from its own thread is
    // queued to the GUI thread, so the slots that use those widgets run only when that thread
    // handles events again.
    m_pThread = new jiankongThread(&m_model, this);
    m_pThread->m_nJianKong = 1;
    connect(m_pThread, &jiankongThread::update_dapan, this, &qzidongjiankong::update_dapan);
    connect(m_pThread, &jiankongThread::update_new_price, this, &qzidongjiankong::update_new_price);
    connect(m_pThread, &jiankongThread::update_check, this, &qzidongjiankong::update_check);
    connect(&m_model, &JianKongModel::row_rearmed, this, [this](quint64 id) { set_row_checked(id, true); });
    m_pThread->start(QThread::InheritPriority);

    auto *top = new QHBoxLayout;
    m_labelQuanShang = new QLabel(this);
    m_btnQuanShang = new QPushButton(QStringLiteral("券商设置"), this);
    m_btnAddJianKong = new QPushButton(QStringLiteral("添加监控"), this);
    m_labelDapan = new QLabel(QStringLiteral("999999"), this);
    top->addWidget(m_labelQuanShang);
    top->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(m_btnQuanShang);
    top->addWidget(m_btnAddJianKong);
    top->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(m_labelDapan);
    connect(m_btnQuanShang, &QPushButton::clicked, this, &qzidongjiankong::on_quanshangshezhi);
    connect(m_btnAddJianKong, &QPushButton::clicked, this, &qzidongjiankong::on_addjiankong);

    m_tableWidget = new QTableWidget(0, kColumns, this);
    setup_table();
    m_tableWidget->setHorizontalHeaderLabels({QStringLiteral("启用"), QStringLiteral("交易时间"),
                                              QStringLiteral("证券代码"), QStringLiteral("证券名称"),
                                              QStringLiteral("数量"), QStringLiteral("买卖"), QStringLiteral("时间"),
                                              QStringLiteral("日期"), QStringLiteral("最新"),
                                              QStringLiteral("交易策略")});
    load_rows();

    m_listWidget = new QListWidget(this);
    m_listWidget->setFixedHeight(200);
    connect(this, &qzidongjiankong::add_strMeg, this, &qzidongjiankong::add_listWidget);

    auto *page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(m_tableWidget);
    page->addWidget(m_listWidget);
    page->setSpacing(2);
    page->setContentsMargins(2, 0, 0, 0);

    update_status();
    // The timer refreshes the terminal status about every three seconds; a coarse timer may be off
    // by some percent, which does not matter here.
    m_nTimerId = startTimer(3000, Qt::CoarseTimer);
}

qzidongjiankong::~qzidongjiankong()
{
    if (m_nTimerId) {
        killTimer(m_nTimerId);
        m_nTimerId = 0;
    }
    // The thread holds a pointer to m_model, a member that is destroyed after this body, so it
    // must have ended before the destructor returns. Deleting it here also takes it off this
    // widget's list of children, so Qt does not delete it a second time.
    m_pThread->stop();
    m_pThread->join();
    delete m_pThread;
    m_pThread = nullptr;
    // the add-monitor window's form waits for its immediate orders
    delete m_pAddJianKong;
    m_pAddJianKong = nullptr;
    // the lines of orders that ended while the threads were waited for are still queued to this
    // page: written now, or the day's history never has them
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    delete ui;
}

addjiankong *qzidongjiankong::add_window()
{
    build_step();
    return m_pAddJianKong;
}

bool qzidongjiankong::build_step()
{
    if (m_pAddJianKong)
        return false;
    m_pAddJianKong = new addjiankong(this);
    return true;
}

void qzidongjiankong::create_actions()
{
    m_actDeleteOne = new QAction(QStringLiteral("删除"), this);
    m_actDeleteAll = new QAction(QStringLiteral("删除全部"), this);
    m_actSelectAll = new QAction(QStringLiteral("全部选中"), this);
    m_actSelectNone = new QAction(QStringLiteral("全部取消选中"), this);
    connect(m_actDeleteOne, &QAction::triggered, this, &qzidongjiankong::delete_one_sid);
    connect(m_actDeleteAll, &QAction::triggered, this, &qzidongjiankong::delete_all_sid);
    connect(m_actSelectAll, &QAction::triggered, this, &qzidongjiankong::selected);
    connect(m_actSelectNone, &QAction::triggered, this, &qzidongjiankong::selected_not);
}

// Styles the table, sets the column widths and fills the context menu. The font metrics are taken
// after the styling, so that they measure the font the table then has.
void qzidongjiankong::setup_table()
{
    style_table_view(m_tableWidget);
    m_tableWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The widths hold the texts of a smaller font; with the table's 15-pixel font a column
    // widens where its longest text would not fit (a window, a date), and a window that does not
    // fit is cut at its end rather than wrapped into an unreadable first line.
    const int widths[kColumns - 1] = {50, 130, 80, 80, 60, 60, 80, 80, 60};
    const char *longest[kColumns - 1] = {"", "23:59:59-23:59:59", "999999", "上证指数", "1000000",
                                         "买入", "235959", "20261231", "9999.99"};
    const QFontMetrics metrics(m_tableWidget->font());
    // The strategy column is the last one and gets no width here. The other columns take the
    // larger of the fixed width and the measured text plus 12 pixels: if the longest window
    // measures 140, column 1 becomes 152 wide instead of 130.
    for (int c = 0; c < kColumns - 1; ++c)
        m_tableWidget->setColumnWidth(c, std::max(widths[c], metrics.horizontalAdvance(QString::fromUtf8(longest[c])) + 12));
    m_tableWidget->setWordWrap(false);
    // With this policy Qt builds the context menu from the actions added to the widget, in the
    // order they are added below.
    m_tableWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_tableWidget->addAction(m_actDeleteOne);
    m_tableWidget->addAction(m_actDeleteAll);
    m_tableWidget->addAction(m_actSelectAll);
    m_tableWidget->addAction(m_actSelectNone);
}

// Reads the stored conditions through a temporary table that is never shown, then passes each one
// to append_row(), which gives it an id and puts it into both the model and the visible table.
void qzidongjiankong::load_rows()
{
    ensure_jiankong_table();
    // the stored rows come in as the shared reader shows them; the model is built from that
    QTableWidget loaded(0, kColumns);
    select_sql_to_table(&loaded, QStringLiteral("select * from jiankong_buysell "));
    for (int r = 0; r < loaded.rowCount(); ++r) {
        JIANKONG_DATA row;
        auto *box = qobject_cast<QCheckBox *>(loaded.cellWidget(r, 0));
        // A row without a check box in its first cell counts as not enabled.
        row.enabled = box && box->isChecked() ? 1 : 0;
        // The order of these pointers is the order of the columns, shifted by one because column 0
        // is the check box: column 8 goes to texts[7], the latest price. show_row() lists the
        // fields in the same order, and a change must be made in both.
        QString *texts[9] = {&row.jiaoyi_shijian, &row.code, &row.name, &row.count, &row.side,
                             &row.time,           &row.date, &row.latest, &row.strategy};
        for (int c = 1; c < kColumns; ++c)
            *texts[c - 1] = loaded.item(r, c) ? loaded.item(r, c)->text() : QString();
        append_row(row);
    }
}

// Fills an existing table row from a condition. The box gets its state before the signal is
// connected, so showing a row does not write back to the model.
void qzidongjiankong::show_row(int r, const JIANKONG_DATA &row)
{
    auto *box = new QCheckBox();
    box->setChecked(row.enabled == 1);
    // The lambda keeps the id and not the row number, which would point to another condition once
    // a row above is deleted.
    const quint64 id = row.id;
    connect(box, &QCheckBox::toggled, this, [this, id](bool on) { m_model.set_enabled(id, on); });
    m_tableWidget->setCellWidget(r, 0, box);
    const QString texts[9] = {row.jiaoyi_shijian, row.code, row.name,   row.count,   row.side,
                              row.time,           row.date, row.latest, row.strategy};
    for (int c = 1; c < kColumns; ++c) {
        auto *item = new QTableWidgetItem(texts[c - 1]);
        // Column 1 carries the id that row_of() and delete_one_sid() read, so its item must not be
        // replaced without setting the id again.
        if (c == 1)
            item->setData(kIdRole, id);
        m_tableWidget->setItem(r, c, item);
    }
}

// The model comes first because it assigns the id that show_row() then stores in the table row.
quint64 qzidongjiankong::append_row(const JIANKONG_DATA &row)
{
    JIANKONG_DATA added = row;
    added.id = m_model.add(row);
    const int r = m_tableWidget->rowCount();
    m_tableWidget->insertRow(r);
    show_row(r, added);
    return added.id;
}

int qzidongjiankong::row_of(quint64 id) const
{
    for (int r = 0; r < m_tableWidget->rowCount(); ++r) {
        const QTableWidgetItem *item = m_tableWidget->item(r, 1);
        if (item && item->data(kIdRole).toULongLong() == id)
            return r;
    }
    return -1;
}

QCheckBox *qzidongjiankong::box_of(int r) const { return qobject_cast<QCheckBox *>(m_tableWidget->cellWidget(r, 0)); }

void qzidongjiankong::set_row_checked(quint64 id, bool checked)
{
    const int r = row_of(id);
    if (r < 0)
        return;
    if (QCheckBox *box = box_of(r))
        box->setChecked(checked);
    // setChecked() emits toggled only when the state changes, so a box that already shows the
    // wanted state would not reach the model. The direct call sets the model in that case and also
    // when the row has no box.
    m_model.set_enabled(id, checked);
}

// The model updates its rows of the code and returns their ids, and each id is then looked up in
// the table. Replacing the item in column 8 loses nothing, as the id is kept in column 1.
void qzidongjiankong::set_latest(const QString &code, const QString &text)
{
    for (quint64 id : m_model.set_latest(code, text)) {
        const int r = row_of(id);
        if (r >= 0)
            m_tableWidget->setItem(r, 8, new QTableWidgetItem(text));
    }
}

void qzidongjiankong::read_rows(JIANKONG_DATA *out, int *count)
{
    m_model.read_jiankong_rows(out, count);
}

void qzidongjiankong::delete_one_sid()
{
    // The set merges selected cells and fully selected rows, so a row with several selected cells
    // is deleted once.
    QSet<int> picked;
    for (const QTableWidgetItem *item : m_tableWidget->selectedItems())
        picked.insert(item->row());
    for (const QModelIndex &index : m_tableWidget->selectionModel()->selectedRows())
        picked.insert(index.row());
    QList<int> rows = picked.values();
    std::sort(rows.begin(), rows.end());
    // This is a copy taken before any removal: delete_jiankong_row() needs the whole condition
    // after the model has dropped it.
    const std::vector<JIANKONG_DATA> all = m_model.rows();
    // Goes from the bottom up, because removing a row moves the ones below it. With rows 2 and 5
    // picked, removing 2 first would turn 5 into 4.
    for (int k = rows.size() - 1; k >= 0; --k) {
        const int r = rows[k];
        const quint64 id = m_tableWidget->item(r, 1) ? m_tableWidget->item(r, 1)->data(kIdRole).toULongLong() : 0;
        auto it = std::find_if(all.begin(), all.end(), [id](const JIANKONG_DATA &d) { return d.id == id; });
        m_tableWidget->removeRow(r);
        // An id the model does not know only loses its table row; there is no condition to remove
        // from the model or the store.
        if (it == all.end())
            continue;
        m_model.remove(id);
        delete_jiankong_row(*it);
    }
}

// Any answer other than Yes leaves everything as it is. Otherwise the model, the table and the
// stored rows are all emptied.
void qzidongjiankong::delete_all_sid()
{
    if (show_message(nullptr, QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("确认 删除全部"),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_model.clear();
    m_tableWidget->setRowCount(0);
    clear_jiankong_rows();
}

// Each box that changes passes its new state to the model through the connection made in
// show_row(); boxes already checked emit nothing.
void qzidongjiankong::selected()
{
    for (int r = 0; r < m_tableWidget->rowCount(); ++r)
        if (QCheckBox *box = box_of(r))
            box->setChecked(true);
}

void qzidongjiankong::selected_not()
{
    for (int r = 0; r < m_tableWidget->rowCount(); ++r)
        if (QCheckBox *box = box_of(r))
            box->setChecked(false);
}

void qzidongjiankong::on_quanshangshezhi()
{
    auto *dlg = new selectQuanShangDlg(nullptr);
    // The dialog deletes itself when it closes, so dlg must not be used after exec().
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->exec();
}

void qzidongjiankong::on_addjiankong() { add_window()->show(); }

void qzidongjiankong::add_listWidget(QString line)
{
    // One stamp is taken for both the list and the file, so the two show the same time for a line.
    const QString stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss  "));
    m_listWidget->addItem(stamp + line);
    QString why;
    if (append_history_txt(stamp + line, QStringLiteral("history"), &why)) {
        m_bHistoryFailing = false;
    } else if (!m_bHistoryFailing) {
        // told once while the writes keep failing (a full disk fails every line), again after
        // one went through; the list alone has it
        m_bHistoryFailing = true;
        m_listWidget->addItem(stamp + QStringLiteral("日志写入失败:") + why);
    }
    // Making the last entry current scrolls the list to the newest line.
    m_listWidget->setCurrentRow(m_listWidget->count() - 1);
}

// Searches for the terminal at each call, so a name changed in the settings dialog shows up with
// the next timer tick.
void qzidongjiankong::update_status()
{
    m_labelQuanShang->setText(g_strQuanShangName +
                              (find_quanshang_selected() ? QStringLiteral(" 已找到") : QStringLiteral(" 未找到")));
}

void qzidongjiankong::timerEvent(QTimerEvent *) { update_status(); }

void qzidongjiankong::update_dapan(NEW_DATA q)
{
    if (q.date <= 0)
        return;
    // The price is shown with six significant digits, so 3456.789 appears as 3456.79. The time
    // loses its last three digits: 93015000 is shown as 93015.
    m_labelDapan->setText(QStringLiteral(" %1 %2 %3 %4  ")
                              .arg(QString::fromLatin1(fixed_bytes(q.code)))
                              .arg(double(q.price) / PRICE_SCALE, 0, 'g', 6)
                              .arg(q.time / 1000)
                              .arg(q.date));
}

void qzidongjiankong::update_new_price(NEW_DATA q)
{
    const QString code = QString::fromLatin1(fixed_bytes(q.code));
    // Codes that begin with 1 or 5 are shown with three decimals and the others with two: a price
    // of 4.125 reads 4.125 for 510300, while 10.5 reads 10.50 for 600000.
    const bool fund = code.startsWith(QLatin1Char('1')) || code.startsWith(QLatin1Char('5'));
    const float price = float(q.price) / float(PRICE_SCALE);
    set_latest(code, QString::number(double(price), 'f', fund ? 3 : 2));
}

// The row stays in the table and in the model and is only switched off; the model's row_rearmed
// signal checks it again.
void qzidongjiankong::update_check(quint64 id) { set_row_checked(id, false); }
