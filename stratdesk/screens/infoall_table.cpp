/*
 * Lays out the indicator blocks in an item model, block b taking row 2 * b for its title and
 * headings and row 2 * b + 1 for its values. Titles and headings depend on no record, so they can
 * be written apart from the values, which are rewritten for each security. The value writer fills
 * in code and name, then hands each part of the record to a helper that knows its own row.
 * Headings and helpers share no column table: the order of a heading list must match the column
 * numbers in its helper.
 */
#include "infoall_table.h"

#include "q4ka.h"
#include "qjiangenzhengfang.h"
#include "qjunzhi.h"
#include "qyalizhicheng.h"
#include "qyinlichang.h"
#include "qyuceliangchuanyuenway.h"
#include "table_cells.h"

#include <QStandardItem>
#include <QStandardItemModel>

namespace {

// Indexed by block, in the same order as the cases of infoall_block_headings and the helpers'
// rows.
const char *const kTitles[INFOALL_BLOCKS] = {"时间结构-波段窗口", "时间结构-时间阻力", "空间结构-空间关口",
                                             "空间结构-压力支撑", "能量结构-4KA",      "能量结构-均值",
                                             "能量结构-量高能区"};

QStringList headings(std::initializer_list<const char *> rest)
{
    // These two take columns 1 and 2 in every block, which is why the helpers start their own
    // values at column 3.
    QStringList h{QStringLiteral("SID"), QStringLiteral("Sname")};
    for (const char *t : rest)
        h << QString::fromUtf8(t);
    return h;
}

void text_cell(QStandardItemModel *model, int row, int column, const QString &text)
{
    // The model owns the new item and deletes the one it replaces, so a colour kept on the old
    // item goes with it.
    model->setItem(row, column, new QStandardItem(text));
}

void write_band(QStandardItemModel *m, const JIANGENZHENGFANG_DATA &b)
{
    const int r = 1;
    const JIANGENZHENGFANG_HIS_DAY &d = b.day;
    set_cell_float2(m, d.price, r, 3);
    // Pairs phi and pho in heading order: values[0], phi1, goes to column 4 and values[9], pho5,
    // to column 13.
    const float values[10] = {d.phi1, d.pho1, d.phi2, d.pho2, d.phi3, d.pho3, d.phi4, d.pho4, d.phi5, d.pho5};
    for (int k = 0; k < 10; ++k)
        set_cell_float2(m, values[k], r, 4 + k);
    set_cell_float2(m, d.high, r, 14);
    set_cell_float2(m, d.low, r, 15);
    // The jump for this row in infoall_nav.cpp names column 16 as its date column, so the two must
    // change together.
    set_cell_int(m, d.date, r, 16);
    // Column 5 is pho1 (values[1], 4 + 1); its colour depends on the step as well as on the
    // figure.
    set_cell_background(m, r, 5, jiangenzhengfang_pho1_color(d.pho1, d.step));
}

void write_density(QStandardItemModel *m, const SHIJIANMIDU_HIS_DAY &t)
{
    const int r = 3;
    // Shortest period first and the total last, filling columns 3 to 8 as the headings do.
    const int32_t density[6] = {t.day_density,     t.week_density, t.month_density,
                                t.quarter_density, t.year_density, t.total_density};
    for (int k = 0; k < 6; ++k)
        set_cell_int(m, density[k], r, 3 + k);
    set_cell_float2(m, t.high, r, 9);
    set_cell_float2(m, t.low, r, 10);
    set_cell_float2(m, t.price, r, 11);
    // Column 12 is also the date column of this row's jump in infoall_nav.cpp.
    set_cell_int(m, t.date, r, 12);
}

void write_gates(QStandardItemModel *m, const YINLICHANG_DATA &g)
{
    const int r = 5;
    // The B levels run downwards in number and the T levels upwards, so B4 to B1 fill columns 4 to
    // 7 and T1 to T9 columns 8 to 16. The colour loop below takes its neighbours from this order.
    const float levels[13] = {g.B4, g.B3, g.B2, g.B1, g.T1, g.T2, g.T3, g.T4, g.T5, g.T6, g.T7, g.T8, g.T9};
    set_cell_float2(m, g.close, r, 3);
    for (int k = 0; k < 13; ++k)
        set_cell_float2(m, levels[k], r, 4 + k);
    set_cell_int(m, g.ddate, r, 17);
    // Each level against its neighbours in the list: the next one first, then the one before;
    // B1 and T1 only look away from each other.
    for (int k = 0; k < 13; ++k) {
        const int column = 4 + k;
        // The end tests also keep the neighbour index inside the array: k = 0 would otherwise read
        // levels[-1], and k = 12 levels[13]. In the middle, k = 3 (B1, column 7) is compared with
        // levels[2], B2, and k = 4 (T1, column 8) with levels[5], T2.
        const bool lowEnd = k == 0 || k == 4;  // B4, T1: only the next level
        const bool highEnd = k == 3 || k == 12;  // B1, T9: only the one before
        if (lowEnd)
            set_color_yinlichang(m, r, column, g.close, levels[k], levels[k + 1]);
        else if (highEnd)
            set_color_yinlichang(m, r, column, g.close, levels[k], levels[k - 1]);
        else
            set_color_yinlichang_2(m, r, column, g.close, levels[k], levels[k + 1], levels[k - 1]);
    }
}

void write_pressure(QStandardItemModel *m, const YALIZHICHENG_DATA &p)
{
    const int r = 7;
    set_cell_float2(m, p.price, r, 3);
    // Both supports come before both pressures, as in the headings; each is coloured by comparison
    // with the current price.
    const float levels[4] = {p.zhicheng1, p.zhicheng2, p.yali1, p.yali2};
    for (int k = 0; k < 4; ++k) {
        set_cell_float2(m, levels[k], r, 4 + k);
        set_color_yalizhicheng(m, r, 4 + k, p.price, levels[k]);
    }
    set_cell_int(m, p.time, r, 8);
    set_cell_int(m, p.date, r, 9);
}

void write_ka4(QStandardItemModel *m, const KA4_HIS_DAY &k)
{
    const int r = 9;
    const float ka[4] = {k.KA1, k.KA2, k.KA3, k.KA4};
    // These states only choose the colours of the KA cells and are not shown themselves: f3
    // colours KA3 in column 5.
    const int8_t state[4] = {k.f1, k.f2, k.f3, k.f4};
    for (int i = 0; i < 4; ++i) {
        set_cell_float2(m, ka[i], r, 3 + i);
        set_color_4ka(m, state[i], r, 3 + i, QStringLiteral("0"));
    }
    set_cell_float2(m, k.max_gain, r, 7);
    set_cell_float2(m, k.cum_gain, r, 8);
    // Unlike the KA figures, each mark is both shown and the source of its own colour, and the
    // colour rule is called with "1" instead of "0".
    const int8_t mark[4] = {k.yin_red, k.add_point, k.turn_point, k.accel_zone};
    for (int i = 0; i < 4; ++i) {
        set_cell_int(m, mark[i], r, 9 + i);
        set_color_4ka(m, mark[i], r, 9 + i, QStringLiteral("1"));
    }
    set_cell_int(m, k.ddate, r, 13);
}

void write_rates(QStandardItemModel *m, const INFOALL_JUNZHI &j)
{
    const int r = 11;
    for (int i = 0; i < 4; ++i) {
        // Only the odd entries are shown: i = 0 takes rate[1] for column 3, and i = 3 takes
        // rate[7] for column 6, so the array needs at least eight entries.
        const float rate = j.rate[2 * i + 1];
        set_cell_float2(m, rate, r, 3 + i);
        set_color_junzhi(m, rate, r, 3 + i);
    }
    set_cell_int(m, j.date, r, 7);
}

void write_zones(QStandardItemModel *m, const INFOALL_LIANGGAONENG &z)
{
    const int r = 13;
    // The four counts stand under the day, week, month and quarter headings, in columns 3 to 6.
    for (int i = 0; i < 4; ++i)
        set_count_yuceliangchuanyuenway(m, z.zone[i].count, r, 3 + i);
    set_cell_int(m, z.date, r, 7);
}

}  // namespace

