// The overlays of the fractal view: the level lists and range fitting, the level marks, the
// stochastic and its arrows, the turn notes, the time-density calendar and the signal marks as
// pure functions from small tables; then the painted views (each switch off removes its
// overlay, the arrow tips, the side view's dots and ladder, levels after an offline code change)
// and the options panel with its para.ini keys.
#include "biaojifenxing.h"
#include "chart_fixture.h"
#include "ctl_codes.h"
#include "dat_files.h"
#include "fenshi_cache.h"
#include "fenxing_thread.h"
#include "fixed_text.h"
#include "fractal_history.h"
#include "fractal_levels.h"
#include "fractal_marks.h"
#include "fractal_overlays.h"
#include "fractal_signals.h"
#include "fractal_switches.h"
#include "globals.h"
#include "hub_process.h"
#include "jiangenzhengfang_family.h"
#include "jiangenzhengfang_price_time.h"
#include "kline_series.h"
#include "list_demo_link.h"
#include "qimageviewer.h"
#include "qsetup.h"
#include "settings.h"
#include "shijianmidu_family.h"
#include "sid_map.h"
#include "view_ids.h"
#include "view_rig.h"

#include <QCheckBox>
#include <QLabel>
#include <QSettings>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t DAY = 20261214;

std::vector<MinuteRow> rows_of(const QVector<float> &prices)
{
    std::vector<MinuteRow> rows(FRACTAL_SLOTS);
    std::memset(rows.data(), 0, rows.size() * sizeof(MinuteRow));
    for (int i = 0; i < prices.size(); ++i) {
        rows[size_t(i)].price = prices[i];
        rows[size_t(i)].time = slot_time(i);
    }
    return rows;
}

YALIZHICHENG_DATA pressure_record(const char *key, float price, float s1, float s2, float p1, float p2)
{
    YALIZHICHENG_DATA r;
    std::memset(&r, 0, sizeof r);
    set_fixed_bytes(r.code, QByteArray(key));
    r.price = price;
    r.zhicheng1 = s1;
    r.zhicheng2 = s2;
    r.yali1 = p1;
    r.yali2 = p2;
    return r;
}

// Gates B4..T9 from first in steps, written in the record's order.
YINLICHANG_DATA gate_record(const char *key, float first, float step, float close)
{
    YINLICHANG_DATA r;
    std::memset(&r, 0, sizeof r);
    set_fixed_bytes(r.code, QByteArray(key));
    float *g[] = {&r.B4, &r.B3, &r.B2, &r.B1, &r.T1, &r.T2, &r.T3, &r.T4, &r.T5, &r.T6, &r.T7, &r.T8, &r.T9};
    for (int k = 0; k < SPACE_GATES; ++k)
        *g[k] = first + step * float(k);
    r.close = close;
    r.ddate = DAY;
    return r;
}

// Both loads of a code, as a paint makes them.
FractalLevels loaded_levels(const QString &sid6)
{
    FractalLevels l;
    std::memset(&l, 0, sizeof l);
    load_yinlichang(sid6, &l);
    load_yalizhicheng(sid6, &l);
    return l;
}

FractalLevels levels_of(const YALIZHICHENG_DATA &p, const YINLICHANG_DATA &g)
{
    FractalLevels l;
    std::memset(&l, 0, sizeof l);
    l.pressure = p;
    l.gates = g;
    fill_level_values(&l);
    return l;
}

// A Gann-square history newest first: day k dated DAY + 1 - k (day 1 is DAY), with its outer
// level pho1 and inner level phi1; unlisted days get levels that make no turn.
std::unique_ptr<JIANGENZHENGFANG_HIS_DATA> turn_history(const QMap<int, QPair<float, float>> &levels, int days)
{
    auto h = std::make_unique<JIANGENZHENGFANG_HIS_DATA>();
    std::memset(h.get(), 0, sizeof *h);
    set_fixed_bytes(h->code, QByteArray("10600000"));
    for (int k = 0; k < days; ++k) {
        JIANGENZHENGFANG_HIS_DAY &d = h->days[k];
        d.date = DAY + 1 - k;
        d.price = 10.0f + 0.01f * float(k);
        const QPair<float, float> l = levels.value(k, qMakePair(100.0f, 65.0f));
        d.pho1 = l.first;
        d.phi1 = l.second;
    }
    return h;
}

// A density history newest first: days DAY + future .. DAY, then the past; totals given.
std::unique_ptr<SHIJIANMIDU_HIS_DATA> density_history(const QVector<int> &totals, int future)
{
    auto h = std::make_unique<SHIJIANMIDU_HIS_DATA>();
    std::memset(h.get(), 0, sizeof *h);
    set_fixed_bytes(h->code, QByteArray("10600000"));
    for (int k = 0; k < totals.size(); ++k) {
        SHIJIANMIDU_HIS_DAY &d = h->days[k];
        d.date = DAY + future - k;
        d.total_density = totals[k];
        d.day_density = k + 1;
        d.week_density = 2 * (k + 1);
    }
    return h;
}

// The main-view fixture of 600000: today's 120 minutes swing between 9.7 and 10.3 (arrows,
// level crossings), yesterday flat; levels around the range; turns on the trading date and the
// days beside it; ten density days from the trading date on.
void fill_600000()
{
    FENSHI_DATA today = make_fenshi(600000, DAY, 120, 10.0f, 0.0f, 10.0f);
    for (int i = 0; i < 120; ++i)
        today.points[i].price = 10.0f + 0.3f * float(std::sin(i / 7.0));
    FENSHI_DATA yesterday = make_fenshi(600000, DAY - 1, 240, 9.95f, 0.0f, 9.9f);
    store_fenshi("600000", &today, CTL_FENSHI_N);
    store_fenshi("600000", &yesterday, CTL_FENSHI_Y);
    g_pYalizhicheng[3] = pressure_record("10600000", 10.0f, 9.85f, 9.6f, 10.2f, 10.45f);
    g_pYinlichangToday[5] = gate_record("10600000", 9.4f, 0.1f, 10.0f);
    const auto turns = turn_history({{0, {135.2f, 65.0f}}, {1, {90.5f, 48.0f}}, {2, {135.2f, 65.0f}}}, 40);
    store_jiangenzhengfang_his(QStringLiteral("600000"), turns.get());
    QVector<int> totals;
    for (int k = 0; k < 40; ++k)
        totals << (k == 3 ? 1500 : 50 * (k + 1));
    const auto density = density_history(totals, 9);
    store_shijianmidu_his(QStringLiteral("600000"), density.get());
}

