/*
 * Shows one list in two sortable grids, whole and flagged only. A refresh copies the list once and
 * computes for each grid a vector of record indexes; both models then share that copy and build
 * their rows from it on demand. fillTable and fillTableFlagged do the same for a single grid with
 * a copy of its own. If there is no connection or the copy fails, the grids keep the rows they
 * have.
 */
#include "qgongzhen.h"

#include "filled_grid_table_view.h"
#include "gongzhen_list.h"
#include "gongzhen_rows.h"
#include "list_family.h"
#include "list_view_place.h"
#include "polled_page.h"
#include "shaped_text_delegate.h"
#include "sid_map.h"
#include "table_cells.h"

#include <QDebug>
#include <QHeaderView>
#include <QTableView>
#include <QTime>
#include <memory>
#include <vector>

namespace {

const int COLUMN_WIDTHS[GZ_COLUMNS - 1] = {70, 80, 70, 40, 70, 40, 70, 40, 70, 40, 100};

}  // namespace

QGongZhen::QGongZhen(QWidget *parent) : PolledPage(parent)
{
    // The list is cleared and the models are made before the thread starts, so the clearing cannot
    // wipe out its first answer.
    clear_gongzhen_list();
    m_pModel = new ListTableModel(gongzhen_headers(), this);
    m_pModelFlagged = new ListTableModel(gongzhen_headers(), this);
    // A refill keeps the user on their security.
    m_pModel->setKeyed(true);
    m_pModelFlagged->setKeyed(true);
    startThread(new QGongZhenThread(this));
}

void QGongZhen::setupTable(QTableView *view, ListTableModel *model)
{
    view->setModel(model);
    view->setItemDelegate(m_pDelegate);
    const int height = style_table_view(view);
    qDebug("QGongZhen::nheight = %d", height);
    for (int c = 0; c < GZ_COLUMNS - 1; ++c)
        view->setColumnWidth(c, COLUMN_WIDTHS[c]);
}

void QGongZhen::initTab()
{
    // One delegate for both grids: they show the same kinds of text.
    m_pDelegate = new ShapedTextDelegate(this);
    QTableView *view = new FilledGridTableView;
    m_pViewFlagged = new FilledGridTableView;
    setupTable(view, m_pModel);
    setupTable(m_pViewFlagged, m_pModelFlagged);
    for (QTableView *v : {view, m_pViewFlagged}) {
        // This first sort is set once, while the tab is built. Later refills read column and order
        // back from the header, which is how a user's own choice lasts.
        v->setSortingEnabled(true);
        v->sortByColumn(GZ_D, Qt::DescendingOrder);
    }
    frameViews({view, m_pViewFlagged});
}

void QGongZhen::fill(QTableView *view, ListTableModel *model, bool flaggedOnly)
{
    if (!list_connection_open())
        return;
    // Held by a shared pointer because the rows are built after this method has returned; a local
    // vector would be gone by then.
    auto list = std::make_shared<std::vector<GONGZHEN_DATA>>(GONGZHEN_COUNT);
    if (!gongzhen_family().copyToday(list->data()))
        return;
    std::vector<int> records = gongzhen_row_records(list->data(), GONGZHEN_COUNT, flaggedOnly);
    setSortedRows(view, model, std::move(list), std::move(records));
}

void QGongZhen::setSortedRows(QTableView *view, ListTableModel *model,
                              std::shared_ptr<const std::vector<GONGZHEN_DATA>> list, std::vector<int> &&records)
{
    const int column = view->horizontalHeader()->sortIndicatorSection();
    // The count is taken before records is moved into the row builder, after which the vector here
    // may no longer be read.
    const int count = int(records.size());
    // The place is recorded before the rows are replaced and restored after the sort, since both
    // steps change which row a security is in.
    ListViewPlace place(view);
    // The builder owns the indexes and a share of the list, so both live as long as the model
    // keeps it. With records {4, 9}, row 1 is written from list[9].
    model->setBuiltRows(count, [list, records = std::move(records)](ListRows &rows, int row) {
        write_gongzhen_row(rows, (*list)[size_t(records[size_t(row)])], sid_name_of_key);
    });
    model->sort(column, view->horizontalHeader()->sortIndicatorOrder());
    place.restore();
}

void QGongZhen::fillTable(QTableView *view, ListTableModel *model)
{
    qDebug().noquote() << QStringLiteral("start********") + QTime::currentTime().toString(QStringLiteral("H:m:s"));
    fill(view, model, false);
    qDebug("n:%d", model->rowCount());
}

void QGongZhen::fillTableFlagged(QTableView *view, ListTableModel *model) { fill(view, model, true); }

void QGongZhen::onUpdateView()
{
    if (waitForBuild())
        return;
    qDebug().noquote() << QStringLiteral("start********") + QTime::currentTime().toString(QStringLiteral("H:m:s"));
    // One copy of the list for both grids.
    if (list_connection_open()) {
        auto list = std::make_shared<std::vector<GONGZHEN_DATA>>(GONGZHEN_COUNT);
        if (gongzhen_family().copyToday(list->data())) {
            // list is passed by copy, not moved, because the second grid still needs it; the data
            // is freed once neither model holds it.
            setSortedRows(m_pView, m_pModel, list, gongzhen_row_records(list->data(), GONGZHEN_COUNT, false));
            setSortedRows(m_pViewFlagged, m_pModelFlagged, list,
                          gongzhen_row_records(list->data(), GONGZHEN_COUNT, true));
        }
    }
    qDebug("n:%d", m_pModel->rowCount());
    qDebug("QGongZhen::onUpdateView()");
}
