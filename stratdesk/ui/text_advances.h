// Text widths measured side by side: a font measures a text alike in every thread (fonts are
// per-thread objects in Qt: each thread gets a font of its own and loads its own engines).
#pragma once
#include <QFont>
#include <QString>
#include <QVector>
#include <vector>

// A copy of font that shares no private data with it: the data caches the font's engines for
// the thread that used it last, so fonts used at once in two threads must not share it.
QFont unshared_font(const QFont &font);

// QFontMetrics(font).horizontalAdvance(text) of each text, in order; many texts are measured
// in parts side by side (run_in_parts).
std::vector<int> text_advances(const QFont &font, const QVector<QString> &texts);
