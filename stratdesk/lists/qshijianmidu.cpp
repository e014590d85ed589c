/*
 * Fills today and history rows with six whole-number densities, two levels, a price and a date,
 * all taken from binary day records. Each path copies its day out of the raw bytes and passes it
 * to set_day, so both tables have the same layout. The number of decimals is chosen per row, from
 * the price.
 */
#include "qshijianmidu.h"

#include "records/shijianmidu.h"
#include "shijianmidu_family.h"
#include "table_cells.h"

#include <cstring>

namespace {

constexpr int COL_TOTAL = 7;
constexpr int COL_DATE = 11;

ListPageSpec make_page_spec()
{
    ListPageSpec s;
    s.className = "QShiJianMiDu";
    s.headers = QStringList{"SID",    "Sname", "日密度", "周密度", "月密度", "季密度",
                            "年密度", "总密度", "高位",   "低位",   "price",  "日期"};
    // Three texts here, then 5, 3 and 1 more, give one for each of the 12 headers.
    s.sizingRow = QStringList{"999999", "上证指数", "99999"};
    for (int c = 3; c <= 7; ++c)
        s.sizingRow << QStringLiteral("360.0");
    for (int c = 8; c <= 10; ++c)
        s.sizingRow << QStringLiteral("3600.00");
    s.sizingRow << QStringLiteral("20160101");
    s.initialSortColumn = COL_TOTAL;
    s.initialSortOrder = Qt::DescendingOrder;
    s.dateColumn = COL_DATE;
    return s;
}

void set_day(ListRows &rows, const SHIJIANMIDU_HIS_DAY &d)
{
    // The order sets the columns: index 0 goes to column 2, and the total at index 5 lands in
    // COL_TOTAL, the initial sort column.
    const int32_t densities[6] = {d.day_density,     d.week_density, d.month_density,
                                  d.quarter_density, d.year_density, d.total_density};
    for (int k = 0; k < 6; ++k)
        rows.setInt(2 + k, densities[k]);
    // One scale serves all three cells, even if a level lies across a limit: with a price of 95, a
    // high of 101.256 still gets 2 decimals.
    const int decimals = shijianmidu_decimals(d.price);
    rows.setFloat(8, round_cell(d.high, decimals));
    rows.setFloat(9, round_cell(d.low, decimals));
    rows.setFloat(10, round_cell(d.price, decimals));
    rows.setInt(COL_DATE, d.date);
}

}  // namespace

int shijianmidu_decimals(float price)
{
    // The limits are strict: exactly 1000 gives 1 decimal and exactly 100 gives 2.
    if (price > 1000.0f)
        return 0;
    if (price > 100.0f)
        return 1;
    return 2;
}

const ListPageSpec &QShiJianMiDu::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

QShiJianMiDu::QShiJianMiDu(QWidget *parent) : ListPage(shijianmidu_family(), listSpec(), parent)
{
    startThreads(new ShiJianMiDuThread(this), new ShiJianMiDuThread_HIS(this));
}

void QShiJianMiDu::todayRow(ListRows &rows, const char *record)
{
    SHIJIANMIDU_DATA r;
    memcpy(&r, record, sizeof r);
    set_day(rows, r.day);
}

void QShiJianMiDu::historyRow(ListRows &rows, const char *blob, int day)
{
    SHIJIANMIDU_HIS_DAY d;
    // The offset skips whatever precedes days in the blob, then the earlier days.
    memcpy(&d, blob + offsetof(SHIJIANMIDU_HIS_DATA, days) + size_t(day) * sizeof d, sizeof d);
    set_day(rows, d);
}
