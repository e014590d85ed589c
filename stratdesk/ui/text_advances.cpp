#include "text_advances.h"

#include "parallel_parts.h"

#include <QFontMetrics>

namespace {

// Below this many texts a thread costs more than it saves: a thread loads its font first.
constexpr int kTextsPerThread = 128;

void measure(const QFont &font, const QVector<QString> &texts, int from, int to, std::vector<int> &out)
{
    const QFontMetrics metrics(font);
    for (int i = from; i < to; ++i)
        out[size_t(i)] = metrics.horizontalAdvance(texts[i]);
}

}  // namespace

QFont unshared_font(const QFont &font)
{
    QFont copy = font;
    // With nothing resolved, a setter detaches even when it sets the value the font has.
    copy.resolve(0);
    copy.setKerning(font.kerning());
    copy.resolve(font.resolve());
    return copy;
}

std::vector<int> text_advances(const QFont &font, const QVector<QString> &texts)
{
    const int n = texts.size();
    std::vector<int> out(size_t(n), 0);
    // A font of its own for each part but the calling thread's.
    std::vector<QFont> fonts{font};
    for (int p = 1; p < parts_for(n, kTextsPerThread); ++p)
        fonts.push_back(unshared_font(font));
    run_in_parts(n, kTextsPerThread, [&](int part, int from, int to) { measure(fonts[size_t(part)], texts, from, to, out); });
    return out;
}
