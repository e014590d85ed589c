// The columns of a list table sized from one cell per shape of text come out as wide as when
// every cell is measured, whatever the figures hold.
#include "list_column_fit.h"
#include "list_table_model.h"
#include "shaped_text_delegate.h"
#include "table_cells.h"

#include <QHeaderView>
#include <QTableView>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Column 0 a code, 1 a name, 2 an int, 3 a float of two decimals, 4 any float, 5 a text shown
// for a number, 6 stretched.
ListRows sample_rows(int kind, int count)
{
    ListRows rows(7);
    const QString names[] = {QStringLiteral("平安银行"), QStringLiteral("*ST万科"), QStringLiteral("招商"),
                             QStringLiteral("ABCDEF"), QString()};
    for (int i = 0; i < count; ++i) {
        const int v = i * 7919 + kind * 104729;
        rows.addRow();
        rows.setText(0, QString::number(600000 + v % 400000));
        rows.setText(1, names[(v / 7) % 5]);
        switch (kind) {
        case 0:  // small figures of both signs
            rows.setInt(2, v % 2001 - 1000);
            rows.setFloat(3, round_cell(float(v % 20001 - 10000) / 100.0f, 2));
            rows.setFloat(4, float(v % 997) / 7.0f);
            break;
        case 1:  // wide ranges, zeros and the widest at the end
            rows.setInt(2, i == count - 1 ? -2147483647 - 1 : (v % 3 == 0 ? 0 : v));
            rows.setFloat(3, round_cell(i == count - 1 ? 9999.99f : float(v % 3) - 1.0f, 2));
            rows.setFloat(4, i % 5 == 0 ? -0.0f : float(v) * 1000.0f);
            break;
        case 2:  // beyond the two-decimal figures: large, tiny, not finite
            rows.setInt(2, v % 10);
            rows.setFloat(3, round_cell(float(v % 5000000) / 3.0f, 2));
            rows.setFloat(4, i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                        : (i % 3 == 1 ? std::numeric_limits<float>::infinity() : 1.0e-7f * float(i)));
            break;
        }
        rows.setFloatShown(5, float(v % 100), i % 4 ? QStringLiteral("%1%").arg(v % 100) : QStringLiteral("-"));
        rows.setText(6, QStringLiteral("x"));
    }
    return rows;
}

QList<int> widths(QTableView &view)
{
    QList<int> w;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        w << view.horizontalHeader()->sectionSize(c);
    return w;
}

}  // namespace

class TstListColumnFit : public QObject {
    Q_OBJECT
private slots:
    void sameWidthsAsEveryCellMeasured_data();
    void sameWidthsAsEveryCellMeasured();
};

void TstListColumnFit::sameWidthsAsEveryCellMeasured_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fastCells");
    QTest::newRow("no rows") << 0 << 0 << false;
    QTest::newRow("one row") << 0 << 1 << false;
    QTest::newRow("small figures") << 0 << 600 << false;
    QTest::newRow("small figures, fast cells") << 0 << 600 << true;
    QTest::newRow("wide ranges") << 1 << 300 << false;
    QTest::newRow("beyond two decimals") << 2 << 300 << true;
}

void TstListColumnFit::sameWidthsAsEveryCellMeasured()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(bool, fastCells);
    const QStringList headers{"SID", "Sname", "int", "价格", "float", "shown", "last"};
    QTableView every, shaped;
    ListTableModel everyModel(headers), shapedModel(headers);
    ShapedTextDelegate delegate;
    for (QTableView *view : {&every, &shaped}) {
        if (fastCells)
            view->setItemDelegate(&delegate);
        style_table_view(view);
        view->resize(900, 400);
        view->show();
    }
    every.setModel(&everyModel);
    shaped.setModel(&shapedModel);
    everyModel.setRows(sample_rows(kind, count));
    shapedModel.setRows(sample_rows(kind, count));
    fit_table_columns(&every, &everyModel);
    fit_list_columns(&shaped, &shapedModel);
    QCOMPARE(widths(shaped), widths(every));
    // And when the table is refilled with other figures.
    everyModel.setRows(sample_rows((kind + 1) % 3, count / 2));
    shapedModel.setRows(sample_rows((kind + 1) % 3, count / 2));
    fit_table_columns(&every, &everyModel);
    fit_list_columns(&shaped, &shapedModel);
    QCOMPARE(widths(shaped), widths(every));
}

QTEST_MAIN(TstListColumnFit)
#include "tst_list_column_fit.moc"