void all_switches(bool on)
{
    int count = 0;
    fractal_switches(&count);
    for (int i = 0; i < count; ++i)
        set_fractal_switch(i, on);
}

QRect differing(const QImage &a, const QImage &b, int *count)
{
    QRect r;
    *count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                r |= QRect(x, y, 1, 1);
                ++*count;
            }
    return r;
}

}  // namespace

class TstFractalOverlays : public QObject {
    Q_OBJECT
private slots:
    void levelLists();
    void levelCodeWithinItsBound();
    void fitPriceRange_data();
    void fitPriceRange();
    void fitFutureRange();
    void levelMarks_data();
    void levelMarks();
    void stochastic();
    void arrowPasses();
    void turnDay();
    void turnTipSlots_data();
    void turnTipSlots();
    void densityCopyAndReference();
    void densityBars();
    void turnReferenceFollowsTheHistory();
    void densityInfoRecord();
    void signalMarks();
    void switchOffRemovesOverlay_data();
    void switchOffRemovesOverlay();
    void arrowTips();
    void extremeTipBesideEveryLayer_data();
    void extremeTipBesideEveryLayer();
    void levelsAfterOfflineCodeChange();
    void sideView();
    void optionsPanel();
    void optionsSurviveRestart();
    void showcaseFromTheServer();
};

void TstFractalOverlays::levelLists()
{
    ViewRig rig;
    g_pYalizhicheng[0] = pressure_record("20000001", 5.0f, 4.0f, 3.0f, 6.0f, 7.0f);
    g_pYalizhicheng[7] = pressure_record("10600000", 10.0f, 9.8f, 9.5f, 10.3f, 10.6f);
    g_pYalizhicheng[9] = pressure_record("10000001", 3000.0f, 2950.0f, 2900.0f, 3050.0f, 3100.0f);
    YINLICHANG_DATA gates = gate_record("10600000", 9.0f, 0.1f, 10.0f);
    std::swap(gates.B4, gates.T9);  // out of order in the record
    g_pYinlichangToday[2] = gates;
    g_pYinlichangToday[4] = gate_record("10000001", 2900.0f, 10.0f, 3000.0f);

    const FractalLevels l = loaded_levels(QStringLiteral("600000"));
    QCOMPARE(fixed_bytes(l.pressure.code), QByteArray("10600000"));
    const float expected[PRESSURE_LEVELS] = {9.8f, 9.5f, 10.3f, 10.6f};
    QVERIFY(std::equal(std::begin(expected), std::end(expected), l.levels));
    QVERIFY(std::is_sorted(std::begin(l.sortedGates), std::end(l.sortedGates)));
    QCOMPARE(l.sortedGates[0], 9.0f);
    QCOMPARE(l.sortedGates[SPACE_GATES - 1], 9.0f + 0.1f * 12);
    QCOMPARE(fixed_bytes(l.gates.code), QByteArray("10600000"));

    // The index through its key, in both lists; a code missing from both gives zeros.
    const FractalLevels index = loaded_levels(QStringLiteral("999999"));
    QCOMPARE(index.levels[0], 2950.0f);
    QCOMPARE(index.sortedGates[0], 2900.0f);
    // Each load keeps to its own list.
    FractalLevels half;
    std::memset(&half, 0, sizeof half);
    load_yalizhicheng(QStringLiteral("600000"), &half);
    QCOMPARE(half.levels[0], 9.8f);
    QCOMPARE(half.sortedGates[0], 0.0f);
    const FractalLevels none = loaded_levels(QStringLiteral("300750"));
    QVERIFY(std::all_of(std::begin(none.levels), std::end(none.levels), [](float v) { return v == 0; }));
    QVERIFY(std::all_of(std::begin(none.sortedGates), std::end(none.sortedGates), [](float v) { return v == 0; }));
}

void TstFractalOverlays::levelCodeWithinItsBound()
{
    // A code field filled to its last byte is no code: the search goes on to the next record.
    std::vector<YALIZHICHENG_DATA> table(3);
    std::vector<YINLICHANG_DATA> gates(3);
    std::memset(table.data(), 0, table.size() * sizeof table[0]);
    std::memset(gates.data(), 0, gates.size() * sizeof gates[0]);
    std::memset(table[0].code, '6', sizeof table[0].code);
    std::memset(gates[0].code, '1', sizeof gates[0].code);
    table[1] = pressure_record("10600000", 10.0f, 1, 2, 3, 4);
    gates[1] = gate_record("10600000", 9.0f, 0.1f, 10.0f);
    QCOMPARE(find_yalizhicheng(table.data(), 3, "600000"), &table[1]);
    QCOMPARE(find_yinlichang(gates.data(), 3, "10600000"), &gates[1]);
    QCOMPARE(find_yinlichang(gates.data(), 3, QByteArray(32, '1')), nullptr);
    // "10000001" shows as "999999" only; another 8-character key loses its market.
    table[2] = pressure_record("10000001", 1, 1, 1, 1, 1);
    QCOMPARE(find_yalizhicheng(table.data(), 3, "999999"), &table[2]);
    QCOMPARE(find_yalizhicheng(table.data(), 3, "000001"), nullptr);
    QCOMPARE(find_yalizhicheng(nullptr, 3, "600000"), nullptr);
}

void TstFractalOverlays::fitPriceRange_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<QVector<float>>("levels");  // zhicheng1, zhicheng2, yali1, yali2
    QTest::addColumn<float>("newMin");
    QTest::addColumn<float>("newMax");
    // Only the nearest level outside each bound counts; min 12.5 steps by 0.1, 8.0 by 0.05,
    // above 100 by 1.0.
    QTest::newRow("step 0.1") << 12.5f << 13.0f << QVector<float>{12.0f, 11.0f, 15.0f, 16.0f} << 11.9f << 15.1f;
    QTest::newRow("step 0.05") << 8.0f << 9.0f << QVector<float>{7.5f, 7.0f, 10.5f, 11.0f} << 7.45f << 10.55f;
    QTest::newRow("step 1.0") << 150.0f << 151.0f << QVector<float>{149.0f, 148.0f, 152.0f, 153.0f} << 148.0f
                              << 153.0f;
    // Levels on the bounds are inside; zeros are no levels.
    QTest::newRow("levels on the bounds") << 12.0f << 15.0f << QVector<float>{12.0f, 0.0f, 15.0f, 0.0f} << 12.0f
                                          << 15.0f;
}

