/*
 * Turns the screening lists into table rows, with one builder per list, and picks the cell
 * colours. The builders that read raw records rely on start_row, which opens a row and fills its
 * key, code and name; the builder then fills the other columns. The column numbers in a builder,
 * the width it gives ListRows and the labels from search_headers must be changed together, as
 * nothing here checks them against each other.
 */
#include "search_rows.h"

#include "fixed_text.h"
#include "list_colors.h"
#include "qjunzhi.h"
#include "search_lists.h"
#include "sid_map.h"
#include "table_cells.h"

namespace {

const QColor RED(255, 0, 0);
const QColor GREEN(0, 255, 0);

// A new row's key, and its columns 0 and 1: the code as shown and the name; false at the list's
// end.
bool start_row(ListRows &rows, const char *codeField, const SidNameFn &name, bool sixDigits = false)
{
    // The code is tested before addRow, so reaching the end of a list leaves no blank row behind.
    const QByteArray code = fixed_bytes(codeField, LIST_CODE_BYTES);
    if (code.isEmpty())
        return false;
    const QString text = QString::fromLatin1(code);
    // The key serves both the row and the name lookup, so a six-digit code is widened first;
    // column 0 is made from the code as read.
    const QString key = sixDigits ? sid6_to_sid8(text) : text;
    rows.addRow();
    rows.setKey(key);
    rows.setText(0, sid8_to_sid6(text));
    rows.setText(1, name ? name(key) : QString());
    return true;
}

void set_float2(ListRows &rows, int column, float value) { rows.setFloat(column, round_cell(value, 2)); }

void set_rates(ListRows &rows, int column, const JUNZHIFANHONG_DATA &r)
{
    const float rates[4] = {r.day_rate, r.week_rate, r.month_rate, r.quarter_rate};
    for (int k = 0; k < 4; ++k) {
        // The colour is chosen from the rounded rate, so it agrees with the number on screen:
        // 0.004 is shown and coloured as 0.
        const float shown = round_cell(rates[k], 2);
        rows.setFloat(column + k, shown);
        rows.setBackground(column + k, junzhi_color(shown));
    }
}

}  // namespace

QStringList search_headers(int32_t selector)
{
    switch (selector) {
    case SEARCH_JUNZHIFANHONG:
        return {"SID", "Sname", "日率", "周率", "月率", "季率", "价格", "时间", "日期"};
    case SEARCH_DADAN:
        return {"SID", "Sname", "价格", "时间", "日期", "大单金额", "买卖方向"};
    case SEARCH_ZHUANXIANGJIAO:
        return {"SID", "Sname", "日率", "周率", "月率", "季率", "pho1", "phi1", "价格", "时间", "日期"};
    case SEARCH_FANHONGLIANG:
        return {"SID", "Sname", "SM1", "SM2", "SM3", "YM1", "YM2", "YM3", "价格", "时间", "日期"};
    case SEARCH_ZHUANJIAO:
        return {"SID", "当日涨幅"};
    case SEARCH_GONGHAO:
        return {"SID", "Sname", "涨幅", "T0", "G0", "G1", "G2", "G3", "G4", "日期"};
    default:
        return {};
    }
}

QColor value_flag_color(int value, int flag)
{
    if (value == 1 && flag == 1)
        return RED;
    if (value == -1 && (flag == 1 || flag == -1))
        return GREEN;
    return list_transparent();
}

QColor buy_color(int direction) { return direction == 1 ? RED : list_transparent(); }

QColor positive_color(float value) { return value > 0 ? RED : list_transparent(); }

QColor t0_color(float t0)
{
    // The lower bound must be tested first, because -12 is also below 0 and would otherwise turn
    // blue. Exactly -10 is blue and exactly 0 is transparent.
    if (t0 < -10.0f)
        return QColor(160, 32, 240);
    if (t0 < 0.0f)
        return QColor(0, 0, 255);
    return list_transparent();
}

ListRows junzhifanhong_rows(const JUNZHIFANHONG_DATA *list, int count, const SidNameFn &name)
{
    ListRows rows(9);
    rows.reserve(count);
    // The order of the conditions matters: the null and count tests guard the read of list[i], and
    // start_row comes last because it adds a row when it succeeds.
    for (int i = 0; list && i < count && start_row(rows, list[i].code, name); ++i) {
        const JUNZHIFANHONG_DATA &r = list[i];
        set_rates(rows, 2, r);
        set_float2(rows, 6, r.price);
        rows.setInt(7, r.time);
        rows.setInt(8, r.date);
    }
    return rows;
}

