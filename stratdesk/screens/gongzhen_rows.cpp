#include "gongzhen_rows.h"

#include "sid_map.h"
#include "table_cells.h"

#include <algorithm>

QStringList gongzhen_headers()
{
    return {QStringLiteral("SID"), QStringLiteral("Sname"), QStringLiteral("涨幅"), QStringLiteral("S"),
            QStringLiteral("涨幅"), QStringLiteral("M"),    QStringLiteral("涨幅"), QStringLiteral("W"),
            QStringLiteral("涨幅"), QStringLiteral("D"),    QStringLiteral("日期"), QStringLiteral("最新价")};
}

QColor sign_color(int value)
{
    if (value > 0)
        return QColor(255, 0, 0);
    if (value < 0)
        return QColor(0, 255, 0);
    return QColor(1, 0, 0, 0);
}

ListRows gongzhen_rows(const GONGZHEN_DATA *records, int count, bool flaggedOnly, const SidNameFn &name)
{
    ListRows rows(GZ_COLUMNS);
    rows.reserve(flaggedOnly ? 256 : count);
    for (int i = 0; i < count; ++i) {
        const GONGZHEN_DATA &r = records[i];
        if (r.code <= 0)
            break;
        if (flaggedOnly && r.flag == 0)
            continue;
        rows.addRow();
        QString code = QString::number(r.code);
        const QString sname = name ? name(code) : QString();
        if (code.size() == 8) {
            const int decimals = code.startsWith(QLatin1Char('3')) ? 3 : 2;
            rows.setFloatShown(GZ_PRICE, r.price, QString::number(double(r.price), 'f', decimals));
            code = sid8_to_sid6(code);
        }
        rows.setText(GZ_SID, code);
        rows.setText(GZ_NAME, sname);
        const int32_t signals_[4] = {r.s_signal, r.m_signal, r.w_signal, r.d_signal};
        const float changes[4] = {r.s_change, r.m_change, r.w_change, r.d_change};
        for (int p = 0; p < 4; ++p) {
            rows.setFloat(GZ_S_CHANGE + 2 * p, round_cell(changes[p], 2));
            rows.setInt(GZ_S + 2 * p, signals_[p]);
            rows.setBackground(GZ_S + 2 * p, sign_color(signals_[p]));
        }
        rows.setInt(GZ_DATE, r.date);
    }
    return rows;
}

ListRows flagged_gongzhen_rows(const GONGZHEN_DATA *records, ListRows &all)
{
    // Row i of all is record i: the whole list takes every record up to the first empty one.
    ListRows rows(all.columns());
    rows.reserve(256);
    const std::vector<ListCell> &cells = all.cells();  // read only
    const size_t columns = size_t(all.columns());
    for (int i = 0; i < all.rows(); ++i) {
        if (records[i].flag == 0)
            continue;
        rows.addRow();
        std::copy_n(cells.begin() + std::ptrdiff_t(size_t(i) * columns), columns,
                    rows.cells().end() - std::ptrdiff_t(columns));
    }
    return rows;
}
