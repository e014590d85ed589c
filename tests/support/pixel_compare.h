// Counts the pixels in which two pictures differ: the shot tools use it to show that a faster
// paint draws exactly what the slower one drew.
#pragma once
#include <QImage>
#include <QString>
#include <cstdio>

// The number of pixels in which two images of the same size differ.
inline int differing_pixels(const QImage &a, const QImage &b)
{
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

// Prints the first differing pixels and the count. Returns 0 when the pictures are equal, 1 when
// they differ, 2 when one does not load or their sizes differ.
inline int compare_pictures(const QString &a, const QString &b)
{
    const QImage x = QImage(a).convertToFormat(QImage::Format_ARGB32);
    const QImage y = QImage(b).convertToFormat(QImage::Format_ARGB32);
    if (x.isNull() || y.isNull() || x.size() != y.size()) {
        std::printf("%s vs %s: sizes differ or unreadable\n", qPrintable(a), qPrintable(b));
        return 2;
    }
    long differ = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(r));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            if (p[c] != q[c]) {
                if (differ < 20)
                    std::printf("differs at %d,%d: %08x / %08x\n", c, r, p[c], q[c]);
                ++differ;
            }
    }
    std::printf("%s vs %s: %ld of %d pixels differ\n", qPrintable(a), qPrintable(b), differ, x.width() * x.height());
    return differ == 0 ? 0 : 1;
}