void TstFractalOverlays::fitPriceRange()
{
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(QVector<float>, levels);
    QFETCH(float, newMin);
    QFETCH(float, newMax);
    const FractalLevels l =
        levels_of(pressure_record("10600000", 0, levels[0], levels[1], levels[2], levels[3]), gate_record("", 0, 0, 0));
    fit_price_range(l, &min, &max);
    QCOMPARE(min, newMin);
    QCOMPARE(max, newMax);
}

void TstFractalOverlays::fitFutureRange()
{
    // Nearest outside the range 9.6 .. 10.6 of each family: supports 9.5, pressures 11.0 (10.6
    // is on the bound), gates 9.5 and 10.7.
    YINLICHANG_DATA gates = gate_record("10600000", 8.7f, 0.2f, 10.0f);  // 8.7 .. 11.1
    const FractalLevels l = levels_of(pressure_record("10600000", 10.0f, 9.5f, 9.0f, 10.6f, 11.0f), gates);
    float min2 = 9.6f, max2 = 10.6f;
    fit_future_range(l, 10.0f, &min2, &max2);
    // The lowest candidate below the range and the highest above it, 0.1 beyond.
    QCOMPARE(min2, 9.5f - 0.1f);
    QCOMPARE(max2, 11.0f + 0.1f);
    // The variant that nothing calls reads ten gates only (B4..T6, up to 10.5 here): without a
    // pressure level above the range its maximum stays, where the side view's reaches T7.
    const FractalLevels low = levels_of(pressure_record("10600000", 10.0f, 9.5f, 9.0f, 10.0f, 10.2f), gates);
    float vmin = 9.6f, vmax = 10.6f, smin = 9.6f, smax = 10.6f;
    fit_price_range_levels(low, &vmin, &vmax);
    fit_future_range(low, 10.0f, &smin, &smax);
    QCOMPARE(vmin, 9.5f - 0.1f);
    QCOMPARE(vmax, 10.6f);
    QCOMPARE(smax, 8.7f + 0.2f * 10 + 0.1f);
    // Nothing outside: unchanged; a reference above 100 steps by 1.0.
    float a = 1.0f, b = 20.0f;
    fit_future_range(l, 10.0f, &a, &b);
    QCOMPARE(a, 1.0f);
    QCOMPARE(b, 20.0f);
    const FractalLevels big = levels_of(pressure_record("10000001", 3000, 2950, 2900, 3050, 3100),
                                        gate_record("10000001", 0, 0, 0));
    float c = 2960, d = 3040;
    fit_future_range(big, 3000, &c, &d);
    QCOMPARE(c, 2949.0f);
    QCOMPARE(d, 3051.0f);
}

void TstFractalOverlays::levelMarks_data()
{
    QTest::addColumn<QVector<float>>("prices");
    QTest::addColumn<float>("level");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("buy");
    QTest::addColumn<bool>("crossing");
    QTest::addColumn<int>("slot");
    QTest::newRow("rising through at the first minute")
        << QVector<float>{9.9f, 10.1f, 10.2f} << 10.0f << 10600000 << true << true << true << 1;
    QTest::newRow("falling through")
        << QVector<float>{10.2f, 10.1f, 9.9f} << 10.0f << 10600000 << true << false << true << 2;
    QTest::newRow("the latest crossing wins")
        << QVector<float>{9.9f, 10.1f, 10.2f, 9.9f, 10.05f} << 10.0f << 10600000 << true << true << true << 4;
    QTest::newRow("price reaching the level from below is no crossing yet")
        << QVector<float>{9.9f, 10.0f} << 10.0f << 10600000 << false << false << false << 0;
    // No crossing: the nearest minute within 0.3 % of the previous close (10.0) for a share...
    QTest::newRow("share 0.25 % above") << QVector<float>{10.1f, 10.025f, 10.2f} << 10.0f << 10600000 << true << true
                                        << false << 1;
    QTest::newRow("share 0.25 % below") << QVector<float>{9.975f, 9.9f} << 10.0f << 10600000 << true << false
                                        << false << 0;
    // ...and 0.2 % for the index and keys above 20399000.
    QTest::newRow("index 0.25 %") << QVector<float>{10.1f, 10.025f, 10.2f} << 10.0f << 10000001 << false << false
                                  << false << 0;
    QTest::newRow("index 0.15 %") << QVector<float>{10.1f, 10.015f, 10.2f} << 10.0f << 10000001 << true << true
                                  << false << 1;
    QTest::newRow("key above 20399000") << QVector<float>{10.025f} << 10.0f << 20399006 << false << false << false
                                        << 0;
    QTest::newRow("one minute at the level") << QVector<float>{10.0f} << 10.0f << 10600000 << false << false
                                             << false << 0;
}

void TstFractalOverlays::levelMarks()
{
    QFETCH(QVector<float>, prices);
    QFETCH(float, level);
    QFETCH(int, key);
    QFETCH(bool, found);
    QFETCH(bool, buy);
    QFETCH(bool, crossing);
    QFETCH(int, slot);
    const std::vector<MinuteRow> rows = rows_of(prices);
    const LevelMark m = level_mark(rows.data(), prices.size() - 1, level, 10.0f, key);
    QCOMPARE(m.found, found);
    if (!found)
        return;
    QCOMPARE(m.buy, buy);
    QCOMPARE(m.crossing, crossing);
    QCOMPARE(m.slot, slot);
    QVERIFY(!level_mark(rows.data(), -1, level, 10.0f, key).found);
}

