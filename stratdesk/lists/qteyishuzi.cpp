/*
 * Writes limit prices, top and bottom marks and the date of a security's day into table rows, and
 * colours the marks that are set. Today's records and history days are copied out of raw bytes and
 * share set_day, so a column means the same in both tables.
 */
#include "qteyishuzi.h"

#include "table_cells.h"
#include "teyishuzi_family.h"

#include <cstring>

namespace {

ListPageSpec make_page_spec()
{
    ListPageSpec s;
    s.className = "QTeYiShuZi";
    s.headers = QStringList{"SID", "Sname", "涨停价", "对数顶", "疑似波段顶", "跌停价", "对数底", "疑似波段底", "ddate"};
    s.sizingRow = QStringList{"999999", "上证指数", "9999999", "1", "1", "9999999", "1", "1", "20160101"};
    s.dateColumn = -1;  // no history row is selected after a double click
    s.hisRowLimit = LIST_HIS_DAYS;
    s.sortable = false;
    s.validateSid = false;
    return s;
}

// Columns 2 ... 8 of one day; a mark of exactly 1 lights its cell.
void set_day(ListRows &rows, const TEYISHUZI_HIS_DAY &d)
{
    const QColor top(0, 255, 0), bottom(255, 0, 0);
    // Ties each mark to its column and colour. The gaps at columns 2 and 5 are the two prices,
    // which are written separately.
    const struct {
        int column;
        int8_t mark;
        QColor colour;
    } marks[4] = {{3, d.log_top, top}, {4, d.swing_top, top}, {6, d.log_bottom, bottom}, {7, d.swing_bottom, bottom}};
    rows.setFloat(2, round_cell(d.limit_up, 2));
    rows.setFloat(5, round_cell(d.limit_down, 2));
    for (const auto &m : marks) {
        // The number is written whatever its value; a mark of 0 or 2 is shown but gets no
        // background here.
        rows.setInt(m.column, m.mark);
        if (m.mark == 1)
            rows.setBackground(m.column, m.colour);
    }
    rows.setInt(8, d.date);
}

}  // namespace

const ListPageSpec &QTeYiShuZi::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

QTeYiShuZi::QTeYiShuZi(QWidget *parent) : ListPage(teyishuzi_family(), listSpec(), parent)
{
    startThreads(new TeYiShuZiThread(this), new TeYiShuZiThread_HIS(this));
}

void QTeYiShuZi::todayRow(ListRows &rows, const char *record)
{
    TEYISHUZI_DATA r;
    // The bytes are copied into a local struct, so the record pointer needs no particular
    // alignment.
    memcpy(&r, record, sizeof r);
    set_day(rows, r.day);
}

void QTeYiShuZi::historyRow(ListRows &rows, const char *blob, int day)
{
    TEYISHUZI_HIS_DAY d;
    // The days lie one after another, so the day index times the record size finds the one wanted.
    memcpy(&d, blob + offsetof(TEYISHUZI_HIS_DATA, days) + size_t(day) * sizeof d, sizeof d);
    set_day(rows, d);
}
