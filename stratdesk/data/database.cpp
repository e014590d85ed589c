/*
 * Keeps one SQLite connection for the program and runs SQL text with bound values on it.
 * g_nDatabaseOpen gates each statement: until open_database sets it, and after close_database
 * clears it, calls return DB_ERR_NOT_OPEN without touching the connection. The exec, delete, clear
 * and drop calls share exec_logged; the queries step forward once and put what they read into a
 * table widget, a model, a count or a list of names.
 */
#include "database.h"

#include "app_dir.h"

#include <QCheckBox>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableWidget>

QSqlDatabase g_database;
int32_t g_nDatabaseOpen = 0;

namespace {

const char k_connection[] = "mysqlite";

// Prepares, binds and executes; logs a failure as "<statement> , <error>".
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, bool forward_only = false)
{
    // Has to come before prepare to take effect. A forward-only query lets the driver drop rows
    // already passed, so the callers that set it move with nothing but next().
    query.setForwardOnly(forward_only);
    bool ok = query.prepare(sql);
    if (ok) {
        // Values fill the ? placeholders in list order, so their text is not parsed as SQL.
        for (const QVariant &v : values)
            query.addBindValue(v);
        ok = query.exec();
    }
    if (!ok)
        qDebug() << sql << "," << query.lastError();
    return ok;
}

int exec_logged(const QString &sql, const QVariantList &values, const char *success)
{
    if (!g_nDatabaseOpen)
        return DB_ERR_NOT_OPEN;
    QSqlQuery query(g_database);
    if (!run(query, sql, values))
        return DB_ERR_STATEMENT;
    if (success)
        qDebug() << success;
    return DB_OK;
}

int select_to_table(QTableWidget *table, const QString &sql, const QVariantList &values, bool first_as_box,
                    bool log_columns)
{
    if (!g_nDatabaseOpen)
        return DB_ERR_NOT_OPEN;
    QSqlQuery query(g_database);
    if (!run(query, sql, values, true))
        return DB_ERR_STATEMENT;
    const QSqlRecord record = query.record();
    const int columns = record.count();
    if (log_columns)
        for (int c = 0; c < columns; ++c)
            qDebug() << QStringLiteral("Column %1: %2").arg(c).arg(record.fieldName(c));
    for (int r = 0; query.next(); ++r) {
        // Rows go in from index 0, pushing existing ones down: with three rows present and two
        // results, the old first row ends at index 2. The column count stays as the caller set it.
        table->insertRow(r);
        for (int c = 0; c < columns; ++c) {
            if (c == 0 && first_as_box) {
                auto *box = new QCheckBox();
                // Any nonzero integer ticks the box; NULL or text that is no number converts to 0
                // and leaves it unticked.
                box->setCheckState(query.value(0).toInt() != 0 ? Qt::Checked : Qt::Unchecked);
                table->setCellWidget(r, 0, box);
            } else {
                table->setItem(r, c, new QTableWidgetItem(query.value(c).toString()));
            }
        }
    }
    return DB_OK;
}

}  // namespace

int open_database()
{
    if (QSqlDatabase::contains(QLatin1String(k_connection))) {
        // A reopen (tests, or a second open): drop the old connection first.
        g_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(k_connection));
    }
    g_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(k_connection));
    g_database.setDatabaseName(app_path(QStringLiteral("MyDataBase.db")));
    if (!g_database.open()) {
        qDebug() << "Error: Failed to connect database." << g_database.lastError();
        return DB_ERR_NOT_OPEN;
    }
    g_nDatabaseOpen = 1;
    qDebug() << "Succeed to connect database.";
    return DB_OK;
}

int close_database()
{
    if (!g_nDatabaseOpen)
        return DB_ERR_NOT_OPEN;
    // Closes the connection but leaves its name registered, so the next open_database goes through
    // the removal branch.
    g_database.close();
    // Statements after the close report "not open" instead of running on a closed connection.
    g_nDatabaseOpen = 0;
    qDebug() << "sqlite close---0";
    return DB_OK;
}

int create_table(const QString &sql)
{
    if (!g_nDatabaseOpen)
        return DB_ERR_NOT_OPEN;
    QSqlQuery query(g_database);
    if (!query.prepare(sql) || !query.exec()) {
        qDebug() << "Error: Fail to create table." << query.lastError();
        return DB_ERR_STATEMENT;
    }
    qDebug() << "Table created!";
    return DB_OK;
}

int init_database()
{
    const int result = open_database();
    // The caller gets the result of the open alone; a failure to create the table shows only in
    // the debug output.
    create_table(QStringLiteral("CREATE TABLE IF NOT EXISTS fenxing_guchi(证券代码 VARCHAR(32));"));
    return result;
}

int exec_sql(const QString &sql, const QVariantList &values) { return exec_logged(sql, values, nullptr); }

int exec_sql_quiet(const QString &sql, const QVariantList &values) { return exec_logged(sql, values, nullptr); }

int delete_one_sql(const QString &sql, const QVariantList &values)
{
    return exec_logged(sql, values, "delete_one_sql ok!");
}

int clear_sql(const QString &sql) { return exec_logged(sql, {}, "clear_sql ok!"); }

int drop_sql(const QString &sql) { return exec_logged(sql, {}, "drop_sql ok!"); }

int select_sql_to_table(QTableWidget *table, const QString &sql, const QVariantList &values)
{
    return select_to_table(table, sql, values, true, true);
}

int select_sql_to_table_text(QTableWidget *table, const QString &sql, const QVariantList &values)
{
    return select_to_table(table, sql, values, false, false);
}

int select_sql_to_model(QTableView *, QStandardItemModel *model, const QString &sql, const QVariantList &values)
{
    if (!g_nDatabaseOpen)
        return DB_ERR_NOT_OPEN;
    QSqlQuery query(g_database);
    if (!run(query, sql, values, true))
        return DB_ERR_STATEMENT;
    // setItem replaces column 0 from row 0 on and doesn't shorten the model: three results in a
    // model of five rows leave rows 3 and 4 as they were.
    for (int r = 0; query.next(); ++r)
        model->setItem(r, 0, new QStandardItem(query.value(0).toString()));
    return DB_OK;
}

int select_row_count(const QString &sql, const QVariantList &values)
{
    if (!g_nDatabaseOpen)
        return DB_ERR_NOT_OPEN;
    QSqlQuery query(g_database);
    if (!run(query, sql, values, true))
        return DB_ERR_STATEMENT;
    // Steps through the rows since Qt's SQLite driver can't report a result size. A SELECT
    // COUNT(*) query would give 1 here, for its one row, not the number it holds.
    int n = 0;
    while (query.next())
        ++n;
    return n;
}

int select_field_names(const QString &sql, QStringList &names, const QVariantList &values)
{
    if (!g_nDatabaseOpen)
        return DB_ERR_NOT_OPEN;
    QSqlQuery query(g_database);
    if (!run(query, sql, values, true))
        return DB_ERR_STATEMENT;
    const QSqlRecord record = query.record();
    // Appends to names without clearing it, so a list passed in twice holds both sets.
    for (int c = 0; c < record.count(); ++c)
        names << record.fieldName(c);
    return DB_OK;
}
