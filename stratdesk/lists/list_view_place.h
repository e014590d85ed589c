// What a table view shows of a list around a refill, so the user keeps looking at what they
// looked at (a keyed model keeps rows on their securities). The user's choice is the security of
// the selected current row. The view keeps the choice where it was on screen while it is there;
// otherwise the security at its top row where it was, or the head of the list, where it stays.
// A current row that is not on the choice (a table focused by keyboard, a row deselected, a row
// whose security went) keeps its place in that view, so Up and Down go on from where the user
// was. A choice whose security leaves the list is kept with the view and chosen again when its
// security comes back, without moving the view; a refill that empties the table keeps the view's
// place (the choice on screen, the top row's security or the head) with it until rows come back.
#pragma once
#include <QMetaType>
#include <QString>

class ListTableModel;
class QTableView;

class ListViewPlace {
public:
    explicit ListViewPlace(QTableView *view);
    // Scrolls the view back to its place (as near as the scroll range allows), chooses the kept
    // choice again if its security is back, and puts a current row that is not on the choice
    // back at its place in the view.
    void restore();

    // The place by securities' keys, as the view keeps it between refills.
    struct Kept {
        QString chosen;  // the choice; empty: none
        int chosenColumn = 0;
        bool chosenHolds = false;  // the choice holds the view, at chosenY
        int chosenY = 0;
        QString top;  // the security at the top row, at topY; empty: the head of the list
        int topY = 0;
    };

private:
    // The key of a row; empty for a model without keys.
    QString keyOf(int row) const;
    int rowOf(const QString &key) const;
    // Scrolls the view so that row's top is at y in the viewport.
    void scrollTo(int row, int y);

    QTableView *m_view;
    const ListTableModel *m_keyed;  // null: the model has no keys
    Kept m_kept;
    int m_topRow = 0;       // the view's top row before the refill (0 at the head of the list)
    int m_currentRow = -1;  // before the refill; -1: none
    int m_currentColumn = 0;
};
Q_DECLARE_METATYPE(ListViewPlace::Kept)
