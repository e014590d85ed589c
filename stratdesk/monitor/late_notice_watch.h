// When the monitor asks the driver for the terminal's late words: every ASK_MS for WATCH_MS after
// the last order that any of its threads pressed. A Wenhua refusal, a TDX notice, or a TDX
// confirmation after the driver's wait (cancelled only once the driver reads it) may come after
// the order call has ended, and no later order may come to read it.
#pragma once
#include <QtGlobal>
#include <atomic>

class LateNoticeWatch {
public:
    static constexpr qint64 WATCH_MS = 120000;
    static constexpr qint64 ASK_MS = 10000;

    // Any thread: an order was pressed at now_ms.
    void pressed(qint64 now_ms);
    // The monitor thread, each cycle: whether to ask now; counts the ask when it is.
    bool due(qint64 now_ms);

private:
    std::atomic<qint64> m_pressed{0};  // 0: none yet
    qint64 m_asked = 0;                // the monitor thread's
};
