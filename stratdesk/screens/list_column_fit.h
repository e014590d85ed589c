// fit_table_columns for a view of a ListTableModel, to the same widths, without turning every
// cell into its text: the widest cell of a column is found among one cell per shape of text
// (figures of one sign and as many digits before and after the point are as wide as each other
// in a font that measures numbers by shape), and only those cells are made texts and measured.
#pragma once

class ListTableModel;
class QTableView;

// Every column but the last as wide as its widest cell (of all rows) or its header, the last
// stretched; the view shows model.
void fit_list_columns(QTableView *view, const ListTableModel *model);
// fit_list_columns now for a view on screen; for a hidden one fit_table_columns_when_shown.
void fit_list_columns_when_shown(QTableView *view, const ListTableModel *model);
