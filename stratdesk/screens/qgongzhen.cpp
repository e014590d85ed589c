#include "qgongzhen.h"

#include "filled_grid_table_view.h"
#include "gongzhen_list.h"
#include "gongzhen_rows.h"
#include "list_family.h"
#include "polled_page.h"
#include "shaped_text_delegate.h"
#include "sid_map.h"
#include "table_cells.h"

#include <QDebug>
#include <QHeaderView>
#include <QTableView>
#include <QTime>
#include <vector>

namespace {

const int COLUMN_WIDTHS[GZ_COLUMNS - 1] = {70, 80, 70, 40, 70, 40, 70, 40, 70, 40, 100};

}  // namespace

QGongZhen::QGongZhen(QWidget *parent) : PolledPage(parent)
{
    clear_gongzhen_list();
    m_pModel = new ListTableModel(gongzhen_headers(), this);
    m_pModelFlagged = new ListTableModel(gongzhen_headers(), this);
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

void QGongZhen::buildViews()
{
    // One delegate for both grids: they show the same kinds of text.
    m_pDelegate = new ShapedTextDelegate(this);
    QTableView *view = new FilledGridTableView;
    m_pViewFlagged = new FilledGridTableView;
    setupTable(view, m_pModel);
    setupTable(m_pViewFlagged, m_pModelFlagged);
    for (QTableView *v : {view, m_pViewFlagged}) {
        v->setSortingEnabled(true);
        v->sortByColumn(GZ_D, Qt::DescendingOrder);
    }
    frameViews({view, m_pViewFlagged});
}

void QGongZhen::fill(QTableView *view, ListTableModel *model, bool flaggedOnly)
{
    if (!list_connection_open())
        return;
    std::vector<GONGZHEN_DATA> list(GONGZHEN_COUNT);
    if (!gongzhen_family().copyToday(list.data()))
        return;
    setSortedRows(view, model, gongzhen_rows(list.data(), GONGZHEN_COUNT, flaggedOnly, sid_name_of_key));
}

void QGongZhen::setSortedRows(QTableView *view, ListTableModel *model, ListRows &&rows)
{
    const int column = view->horizontalHeader()->sortIndicatorSection();
    model->setRows(std::move(rows));
    model->sort(column, view->horizontalHeader()->sortIndicatorOrder());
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
    // One copy of the list and one pass over it for both grids: the flagged rows are the whole
    // list's rows, formatted and named once.
    if (list_connection_open()) {
        std::vector<GONGZHEN_DATA> list(GONGZHEN_COUNT);
        if (gongzhen_family().copyToday(list.data())) {
            ListRows all = gongzhen_rows(list.data(), GONGZHEN_COUNT, false, sid_name_of_key);
            ListRows flagged = flagged_gongzhen_rows(list.data(), all);
            setSortedRows(m_pView, m_pModel, std::move(all));
            setSortedRows(m_pViewFlagged, m_pModelFlagged, std::move(flagged));
        }
    }
    qDebug("n:%d", m_pModel->rowCount());
    qDebug("QGongZhen::onUpdateView()");
}
