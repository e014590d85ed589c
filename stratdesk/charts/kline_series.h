// The bar series of the classic chart panes: one bar record per day (week, month) or per minute,
// the loaders that rebuild it from the caches at every paint, and the indicator passes whose
// results the panes draw. QtCore only; the panes read it and paint.
#pragma once
#include "records/fenshi.h"
#include "records/jiangenzhengfang.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One bar; zeroed before a loader fills it, so what no pass writes reads 0.
struct KLINE_DATA {
    double open, high, low, close;  // minute bars: the point's high, low, price; open 0
    double ma5, ma10, ma20, ma30, ma60;
    double volume;  // lots (shares / 100) except for index codes
    double amount;
    double volMa1, volMa2;
    int32_t time;  // minute bars: HHMMSS
    int32_t date;  // day bars: yyyyMMdd (week and month bars: their last day)
    double ema1, ema2, dif, dea, macd;
    float zoneTop, zoneBottom, zoneBase, zoneUp1, zoneUp2, zoneDown1, zoneDown2, zoneClose, zoneWma, zoneTrend;
    float altUpper, altLower, altMid, altUp50, altDown50, altUp75, altDown75, altUp25, altDown25, altClose, altWma,
        altTrend, altRsv, altK, altD;
    float dayUpper, dayLower, baseLine, dayHighClose, dayLowClose, upper50, lower50, upper75, lower75, upper25, lower25,
        dayClose, dayWma, trendLine, rsv, kLine, dLine;
    float welogHigh, welogLow, welogHighMark, welogHighAge, welogLowMark, welogLowAge, welogSpan, welogPrice,
        welogLine1, welogLine2;
    float jezfPrice0;  // Gann-square level of the day (mode 0, outer level at 40)
    float jezfPrice1;  // the level of mode 1 (at 36)
    int32_t blueMark;  // the day has a price-time text in mode 0
    int32_t redMark;   // ... in mode 1
};

// The previous close of the security last loaded by loadFenShi (GUI thread only).
extern float g_fPreClose;

// 399001 <= value < 400000, or 999999: volumes stay as they are.
bool is_index_code(int value);
// strftime "%W" and "%w" of a yyyyMMdd date taken at 23:00 local time.
int32_t week_of_year(int32_t date);
int32_t day_of_week(int32_t date);
// Minute slot (0 .. 239) of a HHMMSS time; the lunch break takes no room (11:30 to 11:59 count
// as 11:29, 12:00 to 12:59 as 13:00), anything before 09:30 counts as 09:30 and anything from
// 15:00 on as 14:59. -1 for a time from 09:30 to 14:59 whose minute reads 60 or more, and for
// a time of 0 or less (a zeroed point).
constexpr int NO_MINUTE_SLOT = -1;
int minute_slot(int32_t hhmmss);
// HHMMSS of the start of a slot (0 -> 093000, 120 -> 130000).
int32_t slot_time(int slot);

class KLineSeries {
public:
    KLineSeries();

    // Day (0), week (1) or month (2) bars of code from the day-line cache and today's intraday
    // record, with the Gann-square marks and up to 12 projected days. Always 0. What the caches
    // hold is copied at every call; the bars are built again only when it or a parameter of the
    // passes differs from what they were built from (here or in the last series built).
    int loadDay(QString code, int period);
    // Today's minute bars from the intraday cache; sets g_fPreClose. Always 0.
    int loadFenShi(QString code);
    bool acceptCode(QString) { return true; }

    // Steps 5 to 11 of loadDay over raw day records (prices, raw volume, amount, date; oldest
    // first), for a caller that set lastBarDate and lastCachedDate. his may be null.
    void buildDays(const std::vector<KLINE_DATA> &days, int period, bool indexCode,
                   const JIANGENZHENGFANG_HIS_DATA *his);
    // Steps 2 to 8 of loadFenShi over a day's points (count clamped to 0 .. 300), after the
    // caller set g_fPreClose: the 240-slot grid (points whose time has no slot skipped), the gaps
    // filled, one bar per slot up to the last kept point's, the day band of each minute and the
    // averages.
    void buildMinutes(const FENSHI_POINT *points, int count, bool indexCode);
    // Weekly and monthly aggregation of raw day records, in single precision as the cache holds
    // them. The first weekly bar is usually partial; buildDays drops it.
    static std::vector<KLINE_DATA> aggregateWeeks(const std::vector<KLINE_DATA> &days);
    static std::vector<KLINE_DATA> aggregateMonths(const std::vector<KLINE_DATA> &days);
    // Marks of the Gann-square history on the bars and the projected days after them.
    void mergeJiangEnZhengFang(const JIANGENZHENGFANG_HIS_DATA &his);

    void calcMA();
    void calcVolMA1();
    void calcVolMA2();
    void calcMACD();
    void calcMACDStep(int i);
    void calcGoldenLevels();
    void calcWelog();
    void calcDayBand(int i);
    void calcZoneLines(int i);
    void calcAltBand(int i);

    std::vector<KLINE_DATA> bars;
    float goldenLevels[7];
    int32_t swingHighAgo, swingLowAgo;
    int32_t bandSpanShort, bandSpan;
    float bandHigh, bandLow;
    int32_t swingHighSpan, swingLowSpan;
    int32_t lastBarDate;
    int32_t lastCachedDate;
    // Bars before the projected days: the panes that draw volume and MACD stop here, so a
    // projected day (dated 0 past the history) draws no zero bar.
    int32_t realBars;
    // Changes whenever the bars are built anew (never to a value used before), so that a pane
    // can tell whether the bars it painted last are still the ones it holds.
    uint64_t stamp = 0;

private:
    struct DayInputs;
    void startBuild();
    std::shared_ptr<const DayInputs> m_dayInputs;  // what the bars were built from by loadDay
};
