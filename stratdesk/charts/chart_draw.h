// Small helpers the classic panes share: the pixel conversion every drawing step uses, the
// right-hand scale label, and the volume scale of the day and minute volume panes.
#pragma once
#include "bar_window.h"
#include "kline_series.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

class AutoGrid;
class QPainter;

// Truncation toward zero of a computed coordinate. A value that is not finite (a scale over an
// empty range) or beyond any screen becomes a far-off pixel instead of undefined behaviour.
inline int px(double v)
{
    if (!std::isfinite(v))
        return v > 0 ? 1000000 : -1000000;
    if (v > 1e6)
        return 1000000;
    if (v < -1e6)
        return -1000000;
    return int(v);
}

// A volume from the caches as a whole number, truncated toward zero: NaN gives 0, a value beyond
// the int64 range (infinities too) the nearest end of it.
inline int64_t volume_int(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return INT64_MAX;
    if (v <= -9.2e18)
        return INT64_MIN;
    return int64_t(v);
}

// What an arrow key does to a bar window (begin, end, visible count) and the keyboard
// cross-hair's x: Up halves the window around the cursor bar, Down doubles it, Left and Right move
// the cross-hair one bar step and shift the window at the edges of the drawing area.
enum class KeyMove { Other, Unchanged, Moved };
KeyMove move_bar_window(int key, int barCount, int cursorIndex, double step, int leftEdge, int rightEdge,
                        BarWindow &w);

// The black ground of a pane; with leftBorder the frame line at its left margin.
void fill_pane(AutoGrid *pane, bool leftBorder);
void fill_pane(QPainter &painter, AutoGrid *pane, bool leftBorder);

// A right-aligned scale label in the box left at x0 whose top edge is y - half.
void draw_scale_label(QPainter &painter, int x0, int y, int half, int width, const QString &text);

// Highest volume of bars [begin, end) divided by its power-of-ten unit.
struct VolumeScale {
    double maxVolume = 0;
    int32_t volumeUnit = 1;
};
VolumeScale volume_scale(const std::vector<KLINE_DATA> &bars, int begin, int end);
// The volume labels at the grid rows and the unit text "X<unit>" at the bottom of the scale.
void draw_volume_axis(AutoGrid *pane, const VolumeScale &scale);
void draw_volume_axis(QPainter &painter, AutoGrid *pane, const VolumeScale &scale);
