// The desktop behind winapi.h: processes, top-level windows in Z order with their child
// controls, message handlers, a virtual clock with timers and a queue of posted messages, and
// one address space per process. Simulated programs (test fixtures) build their windows here;
// brokerhand sees them only through winapi.h.
#pragma once
#include "winapi.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace winsim {

using WndProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Pseudo message logged when a window is brought to the foreground.
constexpr UINT MSG_FOREGROUND = 0xF0F0;

struct LogEntry {
    quint64 seq = 0;
    qint64 time_us = 0;
    HWND hwnd = nullptr;
    DWORD pid = 0;
    QString name;      // the window's fixture name
    UINT msg = 0;
    WPARAM wparam = 0;
    QByteArray text;   // WM_SETTEXT text
    bool posted = false;
    int thread = 0;    // tag of the thread that sent or posted it
};

struct WindowSpec {
    DWORD pid = 0;
    HWND parent = nullptr;
    QByteArray cls;
    QByteArray text;   // GBK
    QString name;      // fixture name for logs, never seen through winapi.h
    bool visible = true;
    bool topmost = false;
    // An edit-like control keeps what it shows apart from its caption: WM_SETTEXT and
    // WM_GETTEXT reach the shown text, while GetWindowTextA from another process reads the
    // caption, as with a control of another program.
    bool own_text = false;
    WndProc proc;
};

class Desktop {
public:
    static Desktop &instance();

    // Everything gone; the clock at zero; a topmost task bar window of the shell process.
    void reset();
    std::recursive_mutex &mutex() { return m_mutex; }

    DWORD caller_pid() const { return kCallerPid; }
    DWORD create_process(const QByteArray &name);
    // Destroys the process's windows, timers and address space (open handles stay counted).
    void end_process(DWORD pid);

    HWND create_window(const WindowSpec &spec);
    void destroy_window(HWND hwnd);
    bool exists(HWND hwnd) const;
    void set_proc(HWND hwnd, WndProc proc);
    // What the window shows (WM_GETTEXT): its own text for edit-like controls, else its caption.
    void set_text(HWND hwnd, const QByteArray &text);
    QByteArray text(HWND hwnd) const;
    void set_visible(HWND hwnd, bool visible);
    void bring_to_top(HWND hwnd);
    std::vector<HWND> top_level() const;   // Z order, topmost first
    DWORD owner(HWND hwnd) const;

    // Clock and timers. Timers run when virtual time passes them during a sleep.
    qint64 now_us() const;
    // The local wall clock, in ms since the epoch taken as local time: set_wall_ms() names what
    // it reads now (a fixed Monday morning after reset).
    qint64 wall_ms() const;
    void set_wall_ms(qint64 ms);
    void schedule(DWORD pid, qint64 delay_ms, std::function<void()> fn);
    void sleep_ms(qint64 ms);
    void advance_us(qint64 us);

    // Address spaces, as the owning process sees them (a simulated program reading its own
    // memory when it handles a list-view message).
    bool own_read(DWORD pid, uint32_t addr, void *buf, size_t size);
    bool own_write(DWORD pid, uint32_t addr, const void *buf, size_t size);
    int live_blocks(DWORD pid) const;
    int live_blocks_all() const;
    int open_handles() const { return int(m_handles.size()); }

    // Faults: refuse OpenProcess for pid; fail the n-th next reservation / write / read (1 = the
    // next one, 0 = never).
    void fail_open_process(DWORD pid, bool fail);
    void fail_alloc_nth(int n) { m_fail_alloc = n; }
    void fail_write_nth(int n) { m_fail_write = n; }
    void fail_read_nth(int n) { m_fail_read = n; }

    std::vector<LogEntry> log() const;
    void clear_log();
    int thread_tag();

