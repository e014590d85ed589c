// The page 波段综合 as a user drives it: the list that grows and shrinks, the buy date it opens
// first, a click against a double click on the list, the chart's axes for the histories it
// may be given, and the fills that come before the page is built.
#include "ctl_codes.h"
#include "globals.h"
#include "list_fixture.h"
#include "list_table_model.h"
#include "qzhuanjiaozonghe.h"
#include "qzonghexiaolv_gegu.h"
#include "view_ids.h"
#include "zonghe_xiaolv_family.h"

#include <QTabWidget>
#include <QTableView>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace QtCharts;

namespace {

// Gains of model m on day d: m + 0.5 d - 1 (so a low of -1 and a high of m + 0.5 (n - 1) - 1).
std::unique_ptr<ZONGHE_XIAOLV_HIS_DATA> make_blob(int key, int days, int picks = 0)
{
    auto b = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    std::memset(b.get(), 0, sizeof *b);
    b->key = key;
    b->dayCount = days;
    for (int d = 0; d < days; ++d) {
        b->days[d].date = 20270101 + d;
        for (int m = 0; m < ZONGHE_MODELS; ++m)
            b->days[d].modelGain[m] = float(m) + 0.5f * float(d) - 1.0f;
    }
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        b->geguCount[m] = picks + m;
        for (int s = 0; s < picks + m; ++s)
            b->gegu[m][s].sid = 10600000 + s;
    }
    return b;
}

QByteArray today_list(std::initializer_list<int> buyDates)
{
    QByteArray bytes(ZONGHE_TODAY_BYTES, '\0');
    auto *recs = reinterpret_cast<ZONGHE_XIAOLV_DATA *>(bytes.data());
    int r = 0;
    for (int date : buyDates) {
        recs[r].buyDate = date;
        recs[r].count[0] = 10 + r;
        recs[r].day.date = 20261211;
        ++r;
    }
    return bytes;
}

QStringList column(const ListTableModel *model, int c)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->text(r, c);
    return out;
}

QValueAxis *axis(QChart *chart, Qt::Orientation o) { return qobject_cast<QValueAxis *>(chart->axes(o).value(0)); }

struct FreeDeleter {
    void operator()(char *p) const { std::free(p); }
};

}  // namespace

class TstZhuanJiaoZongHe : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listShrinksAndFirstKeyIsTheSecondRecord();
    void clickRefreshesInPlaceDoubleClickOpensHistory();
    void chartAxesTakeTheirRanges_data();
    void chartAxesTakeTheirRanges();
    void fillsBeforeBuildShownOnceBuilt_data();
    void fillsBeforeBuildShownOnceBuilt();

private:
    void setToday(const QByteArray &list);
    QPoint cellCentre(QTableView *view, int row) const;

    std::unique_ptr<ScriptedServer> server;
    std::vector<char> today = std::vector<char>(size_t(ZONGHE_TODAY_BYTES), 0);
    // The whole pool, zeroed lazily by the system: only the slots a test stores into are touched.
    std::unique_ptr<char, FreeDeleter> pool;
};

void TstZhuanJiaoZongHe::init()
{
    server = std::make_unique<ScriptedServer>();
    g_nCurrentViewID = 0;
    pool.reset(static_cast<char *>(std::calloc(size_t(MAP_COUNT_MAX), sizeof(ZONGHE_XIAOLV_HIS_DATA))));
    QVERIFY(pool);
    zonghe_xiaolv_family().attachToday(today.data());
    zonghe_xiaolv_family().attachPool(pool.get());
}

void TstZhuanJiaoZongHe::cleanup()
{
    g_nCurrentViewID = 0;
    zonghe_xiaolv_family().attachToday(nullptr);
    zonghe_xiaolv_family().attachPool(nullptr);
    pool.reset();
    server.reset();
}

void TstZhuanJiaoZongHe::setToday(const QByteArray &list)
{
    // Through the family's own request, so a pass of the page's thread sees the same list.
    server->answer(CTL_ZONGHE_XIAOLV_TODAY, list);
    QCOMPARE(zonghe_xiaolv_family().fetchToday(), 0);
}

QPoint TstZhuanJiaoZongHe::cellCentre(QTableView *view, int row) const
{
    return view->visualRect(view->model()->index(row, 3)).center();
}

