/*
 * Turns one history blob into a line of points per model and the axis ranges around them, and
 * separately picks the spacing of day labels; no state survives a call.
 */
#include "zonghe_chart_data.h"

#include <algorithm>
#include <cmath>

ZongheAxes zonghe_initial_axes() { return {0, 100, 5, -10, 10, 5}; }

int zonghe_x_label_step(double xMax, int maxLabels)
{
    maxLabels = std::max(maxLabels, 2);
    const double span = xMax > 0 ? xMax : 0.0;  // NaN too
    for (int scale = 1;; scale *= 10) {
        for (int m : {1, 2, 5}) {
            const int step = m * scale;
            // With xMax 249 and maxLabels 10, steps 1, 2, 5, 10 and 20 would give 250, 125, 50, 25
            // and 13 labels; 50 gives 5 and is returned. The second condition ends the search
            // before scale can overflow an int.
            if (std::floor(span / step) + 1 <= maxLabels || step >= 1000000000 / 10)
                return step;
        }
    }
}

ZongheChartData zonghe_chart_data(const ZONGHE_XIAOLV_HIS_DATA &blob)
{
    ZongheChartData out;
    const int n = blob.key >= 1 ? zonghe_day_count(blob) : 0;
    if (n == 0) {
        out.axes = zonghe_initial_axes();
        return out;
    }
    float lo = 10000.0f, hi = -10000.0f;
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        out.series[m].reserve(n);
        for (int j = 0; j < n; ++j) {
            const float y = blob.days[j].modelGain[m];
            lo = std::min(lo, y);
            hi = std::max(hi, y);
            out.series[m].append(QPointF(j, double(y)));
        }
    }
    ZongheAxes &a = out.axes;
    a.xMin = 0;
    a.xMax = n - 1;
    a.xTicks = n;
    if (n == 1) {
        a.xMax = 1;
        a.xTicks = 2;
    }
    a.yMin = lo;
    a.yMax = hi;
    a.yTicks = 10;
    if (!(hi > lo)) {
        a.yMin = double(lo) - 1.0;
        a.yMax = double(hi) + 1.0;
    }
    return out;
}
