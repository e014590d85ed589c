// The loaders against filled caches, and the panes painted offscreen from them: candles where
// the prices put them, volume and MACD ending at the last real bar, the intraday line and bands,
// and the degenerate cases painting without NaN geometry.
#include "bar_batch.h"
#include "chart_fixture.h"
#include "chart_params.h"
#include "ctl_codes.h"
#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "fkkt0.h"
#include "fline_grid.h"
#include "fvolume_grid.h"
#include "jiangenzhengfang_family.h"
#include "kline_grid.h"
#include "volume_macd_grid.h"

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The fixed date the intraday records carry, a Friday. The cached day lines end on the Thursday
// before it, and the future days of store_history begin on the Monday after.
constexpr int32_t kToday = 20250801;
const QString kCode = QStringLiteral("600000");

// 200 weekdays ending the day before kToday.
std::vector<int32_t> trading_days(int count)
{
    std::vector<int32_t> days;
    QDate d = QDate(2025, 7, 31);
    // Walks back from 20250731 and inserts at the front, so the result is in ascending order as a
    // day line needs it: trading_days(3) gives 20250729, 20250730, 20250731. A count of 0 gives an
    // empty list.
    while (int(days.size()) < count) {
        if (d.dayOfWeek() <= 5)
            days.insert(days.begin(), d.toString(QStringLiteral("yyyyMMdd")).toInt());
        d = d.addDays(-1);
    }
    return days;
}

// Rising days (open 12, close 13, high 14, low 11); the day `highDay` reaches 20, `lowDay` 10.
DAYLINE_BLOCK day_line(int count, int highDay, int lowDay, float volume = 100000)
{
    // Passing -1 as highDay or lowDay matches no index, so every day stays ordinary. The count
    // must not exceed 200, the number of days a block can hold.
    DAYLINE_BLOCK b;
    std::memset(&b, 0, sizeof b);
    b.code = 10600000;
    b.count = count;
    const std::vector<int32_t> dates = trading_days(count);
    for (int i = 0; i < count; ++i) {
        DAYLINE_DATA &d = b.days[i];
        d.open = 12;
        d.close = 13;
        d.high = i == highDay ? 20 : 14;
        d.low = i == lowDay ? 10 : 11;
        // In shares. The loaders turn it into lots of 100, so the default of 100000 shows up as
        // 1000 in the bars.
        d.volume = volume;
        d.amount = volume * 12;
        d.date = dates[size_t(i)];
    }
    return b;
}

FENSHI_DATA today_record(int points, float latest = 13)
{
    // The header set below repeats the open, high, low and volume of the days in day_line. They
    // stay set even with 0 points, so a day not traded yet differs just in its point count and its
    // latest price.
    FENSHI_DATA t = make_fenshi(600000, kToday, points, 12.5f, 0.01f, 13.0f);
    t.head.open = 12;
    t.head.high = 14;
    t.head.low = 11;
    t.head.latest = latest;
    t.head.volume = 100000;
    return t;
}

void store_day(const DAYLINE_BLOCK &b)
{
    // store_dayline takes the code by reference and rewrites it to the market key, so it gets a
    // copy and kCode stays the screen code.
    QString code = kCode;
    store_dayline(code, &b);
}

void store_today(const FENSHI_DATA &t) { store_fenshi("600000", &t, CTL_FENSHI_N); }

// A Gann-square history over the given dates, newest first, and three future days after them;
// a level of 90 marks every day.
void store_history(const std::vector<int32_t> &dates, float pho1 = 100.5f)
{
    auto h = std::make_unique<JIANGENZHENGFANG_HIS_DATA>();
    std::memset(h.get(), 0, sizeof *h);
    std::vector<int32_t> all = dates;
    all.push_back(kToday);
    // Three weekdays after kToday, for which no bar exists; they are the dates a loader can
    // project onto.
    for (int32_t d : {20250804, 20250805, 20250806})
        all.push_back(d);
    const int n = int(all.size());
    for (int i = 0; i < n && i < LIST_HIS_DAYS; ++i) {
        JIANGENZHENGFANG_HIS_DAY &day = h->days[i];
        // Reverses the ascending list, so days[0] is 20250806. If there are more dates than
        // LIST_HIS_DAYS, it is the oldest that fall away.
        day.date = all[size_t(n - 1 - i)];
        day.phi1 = 100.3f;
        day.pho1 = pho1;
    }
    store_jiangenzhengfang_his(QStringLiteral("10600000"), h.get());
}

