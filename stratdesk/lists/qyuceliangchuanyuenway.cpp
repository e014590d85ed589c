/*
 * Shows signed count codes for four periods as coloured cells, three columns per period, with the
 * date last. Today records and history days both end in set_day, which sends each code through
 * count_cell; that function alone decides number, text and colour, so the list rows here and the
 * standard-model cells drawn for other pages follow one rule. The market key is a binary integer
 * at the start of each record and blob, and the two code overrides turn it into text.
 */
#include "qyuceliangchuanyuenway.h"

#include "list_colors.h"
#include "records/yuceliangchuanyuenway.h"
#include "table_cells.h"
#include "yuceliangchuanyuenway_family.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>
#include <cstring>

namespace {

constexpr int COL_DATE = 14;

ListPageSpec make_page_spec()
{
    ListPageSpec s;
    s.className = "Qyuceliangchuanyuenway";
    s.headers = QStringList{"SID",     "Sname",    "vma5_日",  "vma60_日", "  日  ",   "vma5_周", "vma60_周", "  周  ",
                            "vma5_月", "vma60_月", "  月  ",   "vma5_季",  "vma60_季", "  季  ",  "ddate"};
    s.sizingRow = QStringList{"999999", "上证指数"};
    for (int c = 2; c <= 13; ++c)
        s.sizingRow << QStringLiteral("-99");
    s.sizingRow << QStringLiteral("20160101");
    // Leaves the third column of each period in view, 4, 7, 10 and 13, besides the code, the name
    // and the date. The hidden columns are still filled, so the column numbers in set_day must
    // stay in step with this list.
    s.hiddenColumns = {2, 3, 5, 6, 8, 9, 11, 12};
    s.fixHiddenColumns = true;
    // Unsorted until the user sorts, with a descending indicator.
    s.initialSortColumn = -1;
    s.initialSortOrder = Qt::DescendingOrder;
    return s;
}

void set_day(ListRows &rows, const YUCELIANGCHUANYUENWAY_HIS_DAY &d)
{
    for (int p = 0; p < 4; ++p) {
        // Period p starts at column 2 + 3p; the last one, p = 3, fills 11, 12 and 13, just before
        // COL_DATE.
        set_count(rows, 2 + 3 * p, d.period[p].vma5);
        set_count(rows, 3 + 3 * p, d.period[p].vma60);
        set_count(rows, 4 + 3 * p, d.period[p].count);
    }
    rows.setInt(COL_DATE, d.date);
}

// Reads through memcpy because p points into raw bytes that need not be aligned for an int32_t.
int32_t int_at(const char *p)
{
    int32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

CountCell count_cell(int32_t code)
{
    // The offset of one keeps a count of zero apart from no value: 1 is 0 on red, -1 is 0 on
    // green, 5 is 4 on red and -3 is -2 on green. Stepping toward zero cannot overflow.
    if (code > 0)
        return {code - 1, QString(), QColor(255, 0, 0)};
    if (code < 0)
        return {code + 1, QString(), QColor(0, 255, 0)};
    return {0, QStringLiteral(" "), QColor(255, 255, 255)};
}

void set_count(ListRows &rows, int column, int32_t code)
{
    const CountCell c = count_cell(code);
    // A null string means "show the number". The blank for code 0 is a space and not null, so it
    // takes the other branch and the count 0 goes in beside the text.
    if (c.shown.isNull())
        rows.setInt(column, c.count);
    else
        rows.setIntShown(column, c.count, c.shown);
    rows.setBackground(column, c.color);
}

// The value comes before row and column here, unlike in set_item_background.
void set_count_yuceliangchuanyuenway(QStandardItemModel *model, int value, int row, int column)
{
    const CountCell c = count_cell(value);
    if (c.shown.isNull())
        set_cell_int(model, c.count, row, column);
    else
        model->setItem(row, column, new QStandardItem(c.shown));
    // Must follow setItem: that call replaces the whole item, and a background set earlier would
    // go with the old one.
    set_item_background(model, row, column, c.color);
}

QByteArray numeric_code_text(int32_t code) { return code < 1 ? QByteArray() : QByteArray::number(code); }

const ListPageSpec &Qyuceliangchuanyuenway::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

Qyuceliangchuanyuenway::Qyuceliangchuanyuenway(QWidget *parent)
    : ListPage(yuceliangchuanyuenway_family(), listSpec(), parent)
{
    startThreads(new yuceliangchuanyuenwayThread(this), new yuceliangchuanyuenwayThread_HIS(this));
}

void Qyuceliangchuanyuenway::buildWidgets()
{
    connect(todayView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Qyuceliangchuanyuenway::showOperationDetails);
}

void Qyuceliangchuanyuenway::showOperationDetails(const QModelIndex &, const QModelIndex &) {}

// Relies on the record starting with its int32_t key; a key below 1 comes back as empty text.
QByteArray Qyuceliangchuanyuenway::recordCode(const char *record) const { return numeric_code_text(int_at(record)); }

QByteArray Qyuceliangchuanyuenway::blobCode(const char *blob) const { return numeric_code_text(int_at(blob)); }

void Qyuceliangchuanyuenway::todayRow(ListRows &rows, const char *record)
{
    YUCELIANGCHUANYUENWAY_DATA r;
    memcpy(&r, record, sizeof r);
    set_day(rows, r.day);
}

void Qyuceliangchuanyuenway::historyRow(ListRows &rows, const char *blob, int day)
{
    YUCELIANGCHUANYUENWAY_HIS_DAY d;
    memcpy(&d, blob + offsetof(YUCELIANGCHUANYUENWAY_HIS_DATA, days) + size_t(day) * sizeof d, sizeof d);
    set_day(rows, d);
}
