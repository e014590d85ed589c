// What the cumulative-gain chart draws for one buy date: a line per model over the days since
// the buy date, and the axes that hold them. Pure functions, tested without a window.
#pragma once
#include "records/zonghe_xiaolv.h"

#include <QPointF>
#include <QVector>

struct ZongheAxes {
    double xMin, xMax;
    int xTicks;
    double yMin, yMax;
    int yTicks;
};

// The step between labelled day ticks: the smallest of 1, 2, 5, 10, 20, 50, ... days that puts
// at most maxLabels labels on 0 .. xMax, so 250 days do not print 250 overlapping numbers.
// Every label stays a whole day counted from the buy date.
int zonghe_x_label_step(double xMax, int maxLabels);

// The axes before any history and whenever there is nothing to draw.
ZongheAxes zonghe_initial_axes();

struct ZongheChartData {
    QVector<QPointF> series[ZONGHE_MODELS];  // (day index, cumulative gain)
    ZongheAxes axes;
};

// The points of every model and the axes: x from 0 to the last day, y from the lowest to the
// highest gain of all six lines. No points gives the initial axes; a single day or a flat set of
// gains gets a range of non-zero width around it.
ZongheChartData zonghe_chart_data(const ZONGHE_XIAOLV_HIS_DATA &blob);
