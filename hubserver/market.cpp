/*
 * Builds the list of synthetic securities from one seed and derives their daily bars on demand.
 * The constructor draws codes and names from one generator, sorts by key, and only then fills the
 * lookup tables, the special securities and the calendar; afterwards the market is only read. Bars
 * are not stored: recent_bars starts a generator of its own for each security and walks back from
 * today. The order and number of random draws are therefore part of the data, and one draw more or
 * less changes what follows it.
 */
#include "market.h"

#include "fixed_text.h"
#include "hub_handler.h"

#include <QSet>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// splitmix64: small, fast and the same everywhere.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next()
    {
        // The state moves on by a fixed step and wraps around, which unsigned arithmetic allows,
        // so a seed of 0 works as well as any other.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the upper 53 bits and divides by 2^53, which a double holds exactly, so the result
    // never rounds up to 1. The sampling in the constructor relies on that.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    // n must be above 0.
    int below(int n) { return int(next() % uint64_t(n)); }
    // Roughly normal, mean 0, deviation 1: the sum of the four 16-bit parts of one draw.
    double normal()
    {
        const uint64_t z = next();
        // Each part divided by 65536 is a uniform of variance 1/12, so four have mean 2 and
        // variance 1/3; subtracting 2 and multiplying by the square root of 3 brings that to 0 and
        // 1. Results stay within about 3.47 of 0 on either side.
        const double sum = double(z & 0xffff) + double((z >> 16) & 0xffff) + double((z >> 32) & 0xffff) + double(z >> 48);
        return (sum / 65536.0 - 2.0) * 1.7320508;
    }
    // Two uniforms of [0, 1) from one draw.
    void uniform2(double *a, double *b)
    {
        const uint64_t z = next();
        *a = double(z & 0xffffffffu) * (1.0 / 4294967296.0);
        *b = double(z >> 32) * (1.0 / 4294967296.0);
    }
};

const char *const k_places[] = {"华", "中", "国", "东", "南", "西", "北", "海", "江", "山", "金", "宝",
                                "新", "天", "长", "大", "兴", "恒", "瑞", "德", "安", "福", "广", "浙",
                                "苏", "川", "湘", "鲁", "粤", "京", "沪", "闽", "晋", "豫", "皖", "赣",
                                "云", "贵", "黔", "桂", "辽", "吉", "龙", "凤", "泰", "鼎", "盛", "荣"};
const char *const k_trades[] = {"科技", "电子", "能源", "医药", "银行", "证券", "地产", "汽车", "化工",
                                "材料", "电气", "通信", "传媒", "食品", "机械", "环保", "物流", "建设",
                                "智能", "信息", "生物", "光电", "股份", "控股", "实业", "发展", "新材",
                                "重工", "精密", "软件", "药业", "电力", "钢铁", "矿业", "航空", "农业"};
const char *const k_themes[] = {"科技", "医药", "消费", "红利", "军工", "金融", "创新", "成长", "价值",
                                "新能", "半导体", "券商", "银行", "地产", "港股", "黄金"};

QByteArray gbk(const QString &text) { return to_gbk(text); }

QString pick(Rng &rng, const char *const *list, int n) { return QString::fromUtf8(list[rng.below(n)]); }

// Takes the length from the array, so a list can grow without a count to update. A pick is one
// draw whatever the length, so editing a list changes names but not which codes are chosen.
template <int N> QString pick(Rng &rng, const char *const (&list)[N]) { return pick(rng, list, N); }

QString stock_name(Rng &rng)
{
    return pick(rng, k_places) + pick(rng, k_places) + pick(rng, k_trades);
}

// The padding matters for the low Shenzhen codes: 1 becomes "000001".
QString code6(int n) { return QString::asprintf("%06d", n); }

QDate last_weekday(QDate d)
{
    // Qt numbers Monday 1 to Sunday 7, so Saturday goes back one day and Sunday two.
    while (d.dayOfWeek() > 5)
        d = d.addDays(-1);
    return d;
}

}  // namespace

