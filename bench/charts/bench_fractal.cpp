// The fractal views against a local hubserver: one feed exchange of the index page's nine codes
// (request through net_ctl, answer checked and stored in all caches), one paint of a fractal
// view with its layer at 1280x800, and one repaint of the nine-view index page. Prints the
// median and worst of the runs against the targets: 5 ms, 8 ms and 50 ms.
#include "app_dir.h"
#include "dat_files.h"
#include "fenxing_thread.h"
#include "globals.h"
#include "hub_process.h"
#include "qimageviewer.h"
#include "qpage7.h"
#include "view_ids.h"
#include "wirehub.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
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
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 30;
    HubProcess hub({"--seed", "7"});
    if (!hub.started())
        return 1;
    QTemporaryDir dir;
    set_app_dir(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("dat"));
    map_all_dat_files();
    init_wirehub();
    ClientHandle *handle = nullptr;
    if (ir_open_not_init(&handle, "127.0.0.1", hub.port(), 7, nullptr, 0) != 0)
        return 2;
    g_pclient_handle = handle;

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
    g_pclient_handle = nullptr;
    ir_close_not_unint(handle);
    uninit_wirehub();
    unmap_all_dat_files();
    return 0;
}
