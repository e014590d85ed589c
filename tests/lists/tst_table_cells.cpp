// Price texts and table cells: the same look in every table, numbers that sort as numbers and
// read the same whatever the system's locale.
#include "table_cells.h"
#include "text_advances.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// Checks price texts, number cells, text widths and column fitting against fixed expected values
// or against what Qt's own font metrics and views give. QtTest runs a slot named with _data first
// and then the slot it belongs to once per row, handing the columns over through QFETCH. Cells go
// into a QStandardItemModel, and the view tests attach that model with setup_table_view before
// they fit or compare widths. Text widths are remembered between calls, so some tests measure a
// text twice on purpose.
class TstTableCells : public QObject {
    Q_OBJECT
private slots:
    void formatPrice_data();
    void formatPrice();
    void formatPriceRef_data();
    void formatPriceRef();
    void cellPrice_data();
    void cellPrice();
    void numericCellsSortByValue();
    void allDigits_data();
    void allDigits();
    void tableShowsNumbersInCLocale();
    void fittedColumnsHoldTheWidestCellOfAnyRow();
    void textWidthsAreTheFontsOwn_data();
    void textWidthsAreTheFontsOwn();
    void textWidthsFollowEveryFontAttribute_data();
    void textWidthsFollowEveryFontAttribute();
    void unsharedFontIsTheSameFont();
    void hiddenTableIsFittedWhenShown();
    void batchedColumnSizesLayOutAsOneByOne();
};

void TstTableCells::formatPrice_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    // Index prices are cut, not rounded: 327.6 gives 327 where rounding would give 328.
    QTest::newRow("index 9, truncated") << "999999" << 327.6f << "327";
    QTest::newRow("index 399300") << "399300" << 45.99f << "45";
    QTest::newRow("range start") << "399001" << 45.99f << "45";
    QTest::newRow("range end") << "399999" << 45.99f << "45";
    // The whole-number range is 399001 to 399999 with both ends included, so its direct neighbours
    // 399000 and 400000 keep two decimals.
    QTest::newRow("below range") << "399000" << 45.99f << "45.99";
    QTest::newRow("above range") << "400000" << 45.99f << "45.99";
    // Cutting goes towards zero: -2.7 becomes -2, while a floor would give -3.
    QTest::newRow("negative index") << "999999" << -2.7f << "-2";
    QTest::newRow("fund 5") << "510050" << 2.5f << "2.500";
    // The fund rule wins over the one for prices above 100: 100.5 keeps three decimals here, but
    // shows one under code 600000.
    QTest::newRow("fund 1") << "159949" << 100.5f << "100.500";
    QTest::newRow("above 100") << "600000" << 100.5f << "100.5";
    // The limit is strict: 100.0 itself still has two decimals, while 100.5 in the row above has
    // one.
    QTest::newRow("exactly 100") << "600000" << 100.0f << "100.00";
    QTest::newRow("code 0") << "000001" << 9.87f << "9.87";
    QTest::newRow("not a number") << "abcdef" << 9.87f << "9.87";
}

void TstTableCells::formatPrice()
{
    QFETCH(QString, code);
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(format_price(code, value), text);
}

void TstTableCells::formatPriceRef_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("reference");
    QTest::addColumn<QString>("text");
    // The reference, not the value, picks the decimals. 9.87 against 120 gets one and rounds to
    // 9.9; 123.456 against 80 gets two and shows 123.46, although the value itself is above 100.
    QTest::newRow("reference above 100") << 9.87f << 120.0f << "9.9";
    QTest::newRow("reference below 100") << 123.456f << 80.0f << "123.46";
}

void TstTableCells::formatPriceRef()
{
    QFETCH(float, value);
    QFETCH(float, reference);
    QFETCH(QString, text);
    QCOMPARE(format_price_ref("600000", value, reference), text);
}

void TstTableCells::cellPrice_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("fund") << "159949" << "1234.568";
    // Cells differ from format_price here: the index code keeps two decimals instead of being cut
    // to 1234, and the stock above 100 also keeps two instead of one.
    QTest::newRow("index has no whole-number rule") << "999999" << "1234.57";
    QTest::newRow("stock") << "600000" << "1234.57";
}

void TstTableCells::cellPrice()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QStandardItemModel model;
    set_cell_price(&model, 1234.5678f, 2, 1, code);
    QCOMPARE(model.item(2, 1)->text(), text);
}

