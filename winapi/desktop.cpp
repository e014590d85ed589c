/*
 * Keeps a whole simulated desktop in memory and answers window, message and process-memory calls
 * from it. Windows and handles are plain numbers looked up in maps, so a stale one ends in a
 * failed lookup. Sent messages run their handler at once through dispatch(), while posted messages
 * and timers wait until sleep_ms() moves the virtual clock. One recursive mutex guards the shared
 * state and stays held while handlers run, so a handler may call back into the desktop on its own
 * thread. Private helpers such as find(), dispatch() and destroy_locked() rely on their caller
 * holding that mutex.
 */
#include "desktop.h"

#include <algorithm>
#include <cstring>

namespace winsim {

namespace {
// The id is only a number carried in the pointer type; nothing may dereference the resulting HWND.
HWND to_hwnd(uintptr_t id) { return reinterpret_cast<HWND>(id); }
uintptr_t to_id(HWND h) { return reinterpret_cast<uintptr_t>(h); }
} // namespace

Desktop &Desktop::instance()
{
    static Desktop d;
    return d;
}

Desktop::Desktop() { reset(); }

// The counters for window ids, handles, pids and sequence numbers keep running across a reset, so
// a handle kept from before it does not match a new window by accident. Thread tags survive too.
void Desktop::reset()
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    m_windows.clear();
    m_zorder.clear();
    m_zdirty = true;
    m_processes.clear();
    m_handles.clear();
    m_timers.clear();
    m_posted.clear();
    m_log.clear();
    m_now_us = 0;
    // 2026-01-05 09:15, a trading Monday before the open
    m_wall_at_zero_ms = qint64(20458) * 86400000 + (9 * 60 + 15) * 60000;
    m_fail_alloc = m_fail_write = m_fail_read = 0;
    // The caller has a fixed pid, 1000, below the range create_process() hands out from 2000 in
    // steps of 4.
    m_processes[kCallerPid].name = "caller";
    DWORD shell = create_process("explorer");
    WindowSpec bar;
    bar.pid = shell;
    bar.cls = "Shell_TrayWnd";
    bar.name = "taskbar";
    bar.topmost = true;
    create_window(bar);
}

DWORD Desktop::create_process(const QByteArray &name)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    DWORD pid = m_next_pid;
    m_next_pid += 4;
    m_processes[pid].name = name;
    return pid;
}

// Only the roots of the process's window trees are collected: top-level windows, and children
// placed inside another process's window. Their descendants go with them in destroy_locked().
void Desktop::end_process(DWORD pid)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // Ids are gathered first because destroying a window erases from m_windows, which must not
    // happen during the loop over it.
    std::vector<uintptr_t> doomed;
    for (const auto &kv : m_windows)
        if (kv.second.pid == pid && (kv.second.parent == 0 || m_windows.at(kv.second.parent).pid != pid))
            doomed.push_back(kv.first);
    // A collected window may already be gone if it sat below an earlier one, for example when a
    // window of another process lies between the two.
    for (uintptr_t id : doomed)
        if (m_windows.count(id))
            destroy_locked(id);
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [pid](const Timer &t) { return t.pid == pid; }),
                   m_timers.end());
    // Handles to the pid stay in m_handles; process_of_handle() then finds no process behind them
    // and returns null.
    m_processes.erase(pid);
}

Desktop::Window *Desktop::find(HWND hwnd)
{
    auto it = m_windows.find(to_id(hwnd));
    return it == m_windows.end() ? nullptr : &it->second;
}

const Desktop::Window *Desktop::find(HWND hwnd) const
{
    auto it = m_windows.find(to_id(hwnd));
    return it == m_windows.end() ? nullptr : &it->second;
}