void TstFractalOverlays::stochastic()
{
    // Flat: no direction, K stays 0 and nothing is marked.
    const std::vector<MinuteRow> flat = rows_of(QVector<float>(60, 10.0f));
    const auto k0 = stochastic_k(flat.data(), 59);
    QVERIFY(std::all_of(k0.begin(), k0.end(), [](float v) { return v == 0; }));
    QVERIFY(signal_arrows(flat.data(), 59).isEmpty());

    // 22 minutes at one price after the first move: 4 after a move up, 0 after a move down.
    QVector<float> up{10.0f, 11.0f}, down{11.0f, 10.0f};
    for (int i = 0; i < 22; ++i) {
        up << 11.0f;
        down << 10.0f;
    }
    const std::vector<MinuteRow> ru = rows_of(up), rd = rows_of(down);
    QVERIFY(qFuzzyCompare(stochastic_k(ru.data(), 23)[23], 4.0f));
    QCOMPARE(stochastic_k(rd.data(), 23)[23], 0.0f);

    // 10, 9, 10: the first move is down, so K(0) = K(1) = 0, then v = 4 gives 2/5 of it.
    const std::vector<MinuteRow> v = rows_of({10.0f, 9.0f, 10.0f});
    const auto k = stochastic_k(v.data(), 2);
    QCOMPARE(k[0], 0.0f);
    QCOMPARE(k[1], 0.0f);
    QVERIFY(qFuzzyCompare(k[2], 1.6f));
    // Fewer than two rows: no arrows.
    QVERIFY(signal_arrows(v.data(), 0).isEmpty());
}

void TstFractalOverlays::arrowPasses()
{
    // 10, 9, 10 (K rises through 0.14 and 0.8 at minute 2), six minutes at 10 (K climbs past
    // 3.8), 9 from minute 9 (K falls through 3.8, 3.61 and 3.55 at once), 10 at minute 16
    // (a second rise, inside the 20 minutes after the first), 9 again, 10 at minute 31.
    QVector<float> p{10, 9, 10, 10, 10, 10, 10, 10, 10};
    for (int i = 9; i <= 15; ++i)
        p << 9;
    p << 10;
    for (int i = 17; i <= 30; ++i)
        p << 9;
    p << 10;
    const std::vector<MinuteRow> rows = rows_of(p);
    const auto k = stochastic_k(rows.data(), 31);
    QVERIFY(k[8] > 3.8f && k[9] < 3.55f);
    QVERIFY(k[15] < 0.14f && k[16] > 0.8f);

    struct Expect {
        bool buy;
        int slot, cross;
    };
    // Buys stand at the low before the rise (minutes 1 and 17), the sells at the first minute
    // of the flat top (2); the rise at 16 lies in the skip after 2.
    const QVector<Expect> expected{{true, 1, 2},   {true, 17, 31}, {true, 1, 2},  {true, 17, 31},
                                   {false, 2, 9},  {false, 2, 9},  {false, 2, 9}};
    const QVector<SignalArrow> arrows = signal_arrows(rows.data(), 31);
    QCOMPARE(arrows.size(), expected.size());
    for (int i = 0; i < arrows.size(); ++i) {
        QCOMPARE(arrows[i].buy, expected[i].buy);
        QCOMPARE(arrows[i].slot, expected[i].slot);
        QCOMPARE(arrows[i].cross, expected[i].cross);
    }
    // Without the skip the rise at 16 would mark: cut the day before 31 and it still does not.
    QCOMPARE(signal_arrows(rows.data(), 30).size(), 5);
    QCOMPARE(signal_price_text(true, 10.5f), QStringLiteral(" B: 10.5"));
    QCOMPARE(signal_price_text(false, 9.0f), QStringLiteral(" S: 9"));
}

void TstFractalOverlays::turnDay()
{
    // Day 1 is the trading date: outer 90.5 (a multiple of 45), inner 48 projected from 65 the
    // day before; days 0 and 2 have outer turns only.
    const auto h = turn_history({{0, {135.2f, 65.0f}}, {1, {90.5f, 48.0f}}, {2, {135.2f, 65.0f}}}, 300);
    const int i = turn_day_index(h->days, DAY);
    QCOMPARE(i, 1);
    const TurnTexts outer = turn_texts(h->days, i, 1);
    QCOMPARE(outer.today, QStringLiteral("90.5-1130"));
    QCOMPARE(outer.yesterday, QStringLiteral("135.2-1130"));
    QCOMPARE(outer.tomorrow, QStringLiteral("135.2-1130"));
    const TurnTexts inner = turn_texts(h->days, i, 0);
    QVERIFY(is_turn(inner.today));
    QVERIFY(inner.today.startsWith(QStringLiteral("48-")));
    QVERIFY(!is_turn(inner.yesterday));
    QVERIFY(!is_turn(inner.tomorrow));
    QCOMPARE(turn_tip_time(outer.today), QStringLiteral("11:30"));
    QCOMPARE(turn_tip_slot(outer.today), 119);

    // No turn on a plain day; no day for a missing date or date 0.
    const TurnTexts plain = turn_texts(h->days, 5, 1);
    QVERIFY(!is_turn(plain.today) && !is_turn(plain.yesterday) && !is_turn(plain.tomorrow));
    QCOMPARE(turn_day_index(h->days, DAY + 7), -1);
    QCOMPARE(turn_day_index(h->days, 0), -1);
    // The newest day has no tomorrow, the oldest no yesterday.
    QVERIFY(turn_texts(h->days, 0, 1).tomorrow.isEmpty());
    QVERIFY(is_turn(turn_texts(h->days, 0, 1).today));
    const auto zero = turn_history({}, 0);
    QVERIFY(turn_texts(zero->days, 299, 1).yesterday.isEmpty());
    QVERIFY(is_turn(turn_texts(zero->days, 299, 1).today));  // a zero day is a multiple of 45
}

void TstFractalOverlays::turnTipSlots_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("time");
    QTest::newRow("first trading minute") << "90-930" << 0 << "9:30";
    QTest::newRow("before the open: placed at 9:30, shown as written") << "90-925" << 0 << "9:25";
    QTest::newRow("three characters") << "12.5-931" << 1 << "9:31";
    QTest::newRow("last morning minute") << "90-1129" << 119 << "11:29";
    QTest::newRow("lunch, morning side") << "90-1145" << 119 << "11:45";
    QTest::newRow("lunch, afternoon side") << "90-1230" << 120 << "12:30";
    QTest::newRow("afternoon") << "48-1343" << 163 << "13:43";
    QTest::newRow("close") << "90-1500" << 239 << "15:00";
}

void TstFractalOverlays::turnTipSlots()
{
    QFETCH(QString, text);
    QFETCH(int, slot);
    QFETCH(QString, time);
    QCOMPARE(turn_tip_slot(text), slot);
    QCOMPARE(turn_tip_time(text), time);
}