void TstTableCells::numericCellsSortByValue()
{
    QStandardItemModel model;
    const float values[] = {10.0f, 9.5f, -2.346f, 100.0f};
    for (int r = 0; r < 4; ++r) {
        set_cell_float2(&model, values[r], r, 0);
        set_cell_int(&model, 20261214 - r * 10, r, 1);
    }
    // The display data must stay a float: the model sorts by the stored value, and strings would
    // put 10 and 100 before 9.5.
    QCOMPARE(model.item(2, 0)->data(Qt::DisplayRole).userType(), int(QMetaType::Float));
    QCOMPARE(model.item(2, 0)->data(Qt::DisplayRole).toFloat(), -2.35f);
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(model.item(0, 0)->data(Qt::DisplayRole).toFloat(), -2.35f);
    QCOMPARE(model.item(3, 0)->data(Qt::DisplayRole).toFloat(), 100.0f);  // not "9.5" after "10"
    QCOMPARE(model.item(0, 1)->data(Qt::DisplayRole).userType(), int(QMetaType::Int));
}

void TstTableCells::allDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    // The result is 0 for yes and -1 for no. An empty text counts as all digits because no
    // character breaks the rule, so 0 does not promise that there is a number to read.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("digits") << "13800138000" << 0;
    QTest::newRow("space") << "138 001" << -1;
    QTest::newRow("sign") << "-1" << -1;
    QTest::newRow("letter") << "12a" << -1;
    QTest::newRow("not Latin-1") << "12三" << -1;
}

void TstTableCells::allDigits()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QCOMPARE(is_all_digits(text), result);
}

void TstTableCells::tableShowsNumbersInCLocale()
{
    // Under German rules 12.25 reads 12,25. The default is changed before the view exists, so
    // whatever takes its locale from the default takes this one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStandardItemModel model;
    QTableView view;
    set_cell_float2(&model, 12.25f, 0, 0);
    set_cell_int(&model, 20160101, 0, 1);
    setup_table_view(&view, &model, {"a", "b"});
    QCOMPARE(model.horizontalHeaderItem(1)->text(), QStringLiteral("b"));
    auto *delegate = qobject_cast<QStyledItemDelegate *>(view.itemDelegate());
    QVERIFY(delegate);
    // The view's own locale is handed in, as happens when a cell is painted, so the text is right
    // whether the view or the delegate settles the format.
    QCOMPARE(delegate->displayText(model.item(0, 0)->data(Qt::DisplayRole), view.locale()), QStringLiteral("12.25"));
    QCOMPARE(delegate->displayText(model.item(0, 1)->data(Qt::DisplayRole), view.locale()), QStringLiteral("20160101"));
    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!view.verticalHeader()->isVisible());
    // The default locale is shared by the whole process; C keeps German formatting out of later
    // tests.
    QLocale::setDefault(QLocale::c());
}

void TstTableCells::fittedColumnsHoldTheWidestCellOfAnyRow()
{
    // A long table whose widest figures sit far below the first rows, as in a list of 250 buy
    // dates whose oldest gains are the largest.
    QStandardItemModel model;
    for (int r = 0; r < 600; ++r) {
        set_cell_float2(&model, r == 590 ? -1234.56f : 1.5f, r, 0);
        set_cell_int(&model, r == 420 ? 20261214 : 7, r, 1);
        model.setItem(r, 2, new QStandardItem(r == 10 ? QStringLiteral("上证指数上证指数") : QStringLiteral("甲")));
        model.setItem(r, 3, new QStandardItem(QStringLiteral("last")));
    }
    // The program's style sheet sets the table font; it applies once the hidden view is polished.
    const QString sheet = QStringLiteral("QTableView { font-size: 24px; }");
    QTableView view;
    setup_table_view(&view, &model, {"a", "b", "a long header", "d"});
    view.setStyleSheet(sheet);
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    fit_table_columns(&view, &model);

    // What measuring every cell of every row gives.
    QTableView full;
    setup_table_view(&full, &model, {"a", "b", "a long header", "d"});
    full.setStyleSheet(sheet);
    // -1 makes Qt look at all rows; otherwise it stops after a set number of them, and the
    // yardstick itself could miss a wide cell.
    full.horizontalHeader()->setResizeContentsPrecision(-1);
    // The fourth column is left out: it is stretched over the space that remains, so its width
    // does not come from its cells.
    for (int c = 0; c < 3; ++c) {
        full.resizeColumnToContents(c);
        QCOMPARE(view.columnWidth(c), full.columnWidth(c));
    }
    QVERIFY(view.columnWidth(0) >= view.sizeHintForIndex(model.index(590, 0)).width());
    QVERIFY(view.columnWidth(1) > view.sizeHintForIndex(model.index(0, 1)).width());
    QVERIFY(view.columnWidth(2) >= view.horizontalHeader()->sectionSizeHint(2));
    QVERIFY(view.horizontalHeader()->stretchLastSection());
}

void TstTableCells::textWidthsAreTheFontsOwn_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::newRow("table font") << QString() << 15;
    QTest::newRow("large") << QString() << 24;
    QTest::newRow("monospace") << QStringLiteral("Monospace") << 13;
    QTest::newRow("serif") << QStringLiteral("Serif") << 17;
}

