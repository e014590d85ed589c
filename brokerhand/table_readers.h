// Copying the terminal's tables into a TableRecord.
#pragma once
#include "brokerhand.h"

#include <cstdio>

// Reads another process's list view through blocks reserved in that process: 0, or -1 when it has
// no header or columns, or the process cannot be opened or its memory reserved, written or read.
int ReadListView(HWND list_view, TableRecord *record);

int TDX_PositionsByList(HWND terminal, const char *title, TableRecord *record);
int TDX_PositionsByExport(HWND terminal, const char *title, TableRecord *record);
int ParseExportFile(TableRecord *record, FILE *file);

int Wenhua_Positions(HWND terminal, TableRecord *record);
int Wenhua_Funds(HWND terminal, TableRecord *record);
int Wenhua_Orders(HWND terminal, TableRecord *record);
int Wenhua_Fills(HWND terminal, TableRecord *record);
