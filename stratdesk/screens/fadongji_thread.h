// The engine-gauge thread: asks the servers for the two gauges of the fuel-tank page on every
// wake and every 30 s while that view is on screen. The page hands it a query (keys and dates)
// under a lock; the thread sends a copy, and only a successful answer replaces the record the
// page shows (the family's one-record table, read under the family's lock).
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/fadongji.h"

#include <QDateTime>
#include <mutex>

ListFamily &fadongji_family();
const ListFamilySpec &fadongji_spec();

// A query record: zero, gauge 0 for the Shanghai index, gauge 1 for key, both for date.
FADONGJI_DATA make_fadongji_query(const QByteArray &key, int32_t date);

class fadongjiThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit fadongjiThread(QObject *parent = nullptr);

    // The record sent by the next request; the GUI thread writes it before waking the thread.
    void setQuery(const FADONGJI_DATA &query);
    FADONGJI_DATA query() const;
    // The record of the last successful answer (the page's initial record until then).
    FADONGJI_DATA shown() const;
    QDateTime lastAnswer() const;

protected:
    int requestToday() override;

private:
    mutable std::mutex m_mutex;
    FADONGJI_DATA m_query;
    QDateTime m_lastAnswer;
};