void TstTableCells::textWidthsAreTheFontsOwn()
{
    // Remembered and shape-measured widths are exactly what the font measures, figure by figure.
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    QStringList texts{QStringLiteral("-0.01"), QStringLiteral("1.5e+07"), QStringLiteral("20261214"),
                      QStringLiteral("111"), QStringLiteral("1-1"), QStringLiteral("*ST康美"), QStringLiteral("A1"),
                      QStringLiteral(""), QStringLiteral("上证指数"), QStringLiteral("7.7.7")};
    for (int i = 0; i < 400; ++i) {
        // Spreads the figures over many sizes and lengths. For i = 1 it is (7919 - 100000) / 2 =
        // -46040.5, and the three texts are -46040.5, -46040.5 and 104729; i % 4 varies the
        // decimals from 0 to 3.
        const float v = float((i * 7919) % 200001 - 100000) / float(1 + i % 1000);
        texts << QString::number(double(v), 'g', 6) << QString::number(double(v), 'f', i % 4)
              << QString::number((i * 104729) % 9999999);
    }
    for (int pass = 0; pass < 2; ++pass) {  // measured, then remembered
        for (const QString &t : texts)
            QCOMPARE(cell_text_width(font, t), metrics.horizontalAdvance(t));
    }

    // Many texts never measured (names of mixed scripts, repeated ones among them) are measured
    // together, in several threads, and come back in order; the remembered ones with them.
    const QString chars = QStringLiteral("沪深平安银行指数证券科技能源*STAB0123456789ETF");
    QVector<QString> batch;
    for (int i = 0; i < 1500; ++i) {
        QString name;
        // Lengths run from 2 to 6 characters. For i = 0 the indexes are 0 and 17, which gives 沪A,
        // one Chinese and one Latin letter in the same text.
        for (int k = 0, n = 2 + i % 5; k < n; ++k)
            name += chars[(i * 31 + k * 17 + k * i) % chars.size()];
        // Each name is followed by a text the passes above have measured already, so remembered
        // and new texts alternate and a mix-up in the returned order shows.
        batch << name << texts[i % texts.size()];
    }
    const std::vector<int> widths = CellTextWidths(font).widths(batch);
    QCOMPARE(int(widths.size()), batch.size());
    for (int i = 0; i < batch.size(); ++i)
        QCOMPARE(widths[size_t(i)], metrics.horizontalAdvance(batch[i]));
}

void TstTableCells::textWidthsFollowEveryFontAttribute_data()
{
    QTest::addColumn<QFont>("font");
    QFont base;
    base.setPixelSize(15);
    QFont f = base;
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QTest::newRow("letter spacing") << f;
    f = base;
    f.setWordSpacing(6);
    QTest::newRow("word spacing") << f;
    f = base;
    f.setCapitalization(QFont::AllUppercase);
    QTest::newRow("capitals") << f;
    f = base;
    f.setStretch(QFont::Expanded);
    QTest::newRow("stretch") << f;
    f = base;
    f.setKerning(false);
    QTest::newRow("no kerning") << f;
}

void TstTableCells::textWidthsFollowEveryFontAttribute()
{
    // A font that differs from one measured before in an attribute alone gets its own widths.
    QFETCH(QFont, font);
    QFont base;
    base.setPixelSize(15);
    // The texts give each attribute something to act on: spaces for word spacing, small letters
    // for capitals, and pairs such as AV and To for kerning.
    const QVector<QString> texts{QStringLiteral("Wave AVATar To"), QStringLiteral("12.34 -5.6"), QStringLiteral("平安 银行")};
    const QFontMetrics baseMetrics(base), metrics(font);
    int differ = 0;
    for (const QString &t : texts) {
        // base is measured first so that its widths are already remembered; a memory that ignored
        // the attribute would then hand them out for font below.
        QCOMPARE(cell_text_width(base, t), baseMetrics.horizontalAdvance(t));
        differ += metrics.horizontalAdvance(t) != baseMetrics.horizontalAdvance(t);
    }
    // Without this the test could pass with a font whose attribute has no effect on these texts.
    QVERIFY2(differ > 0, "the attribute changes no width here");
    const std::vector<int> widths = CellTextWidths(font).widths(texts);
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(cell_text_width(font, texts[i]), metrics.horizontalAdvance(texts[i]));
        QCOMPARE(widths[size_t(i)], metrics.horizontalAdvance(texts[i]));
    }
}

