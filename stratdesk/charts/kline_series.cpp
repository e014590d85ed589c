#include "kline_series.h"

#include "chart_params.h"
#include "jiangenzhengfang_price_time.h"

#include <QDateTime>
#include <atomic>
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
    // A zeroed point (a count above the points sent) is no point: in slot 0 it would replace
    // the day's first minute and end the day there.
    if (hhmmss <= 0)
        return NO_MINUTE_SLOT;
    // The opening auction counts as 09:30 and anything from the close on as 14:59.
    const int hhmm = hhmmss / 100;
    if (hhmm <= 929)
        return 0;
    if (hhmm >= 1500)
        return 239;
    // Times come from the server unchecked: a minute of 60 or more would land in another
    // minute's slot or past the last one.
    if (hhmm % 100 >= 60)
        return NO_MINUTE_SLOT;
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

void KLineSeries::startBuild()
{
    static std::atomic<uint64_t> builds{0};
    stamp = ++builds;
    m_dayInputs.reset();
}

void KLineSeries::buildDays(const std::vector<KLINE_DATA> &days, int period, bool indexCode,
                            const JIANGENZHENGFANG_HIS_DATA *his)
{
    startBuild();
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
    // The valid days, oldest first, by their index in the history (newest first).
    std::vector<int> days;
    days.reserve(LIST_HIS_DAYS);
    for (int i = LIST_HIS_DAYS - 1; i >= 0; --i)
        if (his.days[i].date >= 1)
            days.push_back(i);
    const int n = int(bars.size());
    if (n == 0)
        return;
    int k = -1;
    for (int i = 0; i < int(days.size()); ++i) {
        if (his.days[days[i]].date == bars[0].date) {
            k = i;
            break;
        }
    }
    if (k < 0)
        return;
    // The price-time texts are worked out only for the days that land on a bar.
    auto mark = [&his](KLINE_DATA &bar, int i) {
        const JIANGENZHENGFANG_HIS_DAY &d = his.days[i];
        bar.date = d.date;
        bar.jezfPrice0 = d.phi1;
        bar.jezfPrice1 = d.pho1;
        bar.blueMark = jiangenzhengfang_price_time(his.days, i, 0).size() > 1 ? 1 : 0;
        bar.redMark = jiangenzhengfang_price_time(his.days, i, 1).size() > 1 ? 1 : 0;
    };
    // The walk ends with the valid days of the history.
    for (int j = 0; j < n && k + j < int(days.size()) && bars[j].date == his.days[days[k + j]].date; ++j)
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

// Window sums move along the series: a bar's average is its window's sum over the period.
static void window_average(std::vector<KLINE_DATA> &bars, int n, double KLINE_DATA::*source,
                           double KLINE_DATA::*target)
{
    const int count = int(bars.size());
    if (n < 1 || count < n)
        return;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += bars[i].*source;
        if (i >= n)
            sum -= bars[i - n].*source;
        if (i >= n - 1)
            bars[i].*target = sum / n;
    }
}

void KLineSeries::calcMA()
{
    window_average(bars, 5, &KLINE_DATA::close, &KLINE_DATA::ma5);
    window_average(bars, 10, &KLINE_DATA::close, &KLINE_DATA::ma10);
    window_average(bars, 20, &KLINE_DATA::close, &KLINE_DATA::ma20);
    window_average(bars, 30, &KLINE_DATA::close, &KLINE_DATA::ma30);
    window_average(bars, 60, &KLINE_DATA::close, &KLINE_DATA::ma60);
}

void KLineSeries::calcVolMA1() { window_average(bars, g_vol_m1, &KLINE_DATA::volume, &KLINE_DATA::volMa1); }
void KLineSeries::calcVolMA2() { window_average(bars, g_vol_m2, &KLINE_DATA::volume, &KLINE_DATA::volMa2); }
