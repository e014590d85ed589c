// The turning-point composite page: mapping every data file with the family's 214 MB pool on an
// existing folder, the history refresh (cache lookups, the history table, the six model tables
// of 1200 stocks each) and the chart of 250 days and six models. Prints medians.
#include "dat_files.h"
#include "globals.h"
#include "qzhuanjiaozonghe.h"
#include "qzonghexiaolv_gegu.h"
#include "temp_app_dir.h"
#include "zonghe_xiaolv_family.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> double time_ms(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

std::unique_ptr<ZONGHE_XIAOLV_HIS_DATA> full_blob(int key)
{
    auto b = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    std::memset(b.get(), 0, sizeof *b);
    b->key = key;
    b->dayCount = ZONGHE_HIS_DAYS;
    for (int d = 0; d < ZONGHE_HIS_DAYS; ++d) {
        b->days[d].date = 20260101 + d;
        for (int m = 0; m < ZONGHE_MODELS; ++m)
            b->days[d].modelGain[m] = float(m) * 0.3f + float(d % 17) - 8.0f;
    }
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        b->geguCount[m] = ZONGHE_GEGU_MAX;
        for (int s = 0; s < ZONGHE_GEGU_MAX; ++s) {
            ZONGHE_XIAOLV_GEGU_DATA &g = b->gegu[m][s];
            g.sid = 10600000 + s;
            g.buyPrice = 10.0f + float(s % 50);
            g.close = g.buyPrice - 0.1f;
            g.latest = g.buyPrice * 1.05f;
            g.sumGain = 5.0f;
        }
    }
    return b;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextStream out(stdout);
    const int rounds = 9;

    TempAppDir dir;
    map_all_dat_files();
    unmap_all_dat_files();
    std::vector<double> maps;
    for (int r = 0; r < rounds; ++r) {
        maps.push_back(time_ms([] { map_all_dat_files(); }));
        if (r + 1 < rounds)
            unmap_all_dat_files();
    }
    out << QStringLiteral("map_all_dat_files with the 214632000-byte pool, existing folder: median %1 ms (target < 50 ms)\n")
               .arg(median(maps), 0, 'f', 2);

    const int key = 20261211;
    zonghe_xiaolv_family().cache().store(key, full_blob(key).get());
    static char handle;
    g_pclient_handle = reinterpret_cast<ClientHandle *>(&handle);  // fills run only while "connected"

    QZhuanJiaoZongHe page;
    page.resize(1400, 900);
    page.show();
    page.m_nKey = key;
    page.showHistory(QString::number(key));
    std::vector<double> his, chart;
    for (int r = 0; r < rounds; ++r) {
        his.push_back(time_ms([&page] { page.onUpdateView_HIS(); }));
        chart.push_back(time_ms([&page] { page.updateChart(); }));
        app.processEvents();
    }
    out << QStringLiteral("history refresh (8 lookups, 250-row history, 6 x 1200-row model tables, chart): median %1 ms\n")
               .arg(median(his), 0, 'f', 2);
    out << QStringLiteral("chart refilled, 250 days x 6 models: median %1 ms (target < 30 ms)\n").arg(median(chart), 0, 'f', 2);

    std::vector<double> one;
    for (int r = 0; r < rounds; ++r)
        one.push_back(time_ms([&page, key] { page.m_pGeGu[0]->refresh(0, key); }));
    out << QStringLiteral("one model table: lookup and 1200-row fill: median %1 ms (target < 20 ms)\n").arg(median(one), 0, 'f', 2);

    g_pclient_handle = nullptr;
    unmap_all_dat_files();
    return 0;
}