void TstFractalOverlays::densityCopyAndReference()
{
    // Nine days after the trading date, the trading date, then the past: ten copied, oldest
    // (the trading date) first.
    const auto blob = density_history(QVector<int>(30, 100), 9);
    auto copy = std::make_unique<SHIJIANMIDU_HIS_DATA>();
    QCOMPARE(copy_density_days(*blob, DAY, copy.get()), 10);
    QCOMPARE(copy->days[0].date, DAY);
    QCOMPARE(copy->days[9].date, DAY + 9);
    QCOMPARE(copy->days[10].date, 0);
    QCOMPARE(fixed_bytes(copy->code), QByteArray("10600000"));
    // Trading date 0: all 300, empty ones included.
    QCOMPARE(copy_density_days(*blob, 0, copy.get()), 300);

    // The turn reference: the newest day before the trading date with a text in either mode.
    const auto turns = turn_history({{1, {90.5f, 48.0f}}, {3, {100.0f, 45.0f}}}, 300);
    float ref = -1;
    QVERIFY(turn_reference(turns->days, DAY, &ref));
    QCOMPARE(ref, turns->days[3].price);
    // Every day after the trading date: no day qualifies, the reference stays.
    const auto future = turn_history({}, 300);
    for (auto &d : future->days)
        d.date = DAY + 400;
    ref = -1;
    QVERIFY(!turn_reference(future->days, DAY, &ref));
    QCOMPARE(ref, -1.0f);
}

void TstFractalOverlays::turnReferenceFollowsTheHistory()
{
    // Each paint takes the reference of the history the cache holds then: a new history with its
    // turn on another day, or one without a turn (the reference stays), is followed.
    ViewRig rig;
    fill_600000();
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.m_nViewKind = 1;
    view.resize(480, 640);
    const QList<QMap<int, QPair<float, float>>> histories = {
        {{1, {90.5f, 48.0f}}}, {{5, {135.2f, 65.0f}}}, {{5, {135.2f, 65.0f}}}, {}, {{2, {180.0f, 40.0f}}}};
    for (const auto &levels : histories) {
        const auto turns = turn_history(levels, 40);
        store_jiangenzhengfang_his(QStringLiteral("600000"), turns.get());
        float expected = view.m_fJezfFirst;
        turn_reference(turns->days, DAY, &expected);
        render(view);
        QCOMPARE(view.m_nDateToday, DAY);
        QCOMPARE(view.m_fJezfFirst, expected);
    }
}

void TstFractalOverlays::densityBars()
{
    // Ten days: day 3 above 1000 (capped), day 4 at 500. Turns on the dates of days 1 (outer
    // and inner) and 6 (outer only).
    auto copy = std::make_unique<SHIJIANMIDU_HIS_DATA>();
    QVector<int> totals{100, 100, 100, 100, 100, 500, 1500, 300, 200, 100};  // newest first
    const auto blob = density_history(totals, 9);
    QCOMPARE(copy_density_days(*blob, DAY, copy.get()), 10);
    // turn_history's day k is DAY + 1 - k: record 1 (DAY + 1) is its day 0, with an outer and
    // an inner turn; the oldest day is moved to record 6's date with an outer turn only.
    const auto turns = turn_history({{0, {90.5f, 48.0f}}}, 300);
    turns->days[LIST_HIS_DAYS - 1].date = DAY + 6;
    turns->days[LIST_HIS_DAYS - 1].pho1 = 135.0f;
    turns->days[LIST_HIS_DAYS - 1].phi1 = 65.0f;
    const int L = 10, T = 20, R = 210, B = 220;
    const DensityLayout all = density_layout(*copy, 10, turns->days, 0, 0, 1, L, T, R, B);
    QCOMPARE(all.last, 10);
    QCOMPARE(all.bars.size(), 10);
    QCOMPARE(all.bars[3].top, T);                     // 1500 drawn at 1000
    QCOMPARE(all.bars[4].top, B + (T - B) / 2);       // 500: half way
    QCOMPARE(all.bars[0].x, L);
    QCOMPARE(all.bars[0].width, 20);
    QVERIFY(all.bars[1].outer && all.bars[1].inner);
    QVERIFY(all.bars[6].outer && !all.bars[6].inner);
    QVERIFY(!all.bars[2].outer && !all.bars[2].inner);

    // Zoom 3: the last visible record is first + 3, the pitch 3 x width / 10, and bars stop
    // at the first that would cross the right edge.
    const DensityLayout zoomed = density_layout(*copy, 10, turns->days, 0, 0, 3, L, T, R, B);
    QCOMPARE(zoomed.last, 3);
    QCOMPARE(zoomed.bars.size(), 3);
    QCOMPARE(zoomed.bars[1].x, L + 60);
    // Scrolled to the last record: no bar follows it; its dots stay inside the area.
    const DensityLayout tail = density_layout(*copy, 10, turns->days, 9, 9, 1, L, T, R, B);
    QCOMPARE(tail.bars.size(), 1);
    // Narrow bars: the dots of the last one are moved left to end inside the right edge.
    const DensityLayout narrow = density_layout(*copy, 10, turns->days, 0, 0, 1, L, T, 90, B);
    QCOMPARE(narrow.bars.size(), 10);
    const DensityBar &lastBar = narrow.bars.last();
    QVERIFY(lastBar.x + 9 >= 90);
    QCOMPARE(lastBar.dotX, lastBar.x - (lastBar.x + 10 - 90));
    QCOMPARE(narrow.bars.first().dotX, narrow.bars.first().x);
    QVERIFY(density_layout(*copy, 0, turns->days, 0, 0, 1, L, T, R, B).bars.isEmpty());
}

