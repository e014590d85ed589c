// The fractal view: the minute-slot and scale rules as tables, the view painted into an image
// from filled caches (frame, axis, title, today's line, scale), hover tips from an injected
// cursor, zoom and scroll bounds, the index page's grid and the keyboard wizard.
#include "biaojifenxing.h"
#include "chart_fixture.h"
#include "view_rig.h"
#include "ctl_codes.h"
#include "dat_files.h"
#include "fenshi_cache.h"
#include "fenxing_thread.h"
#include "findstockdlg.h"
#include "fixed_text.h"
#include "fractal_host.h"
#include "fractal_rows.h"
#include "globals.h"
#include "kline_series.h"
#include "qimageviewer.h"
#include "qpage7.h"
#include "sid_map.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t DAY = 20261214;
// Today: 100 minutes from 10.00 rising to a high of 10.50 at minute 10, down to 9.80 at minute
// 20, then drifting; yesterday a whole day around 9.90.
void fill_600000()
{
    FENSHI_DATA today = make_fenshi(600000, DAY, 100, 10.0f, 0.0f, 10.0f);
    for (int i = 0; i < 100; ++i)
        today.points[i].price = i == 10 ? 10.5f : i == 20 ? 9.8f : 10.0f + 0.001f * float(i);
    FENSHI_DATA yesterday = make_fenshi(600000, DAY - 1, 240, 9.9f, 0.0005f, 9.85f);
    store_fenshi("600000", &today, CTL_FENSHI_N);
    store_fenshi("600000", &yesterday, CTL_FENSHI_Y);
}

class FakeHost : public FractalHost {
public:
    int32_t fractalToday() const override { return today; }
    QList<QImageViewer *> sideViews() const override { return sides; }
    void showCodes(const QString &indexCode, const QString &code) override { shown << indexCode << code; }
    int32_t today = 0;
    QList<QImageViewer *> sides;
    QStringList shown;
};

}  // namespace

class TstFractalView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void slotOfTime_data();
    void slotOfTime();
    void tipTimes();
    void displaySlots();
    void priceGrid_data();
    void priceGrid();
    void limitsAndLabels();
    void minuteRows();
    void offClockPointsAreSkipped_data();
    void offClockPointsAreSkipped();
    void pointsOutsideTheSessionTakeTheEndSlots_data();
    void pointsOutsideTheSessionTakeTheEndSlots();
    void paintsFromTheCaches();
    void staleTodayShowsNoLine();
    void keptBaseFollowsTheSize();
    void hoverTipFromTheCursor();
    void zoomAndScrollBounds();
    void indexGridDoubleClick();
    void wizardMatches_data();
    void wizardMatches();
    void wizardKeys();
};

void TstFractalView::init()
{
    g_fenxing_jinri = 1;
    g_fenxing_zuori = 1;
    g_fenxing_mingri = 0;
    g_fenxing_jinri_qushi = 0;
    set_fractal_host(nullptr);
}

void TstFractalView::slotOfTime_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("slot");
    QTest::newRow("before the open") << 91500 << 0;
    QTest::newRow("09:30") << 93000 << 0;
    QTest::newRow("10:00") << 100000 << 30;
    QTest::newRow("11:29") << 112900 << 119;
    QTest::newRow("11:45 lunch") << 114500 << 119;
    QTest::newRow("12:30 lunch") << 123000 << 120;
    QTest::newRow("13:00") << 130000 << 120;
    QTest::newRow("14:59") << 145900 << 239;
    QTest::newRow("15:00") << 150000 << 239;
    QTest::newRow("after the close") << 153000 << 239;
}

void TstFractalView::slotOfTime()
{
    QFETCH(int, time);
    QFETCH(int, slot);
    QCOMPARE(minute_slot(time), slot);
    if (time % 100 == 0 && time >= 93000 && time < 150000 && (time < 113000 || time >= 130000))
        QCOMPARE(slot_time(slot), time);
}

void TstFractalView::tipTimes()
{
    QCOMPARE(tip_time_text(93500), QStringLiteral("9:35:00"));
    QCOMPARE(tip_time_text(143000), QStringLiteral("14:30:00"));
    // One past the axis (a first-fractal extreme at minute 30) reads the close.
    QCOMPARE(slot_time(240), 150000);
}

