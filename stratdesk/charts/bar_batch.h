// The shapes of a pane's bars collected per style and drawn style by style, one drawLines or
// drawRects call each, instead of a pen change and a call per shape. The picture is the one of
// drawing bar by bar as long as the shapes of one bar come in style order and different bars
// keep to their own pixel columns; a bar that reaches into the columns of the bar before it has
// everything collected so far drawn first, so that overlapping bars still paint in their order.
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
    explicit BarBatch(QPainter &painter) : m_painter(painter) {}
    ~BarBatch() { flush(); }
    BarBatch(const BarBatch &) = delete;
    BarBatch &operator=(const BarBatch &) = delete;

    // Styles draw in the order they were added; a style draws its lines, then its rectangles,
    // then its ellipses.
    int addStyle(const QPen &pen, const QBrush &brush = Qt::NoBrush);
    // The next bar's shapes lie in the pixel columns left .. right.
    void startBar(int left, int right);
    void line(int style, int x1, int y1, int x2, int y2) { m_styles[size_t(style)].lines.append(QLine(x1, y1, x2, y2)); }
    void rect(int style, const QRect &r) { m_styles[size_t(style)].rects.append(r); }
    void ellipse(int style, const QRect &r) { m_styles[size_t(style)].ellipses.append(r); }
    void flush();

private:
    struct Style {
        QPen pen;
        QBrush brush;
        QVector<QLine> lines;
        QVector<QRect> rects;
        QVector<QRect> ellipses;
    };
    QPainter &m_painter;
    std::vector<Style> m_styles;
    int m_right = INT_MIN;  // the last column of the bars collected
};
