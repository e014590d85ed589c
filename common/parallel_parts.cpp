#include "parallel_parts.h"

#include <QDebug>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {
constexpr int kMostParts = 4;
std::atomic<void (*)(QThread &)> s_partThreadSetup{nullptr};
// A system that refuses threads goes on refusing them: said once a run, not at every sort.
std::atomic<bool> s_refusalLogged{false};
}  // namespace

int parts_for(int n, int minPerPart)
{
    const int most = std::min(kMostParts, std::max(1, QThread::idealThreadCount()));
    return std::max(1, std::min(most, n / std::max(1, minPerPart)));
}

int part_begin(int n, int parts, int p) { return int(qint64(n) * p / parts); }

void set_part_thread_setup(void (*setup)(QThread &)) { s_partThreadSetup.store(setup); }

void run_in_parts(int n, int minPerPart, const std::function<void(int, int, int)> &work)
{
    const int parts = parts_for(n, minPerPart);
    // Threads started for the call and joined before it returns: nothing of a part, nor the
    // thread's own data (such as fonts it loaded), outlives the call. The count hands each
    // part's writes over in terms every checker sees (Qt signals a thread's end on its own).
    std::atomic<int> finished{0};
    std::vector<std::unique_ptr<QThread>> started;
    std::vector<int> refused;
    for (int p = 1; p < parts; ++p) {
        const int from = part_begin(n, parts, p), to = part_begin(n, parts, p + 1);
        std::unique_ptr<QThread> thread(QThread::create([&work, &finished, p, from, to] {
            work(p, from, to);
            finished.fetch_add(1, std::memory_order_release);
        }));
        if (auto setup = s_partThreadSetup.load())
            setup(*thread);
        thread->start();
        // A thread the system refused (a task limit, no memory for its stack) is neither
        // running nor finished: QThread::start only warns. Its part is done here.
        if (!thread->isRunning() && !thread->isFinished()) {
            if (!s_refusalLogged.exchange(true)) {
                qWarning().nospace() << "run_in_parts no thread for part " << p << " of " << parts
                                     << ": done on the calling thread, as are later refused parts (logged once)";
            }
            refused.push_back(p);
            continue;
        }
        started.push_back(std::move(thread));
    }
    work(0, 0, part_begin(n, parts, 1));
    for (const int p : refused)
        work(p, part_begin(n, parts, p), part_begin(n, parts, p + 1));
    for (auto &thread : started)
        thread->wait();
    while (finished.load(std::memory_order_acquire) != int(started.size())) {
    }
}