// A child is appended to its parent's list, so siblings keep creation order. A top-level window
// goes into m_zorder instead, which lists only windows without a parent. An unknown parent gives
// null.
HWND Desktop::create_window(const WindowSpec &spec)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    uintptr_t id = m_next_window;
    m_next_window += 4;
    Window w;
    w.pid = spec.pid;
    w.parent = to_id(spec.parent);
    w.cls = spec.cls;
    w.text = spec.text;
    w.name = spec.name;
    w.visible = spec.visible;
    w.topmost = spec.topmost;
    w.own_text = spec.own_text;
    w.proc = spec.proc;
    if (w.parent) {
        Window *p = find(spec.parent);
        if (!p)
            return nullptr;
        p->children.push_back(id);
    } else {
        // New windows open on top of their band (topmost windows stay above the rest).
        size_t pos = 0;
        // With the order [taskbar, A], a normal window B skips the topmost taskbar and lands at
        // position 1, giving [taskbar, B, A]. A topmost window goes to position 0.
        if (!w.topmost)
            while (pos < m_zorder.size() && m_windows.at(m_zorder[pos]).topmost)
                ++pos;
        m_zorder.insert(m_zorder.begin() + long(pos), id);
        zorder_changed();
    }
    m_windows.emplace(id, std::move(w));
    return to_hwnd(id);
}

// Removes a window and everything below it, children first. No message is sent and no handler
// runs. An unknown id is ignored.
void Desktop::destroy_locked(uintptr_t id)
{
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return;
    // Works on a copy, since each recursive call removes the child from this window's own children
    // list.
    std::vector<uintptr_t> kids = it->second.children;
    for (uintptr_t k : kids)
        destroy_locked(k);
    it = m_windows.find(id);
    uintptr_t parent = it->second.parent;
    if (parent) {
        auto p = m_windows.find(parent);
        if (p != m_windows.end()) {
            auto &c = p->second.children;
            c.erase(std::remove(c.begin(), c.end(), id), c.end());
        }
    } else {
        m_zorder.erase(std::remove(m_zorder.begin(), m_zorder.end(), id), m_zorder.end());
        zorder_changed();
    }
    m_windows.erase(it);
}

void Desktop::destroy_window(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    destroy_locked(to_id(hwnd));
}

bool Desktop::exists(HWND hwnd) const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return find(hwnd) != nullptr;
}

void Desktop::set_proc(HWND hwnd, WndProc proc)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (Window *w = find(hwnd))
        w->proc = std::move(proc);
}

// Changes the text directly: the window's handler is not called and nothing is logged, unlike a
// WM_SETTEXT sent through api_send().
void Desktop::set_text(HWND hwnd, const QByteArray &text)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (Window *w = find(hwnd))
        w->display() = text;
}

QByteArray Desktop::text(HWND hwnd) const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const Window *w = find(hwnd);
    return w ? w->display() : QByteArray();
}

void Desktop::set_visible(HWND hwnd, bool visible)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (Window *w = find(hwnd))
        w->visible = visible;
}

void Desktop::bring_to_top(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    uintptr_t id = to_id(hwnd);
    // Only top-level windows have a place in m_zorder, so a child is replaced by its outermost
    // ancestor.
    while (m_windows.count(id) && m_windows.at(id).parent)
        id = m_windows.at(id).parent;
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return;
    m_zorder.erase(std::remove(m_zorder.begin(), m_zorder.end(), id), m_zorder.end());
    size_t pos = 0;
    // A normal window rises only to just below the topmost band, the same rule create_window()
    // follows.
    if (!it->second.topmost)
        while (pos < m_zorder.size() && m_windows.at(m_zorder[pos]).topmost)
            ++pos;
    m_zorder.insert(m_zorder.begin() + long(pos), id);
    zorder_changed();
}

std::vector<HWND> Desktop::top_level() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    std::vector<HWND> out;
    for (uintptr_t id : m_zorder)
        out.push_back(to_hwnd(id));
    return out;
}

DWORD Desktop::owner(HWND hwnd) const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const Window *w = find(hwnd);
    return w ? w->pid : 0;
}

// ---- clock, timers, posted messages

qint64 Desktop::wall_ms() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return m_wall_at_zero_ms + m_now_us / 1000;
}

