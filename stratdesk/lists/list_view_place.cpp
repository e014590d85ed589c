#include "list_view_place.h"

#include "list_table_model.h"

#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace {

// The view's property that holds the chosen security while the table is empty.
const char CHOSEN_PROPERTY[] = "listViewPlaceChosen";

// Makes at the view's current index without scrolling to it, now or when a hidden view is
// shown: the anchor decides.
void set_current(QTableView *view, const QModelIndex &at, QItemSelectionModel::SelectionFlags command)
{
    const bool autoScroll = view->hasAutoScroll();
    view->setAutoScroll(false);
    view->selectionModel()->setCurrentIndex(at, command);
    view->setAutoScroll(autoScroll);
}

}  // namespace

ListViewPlace::ListViewPlace(QTableView *view) : m_view(view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) {
        m_chosen = view->property(CHOSEN_PROPERTY).value<Chosen>();
        return;
    }
    m_currentRow = current.row();
    m_currentColumn = current.column();
    const int top = view->rowViewportPosition(m_currentRow);
    // A current row the user did not choose (focus by keyboard, a row whose security went)
    // does not move the view.
    const bool chosen = view->selectionModel()->isSelected(current);
    m_anchorIsCurrent = chosen && top < view->viewport()->height() && top + view->rowHeight(m_currentRow) > 0;
    if (chosen) {
        if (const auto *model = qobject_cast<const ListTableModel *>(view->model()))
            m_chosen = {model->text(m_currentRow, model->keyColumn()), m_currentColumn, top};
    }
    // Else the security at the top, unless the view shows the head of the list: it stays there.
    int row = m_currentRow;
    if (!m_anchorIsCurrent) {
        const QScrollBar *bar = view->verticalScrollBar();
        row = bar->value() > bar->minimum() ? view->rowAt(0) : -1;
    }
    if (row < 0)
        return;
    m_anchor = view->model()->index(row, 0);
    m_top = view->rowViewportPosition(row);
}

void ListViewPlace::restore()
{
    QAbstractItemModel *model = m_view->model();
    const int rows = model->rowCount();
    if (rows == 0) {
        m_view->setProperty(CHOSEN_PROPERTY, m_chosen.key.isEmpty() ? QVariant() : QVariant::fromValue(m_chosen));
        return;
    }
    m_view->setProperty(CHOSEN_PROPERTY, QVariant());
    QModelIndex anchor = m_anchor;
    if (!m_view->currentIndex().isValid()) {
        const auto *keyed = qobject_cast<const ListTableModel *>(model);
        const int chosenRow = m_currentRow < 0 && keyed && !m_chosen.key.isEmpty() ? keyed->rowOfKey(m_chosen.key) : -1;
        if (chosenRow >= 0) {
            // The rows are back after an empty table, with the user's security: it is chosen
            // again, at its place on screen or the nearest place in view.
            anchor = model->index(chosenRow, m_chosen.column);
            set_current(m_view, anchor, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            const int lowest = m_view->viewport()->height() - m_view->rowHeight(chosenRow);
            m_top = std::clamp(m_chosen.top, 0, std::max(0, lowest));
        } else if (m_currentRow >= 0) {
            const QModelIndex at = model->index(std::min(m_currentRow, rows - 1), m_currentColumn);
            set_current(m_view, at, QItemSelectionModel::NoUpdate);
            if (m_anchorIsCurrent)
                anchor = at;
        }
    }
    // A top row whose security left the list, or a view at the head of the list: the view keeps
    // its scroll position.
    if (!anchor.isValid())
        return;
    // The scroll range of the new rows, which the view would otherwise lay out later.
    m_view->doItemsLayout();
    const int row = anchor.row();
    const int shift = m_view->rowViewportPosition(row) - m_top;
    QScrollBar *bar = m_view->verticalScrollBar();
    if (m_view->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setValue(bar->value() + shift / std::max(1, m_view->rowHeight(row)));
    else
        bar->setValue(bar->value() + shift);
}
