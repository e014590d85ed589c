#include "qak.h"

#include "ak_list.h"
#include "filled_grid_table_view.h"
#include "list_family.h"
#include "polled_page.h"
#include "shaped_text_delegate.h"
#include "sid_map.h"
#include "table_cells.h"

#include <QDebug>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace {

// A cell that shows its value already keeps its item: a new item repaints the cell and,
// when the list comes again unchanged, every cell of the grid.
bool shows(QStandardItemModel *model, int row, int column, const QVariant &value)
{
    const QStandardItem *item = model->item(row, column);
    if (!item)
        return false;
    const QVariant shown = item->data(Qt::DisplayRole);
    return shown.userType() == value.userType() && shown == value;
}

}  // namespace

void fill_ak_rows(QStandardItemModel *model, const AK_DATA *rows, const std::function<QString(const QString &)> &name)
{
    // The cells whose value changes, with their new items.
    struct Change {
        int row;
        int column;
        QStandardItem *item;
    };
    std::vector<Change> changes;
    auto set_text = [&](int row, int column, const QString &text) {
        if (!shows(model, row, column, text))
            changes.push_back({row, column, new QStandardItem(text)});
    };
    for (int r = 0; r < AK_ROWS; ++r) {
        for (int k = 0; k < AK_PICKS; ++k) {
            QString code = QString::number(rows[r].picks[k].code);
            const QString sname = name ? name(code) : QString();
            if (code.size() == 8)
                code = sid8_to_sid6(code);
            set_text(r, 2 * k + 1, code);
            set_text(r, 2 * k + 2, sname);
        }
        if (!shows(model, r, 11, rows[r].picks[0].date)) {
            auto *item = new QStandardItem;
            item->setData(rows[r].picks[0].date, Qt::DisplayRole);
            changes.push_back({r, 11, item});
        }
    }
    if (changes.empty())
        return;
    // Each item set changes the model's layout, and the views lay themselves out again for
    // every one: the grid's cells exist, so the items are set quietly and the views told once.
    emit model->layoutAboutToBeChanged();
    {
        const QSignalBlocker quiet(model);
        for (const Change &c : changes)
            model->setItem(c.row, c.column, c.item);
    }
    emit model->layoutChanged();
    int top = AK_ROWS, bottom = 0, left = 11, right = 0;
    for (const Change &c : changes) {
        top = std::min(top, c.row);
        bottom = std::max(bottom, c.row);
        left = std::min(left, c.column);
        right = std::max(right, c.column);
    }
    emit model->dataChanged(model->index(top, left), model->index(bottom, right));
}

QAk::QAk(QWidget *parent) : PolledPage(parent)
{
    clear_ak_list();
    m_pModel = new QStandardItemModel(this);
    QStringList labels{QString()};
    for (int k = 0; k < AK_PICKS; ++k)
        labels << QStringLiteral("证券代码") << QStringLiteral("证券名称");
    labels << QStringLiteral("日期");
    m_pModel->setHorizontalHeaderLabels(labels);
    for (int r = 0; r < AK_ROWS; ++r)
        m_pModel->setItem(r, 0, new QStandardItem(QStringLiteral("AK%1").arg(r + 1)));
    startThread(new QAkThread(this));
}

void QAk::setupTable(QTableView *view, QStandardItemModel *model)
{
    view->setModel(model);
    // Each text laid out once and the grid filled: the grid is painted whole on every visit.
    view->setItemDelegate(new ShapedTextDelegate(this));
    const int height = style_table_view(view);
    qDebug("QAk::nheight = %d", height);
    view->setColumnWidth(0, 60);
    for (int c = 1; c <= 10; ++c)
        view->setColumnWidth(c, 80);
}

void QAk::initTab()
{
    auto *view = new FilledGridTableView;
    setupTable(view, m_pModel);
    frameViews({view});
}

void QAk::fillTable(QStandardItemModel *model)
{
    if (!list_connection_open())
        return;
    AK_DATA rows[AK_ROWS];
    if (!ak_family().copyToday(rows))
        return;
    fill_ak_rows(model, rows, sid_name_of_key);
}

void QAk::onUpdateView()
{
    fillTable(m_pModel);
    qDebug("QAk::onUpdateView()");
}