void Desktop::set_wall_ms(qint64 ms)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // Stores the wall time at clock zero, not the current one. With 5000 ms elapsed and ms =
    // 100000 the base becomes 95000, so wall_ms() reads 100000 now and moves on with the virtual
    // clock.
    m_wall_at_zero_ms = ms - m_now_us / 1000;
}

qint64 Desktop::now_us() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return m_now_us;
}

void Desktop::schedule(DWORD pid, qint64 delay_ms, std::function<void()> fn)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // The sequence number settles ties: timers due at the same microsecond run in the order they
    // were scheduled.
    m_timers.push_back({m_now_us + delay_ms * 1000, ++m_seq, pid, std::move(fn)});
}

// Runs queued messages in posting order. The limit of 100000 ends a round in which handlers keep
// posting without end; what is left stays queued for the next round.
void Desktop::deliver_posted()
{
    // Handlers may post again; those are delivered in the same round, in order.
    for (int guard = 0; !m_posted.empty() && guard < 100000; ++guard) {
        // Copied and removed before dispatch, because the handler may post again and so reallocate
        // m_posted.
        Posted p = m_posted.front();
        m_posted.erase(m_posted.begin());
        // A message whose window was destroyed after the post is dropped without a log entry.
        if (m_windows.count(p.hwnd))
            dispatch(p.hwnd, p.msg, p.wparam, p.lparam, true, p.thread);
    }
}

// Searches again for the earliest timer after each callback, since a callback may add or remove
// timers. With timers at 30 and 70 ms, a callback at 30 that schedules 20 ms more gets its turn at
// 50, before the one at 70.
void Desktop::run_due_timers(qint64 until_us)
{
    for (;;) {
        auto best = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->due_us <= until_us
                && (best == m_timers.end() || it->due_us < best->due_us
                    || (it->due_us == best->due_us && it->seq < best->seq)))
                best = it;
        if (best == m_timers.end())
            return;
        // Taken out of the vector before it runs, as the callback may change m_timers and
        // invalidate the iterator.
        Timer t = std::move(*best);
        m_timers.erase(best);
        // The callback sees its own due time as the current time. The max keeps the clock from
        // going back when advance_us() or a nested sleep has already passed that time.
        m_now_us = std::max(m_now_us, t.due_us);
        t.fn();
        // Messages the callback posted are handled before the next timer, at this timer's time.
        deliver_posted();
    }
}

// Messages already posted run before the clock moves, then timers up to the end of the sleep. No
// real time is waited for. A sleep of 0 still delivers posted messages and overdue timers.
void Desktop::sleep_ms(qint64 ms)
{
    {
        std::lock_guard<std::recursive_mutex> g(m_mutex);
        const qint64 until = m_now_us + ms * 1000;
        deliver_posted();
        run_due_timers(until);
        // A callback that slept itself may have moved the clock beyond this end; it must not be
        // set back.
        m_now_us = std::max(m_now_us, until);
        // lets another thread that drives the desktop take its turn; alone, there is none
        if (m_thread_tags.size() < 2)
            return;
    }
    // Placed outside the block so that this call's lock is released first; another thread could
    // not enter the desktop otherwise.
    std::this_thread::yield();
}

// Moves the clock without running anything. Timers passed this way stay pending until the next
// sleep_ms().
void Desktop::advance_us(qint64 us)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    m_now_us += us;
}

// ---- address spaces

bool Desktop::take_fault(int &counter)
{
    // A counter of 3 goes to 2 and 1 without effect, then reaches 0 and fails the third call.
    // After that it stays at 0 and injects nothing.
    if (counter <= 0)
        return false;
    return --counter == 0;
}

// Finds the block with the highest start not above addr, then checks that the whole range fits in
// it. For a block of 0x100 bytes at 0x400000, address 0x4000F0 with size 0x10 just fits, and size
// 0x11 is refused.
std::vector<char> *Desktop::block_for(Process &p, uint32_t addr, size_t size, size_t *offset)
{
    auto it = p.blocks.upper_bound(addr);
    if (it == p.blocks.begin())
        return nullptr;
    --it;
    size_t off = addr - it->first;
    // The offset is checked first so the subtraction cannot wrap below zero, and comparing with
    // the remainder avoids an overflow in off + size.
    if (off > it->second.size() || size > it->second.size() - off)
        return nullptr;
    *offset = off;
    return &it->second;
}

