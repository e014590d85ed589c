// The screening page against a local hubserver: the turning-point filter over the server's
// 7000 records with the latest-price join, and one refill of each screening table (the
// turning-point tab: filter and its six tables). Prints the median and worst of the runs
// against the targets: the filter under 20 ms, each refill under 50 ms.
#include "bench_series.h"
#include "hub_process.h"
#include "list_demo_link.h"
#include "list_table_model.h"
#include "qsearch.h"
#include "search_lists.h"
#include "search_thread.h"
#include "youxianggonghao_family.h"
#include "zhuanjiao_filter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

// Fetches all lists first and only then times the filter and the refills, so no request to the
// server falls inside a measured stretch.
int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 20;

    HubProcess hub({"--seed", "7"});
    if (!hub.started()) {
        fprintf(stderr, "hubserver did not start\n");
        return 1;
    }
    ListDemoLink link(hub.port());
    if (!link.open())
        return 1;
    // A list that cannot be fetched is named on stderr and the run goes on, so check stderr before
    // trusting a small row count.
    for (int32_t sel : {SEARCH_JUNZHIFANHONG, SEARCH_ZHUANXIANGJIAO, SEARCH_FANHONGLIANG, SEARCH_ZHUANJIAO, SEARCH_GONGHAO})
        if (search_family(sel)->fetchToday() < 0)
            fprintf(stderr, "list %d not fetched\n", sel);
    // The latest prices are no screening list and have no selector in the loop above. The filter
    // needs them for its join.
    zuixinjia_family().fetchToday();

    // The filter gets plain copies, so its time includes neither the copying nor access to the
    // families' stores. Both vectors are sized for a full list before copyToday() fills them.
    std::vector<ZHUANJIAO_DATA> list(ZHUANJIAO_COUNT);
    std::vector<ZUIXINJIA_DATA> prices(ZUIXINJIA_COUNT);
    search_family(SEARCH_ZHUANJIAO)->copyToday(list.data());
    zuixinjia_family().copyToday(prices.data());
    Series filter{"turning-point filter, 7000 records + join", {}};
    size_t listed = 0;
    // One round more than asked for: round 0 warms up and is dropped, so 20 runs make 21 rounds.
    for (int i = 0; i < runs + 1; ++i) {
        QElapsedTimer t;
        t.start();
        const ZhuanjiaoTables tables = filter_zhuanjiao(list.data(), ZHUANJIAO_COUNT, prices.data(), ZUIXINJIA_COUNT, ZhuanjiaoFilter());
        const double ms = elapsed_ms(t);
        listed = tables[0].size();
        if (i > 0)
            filter.v.push_back(ms);
    }

    QSearch page;
    page.build();
    page.resize(1400, 820);
    page.show();
    // Lets the first layout and paint finish before the refills are timed.
    app.processEvents();
    // Pairs the selector that decides what is refilled with the index of the model whose rows are
    // counted. Both must name the same tab, or the row count belongs to another table.
    const struct {
        int32_t selector;
        int table;
        const char *name;
    } tabs[] = {{SEARCH_JUNZHIFANHONG, QSearch::T_JUNZHIFANHONG, "refill 均值翻红"},
                {SEARCH_ZHUANXIANGJIAO, QSearch::T_ZHUANXIANGJIAO, "refill 均值翻红转向角"},
                {SEARCH_FANHONGLIANG, QSearch::T_FANHONGLIANG, "refill 翻红-量"},
                {SEARCH_ZHUANJIAO, QSearch::T_ZHUANJIAO, "refill 转角涨幅 (filter + 6 tables)"},
                {SEARCH_GONGHAO, QSearch::T_GONGHAO, "refill 功耗 (with its sort)"}};
    std::vector<Series> refills;
    std::vector<int> rows;
    for (const auto &tab : tabs) {
        // Set directly on the thread object, so the page switches lists without a click or a new
        // request.
        page.m_pThread->nListSel = tab.selector;
        Series s{tab.name, {}};
        for (int i = 0; i < runs + 1; ++i) {
            QElapsedTimer t;
            t.start();
            page.onUpdateView();
            const double ms = elapsed_ms(t);
            if (i > 0)
                s.v.push_back(ms);
            // Handles the paint and other events the refill queued, after its time was taken, so
            // they count neither in this run nor in the next.
            app.processEvents();
        }
        refills.push_back(s);
        // Read after the last refill. For the turning-point tab this is the count of one model,
        // although the refill fills six tables.
        rows.push_back(page.m_pModel[tab.table]->rowCount());
    }

    printf("%-48s %10s %10s %8s\n", "part", "median ms", "worst ms", "target");
    printf("%-48s %10.2f %10.2f %8s  (%zu near a turning point)\n", filter.name, filter.median(), filter.worst(), "< 20",
           listed);
    // The target is only printed beside the figures, not compared with them: a slow refill still
    // ends with exit code 0.
    for (size_t k = 0; k < refills.size(); ++k)
        printf("%-48s %10.2f %10.2f %8s  (%d rows)\n", refills[k].name, refills[k].median(), refills[k].worst(), "< 50",
               rows[k]);
    return 0;
}
