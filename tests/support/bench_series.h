// Timings of a benchmark: the runs of one part, reported as median and worst, in ms.
#pragma once
#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <vector>

inline double elapsed_ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// CPU time of the calling thread in ms: what a part costs, however loaded the machine is.
inline double thread_cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Series {
    const char *name;
    std::vector<double> v;
    double median() const
    {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[s.size() / 2];
    }
    double worst() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};
