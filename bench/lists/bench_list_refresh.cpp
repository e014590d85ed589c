// One full refresh of each list family with a page (and of the one without) against a local
// hubserver: the family's today request with its copy into the mapped table (for the shared
// lists: the request and the copy under the shared lists' lock), the page's refill of ~7000
// rows and the paint that follows. Prints one row per family (median and worst of the runs)
// against the targets: refill under 50 ms, whole refresh under 100 ms, no GUI-thread stretch
// over 50 ms; for the 4KA page also a click on a filter box, which refills once (under 50 ms).
#include "bench_series.h"
#include "ctl_codes.h"
#include "dat_files.h"
#include "jiangenzhengfang_family.h"
#include "junzhi_family.h"
#include "ka4_family.h"
#include "hub_bench.h"
#include "net_ctl.h"
#include "q4ka.h"
#include "qjiangenzhengfang.h"
#include "qjunzhi.h"
#include "qshijianmidu.h"
#include "qteyishuzi.h"
#include "qyalizhicheng.h"
#include "qyinlichang.h"
#include "qyuceliang.h"
#include "qyuceliangchuanyuenway.h"
#include "shijianmidu_family.h"
#include "teyishuzi_family.h"
#include "youxianggonghao_family.h"
#include "yuceliang_family.h"
#include "yuceliangchuanyuenway_family.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

double ms(const QElapsedTimer &t) { return elapsed_ms(t); }

// A shared list's refresh: the request into a scratch buffer, then the copy under the lock.
int fetch_shared(int32_t code, void *view, int recordSize, int bytes)
{
    std::vector<char> scratch(size_t(bytes), 0);
    const int rc = net_ctl(nullptr, code, view, recordSize, scratch.data(), bytes);
    if (rc < 0)
        return rc;
    std::unique_lock<std::shared_mutex> lock(g_shared_lists_lock);
    memcpy(view, scratch.data(), scratch.size());
    return rc;
}

struct Row {
    Row(const char *n, std::function<int()> f, ListPage *p) : name(n), fetch(std::move(f)), page(p) {}
    const char *name;
    std::function<int()> fetch;
    ListPage *page;  // null: the family has no page
    Series fetchMs{"fetch", {}}, refillMs{"refill", {}}, paintMs{"paint", {}}, wholeMs{"whole", {}};
    Series refillCpuMs{"refill CPU", {}};
};

}  // namespace

