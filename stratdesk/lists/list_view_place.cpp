#include "list_view_place.h"

#include <QScrollBar>
#include <QTableView>
#include <algorithm>

ListViewPlace::ListViewPlace(QTableView *view) : m_view(view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    m_currentRow = current.row();
    m_currentColumn = current.column();
    const int top = view->rowViewportPosition(m_currentRow);
    m_anchorIsCurrent = top < view->viewport()->height() && top + view->rowHeight(m_currentRow) > 0;
    const int row = m_anchorIsCurrent ? m_currentRow : view->rowAt(0);
    if (row < 0)
        return;
    m_anchor = view->model()->index(row, 0);
    m_top = view->rowViewportPosition(row);
}

void ListViewPlace::restore()
{
    if (m_currentRow < 0)
        return;
    QAbstractItemModel *model = m_view->model();
    const int rows = model->rowCount();
    QModelIndex anchor = m_anchor;
    if (!m_view->currentIndex().isValid() && rows > 0) {
        const QModelIndex at = model->index(std::min(m_currentRow, rows - 1), m_currentColumn);
        // Without scrolling to it, now or when a hidden view is shown: the anchor decides.
        const bool autoScroll = m_view->hasAutoScroll();
        m_view->setAutoScroll(false);
        m_view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        m_view->setAutoScroll(autoScroll);
        if (m_anchorIsCurrent)
            anchor = at;
    }
    // A top row whose security left the list: the view keeps its scroll position.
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