void TstFractalOverlays::densityInfoRecord()
{
    auto copy = std::make_unique<SHIJIANMIDU_HIS_DATA>();
    const auto blob = density_history(QVector<int>(10, 100), 9);
    copy_density_days(*blob, DAY, copy.get());
    const auto turns = turn_history({}, 300);
    DensityLayout layout = density_layout(*copy, 10, turns->days, 0, 0, 1, 10, 20, 210, 220);
    // Bars are 20 wide, 20 apart: the cursor over bar 4 shows record 4.
    QCOMPARE(density_info_record(*copy, layout, true, 10 + 4 * 20 + 5, DAY), 4);
    // Over a gap (bars 10 apart but 5 wide after a zoom that leaves gaps): nothing.
    layout.bars[4].width = 5;
    QCOMPARE(density_info_record(*copy, layout, true, 10 + 4 * 20 + 8, DAY), -1);
    // Outside: record 0 on the trading date, record 1 once today is past it.
    QCOMPARE(density_info_record(*copy, layout, false, 0, DAY), 0);
    QCOMPARE(density_info_record(*copy, layout, false, 0, DAY + 1), 1);
    // A copy of nothing shows record 1 of zeros outside and nothing inside.
    auto empty = std::make_unique<SHIJIANMIDU_HIS_DATA>();
    std::memset(empty.get(), 0, sizeof *empty);
    QCOMPARE(density_info_record(*empty, DensityLayout(), false, 0, DAY), 1);
    QCOMPARE(density_info_record(*empty, DensityLayout(), true, 50, DAY), -1);
}

void TstFractalOverlays::signalMarks()
{
    FENXING_LEVELS rec{};
    rec.code = 10600000;
    rec.count = 2;
    rec.items[0].price = 10.5f;
    rec.items[1].price = 10.8f;
    QCOMPARE(marked_levels_text(marked_levels(rec)), QStringLiteral(" 10.50  10.80"));
    rec.count = 3;
    QCOMPARE(marked_levels_text(marked_levels(rec)), QStringLiteral(" 10.50  10.80  0.00"));
    rec.count = 99;
    QCOMPARE(marked_levels(rec).size(), FENXING_LEVELS_MAX);
    rec.count = -1;
    QCOMPARE(marked_levels_text(marked_levels(rec)), QStringLiteral(" "));

    // Band from the rows (no quote of the code): previous close 10, high 11, low 9: the top
    // eighth starts at 10.75, the bottom sixteenth ends at 9.125.
    QVector<float> p{10.0f, 10.8f, 10.9f, 10.85f, 10.95f, 10.7f, 10.8f, 9.0f, 9.1f, 11.0f};
    const std::vector<MinuteRow> rows = rows_of(p);
    const StarBand band = star_band(nullptr, 600000, 10.0f, rows.data(), 9);
    QVERIFY(band.valid);
    QCOMPARE(band.upper, 10.75f);
    QCOMPARE(band.lower, 9.125f);
    // Up crossings at 9 (alone) and 6 (run 6 only) and 1 (run 1..4: the last minute above
    // 10.8 is 4, though 3 is lower than 2); down at 7 (run 7..8, 8 not below 9.0).
    const QVector<StarMark> marks = star_marks(rows.data(), 9, band);
    QVector<QPair<bool, int>> got;
    for (const StarMark &m : marks)
        got << qMakePair(m.up, m.slot);
    const QVector<QPair<bool, int>> expected{{true, 9}, {true, 6}, {true, 4}, {false, 7}};
    QCOMPARE(got, expected);

    // A quote of the code gives the band: previous close 10, high 12, low 8.
    NEW_DATA q{};
    q.pre_close = 100000;
    q.high = 120000;
    q.low = 80000;
    std::memcpy(q.code, "600000", 7);
    const StarBand fromQuote = star_band(&q, 600000, 10.0f, rows.data(), 9);
    QCOMPARE(fromQuote.upper, 11.5f);
    QCOMPARE(fromQuote.lower, 8.25f);
    // Another code's quote is ignored; no price at all gives no band.
    QCOMPARE(star_band(&q, 600001, 10.0f, rows.data(), 9).upper, band.upper);
    QVERIFY(!star_band(nullptr, 600000, 10.0f, rows.data(), -1).valid);
}

void TstFractalOverlays::switchOffRemovesOverlay_data()
{
    QTest::addColumn<int>("index");  // into fractal_switches
    QTest::addColumn<QString>("key");
    QTest::newRow("B/S marks of the levels") << 0 << "/FENXING/BS_BIAOZHI";
    QTest::newRow("turn notes") << 1 << "/FENXING/ZHUANJIAO";
    QTest::newRow("arrows") << 4 << "/FENXING/BUYSELLDIAN_XIANHAO2";
    QTest::newRow("second fractal") << 5 << "/FENXING/ZUORI";
    QTest::newRow("first fractal") << 6 << "/FENXING/JINRI";
    QTest::newRow("trend line") << 7 << "/FENXING/JINRI_QUSHI";
    QTest::newRow("third fractal") << 8 << "/FENXING/MINGRI";
}

void TstFractalOverlays::switchOffRemovesOverlay()
{
    QFETCH(int, index);
    QFETCH(QString, key);
    ViewRig rig;
    fill_600000();
    all_switches(true);
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(1280, 800);
    view.setCursorSource([] { return QPoint(-100, -100); });
    const QImage on = render(view);
    set_fractal_switch(index, false);
    QCOMPARE(ini_text(IniFile::Para, key), QStringLiteral("0"));
    const QImage off = render(view);
    int changed = 0;
    const QRect where = differing(on, off, &changed);
    QVERIFY2(changed > 20, qPrintable(QStringLiteral("%1 pixels changed").arg(changed)));
    // The overlay is drawn inside the view's plot, the turn notes in the strips above it.
    QVERIFY(view.rect().contains(where));
    if (key == QLatin1String("/FENXING/ZHUANJIAO"))
        QVERIFY(where.bottom() < 4 * view.m_nMarginTop + 4);
    // Back on: the same picture again.
    set_fractal_switch(index, true);
    QCOMPARE(render(view), on);
}

void TstFractalOverlays::arrowTips()
{
    ViewRig rig;
    fill_600000();
    all_switches(true);
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(1280, 800);
    QPoint cursor(-100, -100);
    view.setCursorSource([&cursor] { return cursor; });
    render(view);
    FractalOverlaySet *set = fractal_overlays_of(view);
    QVERIFY(set);
    const QVector<FractalOverlaySet::ArrowMark> marks = set->arrowMarks();
    QVERIFY(marks.size() >= 2);
    QVERIFY(view.m_pLegend->isHidden());
    for (const FractalOverlaySet::ArrowMark &m : marks) {
        cursor = m.box.bottomRight();  // edges belong to the box
        render(view);
        QVERIFY(!view.m_pLegend->isHidden());
        QVERIFY(view.m_pLegend->priceLabel()->text() == signal_price_text(true, m.row.price) ||
                view.m_pLegend->priceLabel()->text() == signal_price_text(false, m.row.price));
        QCOMPARE(view.m_pLegend->timeLabel()->text(), QStringLiteral(" T: %1").arg(tip_time_text(m.row.time)));
        QVERIFY(view.m_pLegend->y() <= view.m_rcPlot.bottom() - view.m_pLegend->height());
    }
    cursor = QPoint(-100, -100);
    render(view);
    QVERIFY(view.m_pLegend->isHidden());
    // Switched off: no arrows, no boxes.
    set_fractal_switch(4, false);
    render(view);
    QVERIFY(set->arrowMarks().isEmpty());
}

