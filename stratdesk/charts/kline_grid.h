// The candle pane of the day K-line window: the newest 150 daily bars on a logarithmic (or
// linear) price scale, the window's extremes, the Gann-square marks, a trend line through them
// and a cross-hair for the mouse or the arrow keys.
#pragma once
#include "auto_grid.h"
#include "kline_series.h"

class KLineGrid : public AutoGrid {
    Q_OBJECT
public:
    explicit KLineGrid(QWidget *parent = nullptr);

    void readData() override;
    void calcPriceRange();
    float priceToY(float price);
    // The candle width and the scale the bars are drawn with.
    void placeBars();
    void drawPriceAxis(QPainter &painter);
    void drawBars(QPainter &painter);
    // What is drawn over the bars at every paint: the date of the bar under the mouse, the trend
    // line and the labels of the window's extremes.
    void drawCursorDate(QPainter &painter);
    void drawTrendLine(QPainter &painter);
    void drawExtremes(QPainter &painter);
    void drawCode(QPainter &painter);
    void drawAll(QPainter &painter);
    void drawMouseHLine(QPainter &painter);
    void drawMouseVLine(QPainter &painter);
    void drawPriceTip(QPainter &painter);
    void drawMouseCross(QPainter &painter);
    void drawCursorVLine(QPainter &painter);
    void drawCursorHLine(QPainter &painter);
    void drawCursorLines(QPainter &painter);
    // Drawing operations no paint path calls.
    void drawMALine(int period);
    void drawWelogLine(int which);
    void drawGoldenBand();
    void drawBandMark(QPainter &painter, int index, int label);

    int markSize = 6;
    int axisMode = 2;

signals:
    void show_k_info(int);
    void updateView();

public slots:
    void OnClickedButton1() {}
    void OnClickedButton2() {}
    void OnClickedButton3() {}
    void OnClickedButton_para();
    void updateView_k() { update(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double barStep() const;
    double leftX(int i) const { return leftMargin + (i - win.beginIndex) * barStep(); }
    double centreX(int i) const { return leftX(i) + win.candleWidth * 0.5; }
    // The bar under mouseX, kept inside the window.
    int barAtMouse() const;
    template <typename T>
    void drawPolyline(T KLINE_DATA::*field, const QColor &colour);
};
