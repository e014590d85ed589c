// The fuel-tank gauges and the resonance list against a local hubserver: one gauge repaint
// (its ten cells set and the widget painted) and one refill of the resonance page from the
// server's 7000-row list (both grids, with the sort). Prints the median and worst of the runs
// against the targets: a gauge repaint under 5 ms, the refill under 50 ms.
#include "app_dir.h"
#include "bench_series.h"
#include "ctl_codes.h"
#include "dat_files.h"
#include "dat_sync.h"
#include "fadongji_thread.h"
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include "globals.h"
#include "gongzhen_list.h"
#include "hub_process.h"
#include "qfadongji.h"
#include "qgongzhen.h"
#include "qyouxiang.h"
#include "view_ids.h"
#include "wirehub.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double ms(const QElapsedTimer &t) { return elapsed_ms(t); }

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 20;

    QTemporaryDir dir;
    set_app_dir(dir.path());
    HubProcess hub({"--seed", "7"});
    if (!hub.started()) {
        fprintf(stderr, "hubserver did not start\n");
        return 1;
    }
    init_wirehub();
    ClientHandle *handle = nullptr;
    if (ir_open_not_init(&handle, "127.0.0.1", hub.port(), 7, nullptr, 0) != 0) {
        fprintf(stderr, "cannot connect\n");
        return 1;
    }
    g_pclient_handle = handle;
    map_all_dat_files();
    sync_today_files();  // the security list, for the names

    // Gauges: the page with the server's answer for 399300, one gauge redrawn per run.
    QYouXiang youxiang;
    youxiang.resize(1400, 820);
    youxiang.show();
    g_nCurrentViewID = VIEW_YOUXIANG;
    youxiang.m_pThread->wake();
    for (int i = 0; i < 200 && youxiang.m_pRight->m_pYouXiangBox->title().endsWith("-0"); ++i) {
        app.processEvents(QEventLoop::AllEvents, 50);
    }
    g_nCurrentViewID = 0;
    Series gauge{"gauge repaint (10 cells set + paint)", {}};
    for (int i = 0; i < runs + 1; ++i) {
        // Alternate the values, so every run really changes the layout.
        for (int c = 0; c < FADONGJI_COLUMNS; ++c) {
            youxiang.m_youxiang[1][c] = float((i * 37 + c * 29) % 160 - 30);
            youxiang.m_gonghao[1][c] = float((i * 311 + c * 577) % 2000 - 1000);
        }
        QFaDongJi *g = youxiang.m_pRight;
        QElapsedTimer t;
        t.start();
        for (int c = 0; c < FADONGJI_COLUMNS; ++c) {
            set_youxiang_cell(youxiang.m_youxiang[1][c], youxiang.m_blink[1][c], g->m_pYouXiang[c],
                              g->m_pYouXiangLayout[c]);
            set_gonghao_cell(youxiang.m_gonghao[1][c], g->m_pGongHaoUp[c], g->m_pGongHaoDown[c],
                             g->m_pGongHaoUpLayout[c], g->m_pGongHaoDownLayout[c]);
        }
        g->repaint();
        app.processEvents();
        if (i > 0)
            gauge.v.push_back(ms(t));
    }

    // Resonance: the server's list fetched once, then the page refilled from it.
    if (gongzhen_family().fetchToday() != 0) {
        fprintf(stderr, "resonance request failed\n");
        return 1;
    }
    QGongZhen gongzhen;
    gongzhen.resize(1400, 820);
    gongzhen.show();
    if (gongzhen_family().fetchToday() != 0)  // the page cleared the list when it was built
        return 1;
    app.processEvents();
    Series refill{"resonance refill (both grids + sort)", {}};
    Series paint{"paint after the refill", {}};
    for (int i = 0; i < runs + 1; ++i) {
        QElapsedTimer t;
        t.start();
        gongzhen.onUpdateView();
        const double tRefill = ms(t);
        t.restart();
        gongzhen.m_pView->viewport()->repaint();
        app.processEvents();
        if (i == 0)
            continue;
        refill.v.push_back(tRefill);
        paint.v.push_back(ms(t));
    }

    printf("resonance rows: %d (flagged %d), runs: %d\n", gongzhen.m_pView->model()->rowCount(),
           gongzhen.m_pViewFlagged->model()->rowCount(), runs);
    printf("%-45s %10s %10s\n", "part", "median ms", "worst ms");
    for (const Series *s : {&gauge, &refill, &paint})
        printf("%-45s %10.2f %10.2f\n", s->name, s->median(), s->worst());
    printf("targets: gauge repaint < 5 ms: %s; refill < 50 ms: %s\n", gauge.median() < 5 ? "met" : "MISSED",
           refill.median() < 50 ? "met" : "MISSED");

    g_pclient_handle = nullptr;
    ir_close_not_unint(handle);
    unmap_all_dat_files();
    uninit_wirehub();
    return 0;
}
