/*
 * Builds the SQL for the stored rows and passes it with the bound values to the database helpers.
 * Looking up and deleting share one where clause and one value list, so both match a row by the
 * same columns.
 */
#include "jiankong_store.h"

#include "database.h"

#include <QDebug>

namespace {

// The placeholders are filled by position from identity(): a column added or moved here must
// change there too.
const char kIdentity[] = " where 交易时间=? and 证券代码=? and 数量=? and 买卖=? and 时间=? and 日期=? and 交易策略=?";

QVariantList identity(const JIANKONG_DATA &r)
{
    return {r.jiaoyi_shijian, r.code, r.count, r.side, r.time, r.date, r.strategy};
}

}  // namespace

int ensure_jiankong_table()
{
    // An existing table is left as it is, so a changed column list takes effect only where the
    // table is created anew.
    return create_table(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS jiankong_buysell(启用 TEXT, 交易时间 TEXT, 证券代码 TEXT, 证券名称 TEXT, "
        "数量 TEXT, 买卖 TEXT, 时间 TEXT, 日期 TEXT, 最新 TEXT, 交易策略 TEXT)"));
}

bool jiankong_row_stored(const JIANKONG_DATA &row)
{
    const int n = select_row_count(QStringLiteral("select 证券代码 from jiankong_buysell") + QString::fromUtf8(kIdentity),
                                   identity(row));
    if (n < 0)
        qDebug() << "jiankong_row_stored: duplicate query failed" << n;
    return n > 0;
}

int insert_jiankong_row(const JIANKONG_DATA &row)
{
    // No column names are given, so the ten values must follow the order of the create statement.
    return exec_sql(QStringLiteral("insert into jiankong_buysell values(?,?,?,?,?,?,?,?,?,?)"),
                    {QStringLiteral("0"), row.jiaoyi_shijian, row.code, row.name, row.count, row.side, row.time,
                     row.date, QString(), row.strategy});
}

int delete_jiankong_row(const JIANKONG_DATA &row)
{
    return delete_one_sql(QStringLiteral("delete from jiankong_buysell") + QString::fromUtf8(kIdentity), identity(row));
}

int clear_jiankong_rows() { return clear_sql(QStringLiteral("delete from jiankong_buysell")); }