char *Desktop::own_bytes(DWORD pid, uint32_t addr, size_t size)
{
    auto pit = m_processes.find(pid);
    size_t off = 0;
    std::vector<char> *b = pit == m_processes.end() ? nullptr : block_for(pit->second, addr, size, &off);
    return b ? b->data() + off : nullptr;
}

// Needs no process handle and leaves the fault counters alone, so a simulated program's own
// accesses do not use up a fault meant for the caller.
bool Desktop::own_read(DWORD pid, uint32_t addr, void *buf, size_t size)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const char *at = own_bytes(pid, addr, size);
    if (!at)
        return false;
    std::memcpy(buf, at, size);
    return true;
}

bool Desktop::own_write(DWORD pid, uint32_t addr, const void *buf, size_t size)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    char *at = own_bytes(pid, addr, size);
    if (!at)
        return false;
    std::memcpy(at, buf, size);
    return true;
}

int Desktop::live_blocks(DWORD pid) const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    auto it = m_processes.find(pid);
    return it == m_processes.end() ? 0 : int(it->second.blocks.size());
}

int Desktop::live_blocks_all() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    int n = 0;
    for (const auto &kv : m_processes)
        n += int(kv.second.blocks.size());
    return n;
}

// Affects later opens only; handles already open keep working. An unknown pid is ignored.
void Desktop::fail_open_process(DWORD pid, bool fail)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    auto it = m_processes.find(pid);
    if (it != m_processes.end())
        it->second.refuse_open = fail;
}

Desktop::Process *Desktop::process_of_handle(HANDLE handle)
{
    auto h = m_handles.find(reinterpret_cast<uintptr_t>(handle));
    if (h == m_handles.end())
        return nullptr;
    auto p = m_processes.find(h->second);
    return p == m_processes.end() ? nullptr : &p->second;
}

// ---- log

int Desktop::thread_tag()
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    auto id = std::this_thread::get_id();
    auto it = m_thread_tags.find(id);
    if (it != m_thread_tags.end())
        return it->second;
    int tag = int(m_thread_tags.size()) + 1;
    m_thread_tags.emplace(id, tag);
    return tag;
}

void Desktop::record(uintptr_t id, const Window &w, UINT msg, WPARAM wparam, LPARAM lparam, bool posted, int thread)
{
    LogEntry e;
    // The counter is shared with schedule(), so log numbers rise but may have gaps.
    e.seq = ++m_seq;
    e.time_us = m_now_us;
    e.hwnd = to_hwnd(id);
    e.pid = w.pid;
    e.name = w.name;
    e.msg = msg;
    e.wparam = wparam;
    // Only for WM_SETTEXT is lparam read as a string; it is copied because the buffer belongs to
    // the sender.
    if (msg == WM_SETTEXT && lparam)
        e.text = QByteArray(reinterpret_cast<const char *>(lparam));
    e.posted = posted;
    e.thread = thread;
    m_log.push_back(std::move(e));
}

std::vector<LogEntry> Desktop::log() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return m_log;
}

void Desktop::clear_log()
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    m_log.clear();
}

// ---- winapi.h entry points

HWND Desktop::api_top(HWND parent)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // Without a parent this is the front of the Z order; with one, the child created first among
    // those still alive. Hidden windows are included.
    if (!parent)
        return m_zorder.empty() ? nullptr : to_hwnd(m_zorder.front());
    const Window *w = find(parent);
    return (w && !w->children.empty()) ? to_hwnd(w->children.front()) : nullptr;
}

