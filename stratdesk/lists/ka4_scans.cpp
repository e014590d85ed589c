/*
 * Classifies a day by replaying the history that leads up to it, then words the result for the
 * four signal cells. ka4_day_state finds a starting pair of all-2 days, feeds the later days
 * oldest first into a Walk, and corrects the outcome with a price test. ka4_stage_texts combines
 * that state with the day's flags and two look-back predicates. Indexes run from new to old, so
 * going forward in time means counting down.
 */
#include "ka4_scans.h"

namespace {

constexpr int LAST_DAY = LIST_HIS_DAYS - 1;
const QString BLANKS = QStringLiteral("           ");  // eleven blanks: no stage

bool all_two(const KA4_HIS_DAY &d) { return d.f1 == 2 && d.f2 == 2 && d.f3 == 2 && d.f4 == 2; }

bool has_event(const KA4_HIS_DAY &d) { return d.add_point == 1 || d.accel_zone == 1; }

struct Thresholds {
    float rise;    // L
    float plunge;  // N
    float excess;  // X, in percent
};

// Codes of the wider daily limits (ChiNext, the 688 board) need twice the move.
Thresholds thresholds_of(const QString &code)
{
    // Text that is not a number converts to 0 and takes the ordinary limits unless it starts with
    // 3.
    const int value = code.toInt();
    const bool wide = code.startsWith(QLatin1Char('3')) || (value >= 688001 && value <= 699999);
    return wide ? Thresholds{19.0f, 18.0f, 22.0f} : Thresholds{9.5f, 9.0f, 11.0f};
}

// The running state of a replay, fed one day at a time in trading order. armed and broken are
// never both true: arm clears one, and check clears the other. fallRun is the length of the
// current run of f1 = -2, while fallRuns counts finished runs of two days or more.
struct Walk {
    int rise = 0;
    int pending = 0;
    bool armed = false;
    bool broken = false;
    int fallRun = 0;
    int fallRuns = 0;
    bool plunge = false;

    void arm()
    {
        broken = false;
        armed = true;
    }
    void check(float v, float L)
    {
        if (armed && v <= -L) {
            broken = true;
            armed = false;
        }
    }
    void step(const KA4_HIS_DAY &d, const Thresholds &t)
    {
        const float v = d.KA1;
        // The first rise starts on the first day whose f2 is no longer -2 after at least one day
        // at -2. With a limit of 9.5, such a day with KA1 = 3 arms the walk, a later -10 breaks
        // it, a 2 leaves it broken, and only 9.5 or more arms it again.
        if (rise == 0) {
            if (d.f2 == -2) {
                ++pending;
                check(v, t.rise);
            } else if (pending == 0) {
                check(v, t.rise);
            } else {
                rise = 1;
                pending = 0;
                if (!broken && v > -t.rise)
                    arm();
                else
                    check(v, t.rise);
            }
        } else if (v >= t.rise) {
            ++rise;
            broken = false;
            arm();
        } else if (!broken && v > -t.rise) {
            arm();
        } else {
            check(v, t.rise);
        }
        if (d.f1 == -2) {
            ++fallRun;
            // Only the first run of two or more falling days can set the plunge, and not on its
            // first day.
            if (fallRuns == 0 && fallRun >= 2 && v < -t.plunge)
                plunge = true;
        } else {
            // A run is counted when it ends, so one still going on day i is not yet in fallRuns.
            if (fallRun >= 2)
                ++fallRuns;
            fallRun = 0;
            if (all_two(d))
                plunge = false;
        }
    }
    int state(const KA4_HIS_DAY &day, const Thresholds &t) const
    {
        // day is the last one stepped: a break on or below the limit that same day gives 5, an
        // older break with a milder KA1 gives 4.
        if (broken)
            return day.KA1 <= -t.rise ? 5 : 4;
        if (armed)
            return all_two(day) ? 3 : 0;
        if (plunge)
            return day.KA1 < 0 ? 2 : (fallRuns == 0 ? 1 : 0);
        return fallRuns == 0 ? 1 : 0;
    }
};

// The day's price excess over the next day's and its own second price, in percent. False for a
// day the peak step skips: the last one, one whose next day has no second price, and one
// without a price of its own (which would divide by zero).
bool price_excess(const KA4_HIS_DAY *days, int k, double *a, double *b)
{
    if (k > LAST_DAY - 1 || days[k + 1].ref_price <= 0 || days[k].price <= 0)
        return false;
    // With a price of 10 and a second price of 11.2 in record k + 1, a is 12, which exceeds the
    // ordinary 11 but not the wide 22.
    const double p = days[k].price;
    *a = (double(days[k + 1].ref_price) - p) / p * 100.0;
    *b = (double(days[k].ref_price) - p) / p * 100.0;
    return true;
}

// 1 when day i or a day before it carries an add point or an acceleration, looking back until
// a day that ends the run.
template <class EndsRun> int event_in_run(const KA4_HIS_DAY *days, int i, EndsRun ends)
{
    if (has_event(days[i]))
        return 1;
    for (int k = i + 1; k <= LAST_DAY; ++k) {
        // Tested before the end of the run, so an event on the very day that ends it still counts.
        if (has_event(days[k]))
            return 1;
        if (ends(days[k]))
            return 0;
    }
    return 0;
}

}  // namespace

