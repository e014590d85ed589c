// The SQLite layer: opening in the program folder, bound values, failures reported.
#include "database.h"
#include "temp_app_dir.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

class TstDatabase : public QObject {
    Q_OBJECT

private slots:
    // The open database is one global state. Closing it here, also after a failed check, keeps the
    // next test from working in a deleted folder; with nothing open the call just returns -1,
    // which is ignored.
    void cleanup() { close_database(); }

    void everyCallNeedsAnOpenDatabase()
    {
        QTableWidget table;
        QStandardItemModel model;
        QStringList names;
        // Nothing is opened in this test, so each call has to notice that by itself and return -1
        // without touching its output.
        QCOMPARE(g_nDatabaseOpen, 0);
        QCOMPARE(close_database(), -1);
        QCOMPARE(create_table("CREATE TABLE t(a)"), -1);
        QCOMPARE(exec_sql("select 1"), -1);
        QCOMPARE(exec_sql_quiet("select 1"), -1);
        QCOMPARE(delete_one_sql("delete from t where a = ?", {1}), -1);
        QCOMPARE(clear_sql("delete from t"), -1);
        QCOMPARE(drop_sql("drop table t"), -1);
        QCOMPARE(select_sql_to_table(&table, "select 1"), -1);
        QCOMPARE(select_sql_to_table_text(&table, "select 1"), -1);
        QCOMPARE(select_sql_to_model(nullptr, &model, "select 1"), -1);
        QCOMPARE(select_field_names("select 1", names), -1);
    }

    void initCreatesFileAndStockPoolTable()
    {
        TempAppDir app;
        // Opening also creates the file and the stock pool table, so the statements below need no
        // setup of their own.
        QCOMPARE(init_database(), 0);
        QVERIFY(QFileInfo(app.file("MyDataBase.db")).isFile());
        QStringList names;
        // The table is still empty, so the column names must come from the statement itself and
        // not from a row.
        QCOMPARE(select_field_names("select * from fenxing_guchi", names), 0);
        QCOMPARE(names, QStringList{QStringLiteral("证券代码")});
        // Creating it again is harmless.
        QCOMPARE(create_table(QStringLiteral("CREATE TABLE IF NOT EXISTS fenxing_guchi(证券代码 VARCHAR(32));")), 0);
    }

