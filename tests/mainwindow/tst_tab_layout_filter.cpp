#include "tab_layout_filter.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A window with a tab widget whose first tab holds a table.
struct TabWindow {
    QWidget top;
    QTabWidget *tabs = new QTabWidget(&top);
    QStandardItemModel model{0, 3};
    QTableView *table = new QTableView;
    QLabel *second = new QLabel(QStringLiteral("二"));

    explicit TabWindow(bool filtered)
    {
        auto *layout = new QVBoxLayout(&top);
        layout->addWidget(tabs);
        layout->addWidget(new QLabel(QStringLiteral("状态")));
        table->setModel(&model);
        tabs->addTab(table, QStringLiteral("当天"));
        tabs->addTab(second, QStringLiteral("个股历史"));
        top.resize(420, 300);
        if (filtered)
            skip_unchanged_tab_layouts(&top);
    }
    void fill(int rows)
    {
        for (int r = 0; r < rows; ++r)
            model.appendRow({new QStandardItem(QString::number(r)), new QStandardItem(QStringLiteral("名称")),
                             new QStandardItem(QString::number(r * 1.5))});
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

class TstTabLayoutFilter : public QObject {
    Q_OBJECT
private slots:
    void unchangedRequestsDoNotRepaint();
    void layoutFollowsEveryRealChange();
};

void TstTabLayoutFilter::unchangedRequestsDoNotRepaint()
{
    // The tab bar is painted again only when its tab widget repaints all of itself.
    TabWindow filtered(true), plain(false);
    PaintCounter filteredBar, plainBar;
    for (auto [w, counter] : {std::make_pair(&filtered, &filteredBar), std::make_pair(&plain, &plainBar)}) {
        w->top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w->top));
        // Rows enough for a scroll bar, painted; then a layout request that changes nothing of
        // the tab widget's own, as the table's requests do.
        w->fill(60);
        QTest::qWait(300);
        w->tabs->tabBar()->installEventFilter(counter);
        QCoreApplication::postEvent(w->tabs, new QEvent(QEvent::LayoutRequest));
        if (w == &plain)
            QTRY_VERIFY_WITH_TIMEOUT(plainBar.paints > 0, 5000);
        else
            QTest::qWait(300);
        w->tabs->tabBar()->removeEventFilter(counter);
        w->top.hide();
    }
    QCOMPARE(filteredBar.paints, 0);
    QCOMPARE(filtered.table->geometry(), plain.table->geometry());
}

void TstTabLayoutFilter::layoutFollowsEveryRealChange()
{
    TabWindow filtered(true), plain(false);
    for (TabWindow *w : {&filtered, &plain}) {
        w->top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w->top));
    }
    const QList<std::function<void(TabWindow &)>> changes = {
        [](TabWindow &w) { w.fill(60); },
        [](TabWindow &w) { w.tabs->setTabText(0, QStringLiteral("当天的全部证券列表")); },
        // Changes that reach the tab widget as layout requests only: its tab bar grows, and its
        // own hints grow (which its parent's layout must learn).
        [](TabWindow &w) {
            QFont font = w.tabs->tabBar()->font();
            font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 9 : 24);
            w.tabs->tabBar()->setFont(font);
        },
        [](TabWindow &w) { w.second->setText(QStringLiteral("一段很长的说明文字，比窗口宽得多，窗口的布局要知道").repeated(2)); },
        [](TabWindow &w) { w.second->setMinimumSize(500, 420); },
        [](TabWindow &w) { w.top.resize(640, 520); },
        [](TabWindow &w) { w.tabs->setCurrentIndex(1); },
        [](TabWindow &w) { w.tabs->removeTab(0); },
    };
    for (int i = 0; i < changes.size(); ++i) {
        for (TabWindow *w : {&filtered, &plain}) {
            changes[i](*w);
            settle();
        }
        QCOMPARE(filtered.tabs->tabBar()->geometry(), plain.tabs->tabBar()->geometry());
        QCOMPARE(filtered.tabs->currentWidget()->geometry(), plain.tabs->currentWidget()->geometry());
        QCOMPARE(filtered.tabs->geometry(), plain.tabs->geometry());
        QCOMPARE(filtered.top.minimumSizeHint(), plain.top.minimumSizeHint());
        QCOMPARE(filtered.top.sizeHint(), plain.top.sizeHint());
        QCOMPARE(filtered.top.size(), plain.top.size());
        QCOMPARE(filtered.top.grab().toImage(), plain.top.grab().toImage());
    }
}

QTEST_MAIN(TstTabLayoutFilter)
#include "tst_tab_layout_filter.moc"