Market::Market(quint32 seed, const QDate &today) : m_seed(seed), m_today(last_weekday(today))
{
    m_securities.reserve(SECURITY_COUNT);
    // This one generator runs through all the walks below, so changing the range or count of one
    // walk also changes the codes and names of the later ones.
    Rng rng(uint64_t(seed) * 0x100000001B3ull + 0x5EED);
    QSet<QString> taken;

    auto add_named = [&](const QString &code, const QString &name, SecKind kind, int32_t fund_kind) {
        taken.insert(code);
        add(code.toLatin1().constData(), gbk(name), kind, fund_kind);
    };

    // Indices, and the funds that the index view shows beside them.
    add_named(QStringLiteral("999999"), QStringLiteral("上证指数"), SecKind::Index, 0);
    add_named(QStringLiteral("399001"), QStringLiteral("深证成指"), SecKind::Index, 0);
    add_named(QStringLiteral("399005"), QStringLiteral("中小板指"), SecKind::Index, 0);
    add_named(QStringLiteral("399006"), QStringLiteral("创业板指"), SecKind::Index, 0);
    add_named(QStringLiteral("399300"), QStringLiteral("沪深300"), SecKind::Index, 0);
    add_named(QStringLiteral("399905"), QStringLiteral("中证500"), SecKind::Index, 0);
    add_named(QStringLiteral("510050"), QStringLiteral("上证50ETF"), SecKind::Fund, 1);
    add_named(QStringLiteral("510300"), QStringLiteral("沪深300ETF"), SecKind::Fund, 1);
    add_named(QStringLiteral("510500"), QStringLiteral("中证500ETF"), SecKind::Fund, 1);
    add_named(QStringLiteral("159949"), QStringLiteral("创业板50ETF"), SecKind::Fund, 1);

    // Picks count codes of [first, last] that are not taken, spread at random over the range
    // (selection sampling: each code is taken with the chance still needed / codes left).
    auto walk = [&](int first, int last, int count, SecKind kind, int32_t fund_kind, const char *suffix) {
        // With 2 codes needed from 3, the first is taken with chance 2/3; if it is skipped, 2 of 2
        // remain and both are certain, as uniform() stays below 1. Codes already taken still count
        // as codes left, so a walk can end short of its count.
        int added = 0;
        for (int code = first; code <= last && added < count; ++code) {
            const QString c = code6(code);
            if (taken.contains(c) || rng.uniform() * double(last - code + 1) >= double(count - added))
                continue;
            QString name;
            if (kind == SecKind::Fund)
                name = pick(rng, k_places) + pick(rng, k_places) + pick(rng, k_themes) + QString::fromUtf8(suffix);
            else
                name = stock_name(rng);
            add_named(c, name, kind, fund_kind);
            ++added;
        }
    };

    walk(600000, 601999, 1700, SecKind::ShStock, 0, "");
    walk(603000, 603999, 800, SecKind::ShStock, 0, "");
    walk(605000, 605999, 200, SecKind::ShStock, 0, "");
    walk(688000, 688999, 300, SecKind::ShStock, 0, "");
    walk(1, 999, 600, SecKind::SzStock, 0, "");
    walk(1201, 1399, 100, SecKind::SzStock, 0, "");
    walk(2001, 2999, 900, SecKind::SzStock, 0, "");
    walk(3001, 3999, 400, SecKind::SzStock, 0, "");
    walk(300001, 300999, 950, SecKind::ChiNext, 0, "");
    walk(301001, 301999, 440, SecKind::ChiNext, 0, "");
    walk(159001, 159999, 200, SecKind::Fund, 1, "ETF");
    walk(510010, 518999, 200, SecKind::Fund, 1, "ETF");
    walk(160105, 169999, 120, SecKind::Fund, 2, "LOF");
    walk(501000, 506999, 30, SecKind::Fund, 2, "LOF");
    walk(150001, 150299, 50, SecKind::Fund, 3, "分级");
    // The counts above come to 6990 and the ten named securities make 7000, so this walk only
    // fills what the earlier ones fell short by.
    walk(600000, 605999, SECURITY_COUNT - count(), SecKind::ShStock, 0, "");  // exact count

    // Keys all have 8 digits, so byte order is also numeric order. The sort must come before the
    // tables and special indices below, which store positions.
    std::sort(m_securities.begin(), m_securities.end(),
              [](const Security &a, const Security &b) { return a.key < b.key; });
    for (int i = 0; i < count(); ++i) {
        m_by_key.insert(m_securities[size_t(i)].key, i);
        m_by_code.insert(m_securities[size_t(i)].code, i);
    }

    // The list is in key order, so the first match gives the lowest Shanghai stock, while the new
    // listing is overwritten until the highest ChiNext stock remains.
    for (int i = 0; i < count(); ++i) {
        const SecKind kind = m_securities[size_t(i)].kind;
        if (kind == SecKind::ShStock && m_shaped < 0)
            m_shaped = i;
        if (kind == SecKind::ChiNext)
            m_new_listing = i;
    }

    QDate d = m_today;
    m_dates.resize(HISTORY_DAYS);
    // Filled from the back, with today in the last place. Only weekends are skipped: the day
    // before a Monday is the Friday, and public holidays count as trading days.
    for (int k = HISTORY_DAYS - 1; k >= 0; --k) {
        m_dates[size_t(k)] = d.year() * 10000 + d.month() * 100 + d.day();
        d = last_weekday(d.addDays(-1));
    }

}

