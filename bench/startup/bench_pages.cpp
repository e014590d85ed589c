// Every tool-bar page of the main window and every tab of it shown, the first time and again,
// with its lists filled, after the program's real start against a local hubserver. The figure
// of a step is the GUI thread's CPU time from the click (page action or tab) until the page is
// painted with every visible table filled: the switch, the layout and paint of the page, and the
// fills its threads' answers bring (the wait for the server is not GUI time). Each child process
// makes one start and two rounds (first time, again); the first child lays out dat/ and is not
// counted. Prints the median of each step with the target (8 ms) and OVER where it is missed.
// Run: build/bin/bench_pages [warm runs]
// Environment, for looking closer:
//   BENCH_PAGES_SHOTS=DIR     each child saves the page of every step of its first round, once
//                             painted and filled, as DIR/<run>-<step>.png (for pixel comparisons)
//   BENCH_CHILD_PREFIX="CMD.." the children run under CMD, e.g. "valgrind --tool=callgrind
//                             --collect-atstart=no --separate-threads=yes"
//   BENCH_PAGES_COLLECT=RE    under callgrind, instructions are collected during the steps whose
//                             name matches RE only (both rounds), each step in a profile of its own
#include "bench_series.h"
#include "mainwindow.h"
#include "qpage_base.h"
#include "startup_harness.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <valgrind/callgrind.h>

namespace {

constexpr double kTargetMs = 8.0;
// Under valgrind everything runs some fifty times slower.
int fill_wait_ms() { return RUNNING_ON_VALGRIND ? 120000 : 3000; }

struct Step {
    QString name;
    std::function<void()> click;
};

// The tables shown on the current page (looked for once a step: a search of the page's
// widgets in every turn of the wait would be counted as the step's own work).
QList<QTableView *> shown_tables(MainWindow &w)
{
    QList<QTableView *> shown;
    for (QTableView *view : w.page_stack()->currentWidget()->findChildren<QTableView *>()) {
        if (view->isVisible() && view->model())
            shown << view;
    }
    return shown;
}

// Every table shown has rows.
bool lists_filled(const QList<QTableView *> &views)
{
    for (QTableView *view : views) {
        if (view->model() && view->model()->rowCount() == 0)
            return false;
    }
    return true;
}

// Runs a step and returns "cpu wall filled": GUI thread CPU ms until painted and filled, wall ms
// until the first paint, 1 when the lists filled within the wait.
QString run_step(MainWindow &w, const Step &step, bool collect)
{
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    const double cpu0 = thread_cpu_ms();
    QElapsedTimer wall;
    wall.start();
    step.click();
    QCoreApplication::processEvents();  // layout and paint of what the click showed
    const double shown = elapsed_ms(wall);
    QElapsedTimer wait;
    wait.start();
    const QList<QTableView *> views = shown_tables(w);
    bool filled = lists_filled(views);
    // The wait sleeps until an event comes (the tick's at the latest): processEvents with a
    // time limit never waits, and its spinning would count as the step's CPU time.
    QTimer tick;
    tick.start(5);
    while (!filled && wait.elapsed() < fill_wait_ms()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        filled = lists_filled(views);
    }
    QCoreApplication::processEvents();  // the paint of the fill
    if (collect) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(qPrintable(step.name));  // one profile per step
    }
    return QStringLiteral("%1 %2 %3").arg(thread_cpu_ms() - cpu0, 0, 'f', 2).arg(shown, 0, 'f', 2).arg(filled ? 1 : 0);
}

QList<Step> page_steps(MainWindow &w)
{
    QList<Step> steps;
    for (int page = 0; page < MainWindow::PAGE_BUTTONS; ++page) {
        QAction *action = w.findChild<QAction *>(QStringLiteral("actionpage%1").arg(page + 1));
        const QString title = w.page_button(page) ? w.page_button(page)->text() : QString::number(page + 1);
        QWidget *container = w.page_stack()->widget(page);
        QTabWidget *tabs = nullptr;
        if (QpageBase *base = w.page_container(page))
            tabs = base->m_pTabWidget ? base->m_pTabWidget : container->findChild<QTabWidget *>();
        const QString first = tabs && tabs->count() ? QStringLiteral(" / ") + tabs->tabText(0) : QString();
        steps.append({title + first, [action] { action->trigger(); }});
        if (!tabs || tabs->count() < 2)
            continue;
        for (int i = 1; i < tabs->count(); ++i)
            steps.append({title + QStringLiteral(" / ") + tabs->tabText(i), [tabs, i] { tabs->setCurrentIndex(i); }});
        steps.append({title + QStringLiteral(" / ") + tabs->tabText(0) + QStringLiteral(" (back)"),
                      [tabs] { tabs->setCurrentIndex(0); }});
    }
    // Back to the chart page after the round.
    QAction *chart = w.findChild<QAction *>(QStringLiteral("actionpage1"));
    steps.append({w.page_button(0)->text() + QStringLiteral(" (back)"), [chart] { chart->trigger(); }});
    return steps;
}

