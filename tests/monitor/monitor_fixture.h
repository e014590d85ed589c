// What the monitor tests share: a hubserver with a logged-in-style connection, a stock the
// server quotes, rows as the condition entry makes them, and a mapped day-line cache.
#pragma once
#include "hub_link.h"
#include "hub_process.h"
#include "jiankong_model.h"
#include "records/dayline.h"
#include "temp_app_dir.h"

#include <QString>
#include <memory>

class MonitorHub {
public:
    MonitorHub();
    ~MonitorHub();
    bool ready() const;
    HubProcess &hub() { return m_hub; }
    // Pins the code's price (a number, "up", "down" or "off").
    bool pin(const QString &code, const QString &what);

private:
    HubProcess m_hub;
    std::unique_ptr<HubLink> m_link;
};

// A stock the synthetic market quotes (looked up once through CTL_NEW_DATA) whose day's limits
// hold the prices the tests pin, 9.99 to 11.01: an order goes only within them.
QString quoted_stock();

JIANKONG_DATA monitor_row(const QString &code, const QString &side, const QString &strategy,
                          const QString &count = QStringLiteral("500"), int enabled = 1);

// A program folder with the day-line cache mapped, unmapped again at the end.
struct MappedDayline {
    TempAppDir app;
    bool mapped;
    MappedDayline();
    ~MappedDayline();
};

// Stores a day line of two days for a 6-digit code in the day-line cache.
bool cache_two_days(const QString &code6, const DAYLINE_DATA &older, const DAYLINE_DATA &newer);
