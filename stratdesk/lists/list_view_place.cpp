#include "list_view_place.h"

#include "list_table_model.h"

#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace {

// The view's property that holds its place between refills: the choice while its security is
// away, and the whole place while the table is empty.
const char KEPT_PROPERTY[] = "listViewPlaceKept";

// Makes at the view's current index without scrolling to it, now or when a hidden view is
// shown: the place decides.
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
    const auto *model = qobject_cast<const ListTableModel *>(view->model());
    m_keyed = model && model->keyed() ? model : nullptr;
    const Kept kept = view->property(KEPT_PROPERTY).value<Kept>();
    if (view->model()->rowCount() == 0) {
        m_kept = kept;
        return;
    }
    const QScrollBar *bar = view->verticalScrollBar();
    if (bar->value() > bar->minimum()) {
        m_topRow = std::max(0, view->rowAt(0));
        m_kept.top = keyOf(m_topRow);
        m_kept.topY = view->rowViewportPosition(m_topRow);
    }
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) {
        m_kept.chosen = kept.chosen;
        m_kept.chosenColumn = kept.chosenColumn;
        return;
    }
    m_currentRow = current.row();
    m_currentColumn = current.column();
    if (!view->selectionModel()->isSelected(current)) {
        // Not a choice: one made before stays while its security is away.
        m_kept.chosen = kept.chosen;
        m_kept.chosenColumn = kept.chosenColumn;
        return;
    }
    m_kept.chosen = keyOf(m_currentRow);
    m_kept.chosenColumn = m_currentColumn;
    m_kept.chosenY = view->rowViewportPosition(m_currentRow);
    m_kept.chosenHolds =
        m_kept.chosenY < view->viewport()->height() && m_kept.chosenY + view->rowHeight(m_currentRow) > 0;
}

QString ListViewPlace::keyOf(int row) const { return m_keyed ? m_keyed->key(row) : QString(); }

int ListViewPlace::rowOf(const QString &key) const { return m_keyed ? m_keyed->rowOfKey(key) : -1; }

void ListViewPlace::scrollTo(int row, int y)
{
    // The scroll range of the new rows, which the view would otherwise lay out later.
    m_view->doItemsLayout();
    const int shift = m_view->rowViewportPosition(row) - y;
    QScrollBar *bar = m_view->verticalScrollBar();
    if (m_view->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setValue(bar->value() + shift / std::max(1, m_view->rowHeight(row)));
    else
        bar->setValue(bar->value() + shift);
}

void ListViewPlace::restore()
{
    const QAbstractItemModel *model = m_view->model();
    const int rows = model->rowCount();
    if (rows == 0) {
        m_view->setProperty(KEPT_PROPERTY,
                            m_kept.chosen.isEmpty() && m_kept.top.isEmpty() ? QVariant() : QVariant::fromValue(m_kept));
        return;
    }
    // The choice: followed to its row by the model, or back in the list.
    const QModelIndex current = m_view->currentIndex();
    const bool followed = current.isValid() && m_view->selectionModel()->isSelected(current);
    const int chosenRow = followed ? current.row() : rowOf(m_kept.chosen);

    // The view. A top row whose security left the list, or the head of the list: it keeps its
    // scroll position, and the row at its top its number.
    int topRow = m_topRow;
    if (chosenRow >= 0 && m_kept.chosenHolds) {
        scrollTo(chosenRow, m_kept.chosenY);
    } else if (const int row = rowOf(m_kept.top); row >= 0) {
        scrollTo(row, m_kept.topY);
        topRow = row;
    }

    // The current row: the choice, chosen again if it came back; else where it was in the view.
    if (chosenRow >= 0) {
        if (!followed)
            set_current(m_view, model->index(chosenRow, m_kept.chosenColumn),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else if (m_currentRow >= 0) {
        const int row = std::clamp(topRow + m_currentRow - m_topRow, 0, rows - 1);
        set_current(m_view, model->index(row, m_currentColumn), QItemSelectionModel::NoUpdate);
    }
    Kept away;
    if (chosenRow < 0) {
        away.chosen = m_kept.chosen;
        away.chosenColumn = m_kept.chosenColumn;
    }
    m_view->setProperty(KEPT_PROPERTY, away.chosen.isEmpty() ? QVariant() : QVariant::fromValue(away));
}