void TstZhuanJiaoZongHe::listShrinksAndFirstKeyIsTheSecondRecord()
{
    QZhuanJiaoZongHe page;
    page.build();
    // A history shown before the first list: the first list replaces it with the second record's.
    QVERIFY(zonghe_xiaolv_family().cache().store(20261201, make_blob(20261201, 2).get()));
    page.showHistory(QStringLiteral("20261201"));
    page.onUpdateView_HIS();
    QCOMPARE(page.m_pHisModel->rowCount(), 2);

    setToday(today_list({20261211, 20261210, 20261209}));
    page.onUpdateView();
    QCOMPARE(column(page.m_pTodayModel, 0), (QStringList{"20261211", "20261210", "20261209"}));
    QCOMPARE(column(page.m_pTodayModel, 1), (QStringList{"10", "11", "12"}));
    QCOMPARE(page.m_nKey, 20261210);
    QCOMPARE(page.m_pThreadHis->key(), 20261210);
    QCOMPARE(page.m_pHisModel->rowCount(), 0);

    // One record left: rows 2 and 1 go, row 0 and the chosen date stay.
    setToday(today_list({20261211}));
    page.onUpdateView();
    QCOMPARE(column(page.m_pTodayModel, 0), QStringList{"20261211"});
    QCOMPARE(page.m_nKey, 20261210);

    // Without a connection the list keeps its rows.
    setToday(today_list({20261212, 20261211}));
    server->setOnline(false);
    page.onUpdateView();
    QCOMPARE(column(page.m_pTodayModel, 0), QStringList{"20261211"});
    server->setOnline(true);

    // A page whose first list has a single record has no second record to open.
    QZhuanJiaoZongHe other;
    other.build();
    setToday(today_list({20261211}));
    other.onUpdateView();
    QCOMPARE(other.m_pTodayModel->rowCount(), 1);
    QCOMPARE(other.m_nKey, 0);
    QCOMPARE(other.m_pThreadHis->key(), 0);
}

void TstZhuanJiaoZongHe::clickRefreshesInPlaceDoubleClickOpensHistory()
{
    const QList<int> dates{20261211, 20261210, 20261209};
    for (int k = 0; k < dates.size(); ++k)
        QVERIFY(zonghe_xiaolv_family().cache().store(dates[k], make_blob(dates[k], 3 + k, 4).get()));
    setToday(today_list({20261211, 20261210, 20261209}));
    QZhuanJiaoZongHe page;
    page.build();
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.onUpdateView();
    QCOMPARE(page.m_nKey, 20261210);
    QCOMPARE(page.m_pTabWidget->currentIndex(), 0);
    g_nCurrentViewID = VIEW_ZHUANJIAOZONGHE;
    SignalCounter histories(page.m_pThreadHis, &ZongHeXiaoLvThread_HIS::updateView_HIS);
    QTableView *view = page.m_pTodayView;

    // A click on the third row: its history everywhere on the page, tab 0 stays.
    server->answer(CTL_ZONGHE_XIAOLV_HIS, QByteArray(reinterpret_cast<const char *>(make_blob(20261209, 5, 4).get()),
                                                     int(sizeof(ZONGHE_XIAOLV_HIS_DATA))));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 2));
    QCOMPARE(page.m_nKey, 20261209);
    QCOMPARE(page.m_pThreadHis->key(), 20261209);
    QVERIFY(histories.wait(30000));
    QTRY_COMPARE_WITH_TIMEOUT(page.m_pHisModel->rowCount(), 5, 30000);
    QCOMPARE(page.m_pTabWidget->currentIndex(), 0);
    QCOMPARE(page.m_pHisModel->text(0, 0), QStringLiteral("20261209"));
    QCOMPARE(page.m_pHisModel->text(0, 13), QStringLiteral("20270105"));  // the latest day first
    QCOMPARE(page.m_pHisModel->text(4, 13), QStringLiteral("20270101"));
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        QCOMPARE(page.m_pGeGu[m]->m_pModel->rowCount(), 4 + m);
        QCOMPARE(page.m_pGeGu[m]->m_pModel->text(0, 5), QStringLiteral("20261209"));
    }
    QCOMPARE(page.m_pChart->title(), QStringLiteral("20261209 累积涨幅"));
    QCOMPARE(page.m_pSeries[0]->count(), 5);

    // A double click on the first row: the click in it chooses the date, the double click opens
    // its history on tab 1.
    server->answer(CTL_ZONGHE_XIAOLV_HIS, QByteArray(reinterpret_cast<const char *>(make_blob(20261211, 2, 1).get()),
                                                     int(sizeof(ZONGHE_XIAOLV_HIS_DATA))));
    const int before = histories.count();
    // What a double click delivers: press, release, press, double click, release.
    const QPoint first = cellCentre(view, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(page.m_nKey, 20261211);
    QCOMPARE(page.m_pTabWidget->currentIndex(), 1);
    QVERIFY(histories.waitFor(before + 1, 30000));
    QTRY_COMPARE_WITH_TIMEOUT(page.m_pHisModel->rowCount(), 2, 30000);
    QCOMPARE(page.m_pHisModel->text(1, 0), QStringLiteral("20261211"));
    QCOMPARE(page.m_pGeGu[5]->m_pModel->rowCount(), 6);
    QCOMPARE(page.m_pChart->title(), QStringLiteral("20261211 累积涨幅"));
}

