// What a table view shows of a list around a refill, so the user keeps looking at what they
// looked at (a model with a key column keeps rows on their securities). The view's anchor row is
// remembered with its place in the viewport before the refill and put back at that place once
// the rows are in: the current row while it is on screen, otherwise the row at the top (a user
// who clicked a row and scrolled on, or a table focused by keyboard on row 0). A current row
// whose security left the list stays current, unselected, at its row number, so Up and Down go
// on from where the user was. A view without a current row is left alone.
#pragma once
#include <QPersistentModelIndex>

class QTableView;

class ListViewPlace {
public:
    explicit ListViewPlace(QTableView *view);
    // Puts a current row that lost its security back at its row and scrolls the view so the
    // anchor row is where it was before (as near as the scroll range allows).
    void restore();

private:
    QTableView *m_view;
    int m_currentRow = -1;  // before the refill; -1: none
    int m_currentColumn = 0;
    bool m_anchorIsCurrent = false;
    QPersistentModelIndex m_anchor;  // follows its row through the refill
    int m_top = 0;                   // the anchor row's top in the viewport before
};
