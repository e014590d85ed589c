/*
 * Shows a today table read from a shared list, with each support and pressure level coloured by
 * its position against the latest price. copyTodayTable supplies the raw records and todayRow
 * turns each into cells. The page starts no threads and its historyRow is empty, so only the today
 * side has data.
 */
#include "qyalizhicheng.h"

#include "ctl_codes.h"
#include "dat_files.h"
#include "list_colors.h"
#include "shared_list_page.h"
#include "table_cells.h"
#include "view_ids.h"

#include <cstring>

namespace {

ListPageSpec make_page_spec()
{
    QStringList sizing{"999999", "上证指数99"};
    for (int c = 2; c <= 7; ++c)
        sizing << QStringLiteral("9999999");
    sizing << QStringLiteral("20160101");
    return shared_list_page_spec("Qyalizhicheng",
                                 {"SID", "Sname", "最新价", "支撑1", "支撑2", "压力1", "压力2", "时间", "日期"}, sizing);
}

ListFamily &yalizhicheng_list()
{
    // One family object serves every instance of the page; its record size must be that of the
    // struct todayRow copies.
    static ListFamily list(
        shared_list_family_spec(VIEW_YALIZHICHENG, CTL_YALIZHICHENG_TODAY, sizeof(YALIZHICHENG_DATA)));
    return list;
}

}  // namespace

QColor yalizhicheng_color(float value, float level)
{
    if (value > level)
        return QColor(255, 0, 0);
    if (level > value)
        return QColor(0, 255, 0);
    return list_transparent();
}

void set_color_yalizhicheng(QStandardItemModel *model, int row, int column, float value, float level)
{
    set_item_background(model, row, column, yalizhicheng_color(value, level));
}

const ListPageSpec &Qyalizhicheng::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

Qyalizhicheng::Qyalizhicheng(QWidget *parent) : ListPage(yalizhicheng_list(), listSpec(), parent) {}

void Qyalizhicheng::buildWidgets() { style_shared_list_tabs(this); }

bool Qyalizhicheng::copyTodayTable(void *dst) const
{
    // The result goes back unchanged, so the caller learns whether the copy succeeded.
    return copy_shared_list(g_pYalizhicheng, YALIZHICHENG_BYTES, dst);
}

void Qyalizhicheng::todayRow(ListRows &rows, const char *record)
{
    YALIZHICHENG_DATA r;
    memcpy(&r, record, sizeof r);
    const QString code = list_display_code(recordCode(record));  // the code as shown
    // Index k belongs to column 2 + k in both loops below, so the order must follow the headers.
    const float prices[5] = {r.price, r.zhicheng1, r.zhicheng2, r.yali1, r.yali2};
    for (int k = 0; k < 5; ++k) {
        const PriceCell cell = price_cell(code, prices[k]);
        rows.setFloatShown(2 + k, cell.value, cell.text);
    }
    // Starts at 1 because index 0 is the price itself, which gets no colour. The raw numbers are
    // compared, so a level can be coloured even when its text equals that of the price.
    for (int k = 1; k < 5; ++k)
        rows.setBackground(2 + k, yalizhicheng_color(r.price, prices[k]));
    rows.setInt(7, r.time);
    rows.setInt(8, r.date);
}
