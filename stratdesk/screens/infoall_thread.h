// The worker of the combined-information page: requests the combined record of one security
// while the page is on screen and hands it to the page. The answer lands in a scratch record and
// replaces the page's copy only when the request succeeded; the page reads a copy under the
// thread's lock, so it never sees a record half written.
#pragma once
#include "joinable_thread.h"
#include "records/infoall.h"

#include <QString>
#include <atomic>
#include <mutex>

class infoallThread : public JoinableThread {
    Q_OBJECT
public:
    explicit infoallThread(QObject *parent);

    void stop() { bStop = true; }
    void wake() { bWake = true; }

    // The code to request, as the 8-character market key ("10000001" at first).
    void setSid(const QString &sid);
    QString sid() const;
    // The last record received and the code it was asked for.
    INFOALL_DATA info() const;
    QString infoSid() const;

    // The code of the stock-history tab; written and read by the GUI thread only.
    QString m_strSidHis;

    // The request body: the code read as a decimal number (0 when it is not one).
    static int32_t requestValue(const QString &sid);

signals:
    void updateView();

protected:
    void work() override;

private:
    bool waitForTurn();  // false when stopped

    mutable std::mutex m_mutex;  // m_strSid, m_info, m_infoSid
    QString m_strSid = QStringLiteral("10000001");
    INFOALL_DATA m_info;
    QString m_infoSid;
    std::atomic<bool> bStop{false};
    std::atomic<bool> bWake{false};
};
