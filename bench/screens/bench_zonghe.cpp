// The turning-point composite page: mapping every data file with the family's 214 MB pool on an
// existing folder; a click on a buy date of the list up to the page painted again (the history
// from the cache, the history table, the six model tables of 1200 stocks each and the chart);
// one model table looked up and filled; the chart alone. Every round opens another buy date,
// with other stocks and prices, against a security list of 7000 named securities. Prints the
// median wall and thread CPU time, the worst, the first (cold) round and the target, and OVER
// where the median misses it.
#include "dat_files.h"
#include "fixed_text.h"
#include "globals.h"
#include "list_table_model.h"
#include "qzhuanjiaozonghe.h"
#include "qzonghexiaolv_gegu.h"
#include "bench_series.h"
#include "sid_map.h"
#include "temp_app_dir.h"
#include "zonghe_xiaolv_family.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTabWidget>
#include <QtCharts/QChartView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int ROUNDS = 9;
constexpr int FIRST_DATE = 20261101;

int sid_of(int i) { return i < 3500 ? 10600000 + i : 20000001 + (i - 3500); }

// 7000 securities with names of two to four characters, some with a "*ST" or "ST" in front.
void load_named_securities()
{
    const QString chars = QStringLiteral("中国平安万科招商银行浦发兴业民生宁德时代贵州茅台五粮液格力美的海康比亚迪长江电力");
    std::vector<SidInfo> list(SID_INFO_COUNT);
    for (int i = 0; i < SID_INFO_COUNT; ++i) {
        QString name;
        if (i % 23 == 0)
            name = QStringLiteral("*ST");
        else if (i % 17 == 0)
            name = QStringLiteral("ST");
        for (int k = 0; k < 2 + i % 3; ++k)
            name += chars.at((i * 7 + k * 13) % chars.size());
        if (i % 11 == 0)
            name += QLatin1Char('A');
        set_fixed_bytes(list[size_t(i)].sid, QByteArray::number(sid_of(i)));
        set_fixed_gbk(list[size_t(i)].name, sizeof list[size_t(i)].name, to_gbk(name));
    }
    load_sid_map(list.data());
}

// A full history of buy date round: 250 days, 1200 picks per model, drawn from the securities
// and priced differently for every round and model.
std::unique_ptr<ZONGHE_XIAOLV_HIS_DATA> full_blob(int round)
{
    auto b = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    std::memset(b.get(), 0, sizeof *b);
    b->key = FIRST_DATE + round;
    b->dayCount = ZONGHE_HIS_DAYS;
    for (int d = 0; d < ZONGHE_HIS_DAYS; ++d) {
        b->days[d].date = 20260101 + d;
        for (int m = 0; m < ZONGHE_MODELS; ++m)
            b->days[d].modelGain[m] = float(m) * 0.3f + float((d + round) % 17) - 8.0f + float(d) * 0.013f;
        for (int i = 0; i < ZONGHE_INDEXES; ++i)
            b->days[d].indexGain[i] = float((d * 3 + i + round) % 41) * 0.37f - 7.0f;
    }
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        b->geguCount[m] = ZONGHE_GEGU_MAX;
        for (int s = 0; s < ZONGHE_GEGU_MAX; ++s) {
            ZONGHE_XIAOLV_GEGU_DATA &g = b->gegu[m][s];
            const int v = s * 7919 + m * 104729 + round * 1299709;
            g.sid = sid_of((s * 5 + m * 1170 + round * 331) % SID_INFO_COUNT);
            g.buyPrice = 2.0f + float(v % 9000) / 100.0f;
            g.close = g.buyPrice * (1.0f + float(v % 21 - 10) / 100.0f);
            g.latest = g.buyPrice * (1.0f + float(v % 61 - 30) / 100.0f);
            g.sumGain = float(v % 12000 - 3000) / 100.0f;
        }
    }
    return b;
}

struct Timed {
    Series wall;
    Series cpu;
    double first = 0;
};

template <class F> void time_round(Timed &t, int round, F f)
{
    QElapsedTimer clock;
    const double cpu0 = thread_cpu_ms();
    clock.start();
    f();
    const double ms = elapsed_ms(clock);
    if (round == 0) {
        t.first = ms;
        return;
    }
    t.wall.v.push_back(ms);
    t.cpu.v.push_back(thread_cpu_ms() - cpu0);
}

void report(const char *what, const Timed &t, double target)
{
    const double m = t.wall.median();
    printf("%-62s median %7.2f ms (cpu %7.2f), worst %7.2f, first %7.2f; target < %4.0f ms %s\n", what, m,
           t.cpu.median(), t.wall.worst(), t.first, target, m < target ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    TempAppDir dir;
    map_all_dat_files();
    unmap_all_dat_files();
    Timed maps;
    for (int r = 0; r <= ROUNDS; ++r) {
        time_round(maps, r, [] { map_all_dat_files(); });
        if (r < ROUNDS)
            unmap_all_dat_files();
    }
    report("map_all_dat_files with the 214632000-byte pool, existing folder", maps, 50);

    load_named_securities();
    std::vector<ZONGHE_XIAOLV_DATA> today(ZONGHE_TODAY_RECORDS);
    std::memset(today.data(), 0, ZONGHE_TODAY_BYTES);
    for (int r = 0; r <= ROUNDS; ++r) {
        zonghe_xiaolv_family().cache().store(FIRST_DATE + r, full_blob(r).get());
        today[size_t(r)].buyDate = FIRST_DATE + r;
        today[size_t(r)].count[0] = ZONGHE_GEGU_MAX;
    }
    zonghe_xiaolv_family().storeToday(today.data());
    static char handle;
    g_pclient_handle = reinterpret_cast<ClientHandle *>(&handle);  // fills run only while "connected"

    QZhuanJiaoZongHe page;
    page.build();
    page.resize(1400, 900);
    page.show();
    page.onUpdateView();
    app.processEvents();

    // A click on row r: the history thread's answer (here already in the cache) refreshes the
    // page, which is then painted.
    Timed click;
    for (int r = 0; r <= ROUNDS; ++r) {
        page.onClicked(page.m_pTodayModel->index(r, 0));
        time_round(click, r, [&] {
            page.onUpdateView_HIS();
            app.processEvents();
            page.repaint();
        });
    }
    report("click: history, 6 x 1200-row model tables, chart, painted", click, 30);

    Timed one;
    for (int r = 0; r <= ROUNDS; ++r)
        time_round(one, r, [&page, r] { page.m_pGeGu[1]->refresh(1, FIRST_DATE + ROUNDS - r); });
    report("one model table on a hidden tab: lookup and 1200-row fill", one, 10);

    // The same on screen, where the columns are sized at once.
    page.m_pTabWidget->setCurrentIndex(3);
    app.processEvents();
    Timed shown;
    for (int r = 0; r <= ROUNDS; ++r)
        time_round(shown, r, [&page, r] { page.m_pGeGu[1]->refresh(1, FIRST_DATE + r); });
    report("one model table on screen: lookup, 1200-row fill, columns sized", shown, 10);
    page.m_pTabWidget->setCurrentIndex(0);
    app.processEvents();

    Timed chart;
    for (int r = 0; r <= ROUNDS; ++r) {
        page.m_nKey = FIRST_DATE + r;
        time_round(chart, r, [&] {
            page.updateChart();
            app.processEvents();
            page.m_pChartView->repaint();
        });
    }
    report("chart: 250 days x 6 models refilled and painted", chart, 30);

    g_pclient_handle = nullptr;
    unmap_all_dat_files();
    return 0;
}
