// The lowest pane of the intraday window: the KKT0 oscillator of today's minute closes with its
// five reference levels, rising and falling bars, and arrows where it leaves its extreme zones.
#pragma once
#include "auto_grid.h"
#include "intraday_lines.h"
#include "kline_series.h"

#include <QImage>

class fkkt0 : public AutoGrid {
    Q_OBJECT
public:
    explicit fkkt0(QWidget *parent = nullptr);

    void readData() override;
    void calcKkt0();
    void drawValueAxis();
    void drawKkt0();
    void drawTimeAxis();
    void drawTitle();
    void drawVolumeMALine(int period);

    int barCount = 0;
    int minutesPerDay = 240;
    double maxValue = 4.0;
    int32_t volumeDivisor = 1;
    float columnWidth = 0;
    float kkt0[KKT0_MINUTES] = {};
    QImage upImage;
    QImage downImage;

public slots:
    void updateView() { update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double minuteWidth() const { return gridWidth / minutesPerDay; }
    double X(int i) const { return leftMargin + minuteWidth() / 2 + (i - win.beginIndex) * minuteWidth(); }
    double Y(double v) const { return widgetHeight - gridHeight / maxValue * v - bottomMargin; }
};