void TstFractalView::displaySlots()
{
    QCOMPARE(display_slot(60), 0);
    QCOMPARE(display_slot(91), 1);
    QCOMPARE(display_slot(179), 119);
    QCOMPARE(display_slot(180), 120);
    QCOMPARE(display_slot(239), 239);
    MinuteRow rows[FRACTAL_SLOTS]{};
    for (int i = 0; i < FRACTAL_SLOTS; ++i)
        rows[i].price = float(i);
    float disp[FRACTAL_SLOTS];
    fill_display(rows, 239, disp);
    QCOMPARE(disp[0], 90.0f);
    QCOMPARE(disp[119], 179.0f);
    QCOMPARE(disp[120], 180.0f);
    QCOMPARE(disp[238], 239.0f);  // reads source slot 239 alone
    QCOMPARE(disp[1], 90.75f);
}

void TstFractalView::priceGrid_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("steps");
    QTest::addColumn<float>("range");
    QTest::addColumn<float>("step");
    QTest::newRow("200 px") << 200 << 8 << 8 * 0.0042f << 0.005f;
    QTest::newRow("20 px") << 20 << 2 << 2 * 0.123f << 0.13f;
    QTest::newRow("1 px") << 1 << 2 << 2.0f << 1.0f;
}

void TstFractalView::priceGrid()
{
    QFETCH(int, height);
    QFETCH(int, steps);
    QFETCH(float, range);
    QFETCH(float, step);
    QCOMPARE(price_grid_steps(height, 30), steps);
    QCOMPARE(price_grid_step(10.0f, 10.0f + range, steps), step);
}

void TstFractalView::limitsAndLabels()
{
    float up, down;
    limit_factors(QStringLiteral("300750"), &up, &down);
    QCOMPARE(up, 1.2f);
    limit_factors(QStringLiteral("688001"), &up, &down);
    QCOMPARE(down, 0.8f);
    limit_factors(QStringLiteral("688000"), &up, &down);
    QCOMPARE(up, 1.1f);
    QCOMPARE(scale_label(QStringLiteral("999999"), 3100.7f, 3100.7f), QStringLiteral("3100"));
    QCOMPARE(scale_label(QStringLiteral("399006"), 2100.2f, 2100.2f), QStringLiteral("2100"));
    QCOMPARE(scale_label(QStringLiteral("510050"), 2.5f, 2.5f), QStringLiteral("2.500"));
    QCOMPARE(scale_label(QStringLiteral("600000"), 120.24f, 120.24f), QStringLiteral("120.2"));
    QCOMPARE(scale_label(QStringLiteral("600000"), 10.5f, 10.5f), QStringLiteral("10.50"));
}

void TstFractalView::minuteRows()
{
    MinuteRow rows[FRACTAL_SLOTS];
    FENSHI_DATA day = make_fenshi(600000, DAY, 31, 10.0f, 0.01f);  // 09:30 to 10:00
    QCOMPARE(load_minute_rows(day, rows), 30);
    QCOMPARE(rows[239].price, rows[30].price);  // the last row repeats to the close
    QCOMPARE(rows[239].time, 100000);
    const float first = rows[0].price;
    // clamped to the record's 300 points: no read past it, and the zeroed points past the 31
    // sent neither replace 09:30 nor end the day there
    day.head.count = 9000;
    QCOMPARE(load_minute_rows(day, rows), 30);
    QCOMPARE(rows[0].price, first);
    FENSHI_DATA empty = make_fenshi(600000, DAY, 0);
    QCOMPARE(load_minute_rows(empty, rows), 0);
    QCOMPARE(rows[0].price, 0.0f);
}

void TstFractalView::offClockPointsAreSkipped_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<bool>("first");  // the bad point leads the record, else it ends it
    for (const bool first : {false, true}) {
        const char *at = first ? "leading" : "trailing";
        QTest::addRow("14:60 %s", at) << 146000 << first;
        QTest::addRow("14:99 %s", at) << 149900 << first;
        QTest::addRow("10:75 %s", at) << 107500 << first;
        QTest::addRow("11:60 %s", at) << 116000 << first;
    }
}

void TstFractalView::offClockPointsAreSkipped()
{
    // A crafted day: 31 points from 09:30 to 10:00, from 10.00 up by 0.01, and one point stamped
    // off the clock with a price of 99 that must show nowhere.
    QFETCH(int, time);
    QFETCH(bool, first);
    FENSHI_DATA day = make_fenshi(600000, DAY, 32, 10.0f, 0.01f, 10.0f);
    FENSHI_POINT bad = day.points[0];
    bad.time = time;
    bad.price = bad.high = bad.low = 99.0f;
    if (first) {
        std::memmove(&day.points[1], &day.points[0], 31 * sizeof(FENSHI_POINT));
        day.points[0] = bad;
    } else {
        day.points[31] = bad;
    }

    MinuteRow rows[FRACTAL_SLOTS];
    QCOMPARE(load_minute_rows(day, rows), 30);
    QCOMPARE(rows[0].price, 10.0f);
    for (const MinuteRow &r : rows)
        QVERIFY(r.price < 11.0f);

    KLineSeries series;
    series.buildMinutes(day.points, day.head.count, false);
    QCOMPARE(int(series.bars.size()), 31);
    for (const KLINE_DATA &b : series.bars)
        QVERIFY(b.close < 11.0);

    // The whole paint from the cache.
    ViewRig rig;
    store_fenshi("600000", &day, CTL_FENSHI_N);
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(640, 400);
    render(view);
    QCOMPARE(view.m_nLastToday, 30);
    QVERIFY(view.m_fDataMax < 11.0f);
}

