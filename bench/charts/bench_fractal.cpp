// The fractal views against a local hubserver: one feed exchange of the index page's nine codes
// (request through net_ctl, answer checked and stored in all caches), one paint of a fractal
// view with its layer at 1280x800, and one repaint of the nine-view index page. Prints the
// median and worst of the runs against the targets: 5 ms, 8 ms and 50 ms.
#include "dat_files.h"
#include "fenxing_thread.h"
#include "globals.h"
#include "hub_bench.h"
#include "qimageviewer.h"
#include "qpage7.h"
#include "view_ids.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Series {
    const char *name;
    double target;
    std::vector<double> v;
    void print() const
    {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        std::printf("%-44s median %7.3f ms  worst %7.3f ms  (target %.0f ms)\n", name, s[s.size() / 2], s.back(),
                    target);
    }
};

template <class F> void measure(Series &s, int runs, F &&f)
{
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        s.v.push_back(double(t.nsecsElapsed()) / 1e6);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    HubBench bench(argc, argv, 30);
    if (!bench.ready())
        return 1;
    const int runs = bench.runs;

    g_nCurrentViewID = VIEW_INDEX;
    FenXingThread feed(nullptr);
    feed.setIndexMode();
    Series first{"first feed exchange, 9 codes (everything new)", 5, {}};
    measure(first, 1, [&] { feed.FenXingData_recv_zonghe(); });
    Series steady{"feed exchange, 9 codes (stamps current)", 5, {}};
    measure(steady, runs, [&] { feed.FenXingData_recv_zonghe(); });

    g_nCurrentViewID = 0;  // the page's own feed stays idle while it is measured
    QImageViewer view(nullptr, QStringLiteral("999999"));
    view.resize(1280, 800);
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    Series paint{"paint of one view with its layer, 1280x800", 8, {}};
    measure(paint, runs, [&] { view.render(&image); });

    Qpage7 page;
    page.resize(1280, 800);
    page.show();
    QImage pageImage(page.size(), QImage::Format_RGB32);
    page.render(&pageImage);
    Series grid{"repaint of the nine-view index page", 50, {}};
    measure(grid, runs, [&] { page.render(&pageImage); });

    first.print();
    steady.print();
    paint.print();
    grid.print();
    return 0;
}