HWND Desktop::api_next(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const Window *w = find(hwnd);
    if (!w)
        return nullptr;
    const uintptr_t id = to_id(hwnd);
    if (w->parent) {
        const auto &sib = m_windows.at(w->parent).children;
        auto it = std::find(sib.begin(), sib.end(), id);
        return (it == sib.end() || it + 1 == sib.end()) ? nullptr : to_hwnd(*(it + 1));
    }
    // The position index is rebuilt only after the Z order has changed, so walking through all
    // top-level windows costs one rebuild instead of a search per step. Code that changes m_zorder
    // must therefore mark it dirty, or the lookup below uses old positions.
    if (m_zdirty) {
        m_zindex.clear();
        for (size_t i = 0; i < m_zorder.size(); ++i)
            m_zindex[m_zorder[i]] = i;
        m_zdirty = false;
    }
    size_t pos = m_zindex.at(id) + 1;
    return pos < m_zorder.size() ? to_hwnd(m_zorder[pos]) : nullptr;
}

// cap counts the terminating zero: "ABCD" with cap 4 is stored as "ABC" and returns 3. The cut is
// made by bytes. A null buffer or a cap of 0 or less writes nothing.
static int copy_out(const QByteArray &src, char *buf, int cap)
{
    if (!buf || cap <= 0)
        return 0;
    int n = std::min(src.size(), cap - 1);
    std::memcpy(buf, src.constData(), size_t(n));
    buf[n] = 0;
    return n;
}

int Desktop::api_class(HWND hwnd, char *buf, int cap)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const Window *w = find(hwnd);
    return copy_out(w ? w->cls : QByteArray(), buf, cap);
}

int Desktop::api_text(HWND hwnd, char *buf, int cap)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const Window *w = find(hwnd);
    // Reads the caption even for a window with own_text, and asks no handler.
    return copy_out(w ? w->text : QByteArray(), buf, cap);
}

LONG Desktop::api_style(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const Window *w = find(hwnd);
    return (w && w->visible) ? WS_VISIBLE : 0;
}

BOOL Desktop::api_enum_children(HWND parent, WNDENUMPROC proc, LPARAM lparam)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const Window *w = find(parent);
    if (!w)
        return 0;
    std::vector<uintptr_t> order;
    // Pushed in reverse so the first child is popped first. For children A (with A1, A2) and B the
    // order is A, A1, A2, B: every parent comes before its own children.
    std::vector<uintptr_t> stack(w->children.rbegin(), w->children.rend());
    while (!stack.empty()) {
        uintptr_t id = stack.back();
        stack.pop_back();
        order.push_back(id);
        const auto &kids = m_windows.at(id).children;
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    // The list is complete before the first callback, which may destroy windows; those are
    // skipped. A callback returning 0 ends the walk, yet the result is still 1.
    for (uintptr_t id : order)
        if (m_windows.count(id) && !proc(to_hwnd(id), lparam))
            break;
    return 1;
}

LRESULT Desktop::dispatch(uintptr_t id, UINT msg, WPARAM wparam, LPARAM lparam, bool posted, int thread)
{
    Window &w = m_windows.at(id);
    // Logged before the handler runs, so a message stands ahead of those its handler sends.
    record(id, w, msg, wparam, lparam, posted, thread);
    WndProc proc = w.proc;   // the window may be gone when the handler returns
    // A window with a handler gets the default treatment only if that handler calls api_default()
    // itself.
    if (proc)
        return proc(to_hwnd(id), msg, wparam, lparam);
    return api_default(to_hwnd(id), msg, wparam, lparam);
}

// Runs on the calling thread before returning, and so overtakes messages still waiting in
// m_posted.
LRESULT Desktop::api_send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (!find(hwnd))
        return 0;
    return dispatch(to_id(hwnd), msg, wparam, lparam, false, thread_tag());
}

BOOL Desktop::api_post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (!find(hwnd))
        return 0;
    // Nothing is logged yet; the entry is written at delivery but carries the tag of the thread
    // that posted.
    m_posted.push_back({to_id(hwnd), msg, wparam, lparam, thread_tag()});
    return 1;
}

