// The middle pane of the intraday window: today's minute volumes as thin bars on the 240-minute
// axis, with the volume scale on the right.
#pragma once
#include "auto_grid.h"
#include "kline_series.h"

class fVolumeGrid : public AutoGrid {
    Q_OBJECT
public:
    explicit fVolumeGrid(QWidget *parent = nullptr);

    void readData() override;
    void drawVolumeMA(int period);
    bool acceptCode(const QString &c) { return series.acceptCode(c); }

    KLineSeries series;
    int beginIndex = 0;
    int endIndex = 0;
    int visibleCount = 240;
    double maxVolume = 0;
    int32_t volumeUnit = 1;
    int candleWidth = 0;
    QString code;

public slots:
    void updateView() { update(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
