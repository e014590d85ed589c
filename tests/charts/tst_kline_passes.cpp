// The indicator passes and the day aggregation of KLineSeries against hand-computed tables.
#include "chart_params.h"
#include "intraday_lines.h"
#include "kline_series.h"

#include <QtTest>
#include <cstring>

namespace {

// Unset fields of the bar are zero because of the value initialisation, and the tests lean on
// that: a zero found in ma5, dif or ema1 after a pass means that the pass left the bar alone. Date
// and volume default to 0 for passes that work on prices only.
KLINE_DATA bar(double open, double high, double low, double close, int32_t date = 0, double volume = 0)
{
    KLINE_DATA b{};
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    b.date = date;
    b.volume = volume;
    return b;
}

// All four prices of a bar are the same close, so a pass that reads highs and lows sees no range
// inside a bar. Dates and volumes stay 0, which rules these series out for the aggregation and
// merge tests.
KLineSeries closes(std::initializer_list<double> values)
{
    KLineSeries s;
    for (double c : values)
        s.bars.push_back(bar(c, c, c, c));
    return s;
}

// A Gann-square history of the given days (oldest first), stored newest first as the cache
// holds it. The day at `marked` has levels on multiples of 45: both marks.
JIANGENZHENGFANG_HIS_DATA history(const std::vector<int> &dates, int marked)
{
    JIANGENZHENGFANG_HIS_DATA h;
    // Days past the given ones keep date 0, so they can't match a bar.
    std::memset(&h, 0, sizeof h);
    const int n = int(dates.size());
    for (int i = 0; i < n; ++i) {
        // Reverses the order: with five dates, dates[0] goes to days[4] and dates[4] to days[0].
        // The caller must pass dates from oldest to newest and no more than the array holds.
        JIANGENZHENGFANG_HIS_DAY &d = h.days[n - 1 - i];
        d.date = dates[i];
        // The unmarked levels run 100.30, 100.31 and so on, away from 90 and 135, so no other day
        // can set a mark by accident. A `marked` of -1 matches no index and gives a history
        // without marks.
        d.phi1 = i == marked ? 90.0f : 100.3f + 0.01f * i;
        d.pho1 = i == marked ? 45.0f : 100.5f;
    }
    return h;
}


}  // namespace

