// The combined-information table: seven two-row blocks, one per indicator family. Even rows
// carry the block's title and headings, odd rows one security's values from INFOALL_DATA with
// the families' colour rules. Builds item models only, so it is tested without a window.
#pragma once
#include "records/infoall.h"

#include <QString>
#include <QStringList>

class QStandardItemModel;

constexpr int INFOALL_ROWS = 14;
constexpr int INFOALL_BLOCKS = 7;

// Title of block b (0..6) and its headings from column 1 on ("SID", "Sname", ...).
QString infoall_block_title(int block);
QStringList infoall_block_headings(int block);

// Writes the seven titles into column 0 of the title rows.
void infoall_write_titles(QStandardItemModel *model);
// Writes every block's headings into its title row.
void infoall_write_headings(QStandardItemModel *model);
// Rewrites the value rows: the display code and name in columns 1 and 2 of every block, then
// the values and colours.
void infoall_write_values(QStandardItemModel *model, const INFOALL_DATA &info, const QString &displayCode,
                          const QString &name);
