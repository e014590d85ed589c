// The chart page against a local hubserver, main window at 1280x800: a code chosen in the keyboard
// wizard (Enter on its row) until every pane of the page is repainted: the four fractal views,
// the K-line window (candles, volume, MACD) and the intraday window (price, volume, KKT0).
// Measured twice: from the caches the feed already filled for the codes, and including the
// feed's exchange for a code not fetched before, until its updateView has repainted the page.
// Target 100 ms. Prints median and worst of the runs and the load average.
#include "chart_windows.h"
#include "dat_files.h"
#include "fenxing_thread.h"
#include "findstockdlg.h"
#include "globals.h"
#include "hub_bench.h"
#include "fline_grid.h"
#include "kline_grid.h"
#include "mainwindow.h"
#include "qimageviewer.h"
#include "view_ids.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Series {
    const char *name;
    std::vector<double> v;
    void print() const
    {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        if (s.empty())
            return;
        std::printf("%-62s median %7.2f ms  best %7.2f ms  worst %7.2f ms  (target 100 ms, %zu runs)\n", name,
                    s[s.size() / 2], s.front(), s.back(), s.size());
    }
};

// Paints every pane of the page now: the page with the views and the tab shown, then the two
// chart windows and the "分形" view that the tab widget hides.
void repaint_page(MainWindow &w)
{
    w.chart_page()->repaint();
    for (QWidget *hidden : {static_cast<QWidget *>(w.kline_window()), static_cast<QWidget *>(w.fline_window()),
                            static_cast<QWidget *>(w.chart_view(1))}) {
        if (hidden->isVisible())
            continue;
        QImage image(w.chart_tabs()->currentWidget()->size(), QImage::Format_RGB32);
        hidden->resize(image.size());
        hidden->render(&image);
    }
}

// Opens the wizard over the main window with the code typed and presses Enter on its first row.
bool choose_in_wizard(MainWindow &w, const QString &code)
{
    findstockDlg dlg(&w);
    dlg.lineEdit()->setText(code);
    if (dlg.listWidget()->count() == 0)
        return false;
    QTest::keyClick(&dlg, Qt::Key_Return);
    return dlg.code() == code;
}

double load_average()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

}  // namespace

int main(int argc, char **argv)
{
    HubBench bench(argc, argv);  // also fetches the security list the wizard searches
    if (!bench.ready())
        return 1;
    const int runs = bench.runs;

    // The program's services, except that the bench owns the connection and the files.
    main_window_services().close_connection = [] {};
    main_window_services().shutdown_wirehub = [] {};
    main_window_services().unmap_data_files = [] { return 0; };
    {
        MainWindow w;
        w.resize(1280, 800);
        w.show();
        QTest::qWaitForWindowExposed(&w);
        FenXingThread *feed = w.chart_view(0)->m_pThread;
        // Feed answers counted on this thread (the feed emits on its own).
        int fed = 0;
        QObject counter;
        QObject::connect(feed, &FenXingThread::updateView, &counter, [&fed] { ++fed; }, Qt::QueuedConnection);
        auto wait_fed = [&fed](int n) {
            QElapsedTimer t;
            t.start();
            while (fed < n && t.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            return fed >= n;
        };
        // The starting pair's first exchange is over before the first choice.
        if (!wait_fed(1))
            return 4;

        // Codes of the three boards, each with its index; the first round fills the caches.
        QStringList codes;
        for (const char *board : {"600", "000", "300"})
            for (const QString &row : findstock_rows(QString::fromLatin1(board)).mid(1, 2))
                codes << row.left(6);
        if (codes.size() < 6)
            return 3;
        Series warm{"wizard Enter -> all panes repainted (codes cached)", {}};
        Series fetched{"wizard Enter -> feed exchange -> all panes repainted", {}};
        for (const QString &code : codes) {
            const int before = fed;
            QElapsedTimer t;
            t.start();
            if (!choose_in_wizard(w, code)) {
                std::printf("wizard lists no %s\n", qPrintable(code));
                return 3;
            }
            // The feed's answer arrives queued; the view repaints its siblings, then the page.
            if (!wait_fed(before + 1))
                return 4;
            repaint_page(w);
            fetched.v.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        // The feed stays idle while the cached rounds are measured.
        g_nCurrentViewID = 0;
        for (int i = 0; i < runs; ++i) {
            const QString code = codes[i % codes.size()];
            QElapsedTimer t;
            t.start();
            choose_in_wizard(w, code);
            repaint_page(w);
            warm.v.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        g_nCurrentViewID = VIEW_CHART;
        // What the last repaint drew, so that an empty page cannot pass for a fast one.
        std::printf("last code %s: %zu day bars, %zu minute bars, view 1 up to slot %d, view 0 (%s) up to slot %d\n",
                    qPrintable(w.kline_window()->code), w.kline_window()->topPane->win.series.bars.size(),
                    w.fline_window()->topPane->win.series.bars.size(), w.chart_view(1)->m_nLastToday,
                    qPrintable(w.chart_view(0)->m_strSid), w.chart_view(0)->m_nLastToday);
        warm.print();
        fetched.print();
        std::printf("load average (1 min) %.2f on %d cores\n", load_average(), QThread::idealThreadCount());
    }
    return 0;
}