void TstTableCells::unsharedFontIsTheSameFont()
{
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(19);
    font.setKerning(false);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    font.setStyleStrategy(QFont::PreferAntialias);
    for (const QFont &f : {font, QFont()}) {
        const QFont copy = unshared_font(f);
        // QFont copies share their data until one is changed; isCopyOf is false once the copy has
        // data of its own.
        QVERIFY(!copy.isCopyOf(f));
        QCOMPARE(copy, f);
        // resolve() is the mask of attributes set explicitly, which decides what a widget takes
        // over from its parent's font. Equality compares the attributes and would not reveal a
        // lost mask.
        QCOMPARE(copy.resolve(), f.resolve());
        QCOMPARE(QFontMetrics(copy).horizontalAdvance(QStringLiteral("平安 Bank 12.5")),
                 QFontMetrics(f).horizontalAdvance(QStringLiteral("平安 Bank 12.5")));
    }
}

void TstTableCells::hiddenTableIsFittedWhenShown()
{
    QStandardItemModel model;
    for (int r = 0; r < 50; ++r) {
        set_cell_float2(&model, r == 40 ? -98765.43f : 1.5f, r, 0);
        model.setItem(r, 1, new QStandardItem(r == 7 ? QStringLiteral("上证指数上证指数") : QStringLiteral("甲")));
        model.setItem(r, 2, new QStandardItem(QStringLiteral("last")));
    }
    QTabWidget tabs;
    QTableView shown;
    // Allocated with new because addTab hands the page to the tab widget, which deletes it.
    auto *hidden = new QTableView;
    setup_table_view(&shown, &model, {"a", "b", "c"});
    setup_table_view(hidden, &model, {"a", "b", "c"});
    for (QTableView *v : {&shown, hidden})
        v->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tabs.addTab(new QWidget, QStringLiteral("0"));
    tabs.addTab(hidden, QStringLiteral("1"));
    tabs.show();
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    fit_table_columns_when_shown(&shown, &model);
    const int w0 = shown.columnWidth(0);
    const int w1 = shown.columnWidth(1);
    QVERIFY(w0 >= shown.sizeHintForIndex(model.index(40, 0)).width());

    // 41 is a marker width: as long as it is there, no fit has touched the column.
    hidden->setColumnWidth(0, 41);
    fit_table_columns_when_shown(hidden, &model);
    QCOMPARE(hidden->columnWidth(0), 41);  // not yet: its tab is not shown
    // What it holds when shown counts: the widest name goes before the tab is shown.
    model.setItem(7, 1, new QStandardItem(QStringLiteral("甲")));
    // Changing the tab shows the page within the call. No event loop runs before the checks, so
    // the fit has to be done by the time the call returns.
    tabs.setCurrentIndex(1);
    QCOMPARE(hidden->columnWidth(0), w0);
    QVERIFY(hidden->columnWidth(1) < w1);
    // shown still has its width for the long name, so it is fitted again to the changed model
    // before the two are compared.
    fit_table_columns(&shown, &model);
    QCOMPARE(hidden->columnWidth(1), shown.columnWidth(1));
    // Once fitted, a later show leaves a width the user set.
    hidden->setColumnWidth(0, 43);
    tabs.setCurrentIndex(0);
    tabs.setCurrentIndex(1);
    QCOMPARE(hidden->columnWidth(0), 43);
}

void TstTableCells::batchedColumnSizesLayOutAsOneByOne()
{
    // Columns narrower and wider than the view together: the last one stretched, or not.
    const QVector<QVector<int>> cases{{40, 60, 30}, {200, 150, 180}, {10, 300, 5}};
    QStandardItemModel model(3, 4);
    QWidget top;
    auto *layout = new QHBoxLayout(&top);
    QTableView one, batched;
    for (QTableView *v : {&one, &batched}) {
        setup_table_view(v, &model, {"a", "b", "c", "d"});
        v->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        v->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(v);
    }
    top.resize(760, 200);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    // The three widths add up to 130, 530 and 315. Each view gets less than half of the 760-pixel
    // window, so the middle case leaves no spare room for the stretched fourth column. The cases
    // run on the same two views, so each starts from the widths of the one before.
    for (const QVector<int> &widths : cases) {
        for (int c = 0; c < widths.size(); ++c)
            one.horizontalHeader()->resizeSection(c, widths[c]);
        {
            // Lives for this block alone: its destructor ends the batch, which must happen before
            // widths and updates are checked.
            const ColumnSizingBatch batch(&batched);
            for (int c = 0; c < widths.size(); ++c)
                batched.horizontalHeader()->resizeSection(c, widths[c]);
        }
        QVERIFY(batched.horizontalHeader()->updatesEnabled());
        QCoreApplication::processEvents();
        for (int c = 0; c < 4; ++c)
            QCOMPARE(batched.columnWidth(c), one.columnWidth(c));
        // Equal widths do not prove equal painting; the images reveal a section left at its old
        // place.
        QCOMPARE(batched.horizontalHeader()->grab().toImage(), one.horizontalHeader()->grab().toImage());
    }
}

QTEST_MAIN(TstTableCells)
#include "tst_table_cells.moc"
