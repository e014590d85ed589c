/*
 * Keeps an editable two-column list of codes and names, fills each name from the mapped security
 * list and stores the codes in the database. An edit in column 0 raises itemChanged, whose slot
 * looks up the name, writes column 1 and makes sure an empty entry row follows. Removing rows goes
 * through the same entry-row check. The model is the working copy: the table changes only when
 * save_stock_pool() commits. The security list is shared, so it is read under g_mapSid_mutex.
 */
#include "stock_pool_dock.h"

#include "dat_files.h"
#include "fixed_text.h"
#include "database.h"
#include "msgbox.h"
#include "sid_map.h"

#include <QAction>
#include <QDebug>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSqlError>
#include <QStandardItemModel>
#include <QTableView>
#include <cstring>
#include <mutex>

namespace {
// Bound of the scan in name_of_code(), which has no other end mark; the mapping must hold at least
// this many records.
constexpr int kSidRecords = 7000;
}

// Without an editor widget the view cannot start editing, though the items themselves stay
// editable.
QWidget *ReadOnlyDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr;
}

StockPoolDock::StockPoolDock(QDockWidget *dock, QWidget *window) : QObject(window)
{
    m_pView = new QTableView;
    m_pModel = new QStandardItemModel(this);
    m_pModel->setHorizontalHeaderLabels({QStringLiteral("证券代码"), QStringLiteral("证券名称")});
    m_pView->setModel(m_pModel);

    QFont f = m_pView->font();
    f.setPixelSize(15);
    m_pView->setFont(f);
    m_pView->horizontalHeader()->setFont(f);
    m_pView->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);

    m_pView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pView->horizontalHeader()->setHighlightSections(false);
    m_pView->horizontalHeader()->setStretchLastSection(true);

    // The view does not take ownership of a column delegate, so this object is its parent.
    m_pDelegate = new ReadOnlyDelegate(this);
    m_pView->setItemDelegateForColumn(1, m_pDelegate);

    // The first entry row is set before itemChanged is connected, so it does not run the slot.
    m_pModel->setItem(0, 0, new QStandardItem(QString()));

    dock->setWidget(m_pView);

    m_pActDelete = new QAction(QStringLiteral("删除"), window);
    m_pActDeleteAll = new QAction(QStringLiteral("删除全部"), window);
    connect(m_pActDelete, &QAction::triggered, this, &StockPoolDock::delete_one_sid);
    connect(m_pActDeleteAll, &QAction::triggered, this, &StockPoolDock::delete_all_sid);
    m_pView->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pView->addAction(m_pActDelete);
    m_pView->addAction(m_pActDeleteAll);

    connect(m_pModel, &QStandardItemModel::itemChanged, this, &StockPoolDock::slotOnTableItemChanged);
    connect(m_pView, &QTableView::doubleClicked, this, &StockPoolDock::fenxingguchi_DoubleClicked);
}

StockPoolDock::~StockPoolDock() = default;

int StockPoolDock::load()
{
    return select_sql_to_model(m_pView, m_pModel, QStringLiteral("select  * from fenxing_guchi"));
}

int StockPoolDock::save_stock_pool()
{
    if (!g_nDatabaseOpen)
        return -1;
    if (!g_database.transaction()) {
        qDebug() << "StockPoolDock::save_stock_pool() transaction err" << g_database.lastError();
        return -2;
    }
    // All or nothing: a failed statement keeps the pool stored at the last orderly end.
    int rc = exec_sql(QStringLiteral("delete  from fenxing_guchi"));
    const QString insert = QStringLiteral("insert into fenxing_guchi(证券代码) values(?)");
    // The first failed insert ends the loop with rc set, which leads to the rollback below.
    for (int r = 0; rc == 0 && r < m_pModel->rowCount(); ++r) {
        const QStandardItem *item = m_pModel->item(r, 0);
        // Always text: an empty cell is stored as '', never as NULL.
        const QString code = item ? item->text() : QString();
        rc = exec_sql(insert, {code.isNull() ? QStringLiteral("") : code});
    }
    if (rc != 0) {
        g_database.rollback();
        qDebug() << "StockPoolDock::save_stock_pool() rolled back, stored pool kept";
        return -2;
    }
    if (!g_database.commit()) {
        qDebug() << "g_database.commit err" << g_database.lastError();
        // Ends the transaction after a failed commit, so that it does not stay open on the shared
        // connection.
        g_database.rollback();
        return -3;
    }
    return 0;
}

QString StockPoolDock::name_of_code(const QString &code)
{
    if (code.size() != 6)
        return QString();
    const QByteArray key = sid6_to_sid8(code).toLatin1();
    // The pointer test, the scan and the reading of the name all stay under this lock, so the
    // mapping cannot be swapped by another holder of the mutex in between.
    std::lock_guard<std::mutex> lock(g_mapSid_mutex);
    if (!g_pModuleSid)
        return QString();
    for (int i = 0; i < kSidRecords; ++i) {
        const SidInfo &rec = g_pModuleSid[i];
        const QByteArray sid = fixed_bytes(rec.sid, sizeof rec.sid);
        // A prefix match, so a stored sid may be longer than the key; the first matching record
        // wins.
        if (sid.startsWith(key))
            return sid_info_name(rec);
    }
    return QString();
}

void StockPoolDock::ensure_pool_entry_row()
{
    const int n = m_pModel->rowCount();
    if (n == 0) {
        m_pModel->setItem(0, 0, new QStandardItem(QString()));
        return;
    }
    const QStandardItem *last = m_pModel->item(n - 1, 0);
    // Setting an item at row n, one past the end, grows the model: with 3 rows and a code in row
    // 2, row 3 becomes the entry row. If the last row is already empty nothing is added.
    if (last && !last->text().isEmpty())
        m_pModel->setItem(n, 0, new QStandardItem(QString()));
}

// setItem() raises itemChanged again, so this slot re-enters itself. The column 1 test stops that
// for the name, and a new entry row stops it by being empty, as no further row is then added.
void StockPoolDock::slotOnTableItemChanged(QStandardItem *item)
{
    if (!item || item->column() == 1)
        return;
    const QString name = name_of_code(item->text());
    m_pModel->setItem(item->row(), 1, new QStandardItem(name));
    ensure_pool_entry_row();
}

void StockPoolDock::fenxingguchi_DoubleClicked(const QModelIndex &index)
{
    // A double click on the code column is left to editing; only the name column selects a stock.
    if (!index.isValid() || index.column() == 0)
        return;
    const QStandardItem *item = m_pModel->item(index.row(), 0);
    const QString code = item ? item->text() : QString();
    if (code.size() == 6)
        emit codeChosen(code);
}

void StockPoolDock::delete_one_sid()
{
    // Without a current cell the index is invalid and its row is -1.
    const int row = m_pView->currentIndex().row();
    if (row < 0)
        return;
    m_pModel->removeRow(row);
    ensure_pool_entry_row();
}

void StockPoolDock::delete_all_sid()
{
    const auto answer = show_message(nullptr, QMessageBox::Question, QStringLiteral("提示"),
                                     QStringLiteral("确认 删除全部"), QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Drops the rows but keeps the column headers, which clear() would remove too.
    m_pModel->setRowCount(0);
    ensure_pool_entry_row();
}

QStringList StockPoolDock::codes() const
{
    QStringList out;
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        const QStandardItem *item = m_pModel->item(r, 0);
        // The entry row is included, so callers get an empty string for it.
        out << (item ? item->text() : QString());
    }
    return out;
}