LRESULT Desktop::api_default(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    Window *w = find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_SETTEXT:
        w->display() = lparam ? QByteArray(reinterpret_cast<const char *>(lparam)) : QByteArray();
        return 1;
    case WM_GETTEXT:
        // For this message wparam is the buffer size and lparam the buffer address.
        return copy_out(w->display(), reinterpret_cast<char *>(lparam), int(wparam));
    case WM_CLOSE:
        // w is dangling after this call, so the case returns without using it.
        destroy_locked(to_id(hwnd));
        return 0;
    default:
        return 0;
    }
}

BOOL Desktop::api_foreground(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    Window *w = find(hwnd);
    if (!w)
        return 0;
    // The log names the window that was asked for, even when it is a child and bring_to_top()
    // moves its outermost ancestor.
    record(to_id(hwnd), *w, MSG_FOREGROUND, 0, 0, false, thread_tag());
    bring_to_top(hwnd);
    return 1;
}

HANDLE Desktop::api_open_process(DWORD pid)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    auto it = m_processes.find(pid);
    if (it == m_processes.end() || it->second.refuse_open)
        return nullptr;
    // Opening the same pid twice gives two handles, and each must be closed separately.
    uintptr_t h = m_next_handle;
    m_next_handle += 4;
    m_handles[h] = pid;
    return reinterpret_cast<HANDLE>(h);
}

LPVOID Desktop::api_alloc(HANDLE process, SIZE_T size)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    Process *p = process_of_handle(process);
    // The fault counter comes last, so a bad handle or a zero size does not count as one of the n
    // calls.
    if (!p || size == 0 || take_fault(m_fail_alloc))
        return nullptr;
    uint32_t addr = p->next_addr;
    // Addresses advance in steps of 0x1000 while the block keeps its exact size: 0x1801 bytes move
    // next_addr by 0x2000, and access past byte 0x1801 still fails. Freed addresses are not handed
    // out again.
    p->next_addr += uint32_t((size + 0xFFF) & ~size_t(0xFFF));
    p->blocks.emplace(addr, std::vector<char>(size, 0));
    return reinterpret_cast<LPVOID>(uintptr_t(addr));
}

BOOL Desktop::api_free(HANDLE process, LPVOID address)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    Process *p = process_of_handle(process);
    if (!p)
        return 0;
    // Only the exact start address frees a block; an address inside it matches no key and gives 0.
    return p->blocks.erase(uint32_t(reinterpret_cast<uintptr_t>(address))) ? 1 : 0;
}

char *Desktop::api_bytes(HANDLE process, LPCVOID address, size_t size, SIZE_T *count, int &fault)
{
    if (count)
        *count = 0;
    Process *p = process_of_handle(process);
    size_t off = 0;
    std::vector<char> *b = p ? block_for(*p, uint32_t(reinterpret_cast<uintptr_t>(address)), size, &off) : nullptr;
    // A range outside any block fails without using up the injected fault.
    if (!b || take_fault(fault))
        return nullptr;
    return b->data() + off;
}

// All or nothing: on failure no byte is copied and the count stays 0.
BOOL Desktop::api_write(HANDLE process, LPVOID address, LPCVOID buf, SIZE_T size, SIZE_T *written)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    char *at = api_bytes(process, address, size, written, m_fail_write);
    if (!at)
        return 0;
    std::memcpy(at, buf, size);
    if (written)
        *written = size;
    return 1;
}

BOOL Desktop::api_read(HANDLE process, LPCVOID address, LPVOID buf, SIZE_T size, SIZE_T *read)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const char *at = api_bytes(process, address, size, read, m_fail_read);
    if (!at)
        return 0;
    std::memcpy(buf, at, size);
    if (read)
        *read = size;
    return 1;
}

// Closing a handle a second time gives 0. Blocks reserved through it remain in the process until
// they are freed or the process ends.
BOOL Desktop::api_close_handle(HANDLE handle)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return m_handles.erase(reinterpret_cast<uintptr_t>(handle)) ? 1 : 0;
}

} // namespace winsim
