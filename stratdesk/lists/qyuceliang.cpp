/*
 * Turns the predicted-volume records of the yuceliang family into coloured table rows. The
 * constructor gives the base class the family and the page's spec, then starts one thread for the
 * today list and one for the histories. A today record and a history day carry the same day
 * structure, so both row fillers copy the bytes into a local and share set_groups for columns 2 to
 * 10; they differ only in what follows the price.
 */
#include "qyuceliang.h"

#include "list_colors.h"
#include "records/yuceliang.h"
#include "table_cells.h"
#include "yuceliang_family.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <cstring>

namespace {

constexpr int COL_PRICE = 10;
constexpr int COL_STATE = 11;  // today: state of group 1 (hidden, the sort key); history: the date
constexpr int COL_DATE = 12;   // today only

ListPageSpec make_page_spec()
{
    ListPageSpec s;
    s.className = "Qyuceliang";
    s.headers = QStringList{"SID",    "Sname",   "vma1_5",  "vma1_60", "vma2_5", "vma2_60", "vma3_5",
                            "vma3_60", "vma4_5", "vma4_60", "最新价",  "nway",   "ddate"};
    s.sizingRow = QStringList{"999999", "上证指数"};
    for (int c = 2; c <= 10; ++c)
        s.sizingRow << QStringLiteral("99999999");
    // Copied while the row has 11 cells: in a history row column 11 is the date, in a today row it
    // is the state with the date after it, so the two rows need different endings.
    s.hisSizingRow = s.sizingRow;
    s.sizingRow << QStringLiteral("-1") << QStringLiteral("20160101");
    s.hisSizingRow << QStringLiteral("20160101");
    s.hiddenColumns = {COL_STATE};
    s.historyHidesColumns = false;
    s.todayTitle = QStringLiteral("未来量");
    // The header does not sort on click: every fill orders by the state of group 1.
    s.headerSorts = false;
    s.initialSortColumn = COL_STATE;
    s.initialSortOrder = Qt::DescendingOrder;
    return s;
}

void set_groups(ListRows &rows, const YUCELIANG_HIS_DAY &d)
{
    for (int g = 0; g < 4; ++g) {
        const YUCELIANG_GROUP &grp = d.group[g];
        const float values[2] = {grp.vma5, grp.vma60};
        for (int k = 0; k < 2; ++k) {
            // Two columns per group, starting at 2: group 3 with k = 1 gives 2 + 6 + 1 = 9, the
            // last column before COL_PRICE.
            const int column = 2 + 2 * g + k;
            rows.setInt(column, yuceliang_volume(values[k]));
            // The colour compares the raw volumes; only the number shown is scaled down.
            rows.setBackground(column, yuceliang_color(grp.state, grp.reference, values[k]));
        }
    }
    rows.setFloat(COL_PRICE, round_cell(d.price, 2));
}

}  // namespace

QColor yuceliang_color(int32_t state, float reference, float value)
{
    switch (state) {
    case 2:
        return QColor(255, 255, 255);
    case -2:
        return QColor(64, 64, 64);
    case 1:
        return QColor(255, 255, 0);
    case -1:
        return QColor(128, 0, 255);
    default:
        break;
    }
    // Equal values give green, and so does a NaN on either side, because the comparison is then
    // false. With state 0, reference 120 and value 100 give red.
    return reference > value ? QColor(255, 0, 0) : QColor(0, 255, 0);
}

void set_color_yuceliang(QStandardItemModel *model, int row, int column, int32_t state, float reference, float value)
{
    set_item_background(model, row, column, yuceliang_color(state, reference, value));
}

// 123456 gives 12.
int yuceliang_volume(float value) { return clamp_to_int(double(value) / 10000.0); }

const ListPageSpec &Qyuceliang::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

Qyuceliang::Qyuceliang(QWidget *parent) : ListPage(yuceliang_family(), listSpec(), parent)
{
    startThreads(new yuceliangThread(this), new yuceliangThread_HIS(this));
}

void Qyuceliang::buildWidgets()
{
    // A view gets a new selection model with each setModel, so the model must be in place before
    // this connection and a later one would not be followed.
    connect(todayView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Qyuceliang::showOperationDetails);
}

void Qyuceliang::showOperationDetails(const QModelIndex &, const QModelIndex &) {}

void Qyuceliang::todayRow(ListRows &rows, const char *record)
{
    YUCELIANG_DATA r;
    memcpy(&r, record, sizeof r);
    set_groups(rows, r.day);
    rows.setInt(COL_STATE, r.day.group[0].state);
    rows.setInt(COL_DATE, r.day.date);
}

void Qyuceliang::historyRow(ListRows &rows, const char *blob, int day)
{
    YUCELIANG_HIS_DAY d;
    // The day's bytes start at the offset of days plus day times the size of one day. day is not
    // checked here, so the caller must keep it inside the array; memcpy makes the alignment of
    // blob irrelevant.
    memcpy(&d, blob + offsetof(YUCELIANG_HIS_DATA, days) + size_t(day) * sizeof d, sizeof d);
    set_groups(rows, d);
    rows.setInt(COL_STATE, d.date);
}