void TstFractalOverlays::extremeTipBesideEveryLayer_data()
{
    QTest::addColumn<bool>("third");
    QTest::addColumn<bool>("arrows");
    QTest::newRow("alone") << false << false;
    QTest::newRow("third fractal") << true << false;
    QTest::newRow("arrows") << false << true;
    QTest::newRow("third fractal and arrows") << true << true;
}

void TstFractalOverlays::extremeTipBesideEveryLayer()
{
    // The cursor on the first fractal's H: its tip shows whatever else the view draws.
    QFETCH(bool, third);
    QFETCH(bool, arrows);
    ViewRig rig;
    fill_600000();
    all_switches(true);
    g_fenxing_mingri = third ? 1 : 0;
    g_fenxing_xianhao2 = arrows ? 1 : 0;
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(1280, 800);
    QPoint cursor(-100, -100);
    view.setCursorSource([&cursor] { return cursor; });
    render(view);
    int minute = 0;
    for (int i = 1; i <= 30; ++i)
        if (view.m_rowsToday[i].price > view.m_rowsToday[minute].price)
            minute = i;
    const float high = view.m_rowsToday[minute].price;
    cursor = QPoint(view.slotToX(7 * minute + 30), view.priceToY(high) - 5);
    view.show();
    render(view);
    QCOMPARE(view.m_bTipShown, 1);
    QVERIFY(view.m_pLegend->isVisible());
    QCOMPARE(view.m_pLegend->priceLabel()->text(), QStringLiteral(" H: %1").arg(QString::number(double(high), 'g')));
    QCOMPARE(view.m_pLegend->timeLabel()->text(),
             QStringLiteral(" T: %1").arg(tip_time_text(slot_time(7 * minute + 30))));
    if (qEnvironmentVariableIsSet("SD_TIP_SHOT") && third && arrows)
        view.grab().save(qEnvironmentVariable("SD_TIP_SHOT"));
}

void TstFractalOverlays::levelsAfterOfflineCodeChange()
{
    ViewRig rig;
    fill_600000();
    g_pYalizhicheng[8] = pressure_record("10000001", 3000.0f, 2950.0f, 2900.0f, 3050.0f, 3100.0f);
    g_pYinlichangToday[9] = gate_record("10000001", 2900.0f, 10.0f, 3000.0f);
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.resize(640, 400);
    render(view);
    FractalOverlaySet *set = fractal_overlays_of(view);
    QCOMPARE(set->levels().levels[0], 9.85f);
    // The connection drops, then the user picks the index: its levels, not 600000's.
    g_pclient_handle = nullptr;
    view.m_strSid = QStringLiteral("999999");
    render(view);
    QCOMPARE(fixed_bytes(set->levels().gates.code), QByteArray("10000001"));
    QCOMPARE(set->levels().levels[0], 2950.0f);
    QCOMPARE(set->levels().sortedGates[0], 2900.0f);
    view.m_nViewKind = 1;
    view.m_strSid = QStringLiteral("600000");
    render(view);
    QCOMPARE(set->levels().levels[0], 9.85f);
}

void TstFractalOverlays::sideView()
{
    ViewRig rig;
    fill_600000();
    QImageViewer view(nullptr, QStringLiteral("600000"));
    view.m_nViewKind = 1;
    view.resize(480, 640);
    view.setCursorSource([] { return QPoint(-100, -100); });
    const QImage img = render(view);
    const QRect side = view.m_rcSide;
    QCOMPARE(view.m_nHisCount, 10);
    // Red outer dots and blue inner dots in their rows over the bars.
    QVERIFY(count_colour(img, QRect(side.left(), side.top() + 1, side.width(), 10), QColor(255, 0, 0)) > 10);
    QVERIFY(count_colour(img, QRect(side.left(), side.top() + 12, side.width(), 10), QColor(0, 0, 255)) > 10);
    // The ladder: its title with "未来时空" in yellow, and dotted gate lines across the area.
    int yellow = 0;
    for (int y = 0; y < view.m_nMarginTop; ++y)
        for (int x = side.left(); x < view.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            yellow += c.red() > 150 && c.green() > 150 && c.blue() < 80;
        }
    QVERIFY(yellow > 20);
    QVERIFY(count_colour(img, side.adjusted(0, 30, 0, 0), QColor(255, 255, 0)) > 50);
    // The text panel right of the area: the density figures in red.
    QVERIFY(count_tinted(img, QRect(side.right() + 3, 40, view.width() - side.right() - 3, 200), 0) > 50);
    // The ladder's range is symmetric about the close of the space-gate list.
    QVERIFY(qAbs((view.m_fMax2 - 10.0f) - (10.0f - view.m_fMin2)) < 1e-4f);
}