    // winapi.h entry points
    HWND api_top(HWND parent);
    HWND api_next(HWND hwnd);
    int api_class(HWND hwnd, char *buf, int cap);
    int api_text(HWND hwnd, char *buf, int cap);
    LONG api_style(HWND hwnd);
    BOOL api_enum_children(HWND parent, WNDENUMPROC proc, LPARAM lparam);
    LRESULT api_send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    BOOL api_post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT api_default(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    BOOL api_foreground(HWND hwnd);
    HANDLE api_open_process(DWORD pid);
    LPVOID api_alloc(HANDLE process, SIZE_T size);
    BOOL api_free(HANDLE process, LPVOID address);
    BOOL api_write(HANDLE process, LPVOID address, LPCVOID buf, SIZE_T size, SIZE_T *written);
    BOOL api_read(HANDLE process, LPCVOID address, LPVOID buf, SIZE_T size, SIZE_T *read);
    BOOL api_close_handle(HANDLE handle);

private:
    Desktop();
    static constexpr DWORD kCallerPid = 1000;

    struct Window {
        DWORD pid = 0;
        uintptr_t parent = 0;
        std::vector<uintptr_t> children;
        QByteArray cls;
        QByteArray text;
        QByteArray shown;
        QString name;
        bool visible = true;
        bool topmost = false;
        bool own_text = false;
        WndProc proc;
        QByteArray &display() { return own_text ? shown : text; }
        const QByteArray &display() const { return own_text ? shown : text; }
    };
    struct Process {
        QByteArray name;
        bool refuse_open = false;
        uint32_t next_addr = 0x00400000;
        std::map<uint32_t, std::vector<char>> blocks;
    };
    struct Timer {
        qint64 due_us;
        quint64 seq;
        DWORD pid;
        std::function<void()> fn;
    };
    struct Posted {
        uintptr_t hwnd;
        UINT msg;
        WPARAM wparam;
        LPARAM lparam;
        int thread;
    };

    Window *find(HWND hwnd);
    const Window *find(HWND hwnd) const;
    Process *process_of_handle(HANDLE handle);
    std::vector<char> *block_for(Process &p, uint32_t addr, size_t size, size_t *offset);
    // The bytes [addr, addr + size) of a process, or null when no block holds them all.
    char *own_bytes(DWORD pid, uint32_t addr, size_t size);
    // The same through a process handle, for ReadProcessMemory / WriteProcessMemory: clears
    // *count first; null also when the injected fault counted by `fault` fires.
    char *api_bytes(HANDLE process, LPCVOID address, size_t size, SIZE_T *count, int &fault);
    void record(uintptr_t id, const Window &w, UINT msg, WPARAM wparam, LPARAM lparam, bool posted, int thread);
    LRESULT dispatch(uintptr_t id, UINT msg, WPARAM wparam, LPARAM lparam, bool posted, int thread);
    void deliver_posted();
    void run_due_timers(qint64 until_us);
    void destroy_locked(uintptr_t id);
    void zorder_changed() { m_zdirty = true; }
    static bool take_fault(int &counter);

    mutable std::recursive_mutex m_mutex;
    std::unordered_map<uintptr_t, Window> m_windows;
    std::vector<uintptr_t> m_zorder;
    mutable std::unordered_map<uintptr_t, size_t> m_zindex;
    mutable bool m_zdirty = true;
    std::map<DWORD, Process> m_processes;
    std::map<uintptr_t, DWORD> m_handles;
    std::vector<Timer> m_timers;
    std::vector<Posted> m_posted;
    std::vector<LogEntry> m_log;
    std::map<std::thread::id, int> m_thread_tags;
    uintptr_t m_next_window = 0x10000;
    uintptr_t m_next_handle = 0x4;
    DWORD m_next_pid = 2000;
    quint64 m_seq = 0;
    qint64 m_now_us = 0;
    qint64 m_wall_at_zero_ms = 0;
    int m_fail_alloc = 0;
    int m_fail_write = 0;
    int m_fail_read = 0;
};

inline Desktop &desktop() { return Desktop::instance(); }

} // namespace winsim
