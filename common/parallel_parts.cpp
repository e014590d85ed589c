#include "parallel_parts.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr int kMostParts = 4;
// How long the calling thread waits for the pool's threads to take their parts up: they wake a
// little after the call's own part has begun.
constexpr int kWaitBeforeTakingMs = 2;
}  // namespace

int parts_for(int n, int minPerPart)
{
    const int most = std::min(kMostParts, std::max(1, QThread::idealThreadCount()));
    return std::max(1, std::min(most, n / std::max(1, minPerPart)));
}

int part_begin(int n, int parts, int p) { return int(qint64(n) * p / parts); }

void run_in_parts(int n, int minPerPart, const std::function<void(int, int, int)> &work)
{
    const int parts = parts_for(n, minPerPart);
    if (parts == 1) {
        work(0, 0, n);
        return;
    }
    QThreadPool *pool = QThreadPool::globalInstance();
    QSemaphore done;
    std::vector<std::unique_ptr<QRunnable>> tasks;
    for (int p = 1; p < parts; ++p) {
        tasks.emplace_back(QRunnable::create([&work, &done, n, parts, p] {
            work(p, part_begin(n, parts, p), part_begin(n, parts, p + 1));
            done.release();
        }));
        tasks.back()->setAutoDelete(false);
        pool->start(tasks.back().get());
    }
    work(0, 0, part_begin(n, parts, 1));
    if (done.tryAcquire(parts - 1, kWaitBeforeTakingMs))
        return;
    // A part still queued (every pool thread busy) is run here rather than waited for.
    for (auto &task : tasks) {
        if (pool->tryTake(task.get()))
            task->run();
    }
    done.acquire(parts - 1);
}