ListRows dadan_rows(const DADAN_DATA *list, int count, const SidNameFn &name)
{
    ListRows rows(7);
    rows.reserve(count);
    for (int i = 0; list && i < count && start_row(rows, list[i].code, name, true); ++i) {
        const DADAN_DATA &r = list[i];
        rows.setBackground(1, buy_color(r.direction));
        set_float2(rows, 2, r.price);
        rows.setInt(3, r.time);
        rows.setInt(4, r.date);
        rows.setInt(5, r.amount);
        // A direction other than 1 or -1 sets no text in column 6.
        if (r.direction == 1)
            rows.setText(6, QStringLiteral("买入"));
        else if (r.direction == -1)
            rows.setText(6, QStringLiteral("卖出"));
    }
    return rows;
}

ListRows zhuanxiangjiao_rows(const ZHUANXIANGJIAO_DATA *list, int count, const SidNameFn &name)
{
    ListRows rows(11);
    rows.reserve(count);
    for (int i = 0; list && i < count; ++i) {
        const ZHUANXIANGJIAO_DATA &r = list[i];
        // The end of the list is tested apart from start_row, which would already have added a row
        // before the shown flag could be looked at. It must also come before the flag test: an
        // empty record whose flag is 0 has to end the list, not be skipped as a hidden one.
        if (fixed_bytes(r.head.code, LIST_CODE_BYTES).isEmpty())
            break;
        if (r.shown == 0)
            continue;
        // The result can be ignored, since the code was found non-empty above.
        start_row(rows, r.head.code, name);
        set_rates(rows, 2, r.head);
        set_float2(rows, 6, r.pho1);
        set_float2(rows, 7, r.phi1);
        set_float2(rows, 8, r.head.price);
        rows.setInt(9, r.head.time);
        rows.setInt(10, r.head.date);
    }
    return rows;
}

ListRows fanhongliang_rows(const FANHONGLIANG_DATA *list, int count, const SidNameFn &name)
{
    ListRows rows(11);
    rows.reserve(count);
    for (int i = 0; list && i < count && start_row(rows, list[i].code, name); ++i) {
        const FANHONGLIANG_DATA &r = list[i];
        // The two groups are filled side by side: sm goes to columns 2 to 4 and ym to columns 5 to
        // 7, so k = 1 writes columns 3 and 6.
        for (int k = 0; k < 3; ++k) {
            rows.setInt(2 + k, r.sm[k].value);
            rows.setBackground(2 + k, value_flag_color(r.sm[k].value, r.sm[k].flag));
            rows.setInt(5 + k, r.ym[k].value);
            rows.setBackground(5 + k, value_flag_color(r.ym[k].value, r.ym[k].flag));
        }
        set_float2(rows, 8, r.price);
        rows.setInt(9, r.time);
        rows.setInt(10, r.date);
    }
    return rows;
}

ListRows gonghao_rows(const YOUXIANGGONGHAO_DATA *list, int count, const SidNameFn &name)
{
    ListRows rows(10);
    rows.reserve(count);
    for (int i = 0; list && i < count && start_row(rows, list[i].code, name); ++i) {
        const YOUXIANGGONGHAO_HIS_DAY &d = list[i].day;
        set_float2(rows, 2, d.gain);
        // The cell shows the distance from 100 while its colour follows t0 itself: a t0 of -12
        // appears as 112 on purple.
        set_float2(rows, 3, 100.0f - d.t0);
        rows.setBackground(3, t0_color(d.t0));
        const float g[5] = {d.g0, d.g1, d.g2, d.g3, d.g4};
        for (int k = 0; k < 5; ++k) {
            set_float2(rows, 4 + k, g[k]);
            // The colour here follows the unrounded value, so 0.004 reads as 0 but is still red.
            rows.setBackground(4 + k, positive_color(g[k]));
        }
        rows.setInt(9, d.date);
    }
    return rows;
}

ListRows zhuanjiao_rows(const std::vector<ZhuanjiaoRow> &list)
{
    ListRows rows(2);
    rows.reserve(int(list.size()));
    // Each entry takes a row, because filter_zhuanjiao has already dealt with the list's end and
    // the thresholds. The full key goes along with the row, as the visible code is only its short
    // form.
    for (const ZhuanjiaoRow &r : list) {
        rows.addRow();
        rows.setKey(r.key);
        rows.setText(0, r.code);
        set_float2(rows, 1, r.gain);
    }
    return rows;
}
