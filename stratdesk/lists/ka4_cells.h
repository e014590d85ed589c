// The cells of the 4KA tables that the 4KA page and the fund list page share: 18 columns, the
// four signals with their flags, the gains, the four events, the price and the date. A history
// row carries the stage texts of the day-state scans, for the code shown in its column 0.
#pragma once
#include "list_page.h"
#include "list_table_model.h"

#include <QList>
#include <QStringList>

enum Ka4Column {
    KA4_COL_KA1 = 2,  // KA1 .. KA4 at 2, 4, 6, 8, each followed by its flag
    KA4_COL_MAX_GAIN = 10,
    KA4_COL_CUM_GAIN = 11,
    KA4_COL_EVENTS = 12,  // 12 ... 15
    KA4_COL_PRICE = 16,
    KA4_COL_DATE = 17,
};

// The flags and the price take no width.
QList<int> ka4_hidden_columns();
// The settings of a page over the 4KA tables: its class name and the header of column 14;
// sorted by "最大涨幅", descending, until the user sorts; no history row selected by date.
ListPageSpec ka4_page_spec(const char *className, const QString &header14);

// Columns 2 ... 17 of a today record (KA4_DATA).
void ka4_today_cells(ListRows &rows, const char *record);
// Columns 2 ... 17 of day `day` of a history blob (KA4_HIS_DATA); the stage texts are those of
// the code in the row's column 0. betaMark: see ka4_stage_texts.
void ka4_history_cells(ListRows &rows, const char *blob, int day, bool betaMark);
