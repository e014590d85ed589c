// What every brokerhand test does around a case: a fresh desktop before, and after it no block
// left in any process and no process handle left open.
#pragma once
#include "brokerhand.h"
#include "desktop.h"
#include "sim_widgets.h"

#include <QtTest>

// The waits the driver owes a terminal's answer, written here rather than read from the driver:
// plays around them catch a driver that waits less, or more.
namespace terminal_waits {
constexpr int kTdxConfirmation = 10000;   // after the press, for the confirmation
constexpr int kTdxNotice = 4000;          // after the confirmation click, for its answer
constexpr int kWenhuaAnswer = 5000;       // after the press, for "操作确认" or an answer
constexpr int kWenhuaWatch = 5000;        // after "确定": silence through it places the order
}

inline void fresh_desktop() { winsim::desktop().reset(); }

// Base of the brokerhand test classes: the driver stays initialised for the whole run, and
// every case gets the fresh desktop and the check after it.
class BrokerhandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(drive_init(), 0); }
    void cleanupTestCase() { QCOMPARE(drive_destory(), 0); }
    void init() { fresh_desktop(); }
    void cleanup()
    {
        QCOMPARE(winsim::desktop().live_blocks_all(), 0);
        QCOMPARE(winsim::desktop().open_handles(), 0);
    }
};

// A window of some other program.
inline HWND foreign_window(const char *cls, const QString &caption, const QString &name, HWND parent = nullptr,
                           DWORD pid = 0)
{
    if (!pid)
        pid = winsim::desktop().create_process("other");
    return sim_window(pid, parent, cls, caption, name);
}