QImage paint(QWidget &w, int width, int height)
{
    w.resize(width, height);
    // grab() renders the widget at once without showing it on a screen. The fixed RGB32 format
    // lets the tests compare pixels whatever format the platform's pixmap has.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool has_colour(const QImage &img, QRect area, QRgb colour)
{
    // The area is cut to the image, so coordinates outside it are harmless. An empty area returns
    // false, which means a check that a colour is absent says something only if its rectangle
    // covers pixels.
    area = area.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                return true;
    return false;
}

double log_y(const AutoGrid &g, double price, double low, double high)
{
    // The lowest price falls on the bottom margin and the highest on the top margin, with equal
    // ratios at equal distances: between 9.9 and 20.2 the middle is near 14.14, not 15.05. The 0.5
    // makes the later cast to int round. Prices must be above 0.
    const double b = g.widgetHeight - g.bottomMargin, t = g.topMargin;
    return b - (b - t) * (std::log10(price) - std::log10(low)) / (std::log10(high) - std::log10(low)) + 0.5;
}

// The three panes of the K-line window, painted one under the other.
struct KLinePanes {
    KLineGrid top;
    kVolumeGrid middle;
    macdGrid bottom;

    // Only sets the code and the sizes; no window is opened. The top pane takes half the height
    // and the others a quarter each, so 400 is split into 200, 100 and 100.
    void show(const QString &code, QSize size)
    {
        AutoGrid *panes[3] = {&top, &middle, &bottom};
        const int heights[3] = {size.height() / 2, size.height() / 4, size.height() / 4};
        for (int k = 0; k < 3; ++k) {
            panes[k]->win.code = code;
            panes[k]->resize(size.width(), heights[k]);
        }
    }
    QImage paint()
    {
        // The image is not filled first; the three grabbed panes cover it completely, since its
        // height is the sum of theirs.
        QImage image(top.width(), top.height() + middle.height() + bottom.height(), QImage::Format_RGB32);
        QPainter painter(&image);
        int y = 0;
        for (QWidget *pane : {static_cast<QWidget *>(&top), static_cast<QWidget *>(&middle),
                              static_cast<QWidget *>(&bottom)}) {
            painter.drawImage(0, y, pane->grab().toImage());
            y += pane->height();
        }
        return image;
    }
};

// The variant pane with its K-line layer as its paint, over the day bars its readData loads.
class KLineLayerPane : public FLineGrid2 {
protected:
    // Replaces the whole paint of the base class, so nothing is loaded here. The caller has to run
    // readData before painting, as degenerate() does.
    void paintEvent(QPaintEvent *) override { drawKLineLayer(); }
};

}  // namespace

// Qt Test calls init before and cleanup after each test and each data row, so every row starts
// with fresh caches, a freshly mapped history and default parameters. Nothing stored by one row
// can be seen by the next.
class TstChartPanes : public QObject {
    Q_OBJECT
    std::unique_ptr<MappedChartCaches> m_caches;

private slots:
    void init()
    {
        m_caches = std::make_unique<MappedChartCaches>();
        map_jiangenzhengfang_his_file();
        // The parameters are globals, and repaint_shows_the_change alters two of them; without the
        // reset the following rows would be drawn with the changed averages.
        resetChartParams();
    }
    void cleanup()
    {
        unmap_jiangenzhengfang_files();
        m_caches.reset();
    }

    void day_loader_data()
    {
        QTest::addColumn<int>("cached");
        QTest::addColumn<int>("todayPoints");
        QTest::addColumn<float>("latest");
        QTest::addColumn<int>("realBars");
        QTest::addColumn<int>("lastBarDate");
        // With a full cache the first 40 bars serve no longer as real bars of the series: 200 days
        // plus today make 201, less 40 gives 161. The same 40 come off the 200 in the next row,
        // while a short line such as the 50 days of today_not_appended_twice stays whole.
        QTest::newRow("200 days and today: room for 201") << 200 << 10 << 13.0f << 161 << kToday;
        QTest::newRow("200 days, today not traded yet") << 200 << 0 << 0.0f << 160 << 20250731;
        QTest::newRow("new listing: today alone") << 0 << 10 << 13.0f << 1 << kToday;
        QTest::newRow("one cached day") << 1 << 0 << 0.0f << 1 << 20250731;
        QTest::newRow("nothing cached") << 0 << 0 << 0.0f << 0 << 0;
    }
    void day_loader()
    {
        QFETCH(int, cached);
        QFETCH(int, todayPoints);
        QFETCH(float, latest);
        QFETCH(int, realBars);
        QFETCH(int, lastBarDate);
        if (cached > 0)
            store_day(day_line(cached, -1, -1));
        store_today(today_record(todayPoints, latest));
        KLineSeries s;
        s.loadDay(kCode, 0);
        QCOMPARE(s.realBars, realBars);
        QCOMPARE(int(s.bars.size()), realBars);
        QCOMPARE(s.lastBarDate, lastBarDate);
        // Nothing cached gives an empty series, on which back() must not be called.
        if (realBars > 0) {
            QCOMPARE(s.bars.back().date, lastBarDate);
            QCOMPARE(s.bars.back().volume, 1000.0);  // lots
        }
    }

