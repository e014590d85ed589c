// The feed thread of a fractal view: wakes every refresh interval (g_update_time_fenxing steps
// of 10 ms) or when woken, and while its page is on screen and a connection is open sends one
// batch request for all of its codes and stores the answer into the chart caches; then it
// signals updateView(). The view that owns it repaints itself and its siblings.
#pragma once
#include "joinable_thread.h"
#include "records/fenxing_levels.h"
#include "records/fenxing_zonghe.h"
#include "records/new_data.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <vector>

class FenXingThread : public JoinableThread {
    Q_OBJECT
public:
    static constexpr int STEP_MS = 10;

    explicit FenXingThread(QObject *parent);
    ~FenXingThread() override;

    // Any thread.
    void stop() { m_bStop = true; }
    void wake() { m_bWake = true; }

    // The codes, handed over from the GUI thread. The index page's feed carries the nine index
    // codes and fetches while view 700 is shown; the chart page's feed carries two codes
    // (the code on screen and its companion) and fetches while view 100 is shown.
    void setIndexMode();
    bool indexMode() const { return m_nIndexMode.load(); }
    void setSids(const QString &first, const QString &second);  // elements 0 and 1
    void setSid(const QString &code);                           // the view's code
    QStringList sids() const;
    QString sid() const;

    // One batch exchange of all codes by CTL_FENXING_ZONGHE (with the day line). 0 on success,
    // else the failing result of the request; the caches change only after a success.
    int FenXingData_recv_zonghe();
    // The same by CTL_FENXING_ZONGHE2 (without the day line), and for one code; nothing calls
    // them.
    int FenXingData_recv_zonghe2();
    int FenXingData_recv_zonghe_one(const QString &code);

    // The quote and the level record of the view's code, read by the signal marks. Nothing
    // fills them yet, so they stay zero (the marks then fall back on the day's own prices).
    NEW_DATA m_quote{};
    FENXING_LEVELS m_levels{};

signals:
    void getCursor();
    void updateView();

protected:
    void work() override;

private:
    bool waitForTurn();  // false when stopped
    int exchange(int32_t code, const std::vector<ZONGHE_ENTRY> &entries, int entryBytes, int itemBytes);

    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bWake{false};
    std::atomic<int32_t> m_nIndexMode{0};
    mutable std::mutex m_sidMutex;  // guards the codes
    QString m_strSid;
    QStringList m_strSids;           // at most ZONGHE_CODES_MAX 6-digit codes
    std::vector<char> m_pRecvBuf;    // the answer buffer, this thread only
};
