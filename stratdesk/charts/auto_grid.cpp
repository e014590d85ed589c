/*
 * Turns a pane's size into a drawing area with a grid, and keeps the painted picture for reuse.
 * resizeEvent derives the area from the size, the margins and rightReserve, then the row and
 * column counts from the area, so a margin or spacing changed through a setter shows in them only
 * once they are computed again. layerKey gathers what a picture depends on, and drawLayer repaints
 * when that changes. paintEvent draws nothing here and leaves the painting to subclasses.
 */
#include "auto_grid.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

AutoGrid::AutoGrid(QWidget *parent)
    : QWidget(parent), leftMargin(80), rightMargin(80), topMargin(20), bottomMargin(20), rowSpacing(20.0),
      columnSpacing(640.0), minRowSpacing(20.0), minColumnSpacing(640.0), textHeight(15), rightReserve(0)
{
    initBackground();
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    setFont(font);
    const QFontMetrics fm(this->font());
    textHeight = fm.height() + 2;
    labelWidth = fm.horizontalAdvance(QStringLiteral("88888888"));
    // The margins set in the initialiser list give way to ones measured in the font just chosen,
    // so they follow its real size.
    leftMargin = 2;
    rightMargin = fm.horizontalAdvance(QStringLiteral("8888888"));
    topMargin = fm.height() + 2;
    bottomMargin = fm.height() + 2;
}

void AutoGrid::readData()
{
    rowSpacing = minRowSpacing = 20.0;
    columnSpacing = minColumnSpacing = 640.0;
    initBackground();
}

void AutoGrid::initBackground()
{
    setAutoFillBackground(true);
    QPalette palette;
    palette.setBrush(QPalette::Window, QBrush(QColor(QStringLiteral("#000000"))));
    setPalette(palette);
}

int AutoGrid::gridCount(double size, double minSpacing, int smallest)
{
    // A spacing of 0 or less would never end the count: one row then.
    if (minSpacing <= 0)
        return smallest;
    // For size 100 and spacing 20, x runs 80, 60, 40, 20 and the count ends at 3; calcHGridCount
    // then stretches the rows to 100 / 3, about 33.3.
    double x = int(size) - minSpacing;
    if (x <= minSpacing)
        return smallest;
    int count = 0;
    do {
        ++count;
        x = int(x) - minSpacing;
    } while (x > minSpacing);
    return count;
}

void AutoGrid::calcHGridCount()
{
    hGridCount = gridCount(gridHeight, minRowSpacing, 1);
    // gridCount returns at least 1 here, so the division is defined.
    rowSpacing = gridHeight / hGridCount;
}

void AutoGrid::calcVGridCount()
{
    vGridCount = gridCount(gridWidth, minColumnSpacing, 0);
    // With the 640 spacing, a width of 1280 gives no columns and 1281 gives one; without columns
    // the spacing is the whole width.
    columnSpacing = vGridCount > 0 ? gridWidth / vGridCount : gridWidth;
}

void AutoGrid::paintEvent(QPaintEvent *) {}

void AutoGrid::resizeEvent(QResizeEvent *)
{
    widgetWidth = width();
    widgetHeight = height();
    gridHeight = widgetHeight - topMargin - bottomMargin;
    gridWidth = widgetWidth - leftMargin - rightMargin - rightReserve;
    calcHGridCount();
    calcVGridCount();
}

PaneKey AutoGrid::layerKey() const
{
    // A value that changes the drawing but is absent from the key would leave an outdated picture
    // on screen.
    PaneKey key;
    key << leftMargin << rightMargin << topMargin << bottomMargin << widgetWidth << widgetHeight << gridWidth
        << gridHeight << rowSpacing << hGridCount << textHeight << labelWidth << rightReserve << font().key()
        << win.code << win.series.stamp << win.beginIndex << win.endIndex << win.visibleCount;
    return key;
}

void AutoGrid::drawLayer(QPainter &painter, const PaneKey &key, const std::function<void(QPainter &)> &draw)
{
    // A non-null image means the kept picture does not fit the key. layerPainter ends with this
    // block, before the image is drawn to the widget.
    if (QImage *image = layer.stale(this, key)) {
        QPainter layerPainter(image);
        layerPainter.setFont(font());
        draw(layerPainter);
    }
    painter.drawImage(0, 0, layer.image());
}

void AutoGrid::drawHGrid()
{
    QPainter painter(this);
    drawHGrid(painter);
}

void AutoGrid::drawRightBorder()
{
    QPainter painter(this);
    drawRightBorder(painter);
}

void AutoGrid::drawHGrid(QPainter &painter)
{
    QPen pen;
    pen.setColor(QColor(176, 0, 0));
    const int y0 = topMargin;
    const int xl = leftMargin;
    const int xr = widgetWidth - rightMargin;
    const int n = hGridCount;
    if (n < 0)
        return;
    // Draws inner lines only: with 3 rows of 30 from y0 = 20 they lie at 50 and 80.
    for (int i = 1; i < n; ++i) {
        const int y = int(y0 + i * rowSpacing);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawLine(xl, y, xr, y);
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(xr + 1, y, xr + 6, y);
    }
    // calcHGridCount yields at least 1, so 0 comes from setHGridCount, an override or a paint
    // before the first resize; then only the top and bottom edges are drawn.
    if (n == 0) {
        painter.setPen(pen);
        const int yb = int(y0 + gridHeight);
        painter.drawLine(xl, y0, xr, y0);
        painter.drawLine(xl, yb, xr, yb);
    }
}

void AutoGrid::drawRightBorder(QPainter &painter)
{
    vGridCount = 0;
    QPen pen;
    pen.setColor(QColor(176, 0, 0));
    painter.setPen(pen);
    // Adding rightReserve back undoes its subtraction in resizeEvent, so the border meets the row
    // ends: width 500, margins 2 and 48 and reserve 30 give 2 + 420 + 30 = 452, which is 500 - 48.
    const int x = int(leftMargin + gridWidth + rightReserve);
    painter.drawLine(x, 0, x, widgetHeight);
}
