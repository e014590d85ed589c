// Work split into parts: every item is done once, also when the system refuses the threads,
// which the log tells once a run.
#include "log_capture.h"
#include "parallel_parts.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Part threads the setup lets start before it refuses the rest.
std::atomic<int> s_startsLeft{0};

void refuse_when_none_left(QThread &thread)
{
    if (s_startsLeft.fetch_sub(1) <= 0)
        thread.setStackSize(1);  // below any system's least: the thread is not created
}

}  // namespace

class TstParallelParts : public QObject {
    Q_OBJECT
private slots:
    // Every line of the run, whatever ran before a test.
    void initTestCase() { log = std::make_unique<LogCapture>(); }
    void cleanup() { set_part_thread_setup(nullptr); }
    void everyItemDone_data();
    void everyItemDone();
    void refusalLoggedOnce();

private:
    std::unique_ptr<LogCapture> log;
};

void TstParallelParts::everyItemDone_data()
{
    QTest::addColumn<int>("starts");  // part threads let start; -1: all
    QTest::newRow("every thread starts") << -1;
    QTest::newRow("one starts, the rest refused") << 1;
    QTest::newRow("every thread refused") << 0;
}

void TstParallelParts::everyItemDone()
{
    QFETCH(int, starts);
    const int n = 10007;
    const int parts = parts_for(n, 1);
    if (parts < 2)
        QSKIP("one core: no part runs on a thread of its own");
    s_startsLeft = starts < 0 ? parts : starts;
    set_part_thread_setup(refuse_when_none_left);
    std::vector<std::atomic<int>> done(n);
    std::vector<std::thread::id> ranOn{size_t(parts)};
    std::thread::id caller;
    // The call runs on a thread of its own, watched: one that never returns fails the test
    // rather than hanging it.
    QSemaphore returned;
    std::thread runner([&] {
        caller = std::this_thread::get_id();
        run_in_parts(n, 1, [&](int part, int from, int to) {
            ranOn[size_t(part)] = std::this_thread::get_id();
            for (int i = from; i < to; ++i)
                done[size_t(i)].fetch_add(1, std::memory_order_relaxed);
        });
        returned.release();
    });
    if (!returned.tryAcquire(1, 60000))
        qFatal("TstParallelParts::everyItemDone run_in_parts has not returned in a minute");
    runner.join();

    int notOnce = 0;
    for (const auto &count : done)
        notOnce += count.load() != 1;
    QCOMPARE(notOnce, 0);
    const int threads = starts < 0 ? parts - 1 : std::min(starts, parts - 1);
    for (int p = 0; p < parts; ++p)
        QCOMPARE(ranOn[size_t(p)] == caller, p == 0 || p > threads);
}

// Sorts after sorts refused every thread: one line for the whole run.
void TstParallelParts::refusalLoggedOnce()
{
    if (parts_for(10007, 1) < 2)
        QSKIP("one core: no part runs on a thread of its own");
    s_startsLeft = 0;
    set_part_thread_setup(refuse_when_none_left);
    std::atomic<int> items{0};
    for (int call = 0; call < 3; ++call)
        run_in_parts(10007, 1, [&items](int, int from, int to) { items += to - from; });
    QCOMPARE(items.load(), 3 * 10007);
    QCOMPARE(log->count(QStringLiteral("run_in_parts no thread")), 1);
}

QTEST_GUILESS_MAIN(TstParallelParts)
#include "tst_parallel_parts.moc"