    void today_not_appended_twice()
    {
        DAYLINE_BLOCK b = day_line(50, -1, -1);
        // The cached line already ends with kToday, and the intraday record has that date as well.
        // The loader must keep 50 bars and not add a 51st.
        b.days[49].date = kToday;
        store_day(b);
        store_today(today_record(10));
        KLineSeries s;
        s.loadDay(kCode, 0);
        QCOMPARE(int(s.bars.size()), 50);
        QCOMPARE(s.lastBarDate, kToday);
    }

    void gann_history_ending_yesterday_projects_past_it()
    {
        const DAYLINE_BLOCK b = day_line(200, -1, -1);
        store_day(b);
        store_today(today_record(10));
        store_history(trading_days(200));
        KLineSeries s;
        s.loadDay(kCode, 0);
        QCOMPARE(s.realBars, 161);
        // Twelve projected bars follow the 161 real ones, so realBars and bars.size() differ here,
        // and code that needs prices has to stop at realBars.
        QCOMPARE(int(s.bars.size()), 161 + 12);
        // Index 161 is the first bar after today. The history knows three dates beyond it, filling
        // bars 161 to 163; from 164 on the projected bars have no date and carry 0.
        QCOMPARE(s.bars[161].date, 20250804);
        QCOMPARE(s.bars[163].date, 20250806);
        QCOMPARE(s.bars[164].date, 0);
    }

    void minute_loader()
    {
        // First trade at 09:33, nothing from 11:31 to 13:01, the last point at 14:00.
        FENSHI_DATA t;
        std::memset(&t, 0, sizeof t);
        t.head.code = 600000;
        t.head.date = kToday;
        t.head.preclose = 10;
        // Times are written as hhmmss without a leading zero, so 93300 is 09:33:00.
        const int times[] = {93300, 93400, 113000, 130200, 140000};
        const float prices[] = {10.1f, 10.2f, 10.3f, 10.4f, 10.5f};
        for (int i = 0; i < 5; ++i) {
            FENSHI_POINT &p = t.points[i];
            p.time = times[i];
            p.price = p.high = p.low = prices[i];
            // Volumes run as a total over the day. The first two points hold 1000 and 2000 shares,
            // so each of their minutes traded 1000, which is the 10 lots expected of bars 3 and 4.
            p.volume = float(1000 * (i + 1));
        }
        t.head.count = 5;
        store_today(t);
        KLineSeries s;
        s.loadFenShi(kCode);
        QCOMPARE(g_fPreClose, 10.0f);
        // One bar per minute from 09:30 up to the last point. Afternoon slots are 120 plus the
        // minutes since 13:00, so 14:00 is slot 180 and the series has 181 bars.
        QCOMPARE(int(s.bars.size()), 181);
        // The minutes before the first trade show its price, not 0.
        for (int k = 0; k < 3; ++k) {
            // The bars hold doubles widened from float prices. A literal 10.1 would differ from
            // the widened 10.1f by more than QCOMPARE tolerates, so the expected value takes the
            // same way through float.
            QCOMPARE(s.bars[k].close, double(10.1f));
            QCOMPARE(s.bars[k].volume, 0.0);
        }
        QCOMPARE(s.bars[3].volume, 10.0);
        QCOMPARE(s.bars[4].volume, 10.0);
        // A minute without a point repeats the last price and has no volume of its own.
        QCOMPARE(s.bars[5].close, double(10.2f));
        QCOMPARE(s.bars[5].volume, 0.0);
        // 11:30 is the last morning slot; 13:00 and 13:01 repeat it.
        QCOMPARE(s.bars[119].close, double(10.3f));
        QCOMPARE(s.bars[120].close, double(10.3f));
        QCOMPARE(s.bars[121].close, double(10.3f));
        QCOMPARE(s.bars[122].close, double(10.4f));
        QCOMPARE(s.bars[180].close, double(10.5f));
        QCOMPARE(s.bars[180].dayUpper, 10.5f);
        // The lower bound is the previous close of 10, below the lowest traded price of 10.1.
        QCOMPARE(s.bars[180].dayLower, 10.0f);
    }

