/*
 * Tests the stock pool dock from the outside: codes are put into its table model, its actions and
 * view signals are fired, and the resulting rows, database table and message boxes are compared.
 * Each test function, and each data row of one, runs between init and cleanup, which give it a
 * fresh directory, security list and database. Names shown beside codes come from the mapped list,
 * while saved codes go through g_database. Message boxes are answered by a hook, so no test waits
 * for a user.
 */
#include "dat_files.h"
#include "database.h"
#include "fixed_text.h"
#include "msgbox.h"
#include "stock_pool_dock.h"
#include "temp_app_dir.h"

#include <QAction>
#include <QDockWidget>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QProcess>
#include <QtTest>
#include <memory>

namespace {

QByteArray sid_list(const QList<QPair<QByteArray, QString>> &records)
{
    // The list has a fixed size of 7000 records, so callers may pass at most that many. Records
    // beyond the given ones stay zero-filled.
    QByteArray bytes(7000 * int(sizeof(SidInfo)), '\0');
    auto *list = reinterpret_cast<SidInfo *>(bytes.data());
    for (int i = 0; i < records.size(); ++i) {
        set_fixed_bytes(list[i].sid, records[i].first);
        set_fixed_gbk(list[i].name, sizeof list[i].name, to_gbk(records[i].second));
    }
    return bytes;
}

QStringList stored_pool()
{
    // A null value and an empty string both come out as an empty string here, so this helper can't
    // tell them apart. A query that fails gives an empty list.
    QStringList out;
    QSqlQuery q(g_database);
    q.exec(QStringLiteral("select * from fenxing_guchi"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

}  // namespace

class TstStockPool : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entryRow_data();
    void entryRow();
    void deleteAll_data();
    void deleteAll();
    void saveAndLoad();
    void failedSaveKeepsStoredPool();
    void closedDatabaseSavesNothing();
    void doubleClick_data();
    void doubleClick();

private:
    // Member order matters: the dock needs the window as its parent, and the pool needs both.
    // Destruction runs in reverse, so the pool goes before the window deletes the dock.
    struct Pool {
        QWidget window;
        QDockWidget *dock = new QDockWidget(&window);
        StockPoolDock pool{dock, &window};
    };
    QStringList rows(const Pool &p) const;
    // The model takes ownership of the new item and deletes the one it replaces.
    void type(Pool &p, int row, const QString &code) { p.pool.model()->setItem(row, 0, new QStandardItem(code)); }

    std::unique_ptr<TempAppDir> m_app;
    DatHandles m_sid{};
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
    QStringList m_boxes;
};

void TstStockPool::init()
{
    // The directory must exist first, because the list file and the database are both placed in
    // it.
    m_app = std::make_unique<TempAppDir>();
    m_app->write("dat/module_sid.dat", sid_list({{"10600000", QStringLiteral("浦发银行")},
                                                 {"20000001", QStringLiteral("平安银行")},
                                                 {"10000001", QStringLiteral("上证指数")}}));
    QCOMPARE(map_dat_file(&g_pModuleSid, "module_sid.dat", dat_file_size("module_sid.dat"), &m_sid), 0);
    QCOMPARE(init_database(), 0);
    m_boxes.clear();
    // The hook reads m_answer when a box is raised, so a test can still change the answer after
    // init.
    set_msgbox_hook([this](QMessageBox::Icon, const QString &title, const QString &text, QMessageBox::StandardButtons) {
        m_boxes << title + "|" + text;
        return m_answer;
    });
}

void TstStockPool::cleanup()
{
    set_msgbox_hook({});
    // The database and the mapping are released before the directory that holds their files is
    // removed. After closedDatabaseSavesNothing this is a second close.
    close_database();
    unmap_data_file(&m_sid);
    m_app.reset();
}

QStringList TstStockPool::rows(const Pool &p) const
{
    QStringList out;
    for (int r = 0; r < p.pool.model()->rowCount(); ++r) {
        const QStandardItem *code = p.pool.model()->item(r, 0);
        const QStandardItem *name = p.pool.model()->item(r, 1);
        // A cell without an item shows as empty.
        out << (code ? code->text() : QString()) + "|" + (name ? name->text() : QString());
    }
    return out;
}

void TstStockPool::entryRow_data()
{
    QTest::addColumn<QStringList>("typed");  // "row:code" in order
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("fresh pool") << QStringList{} << QStringList{"|"};
    QTest::newRow("known code") << QStringList{"0:600000"} << QStringList{"600000|浦发银行", "|"};
    // 999999 finds the record stored as 10000001, whereas typing 000001 finds 20000001, 平安银行.
    QTest::newRow("index code") << QStringList{"0:999999"} << QStringList{"999999|上证指数", "|"};
    QTest::newRow("five characters") << QStringList{"0:60000"} << QStringList{"60000|", "|"};
    QTest::newRow("six digits not listed") << QStringList{"0:600001"} << QStringList{"600001|", "|"};
    // Emptying row 0 clears its name but keeps the row, so three rows remain.
    QTest::newRow("middle row emptied")
        << QStringList{"0:600000", "1:000001", "0:"} << QStringList{"|", "000001|平安银行", "|"};
}

void TstStockPool::entryRow()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, rows);
    Pool p;
    // "1:000001" becomes row 1 and code 000001; "0:" gives an empty code, which clears the cell.
    for (const QString &t : typed)
        type(p, t.section(':', 0, 0).toInt(), t.section(':', 1));
    QCOMPARE(this->rows(p), rows);

