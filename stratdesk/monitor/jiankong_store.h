// The table jiankong_buysell of MyDataBase.db: ten text columns, no key. A row is known by its
// seven identity columns (交易时间, 证券代码, 数量, 买卖, 时间, 日期, 交易策略). Values are always
// bound, never pasted into a statement.
#pragma once
#include "jiankong_model.h"

// Creates the table when it is missing.
int ensure_jiankong_table();
// Whether a row with the same identity is stored; a failing query counts as none.
bool jiankong_row_stored(const JIANKONG_DATA &row);
// Inserts the row with 启用 "0" and an empty 最新; the DbResult.
int insert_jiankong_row(const JIANKONG_DATA &row);
// Deletes every stored row with the row's identity.
int delete_jiankong_row(const JIANKONG_DATA &row);
int clear_jiankong_rows();
