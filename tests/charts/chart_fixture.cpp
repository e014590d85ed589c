/*
 * Builds zero-filled intraday and day-line records with evenly stepped prices, and keeps the chart
 * caches mapped for the lifetime of a MappedChartCaches object. The record builders only return
 * values and touch no cache, so they need no mapping.
 */
#include "chart_fixture.h"

#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "jiangenzhengfang_family.h"
#include "shijianmidu_family.h"

#include <QDir>
#include <cstring>

FENSHI_DATA make_fenshi(int32_t code, int32_t date, int count, float first, float step, float preclose)
{
    FENSHI_DATA rec;
    std::memset(&rec, 0, sizeof rec);
    rec.head.code = code;
    rec.head.date = date;
    rec.head.count = count;
    rec.head.preclose = preclose;
    rec.head.open = first;
    for (int i = 0; i < count && i < FENSHI_POINTS_MAX; ++i) {
        FENSHI_POINT &p = rec.points[i];
        p.price = first + step * float(i);
        p.high = p.price + 0.01f;
        p.low = p.price - 0.01f;
        // Skips the midday break: point 119 gets 11:29 (112900), point 120 gets 13:00 (130000).
        const int minutes = i < 120 ? 9 * 60 + 30 + i : 13 * 60 + (i - 120);
        p.time = (minutes / 60) * 10000 + (minutes % 60) * 100;
        p.volume = float(100 * (i + 1));
    }
    // A count above the maximum stays in the head, but points[count - 1] would then lie outside
    // the array, so latest stays 0.
    if (count > 0 && count <= FENSHI_POINTS_MAX)
        rec.head.latest = rec.points[count - 1].price;
    return rec;
}

DAYLINE_BLOCK make_dayline(int32_t code, int count, int32_t lastDate, float first)
{
    DAYLINE_BLOCK block;
    std::memset(&block, 0, sizeof block);
    block.code = code;
    block.count = count;
    for (int i = 0; i < count && i < DAYLINE_DAYS_MAX; ++i) {
        DAYLINE_DATA &d = block.days[i];
        d.close = first + float(i);
        d.open = d.close - 0.5f;
        d.high = d.close + 1.0f;
        d.low = d.open - 1.0f;
        // Plain subtraction, not calendar steps: three days ending 20250801 are 20250799,
        // 20250800, 20250801.
        d.date = lastDate - (count - 1 - i);
    }
    return block;
}

MappedChartCaches::MappedChartCaches(bool withLists) : m_dir(std::make_unique<TempAppDir>()), m_withLists(withLists)
{
    QDir(m_dir->path()).mkdir(QStringLiteral("dat"));
    map_fenshi_files();
    map_dayline_file();
    if (m_withLists) {
        map_jiangenzhengfang_files();
        map_shijianmidu_files();
    }
}

MappedChartCaches::~MappedChartCaches()
{
    // Members are destroyed after this body, so unmapping happens while m_dir still exists.
    unmap_fenshi_files();
    unmap_dayline_file();
    if (m_withLists) {
        unmap_jiangenzhengfang_files();
        unmap_shijianmidu_files();
    }
}