    void minute_builder_clamps_the_count()
    {
        std::vector<FENSHI_POINT> points(400);
        std::memset(points.data(), 0, points.size() * sizeof(FENSHI_POINT));
        for (int i = 0; i < 400; ++i) {
            points[size_t(i)].time = 93000 + (i % 60) * 100;
            points[size_t(i)].price = 10;
        }
        KLineSeries s;
        // The array really has 400 points, more than the 240 minute slots of a day, so the builder
        // has to limit the bars itself.
        s.buildMinutes(points.data(), 400, false);
        QVERIFY(s.bars.size() <= 240);
        // The same series still holds the bars of the call before. A negative count must both read
        // no point and leave the series empty.
        s.buildMinutes(points.data(), -1, false);
        QVERIFY(s.bars.empty());
    }

    void candles_on_both_scales_data()
    {
        QTest::addColumn<int>("axisMode");
        QTest::newRow("logarithmic") << 2;
        QTest::newRow("linear") << 0;
    }
    void candles_on_both_scales()
    {
        QFETCH(int, axisMode);
        // Days 150 and 120 of the cache become bars 110 and 80, because the loader takes 40 days
        // off the front.
        store_day(day_line(200, 150, 120));
        store_today(today_record(10));
        KLineGrid pane;
        pane.win.code = kCode;
        pane.axisMode = axisMode;
        const QImage img = paint(pane, 600, 400);
        // The pane shows the last 150 of the 161 bars, so the first visible one is 11.
        QCOMPARE(pane.win.beginIndex, 11);
        // The scale gets one percent of room at either end: 20 becomes 20.2 and 10 becomes 9.9.
        // These are the lo and hi used for the pixel positions below.
        QCOMPARE(pane.win.highestPrice, 20.0 * 1.01);
        QCOMPARE(pane.win.lowestPrice, 10.0 * 0.99);
        const double lo = 9.9, hi = 20.2;
        // Works out the expected row independently of the pane's own drawing, from its margins and
        // the price range, for whichever scale the row asks for.
        auto y = [&](double price) {
            if (axisMode == 2)
                return int(log_y(pane, price, lo, hi));
            return int(pane.widgetHeight - (price - lo) * pane.gridHeight / (hi - lo) - pane.bottomMargin);
        };
        // Bar 100 (a rising day): its wick above the body at 13.5, black inside the body.
        const double step = pane.gridWidth / 150;
        const int cx = int(pane.leftMargin + (100 - 11) * step + pane.win.candleWidth * 0.5);
        // The body spans 12 to 13 and the high is 14, so at 13.5 only the upper wick can have
        // coloured the pixel.
        QCOMPARE(img.pixel(cx, y(13.5)) & 0xffffff, QColor(Qt::red).rgb() & 0xffffff);
        // At 11.5, between the low of 11 and the open of 12, the lower wick must show. At 16,
        // above the high of an ordinary day, nothing may be drawn.
        QVERIFY(has_colour(img, QRect(cx - 1, y(11.5) - 1, 3, 3), QColor(Qt::red).rgb()));
        QVERIFY(!has_colour(img, QRect(cx - 1, y(16) - 1, 3, 3), QColor(Qt::red).rgb()));
        // The highest bar reaches 20.
        const int hx = int(pane.leftMargin + (110 - 11) * step + pane.win.candleWidth * 0.5);
        // Only the bar that reaches 20 has a wick at 19.5.
        QVERIFY(has_colour(img, QRect(hx, y(19.5), 1, 1), QColor(Qt::red).rgb()));
        QCOMPARE(pane.win.highestIndex, 110);
        QCOMPARE(pane.win.lowestIndex, 80);
    }

