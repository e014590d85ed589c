// The fuel-tank gauges and the resonance list against a local hubserver: one gauge repaint
// (its ten cells set and the widget painted) and one refill of the resonance page from the
// server's 7000-row list (both grids, with the sort), and the paint of the upper grid after it.
// Every refill brings other figures (as a refresh does), so no text painted is one painted
// before unless it stands for the same thing (a code, a name, the date, a signal).
// Prints the median (wall and thread CPU) and worst of the runs beside the targets, and OVER
// where a median misses its target.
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

// Named, so a profiler can collect the refill and the paint alone.
Q_NEVER_INLINE void refill_gongzhen(QGongZhen &page) { page.onUpdateView(); }

Q_NEVER_INLINE void paint_gongzhen(QApplication &app, QGongZhen &page)
{
    page.m_pView->viewport()->repaint();
    app.processEvents();
}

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
    gongzhen.build();
    gongzhen.resize(1400, 820);
    gongzhen.show();
    if (gongzhen_family().fetchToday() != 0)  // the page cleared the list when it was built
        return 1;
    app.processEvents();
    std::vector<GONGZHEN_DATA> served(GONGZHEN_COUNT);
    gongzhen_family().copyToday(served.data());
    std::vector<GONGZHEN_DATA> next(served);
    Series refill{"resonance refill (both grids + sort)", {}};
    Series paint{"paint after the refill", {}};
    Series refillCpu{"", {}};
    Series paintCpu{"", {}};
    for (int i = 0; i < runs + 1; ++i) {
        for (size_t k = 0; k < served.size(); ++k) {
            const float step = 0.01f * float(i + 1);
            next[k].s_change = served[k].s_change + step;
            next[k].m_change = served[k].m_change - step;
            next[k].w_change = served[k].w_change + 2 * step;
            next[k].d_change = served[k].d_change - 2 * step;
            next[k].price = served[k].price + step;
        }
        gongzhen_family().storeToday(next.data());
        QElapsedTimer t;
        double cpu = thread_cpu_ms();
        t.start();
        refill_gongzhen(gongzhen);
        const double tRefill = ms(t);
        const double cRefill = thread_cpu_ms() - cpu;
        cpu = thread_cpu_ms();
        t.restart();
        paint_gongzhen(app, gongzhen);
        if (i == 0)
            continue;
        refill.v.push_back(tRefill);
        refillCpu.v.push_back(cRefill);
        paint.v.push_back(ms(t));
        paintCpu.v.push_back(thread_cpu_ms() - cpu);
    }

    printf("resonance rows: %d (flagged %d), runs: %d\n", gongzhen.m_pView->model()->rowCount(),
           gongzhen.m_pViewFlagged->model()->rowCount(), runs);
    printf("%-40s %10s %10s %10s %8s\n", "part", "median ms", "cpu ms", "worst ms", "target");
    const struct {
        const Series *s;
        const Series *cpu;
        double target;
    } parts[] = {{&gauge, nullptr, 5}, {&refill, &refillCpu, 50}, {&paint, &paintCpu, 8}};
    for (const auto &p : parts)
        printf("%-40s %10.2f %10s %10.2f %6.0f ms %s\n", p.s->name, p.s->median(),
               p.cpu ? qPrintable(QString::number(p.cpu->median(), 'f', 2)) : "-", p.s->worst(), p.target,
               p.s->median() < p.target ? "ok" : "OVER");

    g_pclient_handle = nullptr;
    ir_close_not_unint(handle);
    unmap_all_dat_files();
    uninit_wirehub();
    return 0;
}
