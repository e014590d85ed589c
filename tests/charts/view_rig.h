// A program folder with every data file mapped, a small security list and a connection
// stand-in, for painting chart views offscreen; and what the view tests count in an image.
#pragma once
#include "temp_app_dir.h"

#include <QColor>
#include <QImage>
#include <QRect>

class QWidget;

class ViewRig {
public:
    ViewRig();
    ~ViewRig();
    TempAppDir dir;
};

// The widget rendered into an image of its size (grey where it paints nothing).
QImage render(QWidget &w);
int count_colour(const QImage &img, const QRect &area, const QColor &c);
int count_bright(const QImage &img, const QRect &area);
// Pixels of text drawn in pure red (channel 0) or pure green (channel 1), smoothing included.
int count_tinted(const QImage &img, const QRect &area, int channel);