    void volume_and_macd_end_at_the_last_real_bar()
    {
        store_day(day_line(200, -1, -1));
        store_today(today_record(10));
        store_history(trading_days(200));
        kVolumeGrid volume;
        volume.win.code = kCode;
        const QImage vimg = paint(volume, 600, 200);
        macdGrid macd;
        macd.win.code = kCode;
        const QImage mimg = paint(macd, 600, 200);
        QCOMPARE(volume.win.series.realBars, 161);
        // The history adds 12 projected bars to the 161 real ones. Without them the test could not
        // tell whether the panes stop at the last real bar.
        QCOMPARE(int(volume.win.series.bars.size()), 173);

        const double step = volume.gridWidth / 150;
        // The pane shows the last 150 of 173 bars and so begins at bar 23. Bar 160 is the last
        // real one, and the result is the right edge of its column.
        const int lastX = int(volume.leftMargin + (160 - 23) * step + volume.win.candleWidth);
        // The strip right of the last real bar, starting two pixels on so that the edge of the
        // column itself is not counted. The same rectangles are used for the MACD picture, which
        // is why both panes are painted at the same size.
        const QRect past(lastX + 2, volume.topMargin, volume.widgetWidth - volume.rightMargin - lastX - 3,
                         int(volume.gridHeight) - 1);
        const QRect before(volume.leftMargin, volume.topMargin, lastX - volume.leftMargin, int(volume.gridHeight));
        QVERIFY(has_colour(vimg, before, QColor(Qt::red).rgb()));
        // Red is the colour of the bars, white and yellow those of the lines. A line carried on
        // over the projected bars would leave its colour in this strip.
        for (QRgb c : {QColor(Qt::red).rgb(), QColor(Qt::white).rgb(), QColor(Qt::yellow).rgb()})
            QVERIFY(!has_colour(vimg, past, c));
        QVERIFY(has_colour(mimg, before, QColor(Qt::white).rgb()));
        for (QRgb c : {QColor(Qt::white).rgb(), QColor(Qt::yellow).rgb()})
            QVERIFY(!has_colour(mimg, past, c));
    }

    void intraday_panes()
    {
        // 120 points are the first half of the 240 minute slots, rising by 0.01 from 10.0, with a
        // previous close of 10.5 in between.
        FENSHI_DATA t = make_fenshi(600000, kToday, 120, 10.0f, 0.01f, 10.5f);
        store_today(t);
        FLineGrid3 price;
        price.win.code = kCode;
        const QImage pimg = paint(price, 600, 300);
        QCOMPARE(price.prevClose, 10.5f);
        QCOMPARE(price.lastIndex, 119);
        QCOMPARE(price.lowClose, 10.0f);
        QCOMPARE(price.highClose, t.points[119].price);
        const int lastX = price.x(119);
        const QRect left(price.plotLeft, price.plotTop, lastX - price.plotLeft, price.plotBottom - price.plotTop);
        // Begins 60 pixels after the last point and stays inside the plot, so white found here
        // would mean the price line runs on past the data.
        const QRect right(lastX + 60, price.plotTop + 1, price.plotRight - lastX - 61, price.plotBottom - price.plotTop - 2);
        QVERIFY(has_colour(pimg, left, qRgb(255, 255, 255)));
        QVERIFY(has_colour(pimg, left, qRgb(255, 153, 0)));  // base line
        QVERIFY(has_colour(pimg, left, qRgb(0, 102, 255)));  // trend line
        QVERIFY(!has_colour(pimg, right, qRgb(255, 255, 255)));

        fVolumeGrid volume;
        volume.win.code = kCode;
        // Gives the volume pane the label width of the price pane as its left margin, so that the
        // same minute stands at the same x in both.
        volume.setLeftMargin(price.leftLabelWidth);
        const QImage vimg = paint(volume, 600, 120);
        const double step = volume.gridWidth / 240;
        // The day is divided into 240 slots whatever the number of points, so 120 minutes end in
        // the middle, and the volume colour may appear only left of it.
        const int half = int(volume.leftMargin + step * 120);
        QVERIFY(has_colour(vimg, QRect(volume.leftMargin, 0, half - volume.leftMargin, 120), qRgb(192, 192, 0)));
        QVERIFY(!has_colour(vimg, QRect(half + 1, 0, volume.widgetWidth - volume.rightMargin - half - 2, 120),
                            qRgb(192, 192, 0)));

        fkkt0 kkt;
        kkt.win.code = kCode;
        const QImage kimg = paint(kkt, 600, 150);
        QCOMPARE(kkt.barCount, 120);
        QVERIFY(has_colour(kimg, kimg.rect(), qRgb(168, 168, 168)));
    }

