// What the list pages' colour rules share: the "no colour" background and the way a rule is put
// on an item of a standard model.
#pragma once
#include <QColor>

class QStandardItemModel;

// Fully transparent (1, 0, 0, alpha 0): the background of a cell that no rule colours.
inline QColor list_transparent() { return QColor(1, 0, 0, 0); }

// A solid brush of color as the background of the existing item at (row, column); nothing
// when there is no item there.
void set_item_background(QStandardItemModel *model, int row, int column, const QColor &color);
