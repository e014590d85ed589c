// The worker of the screening page: it serves one list at a time (the list selector, which the
// page sets from its current tab) and fetches it only while the screening view is on screen
// and the list is old enough: the turning-point pair after 30 seconds, the other lists after
// the refresh interval. After each fetch it tells the page, which rebuilds the current tab.
#pragma once
#include "joinable_thread.h"

#include <QDateTime>
#include <atomic>
#include <cstdint>

class searchThread : public JoinableThread {
    Q_OBJECT
public:
    static constexpr int WAIT_STEPS = 1000;
    static constexpr int STEP_MS = 20;
    static constexpr int ZHUANJIAO_MIN_AGE_SECS = 30;

    explicit searchThread(QObject *parent = nullptr);

    void stop() { bStop = true; }
    void wake() { bWake = true; }

    // The list selector (SearchList); written by the page, read by the thread at each pass.
    std::atomic<int32_t> nListSel{0};

signals:
    void updateView();

protected:
    void work() override;

private:
    // One pass with the view current: false when the page is not to be told (the list is not
    // due, its request failed, or the power-consumption table is not mapped).
    bool servePass(int32_t selector);

    QDateTime lastFetch[6];  // per selector; that of the big orders is never used
    std::atomic<bool> bStop{false};
    std::atomic<bool> bWake{false};
};
