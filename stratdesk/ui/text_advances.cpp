#include "text_advances.h"

#include "parallel_parts.h"

#include <QFontMetrics>
#include <QThread>
#include <memory>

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
    // Threads of their own rather than the pool's: they end within the call, and so clear the
    // fonts they loaded before it returns.
    const int parts = parts_for(n, kTextsPerThread);
    std::vector<std::unique_ptr<QThread>> started;
    for (int p = 1; p < parts; ++p) {
        const int from = part_begin(n, parts, p), to = part_begin(n, parts, p + 1);
        started.emplace_back(QThread::create(
            [own = unshared_font(font), &texts, from, to, &out] { measure(own, texts, from, to, out); }));
        started.back()->start();
    }
    measure(font, texts, 0, part_begin(n, parts, 1), out);
    for (auto &thread : started)
        thread->wait();
    return out;
}
