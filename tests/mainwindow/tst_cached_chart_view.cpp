#include "cached_chart_view.h"

#include <QGraphicsRectItem>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QScreen>
#include <QTabWidget>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

using namespace QtCharts;

namespace {

// A mark in the scene that counts how often the scene is painted.
class CountingItem : public QGraphicsRectItem {
public:
    CountingItem() : QGraphicsRectItem(4, 4, 6, 6) { setBrush(Qt::darkGreen); }
    int paints = 0;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        ++paints;
        QGraphicsRectItem::paint(painter, option, widget);
    }
};

// A chart of one line on two value axes, in a tab widget with an empty second tab.
struct ChartTab {
    QTabWidget *tabs = new QTabWidget;
    QChart *chart = new QChart;
    QLineSeries *series = new QLineSeries;
    QValueAxis *x = new QValueAxis;
    QValueAxis *y = new QValueAxis;
    QChartView *view;
    CountingItem *mark = new CountingItem;

    explicit ChartTab(bool cached)
    {
        view = cached ? new CachedChartView(chart) : new QChartView(chart);
        view->setRenderHint(QPainter::Antialiasing);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        series->setName(QStringLiteral("模型"));
        view->scene()->addItem(mark);
        setData(1);
        tabs->addTab(view, QStringLiteral("图"));
        tabs->addTab(new QWidget, QStringLiteral("表"));
    }
    void setData(int k)
    {
        QVector<QPointF> points;
        for (int i = 0; i <= 40; ++i)
            points << QPointF(i, (i * 7 * k) % 23 + k);
        series->replace(points);
        x->setRange(0, 40);
        y->setRange(0, 25 + k);
    }
    CachedChartView *cached() const { return qobject_cast<CachedChartView *>(view); }
};

// The two charts side by side: the stock view and the one that keeps its picture.
struct Window {
    QWidget top;
    ChartTab plain{false};
    ChartTab kept{true};

    Window()
    {
        auto *layout = new QHBoxLayout(&top);
        layout->addWidget(plain.tabs);
        layout->addWidget(kept.tabs);
        top.resize(900, 360);
    }
    void both(const std::function<void(ChartTab &)> &f)
    {
        f(plain);
        f(kept);
    }
    // Both charts' tab (0) or the other tab (1).
    void showTab(int index)
    {
        both([index](ChartTab &t) { t.tabs->setCurrentIndex(index); });
    }
    // Shown on screen, with the kept view's first picture taken.
    bool showAndKeep()
    {
        top.show();
        return QTest::qWaitForWindowExposed(&top) && QTest::qWaitFor([this] { return kept.cached()->pictureKept(); });
    }
    // What the window shows of each view, from the window's own pixels.
    QImage shown(const ChartTab &tab)
    {
        const QImage all = top.screen()->grabWindow(top.winId()).toImage();
        const QRect r(tab.view->viewport()->mapTo(&top, QPoint()), tab.view->viewport()->size());
        return all.copy(r).convertToFormat(QImage::Format_RGB32);
    }
};

void settle(int ms = 0)
{
    QTest::qWait(ms);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

class TstCachedChartView : public QObject {
    Q_OBJECT
private slots:
    void showsWhatTheStockViewShows();
    void keepsItsPictureAcrossShows();
    void neverShowsAnOldPicture_data();
    void neverShowsAnOldPicture();
    void keepsNoPictureOverAParentsBackground();
};

void TstCachedChartView::showsWhatTheStockViewShows()
{
    Window w;
    QVERIFY(w.showAndKeep());
    QCOMPARE(w.shown(w.kept), w.shown(w.plain));

    // A render (a screenshot, or a page readied while hidden) gets the same pixels.
    QCOMPARE(w.kept.view->grab().toImage(), w.plain.view->grab().toImage());

    w.top.resize(700, 420);
    settle(20);
    QCOMPARE(w.shown(w.kept), w.shown(w.plain));

    // Scrolled over a larger scene: the viewport's pixels move without any change in the scene.
    w.both([](ChartTab &t) {
        t.view->setSceneRect(QRectF(0, 0, 2000, 2000));
        t.view->horizontalScrollBar()->setValue(37);
    });
    settle(20);
    QCOMPARE(w.shown(w.kept), w.shown(w.plain));
}

void TstCachedChartView::keepsItsPictureAcrossShows()
{
    Window w;
    QVERIFY(w.showAndKeep());
    settle(20);
    const QImage before = w.shown(w.kept);
    const int painted = w.kept.mark->paints;
    for (int round = 0; round < 3; ++round) {
        w.showTab(1);
        settle();
        w.showTab(0);
        settle();
        QVERIFY(w.kept.cached()->pictureKept());
    }
    QCOMPARE(w.kept.mark->paints, painted);  // shown from the picture, the scene not painted
    QVERIFY(w.plain.mark->paints > painted);
    QCOMPARE(w.shown(w.kept), before);
    QCOMPARE(w.shown(w.kept), w.shown(w.plain));
}

void TstCachedChartView::neverShowsAnOldPicture_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("paintedHidden");  // before the tab is shown again
    QTest::newRow("changed on screen") << false << false;
    QTest::newRow("changed hidden, shown at once") << true << false;
    QTest::newRow("changed hidden, painted while hidden") << true << true;
}

void TstCachedChartView::neverShowsAnOldPicture()
{
    QFETCH(bool, hidden);
    QFETCH(bool, paintedHidden);
    Window w;
    QVERIFY(w.showAndKeep());
    settle(20);
    const QImage old = w.shown(w.kept);
    const QImage oldGrab = w.plain.view->grab().toImage();
    if (hidden) {
        w.showTab(1);
        settle();
    }
    w.both([](ChartTab &t) { t.setData(3); });
    if (hidden) {
        if (paintedHidden) {
            settle();  // the scene's queued updates drop the picture
            QVERIFY(QTest::qWaitFor([&w] { return w.kept.cached()->pictureKept(); }, 10000));  // painted while hidden
            const int painted = w.kept.mark->paints;
            w.showTab(0);
            settle();
            QCOMPARE(w.kept.mark->paints, painted);
        } else {
            w.showTab(0);
            settle();
        }
    } else {
        // A render before the event loop has run, as of the items with the scene's queued work
        // done (the kept view does that work first).
        QCoreApplication::sendPostedEvents(w.plain.view->scene(), QEvent::MetaCall);
        const QImage now = w.plain.view->grab().toImage();
        QVERIFY(now != oldGrab);
        QCOMPARE(w.kept.view->grab().toImage(), now);
        settle(20);
    }
    QVERIFY(w.shown(w.kept) != old);
    QCOMPARE(w.shown(w.kept), w.shown(w.plain));
}

void TstCachedChartView::keepsNoPictureOverAParentsBackground()
{
    Window w;
    w.kept.view->viewport()->setAutoFillBackground(false);
    w.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    settle(20);
    QVERIFY(!w.kept.cached()->pictureKept());
    w.kept.view->viewport()->setAutoFillBackground(true);
    w.kept.view->viewport()->update();
    QTRY_VERIFY(w.kept.cached()->pictureKept());
}

QTEST_MAIN(TstCachedChartView)
#include "tst_cached_chart_view.moc"
