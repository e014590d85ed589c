// The rows of the resonance grids, built from the list apart from any widget: the upper grid
// shows every security up to the first code of 0 or less, the lower grid only the flagged ones.
#pragma once
#include "list_table_model.h"
#include "records/gongzhen.h"

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

enum GongZhenColumn {
    GZ_SID = 0,
    GZ_NAME = 1,
    GZ_S_CHANGE = 2,
    GZ_S = 3,
    GZ_M_CHANGE = 4,
    GZ_M = 5,
    GZ_W_CHANGE = 6,
    GZ_W = 7,
    GZ_D_CHANGE = 8,
    GZ_D = 9,
    GZ_DATE = 10,
    GZ_PRICE = 11,
    GZ_COLUMNS = 12,
};

QStringList gongzhen_headers();

// Red above 0, green below, fully transparent at 0.
QColor sign_color(int value);

// The name of a security by its code text (8-character key); empty when unknown.
using SidNameFn = std::function<QString(const QString &key)>;

// Rows of records[0 .. count) up to the first code of 0 or less; only flagged records when
// flaggedOnly. The price cell is text (3 decimals for keys beginning with "3", else 2) that
// sorts by its number.
ListRows gongzhen_rows(const GONGZHEN_DATA *records, int count, bool flaggedOnly, const SidNameFn &name);
// The records gongzhen_rows makes rows of, by index, in its order.
std::vector<int> gongzhen_row_records(const GONGZHEN_DATA *records, int count, bool flaggedOnly);
// Writes the cells of record r into the row rows has just begun (of a capturing ListRows, only
// the captured column, and no name is looked up for another).
void write_gongzhen_row(ListRows &rows, const GONGZHEN_DATA &r, const SidNameFn &name);
