// The base of every classic chart pane: black background, the pane font, four margins, the
// drawing area inside them, a horizontal grid whose row count follows from the height, and the
// two grid elements all panes share (dotted rows with ticks, the right border).
#pragma once
#include "bar_window.h"
#include "pane_layer.h"

#include <QWidget>
#include <functional>

class QPainter;

class AutoGrid : public QWidget {
    Q_OBJECT
public:
    explicit AutoGrid(QWidget *parent = nullptr);

    virtual void readData();
    virtual void initBackground();
    virtual void calcHGridCount();
    virtual void calcVGridCount();

    void drawHGrid();
    void drawRightBorder();
    void drawHGrid(QPainter &painter);
    void drawRightBorder(QPainter &painter);
    void drawExtra() {}

    int getLeftMargin() const { return leftMargin; }
    void setLeftMargin(int v) { leftMargin = v; }
    int getRightMargin() const { return rightMargin; }
    void setRightMargin(int v) { rightMargin = v; }
    int getTopMargin() const { return topMargin; }
    void setTopMargin(int v) { topMargin = v; }
    int getBottomMargin() const { return bottomMargin; }
    void setBottomMargin(int v) { bottomMargin = v; }
    int getWidgetHeight() const { return widgetHeight; }
    int getWidgetWidth() const { return widgetWidth; }
    double getGridHeight() const { return gridHeight; }
    double getGridWidth() const { return gridWidth; }
    int getHGridCount() const { return hGridCount; }
    void setHGridCount(int v) { hGridCount = v; }
    int getVGridCount() const { return vGridCount; }
    void setVGridCount(int v) { vGridCount = v; }
    double getMinRowSpacing() const { return minRowSpacing; }
    void setMinRowSpacing(double v) { minRowSpacing = v; }
    double getMinColumnSpacing() const { return minColumnSpacing; }
    void setMinColumnSpacing(double v) { minColumnSpacing = v; }
    double getRowSpacing() const { return rowSpacing; }
    double getColumnSpacing() const { return columnSpacing; }
    int getRightReserve() const { return rightReserve; }
    void setRightReserve(int v) { rightReserve = v; }

    // Row count of an area of the given height: max(1, ceil(h / s) - 2) for whole numbers;
    // columns leave it at 0 (not 1) when the area is at most twice the spacing.
    static int gridCount(double size, double minSpacing, int smallest);

    int leftMargin;
    int rightMargin;
    int topMargin;
    int bottomMargin;
    int widgetHeight = 0;
    int widgetWidth = 0;
    double gridHeight = 0;
    double gridWidth = 0;
    double rowSpacing;
    double columnSpacing;
    int hGridCount = 0;
    int vGridCount = 0;
    double minRowSpacing;
    double minColumnSpacing;
    int textHeight;
    int labelWidth = 0;
    int rightReserve;
    BarWindow win;

    bool acceptCode(const QString &c) { return win.series.acceptCode(c); }

protected:
    // The key of what every pane's picture depends on: the geometry, the font, the code and the
    // bars of the series; a pane adds what its own drawing reads.
    PaneKey layerKey() const;
    // Draws the pane's picture with painter: the one kept when key is unchanged, else the one
    // draw paints anew on black in the pane's font.
    void drawLayer(QPainter &painter, const PaneKey &key, const std::function<void(QPainter &)> &draw);
    PaneLayer layer;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