float ka4_shown_value(float v) { return v < -999.0f ? -999.0f : v; }

int ka4_day_state(QString code, int i, const KA4_HIS_DAY *days)
{
    if (!days || i < 0 || i > LAST_DAY)
        return 0;
    if (days[i].f4 != 2)
        return 0;
    // end becomes the oldest day of the unbroken run of f4 = 2 that contains day i; the pair must
    // lie within this run.
    int end = i;
    while (end < LAST_DAY && days[end + 1].f4 == 2)
        ++end;
    // The anchor: the upper record of the highest pair of adjacent all-2 days above day i.
    int anchor = 0;
    for (int k = end - 1; k >= i + 1; --k) {
        if (all_two(days[k + 1]) && all_two(days[k])) {
            anchor = k + 1;
            break;
        }
    }
    const Thresholds t = thresholds_of(code);
    // Without a pair the anchor stays 0, which ends the scan for any i above 0. Day 0 goes on with
    // state 0, and only the price test can then change it, to 6.
    if (anchor < i)
        return 0;

    int state = 0;
    if (anchor > 0) {
        Walk w;
        // The pair itself is records anchor and anchor - 1, so the replay starts at the day after
        // it. As the anchor is at least i + 2, day i is always stepped.
        for (int k = anchor - 2; k >= i; --k)
            w.step(days[k], t);
        state = w.state(days[i], t);
    }

    bool peak = false;
    for (int k = anchor; k >= i; --k) {
        double a, b;
        // A skipped day adds nothing to the peak, not even through its KA1.
        if (!price_excess(days, k, &a, &b))
            continue;
        const bool excess = a >= t.excess || b >= t.excess;
        if (k > i) {
            if (excess || days[k].KA1 <= -t.rise)
                peak = true;
        } else if (peak) {
            // An earlier peak withdraws states 1 and 2, leaves the others alone, and keeps day i's
            // own excess from giving 6.
            if (state == 1 || state == 2)
                state = 0;
        } else if (excess && state != 5) {
            state = 6;
        }
    }
    return state;
}

int ka4_is_qidong(int i, const KA4_HIS_DAY *days)
{
    if (!days || i < 0 || i > LAST_DAY)
        return 0;
    const KA4_HIS_DAY &d = days[i];
    if (d.f2 == -2 || d.f3 != 1 || d.f4 != 2)
        return 0;
    return event_in_run(days, i, [](const KA4_HIS_DAY &k) { return k.f4 != 2; });
}

int ka4_is_jihui(int i, const KA4_HIS_DAY *days)
{
    if (!days || i < 0 || i > LAST_DAY)
        return 0;
    const KA4_HIS_DAY &d = days[i];
    if (d.f2 == -2 || d.f3 == -2 || d.f4 != 2)
        return 0;
    // Only f4 = -2 ends this look-back, so it can reach past days with f4 = 1, where the one in
    // ka4_is_qidong stops.
    return event_in_run(days, i, [](const KA4_HIS_DAY &k) { return k.f4 == -2; });
}