int main(int argc, char **argv)
{
    HubBench bench(argc, argv);
    if (!bench.ready())
        return 1;
    QApplication &app = bench.app;
    const int runs = bench.runs;

    std::vector<std::unique_ptr<ListPage>> pages;
    auto page = [&pages](ListPage *p) {
        pages.emplace_back(p);
        p->resize(1400, 820);
        p->show();
        return p;
    };
    std::vector<Row> rows;
    rows.emplace_back("JiangEnZhengFang (644000 bytes)", [] { return jiangenzhengfang_family().fetchToday(); },
                      page(new QJiangEnZhengFang));
    rows.emplace_back("ShiJianMiDu (504000 bytes)", [] { return shijianmidu_family().fetchToday(); },
                      page(new QShiJianMiDu));
    auto *ka4 = static_cast<Q4ka *>(page(new Q4ka));
    rows.emplace_back("KA4 (560000 bytes)", [] { return ka4_family().fetchToday(); }, ka4);
    rows.emplace_back("TeYiShuZi (336000 bytes)", [] { return teyishuzi_family().fetchToday(); }, page(new QTeYiShuZi));
    rows.emplace_back("JunZhi (476000 bytes)", [] { return junzhi_family().fetchToday(); }, page(new QJunZhi));
    rows.emplace_back("yuceliang (728000 bytes)", [] { return yuceliang_family().fetchToday(); }, page(new Qyuceliang));
    rows.emplace_back("yuceliangchuanyuenway (392000 bytes)", [] { return yuceliangchuanyuenway_family().fetchToday(); },
                    page(new Qyuceliangchuanyuenway));
    rows.emplace_back("YOUXIANGGONGHAO (588000 bytes, no page)", [] { return fetch_youxianggonghao_today(); }, nullptr);
    rows.emplace_back("yinlichang (644000 bytes)",
                    [] {
                        return fetch_shared(CTL_YINLICHANG_TODAY_ALL, g_pYinlichangToday, sizeof(YINLICHANG_DATA),
                                            YINLICHANG_BYTES);
                    },
                    page(new Qyinlichang));
    rows.emplace_back("yalizhicheng (420000 bytes)",
                    [] {
                        return fetch_shared(CTL_YALIZHICHENG_TODAY, g_pYalizhicheng, sizeof(YALIZHICHENG_DATA),
                                            YALIZHICHENG_BYTES);
                    },
                    page(new Qyalizhicheng));
    app.processEvents();

    for (Row &row : rows) {
        for (int i = 0; i < runs + 1; ++i) {
            QElapsedTimer t;
            t.start();
            const int rc = row.fetch();
            const double tFetch = ms(t);
            double tRefill = 0, tPaint = 0, tRefillCpu = 0;
            if (row.page) {
                t.restart();
                const double cpu = thread_cpu_ms();
                row.page->onUpdateView();
                tRefill = ms(t);
                tRefillCpu = thread_cpu_ms() - cpu;
                t.restart();
                row.page->todayView->viewport()->repaint();
                app.processEvents();
                tPaint = ms(t);
            }
            if (rc < 0) {
                fprintf(stderr, "%s: request failed: %d\n", row.name, rc);
                return 1;
            }
            if (i == 0)
                continue;  // the first run warms the server's tables
            row.fetchMs.v.push_back(tFetch);
            row.refillMs.v.push_back(tRefill);
            row.refillCpuMs.v.push_back(tRefillCpu);
            row.paintMs.v.push_back(tPaint);
            row.wholeMs.v.push_back(tFetch + tRefill);
        }
    }

    printf("runs: %d; times in ms as median / worst; refill CPU: the GUI thread's own CPU time\n", runs);
    printf("%-42s %6s %15s %15s %15s %15s %15s  %s\n", "family", "rows", "fetch", "refill", "refill CPU", "paint",
           "whole", "targets");
    bool all = true;
    for (const Row &r : rows) {
        const int n = r.page ? r.page->todayModel->rowCount() : 0;
        const double gui = std::max(r.refillMs.worst(), r.paintMs.worst());
        const bool met = r.refillMs.worst() < 50 && r.wholeMs.worst() < 100 && gui < 50;
        all = all && met;
        printf("%-42s %6d %7.2f/%7.2f %7.2f/%7.2f %7.2f/%7.2f %7.2f/%7.2f %7.2f/%7.2f  %s\n", r.name, n,
               r.fetchMs.median(), r.fetchMs.worst(), r.refillMs.median(), r.refillMs.worst(), r.refillCpuMs.median(),
               r.refillCpuMs.worst(), r.paintMs.median(), r.paintMs.worst(), r.wholeMs.median(), r.wholeMs.worst(),
               met ? "met" : "MISSED");
    }

    // A click on one of the 4KA filter boxes refills the table once, with the user's sort.
    Series click{"KA4 check-box click", {}}, clickCpu{"KA4 check-box click CPU", {}};
    ka4->todayView->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    QCheckBox *order[3] = {ka4->showA, ka4->showEtf, ka4->showAll};
    for (int i = 0; i < runs * 3; ++i) {
        QElapsedTimer t;
        t.start();
        const double cpu = thread_cpu_ms();
        order[i % 3]->click();
        click.v.push_back(ms(t));
        clickCpu.v.push_back(thread_cpu_ms() - cpu);
        app.processEvents();
    }
    const bool clickMet = click.worst() < 50;
    all = all && clickMet;
    printf("%-42s %6s %15s %7.2f/%7.2f %7.2f/%7.2f %15s %15s  %s\n", "KA4 check-box click (refill)", "", "",
           click.median(), click.worst(), clickCpu.median(), clickCpu.worst(), "", "", clickMet ? "met" : "MISSED");
    printf("targets (refill < 50, whole < 100, GUI stretch < 50, click < 50): %s\n", all ? "all met" : "some MISSED");

    pages.clear();
    return 0;
}
