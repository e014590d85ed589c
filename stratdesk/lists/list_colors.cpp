/*
 * Colours one cell of a standard model, quietly doing nothing for a null model or an empty cell.
 */
#include "list_colors.h"

#include <QBrush>
#include <QStandardItemModel>

void set_item_background(QStandardItemModel *model, int row, int column, const QColor &color)
{
    QStandardItem *item = model ? model->item(row, column) : nullptr;
    if (item)
        item->setData(QBrush(color, Qt::SolidPattern), Qt::BackgroundRole);
}
