// Time from process start to the main window on screen, against a local hubserver: the login
// (demo account) and the risk disclosure are accepted by the program itself. The parent starts
// the server and a program folder, then runs several child processes and reports each and the
// median, and the window's build (window-built minus disclosure-done) of the warm runs.
// Targets: whole start < 200 ms, build < 100 ms. Run: build/bin/bench_startup [runs]; to profile
// the children: BENCH_CHILD_PREFIX="valgrind --tool=callgrind --toggle-collect=MainWindow::MainWindow*"
#include "mainwindow.h"
#include "startup_harness.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <unistd.h>

namespace {

QElapsedTimer g_sinceMain;

// Milliseconds since the kernel started this process (10 ms resolution).
double process_age_ms()
{
    QFile stat(QStringLiteral("/proc/self/stat")), up(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !up.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double start_ticks = fields.value(19).toDouble();  // field 22 of the whole line
    const double uptime_s = up.readAll().split(' ').value(0).toDouble();
    return uptime_s * 1000.0 - start_ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

QString g_phases;
void phase(const char *name) { g_phases += QStringLiteral(" %1 %2").arg(QLatin1String(name)).arg(g_sinceMain.elapsed()); }

struct BenchSteps : AcceptingSteps {
    void map_and_sync() override
    {
        phase("login-done");
        StartupSteps::map_and_sync();
        phase("mapped-synced");
    }
    int run_login(int mode) override
    {
        phase("login-shown");
        return AcceptingSteps::run_login(mode);
    }
    int run_main_window(QApplication &) override
    {
        phase("disclosure-done");
        QElapsedTimer build;
        build.start();
        MainWindow w;
        const double built = double(build.nsecsElapsed()) / 1e6;
        phase("window-built");
        w.show();
        if (!QTest::qWaitForWindowExposed(&w, 10000))
            return 2;
        std::printf("shown %.1f ms after main, %.1f ms after process start, built in %.1f ms (ms after main:%s)\n",
                    double(g_sinceMain.nsecsElapsed()) / 1e6, process_age_ms(), built, qPrintable(g_phases));
        std::fflush(stdout);
        w.close();
        return 0;
    }
};

double field_after(const QByteArray &out, const char *key)
{
    const int at = out.indexOf(key);
    return at < 0 ? -1 : out.mid(at + int(qstrlen(key))).split(' ').value(0).toDouble();
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    g_sinceMain.start();
    if (is_bench_child(argc, argv)) {
        BenchSteps steps;
        return run_bench_child(argc, argv, steps);
    }
    const int runs = argc > 1 ? std::max(2, atoi(argv[1])) : 5;
    const QList<QByteArray> outputs = run_bench_children(argc, argv, runs);
    QList<double> shown, built;
    for (int i = 0; i < outputs.size(); ++i) {
        std::printf("run %d (%s): %s\n", i + 1, i == 0 ? "first, dat/ created" : "warm", outputs[i].constData());
        if (i == 0)
            continue;
        if (field_after(outputs[i], " after main, ") >= 0)
            shown << field_after(outputs[i], " after main, ");
        if (field_after(outputs[i], "built in ") >= 0)
            built << field_after(outputs[i], "built in ");
    }
    if (shown.isEmpty())
        return 1;
    const double s = median(shown), b = median(built);
    std::printf("warm start, median of %d runs: process start to main window shown %.1f ms (target < 200 ms)%s; "
                "main window built %.1f ms (target < 100 ms)%s; load average %.2f\n",
                int(shown.size()), s, s < 200 ? "" : " OVER", b, b < 100 ? "" : " OVER", bench_load_average());
    return 0;
}