void TstFractalView::pointsOutsideTheSessionTakeTheEndSlots_data()
{
    QTest::addColumn<int>("minutes");  // session points from 09:30, 10.00 up by 0.01
    QTest::addColumn<int>("time");     // one more point at 9.50, before them when before 09:30
    QTest::addColumn<int>("slot");     // the slot that point lands in
    QTest::addColumn<float>("price");  // what that slot shows
    QTest::addColumn<int>("last");     // the last slot of the day
    QTest::newRow("auction alone") << 0 << 92500 << 0 << 9.5f << 0;
    QTest::newRow("auction, then 09:30 replaces it") << 31 << 92500 << 0 << 10.0f << 30;
    QTest::newRow("15:30 replaces 14:59") << 240 << 153000 << 239 << 9.5f << 239;
    QTest::newRow("15:30 after 10:00") << 31 << 153000 << 239 << 9.5f << 239;
}

void TstFractalView::pointsOutsideTheSessionTakeTheEndSlots()
{
    QFETCH(int, minutes);
    QFETCH(int, time);
    QFETCH(int, slot);
    QFETCH(float, price);
    QFETCH(int, last);
    FENSHI_DATA day = make_fenshi(600000, DAY, minutes + 1, 10.0f, 0.01f, 10.0f);
    FENSHI_POINT extra = day.points[0];
    extra.time = time;
    extra.price = extra.high = extra.low = 9.5f;
    if (time < 93000) {
        std::memmove(&day.points[1], &day.points[0], size_t(minutes) * sizeof(FENSHI_POINT));
        day.points[0] = extra;
    } else {
        day.points[minutes] = extra;
    }

    MinuteRow rows[FRACTAL_SLOTS];
    QCOMPARE(load_minute_rows(day, rows), last);
    QCOMPARE(rows[slot].price, price);
    QCOMPARE(rows[239].price, rows[last].price);

    KLineSeries series;
    series.buildMinutes(day.points, day.head.count, false);
    QCOMPARE(int(series.bars.size()), last + 1);
    QCOMPARE(series.bars[size_t(slot)].close, double(price));

    // The whole paint from the cache: the point's price is in the plotted range.
    ViewRig rig;
    store_fenshi("600000", &day, CTL_FENSHI_N);
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(640, 400);
    render(view);
    QCOMPARE(view.m_nLastToday, last);
    QCOMPARE(view.m_rowsToday[slot].price, price);
    QVERIFY(view.m_fDataMin <= price && price <= view.m_fDataMax);
}

void TstFractalView::paintsFromTheCaches()
{
    ViewRig rig;
    fill_600000();
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(1280, 800);
    const QImage img = render(view);
    QCOMPARE(view.m_strName, QStringLiteral("华新科技"));
    QCOMPARE(view.m_fPreClose, 10.0f);
    QCOMPARE(view.m_nLastToday, 99);
    const QRect plot = view.m_rcPlot;
    QCOMPARE(plot.left(), view.m_nMarginX);
    QCOMPARE(plot.bottom(), 800 - view.m_nMarginTop);
    // Frame: the right edge of the plot in the frame colour.
    const QColor frame(176, 0, 0);
    QVERIFY(count_colour(img, QRect(plot.right(), plot.top(), 1, plot.height()), frame) > plot.height() / 2);
    // Axis labels in the strip under the plot.
    QVERIFY(count_colour(img, QRect(plot.left(), plot.bottom() + 1, 60, view.m_nMarginTop), frame) > 10);
    // Title: white text in the strip above the plot.
    QVERIFY(count_bright(img, QRect(plot.left(), 0, 300, view.m_nMarginTop)) > 30);
    // Today's line: white inside the plot, never right of its last minute.
    const int lastX = view.slotToX(99);
    QVERIFY(count_colour(img, QRect(plot.left(), plot.top(), lastX - plot.left() + 1, plot.height()), Qt::white) > 100);
    QCOMPARE(count_colour(img, QRect(lastX + 2, plot.top() + 1, plot.right() - lastX - 3, plot.height() - 2), Qt::white), 0);
    // The scale is symmetric about the previous close and holds the data's extremes.
    QVERIFY(view.m_fMax >= 10.5f && view.m_fMin <= 9.8f);
    QCOMPARE(view.m_fMax - 10.0f, 10.0f - view.m_fMin);
    QVERIFY(view.priceToY(10.5f) >= plot.top() && view.priceToY(9.8f) <= plot.bottom());
    // The top label, red above the previous close, stands left of the plot at its top.
    QVERIFY(count_tinted(img, QRect(0, plot.top() - 8, view.m_nMarginX, 20), 0) > 5);
    // The lowest percent label, green below it, right of the plot near its bottom.
    QVERIFY(count_tinted(img, QRect(plot.right() + 1, plot.bottom() - 40, view.m_nMarginX, 40), 1) > 5);
    if (qEnvironmentVariableIsSet("SD_VIEW_SHOT"))
        img.save(qEnvironmentVariable("SD_VIEW_SHOT"));
}