    // "删除" on the entry row: a new entry row comes at once.
    const int last = p.pool.model()->rowCount() - 1;
    // The last row is the empty entry row, for example row 1 after one code was typed. Comparing
    // with the same rows afterwards shows that the pool neither shrinks nor gains a second entry
    // row.
    p.pool.view()->setCurrentIndex(p.pool.model()->index(last, 0));
    p.pool.delete_action()->trigger();
    QCOMPARE(this->rows(p), rows);
}

void TstStockPool::deleteAll_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("no") << int(QMessageBox::No) << QStringList{"600000|浦发银行", "|"};
    QTest::newRow("yes") << int(QMessageBox::Yes) << QStringList{"|"};
}

void TstStockPool::deleteAll()
{
    QFETCH(int, answer);
    QFETCH(QStringList, rows);
    Pool p;
    type(p, 0, "600000");
    // Must be set before the trigger, since the box is answered while the action runs.
    m_answer = QMessageBox::StandardButton(answer);
    p.pool.delete_all_action()->trigger();
    QCOMPARE(m_boxes, QStringList{"提示|确认 删除全部"});
    QCOMPARE(this->rows(p), rows);
}

void TstStockPool::saveAndLoad()
{
    // Quotes and a semicolon would break an SQL statement built by pasting the code into it.
    const QString quoted = QStringLiteral("6'0\"0;");
    {
        Pool p;
        type(p, 0, "600000");
        type(p, 1, quoted);
        QCOMPARE(p.pool.save_stock_pool(), 0);
    }
    QCOMPARE(stored_pool(), (QStringList{"600000", quoted, ""}));
    // As any SQLite reader sees it: every row holds text, the entry row an empty one, no NULL.
    QProcess shell;
    // A separate process sees only committed data. quote() prints NULL as a bare word and empty
    // text as '', which keeps the two apart.
    shell.start("sqlite3", {m_app->file("MyDataBase.db"), "select quote(证券代码) from fenxing_guchi"});
    QVERIFY2(shell.waitForFinished(30000), "the sqlite3 shell is needed (scripts/deps.sh)");
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"'600000'", "'6''0\"0;'", "''"}));
    Pool again;
    QCOMPARE(again.pool.load(), 0);
    QCOMPARE(rows(again), (QStringList{"600000|浦发银行", quoted + "|", "|"}));
}

void TstStockPool::failedSaveKeepsStoredPool()
{
    {
        Pool p;
        type(p, 0, "600000");
        type(p, 1, "000001");
        QCOMPARE(p.pool.save_stock_pool(), 0);
    }
    // The second insert of the next save fails.
    QSqlQuery q(g_database);
    // ABORT undoes only the failing insert, not the earlier statements of a transaction. The old
    // rows therefore survive only if the save itself rolls back its delete and the insert of
    // 300750.
    QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON fenxing_guchi "
                                  "WHEN NEW.证券代码 = 'BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    Pool p;
    // Loading fills rows 0 and 1 with the stored codes, which the next two lines overwrite.
    p.pool.load();
    type(p, 0, "300750");
    type(p, 1, "BAD");
    QCOMPARE(p.pool.save_stock_pool(), -2);
    QCOMPARE(stored_pool(), (QStringList{"600000", "000001", ""}));
    // The database is usable again afterwards.
    type(p, 1, "600000");
    QCOMPARE(p.pool.save_stock_pool(), 0);
    QCOMPARE(stored_pool(), (QStringList{"300750", "600000", ""}));
}

void TstStockPool::closedDatabaseSavesNothing()
{
    close_database();
    Pool p;
    type(p, 0, "600000");
    QCOMPARE(p.pool.save_stock_pool(), -1);
    QCOMPARE(p.pool.load(), -1);
    // The name is still found because it comes from the mapped list, and the failed load leaves
    // the typed rows in place.
    QCOMPARE(rows(p), (QStringList{"600000|浦发银行", "|"}));
}

void TstStockPool::doubleClick_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("name of a listed code") << "000001" << 1 << QStringList{"000001"};
    // Together with the five-character case, this shows that the length of the code decides, not
    // its presence in the list.
    QTest::newRow("name of an unlisted 6-character code") << "123456" << 1 << QStringList{"123456"};
    QTest::newRow("code cell edits instead") << "000001" << 0 << QStringList{};
    QTest::newRow("five characters") << "00001" << 1 << QStringList{};
}

void TstStockPool::doubleClick()
{
    QFETCH(QString, code);
    QFETCH(int, column);
    QFETCH(QStringList, chosen);
    Pool p;
    type(p, 0, code);
    QSignalSpy spy(&p.pool, &StockPoolDock::codeChosen);
    // Emitting the view's signal directly reaches the dock's handler without mouse events, so no
    // cell editor opens.
    p.pool.view()->doubleClicked(p.pool.model()->index(0, column));
    QStringList got;
    for (const QList<QVariant> &args : spy)
        got << args.at(0).toString();
    QCOMPARE(got, chosen);
}

QTEST_MAIN(TstStockPool)
#include "tst_stock_pool.moc"
