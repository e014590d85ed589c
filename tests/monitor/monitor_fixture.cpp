/*
 * Gives the monitor tests a running hub with a link to it, a stock fit for pinned prices,
 * ready-made condition rows and a day-line cache filled by hand. A test checks ready or mapped
 * first, since the constructors report a failure through these and not otherwise.
 */
#include "monitor_fixture.h"

#include "dayline_cache.h"
#include "globals.h"
#include "sid_map.h"
#include "net_ctl.h"
#include "records/new_data.h"

#include <QDir>
#include <cstring>

MonitorHub::MonitorHub()
{
    // Without a started server there is no link, which is why ready looks at the pointer before it
    // asks the link.
    if (m_hub.started())
        m_link.reset(new HubLink(m_hub.port()));
}

MonitorHub::~MonitorHub() = default;

bool MonitorHub::ready() const { return m_link && m_link->open(); }

bool MonitorHub::pin(const QString &code, const QString &what)
{
    return m_hub.command(QStringLiteral("price %1 %2").arg(code, what));
}

QString quoted_stock()
{
    for (int32_t code = 600000; code < 600100; ++code) {
        NEW_DATA q;
        std::memset(&q, 0, sizeof q);
        // Limits are in ten-thousandths: 99900 is 9.99 and 110100 is 11.01. The first code that
        // fits wins; none gives an empty string.
        if (net_ctl(g_pclient_handle, CTL_NEW_DATA, &code, 4, &q, int32_t(sizeof q)) == 0 && q.date > 0 &&
            q.limit_down <= 99900 && q.limit_up >= 110100)
            return QString::number(code);
    }
    return QString();
}

JIANKONG_DATA monitor_row(const QString &code, const QString &side, const QString &strategy, const QString &count,
                          int enabled)
{
    JIANKONG_DATA r;
    r.enabled = enabled;
    r.jiaoyi_shijian = QStringLiteral("0:00:00-23:59:59");
    r.code = code;
    r.name = QStringLiteral("测试");
    r.count = count;
    r.side = side;
    r.time = QStringLiteral("093000");
    r.date = QStringLiteral("20261214");
    r.strategy = strategy;
    return r;
}

MappedDayline::MappedDayline() : mapped(QDir().mkpath(app.file("dat")) && map_dayline_file() == 0) {}

MappedDayline::~MappedDayline() { unmap_dayline_file(); }

bool cache_two_days(const QString &code6, const DAYLINE_DATA &older, const DAYLINE_DATA &newer)
{
    DAYLINE_BLOCK *block = new DAYLINE_BLOCK{};
    block->code = sid6_to_sid8(code6).toInt();
    block->count = 2;
    // The older day goes first.
    block->days[0] = older;
    block->days[1] = newer;
    QString key = code6;
    const bool stored = store_dayline(key, block) == 0;
    delete block;
    return stored;
}