uint32_t ka4_flag_argb(int state, const QString &kind)
{
    const uint32_t red = 0xffff0000u, yellow = 0xffffff00u, green = 0xff00ff00u;
    if (kind == QLatin1String("0")) {
        switch (state) {
        case 2:
            return red;
        case 1:
            return yellow;
        case -2:
            return green;
        default:
            return KA4_TRANSPARENT_ARGB;
        }
    }
    return state == 1 ? red : state == -1 ? green : KA4_TRANSPARENT_ARGB;
}

Ka4StageTexts ka4_stage_texts(const QString &code, int row, const KA4_HIS_DAY *days, bool betaMark)
{
    Ka4StageTexts t;
    if (!days || row < 0 || row > LAST_DAY)
        return t;
    const KA4_HIS_DAY &d = days[row];
    const float ka1 = ka4_shown_value(d.KA1);
    auto value = [](float v) { return QString::number(double(ka4_shown_value(v)), 'f', 2); };
    t.state = ka4_day_state(code, row, days);

    QString s1;
    switch (t.state) {
    case 1:
        s1 = QStringLiteral(" - 第一次拉升");
        break;
    case 2:
        s1 = QStringLiteral(" -   洗盘");
        break;
    case 3:
        s1 = QStringLiteral(" - 主升浪");
        break;
    case 5:
        s1 = QStringLiteral(" -   绝顶");
        break;
    case 6:
        s1 = QStringLiteral(" -   顶");
        break;
    // State 4 also ends here: KA1 shows no stage for it, but the KA2 and KA4 texts below still
    // depend on it.
    default:
        s1 = BLANKS;
        break;
    }
    t.top = t.state == 5;
    t.ka1 = value(d.KA1) + s1;

    QString s2 = BLANKS;
    bool t0 = false;
    // The row test guards the read of days[row + 1], as the oldest record has none after it.
    if (betaMark && d.f2 == 2 && row < LAST_DAY && days[row + 1].f2 == -2) {
        s2 = QStringLiteral("       β  ");
        t.beta = true;
    } else if (d.f2 == -2 && d.f3 != -2 && d.f4 == 2) {
        if (!t.top && ka1 < 9.5f && t.state != 4 && t.state != 6) {
            s2 = QStringLiteral(" - T+0");
            t0 = true;
        }
    } else if (d.f2 == 1 && d.f3 != -2 && d.f4 == 2) {
        s2 = QStringLiteral(" - 超短");
    }
    t.ka2 = value(d.KA2) + s2;

    QString s3 = BLANKS;
    const bool risk = d.f3 == -2 && d.f4 == 2;
    if (risk)
        s3 = QStringLiteral(" - 风险");
    else if (d.f3 == 1 && ka4_is_qidong(row, days) == 1)
        s3 = QStringLiteral(" - 启动");
    t.ka3 = value(d.KA3) + s3;

    QString s4;
    // The order of the branches is the priority: main rise, then top, then risk, and only then the
    // broken and peak states.
    if (t.state == 3) {
        s4 = QStringLiteral(" - 机会");
    } else if (t.top) {
        s4 = QStringLiteral(" - 开始出货");
    } else if (risk) {
        // no suffix
    } else if (t.state == 4 || t.state == 6) {
        // An event on day row itself gives the chance text, one found only on an earlier day gives
        // no suffix, and none at all gives the selling text.
        if (d.f4 == 2 && ka4_is_jihui(row, days) == 1)
            s4 = has_event(d) ? QStringLiteral(" - 机会") : QString();
        else
            s4 = QStringLiteral(" - 开始出货");
    } else {
        if (d.f4 == 1)
            s4 = QStringLiteral(" - 成本区");
        else if (d.f4 == 2 && ka4_is_jihui(row, days) == 1)
            s4 = QStringLiteral(" - 机会");
        // t0 requires f2 = -2, which ka4_is_jihui rejects, so this suffix ends up standing alone.
        if (t0)
            s4 += QStringLiteral(" - 持仓");
    }
    t.ka4 = value(d.KA4) + s4;
    return t;
}