void TstFractalView::keptBaseFollowsTheSize()
{
    // The frame and time axis a view keeps must be painted anew for another size: a view that
    // painted at other sizes first shows what a new view shows.
    ViewRig rig;
    fill_600000();
    QImageViewer kept(nullptr, QStringLiteral("600000"));
    for (const QSize size : {QSize(640, 400), QSize(1280, 800), QSize(500, 300)}) {
        kept.resize(size);
        const QImage again = render(kept);
        QImageViewer fresh(nullptr, QStringLiteral("600000"));
        fresh.resize(size);
        QCOMPARE(again, render(fresh));
        QCOMPARE(render(kept), again);
    }
}

void TstFractalView::staleTodayShowsNoLine()
{
    ViewRig rig;
    fill_600000();
    FakeHost host;
    host.today = DAY + 1;  // the chart page's view already shows the next day
    set_fractal_host(&host);
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(640, 400);
    render(view);
    QCOMPARE(view.m_nDateToday, DAY + 1);
    QCOMPARE(view.m_fOpen, 0.0f);
    QCOMPARE(view.m_fPreClose, 10.099f);  // the stale day's last price
    QCOMPARE(view.m_nLastToday, 0);
    set_fractal_host(nullptr);
}

void TstFractalView::hoverTipFromTheCursor()
{
    ViewRig rig;
    fill_600000();
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(1280, 800);
    render(view);
    // The first fractal's high lies at minute 10, drawn at axis slot 100 (11:10).
    const int x = view.slotToX(100);
    const int y = view.priceToY(10.5f);
    view.setCursorSource([x, y] { return QPoint(x, y - 5); });
    view.show();
    render(view);
    QVERIFY(view.m_bTipShown);
    biaojifenxing *tip = view.findChild<biaojifenxing *>();
    QVERIFY(tip && tip->isVisible());
    QCOMPARE(tip->priceLabel()->text(), QStringLiteral(" H: 10.5"));
    QCOMPARE(tip->timeLabel()->text(), QStringLiteral(" T: 11:10:00"));
    view.setCursorSource([] { return QPoint(5, 5); });
    render(view);
    QVERIFY(!tip->isVisible());
}

void TstFractalView::zoomAndScrollBounds()
{
    ViewRig rig;
    fill_600000();
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(640, 400);
    for (int i = 0; i < 30; ++i) {
        view.m_nZoomReq = 1;
        render(view);
        QCOMPARE(view.m_nZoomReq, 0);
    }
    QVERIFY(view.m_nZoomSteps <= 20);
    // Zoomed in, the range still holds the data.
    QVERIFY(view.m_fDataMax <= view.m_fMax && view.m_fDataMin >= view.m_fMin);
    for (int i = 0; i < 30; ++i) {
        view.m_nZoomReq = -1;
        render(view);
    }
    QCOMPARE(view.m_nZoomSteps, 0);

    for (int i = 0; i < 12; ++i)
        view.zoomIn();
    QCOMPARE(view.m_nZoomLevel, 10);
    view.scrollBack();  // nothing copied: no scrolling
    QCOMPARE(view.m_nScroll, 0);
    view.m_nHisCount = 2;
    for (int i = 0; i < 4; ++i)
        view.scrollBack();
    QCOMPARE(view.m_nScroll, 2);
    view.scrollForward();
    QCOMPARE(view.m_nScroll, 1);
    while (view.m_nZoomLevel > 1)
        view.zoomOut();
    view.zoomOut();  // at level 1: back to today
    QCOMPARE(view.m_nScroll, 0);
    QCOMPARE(view.m_nZoomLevel, 1);
}

