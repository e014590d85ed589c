// Shows the fractal views of the chart page against a running hubserver, for looking at the
// overlays by eye:   fractal_overlays_viewer PORT CODE1 CODE2
// fetches both codes by the fractal feed, switches every overlay on, and shows a main view of
// CODE1 (left), a side view of CODE1 (right) and the options panel. Prints the centre of each
// arrow's hover box and a point on the first fractal's H mark in screen coordinates, so that a
// script can hover one.
#include "fenxing_thread.h"
#include "fractal_overlays.h"
#include "fractal_switches.h"
#include "globals.h"
#include "list_demo_link.h"
#include "qimageviewer.h"
#include "qsetup.h"
#include "view_ids.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        fprintf(stderr, "usage: %s PORT CODE1 CODE2\n", argv[0]);
        return 2;
    }
    ListDemoLink link(atoi(argv[1]));
    if (!link.open())
        return 1;
    const QString first = QString::fromLatin1(argv[2]), second = QString::fromLatin1(argv[3]);
    g_nCurrentViewID = VIEW_CHART;
    {
        FenXingThread feed(nullptr);
        feed.setSids(first, second);
        printf("feed %d\n", feed.FenXingData_recv_zonghe());
    }
    int count = 0;
    fractal_switches(&count);
    for (int i = 0; i < count; ++i)
        set_fractal_switch(i, true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("fractal ") + first);
    QHBoxLayout *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    QImageViewer *main = new QImageViewer(&window, first);
    QImageViewer *side = new QImageViewer(&window, first);
    side->m_nViewKind = 1;
    side->m_nViewID = 2;
    layout->addWidget(main, 2);
    layout->addWidget(side, 1);
    window.resize(1600, 820);
    window.move(0, 0);
    window.show();
    QSetup setup(&window);
    setup.move(window.width() + 20, 40);
    setup.show();
    QTimer::singleShot(500, [main] {
        if (FractalOverlaySet *set = fractal_overlays_of(*main))
            for (const FractalOverlaySet::ArrowMark &m : set->arrowMarks()) {
                const QPoint c = main->mapToGlobal(m.box.center());
                printf("arrow %d %d %.3f %d\n", c.x(), c.y(), double(m.row.price), m.row.time);
            }
        int minute = 0;
        for (int i = 1; i <= std::min(30, main->m_nLastToday); ++i)
            if (main->m_rowsToday[i].price > main->m_rowsToday[minute].price)
                minute = i;
        const float high = main->m_rowsToday[minute].price;
        const QPoint h = main->mapToGlobal(QPoint(main->slotToX(7 * minute + 30), main->priceToY(high) - 5));
        printf("high %d %d %.3f\n", h.x(), h.y(), double(high));
        fflush(stdout);
    });
    return app.exec();
}
