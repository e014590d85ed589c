// The fast table painting (texts laid out once, the grid filled) against the stock view and
// delegate: every case is rendered both ways and must give the same pixels.
#include "filled_grid_table_view.h"
#include "list_table_model.h"
#include "pixel_compare.h"
#include "shaped_text_delegate.h"
#include "table_cells.h"

#include <QHeaderView>
#include <QHoverEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>
#include <memory>

namespace {

// Fills both tables of a comparison with the same cells. Each feature repeats at its own step of
// rows, so features also meet in one row: row 0 has the long name, right alignment, a transparent
// background, its own text colour and the two-line text.
void fill(QStandardItemModel &model)
{
    model.setColumnCount(5);
    model.setRowCount(60);
    for (int r = 0; r < 60; ++r) {
        model.setItem(r, 0, new QStandardItem(QString::number(600000 + r * 37)));
        model.setItem(r, 1, new QStandardItem(r % 7 == 0 ? QStringLiteral("*ST中国平安银行集团控股") : QStringLiteral("宁德时代")));
        auto *change = new QStandardItem;
        // Stored as a number, not as text, so the delegate has to format it, and the fast one must
        // arrive at the same characters as the stock one.
        change->setData(float(r * 1.37 - 40), Qt::DisplayRole);
        change->setTextAlignment(r % 3 == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        model.setItem(r, 2, change);
        auto *signal = new QStandardItem(QString::number(r % 5 - 2));
        // Odd rows are red and even rows green, but rows divisible by 4 get alpha 0. Row 2 is
        // solid green, while row 4 has a background brush that leaves no visible colour.
        signal->setBackground(QColor(r % 2 ? 255 : 0, r % 2 ? 0 : 255, 0, r % 4 == 0 ? 0 : 255));
        if (r % 6 == 0)
            signal->setForeground(QColor(0, 0, 200));
        model.setItem(r, 3, signal);
        model.setItem(r, 4, new QStandardItem(r % 9 == 0 ? QStringLiteral("two\nlines") : QStringLiteral("20261211")));
    }
}

// Pending events are handled first, so that layout and style changes are done before the picture
// is taken. The white fill gives translucent painting the same ground in each shot.
QImage viewport_shot(QTableView *view)
{
    QCoreApplication::processEvents();
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view->viewport()->render(&image);
    return image;
}

// Counts the options it makes: a cell the fast path paints makes one, a cell left to the stock
// delegate two.
class CountingDelegate : public ShapedTextDelegate {
public:
    // Mutable because the delegate's paint and initStyleOption are const, yet the calls have to be
    // counted.
    mutable int options = 0;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        ++options;
        ShapedTextDelegate::initStyleOption(option, index);
    }
};

// One table, built with either the stock classes or the fast ones and otherwise alike. The frame
// owns the view as its parent. The view takes ownership of neither model nor delegate, so the
// struct keeps both itself.
struct Table {
    QWidget frame;
    QTableView *view;
    QStandardItemModel model;
    std::unique_ptr<QAbstractItemDelegate> delegate;
    Table(bool fast, const QString &sheet, Qt::LayoutDirection direction)
    {
        // Set on the frame, not on the view: the view inherits sheet and direction as it would
        // from a page around it.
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
        // Needs the model in place, as the header has no sections to resize before. The fifth
        // column keeps the width it already has.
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
    void laterSheetsFollowed_data();
    void laterSheetsFollowed();
    void itemRulesTellTheFastPath_data();
    void itemRulesTellTheFastPath();
    void listTable();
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
    // Type selectors in a sheet match subclasses too, so a QTableView rule reaches the stock view
    // and FilledGridTableView alike.
    const QString itemRule = QStringLiteral("QTableView::item { padding-left: 5px; background: #ffe0e0; }");
    QTest::newRow("plain") << none << int(Qt::LeftToRight) << -1 << 0 << false << false;
    QTest::newRow("selected, focus") << none << int(Qt::LeftToRight) << 3 << 0 << false << false;
    // Scrolled by 17 rows, the selected row 20 is the fourth one shown, and the pointer is over
    // row 18.
    QTest::newRow("scrolled") << none << int(Qt::LeftToRight) << 20 << 17 << false << false;
    QTest::newRow("hidden column") << none << int(Qt::LeftToRight) << 2 << 0 << true << false;
    QTest::newRow("two rects") << none << int(Qt::LeftToRight) << 5 << 3 << false << true;
    QTest::newRow("right to left") << none << int(Qt::RightToLeft) << 4 << 0 << false << false;
    // The grid colour is translucent, so a line or crossing painted twice comes out darker. An
    // opaque colour would hide that.
    QTest::newRow("grid colour sheet") << QStringLiteral("QTableView { gridline-color: rgba(0, 0, 255, 120); }")
                                       << int(Qt::LeftToRight) << 2 << 0 << false << true;
    QTest::newRow("item sheet") << itemRule << int(Qt::LeftToRight) << 2 << 0 << false << false;
    // Item rules without a fill the style below the sheet draws: no padding, the rule's colour.
    QTest::newRow("item padding only") << QStringLiteral("QTableView::item { padding-left: 5px; }") << int(Qt::LeftToRight)
                                       << 2 << 0 << false << false;
    QTest::newRow("item margin only") << QStringLiteral("QTableView::item { margin-left: 4px; }") << int(Qt::LeftToRight)
                                      << 2 << 0 << false << false;
    // The rule names a base class of the table view, which applies to it just the same.
    QTest::newRow("item colour") << QStringLiteral("QAbstractItemView::item { color: #c00000; }") << int(Qt::LeftToRight)
                                 << 2 << 0 << false << false;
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
    // The stock table goes first, into images[0], then the fast one. Each is destroyed before the
    // next is built, so the two never share the screen.
    for (int fast = 0; fast < 2; ++fast) {
        Table t(fast == 1, sheet, Qt::LayoutDirection(direction));
        if (hideColumn)
            t.view->setColumnHidden(1, true);
        if (selectRow >= 0) {
            t.view->setFocus();
            t.view->selectRow(selectRow);
        }
        // Set after the row is selected, because making a cell current can scroll the view by
        // itself.
        t.view->verticalScrollBar()->setValue(scroll);
        // The pointer over a cell of the second row shown.
        const QRect hover = t.view->visualRect(t.model.index(scroll + 1, 0));
        // Sent straight to the viewport, so the hover state does not depend on where the real
        // pointer is. The cell's rectangle is read after scrolling, as it moves with the rows.
        QHoverEvent move(QEvent::HoverMove, hover.center(), QPoint(-1, -1));
        QCoreApplication::sendEvent(t.view->viewport(), &move);
        QCoreApplication::processEvents();
        QImage image(t.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // The two parts cover y 15 to 54 and y 100 to 189. Their bounding rectangle also takes in
        // the rows between them, so this case differs from a paint of one large rectangle.
        const QRegion region = twoRects ? QRegion(10, 15, 150, 40) + QRegion(120, 100, 200, 90) : QRegion(image.rect());
        t.view->viewport()->render(&image, QPoint(), region);
        images[fast] = image;
    }
    QCOMPARE(images[1].size(), images[0].size());
    QCOMPARE(differing_pixels(images[0], images[1]), 0);
    // A stock table paints the cells' texts: the images are not blank.
    QVERIFY(images[0] != QImage(images[0].size(), images[0].format()));
}

// A style sheet set on a view already painted, on its parent or on the program: the cells
// follow it as the stock delegate's do.
void TstShapedCells::laterSheetsFollowed_data()
{
    QTest::addColumn<QString>("first");   // on the frame
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("where");  // 0 the view, 1 the frame, 2 the program
    const QString padding = QStringLiteral("QTableView::item { padding-left: 6px; }");
    const QString colour = QStringLiteral("QTableView::item { color: #c00000; }");
    const QString grid = QStringLiteral("QTableView { gridline-color: rgba(0, 0, 255, 120); }");
    QTest::newRow("on the view") << QString() << padding << 0;
    // Setting a sheet replaces the widget's earlier one, so here the grid colour goes when the
    // text colour comes. In the next case the frame keeps its grid colour and the program's sheet
    // is added to it.
    QTest::newRow("on the frame") << grid << colour << 1;
    QTest::newRow("on the program") << grid << colour << 2;
    // Both sheets have an item rule with the same fill, and just the padding grows from 2 to 9
    // pixels. It is not enough to notice that item rules exist: the new values have to be used.
    QTest::newRow("a padded fill, then a wider one") << QStringLiteral("QTableView::item { padding-left: 2px; background: #ffe0e0; }")
                                                     << QStringLiteral("QTableView::item { padding-left: 9px; background: #ffe0e0; }")
                                                     << 1;
}

void TstShapedCells::laterSheetsFollowed()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, where);
    QImage images[2];
    for (int fast = 0; fast < 2; ++fast) {
        Table t(fast == 1, first, Qt::LeftToRight);
        t.view->selectRow(3);
        // The picture is thrown away. The call makes the view paint once under the first sheet, so
        // that whatever it remembers from that paint is out of date when the second sheet arrives.
        viewport_shot(t.view);
        if (where == 0)
            t.view->setStyleSheet(second);
        else if (where == 1)
            t.frame.setStyleSheet(second);
        else
            qApp->setStyleSheet(second);
        images[fast] = viewport_shot(t.view);
        // The program's sheet outlives the table. Left in place, it would already apply to the
        // first paint of the next table and to later tests.
        qApp->setStyleSheet(QString());
    }
    QCOMPARE(differing_pixels(images[0], images[1]), 0);
    QVERIFY(images[0] != QImage(images[0].size(), images[0].format()));
}

// Rules for the items send the cells to the stock delegate; other rules, and item rules of
// other widgets, leave them on the fast path.
void TstShapedCells::itemRulesTellTheFastPath_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("fast");
    QTest::newRow("none") << QString() << true;
    QTest::newRow("the view's own rule") << QStringLiteral("QTableView { gridline-color: red; }") << true;
    QTest::newRow("menu items") << QStringLiteral("QMenu::item:selected { background-color: #654321; }") << true;
    QTest::newRow("header sections") << QStringLiteral("QHeaderView::section { padding: 4px; }") << true;
    // The first item rule belongs to menus and the second to tables, so a search that gave up
    // after the first match would choose the wrong path.
    QTest::newRow("table items") << QStringLiteral("QMenu::item { color: blue; }\nQTableView::item { color: red; }") << false;
    // The rule is for selected items and the cell painted is not selected, yet it must still go to
    // the stock delegate: the choice depends on the sheet, not on the cell's state.
    QTest::newRow("a base class's items") << QStringLiteral("QAbstractItemView::item:selected { color: red; }") << false;
    QTest::newRow("any widget's items") << QStringLiteral("*::item { padding: 2px; }") << false;
    QTest::newRow("no type") << QStringLiteral("::item { padding: 2px; }") << false;
    QTest::newRow("after a combinator") << QStringLiteral("QFrame>QTableView::item { padding: 2px; }") << false;
    // Not an item rule, but it also styles what a cell shows, so it counts the same.
    QTest::newRow("the text") << QStringLiteral("QTableView::text { padding: 2px; }") << false;
}

