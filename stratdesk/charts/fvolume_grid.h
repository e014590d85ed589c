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

    double maxVolume = 0;
    int32_t volumeUnit = 1;

public slots:
    void updateView() { update(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
