// The fractal views with every overlay switched on, against a local hubserver whose showcase
// securities carry levels in today's range, turns and future time-density days: one paint of a
// main view at 1280x800 (level lines, B/S marks, turn notes, arrows) and one of a side view
// (time-density calendar, "未来时空" ladder, text panel). Prints the median and worst of the runs
// against the targets: 16 ms and 8 ms.
#include "bench_series.h"
#include "fenxing_thread.h"
#include "fractal_switches.h"
#include "globals.h"
#include "hub_process.h"
#include "list_demo_link.h"
#include "qimageviewer.h"
#include "view_ids.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>

namespace {

void report(const Series &s, double target)
{
    std::printf("%-48s median %7.3f ms  worst %7.3f ms  (target %.0f ms)\n", s.name, s.median(), s.worst(), target);
}

Series time_paints(const char *name, QWidget &w, int runs)
{
    QImage image(w.size(), QImage::Format_RGB32);
    w.render(&image);
    Series s{name, {}};
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        w.render(&image);
        s.v.push_back(elapsed_ms(t));
    }
    return s;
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
    ListDemoLink link(hub.port());
    if (!link.open())
        return 2;

    g_nCurrentViewID = VIEW_CHART;
    FenXingThread feed(nullptr);
    feed.setSids(QStringLiteral("999999"), QStringLiteral("399300"));
    if (feed.FenXingData_recv_zonghe() != 0)
        return 4;
    g_nCurrentViewID = 0;

    int count = 0;
    fractal_switches(&count);
    for (int i = 0; i < count; ++i)
        set_fractal_switch(i, true);

    QImageViewer main(nullptr, QStringLiteral("999999"));
    main.resize(1280, 800);
    const Series mainPaint = time_paints("main view, every overlay on, 1280x800", main, runs);
    QImageViewer side(nullptr, QStringLiteral("999999"));
    side.m_nViewKind = 1;
    side.resize(640, 800);
    const Series sidePaint = time_paints("side view, calendar, ladder and panel, 640x800", side, runs);

    report(mainPaint, 16);
    report(sidePaint, 8);
    return 0;
}
