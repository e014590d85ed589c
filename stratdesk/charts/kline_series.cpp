#include "kline_series.h"

#include "chart_params.h"
#include "jiangenzhengfang_price_time.h"

#include <QDateTime>
#include <cstring>
#include <ctime>

float g_fPreClose = 0.0f;

bool is_index_code(int value) { return (value >= 399001 && value < 400000) || value == 999999; }

namespace {

int32_t strftime_number(int32_t date, const char *format)
{
    std::tm t{};
    t.tm_year = date / 10000 - 1900;
    t.tm_mon = date % 10000 / 100 - 1;
    t.tm_mday = date % 100;
    t.tm_hour = 23;
    t.tm_isdst = -1;
    std::mktime(&t);
    char text[16] = {};
    std::strftime(text, sizeof text, format, &t);
    return std::atoi(text);
}

uint32_t midnight_time(int32_t date)
{
    return QDateTime::fromString(QString::number(date), QStringLiteral("yyyyMMdd")).toTime_t();
}

// The update rule of an aggregated bar, in single precision as the cached records are.
void add_day(KLINE_DATA &bar, const KLINE_DATA &r)
{
    if (bar.high == 0 || bar.high < r.high)
        bar.high = r.high;
    if (bar.low == 0 || bar.low > r.low)
        bar.low = r.low;
    bar.close = r.close;
    bar.date = r.date;
    bar.volume = float(float(bar.volume) + float(r.volume));
    bar.amount = float(float(bar.amount) + float(r.amount));
}

KLINE_DATA new_bar(const KLINE_DATA &r)
{
    KLINE_DATA bar{};
    bar.open = r.open;
    return bar;
}

}  // namespace

int32_t week_of_year(int32_t date) { return strftime_number(date, "%W"); }
int32_t day_of_week(int32_t date) { return strftime_number(date, "%w"); }

int minute_slot(int32_t hhmmss)
{
    int hhmm = hhmmss / 100;
    if (hhmm <= 929)
        hhmm = 930;
    if (hhmm >= 1500)
        hhmm = 1459;
    if (hhmm <= 1129)
        return (hhmm - 900) - 40 * ((hhmm - 900) / 100) - 30;
    if (hhmm <= 1199)
        return 119;
    if (hhmm <= 1299)
        return 120;
    return (hhmm - 1300) - 40 * ((hhmm - 1300) / 100) + 120;
}

int32_t slot_time(int slot)
{
    const int minutes = slot < 120 ? 9 * 60 + 30 + slot : 13 * 60 + (slot - 120);
    return (minutes / 60) * 10000 + (minutes % 60) * 100;
}

KLineSeries::KLineSeries()
    : goldenLevels{}, swingHighAgo(0), swingLowAgo(0), bandSpanShort(0), bandSpan(0), bandHigh(0), bandLow(0),
      swingHighSpan(0), swingLowSpan(0), lastBarDate(0), lastCachedDate(0), realBars(0)
{
}

std::vector<KLINE_DATA> KLineSeries::aggregateWeeks(const std::vector<KLINE_DATA> &days)
{
    std::vector<KLINE_DATA> out;
    int32_t week = -1;
    uint32_t weekStart = 0;
    int32_t firstWeekday = -1;
    for (const KLINE_DATA &r : days) {
        const int32_t w = week_of_year(r.date);
        bool start = false;
        if (w != week) {
            if (w == 0 && week != -1) {
                // New Year inside a calendar week: the week goes on unless its days ran out.
                const uint32_t t = midnight_time(r.date);
                if ((t - weekStart) / 86400u > uint32_t(7 - firstWeekday)) {
                    start = true;
                    week = 0;
                }
            } else {
                firstWeekday = day_of_week(r.date);
                weekStart = midnight_time(r.date);
                week = w;
                start = true;
            }
        }
        if (start)
            out.push_back(new_bar(r));
        add_day(out.back(), r);
    }
    return out;
}

std::vector<KLINE_DATA> KLineSeries::aggregateMonths(const std::vector<KLINE_DATA> &days)
{
    std::vector<KLINE_DATA> out;
    int32_t month = -1;
    for (const KLINE_DATA &r : days) {
        const int32_t m = r.date % 10000 / 100;
        if (out.empty() || m != month)
            out.push_back(new_bar(r));
        month = m;
        add_day(out.back(), r);
    }
    return out;
}