void TstFractalView::indexGridDoubleClick()
{
    ViewRig rig;
    g_pclient_handle = nullptr;  // the feed idles
    Qpage7 page;
    page.resize(900, 600);
    page.show();  // builds the views left for later
    QCOMPARE(page.m_pViews[3]->m_strSid, QStringLiteral("399006"));
    QCOMPARE(page.m_pViews[3]->m_nViewID, 103);
    QVERIFY(page.m_pViews[0]->m_pThread && page.m_pViews[0]->m_pThread->isRunning());
    for (int i = 1; i < Qpage7::INDEX_VIEWS; ++i)
        QVERIFY(!page.m_pViews[i]->m_pThread);
    QTest::mouseDClick(page.m_pViews[3], Qt::LeftButton);
    QImageViewer *full = page.m_pFullViews[3];
    QTRY_VERIFY(full->isVisible());
    QVERIFY(full->isFullScreen());
    QCOMPARE(full->m_strSid, QStringLiteral("399006"));
    QCOMPARE(full->m_nFullWindow, 1);
    QTest::mouseDClick(full, Qt::LeftButton);
    QTRY_VERIFY(!full->isVisible());
    page.view_doubleClicked(99, 0);  // not a view of this page
    page.view_doubleClicked(109, 0);
    for (QImageViewer *v : page.m_pFullViews)
        QVERIFY(!v->isVisible());
}

void TstFractalView::wizardMatches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("6") << "6" << QStringList{"600000", "399006"};
    QTest::newRow("999") << "999" << QStringList{"999999"};
    QTest::newRow("0") << "0" << QStringList{"600000", "000001", "300750", "510050", "399006"};
    QTest::newRow("3007") << "3007" << QStringList{"300750"};
    QTest::newRow("no match") << "8888" << QStringList{};
}

void TstFractalView::wizardMatches()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    ViewRig rig;
    QStringList got;
    const QStringList rows = findstock_rows(typed);
    for (const QString &row : rows)
        got << row.left(6);
    QCOMPARE(got, codes);
    if (typed == QLatin1String("999"))
        QCOMPARE(rows.at(0), QStringLiteral("999999          上证指数"));
    // Offline, or without a mapped list, nothing matches.
    g_pclient_handle = nullptr;
    QVERIFY(findstock_rows(typed).isEmpty());
}

void TstFractalView::wizardKeys()
{
    ViewRig rig;
    QCOMPARE(findstock_index_code(QStringLiteral("000001")), QStringLiteral("399001"));
    QCOMPARE(findstock_index_code(QStringLiteral("300750")), QStringLiteral("399006"));
    QCOMPARE(findstock_index_code(QStringLiteral("600000")), QStringLiteral("999999"));
    QCOMPARE(findstock_index_code(QStringLiteral("510050")), QStringLiteral("999999"));
    FakeHost host;
    set_fractal_host(&host);
    {
        findstockDlg dlg(nullptr);
        dlg.lineEdit()->setText(QStringLiteral("0"));
        QCOMPARE(dlg.listWidget()->count(), 5);
        QCOMPARE(dlg.listWidget()->currentRow(), 0);
        QTest::keyClick(&dlg, Qt::Key_Up);
        QCOMPARE(dlg.listWidget()->currentRow(), 0);
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(&dlg, Qt::Key_Down);
        QCOMPARE(dlg.listWidget()->currentRow(), 4);
        QTest::keyClick(&dlg, Qt::Key_Up);
        QTest::keyClick(&dlg, Qt::Key_Up);  // 300750
        QTest::keyClick(&dlg, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.code(), QStringLiteral("300750"));
        QCOMPARE(host.shown, (QStringList{"399006", "300750"}));
    }
    {
        findstockDlg dlg(nullptr);
        dlg.lineEdit()->setText(QStringLiteral("8888"));
        QCOMPARE(dlg.listWidget()->count(), 0);
        QTest::keyClick(&dlg, Qt::Key_Enter);
        QCOMPARE(dlg.code(), QString());
        QCOMPARE(host.shown.size(), 2);  // no second change
    }
    {
        findstockDlg dlg(nullptr);
        dlg.lineEdit()->setText(QStringLiteral("6"));
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(dlg.code().isEmpty());
    }
    set_fractal_host(nullptr);
}

QTEST_MAIN(TstFractalView)
#include "tst_fractal_view.moc"
