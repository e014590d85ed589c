// Mapping all data files (fresh and existing folder) and security lookups. Prints the times.
#include "dat_files.h"
#include "fixed_text.h"
#include "sid_map.h"
#include "temp_app_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Reads the clock before unmapping, so the figure covers the mapping alone. Each call ends with
// nothing mapped, which lets the next call map from the start again.
double map_all_ms()
{
    QElapsedTimer t;
    t.start();
    map_all_dat_files();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    unmap_all_dat_files();
    return ms;
}

// Takes its own copy, so the sort leaves the caller's order alone. The list must not be empty.
// Nine rounds give index 4, the fifth smallest value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextStream out(stdout);
    const int rounds = 9;

    std::vector<double> fresh, existing;
    for (int r = 0; r < rounds; ++r) {
        // A new folder each round: the first call meets it without data files, the second finds
        // the files the first one left there. Swapping the two calls would mix up the series.
        TempAppDir dir;
        fresh.push_back(map_all_ms());
        existing.push_back(map_all_ms());
    }
    out << QStringLiteral("map_all_dat_files, fresh folder:    median %1 ms (target < 50 ms)\n")
               .arg(median(fresh), 0, 'f', 2);
    out << QStringLiteral("map_all_dat_files, existing folder: median %1 ms (target < 50 ms)\n")
               .arg(median(existing), 0, 'f', 2);

    // A full list of 7000 securities, looked up key by key.
    TempAppDir dir;
    map_all_dat_files();
    std::vector<SidInfo> list(SID_INFO_COUNT);
    std::vector<QByteArray> keys;
    for (int i = 0; i < SID_INFO_COUNT; ++i) {
        // The two number ranges do not overlap, so no key repeats: i = 3499 gives 10603499 and i =
        // 3500 gives 20003501.
        const QByteArray key = QByteArray::number(i < 3500 ? 10600000 + i : 20000001 + i);
        set_fixed_bytes(list[size_t(i)].sid, key);
        set_fixed_gbk(list[size_t(i)].name, sizeof list[size_t(i)].name, to_gbk(QStringLiteral("证券%1").arg(i)));
        keys.push_back(key);
    }
    load_sid_map(list.data());

    SidInfo info{};
    int found = 0;
    const int passes = 50;
    QElapsedTimer t;
    t.start();
    for (int p = 0; p < passes; ++p)
        for (const QByteArray &key : keys) {
            // Cleared before each lookup, so that a sid left by the previous hit cannot count as
            // found. The clearing and the counting are part of the measured time.
            std::memset(&info, 0, sizeof info);
            find_sid_info(key.constData(), &info);
            found += info.sid[0] != 0;
        }
    const double per_lookup_ns = double(t.nsecsElapsed()) / double(passes * keys.size());
    // found adds up over all passes, so it is divided by their number: 7000 keys that all hit give
    // 350000, printed as 7000.
    out << QStringLiteral("find_sid_info over %1 keys: %2 ns per lookup, %3 found (target < 1000 ns)\n")
               .arg(keys.size())
               .arg(per_lookup_ns, 0, 'f', 1)
               .arg(found / passes);
    unmap_all_dat_files();
    return 0;
}
