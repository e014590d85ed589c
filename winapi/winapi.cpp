/*
 * Adapts calls of Windows shape to the desktop model reached through desktop(). The adapters keep
 * no state of their own: windows, messages, the clock and process memory belong to the model, and
 * what is left here is the checking of arguments and the conversion of units and results. The
 * timing calls draw on the model's virtual time, so they advance together.
 */
#include "winapi.h"

#include "desktop.h"
#include "fixed_text.h"

#include <QDateTime>
#include <QDebug>

using winsim::desktop;

HWND GetTopWindow(HWND parent) { return desktop().api_top(parent); }

// Siblings are walked by starting at GetTopWindow and repeating this with GW_HWNDNEXT; another
// command gives null.
HWND GetWindow(HWND hwnd, UINT cmd) { return cmd == GW_HWNDNEXT ? desktop().api_next(hwnd) : nullptr; }

BOOL IsWindow(HWND hwnd) { return desktop().exists(hwnd) ? 1 : 0; }

int GetClassNameA(HWND hwnd, char *buf, int cap) { return desktop().api_class(hwnd, buf, cap); }

int GetWindowTextA(HWND hwnd, char *buf, int cap) { return desktop().api_text(hwnd, buf, cap); }

LONG GetWindowLongA(HWND hwnd, int index) { return index == GWL_STYLE ? desktop().api_style(hwnd) : 0; }

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam)
{
    return desktop().api_enum_children(parent, proc, lparam);
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD *pid)
{
    // An owner of 0 stands for no process: *pid becomes 0 and the call returns 0. The 1 returned
    // otherwise is a success flag, not a usable thread id.
    DWORD owner = desktop().owner(hwnd);
    if (pid)
        *pid = owner;
    return owner ? 1 : 0;
}

DWORD GetCurrentProcessId() { return desktop().caller_pid(); }

BOOL SetForegroundWindow(HWND hwnd) { return desktop().api_foreground(hwnd); }

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return desktop().api_send(hwnd, msg, wparam, lparam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return desktop().api_post(hwnd, msg, wparam, lparam);
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return desktop().api_default(hwnd, msg, wparam, lparam);
}

void Sleep(DWORD ms) { desktop().sleep_ms(ms); }

// Microseconds become whole milliseconds, so 1234567 gives 1234. The 32-bit result wraps after
// about 49.7 days.
DWORD GetTickCount() { return DWORD(desktop().now_us() / 1000); }

void GetLocalTime(SYSTEMTIME *time)
{
    // Read as UTC so that the host's time zone does not shift the model's wall clock. Qt numbers
    // Sunday 7 and SYSTEMTIME wants 0, hence the % 7 below.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(desktop().wall_ms(), Qt::UTC);
    const QDate d = t.date();
    const QTime c = t.time();
    *time = SYSTEMTIME{uint16_t(d.year()), uint16_t(d.month()), uint16_t(d.dayOfWeek() % 7), uint16_t(d.day()),
                       uint16_t(c.hour()), uint16_t(c.minute()), uint16_t(c.second()), uint16_t(c.msec())};
}

BOOL QueryPerformanceCounter(LARGE_INTEGER *count)
{
    // Reading the counter takes a microsecond of virtual time, so spinning on it ends.
    desktop().advance_us(1);
    count->QuadPart = desktop().now_us();
    return 1;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER *freq)
{
    // One count is one microsecond, matching now_us() in QueryPerformanceCounter.
    freq->QuadPart = 1000000;
    return 1;
}

HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD pid) { return desktop().api_open_process(pid); }

LPVOID VirtualAllocEx(HANDLE process, LPVOID address, SIZE_T size, DWORD type, DWORD protect)
{
    // MEM_COMMIT | MEM_RESERVE (0x3000) passes, while MEM_RESERVE alone (0x2000) gives null.
    if (address || !(type & MEM_COMMIT) || protect != PAGE_READWRITE)
        return nullptr;
    return desktop().api_alloc(process, size);
}

BOOL VirtualFreeEx(HANDLE process, LPVOID address, SIZE_T size, DWORD type)
{
    // As on Windows, a release frees the whole region and so takes size 0.
    if (type != MEM_RELEASE || size != 0)
        return 0;
    return desktop().api_free(process, address);
}

BOOL WriteProcessMemory(HANDLE process, LPVOID address, LPCVOID buf, SIZE_T size, SIZE_T *written)
{
    return desktop().api_write(process, address, buf, size, written);
}

BOOL ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buf, SIZE_T size, SIZE_T *read)
{
    return desktop().api_read(process, address, buf, size, read);
}

BOOL CloseHandle(HANDLE handle) { return desktop().api_close_handle(handle); }

// The driver writes in the terminals' code page; the console reads UTF-8.
void OutputDebugStringA(const char *text) { qDebug().noquote() << from_gbk(QByteArray(text ? text : "")); }
