// The fast table painting (texts laid out once, the grid filled) against the stock view and
// delegate: every case is rendered both ways and must give the same pixels.
#include "filled_grid_table_view.h"
#include "shaped_text_delegate.h"
#include "table_cells.h"

#include <QHeaderView>
#include <QHoverEvent>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>
#include <memory>

namespace {

void fill(QStandardItemModel &model)
{
    model.setColumnCount(5);
    model.setRowCount(60);
    for (int r = 0; r < 60; ++r) {
        model.setItem(r, 0, new QStandardItem(QString::number(600000 + r * 37)));
        model.setItem(r, 1, new QStandardItem(r % 7 == 0 ? QStringLiteral("*ST中国平安银行集团控股") : QStringLiteral("宁德时代")));
        auto *change = new QStandardItem;
        change->setData(float(r * 1.37 - 40), Qt::DisplayRole);
        change->setTextAlignment(r % 3 == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        model.setItem(r, 2, change);
        auto *signal = new QStandardItem(QString::number(r % 5 - 2));
        signal->setBackground(QColor(r % 2 ? 255 : 0, r % 2 ? 0 : 255, 0, r % 4 == 0 ? 0 : 255));
        if (r % 6 == 0)
            signal->setForeground(QColor(0, 0, 200));
        model.setItem(r, 3, signal);
        model.setItem(r, 4, new QStandardItem(r % 9 == 0 ? QStringLiteral("two\nlines") : QStringLiteral("20261211")));
    }
}

struct Table {
    QWidget frame;
    QTableView *view;
    QStandardItemModel model;
    std::unique_ptr<QAbstractItemDelegate> delegate;
    Table(bool fast, const QString &sheet, Qt::LayoutDirection direction)
    {
        frame.setStyleSheet(sheet);
        frame.setLayoutDirection(direction);
        view = fast ? new FilledGridTableView(&frame) : new QTableView(&frame);
        if (fast) {
            delegate = std::make_unique<ShapedTextDelegate>();
            view->setItemDelegate(delegate.get());
        }
        fill(model);
        view->setModel(&model);
        style_table_view(view);
        const int widths[] = {70, 80, 60, 40};
        for (int c = 0; c < 4; ++c)
            view->setColumnWidth(c, widths[c]);
        view->setGeometry(0, 0, 420, 300);
        frame.resize(420, 300);
        frame.show();
    }
};

}  // namespace

class TstShapedCells : public QObject {
    Q_OBJECT
private slots:
    void samePixels_data();
    void samePixels();
};

void TstShapedCells::samePixels_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("selectRow");  // -1: none; the current cell has the focus frame
    QTest::addColumn<int>("scroll");
    QTest::addColumn<bool>("hideColumn");
    QTest::addColumn<bool>("twoRects");  // a paint of two separate parts of the viewport
    const QString none;
    const QString itemRule = QStringLiteral("QTableView::item { padding-left: 5px; background: #ffe0e0; }");
    QTest::newRow("plain") << none << int(Qt::LeftToRight) << -1 << 0 << false << false;
    QTest::newRow("selected, focus") << none << int(Qt::LeftToRight) << 3 << 0 << false << false;
    QTest::newRow("scrolled") << none << int(Qt::LeftToRight) << 20 << 17 << false << false;
    QTest::newRow("hidden column") << none << int(Qt::LeftToRight) << 2 << 0 << true << false;
    QTest::newRow("two rects") << none << int(Qt::LeftToRight) << 5 << 3 << false << true;
    QTest::newRow("right to left") << none << int(Qt::RightToLeft) << 4 << 0 << false << false;
    QTest::newRow("grid colour sheet") << QStringLiteral("QTableView { gridline-color: rgba(0, 0, 255, 120); }")
                                       << int(Qt::LeftToRight) << 2 << 0 << false << true;
    QTest::newRow("item sheet") << itemRule << int(Qt::LeftToRight) << 2 << 0 << false << false;
}

void TstShapedCells::samePixels()
{
    QFETCH(QString, sheet);
    QFETCH(int, direction);
    QFETCH(int, selectRow);
    QFETCH(int, scroll);
    QFETCH(bool, hideColumn);
    QFETCH(bool, twoRects);
    QImage images[2];
    for (int fast = 0; fast < 2; ++fast) {
        Table t(fast == 1, sheet, Qt::LayoutDirection(direction));
        if (hideColumn)
            t.view->setColumnHidden(1, true);
        if (selectRow >= 0) {
            t.view->setFocus();
            t.view->selectRow(selectRow);
        }
        t.view->verticalScrollBar()->setValue(scroll);
        // The pointer over a cell of the second row shown.
        const QRect hover = t.view->visualRect(t.model.index(scroll + 1, 0));
        QHoverEvent move(QEvent::HoverMove, hover.center(), QPoint(-1, -1));
        QCoreApplication::sendEvent(t.view->viewport(), &move);
        QCoreApplication::processEvents();
        QImage image(t.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QRegion region = twoRects ? QRegion(10, 15, 150, 40) + QRegion(120, 100, 200, 90) : QRegion(image.rect());
        t.view->viewport()->render(&image, QPoint(), region);
        images[fast] = image;
    }
    QCOMPARE(images[1].size(), images[0].size());
    int differing = 0;
    for (int y = 0; y < images[0].height(); ++y)
        for (int x = 0; x < images[0].width(); ++x)
            differing += images[0].pixel(x, y) != images[1].pixel(x, y);
    QCOMPARE(differing, 0);
    // A stock table paints the cells' texts: the images are not blank.
    QVERIFY(images[0] != QImage(images[0].size(), images[0].format()));
}

QTEST_MAIN(TstShapedCells)
#include "tst_shaped_cells.moc"
