// What a table view shows of a list around a refill, so the user keeps looking at what they
// looked at (a model with a key column keeps rows on their securities). The view's anchor row is
// remembered with its place in the viewport before the refill and put back at that place once
// the rows are in: the current row while the user's selection is on it and it is on screen,
// otherwise the row at the top (a user who clicked a row and scrolled on, a table focused by
// keyboard on row 0, a row left current by a security that went), unless the view is at the
// head of the list, where it stays. A current row whose security left the list stays current,
// unselected, at its row number, so Up and Down go on from where the user was. A refill that
// empties the table keeps the user's chosen security with the view until rows come back, and
// chooses it again if it is among them. A view without a current row is otherwise left alone.
#pragma once
#include <QMetaType>
#include <QPersistentModelIndex>
#include <QString>

class QTableView;

class ListViewPlace {
public:
    explicit ListViewPlace(QTableView *view);
    // Puts a current row that lost its security back at its row, or the chosen security of an
    // emptied table back as current and selected, and scrolls the view so the anchor row is
    // where it was before (as near as the scroll range allows).
    void restore();

    // The security the user's selection was on, by its key, and where its row was.
    struct Chosen {
        QString key;  // empty: none
        int column = 0;
        int top = 0;  // in the viewport
    };

private:
    QTableView *m_view;
    int m_currentRow = -1;  // before the refill; -1: none
    int m_currentColumn = 0;
    bool m_anchorIsCurrent = false;
    QPersistentModelIndex m_anchor;  // follows its row through the refill
    int m_top = 0;                   // the anchor row's top in the viewport before
    Chosen m_chosen;                 // before the refill, or kept by the view through an empty one
};
Q_DECLARE_METATYPE(ListViewPlace::Chosen)
