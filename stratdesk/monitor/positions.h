// The positions a trading terminal reports, reduced to what the add-monitor window lists:
// code, name, sellable quantity and cost price, found by the titles of the record's columns.
#pragma once
#include "brokerhand.h"

#include <QStringList>
#include <QVector>

// One row per position up to the first empty code cell; a code cell that is not 6 characters
// ends the list, codes that read as 0 are skipped. Texts come from GBK.
QVector<QStringList> positions_from_record(const TableRecord &record);
