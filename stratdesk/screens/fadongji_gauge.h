// What an engine gauge shows, apart from the widget: the empty-tank rule of an answer, the
// clamps the fuel-tank page applies, and the stretch factors and colours of one fuel-tank cell
// and of one power column.
#pragma once
#include "records/fadongji.h"

#include <QString>

// The scales of the two groups.
constexpr float YOUXIANG_MIN = -30.0f;
constexpr float YOUXIANG_MAX = 130.0f;
constexpr float GONGHAO_MAX = 1000.0f;

// A gauge whose five fuel values are all exactly 0 shows five full-scale tanks (130).
void fill_empty_tanks(FADONGJI_DATA *record);

// The page's clamps: fuel into -30 .. 130; power into -1000 .. 1000, with values within 10 of
// zero (but not zero) pushed out to +-10 so a small bar stays visible.
float clamp_youxiang(float value);
float clamp_gonghao(float value);

struct YouXiangCellLook {
    int spacerStretch;  // item 0 of the cell layout
    int cellStretch;    // item 1
    QString style;
};
// The look of one fuel-tank cell; the value is clamped for the stretch factors, the colour
// follows the value as given (above 130 is white).
YouXiangCellLook youxiang_cell_look(float value, int blink);

struct GongHaoCellLook {
    bool positive;      // the upper layout changes (else the lower one)
    int barStretch;     // the bar's item (upper: item 1, lower: item 0)
    int spacerStretch;  // the spacer's item (upper: item 0, lower: item 1)
    int upperFrame;     // QFrame::Box (1) or NoFrame (0)
    int lowerFrame;
    QString upperStyle;
    QString lowerStyle;
};
GongHaoCellLook gonghao_cell_look(float value);

// The code shown for a gauge's key text (read within its 32 bytes): "10000001" is "999999",
// other 8-character keys lose their market prefix.
QString gauge_display_code(const FADONGJI_GAUGE &gauge);
