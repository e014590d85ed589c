/*
 * Turns raw 4KA records into table cells and holds the page settings that go with them. The today
 * and the history path fill the signal columns differently, the first with plain numbers and the
 * second with stage texts, and then share one helper for the gains, events, price and date.
 * Background colours come from the flags through ka4_flag_argb, with separate kinds for signals
 * and events.
 */
#include "ka4_cells.h"

#include "ka4_scans.h"
#include "records/ka4.h"
#include "table_cells.h"

#include <cstring>

namespace {

const QString SIGNAL = QStringLiteral("0");
const QString EVENT = QStringLiteral("1");

QColor argb(uint32_t v) { return QColor::fromRgba(v); }

void set_gains_and_events(ListRows &rows, const KA4_HIS_DAY &d)
{
    rows.setFloat(KA4_COL_MAX_GAIN, round_cell(d.max_gain, 2));
    rows.setFloat(KA4_COL_CUM_GAIN, round_cell(d.cum_gain, 2));
    // The order here is the column order from KA4_COL_EVENTS on: turn_point, for instance, lands
    // in column 14, whose header the page supplies.
    const int8_t events[4] = {d.yin_red, d.add_point, d.turn_point, d.accel_zone};
    for (int k = 0; k < 4; ++k) {
        if (!rows.keeps(KA4_COL_EVENTS + k))  // a sort's capture of another column
            continue;
        rows.setInt(KA4_COL_EVENTS + k, events[k]);
        rows.setBackground(KA4_COL_EVENTS + k, argb(ka4_flag_argb(events[k], EVENT)));
    }
    rows.setFloat(KA4_COL_PRICE, round_cell(d.price, 2));
    rows.setInt(KA4_COL_DATE, d.ddate);
}

}  // namespace

QList<int> ka4_hidden_columns() { return {3, 5, 7, 9, KA4_COL_PRICE}; }

ListPageSpec ka4_page_spec(const char *className, const QString &header14)
{
    ListPageSpec s;
    s.className = className;
    // Headers and sizing row both have 18 entries, matched by position to the Ka4Column numbers; a
    // new column must go into both.
    s.headers = QStringList{"SID",  "Sname", "KA1",      "f1",       "KA2",    "f2",    "KA3",    "f3",     "KA4",
                            "f4",   "最大涨幅", "累积涨幅", "阴线翻红", "加仓点", header14, "加速区", "最新价", "ddate"};
    s.sizingRow = QStringList{"999999",   "上证指数 ", "-10.0000", "-2",     "-10.0000", "-2",
                              "-10.0000", "-2",        "-10.0000", "-2",     "999999",   "999999",
                              "999999",   "1",         "1",        "1",      "99999999", "20160101"};
    s.hiddenColumns = ka4_hidden_columns();
    s.fixHiddenColumns = true;
    s.initialSortColumn = KA4_COL_MAX_GAIN;
    s.initialSortOrder = Qt::DescendingOrder;
    s.dateColumn = -1;  // a history row is never selected by its date
    s.hisRowLimit = LIST_HIS_DAYS;
    return s;
}

void ka4_today_cells(ListRows &rows, const char *record)
{
    KA4_DATA r;
    // The copy gives a properly aligned KA4_DATA whatever the address of record.
    memcpy(&r, record, sizeof r);
    const KA4_HIS_DAY &d = r.day;
    const float ka[4] = {d.KA1, d.KA2, d.KA3, d.KA4};
    const int8_t flags[4] = {d.f1, d.f2, d.f3, d.f4};
    for (int k = 0; k < 4; ++k) {
        if (!rows.keeps(KA4_COL_KA1 + 2 * k) && !rows.keeps(KA4_COL_KA1 + 2 * k + 1))
            continue;  // a sort's capture of another column
        // Only the cell shows the floor; the table keeps the server's value.
        rows.setFloat(KA4_COL_KA1 + 2 * k, round_cell(ka4_shown_value(ka[k]), 2));
        rows.setInt(KA4_COL_KA1 + 2 * k + 1, flags[k]);
        rows.setBackground(KA4_COL_KA1 + 2 * k, argb(ka4_flag_argb(flags[k], SIGNAL)));
    }
    set_gains_and_events(rows, d);
}

void ka4_history_cells(ListRows &rows, const char *blob, int day, bool betaMark)
{
    // Nothing here checks day, and days[day] is read before the scans do their own range test, so
    // the caller must pass a valid index. Column 0 must already hold the code, since the
    // thresholds of the scans depend on it.
    const KA4_HIS_DAY *days = reinterpret_cast<const KA4_HIS_DATA *>(blob)->days;
    const KA4_HIS_DAY &d = days[day];
    const Ka4StageTexts t = ka4_stage_texts(rows.text(0), day, days, betaMark);
    const QString texts[4] = {t.ka1, t.ka2, t.ka3, t.ka4};
    const int8_t flags[4] = {d.f1, d.f2, d.f3, d.f4};
    for (int k = 0; k < 4; ++k) {
        const int col = KA4_COL_KA1 + 2 * k;
        rows.setText(col, texts[k]);
        rows.setInt(col + 1, flags[k]);
        rows.setBackground(col, argb(ka4_flag_argb(flags[k], SIGNAL)));
    }
    // Has to follow the loop, which has just given this cell its flag colour.
    if (t.top)
        rows.setBackground(KA4_COL_KA1, argb(KA4_TOP_ARGB));
    rows.setAlignment(KA4_COL_KA1 + 2, Qt::AlignRight | Qt::AlignVCenter);
    // The beta mark requires f2 = 2, so the white text stands on the red background set above.
    rows.setForeground(KA4_COL_KA1 + 2, t.beta ? QColor(255, 255, 255) : QColor(0, 0, 0));
    rows.setAlignment(KA4_COL_KA1 + 4, Qt::AlignRight | Qt::AlignVCenter);
    set_gains_and_events(rows, d);
}
