// The one SQLite connection of the program (MyDataBase.db in the program folder) and its thin
// statement layer. GUI thread only. Values never go into statement text: a statement holds one
// placeholder per value and the values are bound in order.
#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

class QStandardItemModel;
class QTableView;
class QTableWidget;

extern QSqlDatabase g_database;
extern int32_t g_nDatabaseOpen;

enum DbResult : int {
    DB_OK = 0,
    DB_ERR_NOT_OPEN = -1,
    DB_ERR_STATEMENT = -2,  // prepare, bind or execute failed
};

int open_database();
int close_database();
int create_table(const QString &sql);
// Opens the database and creates fenxing_guchi when missing. The result of open_database.
int init_database();

int exec_sql(const QString &sql, const QVariantList &values = {});
// As exec_sql without a log line for success (there is none either way); kept as its own name
// for the callers that go on after a failure.
int exec_sql_quiet(const QString &sql, const QVariantList &values = {});
int delete_one_sql(const QString &sql, const QVariantList &values);
int clear_sql(const QString &sql);
int drop_sql(const QString &sql);

// Reads a result into a table widget: column 0 as a check box (value != 0), the others as text.
int select_sql_to_table(QTableWidget *table, const QString &sql, const QVariantList &values = {});
// The same with every column as text.
int select_sql_to_table_text(QTableWidget *table, const QString &sql, const QVariantList &values = {});
// Puts the first value of each row into column 0 of the model, row by row from row 0.
int select_sql_to_model(QTableView *view, QStandardItemModel *model, const QString &sql,
                        const QVariantList &values = {});
// The number of rows a query returns (0 or more), or a DbResult.
int select_row_count(const QString &sql, const QVariantList &values = {});
// Appends the result's field names to names.
int select_field_names(const QString &sql, QStringList &names, const QVariantList &values = {});