void TstFractalOverlays::optionsPanel()
{
    ViewRig rig;
    // A para.ini without FENXING, and one key holding "2".
    ini_write(IniFile::Para, QStringLiteral("/FENXING/ZUORI"), QStringLiteral("2"));
    load_settings();
    QCOMPARE(g_fenxing_jinri, 1);
    QCOMPARE(g_fenxing_zuori, 2);

    QWidget main;
    main.resize(900, 300);
    struct Painted : QObject {
        QMap<QObject *, int> count;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++count[o];
            return false;
        }
    } painted;
    QImageViewer *views[3];
    for (int id = 0; id < 3; ++id) {
        views[id] = new QImageViewer(&main, QStringLiteral("600000"));
        views[id]->m_nViewID = id;
        views[id]->setGeometry(id * 300, 0, 290, 290);
        views[id]->installEventFilter(&painted);
    }
    QSetup setup(&main);
    QCOMPARE(setup.windowTitle(), QStringLiteral("系统设置"));
    QCOMPARE(setup.objectName(), QStringLiteral("QSetup"));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(50);
    painted.count.clear();

    auto box = [&](const char *name) { return setup.findChild<QCheckBox *>(QString::fromLatin1(name)); };
    auto click = [&](const char *name) {
        box(name)->click();
        QCoreApplication::processEvents();
    };
    for (const char *name : {"checkBox", "checkBox_3", "checkBox_4", "checkBox_10"})
        QVERIFY(box(name)->isHidden());
    for (const char *name : {"checkBox_2", "checkBox_5", "checkBox_6", "checkBox_8", "checkBox_9"}) {
        QVERIFY(!box(name)->isHidden());
        QVERIFY(!box(name)->isChecked());
    }
    QVERIFY(box("checkBox_7")->isChecked());

    // One click on "2" writes "1"; the first click on a missing key creates it alone.
    click("checkBox_6");
    QCOMPARE(g_fenxing_zuori, 1);
    QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/FENXING/ZUORI")), QStringLiteral("1"));
    click("checkBox_2");
    QCOMPARE(g_fenxing_zhuanjiao, 1);
    {
        QSettings s(ini_path(IniFile::Para), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("FENXING"));
        QCOMPARE(s.childKeys(), (QStringList{QStringLiteral("ZHUANJIAO"), QStringLiteral("ZUORI")}));
    }
    // Twice: back to the state before, the key holding the matching text.
    click("checkBox_2");
    QVERIFY(!box("checkBox_2")->isChecked());
    QCOMPARE(g_fenxing_zhuanjiao, 0);
    QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/FENXING/ZHUANJIAO")), QStringLiteral("0"));

    // Views 0 and 1 repainted after every click, view 2 not.
    QTRY_COMPARE(painted.count.value(views[0]), 3);
    QCOMPARE(painted.count.value(views[1]), 3);
    QCOMPARE(painted.count.value(views[2]), 0);
    // The tenth box writes nothing but repaints.
    const QByteArray before = rig.dir.read(QStringLiteral("para.ini"));
    setup.on_checkBox_10_clicked();
    QCoreApplication::processEvents();
    QCOMPARE(rig.dir.read(QStringLiteral("para.ini")), before);
    QTRY_COMPARE(painted.count.value(views[0]), 4);
}

void TstFractalOverlays::optionsSurviveRestart()
{
    ViewRig rig;
    load_settings();
    {
        QSetup setup(nullptr);
        setup.findChild<QCheckBox *>(QStringLiteral("checkBox_5"))->click();
        setup.findChild<QCheckBox *>(QStringLiteral("checkBox_7"))->click();
        setup.findChild<QCheckBox *>(QStringLiteral("checkBox_9"))->click();
    }
    // The next start reads them back, and a new panel shows them.
    g_fenxing_xianhao2 = g_fenxing_jinri = g_fenxing_mingri = 7;
    load_settings();
    QCOMPARE(g_fenxing_xianhao2, 1);
    QCOMPARE(g_fenxing_jinri, 0);
    QCOMPARE(g_fenxing_mingri, 1);
    QSetup again(nullptr);
    QVERIFY(again.findChild<QCheckBox *>(QStringLiteral("checkBox_5"))->isChecked());
    QVERIFY(!again.findChild<QCheckBox *>(QStringLiteral("checkBox_7"))->isChecked());
    QVERIFY(again.findChild<QCheckBox *>(QStringLiteral("checkBox_9"))->isChecked());
}

void TstFractalOverlays::showcaseFromTheServer()
{
    // The server's showcase: the chart page's two indices have levels inside today's range,
    // turns on the trading date and the days beside it, and density days after it.
    HubProcess hub({"--seed", "7"}, QByteArray("[market]\ntoday=20261211\nminutes=240\n"));
    QVERIFY(hub.started());
    ListDemoLink link(hub.port());
    QVERIFY(link.open());
    g_nCurrentViewID = VIEW_CHART;
    FenXingThread feed(nullptr);
    feed.setSids(QStringLiteral("999999"), QStringLiteral("399300"));
    QCOMPARE(feed.FenXingData_recv_zonghe(), 0);
    g_nCurrentViewID = 0;
    all_switches(true);
    for (const QString &code : {QStringLiteral("999999"), QStringLiteral("399300")}) {
        QImageViewer main(nullptr, code);
        main.resize(1280, 800);
        main.setCursorSource([] { return QPoint(-100, -100); });
        render(main);
        QCOMPARE(main.m_nDateToday, 20261211);
        float lo = 1e30f, hi = 0;
        for (int i = 0; i <= main.m_nLastToday; ++i) {
            lo = std::min(lo, main.m_rowsToday[i].price);
            hi = std::max(hi, main.m_rowsToday[i].price);
        }
        const FractalLevels &l = fractal_overlays_of(main)->levels();
        const int gatesInside = int(std::count_if(std::begin(l.sortedGates), std::end(l.sortedGates),
                                                  [&](float v) { return lo <= v && v <= hi; }));
        const int levelsInside =
            int(std::count_if(std::begin(l.levels), std::end(l.levels), [&](float v) { return lo <= v && v <= hi; }));
        QVERIFY2(gatesInside >= 2 && levelsInside >= 1, qPrintable(code));
        QVERIFY(!fractal_overlays_of(main)->arrowMarks().isEmpty());

        auto turns = std::make_unique<JIANGENZHENGFANG_HIS_DATA>();
        std::memset(turns.get(), 0, sizeof *turns);
        lookup_jiangenzhengfang_his(sid6_to_sid8(code).toLatin1().constData(), turns.get());
        const int i = turn_day_index(turns->days, 20261211);
        QVERIFY(i > 0);
        QVERIFY(is_turn(turn_texts(turns->days, i, 1).today) && is_turn(turn_texts(turns->days, i, 0).today));
        QVERIFY(is_turn(turn_texts(turns->days, i, 1).yesterday) && is_turn(turn_texts(turns->days, i, 1).tomorrow));

        QImageViewer side(nullptr, code);
        side.m_nViewKind = 1;
        side.resize(480, 640);
        render(side);
        QCOMPARE(side.m_nHisCount, 1 + i);
        QVERIFY(side.m_nHisCount > 5);
    }
}

QTEST_MAIN(TstFractalOverlays)
#include "tst_fractal_overlays.moc"