// A slot whose name ends in _data fills the table for the slot without that ending, which then
// runs once for each row. The tests call the passes directly on small series, except for the two
// that go through buildDays. What they share is the set of global parameters, so a test must set
// the ones it depends on before it calls a pass, or rely on the defaults.
class TstKLinePasses : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. Tests write
    // globals such as g_welog_p and g_vol_m1, while welog_line_weights sets none and works with
    // the defaults, so without the reset results would depend on the order of the tests.
    void init() { resetChartParams(); }

    void macd_from_zero()
    {
        KLineSeries s = closes({10.0, 11.0, 12.0, 11.5});
        s.calcMACD();
        // Both averages start from 0, not from the first close.
        const double expected[4][5] = {{0, 0, 0, 0, 0},
                                       {1.692307692, 0.814814815, 0.877492877, 0.175498575, 1.403988604},
                                       {3.278106509, 1.643347051, 1.634759458, 0.467350752, 2.334817412},
                                       {4.543013200, 2.373469491, 2.169543708, 0.807789343, 2.723508730}};
        for (int i = 0; i < 4; ++i) {
            const KLINE_DATA &b = s.bars[i];
            const double got[5] = {b.ema1, b.ema2, b.dif, b.dea, b.macd};
            for (int k = 0; k < 5; ++k)
                QVERIFY2(qAbs(got[k] - expected[i][k]) < 1e-8, qPrintable(QStringLiteral("bar %1 value %2").arg(i).arg(k)));
        }
    }

    void macd_stops_at_small_close()
    {
        // A close of 0.05 at bar 0 already counts as too small, so the pass ends before it writes
        // anything, even though the later closes are normal.
        KLineSeries first = closes({0.05, 11.0, 12.0});
        first.calcMACD();
        for (const KLINE_DATA &b : first.bars)
            QCOMPARE(b.dif, 0.0);

        KLineSeries middle = closes({10.0, 11.0, 0.0, 12.0});
        middle.calcMACD();
        // A small close in the middle ends the pass there without undoing earlier work: bar 1
        // keeps its values, and bar 3 stays at zero although its own close is 12.
        QVERIFY(middle.bars[1].dif != 0);
        QCOMPARE(middle.bars[2].ema1, 0.0);
        QCOMPARE(middle.bars[3].ema1, 0.0);
    }

    void golden_levels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("window");
        QTest::addColumn<float>("high");
        QTest::addColumn<float>("low");
        // Bar i has high 10 + i and low 5 - i.
        QTest::newRow("three bars: none") << 3 << 80 << 0.0f << 0.0f;
        // The three newest bars never enter the window, so four bars are the fewest that give
        // levels. Here bar 0 alone gives 10 and 5, a range of 5, and a middle level of 7.5.
        QTest::newRow("four bars: bar 0 alone") << 4 << 80 << 10.0f << 5.0f;
        // Bars 0 to 6 remain of the ten: bar 6 has the highest high, 10 + 6 = 16, and the lowest
        // low, 5 - 6 = -1.
        QTest::newRow("three newest left out") << 10 << 80 << 16.0f << -1.0f;
    }
    void golden_levels()
    {
        QFETCH(int, count);
        QFETCH(int, window);
        QFETCH(float, high);
        QFETCH(float, low);
        g_welog_n = window;
        KLineSeries s;
        for (int i = 0; i < count; ++i)
            s.bars.push_back(bar(7, 10 + i, 5 - i, 7));
        s.calcGoldenLevels();
        const float r = high - low;
        // The order of this array is the order of goldenLevels: high and low first, then the
        // fractions of the range counted down from the high. The factors are doubles and the
        // result is rounded to float once, at the end. Without a window both ends are 0, so all
        // seven levels are 0.
        const float expected[7] = {high,          low,           float(high - 0.125 * r), float(high - 0.382 * r),
                                   float(high - 0.5 * r), float(high - 0.618 * r), float(high - 0.875 * r)};
        for (int k = 0; k < 7; ++k)
            QCOMPARE(s.goldenLevels[k], expected[k]);
    }

    void golden_window_length()
    {
        // Highs rise to the newest bars: with N = 3 the window is bars n-6 .. n-4.
        g_welog_n = 3;
        KLineSeries s;
        // The three newest highs, 50 to 70, are larger than the rest, so a window that reached
        // them would show at once. The 30 at bar 0 shows when the window has grown to the oldest
        // bar.
        const double highs[8] = {30, 11, 12, 13, 14, 50, 60, 70};
        for (double h : highs)
            s.bars.push_back(bar(10, h, 9, 10));
        s.calcGoldenLevels();
        QCOMPARE(s.goldenLevels[0], 14.0f);
        // With N = 4 the window is bars 1 to 4 and the high is still 14; with N = 5 it also takes
        // in bar 0, and the high jumps to 30. The window grows towards older bars while its newest
        // bar stays n-4.
        g_welog_n = 4;
        s.calcGoldenLevels();
        QCOMPARE(s.goldenLevels[0], 14.0f);
        g_welog_n = 5;
        s.calcGoldenLevels();
        QCOMPARE(s.goldenLevels[0], 30.0f);
    }

    void welog_table()
    {
        // P = 3 is the length of the high and low window: at bar 4 it covers bars 2 to 4, so bar
        // 1's high of 11 has dropped out and the high is 10.75.
        g_welog_p = 3;
        g_welog_d = 2;
        g_welog_u = 1;
        KLineSeries s;
        s.bars = {bar(10, 10.5, 9.5, 10), bar(10, 11, 9.75, 10.5), bar(10.5, 10.75, 9.25, 10),
                  bar(10, 10.5, 9.5, 10.25), bar(10.25, 10.5, 10, 10.25)};
        s.calcWelog();
        // high, low, high mark, high age, low mark, low age, span
        const float expected[5][7] = {{10.5f, 9.5f, 1, 0, 1, 0, 1},  {11, 9.5f, 1, 0, 0, 1, 2},
                                      {11, 9.25f, 0, 1, 1, 0, 2},    {11, 9.25f, 0, 2, 0, 1, 3},
                                      {10.75f, 9.25f, 0, 3, 0, 2, 4}};
        for (int i = 0; i < 5; ++i) {
            const KLINE_DATA &b = s.bars[i];
            const float got[7] = {b.welogHigh, b.welogLow, b.welogHighMark, b.welogHighAge,
                                  b.welogLowMark, b.welogLowAge, b.welogSpan};
            for (int k = 0; k < 7; ++k)
                QVERIFY2(got[k] == expected[i][k], qPrintable(QStringLiteral("bar %1 value %2: %3").arg(i).arg(k).arg(got[k])));
        }
        QCOMPARE(s.bars[0].welogPrice, 10.0f);
        QCOMPARE(s.bars[1].welogPrice, 10.375f);
        QCOMPARE(s.bars[0].welogLine1, 10.0f);
        // The weights 20 down to 1 add up to 210. Places before the start of the series are filled
        // with bar 0's price, so bar 1 gives 20 * 10.375 + 190 * 10 = 2107.5. The second line then
        // averages the first line's values so far, here those of bars 0 and 1.
        QVERIFY(qAbs(s.bars[1].welogLine1 - 2107.5f / 210) < 1e-5);
        QVERIFY(qAbs(s.bars[1].welogLine2 - (10.0f + 2107.5f / 210) / 2) < 1e-5);
        // The swing search over bars 3, 2, 1 (span 3 of bar n - 1 - U).
        QCOMPARE(s.bandHigh, 11.0f);
        QCOMPARE(s.bandLow, 9.25f);
        // Distances count from the newest bar, not from bar 3 where the search starts: the high 11
        // is at bar 1, so 4 - 1 = 3, and the low 9.25 is at bar 2, so 4 - 2 = 2. Each swing span
        // is its distance plus one, and bandSpanShort and bandSpan are the smaller and the larger
        // of the two.
        QCOMPARE(s.swingHighAgo, 3);
        QCOMPARE(s.swingLowAgo, 2);
        QCOMPARE(s.swingHighSpan, 4);
        QCOMPARE(s.swingLowSpan, 3);
        QCOMPARE(s.bandSpanShort, 3);
        QCOMPARE(s.bandSpan, 4);
    }

    void welog_new_high_compares_against_single_precision()
    {
        // The window keeps its high in single precision; a bar high that float cannot hold is
        // never equal to it and sets no mark.
        g_welog_p = 3;
        KLineSeries s;
        s.bars = {bar(10, 10.5, 9.5, 10), bar(10, 11.1, 9.75, 10.5)};
        s.calcWelog();
        // As a float 11.1 becomes slightly larger than the double 11.1, so the comparison fails
        // and the age runs on from bar 0's mark to 1.
        QCOMPARE(s.bars[1].welogHigh, float(11.1));
        QCOMPARE(s.bars[1].welogHighMark, 0.0f);
        QCOMPARE(s.bars[1].welogHighAge, 1.0f);
        // Once the bar's high is itself a value that float can hold, the same window high equals
        // it and the mark appears. A change to the precision of either side would break the first
        // half of this test.
        s.bars[1].high = double(float(11.1));
        s.calcWelog();
        QCOMPARE(s.bars[1].welogHighMark, 1.0f);
    }

    void welog_line_weights()
    {
        // W(i) = i: bars 25 .. 7 weigh 20 .. 2, bar 5 weighs 1, bar 6 nothing.
        KLineSeries s;
        for (int i = 0; i < 30; ++i)
            s.bars.push_back(bar(i, i, i, i));
        s.calcWelog();
        // Starts with bar 5's share, 1 * 5. An unbroken run of 20 bars would use bar 6 there and
        // make the sum larger by 1, which moves the line by 1/210, about 0.005, and so well beyond
        // the tolerance of 1e-4.
        double sum = 5;
        for (int k = 0; k <= 18; ++k)
            sum += (20 - k) * (25 - k);
        QVERIFY(qAbs(s.bars[25].welogLine1 - sum / 210) < 1e-4);
    }

    void welog_short_series_keeps_swing_values()
    {
        KLineSeries s = closes({10, 11, 12});
        // No bar here has a price near 42, so finding 42 and 7 again proves that the swing search
        // did not write to the members. With the default parameters three bars are too few for it,
        // and values from an earlier run stay in place.
        s.bandHigh = 42;
        s.bandSpan = 7;
        s.calcWelog();
        QCOMPARE(s.bandHigh, 42.0f);
        QCOMPARE(s.bandSpan, 7);
    }

    void day_band()
    {
        g_fPreClose = 10.0f;
        KLineSeries s;
        // The band is computed bar by bar while the series grows, as each K and D builds on the
        // previous bar's. Calls must therefore go in order from bar 0. The open stays 0, as no
        // expected value depends on it.
        for (double c : {10.2, 10.4, 10.0}) {
            s.bars.push_back(bar(0, c, c, c));
            s.calcDayBand(int(s.bars.size()) - 1);
        }
        const KLINE_DATA &b = s.bars[2];
        QCOMPARE(b.dayHighClose, 10.4f);
        QCOMPARE(b.dayLowClose, 10.0f);
        // The band also takes in the previous close: upper is the larger of 10.4 and 10, lower the
        // smaller of 10.0 and 10. The base line is the middle, 10.2, and the other lines divide
        // each half: 10.3 and 10.25 above it, 10.1 and 10.05 below.
        QCOMPARE(b.dayUpper, 10.4f);
        QCOMPARE(b.dayLower, 10.0f);
        QVERIFY(qAbs(b.baseLine - 10.2f) < 1e-5);
        QVERIFY(qAbs(b.upper50 - 10.3f) < 1e-5);
        QVERIFY(qAbs(b.lower50 - 10.1f) < 1e-5);
        QVERIFY(qAbs(b.upper25 - 10.25f) < 1e-5);
        QVERIFY(qAbs(b.lower75 - 10.05f) < 1e-5);
        QCOMPARE(s.bars[1].rsv, 100.0f);
        QCOMPARE(b.rsv, 0.0f);
        // K takes two thirds of its previous value and one third of rsv, and D does the same with
        // K. Starting from 0, bar 1 gives K = 100/3 and D = 100/9. At bar 2 rsv is 0, so K falls
        // to 200/9, and D becomes 2/3 * 100/9 + 1/3 * 200/9 = 400/27.
        QVERIFY(qAbs(s.bars[1].kLine - 100.0f / 3) < 1e-4);
        QVERIFY(qAbs(s.bars[1].dLine - 100.0f / 9) < 1e-4);
        QVERIFY(qAbs(b.kLine - 200.0f / 9) < 1e-4);
        QVERIFY(qAbs(b.dLine - 400.0f / 27) < 1e-4);
        // Same weights as the welog line, with the first close standing in for the missing bars:
        // 20 * 10.0 + 19 * 10.4 + 171 * 10.2 = 2141.8. The trend line averages this with the
        // values of bars 0 and 1, which are 10.2 and 2146/210.
        QVERIFY(qAbs(b.dayWma - 2141.8f / 210) < 1e-4);
        QVERIFY(qAbs(b.trendLine - (10.2f + 2146.0f / 210 + 2141.8f / 210) / 3) < 1e-4);
    }

    void day_band_flat_and_high_previous_close()
    {
        g_fPreClose = 10.0f;
        KLineSeries flat = closes({10, 10, 10});
        for (int i = 0; i < 3; ++i)
            flat.calcDayBand(i);
        for (const KLINE_DATA &b : flat.bars) {
            // With all closes equal the range is zero and rsv would be 0/0; the rule is that it
            // counts as 0, which keeps K and D at 0 too.
            QCOMPARE(b.rsv, 0.0f);
            QCOMPARE(b.kLine, 0.0f);
            QCOMPARE(b.dLine, 0.0f);
        }
        g_fPreClose = 11.0f;
        KLineSeries below = closes({10.2, 10.4});
        // Bar 0 has not been through the pass, yet its close 10.2 becomes the lower edge, so the
        // extremes come from the closes themselves and not from fields stored by an earlier call.
        // The upper edge is the previous close of 11, which no close of the day reached.
        below.calcDayBand(1);
        QCOMPARE(below.bars[1].dayUpper, 11.0f);
        QCOMPARE(below.bars[1].dayLower, 10.2f);
    }

    void second_band_on_a_flat_day()
    {
        // Every close at the previous close: no range to place the close in, and no NaN.
        g_fPreClose = 10.0f;
        KLineSeries s = closes({10, 10});
        s.calcAltBand(0);
        s.calcAltBand(1);
        s.calcZoneLines(1);
        QCOMPARE(s.bars[1].altRsv, 0.0f);
        QCOMPARE(s.bars[1].altK, 0.0f);
        QCOMPARE(s.bars[1].zoneTop, 10.0f);
    }

    void moving_averages()
    {
        KLineSeries s;
        for (int i = 1; i <= 6; ++i)
            s.bars.push_back(bar(i, i, i, i, 0, i * 100));
        g_vol_m1 = 3;
        // A period of 0 switches the second volume average off: volMa2 keeps its zeros and nothing
        // is divided by the period.
        g_vol_m2 = 0;
        s.calcMA();
        s.calcVolMA1();
        s.calcVolMA2();
        // An average exists only from the first bar with a full window: bar 3 has four closes and
        // stays 0, bar 4 gives (1 + 2 + 3 + 4 + 5) / 5 = 3. The volume average of period 3
        // likewise starts at bar 2 with 200.
        QCOMPARE(s.bars[3].ma5, 0.0);
        QCOMPARE(s.bars[4].ma5, 3.0);
        QCOMPARE(s.bars[5].ma5, 4.0);
        QCOMPARE(s.bars[5].ma10, 0.0);
        QCOMPARE(s.bars[1].volMa1, 0.0);
        QCOMPARE(s.bars[2].volMa1, 200.0);
        for (const KLINE_DATA &b : s.bars)
            QCOMPARE(b.volMa2, 0.0);
    }

    void weeks_across_new_year_data()
    {
        QTest::addColumn<QVector<int>>("dates");
        QTest::addColumn<QVector<int>>("lastDays");
        // 2025-01-01 is a Wednesday: 01-02 and 01-03 are in week 0 of 2025 but in the week
        // that began on Monday 2024-12-30.
        QTest::newRow("new year mid-week") << QVector<int>{20241230, 20241231, 20250102, 20250103, 20250106}
                                           << QVector<int>{20250103, 20250106};
        // The last trading day before it is 2024-12-23 (suspended since): a new week.
        QTest::newRow("gap over new year") << QVector<int>{20241223, 20250102, 20250103, 20250106}
                                           << QVector<int>{20241223, 20250103, 20250106};
        QTest::newRow("plain weeks") << QVector<int>{20250303, 20250307, 20250310, 20250314}
                                     << QVector<int>{20250307, 20250314};
    }
    void weeks_across_new_year()
    {
        QFETCH(QVector<int>, dates);
        QFETCH(QVector<int>, lastDays);
        std::vector<KLINE_DATA> days;
        // Highs rise and lows fall from day to day, so the last day of a week holds both extremes.
        // That lets the checks below take high, low and close from one bar.
        for (int i = 0; i < dates.size(); ++i)
            days.push_back(bar(10 + i, 12 + i, 9 - i, 11 + i, dates[i], 1000));
        const std::vector<KLINE_DATA> weeks = KLineSeries::aggregateWeeks(days);
        QCOMPARE(int(weeks.size()), lastDays.size());
        int first = 0;
        for (int w = 0; w < lastDays.size(); ++w) {
            int last = first;
            // The search ends only on a match, so each entry of lastDays must occur in dates, in
            // the same order.
            while (days[last].date != lastDays[w])
                ++last;
            QCOMPARE(weeks[w].date, lastDays[w]);
            QCOMPARE(weeks[w].open, days[first].open);
            QCOMPARE(weeks[w].close, days[last].close);
            QCOMPARE(weeks[w].high, days[last].high);
            QCOMPARE(weeks[w].low, days[last].low);
            QCOMPARE(weeks[w].volume, 1000.0 * (last - first + 1));
            first = last + 1;
        }
    }

    void week_and_month_bars_through_build()
    {
        std::vector<KLINE_DATA> days;
        const int dates[] = {20241230, 20241231, 20250102, 20250103, 20250106, 20250107, 20250203};
        for (int d : dates)
            days.push_back(bar(10, 11, 9, 10.5, d, 12345));
        KLineSeries s;
        // The second argument selects the period: 1 gives weeks, 2 gives months, and 3 leaves the
        // series empty. Each call replaces the bars of the one before, so the same series can be
        // used throughout.
        s.buildDays(days, 1, false, nullptr);
        // The first (partial) week is dropped; the volume is in lots.
        QCOMPARE(int(s.bars.size()), 2);
        QCOMPARE(s.bars[0].date, 20250107);
        QCOMPARE(s.bars[0].volume, double(float(2 * 12345.0f) / 100));
        s.buildDays(days, 2, false, nullptr);
        // Unlike the first week, the first month is kept although it holds only two days. The
        // bar's date is that of its last trading day.
        QCOMPARE(int(s.bars.size()), 3);
        QCOMPARE(s.bars[0].date, 20241231);
        QCOMPARE(s.bars[1].date, 20250107);
        QCOMPARE(s.bars[2].date, 20250203);
        // With the third argument true the volume is not divided by 100: February's single day
        // keeps 12345.
        s.buildDays(days, 2, true, nullptr);
        QCOMPARE(s.bars[2].volume, 12345.0);
        s.buildDays(days, 3, false, nullptr);
        QVERIFY(s.bars.empty());
    }

    void gann_merge_data()
    {
        QTest::addColumn<QVector<int>>("barDates");
        QTest::addColumn<int>("markedBar");     // bar with both marks, -1 none
        QTest::addColumn<int>("lastMerged");    // last bar with the history's levels, -1 none
        QTest::addColumn<int>("projectedDay");  // date of the first projected bar (0: past the history)
        QTest::addColumn<int>("projected");
        // History: 20250102 .. 20250108 (5 trading days), 20250106 marked.
        QTest::newRow("bars inside the history") << QVector<int>{20250103, 20250106, 20250107} << 1 << 2 << 20250108 << 12;
        QTest::newRow("history ends yesterday") << QVector<int>{20250102, 20250103, 20250106, 20250107, 20250108, 20250109}
                                                << 2 << 4 << 0 << 12;
        // Merging needs the first bar to be in the history. Here 20241231 is not, so nothing is
        // merged or projected, although 20250102 would match.
        QTest::newRow("first bar not in the history") << QVector<int>{20241231, 20250102} << -1 << -1 << 0 << 0;
        QTest::newRow("one bar (new listing)") << QVector<int>{20250108} << -1 << 0 << 0 << 12;
    }
    void gann_merge()
    {
        QFETCH(QVector<int>, barDates);
        QFETCH(int, markedBar);
        QFETCH(int, lastMerged);
        QFETCH(int, projectedDay);
        QFETCH(int, projected);
        const JIANGENZHENGFANG_HIS_DATA h = history({20250102, 20250103, 20250106, 20250107, 20250108}, 2);
        KLineSeries s;
        // Each bar has a different close, so the checks on the projected bars can tell the last
        // real close from the others.
        for (int i = 0; i < barDates.size(); ++i)
            s.bars.push_back(bar(10, 11, 9, 10 + i, barDates[i]));
        s.mergeJiangEnZhengFang(h);
        const int n = barDates.size();
        QCOMPARE(int(s.bars.size()), n + projected);
        for (int j = 0; j < n; ++j) {
            QCOMPARE(s.bars[j].date, barDates[j]);
            QCOMPARE(s.bars[j].blueMark, j == markedBar ? 1 : 0);
            QCOMPARE(s.bars[j].redMark, j == markedBar ? 1 : 0);
            QCOMPARE(s.bars[j].jezfPrice0 != 0, j <= lastMerged);
        }
        if (projected == 0)
            return;
        QCOMPARE(s.bars[n].date, projectedDay);
        for (int p = n; p < n + projected; ++p) {
            // Projected bars repeat the last real close as a flat price with no volume, so they
            // extend the time axis without adding a new high or low.
            QCOMPARE(s.bars[p].close, s.bars[n - 1].close);
            QCOMPARE(s.bars[p].high, s.bars[n - 1].close);
            QCOMPARE(s.bars[p].volume, 0.0);
        }
        QCOMPARE(s.bars.back().date, 0);
    }

    void build_drops_forty_old_bars_and_counts_real_ones()
    {
        std::vector<KLINE_DATA> days;
        QDate d(2024, 1, 1);
        for (int i = 0; i < 201; ++i, d = d.addDays(1))
            days.push_back(bar(10, 11, 9, 10 + i * 0.01, d.toString(QStringLiteral("yyyyMMdd")).toInt(), 500));
        // The merge runs after the old bars are dropped, so the history has to contain days[40],
        // the first bar kept; otherwise the twelve projected bars would not appear.
        const JIANGENZHENGFANG_HIS_DATA h = history({days[40].date, days[41].date}, -1);
        KLineSeries s;
        s.buildDays(days, 0, false, &h);
        // 201 - 40 = 161. realBars excludes the projected bars, so code that needs the newest real
        // bar must use realBars - 1, here 160, and not the end of the vector.
        QCOMPARE(s.realBars, 161);
        QCOMPARE(int(s.bars.size()), 161 + 12);
        QCOMPARE(s.bars[0].date, days[40].date);
        // MACD ran before the old bars went, so the first kept bar is warmed up.
        QVERIFY(s.bars[0].dif != 0);
        QCOMPARE(s.bars[160].volume, 5.0);
    }

    void turn_points_data()
    {
        QTest::addColumn<QVector<float>>("closes");
        QTest::addColumn<int>("rises");
        QTest::addColumn<int>("hiIdx");
        QTest::addColumn<int>("loIdx");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        const QVector<float> falling{10.4f, 10.3f, 10.2f, 10.1f, 10.0f, 9.9f};
        // Counting back from the low at minute 5, the closes at 4, 3, 2 and 1 are each higher, so
        // the fourth rise is at minute 1. Asking for two rises stops at minute 3, and with too few
        // minutes before the low the result is -1.
        QTest::newRow("entry: four rises back from the low") << falling << 4 << 0 << 5 << -1 << 1;
        QTest::newRow("entry: only three rises") << QVector<float>{10.2f, 10.1f, 10.0f, 9.9f} << 4 << 0 << 3 << -1 << -1;
        QTest::newRow("dot: two rises") << falling << 2 << 0 << 5 << -1 << 3;
        // A tie with minute 0 leaves the high at minute 0, while a tie between later minutes goes
        // to the latest one, as in the row of equal highs. Equal closes are not rises, so only one
        // is counted back from the low.
        QTest::newRow("high keeps minute 0, low last") << QVector<float>{10, 10, 9} << 2 << 0 << 2 << -1 << -1;
        // The upper point always needs two lower closes and ignores `rises`: back from minute 3,
        // 9.8 is the first and 9.5 at minute 1 the second.
        QTest::newRow("exit: second lower close") << QVector<float>{9, 9.5f, 9.8f, 10} << 4 << 3 << 0 << 1 << -1;
        QTest::newRow("latest of equal highs") << QVector<float>{9, 10, 9.5f, 10, 8} << 2 << 3 << 4 << 0 << -1;
        QTest::newRow("one minute") << QVector<float>{10} << 2 << 0 << 0 << -1 << -1;
        QTest::newRow("empty day") << QVector<float>{} << 2 << 0 << 0 << -1 << -1;
    }
    void turn_points()
    {
        QFETCH(QVector<float>, closes);
        QFETCH(int, rises);
        const TurnPoints t = find_turn_points(std::vector<float>(closes.begin(), closes.end()), 0, rises);
        QTEST(t.hiIdx, "hiIdx");
        QTEST(t.loIdx, "loIdx");
        QTEST(t.upper, "upper");
        QTEST(t.lower, "lower");
    }

    void kkt0_data()
    {
        QTest::addColumn<QVector<double>>("closes");
        QTest::addColumn<QVector<float>>("values");
        // Minute 0 has no range of its own, yet it is 4 when the day first moves up and 0 when it
        // first moves down, so its value depends on a later bar.
        QTest::newRow("first move up") << QVector<double>{10.0, 10.5, 10.2} << QVector<float>{4, 4, 3.04f};
        QTest::newRow("first move down") << QVector<double>{10.0, 9.5, 9.5} << QVector<float>{0, 0, 0};
        QTest::newRow("flat day") << QVector<double>{10, 10, 10} << QVector<float>{0, 0, 0};
        QTest::newRow("no minutes") << QVector<double>{} << QVector<float>{};
    }
    void kkt0()
    {
        QFETCH(QVector<double>, closes);
        QFETCH(QVector<float>, values);
        std::vector<KLINE_DATA> bars;
        for (double c : closes)
            bars.push_back(bar(0, c, c, c));
        // Left uninitialised on purpose of the check below: calc_kkt0 has to fill all KKT0_MINUTES
        // places itself, with 0 after the last bar and also when there are no bars.
        float out[KKT0_MINUTES];
        calc_kkt0(bars, out);
        for (int i = 0; i < values.size(); ++i)
            QVERIFY2(qAbs(out[i] - values[i]) < 1e-5, qPrintable(QString::number(out[i])));
        for (int i = values.size(); i < KKT0_MINUTES; ++i)
            QCOMPARE(out[i], 0.0f);
    }

    void minute_slots_data()
    {
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("slot");
        QTest::newRow("opening auction") << 92500 << 0;
        QTest::newRow("09:29:59") << 92959 << 0;
        QTest::newRow("09:30") << 93000 << 0;
        // Times are hours, minutes and seconds in one integer. The morning takes slots 0 to 119
        // and the afternoon 120 to 239: 10:15 is 45 minutes after 09:30, and 14:00 is 120 + 60 =
        // 180.
        QTest::newRow("10:15") << 101500 << 45;
        QTest::newRow("11:29") << 112959 << 119;
        QTest::newRow("11:30") << 113000 << 119;
        QTest::newRow("lunch") << 121000 << 120;
        QTest::newRow("13:00") << 130000 << 120;
        QTest::newRow("14:00") << 140000 << 180;
        QTest::newRow("14:59") << 145900 << 239;
        QTest::newRow("15:00") << 150000 << 239;
        QTest::newRow("15:00:59") << 150059 << 239;
        QTest::newRow("after the close") << 150100 << 239;
        QTest::newRow("evening") << 203000 << 239;
        QTest::newRow("14:60") << 146000 << -1;
        QTest::newRow("14:99") << 149959 << -1;
        QTest::newRow("10:60") << 106000 << -1;
        // The minutes are checked before a time is moved to the nearest slot. Otherwise 11:60 and
        // 12:75 would pass as lunch times and land in slot 120.
        QTest::newRow("11:60 in the break") << 116000 << -1;
        QTest::newRow("12:75 in the break") << 127500 << -1;
        QTest::newRow("negative") << -93000 << -1;
        QTest::newRow("zeroed point") << 0 << -1;
    }
    void minute_slots()
    {
        QFETCH(int, time);
        QFETCH(int, slot);
        QCOMPARE(minute_slot(time), slot);
    }

    void slot_times_round_trip()
    {
        // Only this direction holds for all slots: several times share slots 0, 119, 120 and 239,
        // so a time can't be recovered from its slot.
        for (int s = 0; s < 240; ++s)
            QCOMPARE(minute_slot(slot_time(s)), s);
    }

    void index_codes_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("index");
        QTest::newRow("999999") << 999999 << true;
        QTest::newRow("399300") << 399300 << true;
        QTest::newRow("399001") << 399001 << true;
        QTest::newRow("399000") << 399000 << false;
        QTest::newRow("400000") << 400000 << false;
        QTest::newRow("600000") << 600000 << false;
        // As an integer the code loses its leading zeros, and the bare value 1 does not count as
        // an index.
        QTest::newRow("1 (000001)") << 1 << false;
    }
    void index_codes()
    {
        QFETCH(int, value);
        QFETCH(bool, index);
        QCOMPARE(is_index_code(value), index);
    }
};

// No application object is created, so tests added here can't rely on an event loop. The moc file
// has to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_APPLESS_MAIN(TstKLinePasses)
#include "tst_kline_passes.moc"
