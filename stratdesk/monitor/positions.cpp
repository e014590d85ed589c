/*
 * Matches columns by title instead of position, so terminals with different column orders give the
 * same four cells.
 */
#include "positions.h"

#include "fixed_text.h"

QVector<QStringList> positions_from_record(const TableRecord &record)
{
    QVector<QStringList> out;
    QString header[16];
    for (int c = 0; c < 16; ++c)
        header[c] = from_gbk_field(record.header[c]);
    // Without a "证券代码" column counts stays false for each row, and the list comes back empty.
    for (const auto &row : record.rows) {
        if (row[0][0] == '\0')
            break;
        bool counts = false;
        for (int c = 0; c < 16; ++c) {
            if (header[c] != QStringLiteral("证券代码"))
                continue;
            const QString code = from_gbk_field(row[c]);
            // Rows collected so far are still returned.
            if (code.size() != 6)
                return out;
            counts = code.toInt() > 0;
        }
        if (!counts)
            continue;
        // A column that is missing leaves its cell empty, so the four positions keep their
        // meaning: code, name, sellable quantity, cost.
        QStringList cells{QString(), QString(), QString(), QString()};
        for (int c = 0; c < 16; ++c) {
            const QString &h = header[c];
            const QString text = from_gbk_field(row[c]);
            if (h == QStringLiteral("证券代码"))
                cells[0] = text;
            else if (h == QStringLiteral("证券名称"))
                cells[1] = text;
            else if (h == QStringLiteral("可用股份") || h == QStringLiteral("可卖数量"))
                cells[2] = text;
            else if (h.contains(QStringLiteral("成本价")) || h == QStringLiteral("持仓均价"))
                cells[3] = text;
        }
        out.push_back(cells);
    }
    return out;
}
