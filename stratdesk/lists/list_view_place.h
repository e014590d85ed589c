// What a table view shows of a list around a refill: the current row, remembered with its place
// in the viewport before the refill, is put back at that place once the rows are in (a model
// with a key column keeps the current row on the same security), so the user keeps looking at
// what they looked at. A view without a current row is left alone.
#pragma once
class QTableView;

class ListViewPlace {
public:
    explicit ListViewPlace(QTableView *view);
    // Scrolls the view so the current row is where it was before (as near as the scroll range
    // allows); nothing when there is no current row any more.
    void restore();

private:
    QTableView *m_view;
    bool m_hadCurrent;
    int m_top = 0;  // the current row's top in the viewport before
};
