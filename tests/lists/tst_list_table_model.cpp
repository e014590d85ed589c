// The list model's rows made on demand against the same rows handed over built: every cell, the
// order of every sort (by value, by text, with empty cells and ties), sorts over rows partly
// built already, refills of either kind over the other, and the rows a refill keeps by key.
#include "list_table_model.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int kColumns = 6;
constexpr int kRows = 40;

// Row r of a table with ties, empty cells, shown texts, colours and one text column; the cells
// a capture does not keep are skipped as the families skip them.
void write_row(ListRows &rows, int r)
{
    rows.setText(0, QStringLiteral("%1").arg(600000 + (r * 7919) % kRows, 6, 10, QLatin1Char('0')));
    if (rows.keeps(1))
        rows.setText(1, r % 5 == 0 ? QStringLiteral("乙%1").arg(r % 3) : QStringLiteral("甲%1").arg(r % 4));
    rows.setFloat(2, float((r * 37) % 11) * 0.25f - 1.0f);
    if (r % 6 != 0)
        rows.setInt(3, (r * 13) % 7);  // some cells stay empty
    rows.setIntShown(4, (r * 5) % 9, r % 2 ? QStringLiteral(" ") : QStringLiteral("-"));
    if (rows.keeps(4))
        rows.setBackground(4, QColor(r % 3 ? 255 : 0, 0, 0));
    if (r % 9 == 0)
        rows.setText(5, QStringLiteral("x"));  // a text among numbers: the column sorts as text
    else
        rows.setFloat(5, float(r % 4));
}

ListRows built_rows()
{
    ListRows rows(kColumns);
    for (int r = 0; r < kRows; ++r) {
        rows.addRow();
        write_row(rows, r);
    }
    return rows;
}

void compare_models(const ListTableModel &a, const ListTableModel &b)
{
    QCOMPARE(a.rowCount(), b.rowCount());
    for (int r = 0; r < a.rowCount(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const ListCell *x = a.cell(r, c);
            const ListCell *y = b.cell(r, c);
            QVERIFY(x && y);
            QCOMPARE(x->value, y->value);
            QCOMPARE(x->shown, y->shown);
            QCOMPARE(x->hasBackground, y->hasBackground);
            QCOMPARE(x->background, y->background);
            QCOMPARE(a.text(r, c), b.text(r, c));
        }
    }
}

QStringList headers()
{
    QStringList h;
    for (int c = 0; c < kColumns; ++c)
        h << QString::number(c);
    return h;
}

}  // namespace

class TstListTableModel : public QObject {
    Q_OBJECT
private slots:
    void builtOnDemandEqualsBuilt_data();
    void builtOnDemandEqualsBuilt();
    void refillsReplaceEitherKind();
    void longTableSortsAsOneStableSort();
    void refillFollowsKeys_data();
    void refillFollowsKeys();
};

void TstListTableModel::builtOnDemandEqualsBuilt_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("readFirst");  // rows read (so built) before the sort
    for (int column = 0; column < kColumns; ++column) {
        for (int order : {int(Qt::AscendingOrder), int(Qt::DescendingOrder)}) {
            for (int readFirst : {0, 7, kRows}) {
                QTest::addRow("column %d order %d read %d", column, order, readFirst) << column << order << readFirst;
            }
        }
    }
}

void TstListTableModel::builtOnDemandEqualsBuilt()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(int, readFirst);
    ListTableModel built(headers());
    built.setRows(built_rows());
    ListTableModel lazy(headers());
    int wholeRows = 0;
    lazy.setBuiltRows(kRows, [&wholeRows](ListRows &rows, int r) {
        wholeRows += rows.keeps(0) && rows.keeps(1);
        write_row(rows, r);
    });
    QCOMPARE(wholeRows, 0);  // nothing is made before it is read
    // The texts of a column, as a search reads them, without making the rows.
    for (int r = 0; r < kRows; ++r)
        QCOMPARE(lazy.text(r, column), built.text(r, column));
    QCOMPARE(wholeRows, 0);
    for (int r = 0; r < readFirst; r += 3)
        QVERIFY(lazy.cell(r, 2));
    // A second sort starts from the order of the first, as a user's clicks do.
    for (int pass = 0; pass < 2; ++pass) {
        const int c = pass == 0 ? column : (column + 2) % kColumns;
        built.sort(c, Qt::SortOrder(order));
        lazy.sort(c, Qt::SortOrder(order));
    }
    compare_models(built, lazy);
}

void TstListTableModel::refillsReplaceEitherKind()
{
    ListTableModel built(headers());
    ListTableModel lazy(headers());
    lazy.setRows(built_rows());
    lazy.sort(2, Qt::DescendingOrder);
    // A refill with fewer rows removes the surplus from the end and updates the rest in place.
    QSignalSpy removed(&lazy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&lazy, &QAbstractItemModel::dataChanged);
    lazy.setBuiltRows(kRows / 2, [](ListRows &rows, int r) { write_row(rows, r); });
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), kRows / 2);
    QCOMPARE(changed.count(), 1);
    ListRows half(kColumns);
    for (int r = 0; r < kRows / 2; ++r) {
        half.addRow();
        write_row(half, r);
    }
    built.setRows(std::move(half));
    compare_models(built, lazy);  // in the builder's order again

    // A built fill over rows made on demand, and an emptied model.
    QSignalSpy inserted(&lazy, &QAbstractItemModel::rowsInserted);
    lazy.setRows(built_rows());
    QCOMPARE(inserted.count(), 1);
    built.setRows(built_rows());
    compare_models(built, lazy);
    lazy.clearRows();
    QCOMPARE(lazy.rowCount(), 0);
    QVERIFY(!lazy.cell(0, 0));
}


