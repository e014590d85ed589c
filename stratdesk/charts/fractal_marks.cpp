/*
 * Computes, without drawing, the levels and stars that the signal painters show. A level record
 * becomes a plain list and its text; a quote or today's rows become a band, which is then scanned
 * against the rows for crossings. star_marks relies on the valid flag set by star_band, and both
 * cap the last slot to the row array.
 */
#include "fractal_marks.h"

#include <algorithm>

QVector<float> marked_levels(const FENXING_LEVELS &record)
{
    QVector<float> levels;
    const int n = std::clamp(record.count, 0, FENXING_LEVELS_MAX);
    for (int i = 0; i < n; ++i)
        levels.append(record.items[i].price);
    return levels;
}

QString marked_levels_text(const QVector<float> &levels)
{
    QString text = QStringLiteral(" ");
    for (const float level : levels) {
        if (text.size() > 1)
            text += QStringLiteral("  ");
        text += QString::number(double(level), 'f', 2);
    }
    return text;
}

StarBand star_band(const NEW_DATA *quote, int32_t code, float preClose, const MinuteRow *rows, int last)
{
    float r = preClose, h = 0.0f, l = 100000.0f;
    if (quote && new_data_code(*quote) == code) {
        r = float(quote->pre_close) / PRICE_SCALE;
        h = float(quote->high) / PRICE_SCALE;
        l = float(quote->low) / PRICE_SCALE;
    } else {
        for (int i = 0; i <= std::min(last, FRACTAL_SLOTS - 1); ++i) {
            h = std::max(h, rows[i].price);
            l = std::min(l, rows[i].price);
        }
    }
    StarBand band;
    if (!(h > 0))
        return band;
    // The previous close is part of the band: a close of 10.00, high of 10.60 and low of 9.80 give
    // a range of 0.80, upper 10.50 and lower 9.85.
    const float top = std::max(r, h), bottom = std::min(l, r), range = top - bottom;
    band.valid = true;
    band.upper = bottom + 7 * range * 0.125f;
    band.lower = bottom + 0.125f * range * 0.5f;
    return band;
}

QVector<StarMark> star_marks(const MinuteRow *rows, int last, const StarBand &band)
{
    QVector<StarMark> marks;
    last = std::min(last, FRACTAL_SLOTS - 1);
    if (!band.valid)
        return marks;
    auto scan = [&](bool up) {
        const float level = up ? band.upper : band.lower;
        auto beyond = [&](float price) { return up ? price > level : price < level; };
        // Stops at slot 1 because a crossing needs the minute before it.
        for (int i = last; i >= 1; --i) {
            const float p = rows[i].price, q = rows[i - 1].price;
            if (!beyond(p) || beyond(q))
                continue;
            int m = i;
            // Prices are compared with the crossing's, not with the best so far: for 10.55, 10.70,
            // 10.60 above an upper level of 10.50, the star lands on 10.60.
            for (int j = i + 1; j <= last && beyond(rows[j].price); ++j)
                if (up ? rows[j].price > p : rows[j].price < p)
                    m = j;
            marks.append({up, m});
        }
    };
    scan(true);
    scan(false);
    return marks;
}
