// One full refresh of the "波段窗口" today list against a local hubserver, part by part:
// the request through net_ctl, the copy into the mapped table, the page's refill of ~7000 rows
// with its sort, and the paint that follows. Prints each part's time (median and worst of the
// runs) against the targets: refill under 50 ms, whole refresh under 100 ms, and no single
// stretch of GUI-thread work over 50 ms.
#include "bench_series.h"
#include "ctl_codes.h"
#include "jiangenzhengfang_family.h"
#include "hub_bench.h"
#include "net_ctl.h"
#include "qjiangenzhengfang.h"

#include <QHeaderView>
#include <QMutex>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double ms(const QElapsedTimer &t) { return elapsed_ms(t); }

}  // namespace

int main(int argc, char **argv)
{
    HubBench bench(argc, argv);
    if (!bench.ready())
        return 1;
    QApplication &app = bench.app;
    const int runs = bench.runs;

    QJiangEnZhengFang page;
    page.build();
    page.resize(1400, 820);
    page.show();
    app.processEvents();

    std::vector<char> scratch(JIANGENZHENGFANG_TODAY_BYTES);
    std::vector<char> table(JIANGENZHENGFANG_TODAY_BYTES);
    QMutex lock;
    Series request{"request (net_ctl, 644000 bytes)", {}};
    Series copy{"copy into the table (under the lock)", {}};
    Series fetch{"family fetchToday (request + copy)", {}};
    Series refill{"page refill (7000 rows + sort)", {}};
    Series paint{"paint after the refill", {}};
    Series whole{"whole refresh (fetch + refill)", {}};
    Series refillUser{"page refill, user sort by price ascending", {}};

    for (int i = 0; i < runs + 1; ++i) {
        QElapsedTimer t;
        t.start();
        const int rc = net_ctl(nullptr, CTL_JIANGENZHENGFANG_TODAY, table.data(), 92, scratch.data(), int(scratch.size()));
        const double tRequest = ms(t);
        t.restart();
        {
            QMutexLocker l(&lock);
            memcpy(table.data(), scratch.data(), scratch.size());
        }
        const double tCopy = ms(t);
        t.restart();
        const int rc2 = jiangenzhengfang_family().fetchToday();
        const double tFetch = ms(t);
        t.restart();
        page.onUpdateView();
        const double tRefill = ms(t);
        t.restart();
        page.todayView->viewport()->repaint();
        app.processEvents();
        const double tPaint = ms(t);
        if (rc != 0 || rc2 != 0) {
            fprintf(stderr, "request failed: %d %d\n", rc, rc2);
            return 1;
        }
        if (i == 0)
            continue;  // the first run warms the server's tables and the codec
        request.v.push_back(tRequest);
        copy.v.push_back(tCopy);
        fetch.v.push_back(tFetch);
        refill.v.push_back(tRefill);
        paint.v.push_back(tPaint);
        whole.v.push_back(tFetch + tRefill);
    }
    page.todayView->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        page.onUpdateView();
        refillUser.v.push_back(ms(t));
        app.processEvents();
    }

    printf("rows: %d, runs: %d\n", page.todayModel->rowCount(), runs);
    printf("%-45s %10s %10s\n", "part", "median ms", "worst ms");
    for (const Series *s : {&request, &copy, &fetch, &refill, &refillUser, &paint, &whole})
        printf("%-45s %10.2f %10.2f\n", s->name, s->median(), s->worst());
    const double gui = std::max({refill.worst(), refillUser.worst(), paint.worst()});
    printf("targets: refill < 50 ms: %s; whole < 100 ms: %s; GUI stretch < 50 ms: %s (worst %.2f ms)\n",
           refill.worst() < 50 ? "met" : "MISSED", whole.worst() < 100 ? "met" : "MISSED",
           gui < 50 ? "met" : "MISSED", gui);

    return 0;
}
