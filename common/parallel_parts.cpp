#include "parallel_parts.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {
constexpr int kMostParts = 4;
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
    // Threads started for the call and joined before it returns: nothing of a part, nor the
    // thread's own data (such as fonts it loaded), outlives the call. The count hands each
    // part's writes over in terms every checker sees (Qt signals a thread's end on its own).
    std::atomic<int> finished{0};
    std::vector<std::unique_ptr<QThread>> started;
    for (int p = 1; p < parts; ++p) {
        const int from = part_begin(n, parts, p), to = part_begin(n, parts, p + 1);
        started.emplace_back(QThread::create([&work, &finished, p, from, to] {
            work(p, from, to);
            finished.fetch_add(1, std::memory_order_release);
        }));
        started.back()->start();
    }
    work(0, 0, part_begin(n, parts, 1));
    for (auto &thread : started)
        thread->wait();
    while (finished.load(std::memory_order_acquire) != parts - 1) {
    }
}
