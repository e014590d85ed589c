/*
 * Turns binary day records holding four pairs of value and rate into table rows, with the rate
 * cells coloured by size. The today and history paths differ only in where they find the day;
 * set_day then writes the same columns for both. The colour rule is also offered to other pages
 * through set_color_junzhi.
 */
#include "qjunzhi.h"

#include "junzhi_family.h"
#include "list_colors.h"
#include "table_cells.h"

#include <cstring>

namespace {

constexpr int COL_DATE = 10;

ListPageSpec make_page_spec()
{
    ListPageSpec s;
    s.className = "QJunZhi";
    s.headers = QStringList{"SID", "Sname", "日值", "日率", "周值", "周率", "月值", "月率", "季值", "季率", "日期"};
    s.sizingRow = QStringList{"999999", "上证指数"};
    for (int c = 2; c <= 9; ++c)
        s.sizingRow << QStringLiteral("9999.00");
    s.sizingRow << QStringLiteral("20160101");
    // Hides the four value columns, which leaves the rates in 3, 5, 7 and 9 visible; the first
    // sort is by the day rate.
    s.hiddenColumns = {2, 4, 6, 8};
    s.initialSortColumn = 3;
    s.initialSortOrder = Qt::DescendingOrder;
    return s;
}

void set_day(ListRows &rows, const JUNZHI_HIS_DAY &d)
{
    // Values and rates must alternate in column order: an odd k is taken as a rate below and gets
    // a colour.
    const float values[8] = {d.dayValue,   d.dayRate,   d.weekValue,    d.weekRate,
                             d.monthValue, d.monthRate, d.quarterValue, d.quarterRate};
    for (int k = 0; k < 8; ++k) {
        if (!rows.keeps(2 + k))  // a sort's capture of another column
            continue;
        // The colour follows the rounded number, so a raw 8.996 appears as 9.00 and is red, in
        // step with what the user reads.
        const float shown = round_cell(values[k], 2);
        rows.setFloat(2 + k, shown);
        if (k % 2 == 1)
            rows.setBackground(2 + k, junzhi_color(shown));
    }
    rows.setInt(COL_DATE, d.date);
}

}  // namespace

QColor junzhi_color(float rate)
{
    // The outer limits are tested first, since 9 also passes the test for 5. NaN fails every test
    // and ends transparent.
    if (rate >= 9.0f)
        return QColor(255, 0, 0);
    if (rate >= 5.0f)
        return QColor(255, 255, 0);
    if (rate <= -9.0f)
        return QColor(0, 255, 0);
    if (rate <= -5.0f)
        return QColor(0, 255, 255);
    return list_transparent();
}

void set_color_junzhi(QStandardItemModel *model, float value, int row, int column)
{
    set_item_background(model, row, column, junzhi_color(value));
}

const ListPageSpec &QJunZhi::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

QJunZhi::QJunZhi(QWidget *parent) : ListPage(junzhi_family(), listSpec(), parent)
{
    startThreads(new JunZhiThread(this), new JunZhiThread_HIS(this));
}

void QJunZhi::todayRow(ListRows &rows, const char *record)
{
    JUNZHI_DATA r;
    memcpy(&r, record, sizeof r);
    set_day(rows, r.day);
}

void QJunZhi::historyRow(ListRows &rows, const char *blob, int day)
{
    JUNZHI_HIS_DAY d;
    // Day 2, for example, starts two records after the beginning of days. Copying the bytes avoids
    // relying on the blob's alignment.
    memcpy(&d, blob + offsetof(JUNZHI_HIS_DATA, days) + size_t(day) * sizeof d, sizeof d);
    set_day(rows, d);
}