void Market::add(const char *code, const QByteArray &name_gbk, SecKind kind, int32_t fund_kind)
{
    Security s;
    s.code = code;
    // The market's own prefixes: 10 Shanghai, 20 Shenzhen, 30 funds; the Shanghai index shows
    // as 999999 and is 000001 of Shanghai.
    if (s.code == "999999")
        s.key = QByteArrayLiteral("10000001");
    else if (kind == SecKind::Fund)
        s.key = "30" + s.code;
    else if (kind == SecKind::ShStock)
        s.key = "10" + s.code;
    else
        s.key = "20" + s.code;
    // The names made here need at most 14 bytes in GBK, so the cut does not split a character.
    s.name_gbk = name_gbk.left(31);
    s.kind = kind;
    s.fund_kind = fund_kind;
    m_securities.push_back(s);
}

// Bars are made from today backwards: today's close comes first from the seed, and each step
// derives the day before. So the last n bars need only n steps, and every prefix of the walk is
// the same whether 30 or all days are asked for.
std::vector<DayBar> Market::recent_bars(int i, int n) const
{
    const Security &s = m_securities[size_t(i)];
    // Seeded by the key and not by the position i, so a security's random walk does not depend on
    // which others are in the list.
    Rng rng(uint64_t(m_seed) * 0x9E3779B97F4A7C15ull ^ (uint64_t(s.key.toLongLong()) << 1));
    const double tick = Market::tick(s.kind);
    double price;
    double limit = 0.10;
    double vol = 0.022;
    double base_volume;
    switch (s.kind) {
    case SecKind::Index:
        price = 2000.0 + rng.uniform() * 10000.0;
        vol = 0.012;
        base_volume = 2e10;
        break;
    case SecKind::Fund:
        price = 0.6 + rng.uniform() * 4.0;
        vol = 0.015;
        base_volume = 5e7;
        break;
    case SecKind::ChiNext:
        price = 5.0 + rng.uniform() * 60.0;
        limit = 0.20;
        vol = 0.03;
        base_volume = 8e6;
        break;
    default:
        price = 3.0 + rng.uniform() * 50.0;
        base_volume = 1e7;
        break;
    }
    // Replaces the general index price with one between 3000 and 3400, at the cost of a second
    // draw for this code alone.
    if (s.code == "999999")
        price = 3000.0 + rng.uniform() * 400.0;
    const double drift = (rng.uniform() - 0.5) * 0.002;
    // The floor of one tick keeps a falling price from reaching zero.
    auto round_tick = [tick](double v) { return std::max(tick, std::round(v / tick) * tick); };

    // Asking for more days than the calendar has gives all of them; zero or less gives an empty
    // vector.
    n = std::clamp(n, 0, int(m_dates.size()));
    std::vector<DayBar> out(static_cast<size_t>(n));
    double close = round_tick(price);
    const bool shaped = i == m_shaped;
    for (int k = n - 1; k >= 0; --k) {
        // Days before today: the shapes sit at fixed distances, so every tail of the walk agrees.
        const int back = n - 1 - k;
        double trend = 0;
        // Seen forward in time, the shaped stock rises about 1.2% a day for 60 days, then falls
        // about 1% a day for 35.
        if (shaped)
            trend = back >= 70 && back < 130 ? 0.012 : back >= 35 && back < 70 ? -0.01 : 0.0;
        // Drawn moves stop at 98% of the limit, 9.8% for a 10% stock, before rounding to ticks.
        // The draw is made on the special days too and only its result replaced, so the days
        // further back keep the same random numbers.
        double change = std::clamp(drift + trend + vol * rng.normal(), -limit * 0.98, limit * 0.98);
        const bool limitUp = shaped && back == LIMIT_UP_DAYS_BACK;
        const bool suspended = shaped && back == SUSPENDED_DAYS_BACK;
        if (limitUp)
            change = limit;
        else if (suspended)
            change = 0;
        // Works back from the later close: 11.00 after a rise of 10% gives 10.00 for the day
        // before.
        const double prev = round_tick(close / (1.0 + change));
        double open = round_tick(prev * (1.0 + std::clamp(vol * 0.3 * rng.normal(), -limit * 0.5, limit * 0.5)));
        double up, down;
        rng.uniform2(&up, &down);
        DayBar &b = out[size_t(k)];
        // Takes the last n dates: for n = 30 of 320, k = 0 is date 290 and k = 29 is today.
        b.date = m_dates[m_dates.size() - size_t(n) + size_t(k)];
        if (limitUp || suspended) {
            // One price all day: at the limit over the day before's range, or the last close.
            open = close;
            // With no spread, high and low equal the close as well. The limit-up day still trades:
            // 1e7 * 0.4 * (1 + 0.1 * 20) gives 12,000,000 shares.
            up = down = 0;
        }
        b.open = float(open);
        // Starting from the larger of open and close, and for the low from the smaller, keeps both
        // inside the day's range.
        b.high = float(round_tick(std::max(open, close) * (1.0 + up * vol * 0.6)));
        b.low = float(round_tick(std::min(open, close) * (1.0 - down * vol * 0.6)));
        b.close = float(close);
        // The cast comes before the division, so this is integer arithmetic that rounds down to
        // whole hundreds: 12,345,678 becomes 12,345,600.
        b.volume = suspended ? 0
                             : int64_t(base_volume * (0.4 + up * 0.5 + down * 0.5) * (1.0 + std::fabs(change) * 20.0)) /
                                   100 * 100;
        // The rounded price becomes the close of the next older bar, so neighbouring bars join up
        // exactly.
        close = prev;
    }
    return out;
}

const Market &hub_market()
{
    // A local static is built once even when several threads ask first. The setting is read only
    // then, so changing it later has no effect on the market.
    static const Market market = [] {
        QDate today = QDate::fromString(hub_setting(QStringLiteral("market/today")).toString(),
                                        QStringLiteral("yyyyMMdd"));
        // Covers a missing setting as well as text that is not a yyyyMMdd date.
        if (!today.isValid())
            today = QDate::currentDate();
        return Market(hub_seed(), today);
    }();
    return market;
}