void TstZhuanJiaoZongHe::chartAxesTakeTheirRanges_data()
{
    QTest::addColumn<int>("days");  // -1: nothing cached for the date
    QTest::addColumn<bool>("flat");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<int>("xTicks");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    // No history: the axes of the empty chart, not 0 .. -1 and 10000 .. -10000.
    QTest::newRow("nothing cached") << -1 << false << 100.0 << 5 << -10.0 << 10.0;
    QTest::newRow("empty history") << 0 << false << 100.0 << 5 << -10.0 << 10.0;
    // One day: a range of one day, not 0 .. 0.
    QTest::newRow("one day") << 1 << false << 1.0 << 2 << -1.0 << 4.0;
    // Equal gains: a band of 1 around them, not a range of no height.
    QTest::newRow("flat") << 4 << true << 3.0 << 4 << 1.0 << 3.0;
    QTest::newRow("three days") << 3 << false << 2.0 << 3 << -1.0 << 5.0;
    QTest::newRow("250 days") << 250 << false << 249.0 << 250 << -1.0 << 128.5;
}

void TstZhuanJiaoZongHe::chartAxesTakeTheirRanges()
{
    QFETCH(int, days);
    QFETCH(bool, flat);
    QZhuanJiaoZongHe page;
    page.build();
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QValueAxis *x = axis(page.m_pChart, Qt::Horizontal);
    QValueAxis *y = axis(page.m_pChart, Qt::Vertical);
    QVERIFY(x && y);
    QCOMPARE(x->min(), 0.0);
    QCOMPARE(x->max(), 100.0);
    QCOMPARE(y->min(), -10.0);
    QCOMPARE(y->max(), 10.0);

    // A history drawn first, so the one under test has something to replace.
    QVERIFY(zonghe_xiaolv_family().cache().store(20261111, make_blob(20261111, 7).get()));
    page.m_nKey = 20261111;
    page.updateChart();
    QCOMPARE(page.m_pSeries[3]->count(), 7);

    const int key = 20261201;
    if (days >= 0) {
        auto blob = make_blob(key, days);
        for (int d = 0; flat && d < days; ++d)
            for (float &g : blob->days[d].modelGain)
                g = 2.0f;
        QVERIFY(zonghe_xiaolv_family().cache().store(key, blob.get()));
    }
    page.m_nKey = key;
    page.updateChart();
    for (int m = 0; m < ZONGHE_MODELS; ++m)
        QCOMPARE(page.m_pSeries[m]->count(), std::max(days, 0));
    QCOMPARE(x->min(), 0.0);
    QTEST(x->max(), "xMax");
    QTEST(y->min(), "yMin");
    QTEST(y->max(), "yMax");
    QVERIFY(x->max() > x->min() && y->max() > y->min());
    // Every day has its tick where there is room for its label; 250 are labelled in steps.
    QFETCH(int, xTicks);
    if (xTicks <= 25) {
        QCOMPARE(x->tickType(), QValueAxis::TicksFixed);
        QCOMPARE(x->tickCount(), xTicks);
    } else {
        QCOMPARE(x->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(x->tickAnchor(), 0.0);
        QVERIFY(x->tickInterval() >= 10);
    }
    QVERIFY(y->tickCount() >= 2 && y->tickCount() <= 10);
    QCOMPARE(page.m_pChart->title(), QStringLiteral("20261201 累积涨幅"));
}

// The window builds the page when it is idle: a list and a history that came before the tables
// show once they are built, by the window or by the page's first show.
void TstZhuanJiaoZongHe::fillsBeforeBuildShownOnceBuilt_data()
{
    QTest::addColumn<bool>("byShow");
    QTest::newRow("built when idle") << false;
    QTest::newRow("built by its first show") << true;
}

void TstZhuanJiaoZongHe::fillsBeforeBuildShownOnceBuilt()
{
    QFETCH(bool, byShow);
    QVERIFY(zonghe_xiaolv_family().cache().store(20261210, make_blob(20261210, 4, 2).get()));
    setToday(today_list({20261211, 20261210, 20261209}));
    QZhuanJiaoZongHe page;
    QVERIFY(!page.built());
    QVERIFY(!page.m_pTodayView);
    // What the threads' announcements call.
    page.onUpdateView();
    page.onUpdateView_HIS();
    QCOMPARE(page.m_nKey, 20261210);
    QCOMPARE(page.m_pTodayModel->rowCount(), 0);
    QCOMPARE(page.m_pHisModel->rowCount(), 0);

    if (byShow) {
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    } else {
        page.build();
    }
    QVERIFY(page.built());
    QCOMPARE(page.m_pTodayView->model(), page.m_pTodayModel);
    QCOMPARE(column(page.m_pTodayModel, 0), (QStringList{"20261211", "20261210", "20261209"}));
    QCOMPARE(page.m_pHisModel->rowCount(), 4);
    QCOMPARE(page.m_pHisModel->text(0, 13), QStringLiteral("20270104"));  // the latest day first
    for (int m = 0; m < ZONGHE_MODELS; ++m)
        QCOMPARE(page.m_pGeGu[m]->m_pModel->rowCount(), 2 + m);
    QCOMPARE(page.m_pChart->title(), QStringLiteral("20261210 累积涨幅"));
    QCOMPARE(page.m_pSeries[0]->count(), 4);
}

QTEST_MAIN(TstZhuanJiaoZongHe)
#include "tst_zhuanjiaozonghe.moc"
