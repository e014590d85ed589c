// How prices and figures look in every table and on every chart axis, and the cell and table
// helpers that put them into item models. Numeric cells hold numbers, not text, so that a
// column sorts by value; tables show them in the C locale whatever the system's locale is.
#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

class QAbstractItemModel;
class QHeaderView;
class QStandardItemModel;
class QTableView;

// Fund codes (first digit 1 or 5) with 3 decimals, indexes whole, others 2 (1 above 100).
QString format_price(const QString &code, float value);
// format_price with the 1-decimal rule tested on the reference value.
QString format_price_ref(const QString &code, float value, float reference);

// Value rounded half away from zero to the given number of decimals (the number a cell holds).
float round_cell(float value, int decimals);
// A float as an int, truncated toward zero: NaN gives 0, values beyond the int range (infinities
// too) the nearest end of the range.
int clamp_to_int(double value);
// Decimals of a price cell: 3 for codes whose first digit is 1 or 5, else 2.
int cell_price_decimals(const QString &code);
// A price cell: its text in fixed notation with cell_price_decimals ("3.70", not "3.7") and
// the number behind it, rounded to as many decimals, by which the column sorts.
struct PriceCell {
    float value;
    QString text;
};
PriceCell price_cell(const QString &code, float value);

void set_cell_price(QStandardItemModel *model, float value, int row, int column, const QString &code);
void set_cell_float2(QStandardItemModel *model, float value, int row, int column);
void set_cell_int(QStandardItemModel *model, int value, int row, int column);

// The look every table shares: C locale, 15-pixel font, row height from it, left-aligned header
// with the last column stretched, read-only whole-row single selection, no row numbers. Returns
// the row height.
int style_table_view(QTableView *view);
// Header labels, the shared look (style_table_view), columns sized to their contents with the
// last one stretched.
void setup_table_view(QTableView *view, QStandardItemModel *model, const QStringList &labels);
// QFontMetrics(font).horizontalAdvance(text), remembered per font (GUI thread only).
int cell_text_width(const QFont &font, const QString &text);
struct CellFontWidths;
// cell_text_width for many texts of one font, without finding the font's widths for each.
class CellTextWidths {
public:
    explicit CellTextWidths(const QFont &font);
    int width(const QString &text);
    // width() of each text, in order; the texts not measured yet are measured together (side
    // by side when there are many: text_advances).
    std::vector<int> widths(const QVector<QString> &texts);
    // Index of the first of the widest texts (widths()); -1 for none.
    int widest(const QVector<QString> &texts);
    // Whether the font measures a number's text by its shape (number_shape): no pair of a
    // number's characters is wider or narrower than its shape.
    bool numbersByShape() const;

private:
    QString measured(const QString &text) const;

    CellFontWidths *m_widths;
    QFont m_font;
    QFontMetrics m_metrics;
};
// A text of digits, '.', '-', '+' and 'e' only, not empty.
bool is_number_text(const QString &text);
// The text with every digit 1-9 turned into '0'.
QString number_shape(QString text);
// Column c as wide as its header or the cell of widestRow (none when -1).
void size_table_column(QTableView *view, const QAbstractItemModel *model, int column, int widestRow);
// While it lives, the sizes set on the columns of a view are laid out (the last column
// stretched) once, when next needed, not after each: a header with its updates off leaves that to
// its delayed layout. Its updates are on again (and it repaints) after.
class ColumnSizingBatch {
public:
    explicit ColumnSizingBatch(QTableView *view);
    ~ColumnSizingBatch();
    ColumnSizingBatch(const ColumnSizingBatch &) = delete;
    ColumnSizingBatch &operator=(const ColumnSizingBatch &) = delete;

private:
    QHeaderView *m_header;
    bool m_updates;
};
// Every column but the last as wide as its widest cell (of all rows) or its header, the last
// stretched.
void fit_table_columns(QTableView *view, const QAbstractItemModel *model);
// fit_table_columns now for a view on screen; for a hidden one (a table on a tab not shown)
// when it is next shown, for what its model holds then, before it is painted.
void fit_table_columns_when_shown(QTableView *view, const QAbstractItemModel *model);

// Cell backgrounds: a solid brush in the item's background role. The families' colour rules
// live with their pages (q4ka.h, qjunzhi.h, qyinlichang.h, qyalizhicheng.h, ...).
QColor cell_transparent();  // RGBA (1, 0, 0, 0)
void set_cell_background(QStandardItemModel *model, int row, int column, const QColor &color);

// 0 when every character is a decimal digit (the empty text too), -1 otherwise.
int is_all_digits(const QString &text);
