// The signal marks of a fractal view: "B2"/"S2" where today's price crosses the levels of the
// feed's level record, and "★" where it rises into the top eighth or falls into the bottom
// sixteenth of the day's band. QtCore only; the painters are in fractal_marks_paint.cpp.
#pragma once
#include "fractal_rows.h"
#include "records/fenxing_levels.h"
#include "records/new_data.h"

#include <QString>
#include <QVector>

// The record's levels in order (its count clamped to 0..10).
QVector<float> marked_levels(const FENXING_LEVELS &record);
// " " followed by the levels with 2 decimals, two blanks apart: " 10.50  10.80".
QString marked_levels_text(const QVector<float> &levels);

// The day's band: from the quote when it is for the code (its previous close, high and low),
// else from the previous close and today's rows 0..last. valid is false when the high is not
// above 0.
struct StarBand {
    bool valid = false;
    float upper = 0;  // top eighth starts here
    float lower = 0;  // bottom sixteenth ends here
};
StarBand star_band(const NEW_DATA *quote, int32_t code, float preClose, const MinuteRow *rows, int last);

struct StarMark {
    bool up;  // green star into the top eighth; red into the bottom sixteenth
    int slot;
};
// Every crossing of the band's levels, latest first (upward ones, then downward ones); the star
// stands at the last minute of the run beyond the level whose price passes the crossing's.
QVector<StarMark> star_marks(const MinuteRow *rows, int last, const StarBand &band);
