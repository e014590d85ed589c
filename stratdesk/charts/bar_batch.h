// The shapes of a pane's bars collected per style and drawn style by style, one drawLines or
// drawRects call each, instead of a pen change and a call per shape. The picture is the one of
// drawing bar by bar: the shapes of one bar must come in style order, and when a bar reaches into
// the pixel columns of a bar collected before it, everything collected before it is drawn first,
// so that overlapping bars still paint over each other in their order.
#pragma once
#include <QBrush>
#include <QLine>
#include <QPen>
#include <QRect>
#include <QVector>
#include <climits>
#include <vector>

class QPainter;

class BarBatch {
public:
    explicit BarBatch(QPainter &painter);
    ~BarBatch() { flush(); }
    BarBatch(const BarBatch &) = delete;
    BarBatch &operator=(const BarBatch &) = delete;

    // Styles draw in the order they were added; a style draws its lines, then its rectangles,
    // then its ellipses.
    int addStyle(const QPen &pen, const QBrush &brush = Qt::NoBrush);
    void line(int style, int x1, int y1, int x2, int y2);
    void rect(int style, const QRect &r);
    void ellipse(int style, const QRect &r);
    // Closes the shapes of one bar.
    void endBar();
    void flush();

private:
    struct Style {
        QPen pen;
        QBrush brush;
        int reach;  // columns the pen adds on either side of a shape
        QVector<QLine> lines;
        QVector<QRect> rects;
        QVector<QRect> ellipses;
        // Where the shapes of the current bar start.
        int barLines = 0;
        int barRects = 0;
        int barEllipses = 0;
    };
    void widen(int left, int right);
    // Draws and drops the shapes before the current bar's, or all of them.
    void draw(bool all);
    void drawLines(const Style &s, int count);

    QPainter &m_painter;
    std::vector<Style> m_styles;
    int m_margin;             // a column more on each side where pixels are not whole columns
    bool m_fillLines;          // axis-aligned lines filled as rectangles (whole pixels, no antialiasing)
    int m_right = INT_MIN;    // the last column of the bars collected before the current one
    int m_barLeft = INT_MAX;  // the columns of the current bar
    int m_barRight = INT_MIN;
};