    // A cached volume no scale can hold: one day and one minute carry it, both volume panes
    // paint, their scales stay finite, and a value that is no number leaves the scale to the
    // other bars.
    void volumes_off_the_scale_data()
    {
        QTest::addColumn<float>("volume");
        // Still a finite float, close to the limit of about 3.4e38. It counts towards the scale,
        // so this row checks just that the maximum stays finite and not which value it has.
        QTest::newRow("3e38") << 3e38f;
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
        QTest::newRow("minus infinite") << -std::numeric_limits<float>::infinity();
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
    }
    void volumes_off_the_scale()
    {
        QFETCH(float, volume);
        DAYLINE_BLOCK b = day_line(60, -1, -1, 1000);
        b.days[30].volume = volume;
        store_day(b);
        FENSHI_DATA t = make_fenshi(600000, kToday, 60, 10.0f, 0.01f, 10.0f);
        t.points[30].volume = volume;
        store_today(t);

        kVolumeGrid v;
        v.win.code = kCode;
        const QImage vimg = paint(v, 600, 200);
        QVERIFY(std::isfinite(v.maxVolume));
        fVolumeGrid fv;
        fv.win.code = kCode;
        const QImage fimg = paint(fv, 600, 200);
        QVERIFY(std::isfinite(fv.maxVolume));
        if (!std::isfinite(volume)) {
            // The value without a finite size is left out, and the other bars set the scale: 1000
            // shares are 10 lots. The bars must then be visible at their normal height, which the
            // colour checks confirm.
            QCOMPARE(v.maxVolume, 10.0);  // 1000 shares in lots
            QVERIFY(has_colour(vimg, vimg.rect(), QColor(Qt::red).rgb()));
            QVERIFY(has_colour(fimg, fimg.rect(), qRgb(192, 192, 0)));
        }
    }