void KLineSeries::buildDays(const std::vector<KLINE_DATA> &days, int period, bool indexCode,
                            const JIANGENZHENGFANG_HIS_DATA *his)
{
    std::vector<KLINE_DATA> source;
    if (period == 0)
        source = days;
    else if (period == 1 && !days.empty())
        source = aggregateWeeks(days);
    else if (period == 2 && !days.empty())
        source = aggregateMonths(days);

    bars.clear();
    bars.reserve(source.size() + 12);
    for (const KLINE_DATA &r : source) {
        KLINE_DATA bar{};
        bar.open = r.open;
        bar.high = r.high;
        bar.low = r.low;
        bar.close = r.close;
        bar.volume = indexCode ? r.volume : double(float(r.volume) / 100);
        bar.amount = r.amount;
        bar.date = r.date;
        bars.push_back(bar);
    }
    if (period == 1 && !bars.empty())
        bars.erase(bars.begin());

    calcMACD();
    calcGoldenLevels();
    calcWelog();
    if (bars.size() > 100)
        bars.erase(bars.begin(), bars.begin() + 40);
    realBars = int32_t(bars.size());
    if (his)
        mergeJiangEnZhengFang(*his);
    calcMA();
    calcVolMA1();
    calcVolMA2();
}

void KLineSeries::mergeJiangEnZhengFang(const JIANGENZHENGFANG_HIS_DATA &his)
{
    struct Day {
        const JIANGENZHENGFANG_HIS_DAY *day;
        int32_t blue;
        int32_t red;
    };
    std::vector<Day> days;
    for (int i = LIST_HIS_DAYS - 1; i >= 0; --i) {
        if (his.days[i].date < 1)
            continue;
        days.push_back({&his.days[i], jiangenzhengfang_price_time(his.days, i, 0).size() > 1 ? 1 : 0,
                        jiangenzhengfang_price_time(his.days, i, 1).size() > 1 ? 1 : 0});
    }
    const int n = int(bars.size());
    if (n == 0)
        return;
    int k = -1;
    for (int i = 0; i < int(days.size()); ++i) {
        if (days[i].day->date == bars[0].date) {
            k = i;
            break;
        }
    }
    if (k < 0)
        return;
    auto mark = [](KLINE_DATA &bar, const Day &d) {
        bar.date = d.day->date;
        bar.jezfPrice0 = d.day->phi1;
        bar.jezfPrice1 = d.day->pho1;
        bar.blueMark = d.blue;
        bar.redMark = d.red;
    };
    // The walk ends with the valid days of the history.
    for (int j = 0; j < n && k + j < int(days.size()) && bars[j].date == days[k + j].day->date; ++j)
        mark(bars[j], days[k + j]);

    const double last = bars[n - 1].close;
    int added = 0;
    for (int p = k + n; p < LIST_HIS_DAYS && added < 12; ++p, ++added) {
        KLINE_DATA bar{};
        bar.open = bar.high = bar.low = bar.close = last;
        if (p < int(days.size()))
            mark(bar, days[p]);
        bars.push_back(bar);
    }
}

void KLineSeries::calcMA()
{
    static const int periods[5] = {5, 10, 20, 30, 60};
    double KLINE_DATA::*fields[5] = {&KLINE_DATA::ma5, &KLINE_DATA::ma10, &KLINE_DATA::ma20, &KLINE_DATA::ma30,
                                     &KLINE_DATA::ma60};
    const int count = int(bars.size());
    for (int f = 0; f < 5; ++f) {
        const int n = periods[f];
        for (int i = n - 1; i < count; ++i) {
            double sum = 0;
            for (int j = i - n + 1; j <= i; ++j)
                sum += bars[j].close;
            bars[i].*fields[f] = sum / n;
        }
    }
}

static void volume_average(std::vector<KLINE_DATA> &bars, int m, double KLINE_DATA::*field)
{
    const int count = int(bars.size());
    if (m < 1 || count < m)
        return;
    for (int i = m - 1; i < count; ++i) {
        double sum = 0;
        for (int j = i - m + 1; j <= i; ++j)
            sum += bars[j].volume;
        bars[i].*field = sum / m;
    }
}

void KLineSeries::calcVolMA1() { volume_average(bars, g_vol_m1, &KLINE_DATA::volMa1); }
void KLineSeries::calcVolMA2() { volume_average(bars, g_vol_m2, &KLINE_DATA::volMa2); }
