// Records for the chart tests: intraday days, day lines, and a temporary program folder with
// the chart caches mapped.
#pragma once
#include "records/dayline.h"
#include "records/fenshi.h"
#include "temp_app_dir.h"

#include <QByteArray>
#include <memory>

// A day of `count` points (prices first, first + step, ...), times from 09:30 minute by minute.
FENSHI_DATA make_fenshi(int32_t code, int32_t date, int count, float first = 10.0f, float step = 0.01f,
                        float preclose = 10.0f);
// A day line of `count` days ending at lastDate (dates lastDate - count + 1 .. lastDate as
// numbers), closes first, first + 1, ...
DAYLINE_BLOCK make_dayline(int32_t code, int count, int32_t lastDate, float first = 10.0f);

template <class T> QByteArray bytes_of_record(const T &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}

// A program folder with FenShi_N/Y.dat and dayline_his.dat mapped into the caches (empty
// indexes), and with withLists the JiangEnZhengFang and ShiJianMiDu history pools too;
// unmapped on destruction.
class MappedChartCaches {
public:
    explicit MappedChartCaches(bool withLists = false);
    ~MappedChartCaches();

private:
    std::unique_ptr<TempAppDir> m_dir;
    bool m_withLists;
};