    // Panes that painted once are repainted after each change of what they show, and draw what
    // panes painting it for the first time draw; the picture before the change is not kept.
    void repaint_shows_the_change_data()
    {
        QTest::addColumn<QString>("change");
        // Each name is picked up again by the chain of comparisons in the test. A name added here
        // without a branch there changes nothing and fails at the check that the picture differs.
        for (const char *change : {"code", "day line", "today", "history", "size", "linear scale", "marker size",
                                   "volume parameter", "MACD parameter", "font"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void repaint_shows_the_change()
    {
        QFETCH(QString, change);
        DAYLINE_BLOCK day = day_line(200, 150, 120);
        // Volumes go from 100000 to 180000 in a cycle of five days. With equal volumes each
        // average would be the same for any window, and a new g_vol_m1 could not be seen in the
        // picture.
        for (int i = 0; i < 200; ++i)
            day.days[i].volume = float(100000 + (i % 5) * 20000);
        store_day(day);
        store_today(today_record(10));
        // The level of 90 marks every day, so markers are on view and a change of their size or of
        // the history alters the picture.
        store_history(trading_days(200), 90);
        // A second stock with its high and low on other days, so that switching the code must give
        // a different picture.
        DAYLINE_BLOCK other = day_line(200, 160, 100);
        other.code = 10600004;
        QString otherCode = QStringLiteral("600004");
        store_dayline(otherCode, &other);

        QString code = kCode;
        QSize size(600, 400);
        KLinePanes kept;
        KLinePanes fresh;  // made before the change: a pane loads the parameters when it is made
        kept.show(code, size);
        const QImage before = kept.paint();
        // Painting twice without a change must give identical pictures; otherwise the comparisons
        // below would say nothing.
        QCOMPARE(kept.paint(), before);

        int axisMode = 2, markSize = 6;
        QFont font = kept.top.font();
        if (change == "code") {
            code = QStringLiteral("600004");
        } else if (change == "day line") {
            day.days[199].close = 17;
            store_day(day);
        } else if (change == "today") {
            store_today(today_record(10, 16));
        } else if (change == "history") {
            store_history(trading_days(150));
        } else if (change == "size") {
            size = QSize(500, 360);
        } else if (change == "linear scale") {
            axisMode = 0;
        } else if (change == "marker size") {
            markSize = 10;
        } else if (change == "volume parameter") {
            g_vol_m1 = 3;
        } else if (change == "MACD parameter") {
            g_macd_n1 = 6;
        } else if (change == "font") {
            font.setPixelSize(16);
        }
        // Brings both sets of panes to the same state, so that the only difference left is whether
        // a pane has painted before.
        auto apply = [&](KLinePanes &p) {
            p.show(code, size);
            p.top.axisMode = axisMode;
            p.top.markSize = markSize;
            for (QWidget *pane : {static_cast<QWidget *>(&p.top), static_cast<QWidget *>(&p.middle),
                                  static_cast<QWidget *>(&p.bottom)})
                pane->setFont(font);
        };
        apply(kept);
        const QImage after = kept.paint();
        // Fails if a pane kept its earlier picture. The comparison with the fresh panes then shows
        // that the new picture is also the right one.
        QVERIFY(after != before);
        apply(fresh);
        QCOMPARE(after, fresh.paint());
        // The averages follow the parameter, not the bars built before it changed.
        const std::vector<KLINE_DATA> &bars = kept.middle.win.series.bars;
        // The last real bar but one, which is the newest cached day and not today. With 161 real
        // bars this is index 159, and a window of 3 averages bars 157, 158 and 159.
        const int last = kept.middle.win.series.realBars - 2;
        double sum = 0;
        for (int i = last - g_vol_m1 + 1; i <= last; ++i)
            sum += bars[size_t(i)].volume;
        QCOMPARE(bars[size_t(last)].volMa1, sum / g_vol_m1);
    }

    // Bars drawn through a batch look as drawn one by one with a pen change per shape: apart,
    // touching and overlapping, with wide and thin lines either way up, outlined rectangles of
    // negative height and marks over them.
    void batched_bars_match_bar_by_bar_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("width");
        QTest::newRow("apart") << 9 << 6;
        QTest::newRow("touching") << 7 << 7;
        QTest::newRow("overlapping") << 3 << 6;
        QTest::newRow("one column") << 1 << 3;
    }
    void batched_bars_match_bar_by_bar()
    {
        QFETCH(int, step);
        QFETCH(int, width);
        struct Shape {
            int style;  // 0 wide line, 1 thin line, 2 outlined rectangle, 3 mark
            QLine line;
            QRect box;
        };
        const QPen pens[4] = {QPen(QColor(85, 252, 252), width, Qt::SolidLine, Qt::FlatCap), QPen(QColor(Qt::red), 1),
                              QPen(QColor(Qt::red), 1), QPen(QColor(0, 0, 255))};
        const QBrush brushes[4] = {Qt::NoBrush, Qt::NoBrush, QBrush(Qt::black), QBrush(Qt::blue)};
        std::vector<std::vector<Shape>> bars;
        for (int i = 0; i < 40; ++i) {
            // The multipliers scatter the shapes repeatably: tops lie between 20 and 69, bottoms
            // between 60 and 99.
            const int x = 10 + i * step, top = 20 + (i * 37) % 50, bottom = 60 + (i * 13) % 40;
            std::vector<Shape> bar;
            if (i % 4 == 0)
                bar.push_back({3, {}, QRect(x - 3, top - 12, 6, 6)});
            switch (i % 3) {
            case 0:
                // Every other wide line is drawn from bottom to top, as the order of the end
                // points must not change the picture.
                bar.push_back({0, QLine(x, i % 2 ? top : bottom, x, i % 2 ? bottom : top), {}});
                bar.push_back({1, QLine(x, top - 5, x, bottom + 5), {}});
                break;
            case 1:
                bar.push_back({1, QLine(x + width, top, x - width, top), {}});
                // Both ends are the same point. The batch has to treat such a line as drawLine
                // does, and not drop or lengthen it.
                bar.push_back({1, QLine(x, top, x, top), {}});
                break;
            default:
                bar.push_back({1, QLine(x, bottom + 5, x, top - 5), {}});
                bar.push_back({2, {}, QRect(x - width / 2, bottom, width, top - bottom)});
            }
            bars.push_back(bar);
        }
        QImage expected(40 * step + 40, 120, QImage::Format_RGB32);
        expected.fill(Qt::black);
        // Copied after the fill, so both pictures start from the same black background and differ
        // only by how they are drawn.
        QImage batched = expected;
        {
            QPainter painter(&expected);
            for (const std::vector<Shape> &bar : bars)
                for (const Shape &shape : bar) {
                    // The reference way: pen and brush are set anew for every shape, and the
                    // shapes appear exactly in the order listed.
                    painter.setPen(pens[shape.style]);
                    painter.setBrush(brushes[shape.style]);
                    if (shape.style < 2)
                        painter.drawLine(shape.line);
                    else if (shape.style == 2)
                        painter.drawRect(shape.box);
                    else
                        painter.drawEllipse(shape.box);
                }
        }
        {
            QPainter painter(&batched);
            // Declared after the painter and so destroyed before it. The enclosing block ends both
            // before the pictures are compared.
            BarBatch batch(painter);
            int styles[4];
            // Marks are added first, then wide lines, thin lines and rectangles. This is the order
            // in which each bar above lists its shapes, so drawing a bar style by style keeps the
            // same shape on top.
            for (int k : {3, 0, 1, 2})
                styles[k] = batch.addStyle(pens[k], brushes[k]);
            for (const std::vector<Shape> &bar : bars) {
                for (const Shape &shape : bar) {
                    if (shape.style < 2)
                        batch.line(styles[shape.style], shape.line.x1(), shape.line.y1(), shape.line.x2(), shape.line.y2());
                    else if (shape.style == 2)
                        batch.rect(styles[shape.style], shape.box);
                    else
                        batch.ellipse(styles[shape.style], shape.box);
                }
                // Tells the batch where one bar stops. In the overlapping rows a later bar has to
                // cover the earlier one, so shapes must not be sorted by style across that border
                // without regard to it.
                batch.endBar();
            }
        }
        QCOMPARE(batched, expected);
    }

    // Every pane on the fixture, painted at a size; a finite scale and a picture come back.
    void degenerate_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<float>("volume");
        QTest::addColumn<int>("zeroLowDay");
        QTest::addColumn<QSize>("size");
        QTest::newRow("one bar") << 1 << 1000.0f << -1 << QSize(600, 300);
        QTest::newRow("all volumes 0") << 60 << 0.0f << -1 << QSize(600, 300);
        // A price of 0 has no logarithm, so a scale that took it as its lower end would become
        // infinite.
        QTest::newRow("lowest price 0") << 60 << 1000.0f << 30 << QSize(600, 300);
        // 30 by 12 pixels leave no room between the margins, so the plot area becomes zero or
        // negative.
        QTest::newRow("narrower than the margins") << 60 << 1000.0f << -1 << QSize(30, 12);
    }
    void degenerate()
    {
        QFETCH(int, days);
        QFETCH(float, volume);
        QFETCH(int, zeroLowDay);
        QFETCH(QSize, size);
        DAYLINE_BLOCK b = day_line(days, -1, -1, volume);
        if (zeroLowDay >= 0)
            b.days[zeroLowDay].low = 0;
        store_day(b);
        // When the volume is 0 the price step is 0 too: all points stand at 10.0, which is also
        // the previous close, and the price range has no height.
        FENSHI_DATA t = make_fenshi(600000, kToday, days == 1 ? 1 : 60, 10.0f, volume > 0 ? 0.01f : 0.0f, 10.0f);
        if (volume == 0)
            for (FENSHI_POINT &p : t.points)
                p.volume = 0;
        store_today(t);

        KLineGrid k;
        k.win.code = kCode;
        // Turns on the crosshair with the mouse inside the pane, so that its drawing also runs on
        // the broken scales.
        k.win.crossShown = true;
        k.win.mouseX = 10;
        k.win.mouseY = 10;
        paint(k, size.width(), size.height());
        QVERIFY(std::isfinite(k.win.pixelsPerPrice));
        QVERIFY(std::isfinite(k.win.highestPrice) && std::isfinite(k.win.lowestPrice));
        kVolumeGrid v;
        v.win.code = kCode;
        const QImage vimg = paint(v, size.width(), size.height());
        QVERIFY(std::isfinite(v.maxVolume));
        // With every volume at 0 no bar may appear, not even one of minimal height.
        if (volume == 0 && !vimg.isNull())
            QVERIFY(!has_colour(vimg, vimg.rect(), QColor(Qt::red).rgb()));
        macdGrid m;
        m.win.code = kCode;
        paint(m, size.width(), size.height());
        // Finite is not enough for this range, since 0 would pass that test as well; it has to
        // stay above 0 even with a single bar.
        QVERIFY(std::isfinite(m.macdRange) && m.macdRange > 0);
        FLineGrid3 f;
        f.win.code = kCode;
        paint(f, size.width(), size.height());
        QVERIFY(std::isfinite(f.lowClose) && std::isfinite(f.highClose));
        fVolumeGrid fv;
        fv.win.code = kCode;
        paint(fv, size.width(), size.height());
        QVERIFY(std::isfinite(fv.maxVolume));
        fkkt0 kk;
        kk.win.code = kCode;
        paint(kk, size.width(), size.height());
        // The values of this pane are bounded, so besides NaN and infinity anything outside 0 to 4
        // is an error.
        for (float value : kk.kkt0)
            QVERIFY(std::isfinite(value) && value >= 0 && value <= 4);
        FLineGrid2 f2;
        f2.win.code = kCode;
        // There is nothing to compare for this pane; the paint only has to come to its end at each
        // size and on each data row.
        paint(f2, size.width(), size.height());
        KLineLayerPane layer;
        layer.win.code = kCode;
        // Has to run before the paint, because the pane's paintEvent draws the K-line layer and
        // loads nothing.
        layer.readData();
        layer.win.crossShown = true;
        layer.win.keyMode = true;
        paint(layer, size.width(), size.height());
        QVERIFY(std::isfinite(layer.win.pixelsPerPrice));
    }
};

// Widgets and fonts need a full QApplication, which this macro creates. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstChartPanes)
#include "tst_chart_panes.moc"