void TstShapedCells::itemRulesTellTheFastPath()
{
    QFETCH(QString, sheet);
    QFETCH(bool, fast);
    QWidget frame;
    frame.setStyleSheet(sheet);
    QTableView view(&frame);
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("600000")));
    view.setModel(&model);
    // Shown so that the style sheet is applied to the view before the delegate looks at it.
    frame.show();
    CountingDelegate delegate;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    // The delegate is called directly instead of through the view, so the option has to name the
    // widget whose style and sheets apply.
    option.widget = &view;
    option.rect = QRect(0, 0, 80, 24);
    option.showDecorationSelected = true;
    QImage image(80, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    // The pixels don't matter here. The delegate makes one option to decide on the path, and the
    // stock paint, when used, calls initStyleOption again for its own.
    QCOMPARE(delegate.options, fast ? 1 : 2);
}

// A list page's table: its model's coloured and aligned cells, a zero-width column, the sort
// arrow and a selected row, drawn whole (header too) both ways.
void TstShapedCells::listTable()
{
    const QStringList headers = {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("涨幅"),
                                 QStringLiteral("信号"), QStringLiteral("日期")};
    QImage images[2];
    for (int fast = 0; fast < 2; ++fast) {
        QWidget frame;
        QTableView *view = fast ? new FilledGridTableView(&frame) : new QTableView(&frame);
        std::unique_ptr<ShapedTextDelegate> delegate;
        if (fast) {
            delegate = std::make_unique<ShapedTextDelegate>();
            view->setItemDelegate(delegate.get());
        }
        ListTableModel model(headers);
        ListRows rows(headers.size());
        for (int r = 0; r < 40; ++r) {
            // The setters take a column but no row: they write to the row added last, so addRow()
            // has to come first.
            rows.addRow();
            rows.setText(0, QString::number(600000 + r * 37));
            rows.setText(1, r % 7 == 0 ? QStringLiteral("*ST中国平安银行集团控股") : QStringLiteral("宁德时代"));
            // The number and its text with 2 decimals are handed over together. Row 1 gives 1.37 -
            // 40, shown as -38.63.
            rows.setFloatShown(2, float(r * 1.37 - 40), QString::number(r * 1.37 - 40, 'f', 2));
            if (r % 3 == 0)
                rows.setAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            rows.setInt(3, r % 5 - 2);
            // Rows 1, 5, 9 are red, rows 3, 7, 11 green, and even rows get no background at all.
            // The text colour below falls on multiples of 6, so in this table the two never meet
            // in one cell.
            if (r % 2)
                rows.setBackground(3, QColor(r % 4 == 1 ? 255 : 0, r % 4 == 1 ? 0 : 200, 0));
            if (r % 6 == 0)
                rows.setForeground(3, QColor(0, 0, 200));
            rows.setText(4, QStringLiteral("20261211"));
        }
        model.setRows(std::move(rows));
        view->setModel(&model);
        style_table_view(view);
        view->horizontalHeader()->setSortIndicatorShown(true);
        // Enabling sorting sorts at once by whatever section the header has marked. The next call
        // then puts the arrow on column 2, the same in both tables.
        view->setSortingEnabled(true);
        view->sortByColumn(2, Qt::DescendingOrder);
        view->setColumnWidth(0, 70);
        view->setColumnWidth(1, 0);
        view->setColumnWidth(2, 70);
        view->setGeometry(0, 0, 420, 300);
        frame.resize(420, 300);
        frame.show();
        view->setFocus();
        // Selected after the sort, so the fifth row shown is the one highlighted in both pictures.
        view->selectRow(4);
        QCoreApplication::processEvents();
        QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        frame.render(&image);
        images[fast] = image;
    }
    QCOMPARE(differing_pixels(images[0], images[1]), 0);
    QVERIFY(images[0] != QImage(images[0].size(), images[0].format()));
}

QTEST_MAIN(TstShapedCells)
#include "tst_shaped_cells.moc"
