/*
 * Converts fixed-layout binary day records into rows of 17 columns for a today table and a history
 * table. Both paths go through set_common for the cells they share and then write phi1 and pho1
 * themselves: today as rounded numbers, history as texts built from the whole array of days. Both
 * colour the pho1 cell by the same rule. The constructor hands the base class one thread for each
 * table.
 */
#include "qjiangenzhengfang.h"

#include "jiangenzhengfang_family.h"
#include "jiangenzhengfang_price_time.h"
#include "table_cells.h"

#include <cstring>

namespace {

// These numbers are positions in the header list below, so the two must change together. Columns 5
// to 12 have no names because set_outer_levels reaches them by offset.
enum Column {
    COL_PRICE = 2,
    COL_PHI1 = 3,
    COL_PHO1 = 4,
    COL_HIGH = 13,
    COL_LOW = 14,
    COL_STEP = 15,
    COL_DATE = 16,
};

ListPageSpec make_page_spec()
{
    ListPageSpec s;
    s.className = "QJiangEnZhengFang";
    s.headers = QStringList{"SID",  "Sname", "price", "phi1", "pho1", "phi2", "pho2", "phi3", "pho3",
                            "phi4", "pho4",  "phi5",  "pho5", "高位", "低位", "步长", "日期"};
    // One sample text per header: 5 here, 8 from the loop and 4 after it make 17.
    s.sizingRow = QStringList{"999999", "上证指数", "9999999", "360.00 - 1011", "360.00 - 1011"};
    for (int c = 5; c <= 12; ++c)
        s.sizingRow << QStringLiteral("360.0");
    s.sizingRow << "9999999" << "9999999" << "1" << "20160101";
    // The step is still written to each row, but the user sees it only through its effect on the
    // pho1 colour.
    s.hiddenColumns = {COL_STEP};
    s.initialSortColumn = COL_PHO1;
    s.initialSortOrder = Qt::DescendingOrder;
    s.dateColumn = COL_DATE;
    s.hisRowLimit = 299;
    return s;
}

// Columns 5 ... 12: phi2, pho2, ..., phi5, pho5 at 1 decimal.
void set_outer_levels(ListRows &rows, const JIANGENZHENGFANG_HIS_DAY &d)
{
    const float levels[] = {d.phi2, d.pho2, d.phi3, d.pho3, d.phi4, d.pho4, d.phi5, d.pho5};
    for (int k = 0; k < 8; ++k) {
        if (rows.keeps(5 + k))  // not in a sort's capture of another column
            rows.setFloat(5 + k, round_cell(levels[k], 1));
    }
}

void set_common(ListRows &rows, const JIANGENZHENGFANG_HIS_DAY &d)
{
    rows.setFloat(COL_PRICE, round_cell(d.price, 2));
    set_outer_levels(rows, d);
    rows.setFloat(COL_HIGH, round_cell(d.high, 2));
    rows.setFloat(COL_LOW, round_cell(d.low, 2));
    rows.setInt(COL_STEP, d.step);
    rows.setInt(COL_DATE, d.date);
}

}  // namespace

QColor jiangenzhengfang_pho1_color(float pho1, int32_t step)
{
    // Must come before the sum test, which 360 with a step of 0 would also pass, giving magenta.
    if (pho1 == 360.0f)
        return QColor(255, 0, 0);
    // A pho1 of 350 with step 9 reaches 359 and is magenta; with step 8 it stays yellow.
    if (double(pho1) + double(step) >= 359.0)
        return QColor(255, 0, 255);
    return QColor(255, 255, 0);
}

const ListPageSpec &QJiangEnZhengFang::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

QJiangEnZhengFang::QJiangEnZhengFang(QWidget *parent) : ListPage(jiangenzhengfang_family(), listSpec(), parent)
{
    startThreads(new JiangEnZhengFangThread(this), new JiangEnZhengFangThread_HIS(this));
}

void QJiangEnZhengFang::todayRow(ListRows &rows, const char *record)
{
    JIANGENZHENGFANG_DATA r;
    memcpy(&r, record, sizeof r);
    const JIANGENZHENGFANG_HIS_DAY &d = r.day;
    set_common(rows, d);
    rows.setFloat(COL_PHI1, round_cell(d.phi1, 1));
    rows.setFloat(COL_PHO1, round_cell(d.pho1, 1));
    // The colour uses the raw value, not the rounded one: 359.96 is shown as 360.0 but is not red.
    if (rows.keeps(COL_PHO1))
        rows.setBackground(COL_PHO1, jiangenzhengfang_pho1_color(d.pho1, d.step));
}

void QJiangEnZhengFang::historyRow(ListRows &rows, const char *blob, int day)
{
    // The text helper needs the start of the array as well as the day index, so the days are
    // addressed in place instead of copying one out.
    const auto *days = reinterpret_cast<const JIANGENZHENGFANG_HIS_DAY *>(blob + offsetof(JIANGENZHENGFANG_HIS_DATA, days));
    const JIANGENZHENGFANG_HIS_DAY &d = days[day];
    set_common(rows, d);
    rows.setText(COL_PHI1, jiangenzhengfang_page_price_time(days, day, false));
    rows.setText(COL_PHO1, jiangenzhengfang_page_price_time(days, day, true));
    rows.setBackground(COL_PHO1, jiangenzhengfang_pho1_color(d.pho1, d.step));
}
