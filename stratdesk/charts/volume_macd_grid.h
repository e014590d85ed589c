// The volume and MACD panes under the candles of the day K-line window: the same window of the
// newest 150 daily bars, each with a "修改参数" button that opens its parameter dialog.
#pragma once
#include "auto_grid.h"
#include "kline_series.h"

class QPainter;
class QPushButton;
class reset_vol_para_Dlg;
class reset_macd_para_Dlg;

class kVolumeGrid : public AutoGrid {
    Q_OBJECT
public:
    explicit kVolumeGrid(QWidget *parent = nullptr);
    ~kVolumeGrid() override;

    void readData() override;
    void calcVolumeRange();
    // The candle width the bars are drawn with.
    void placeBars();
    void drawVolumeTitle(QPainter &painter);
    void drawVolumeAxis(QPainter &painter);
    void drawVolumeBars(QPainter &painter);
    void drawVolumeMA(QPainter &painter, int period);
    void placeParamButton();
    // The last bar the pane draws, one past: no projected day.
    int drawEnd() const;

    double maxVolume = 0;
    int32_t volumeUnit = 1;
    QPushButton *paramButton = nullptr;
    reset_vol_para_Dlg *paramDialog = nullptr;

public slots:
    void OnClickedButton1();
    void updateView();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

class macdGrid : public AutoGrid {
    Q_OBJECT
public:
    explicit macdGrid(QWidget *parent = nullptr);
    ~macdGrid() override;

    void readData() override;
    void calcMacdRange();
    void placeBars();
    void drawMacdTitle(QPainter &painter);
    void drawMacdAxis(QPainter &painter);
    void drawMacdBars(QPainter &painter);
    void drawMacdLine(QPainter &painter, int which);
    void placeParamButton();
    int drawEnd() const;

    double macdRange = 0;
    double macdMax = 0;
    double macdMin = 0;
    QPushButton *paramButton = nullptr;
    reset_macd_para_Dlg *paramDialog = nullptr;

public slots:
    void OnClickedButton1();
    void updateView();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
