// Readying a widget that is not on screen for its first show, while the window is idle. A
// hidden page of a stack takes the geometry its stack gives the page shown, then is polished and
// laid out (one part) and painted once into an image that is thrown away (the other part). Its
// first show then finds its layouts and resize handling done and the shared caches of styles,
// fonts and glyphs filled, and only paints. Nothing painted here is kept or shown.
#pragma once

class QWidget;

enum class FirstShowPart { Layout, Paint };

// Does one part for w; false (nothing done) when w is on screen, its window is not, or it has no
// area.
bool ready_for_first_show(QWidget *w, FirstShowPart part);
