/*
 * Shows a today table read from a shared list, with the close and thirteen levels in two separate
 * chains, B4 to B1 and T1 to T9. Each level is compared with its neighbours in its chain, and the
 * colours pick out the levels between which the close lies. copyTodayTable supplies the records;
 * todayRow writes the prices first and then the colours. No threads are started here.
 */
#include "qyinlichang.h"

#include "ctl_codes.h"
#include "dat_files.h"
#include "list_colors.h"
#include "shared_list_page.h"
#include "table_cells.h"
#include "view_ids.h"

#include <QHeaderView>
#include <QTableView>
#include <cstring>

namespace {

constexpr int COL_CLOSE = 2;
constexpr int COL_DATE = 16;

ListPageSpec make_page_spec()
{
    QStringList sizing{"999999", "上证指数99"};
    for (int c = 2; c <= 15; ++c)
        sizing << QStringLiteral("9999999");
    sizing << QStringLiteral("20160101");
    ListPageSpec s = shared_list_page_spec(
        "Qyinlichang",
        {"SID", "Sname", "收盘价", "B4", "B3", "B2", "B1", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "ddate"},
        sizing);
    s.stretchLastColumn = false;
    return s;
}

ListFamily &yinlichang_list()
{
    static ListFamily list(shared_list_family_spec(VIEW_YINLICHANG, CTL_YINLICHANG_TODAY_ALL, sizeof(YINLICHANG_DATA)));
    return list;
}

// Partial order: a comparison with NaN is false.
bool red_by(float value, float a, float b) { return a > value && value >= b; }
// Mirrors red_by: here the cell's own level a is below the value and the neighbour b at or above
// it. A value equal to a fits neither test, so that cell stays transparent.
bool green_by(float value, float a, float b) { return b >= value && value > a; }

}  // namespace

QColor yinlichang_color(float value, float a, float b)
{
    // With a value of 10, level 11 and neighbour 9 give red; level 9 and neighbour 11 give green.
    if (red_by(value, a, b))
        return QColor(255, 0, 0);
    if (green_by(value, a, b))
        return QColor(0, 255, 0);
    return list_transparent();
}

QColor yinlichang_color_2(float value, float a, float b, float c)
{
    if (red_by(value, a, b))
        return QColor(255, 0, 0);
    if (green_by(value, a, b))
        return QColor(0, 255, 0);
    // The order of b and c does not matter: red needs a above the value and green needs it below,
    // so the two neighbours can never call for different colours.
    return yinlichang_color(value, a, c);
}

void set_color_yinlichang(QStandardItemModel *model, int row, int column, float value, float a, float b)
{
    set_item_background(model, row, column, yinlichang_color(value, a, b));
}

void set_color_yinlichang_2(QStandardItemModel *model, int row, int column, float value, float a, float b, float c)
{
    set_item_background(model, row, column, yinlichang_color_2(value, a, b, c));
}

const ListPageSpec &Qyinlichang::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

Qyinlichang::Qyinlichang(QWidget *parent) : ListPage(yinlichang_list(), listSpec(), parent) {}

void Qyinlichang::buildWidgets() { style_shared_list_tabs(this); }

bool Qyinlichang::copyTodayTable(void *dst) const
{
    return copy_shared_list(g_pYinlichangToday, YINLICHANG_BYTES, dst);
}

void Qyinlichang::todayRow(ListRows &rows, const char *record)
{
    YINLICHANG_DATA r;
    memcpy(&r, record, sizeof r);
    const QString code = list_display_code(recordCode(record));  // the code as shown
    auto price = [&](int column, float value) {
        const PriceCell cell = price_cell(code, value);
        rows.setFloatShown(column, cell.value, cell.text);
    };
    // Levels in column order 3..15; each compared with its neighbours in its own chain.
    const float levels[13] = {r.B4, r.B3, r.B2, r.B1, r.T1, r.T2, r.T3, r.T4, r.T5, r.T6, r.T7, r.T8, r.T9};
    price(COL_CLOSE, r.close);
    for (int k = 0; k < 13; ++k)
        price(3 + k, levels[k]);
    // The arguments are indexes into levels. A negative left means the level is at an end of its
    // chain and has one neighbour, passed as right.
    auto colour = [&](int k, int right, int left) {
        const QColor c = left < 0 ? yinlichang_color(r.close, levels[k], levels[right])
                                  : yinlichang_color_2(r.close, levels[k], levels[right], levels[left]);
        rows.setBackground(3 + k, c);
    };
    // B chain: B4 (0) .. B1 (3); T chain: T1 (4) .. T9 (12).
    colour(0, 1, -1);
    colour(1, 2, 0);
    colour(2, 3, 1);
    // B1 is compared with B2 only, not with T1 in the next column, because the chains are
    // independent.
    colour(3, 2, -1);
    colour(4, 5, -1);
    // With a close of 10 and T1 to T4 at 9, 11, 12 and 13, T1 turns green, T2 turns red through
    // its left neighbour T1, and T3 stays transparent.
    for (int k = 5; k <= 11; ++k)
        colour(k, k + 1, k - 1);
    // T9 is handled apart because it has no right neighbour: index 13 would be past the end of
    // levels.
    colour(12, 11, -1);
    rows.setInt(COL_DATE, r.ddate);
}
