// The two worker threads of a list family. The today thread keeps the family's today table
// fresh while the family's view is on screen; the history thread fetches one security's
// history when the page hands it a code. Neither touches a widget: they signal the page.
// Waits run in steps of the injectable step clock, so tests run them in milliseconds.
#pragma once
#include "joinable_thread.h"
#include "list_family.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <mutex>

// What a due pass of the today thread keeps, given whether a connection was open and the
// request's result (ignored when none was sent): whether lastFetch becomes the time of the
// pass, and whether the page is told of a new table. Only a table that really arrived is
// announced, whatever the rule.
struct TodayOutcome {
    bool stamp;
    bool announce;
};
TodayOutcome today_outcome(StampRule rule, bool online, int rc);
// The same, with the family's own telling of the page without a connection or after a failure.
TodayOutcome today_outcome(const ListFamilySpec &spec, bool online, int rc);
// Whether a pass whose wait has ended asks: the family's view is current and, by its interval
// test, enough time has passed since the last fetch.
bool today_pass_due(const ListFamilySpec &spec, int32_t currentView, qint64 secsSinceFetch, int intervalSecs);

// The refresh interval of the lists in seconds: /MODULE/module, never below 60.
int list_refresh_interval_secs();
// A wait of up to steps sleeps of stepMs on the step clock that ends early when wake is set
// (clearing it); false when stop was seen instead.
bool wait_steps(std::atomic<bool> &wake, const std::atomic<bool> &stop, int steps, int stepMs);

// Stop and wake flags shared by both threads.
class ListWorkerThread : public JoinableThread {
    Q_OBJECT
public:
    ListWorkerThread(ListFamily &family, const char *name, QObject *parent);
    void stop() { bStop = true; }
    void wake() { bWake = true; }
    ListFamily &family() const { return m_family; }

protected:
    ListFamily &m_family;
    std::atomic<bool> bStop{false};
    std::atomic<bool> bWake{false};
};

class ListTodayThread : public ListWorkerThread {
    Q_OBJECT
public:
    ListTodayThread(ListFamily &family, QObject *parent);

signals:
    void updateView();

protected:
    void work() override;
    // One request of the today table; a family that asks differently overrides it.
    virtual int requestToday() { return m_family.fetchToday(); }

private:
    bool waitForTurn();  // false when stopped

    QDateTime lastFetch;
};

class ListHisThread : public ListWorkerThread {
    Q_OBJECT
public:
    ListHisThread(ListFamily &family, QObject *parent);
    // The market key of the security to fetch ("0" at first); written by the page, copied by
    // the thread at each pass.
    void setSid(const QString &code);
    QString sid() const;

signals:
    void updateView_HIS();

protected:
    void work() override;
    // One history request; a family that asks differently overrides it.
    virtual int requestHis(const QString &code) { return m_family.fetchHis(code); }

private:
    bool waitForWake();  // false when stopped

    mutable std::mutex m_sidMutex;
    QString m_sid = QStringLiteral("0");
};
