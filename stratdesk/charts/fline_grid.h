// The intraday price pane of the intraday window (FLineGrid3) and its variant (FLineGrid2):
// today's price line across the 240-minute day, a price scale on the left and a percentage scale
// against the previous close on the right, ten band lines from the minute series, the day's
// turning points and a title with the band width. Both also carry a K-line layer over the day
// bars that their constructor loads, which no paint calls.
#pragma once
#include "auto_grid.h"
#include "kline_series.h"

#include <QFont>

class QPainter;

// One derived line of the price pane: its value, pen, the minutes it is drawn at and its label.
struct IndicatorLine {
    float KLINE_DATA::*value;  // null: the close
    QColor colour;
    int width;
    bool dotted;
    int when;            // 0 every minute, -1 where the slow line is at most 20, 1 at least 80
    QColor labelColour;  // invalid: the default label colour
    int label;           // 0 none, 1 the value, 2 the value with the band's upper and lower limits
};

// Which fields of the bar record play the band's roles in one of the two panes.
struct LineSet {
    IndicatorLine lines[10];
    float KLINE_DATA::*upper;
    float KLINE_DATA::*lower;
    float KLINE_DATA::*base;
    float KLINE_DATA::*up25;
    float KLINE_DATA::*slow;
    QColor defaultLabel;
    QColor limitLabel;  // colour of the upper and lower limit labels of line 0
};

class FLineGridBase : public AutoGrid {
    Q_OBJECT
public:
    explicit FLineGridBase(const LineSet &lines, QWidget *parent = nullptr);

    void initPaneSettings();
    void readData() override;

    // Paint steps.
    void loadIntraday();
    void calcLayout();
    void drawFrame(QPainter &painter);
    void drawTimeGrid(QPainter &painter);
    void drawPlot(QPainter &painter);
    void drawPriceAxis(QPainter &painter);
    void drawPriceLines(QPainter &painter);
    void drawIndicatorLine(QPainter &painter, int index, const QColor &colour, int width, bool dotted);
    virtual void drawTurns(QPainter &painter) = 0;
    void drawTitle();

    // Plot mapping.
    int x(int i) const;
    int y(float v) const;

    // Operations no paint path calls.
    void drawTimeAxis(QPainter &painter);
    int plotPriceToY(float price) const { return y(price); }
    void drawPriceAxisIfRange(QPainter &painter);
    void drawLegacyLine(QPainter &painter, int index, const QColor &colour, int width, bool dotted);
    void calcPriceRange();
    void drawKPriceLabels();
    void drawGoldenLevels();
    void drawCandles();
    void drawMALine(int period);
    void drawCursorVLine();
    void drawMouseVLine();
    void drawMouseHLine();
    void drawCursorHLine();
    void drawCursorTip();
    void drawPriceTip();
    void drawCursorCross();
    void drawMouseCross();
    void drawKLineLayer();

    QFont paneFont;
    int16_t openHour = 9, openMinute = 30;
    int16_t afternoonHour = 13, afternoonMinute = 0;
    int16_t noonHour = 11, noonMinute = 30;
    int16_t closeHour = 15, closeMinute = 0;
    int minutesPerDay = 240;
    float lowClose = 0, highClose = 0;
    int lineHeight = 15;
    int leftLabelWidth = 0;
    int rightLabelWidth = 0;
    int frameRight = 0, frameLeft = 0, frameBottom = 0;
    int plotLeft = 0, plotTop = 0, plotRight = -1, plotBottom = -1;
    int priceRowSpacing = 20;
    float prevClose = 0;
    int firstIndex = 0;
    int lastIndex = 0;

signals:
    void show_k_info(int);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    bool fundCode() const;
    QString lineLabel(float value) const;
    // Left-aligned text whose box starts at x0 (moved left to end at the plot's right edge).
    void drawLineLabel(QPainter &painter, int x0, int top, const QString &text, int extra);
    // A horizontal line from minute i to the last minute at the close of i, for the turn marks.
    void drawTurnLine(QPainter &painter, int i, const QColor &colour);
    std::vector<float> closes() const;

    const LineSet &m_lines;

private:
    double kStep() const { return win.visibleCount > 0 ? gridWidth / win.visibleCount : 0.0; }
    int yk(double v) const;
    int kBarAtMouse() const;
};

class FLineGrid3 : public FLineGridBase {
    Q_OBJECT
public:
    explicit FLineGrid3(QWidget *parent = nullptr);
    void drawTurnMarkers(QPainter &painter);
    void drawTurns(QPainter &painter) override { drawTurnMarkers(painter); }
    int markSize = 10;
};

class FLineGrid2 : public FLineGridBase {
    Q_OBJECT
public:
    explicit FLineGrid2(QWidget *parent = nullptr);
    void drawEntryExitLines(QPainter &painter);
    void drawTurns(QPainter &painter) override { drawEntryExitLines(painter); }
};
