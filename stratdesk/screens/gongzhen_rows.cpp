/*
 * Builds the rows of the resonance table from an array of records. gongzhen_row_records picks the
 * indexes to show, and gongzhen_rows adds a row for each and has write_gongzhen_row fill it. A
 * ListRows may keep only some columns, so the writer asks what is kept before it makes most cells.
 */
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
    // Alpha 0 makes this fully transparent, so a zero signal gets no visible colour.
    return QColor(1, 0, 0, 0);
}

std::vector<int> gongzhen_row_records(const GONGZHEN_DATA *records, int count, bool flaggedOnly)
{
    std::vector<int> out;
    out.reserve(flaggedOnly ? 256 : size_t(count));
    for (int i = 0; i < count; ++i) {
        // The first code of 0 or less ends the list, whatever count says: codes 5, 0, 7 give index
        // 0 alone.
        if (records[i].code <= 0)
            break;
        if (!flaggedOnly || records[i].flag != 0)
            out.push_back(i);
    }
    return out;
}

void write_gongzhen_row(ListRows &rows, const GONGZHEN_DATA &r, const SidNameFn &name)
{
    // A sort captures one column of every row: only its cell is made.
    if (rows.keepsKey() || rows.keeps(GZ_SID) || rows.keeps(GZ_NAME) || rows.keeps(GZ_PRICE)) {
        QString code = QString::number(r.code);
        // The key and the name lookup use the full code, so both come before it is shortened for
        // the SID cell.
        rows.setKey(code);
        if (rows.keeps(GZ_NAME))
            rows.setText(GZ_NAME, name ? name(code) : QString());
        if (code.size() == 8) {
            if (rows.keeps(GZ_PRICE)) {
                // An 8-digit code starting with 3 shows 1.5 as 1.500, the others as 1.50. A code
                // of another length gets no price here.
                const int decimals = code.startsWith(QLatin1Char('3')) ? 3 : 2;
                rows.setFloatShown(GZ_PRICE, r.price, QString::number(double(r.price), 'f', decimals));
            }
            code = sid8_to_sid6(code);
        }
        rows.setText(GZ_SID, code);
    }
    const int32_t signals_[4] = {r.s_signal, r.m_signal, r.w_signal, r.d_signal};
    const float changes[4] = {r.s_change, r.m_change, r.w_change, r.d_change};
    // Change and signal columns alternate, hence the step of 2: p = 2 is the W pair, at
    // GZ_S_CHANGE + 4 and GZ_S + 4.
    for (int p = 0; p < 4; ++p) {
        if (rows.keeps(GZ_S_CHANGE + 2 * p))
            rows.setFloat(GZ_S_CHANGE + 2 * p, round_cell(changes[p], 2));
        if (rows.keeps(GZ_S + 2 * p)) {
            rows.setInt(GZ_S + 2 * p, signals_[p]);
            rows.setBackground(GZ_S + 2 * p, sign_color(signals_[p]));
        }
    }
    rows.setInt(GZ_DATE, r.date);
}

ListRows gongzhen_rows(const GONGZHEN_DATA *records, int count, bool flaggedOnly, const SidNameFn &name)
{
    ListRows rows(GZ_COLUMNS);
    const std::vector<int> shown = gongzhen_row_records(records, count, flaggedOnly);
    rows.reserve(int(shown.size()));
    for (const int i : shown) {
        // The setters take no row number, so the row has to be added before it is written.
        rows.addRow();
        write_gongzhen_row(rows, records[i], name);
    }
    return rows;
}
