// The rows of the screening tables, built from a copy of each list apart from any widget, and
// the colour rules of the screening page. Every list ends at its first empty code (the code
// read within its 32 bytes) or at its count.
#pragma once
#include "gongzhen_rows.h"
#include "list_table_model.h"
#include "records/sousuo.h"
#include "records/youxianggonghao.h"
#include "zhuanjiao_filter.h"

#include <QColor>
#include <QStringList>
#include <vector>

// Header labels of the table of a list (SearchList); the turning-point tables: "SID", "当日涨幅".
QStringList search_headers(int32_t selector);

// (value 1, flag 1) red; value -1 with flag 1 or -1 green; anything else transparent.
QColor value_flag_color(int value, int flag);
// Direction 1 (buy) red, anything else transparent.
QColor buy_color(int direction);
// Above 0 red, else transparent.
QColor positive_color(float value);
// Below -10 purple (160, 32, 240), below 0 blue, else transparent.
QColor t0_color(float t0);

ListRows junzhifanhong_rows(const JUNZHIFANHONG_DATA *list, int count, const SidNameFn &name);
// The big-order list holds 6-digit codes: the name is looked up by their market key.
ListRows dadan_rows(const DADAN_DATA *list, int count, const SidNameFn &name);
// Records whose shown flag is 0 take no row.
ListRows zhuanxiangjiao_rows(const ZHUANXIANGJIAO_DATA *list, int count, const SidNameFn &name);
ListRows fanhongliang_rows(const FANHONGLIANG_DATA *list, int count, const SidNameFn &name);
ListRows gonghao_rows(const YOUXIANGGONGHAO_DATA *list, int count, const SidNameFn &name);
// One turning-point table: the shown code and today's gain with 2 decimals.
ListRows zhuanjiao_rows(const std::vector<ZhuanjiaoRow> &rows);