    // Texts that would end a string literal or start a second statement if they were pasted into
    // the SQL, plus Chinese and empty text.
    void valuesAreStoredVerbatim_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << "60'0000";
        QTest::newRow("double quote") << "\"600000\"";
        QTest::newRow("semicolon") << "600000; delete from fenxing_guchi";
        QTest::newRow("injection") << "x'); DROP TABLE fenxing_guchi; --";
        QTest::newRow("chinese") << "浦发'银行";
        QTest::newRow("empty") << "";
    }

    void valuesAreStoredVerbatim()
    {
        QFETCH(QString, value);
        TempAppDir app;
        init_database();
        // The value goes through the placeholder, so its quotes and semicolons are data and the
        // statement stays the same for each row.
        QCOMPARE(exec_sql("insert into fenxing_guchi values (?)", {value}), 0);
        // A second row that the delete below must leave alone.
        QCOMPARE(exec_sql_quiet("insert into fenxing_guchi values (?)", {QStringLiteral("000001")}), 0);
        QStandardItemModel model;
        QCOMPARE(select_sql_to_model(nullptr, &model, "select  * from fenxing_guchi"), 0);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.item(0, 0)->text(), value);
        // The bound value has to match the stored text exactly. Had the "injection" text been run
        // as SQL, the table would be gone and this would fail.
        QCOMPARE(delete_one_sql("delete from fenxing_guchi where 证券代码 = ?", {value}), 0);
        // Emptied first, so that the count below is that of the second select alone.
        model.clear();
        select_sql_to_model(nullptr, &model, "select  * from fenxing_guchi");
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.item(0, 0)->text(), QStringLiteral("000001"));
    }

    void failedStatementsAreReported()
    {
        TempAppDir app;
        init_database();
        // Columns but no rows; the failed selects must leave it without any, which is checked at
        // the end.
        QTableWidget table(0, 2);
        QStandardItemModel model;
        QStringList names;
        // jiankong_buysell does not exist in a fresh database.
        QCOMPARE(exec_sql("insert into jiankong_buysell values (?)", {1}), int(DB_ERR_STATEMENT));
        QCOMPARE(exec_sql_quiet("insert into jiankong_buysell values (?)", {1}), int(DB_ERR_STATEMENT));
        QCOMPARE(delete_one_sql("delete from jiankong_buysell where a = ?", {1}), int(DB_ERR_STATEMENT));
        QCOMPARE(clear_sql("delete from jiankong_buysell"), int(DB_ERR_STATEMENT));
        QCOMPARE(drop_sql("drop table jiankong_buysell"), int(DB_ERR_STATEMENT));
        // A syntax error gives the same code as a missing table.
        QCOMPARE(create_table("CREATE TABLE (broken"), int(DB_ERR_STATEMENT));
        QCOMPARE(select_sql_to_table(&table, "select * from jiankong_buysell"), int(DB_ERR_STATEMENT));
        QCOMPARE(select_sql_to_table_text(&table, "select * from jiankong_buysell"), int(DB_ERR_STATEMENT));
        QCOMPARE(select_sql_to_model(nullptr, &model, "select * from jiankong_buysell"), int(DB_ERR_STATEMENT));
        QCOMPARE(select_field_names("select * from jiankong_buysell", names), int(DB_ERR_STATEMENT));
        // Too few values for the placeholders is a failure too, not a half-bound statement.
        QCOMPARE(exec_sql("insert into fenxing_guchi values (?)", {}), int(DB_ERR_STATEMENT));
        QCOMPARE(table.rowCount(), 0);
        QVERIFY(names.isEmpty());
    }

    void selectFillsTableWithCheckBoxes()
    {
        TempAppDir app;
        init_database();
        // The first column is an integer flag, which the two select functions show in different
        // ways: as a check box and as text.
        QCOMPARE(exec_sql("create table t(flag INTEGER, code TEXT, note TEXT)"), 0);
        QCOMPARE(exec_sql("insert into t values (?, ?, ?)", {1, "600000", "a;b"}), 0);
        QCOMPARE(exec_sql("insert into t values (?, ?, ?)", {0, "000001", "c'd"}), 0);

        QTableWidget table(0, 3);
        // Descending by code puts "600000" with flag 1 in row 0 and "000001" with flag 0 in row 1,
        // whatever the order of insertion.
        QCOMPARE(select_sql_to_table(&table, "select * from t order by code desc"), 0);
        QCOMPARE(table.rowCount(), 2);
        // The flag sits in the cell as a widget, so it is read with cellWidget, not item; the cast
        // gives null if the widget is no check box.
        auto *box0 = qobject_cast<QCheckBox *>(table.cellWidget(0, 0));
        auto *box1 = qobject_cast<QCheckBox *>(table.cellWidget(1, 0));
        QVERIFY(box0 && box1);
        QCOMPARE(box0->checkState(), Qt::Checked);
        QCOMPARE(box1->checkState(), Qt::Unchecked);
        QCOMPARE(table.item(0, 1)->text(), QStringLiteral("600000"));
        QCOMPARE(table.item(1, 2)->text(), QStringLiteral("c'd"));

        QTableWidget text(0, 3);
        // The text variant, here with a bound value for the condition, puts the flag into an
        // ordinary item: "0" instead of an unchecked box.
        QCOMPARE(select_sql_to_table_text(&text, "select * from t where code = ?", {"000001"}), 0);
        QCOMPARE(text.rowCount(), 1);
        QCOMPARE(text.item(0, 0)->text(), QStringLiteral("0"));

        // An empty result inserts no row.
        QTableWidget empty(0, 3);
        QCOMPARE(select_sql_to_table(&empty, "select * from t where code = ?", {"none"}), 0);
        QCOMPARE(empty.rowCount(), 0);
    }

    void closedDatabaseRefusesStatements()
    {
        TempAppDir app;
        init_database();
        // 0 because a database was open; with none open the same call returns -1.
        QCOMPARE(close_database(), 0);
        QCOMPARE(exec_sql("select 1"), int(DB_ERR_NOT_OPEN));
    }
};

// QTEST_MAIN creates a full application object, which the table widgets and check boxes above
// need.
QTEST_MAIN(TstDatabase)
#include "tst_database.moc"