struct PageSteps : AcceptingSteps {
    int run_main_window(QApplication &) override
    {
        MainWindow w;
        w.show();
        if (!QTest::qWaitForWindowExposed(&w, 10000))
            return 2;
        // The window's idle work is done and the chart page's first exchange is over before
        // the tour.
        if (!QTest::qWaitFor([&w] { return w.idle_work_done(); }, fill_wait_ms()))
            return 3;
        QTest::qWait(RUNNING_ON_VALGRIND ? 10000 : 500);
        const QList<Step> steps = page_steps(w);
        const QRegularExpression collect(qEnvironmentVariable("BENCH_PAGES_COLLECT"));
        const bool collecting = RUNNING_ON_VALGRIND && qEnvironmentVariableIsSet("BENCH_PAGES_COLLECT");
        const QString shots = qEnvironmentVariable("BENCH_PAGES_SHOTS");
        const QString run = QString::number(QCoreApplication::applicationPid());
        QStringList first;
        for (int i = 0; i < steps.size(); ++i) {
            first << run_step(w, steps[i], collecting && collect.match(steps[i].name).hasMatch());
            if (!shots.isEmpty()) {
                const QString name = QString(steps[i].name).replace(QLatin1Char('/'), QLatin1Char('-')).remove(QLatin1Char(' '));
                w.page_stack()->currentWidget()->grab().save(QDir(shots).filePath(run + QLatin1Char('-') + name + QStringLiteral(".png")));
            }
        }
        for (int i = 0; i < steps.size(); ++i)
            std::printf("STEP\t%s\t%s\t%s\n", qPrintable(steps[i].name), qPrintable(first[i]),
                        qPrintable(run_step(w, steps[i], collecting && collect.match(steps[i].name).hasMatch())));
        std::fflush(stdout);
        w.close();
        return 0;
    }
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    if (is_bench_child(argc, argv)) {
        PageSteps steps;
        return run_bench_child(argc, argv, steps);
    }
    const int warm = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QList<QByteArray> outputs = run_bench_children(argc, argv, warm + 1);
    if (outputs.size() < 2)
        return 1;
    // Per step, in the order of the tour: the warm runs' figures of both rounds.
    QStringList order;
    QMap<QString, QList<double>> firstCpu, againCpu, firstShown, againShown;
    QMap<QString, int> unfilled;
    for (int run = 1; run < outputs.size(); ++run) {
        for (const QByteArray &line : outputs[run].split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() != 4 || f[0] != "STEP")
                continue;
            const QString name = QString::fromUtf8(f[1]);
            if (!order.contains(name))
                order << name;
            const QList<QByteArray> a = f[2].split(' '), b = f[3].split(' ');
            firstCpu[name] << a.value(0).toDouble();
            firstShown[name] << a.value(1).toDouble();
            againCpu[name] << b.value(0).toDouble();
            againShown[name] << b.value(1).toDouble();
            unfilled[name] += (a.value(2) != "1") + (b.value(2) != "1");
        }
    }
    if (order.isEmpty()) {
        std::fprintf(stderr, "no child finished its tour\n");
        return 1;
    }
    std::printf("GUI thread ms from the click until painted with its lists filled (wall ms to the first paint), "
                "median of %d warm runs, target < %.0f ms\n",
                int(outputs.size()) - 1, kTargetMs);
    int over = 0;
    for (const QString &name : order) {
        const double f = median(firstCpu[name]), a = median(againCpu[name]);
        over += (f >= kTargetMs) + (a >= kTargetMs);
        std::printf("%s first %7.2f (%6.2f)%-5s  again %7.2f (%6.2f)%-5s%s\n", qPrintable(name.leftJustified(22)), f,
                    median(firstShown[name]), f < kTargetMs ? "" : " OVER", a, median(againShown[name]),
                    a < kTargetMs ? "" : " OVER", unfilled[name] ? "  (a list stayed empty)" : "");
    }
    std::printf("%d of %d figures over the target; load average %.2f on %d cores\n", over, int(order.size()) * 2,
                bench_load_average(), QThread::idealThreadCount());
    return 0;
}