QString infoall_block_title(int block)
{
    // A block outside the table gives a null string instead of reading past kTitles.
    return block >= 0 && block < INFOALL_BLOCKS ? QString::fromUtf8(kTitles[block]) : QString();
}

QStringList infoall_block_headings(int block)
{
    // A heading added or moved here shifts the columns after it, and the block's helper must
    // follow. Block 2 shows the count: 2 shared headings and 15 of its own end at column 17, where
    // write_gates puts the date.
    switch (block) {
    case 0:
        return headings({"price", "phi1", "pho1", "phi2", "pho2", "phi3", "pho3", "phi4", "pho4", "phi5", "pho5",
                         "高位", "低位", "日期"});
    case 1:
        return headings({"日密度", "周密度", "月密度", "季密度", "年密度", "总密度", "高位", "低位", "price", "日期"});
    case 2:
        return headings({"收盘价", "B4", "B3", "B2", "B1", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9",
                         "日期"});
    case 3:
        return headings({"最新价", "支撑1", "支撑2", "压力1", "压力2", "时间", "日期"});
    case 4:
        return headings({"KA1", "KA2", "KA3", "KA4", "最大涨幅", "累积涨幅", "阴线翻红", "加仓点", "减仓点", "加速区",
                         "日期"});
    case 5:
        return headings({"日率", "周率", "月率", "季率", "日期"});
    case 6:
        return headings({"  日  ", "  周  ", "  月  ", "  季  ", "ddate"});
    default:
        // An unknown block has no headings, not even the two shared ones.
        return {};
    }
}

void infoall_write_titles(QStandardItemModel *model)
{
    for (int b = 0; b < INFOALL_BLOCKS; ++b)
        text_cell(model, 2 * b, 0, infoall_block_title(b));
}

void infoall_write_headings(QStandardItemModel *model)
{
    for (int b = 0; b < INFOALL_BLOCKS; ++b) {
        const QStringList h = infoall_block_headings(b);
        // Blocks differ in length, so the cells to the right of a shorter block's last heading are
        // left untouched.
        for (int c = 0; c < h.size(); ++c)
            text_cell(model, 2 * b, 1 + c, h[c]);
    }
}

void infoall_write_values(QStandardItemModel *model, const INFOALL_DATA &info, const QString &displayCode,
                          const QString &name)
{
    // Steps over the even rows, so titles and headings survive every rewrite.
    for (int r = 1; r < INFOALL_ROWS; r += 2) {
        text_cell(model, r, 1, displayCode);
        text_cell(model, r, 2, name);
    }
    write_band(model, info.band);
    write_density(model, info.shijianmidu.day);
    write_gates(model, info.gates);
    write_pressure(model, info.pressure);
    write_ka4(model, info.ka4.day);
    write_rates(model, info.junzhi);
    write_zones(model, info.lianggaoneng);
}
