// The bar series and the K-line panes against their targets: loading and all passes for 300 day
// bars under 2 ms, one paint of the K-line window's three panes at 1280x800 under 8 ms, both as a
// repaint of what the panes show and after the code changed (every pane loads and paints its bars
// anew). Prints the median and the worst of the runs.
#include "app_dir.h"
#include "chart_params.h"
#include "ctl_codes.h"
#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "jiangenzhengfang_family.h"
#include "kline_grid.h"
#include "kline_series.h"
#include "volume_macd_grid.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

struct Series {
    const char *name;
    double target;
    std::vector<double> v;
    void print() const
    {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        const double median = s.empty() ? 0 : s[s.size() / 2];
        const double worst = s.empty() ? 0 : s.back();
        printf("%-44s best %7.3f ms  median %7.3f ms  worst %7.3f ms  target %5.1f ms  %s\n", name,
               s.empty() ? 0 : s.front(), median, worst, target, median < target ? "ok" : "OVER");
    }
};

std::vector<int32_t> weekdays(int count, QDate last)
{
    std::vector<int32_t> days;
    for (QDate d = last; int(days.size()) < count; d = d.addDays(-1))
        if (d.dayOfWeek() <= 5)
            days.insert(days.begin(), d.toString(QStringLiteral("yyyyMMdd")).toInt());
    return days;
}

// A random walk of `count` days with a volume each.
std::vector<KLINE_DATA> walk(int count)
{
    std::vector<KLINE_DATA> days;
    const std::vector<int32_t> dates = weekdays(count, QDate(2025, 7, 31));
    double close = 12.0;
    for (int i = 0; i < count; ++i) {
        KLINE_DATA d{};
        d.open = float(close);
        close *= 1.0 + 0.02 * std::sin(i * 0.37) + 0.01 * std::cos(i * 1.7);
        d.close = float(close);
        d.high = float(std::max(d.open, d.close) * 1.01);
        d.low = float(std::min(d.open, d.close) * 0.99);
        d.volume = float(1e6 * (1.5 + std::sin(i * 0.21)));
        d.amount = float(d.volume * close);
        d.date = dates[size_t(i)];
        days.push_back(d);
    }
    return days;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 200;

    QTemporaryDir dir;
    set_app_dir(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("dat"));
    map_dayline_file();
    map_fenshi_files();
    map_jiangenzhengfang_his_file();

    // 300 day bars through the whole build (aggregation-free day period, all passes, the
    // Gann-square merge with its projection).
    const std::vector<KLINE_DATA> days = walk(300);
    auto his = std::make_unique<JIANGENZHENGFANG_HIS_DATA>();
    std::memset(his.get(), 0, sizeof *his);
    for (int i = 0; i < 300; ++i) {
        his->days[i].date = days[size_t(299 - i)].date;
        his->days[i].phi1 = 100.0f + float(i % 7) * 4.5f;
        his->days[i].pho1 = 90.0f + float(i % 5) * 9.0f;
    }
    Series build{"build and passes, 300 day bars", 2.0, {}};
    for (int r = 0; r < runs; ++r) {
        KLineSeries s;
        QElapsedTimer t;
        t.start();
        s.buildDays(days, 0, false, his.get());
        build.v.push_back(ms(t));
    }

    // The same from the caches: 200 cached days, today's record and the history.
    DAYLINE_BLOCK block;
    std::memset(&block, 0, sizeof block);
    block.code = 10600000;
    block.count = 200;
    for (int i = 0; i < 200; ++i) {
        const KLINE_DATA &d = days[size_t(100 + i)];
        block.days[i] = {float(d.open), float(d.high), float(d.low), float(d.close), float(d.volume), float(d.amount),
                         d.date};
    }
    QString code = QStringLiteral("600000");
    store_dayline(code, &block);
    store_jiangenzhengfang_his(QStringLiteral("10600000"), his.get());
    // A second security with the same bars a tenth higher.
    for (DAYLINE_DATA &d : block.days) {
        d.open *= 1.1f;
        d.high *= 1.1f;
        d.low *= 1.1f;
        d.close *= 1.1f;
    }
    QString other = QStringLiteral("600004");
    store_dayline(other, &block);
    store_jiangenzhengfang_his(QStringLiteral("10600004"), his.get());
    // Two codes in turn, so that every load builds its bars.
    Series load{"loadDay from the caches (200 days + history)", 2.0, {}};
    for (int r = 0; r < runs; ++r) {
        KLineSeries s;
        QElapsedTimer t;
        t.start();
        s.loadDay(r % 2 ? QStringLiteral("600004") : QStringLiteral("600000"), 0);
        load.v.push_back(ms(t));
    }


    // The K-line window's three panes at 1280x800 (stretch 2:1:1), painted into one image.
    KLineGrid top;
    kVolumeGrid middle;
    macdGrid bottom;
    AutoGrid *panes[3] = {&top, &middle, &bottom};
    const int heights[3] = {400, 200, 200};
    top.win.code = middle.win.code = bottom.win.code = QStringLiteral("600000");
    for (int k = 0; k < 3; ++k)
        panes[k]->resize(1280, heights[k]);
    QImage image(1280, 800, QImage::Format_RGB32);
    auto render = [&] {
        int y = 0;
        for (int k = 0; k < 3; ++k) {
            panes[k]->render(&image, QPoint(0, y));
            y += heights[k];
        }
    };
    Series paint{"paint of the three K-line panes, 1280x800", 8.0, {}};
    Series switched{"the same after a change of code", 8.0, {}};
    const QString codes[2] = {QStringLiteral("600004"), QStringLiteral("600000")};
    for (int r = 0; r < std::max(runs / 4, 20); ++r) {
        QElapsedTimer t;
        t.start();
        render();
        paint.v.push_back(ms(t));
        for (AutoGrid *pane : panes)
            pane->win.code = codes[r % 2];
        t.start();
        render();
        switched.v.push_back(ms(t));
    }

    build.print();
    load.print();
    paint.print();
    switched.print();
    unmap_jiangenzhengfang_files();
    unmap_fenshi_files();
    unmap_dayline_file();
    return 0;
}
