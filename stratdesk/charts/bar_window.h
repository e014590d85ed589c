// The bar window every classic pane keeps: the series it paints, the bars on screen, the cursor
// bar, the price extremes of the window and the cross-hair state. AutoGrid holds one per pane.
#pragma once
#include "kline_series.h"

#include <QString>
#include <algorithm>

struct BarWindow {
    KLineSeries series;
    QString code = QStringLiteral("399300");
    int beginIndex = 0;
    int endIndex = 0;
    int visibleCount = 0;
    int cursorIndex = 0;
    int candleWidth = 3;
    int highestIndex = 0;
    int lowestIndex = 0;
    double highestPrice = 0;
    double lowestPrice = 100000.0;
    double pixelsPerPrice = 0;
    bool crossShown = false;
    bool keyMode = false;
    int mouseX = 0;
    int mouseY = 0;

    // The newest 150 bars of the series (all of them when fewer), the cursor in the middle.
    void reset()
    {
        const int n = int(series.bars.size());
        endIndex = n;
        if (n >= 150) {
            visibleCount = 150;
            beginIndex = n - 150;
            cursorIndex = n - 75;
        } else {
            visibleCount = n;
            beginIndex = 0;
            cursorIndex = n / 2;
        }
    }
    // Keeps the cursor on a bar of the window.
    void clampCursor() { cursorIndex = std::max(std::max(beginIndex, 0), std::min(cursorIndex, endIndex - 1)); }
};
