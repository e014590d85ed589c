#include "text_advances.h"

#include <QFontMetrics>
#include <QThread>
#include <algorithm>
#include <memory>

namespace {

// Below this many texts a thread costs more than it saves: a thread loads its font first.
constexpr int kTextsPerThread = 128;
constexpr int kMostThreads = 3;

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
    const int threads = std::min({kMostThreads, QThread::idealThreadCount() - 1, n / kTextsPerThread - 1});
    if (threads < 1) {
        measure(font, texts, 0, n, out);
        return out;
    }
    // Equal parts; this thread takes the first and joins the others, so they end within the call
    // (and clear their fonts before it returns).
    const int parts = threads + 1;
    std::vector<std::unique_ptr<QThread>> started;
    for (int p = 1; p < parts; ++p) {
        const int from = int(qint64(n) * p / parts), to = int(qint64(n) * (p + 1) / parts);
        started.emplace_back(QThread::create(
            [own = unshared_font(font), &texts, from, to, &out] { measure(own, texts, from, to, out); }));
        started.back()->start();
    }
    measure(font, texts, 0, int(qint64(n) / parts), out);
    for (auto &thread : started)
        thread->wait();
    return out;
}