// A table long enough to be taken out and sorted in parts gives the order of one stable sort
// of the whole: rows of equal keys keep their order, empty cells come first, and a text among
// numbers sorts the column as text.
void TstListTableModel::longTableSortsAsOneStableSort()
{
    constexpr int kLong = 9001;
    auto write = [](ListRows &rows, int r) {
        rows.setInt(0, r);  // the row's identity
        rows.setFloat(1, float((r * 37) % 11) * 0.5f);
        if (r % 7 != 0)
            rows.setInt(2, (r * 13) % 5);
        rows.setText(3, QStringLiteral("名%1").arg((r * 101) % 97));
        if (r == 4321)
            rows.setText(4, QStringLiteral("x"));
        else
            rows.setFloat(4, float(r % 3));
    };
    ListRows all(5);
    for (int r = 0; r < kLong; ++r) {
        all.addRow();
        write(all, r);
    }
    for (int column = 1; column < 5; ++column) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            ListTableModel lazy(QStringList{"0", "1", "2", "3", "4"});
            lazy.setBuiltRows(kLong, write);
            QVERIFY(lazy.cell(17, 2));  // a row built before the sort
            lazy.sort(column, order);

            std::vector<QVariant> values(kLong);
            for (int r = 0; r < kLong; ++r)
                values[size_t(r)] = all.cells()[size_t(r) * 5 + size_t(column)].value;
            const bool numbers = std::all_of(values.begin(), values.end(), [](const QVariant &v) {
                return !v.isValid() || v.userType() == QMetaType::Int || v.userType() == QMetaType::Float;
            });
            auto less = [&](int a, int b) {
                const QVariant &x = values[size_t(a)], &y = values[size_t(b)];
                if (!numbers)
                    return x.toString() < y.toString();
                if (!x.isValid() || !y.isValid())
                    return !x.isValid() && y.isValid();
                return x.toDouble() < y.toDouble();
            };
            std::vector<int> expected(kLong);
            std::iota(expected.begin(), expected.end(), 0);
            std::stable_sort(expected.begin(), expected.end(),
                             [&](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); });
            for (int r = 0; r < kLong; ++r)
                QCOMPARE(lazy.cell(r, 0)->value.toInt(), expected[size_t(r)]);
        }
    }
}

// A refill of a keyed model keeps the rows that views stand on (current and selected) on their
// securities' keys, wherever the new rows put them, also when two securities show one code, and
// drops them when the key is gone; unkeyed, they keep their row numbers. A key is shown as the
// text after its last character but one ("2A" as "A").
void TstListTableModel::refillFollowsKeys_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<int>("row");       // the current and selected row before
    QTest::addColumn<int>("expected");  // after; -1: none
    const QStringList abcde{"A", "B", "C", "D", "E"};
    QTest::newRow("same rows") << abcde << abcde << true << 2 << 2;
    QTest::newRow("reordered") << abcde << QStringList{"E", "D", "C", "B", "A"} << true << 3 << 1;
    QTest::newRow("first row") << abcde << QStringList{"X", "B", "A", "C", "D"} << true << 0 << 2;
    QTest::newRow("more rows") << abcde << QStringList{"X", "Y", "B", "C", "D", "E", "A"} << true << 0 << 6;
    QTest::newRow("fewer rows") << abcde << QStringList{"E", "A"} << true << 4 << 0;
    QTest::newRow("gone") << abcde << QStringList{"A", "B", "D", "E"} << true << 2 << -1;
    QTest::newRow("emptied") << abcde << QStringList{} << true << 1 << -1;
    QTest::newRow("one code, two securities") << QStringList{"1A", "2A", "B"} << QStringList{"2A", "B", "1A"} << true
                                              << 0 << 2;
    QTest::newRow("not keyed") << abcde << QStringList{"E", "D", "C", "B", "A"} << false << 3 << 3;
}

void TstListTableModel::refillFollowsKeys()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(bool, keyed);
    QFETCH(int, row);
    QFETCH(int, expected);
    // Built rows, rows made on demand, and those sorted from the reverse order before the refill.
    for (int pass = 0; pass < 3; ++pass) {
        const bool lazy = pass > 0;
        ListTableModel model(headers());
        model.setKeyed(keyed);
        QItemSelectionModel selection(&model);
        auto fill = [&model, lazy](const QStringList &keys) {
            auto write = [keys](ListRows &rows, int r) {
                rows.setKey(keys.at(r));
                rows.setText(0, keys.at(r).right(1));
                rows.setInt(2, r);
            };
            if (lazy) {
                model.setBuiltRows(keys.size(), write);
                return;
            }
            ListRows rows(kColumns);
            for (int r = 0; r < keys.size(); ++r) {
                rows.addRow();
                write(rows, r);
            }
            model.setRows(std::move(rows));
        };
        if (pass == 2) {
            QStringList reversed = before;
            std::reverse(reversed.begin(), reversed.end());
            fill(reversed);
            model.sort(2, Qt::DescendingOrder);  // the rows of before, in its order
        } else {
            fill(before);
        }
        QCOMPARE(model.key(row), keyed ? before.at(row) : QString());
        QCOMPARE(model.rowOfKey(before.at(row)), keyed ? row : -1);
        selection.setCurrentIndex(model.index(row, 0), QItemSelectionModel::SelectCurrent | QItemSelectionModel::Rows);
        fill(after);
        QCOMPARE(selection.currentIndex().row(), expected);
        const QModelIndexList selected = selection.selectedRows();
        if (expected < 0) {
            QVERIFY(selected.isEmpty());
            continue;
        }
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).row(), expected);
        QCOMPARE(selection.currentIndex().column(), 0);
    }
}

QTEST_GUILESS_MAIN(TstListTableModel)
#include "tst_list_table_model.moc"
