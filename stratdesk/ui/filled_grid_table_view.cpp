/*
 * Lets the stock view paint the cells without grid lines, then fills the lines over them as thin
 * rectangles. The constructor's Qt::NoPen style is the switch: with another style, or the grid
 * turned off, fillGrid() is not called. Each rectangle of the dirty region is clipped to the
 * table's sections and turned into ranges of visual rows and columns, whose edges are then filled.
 */
#include "filled_grid_table_view.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

FilledGridTableView::FilledGridTableView(QWidget *parent) : QTableView(parent) { setGridStyle(Qt::NoPen); }

void FilledGridTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (showGrid() && gridStyle() == Qt::NoPen)
        fillGrid(event->region());
}

void FilledGridTableView::fillGrid(const QRegion &region)
{
    const QHeaderView *vertical = verticalHeader();
    const QHeaderView *horizontal = horizontalHeader();
    if (horizontal->count() == 0 || vertical->count() == 0 || !itemDelegate())
        return;
    const QStyleOptionViewItem option = viewOptions();
    // fromRgba() keeps the alpha of the style's colour, which QColor(QRgb) would drop.
    const QColor color = QColor::fromRgba(QRgb(QWidget::style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    // Last pixel of the last column: a length of 500 scrolled by 100 gives 399. Right to left, x
    // is the width 400, so a 600 pixel viewport starts its grid at 200.
    const int x = horizontal->length() - horizontal->offset() - (rightToLeft ? 0 : 1);
    const int y = vertical->length() - vertical->offset() - 1;

    QPainter painter(viewport());
    for (QRect dirty : region) {
        dirty.setBottom(qMin(dirty.bottom(), y));
        if (rightToLeft)
            dirty.setLeft(qMax(dirty.left(), viewport()->width() - x));
        else
            dirty.setRight(qMin(dirty.right(), x));
        if (!dirty.isValid())
            continue;
        int left = horizontal->visualIndexAt(dirty.left());
        int right = horizontal->visualIndexAt(dirty.right());
        // Right to left, the left edge lies in the higher visual column.
        if (rightToLeft)
            qSwap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = horizontal->count() - 1;
        int bottom = vertical->visualIndexAt(dirty.bottom());
        if (bottom == -1)
            bottom = vertical->count() - 1;
        int top = 0;
        if (alternatingRowColors() && vertical->sectionsHidden()) {
            const int offset = vertical->offset();
            // Adds up heights until they pass the scroll offset: with rows of 20 and an offset of
            // 50, the sums 20, 40, 60 stop at row 2.
            for (int at = 0; (at += vertical->sectionSize(top)) <= offset && top < bottom; ++top) {
            }
        } else {
            top = vertical->visualIndexAt(dirty.top());
        }
        if (top == -1 || top > bottom)
            continue;
        while (bottom > 0 && vertical->isSectionHidden(vertical->logicalIndex(bottom)))
            --bottom;
        // Rows first, then columns, as the stock view draws them (a translucent colour shows
        // the crossings).
        for (int v = top; v <= bottom; ++v) {
            const int row = vertical->logicalIndex(v);
            if (vertical->isSectionHidden(row))
                continue;
            // The line takes the row's own last pixel: a row at 40 with height 20 is ruled at 59.
            painter.fillRect(QRect(dirty.left(), rowViewportPosition(row) + rowHeight(row) - 1, dirty.width(), 1), color);
        }
        for (int h = left; h <= right; ++h) {
            const int column = horizontal->logicalIndex(h);
            if (horizontal->isSectionHidden(column))
                continue;
            // The line is the column's right edge, or its left edge when right to left: for
            // position 100 and width 80, 179 or 100.
            int at = columnViewportPosition(column);
            if (!rightToLeft)
                at += columnWidth(column) - 1;
            painter.fillRect(QRect(at, dirty.top(), 1, dirty.height()), color);
        }
    }
}
