// Polling of the two message lists. The connection watch thread calls gonggao_poll_pass() once
// per pass; every kIntervalMs it fetches both lists and tells the docks by queued signal.
#pragma once
#include <QObject>
#include <atomic>

class GonggaoPoller : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 3000;

    // The one poller of the process, living on the GUI thread.
    static GonggaoPoller *instance();

    // Fetches 公告信息 then 资讯信息 when the interval has passed since the last fetch (read on
    // step_clock()). Returns true when it fetched. Call from one thread only.
    bool poll_pass();
    void set_interval_ms(int ms) { m_interval_ms = ms; }

signals:
    void addonegonggao();  // a store took new records
    void Wnd_ShanShuo();   // a fetch pass ended (the window flashes while a flash is asked for)

private:
    explicit GonggaoPoller(QObject *parent = nullptr);
    std::atomic<int> m_interval_ms{kIntervalMs};
    qint64 m_last_ms = 0;
    bool m_fetched = false;
};

// The line the watch loop runs once per pass.
void gonggao_poll_pass();
