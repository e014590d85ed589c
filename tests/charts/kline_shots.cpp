// Renders the K-line window's panes at fixed data into one PNG, for comparing pictures before and
// after a change of the painting code:   kline_shots OUT.png
// and counts the pixels in which two such pictures differ:   kline_shots --compare A.png B.png
// Scenes, top to bottom: the three panes painted one by one at 1280x400/200/200, then the whole
// window at 1280x800 with a stock, with the mouse cross-hair, with the keyboard cross-hair, on the
// linear scale, with the mouse over a bar, with an index code, and at 640x400.
#include "chart_fixture.h"
#include "chart_windows.h"
#include "ctl_codes.h"
#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "jiangenzhengfang_family.h"
#include "pixel_compare.h"
#include "kline_grid.h"
#include "sid_map.h"
#include "volume_macd_grid.h"

#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// 200 days of a random-looking walk ending 2025-07-31, today's record on 2025-08-01 and a
// Gann-square history over them with marks every fifth day.
void store_security(const QString &code, float volumeScale)
{
    // The 200 weekdays from 2024-10-25 to 2025-07-31.
    std::vector<int32_t> dates;
    for (QDate d(2024, 10, 25); int(dates.size()) < 200; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            dates.push_back(d.toString(QStringLiteral("yyyyMMdd")).toInt());
    DAYLINE_BLOCK block;
    std::memset(&block, 0, sizeof block);
    block.count = 200;
    double close = 12.0;
    for (int i = 0; i < 200; ++i) {
        DAYLINE_DATA &d = block.days[i];
        d.open = float(close);
        close *= 1.0 + 0.02 * std::sin(i * 0.37) + 0.01 * std::cos(i * 1.7);
        d.close = float(close);
        d.high = float(std::max(d.open, d.close) * 1.01);
        d.low = float(std::min(d.open, d.close) * 0.99);
        if (i % 23 == 0)
            d.open = d.close;
        d.volume = float(volumeScale * (1.5 + std::sin(i * 0.21)));
        d.amount = float(d.volume * close);
        d.date = dates[size_t(i)];
    }
    QString key = code;
    store_dayline(key, &block);

    FENSHI_DATA today = make_fenshi(code.toInt(), 20250801, 60, float(close), 0.01f, float(close));
    today.head.open = float(close);
    today.head.high = float(close * 1.02);
    today.head.low = float(close * 0.99);
    today.head.latest = float(close * 1.01);
    today.head.volume = volumeScale;
    store_fenshi(code.toLatin1().constData(), &today, CTL_FENSHI_N);

    auto his = std::make_unique<JIANGENZHENGFANG_HIS_DATA>();
    std::memset(his.get(), 0, sizeof *his);
    std::vector<int32_t> all = dates;
    all.push_back(20250801);
    for (int32_t d : {20250804, 20250805, 20250806})
        all.push_back(d);
    const int n = int(all.size());
    for (int i = 0; i < n; ++i) {
        JIANGENZHENGFANG_HIS_DAY &day = his->days[i];
        day.date = all[size_t(n - 1 - i)];
        day.phi1 = 100.0f + float(i % 7) * 4.5f;
        day.pho1 = 90.0f + float(i % 5) * 9.0f;
    }
    store_jiangenzhengfang_his(sid6_to_sid8(code), his.get());
}

QImage render(QWidget &w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    w.render(&image);
    return image;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--compare") == 0)
        return compare_pictures(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png | --compare A.png B.png\n", argv[0]);
        return 2;
    }
    MappedChartCaches caches(true);
    map_jiangenzhengfang_his_file();
    store_security(QStringLiteral("600000"), 1e6f);
    store_security(QStringLiteral("999999"), 3e9f);

    std::vector<QImage> scenes;
    {
        KLineGrid top;
        kVolumeGrid middle;
        macdGrid bottom;
        AutoGrid *panes[3] = {&top, &middle, &bottom};
        const int heights[3] = {400, 200, 200};
        QImage image(1280, 800, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        int y = 0;
        for (int k = 0; k < 3; ++k) {
            panes[k]->win.code = QStringLiteral("600000");
            panes[k]->resize(1280, heights[k]);
            panes[k]->render(&image, QPoint(0, y));
            y += heights[k];
        }
        scenes.push_back(image);
    }
    QKline window;
    window.resize(1280, 800);
    window.setCode(QStringLiteral("600000"));
    scenes.push_back(render(window));
    KLineGrid *top = window.topPane;
    top->win.crossShown = true;
    top->win.mouseX = 517;
    top->win.mouseY = 163;
    scenes.push_back(render(window));
    top->win.keyMode = true;
    scenes.push_back(render(window));
    top->win.crossShown = false;
    top->win.keyMode = false;
    top->axisMode = 0;
    scenes.push_back(render(window));
    top->axisMode = 2;
    QCursor::setPos(top->mapToGlobal(QPoint(640, 200)));
    scenes.push_back(render(window));
    QCursor::setPos(-1000, -1000);
    window.setCode(QStringLiteral("999999"));
    scenes.push_back(render(window));
    window.resize(640, 400);
    window.setCode(QStringLiteral("600000"));
    scenes.push_back(render(window));

    int height = 0;
    for (const QImage &s : scenes)
        height += s.height();
    QImage all(1280, height, QImage::Format_RGB32);
    all.fill(Qt::darkGray);
    QPainter painter(&all);
    int y = 0;
    for (const QImage &s : scenes) {
        painter.drawImage(0, y, s);
        y += s.height();
    }
    painter.end();
    if (!all.save(QString::fromLocal8Bit(argv[1])))
        return 1;
    std::printf("%zu scenes, %dx%d\n", scenes.size(), all.width(), all.height());
    return 0;
}
