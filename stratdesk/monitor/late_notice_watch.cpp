#include "late_notice_watch.h"

#include <algorithm>

void LateNoticeWatch::pressed(qint64 now_ms)
{
    qint64 held = m_pressed.load();
    while (held < now_ms && !m_pressed.compare_exchange_weak(held, now_ms)) {
    }
}

bool LateNoticeWatch::due(qint64 now_ms)
{
    const qint64 pressed = m_pressed.load();
    if (pressed == 0)
        return false;
    // the ask that reaches past the watch's end is the last: the words of its last seconds count
    const qint64 last = std::max(pressed, m_asked);
    if (now_ms < last + ASK_MS || m_asked >= pressed + WATCH_MS)
        return false;
    m_asked = now_ms;
    return true;
}
