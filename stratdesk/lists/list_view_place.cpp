#include "list_view_place.h"

#include <QScrollBar>
#include <QTableView>
#include <algorithm>

ListViewPlace::ListViewPlace(QTableView *view) : m_view(view), m_hadCurrent(view->currentIndex().isValid())
{
    if (m_hadCurrent)
        m_top = view->rowViewportPosition(view->currentIndex().row());
}

void ListViewPlace::restore()
{
    if (!m_hadCurrent || !m_view->currentIndex().isValid())
        return;
    // The scroll range of the new rows, which the view would otherwise lay out later.
    m_view->doItemsLayout();
    const int row = m_view->currentIndex().row();
    const int shift = m_view->rowViewportPosition(row) - m_top;
    QScrollBar *bar = m_view->verticalScrollBar();
    if (m_view->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setValue(bar->value() + shift / std::max(1, m_view->rowHeight(row)));
    else
        bar->setValue(bar->value() + shift);
}
