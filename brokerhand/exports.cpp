// The exported functions: the one library lock, the terminal search and the path choice.
#include "brokerhand.h"
#include "order_entry.h"
#include "popups.h"
#include "table_readers.h"
#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

#include <pthread.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <QRegularExpression>

namespace {

pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
// per thread: the monitor thread and the GUI thread's immediate orders each read their own
thread_local QByteArray g_last_notice;
thread_local QByteArray g_earlier_notice;
thread_local int g_last_order = 0;
std::atomic<int> g_order_numbers{0};

// Reads and closes the TDX pop-ups before a table is read; their lines are this call's.
void clear_for_table(HWND terminal)
{
    QStringList lines;
    ClosePopups_TDX(window_pid(terminal), terminal, &lines);
    set_earlier_notice(lines);
}

int copy_out(const QByteArray &text, char *buffer, int capacity)
{
    if (!buffer || capacity < 1)
        return 0;
    // cut at a character: a GBK character is a lead byte from 0x81 and one more byte
    int n = 0;
    for (int next; n < text.size(); n = next) {
        next = n + (static_cast<unsigned char>(text[n]) >= 0x81 ? 2 : 1);
        if (next > capacity - 1 || next > text.size())
            break;
    }
    std::memcpy(buffer, text.constData(), size_t(n));
    buffer[n] = 0;
    return n;
}

class LibraryLock {
public:
    LibraryLock() { pthread_mutex_lock(&g_lock); }
    ~LibraryLock() { pthread_mutex_unlock(&g_lock); }
    LibraryLock(const LibraryLock &) = delete;
    LibraryLock &operator=(const LibraryLock &) = delete;
};

// The top-level windows titled like the terminal: never one of this program's, however it is
// titled, nor a pop-up of the terminal's that carries its title.
std::vector<HWND> terminal_windows(const char *title)
{
    std::vector<HWND> found = find_top_all(nullptr, title, GetCurrentProcessId());
    found.erase(std::remove_if(found.begin(), found.end(), is_popup), found.end());
    return found;
}

bool is_wenhua(const char *title) { return std::strcmp(title, texts().wenhua_title.constData()) == 0; }

int place_order(Side side, HWND terminal, const char *code, const char *price, const char *amount, const char *title)
{
    // this thread's notices are of this call, whatever becomes of it
    g_last_notice.clear();
    g_earlier_notice.clear();
    g_last_order = 0;
    if (!terminal || !code || !price || !amount || !title)
        return -1;
    LibraryLock lock;
    if (!window_pid(terminal))
        return -1;
    const Path path = is_wenhua(title) ? Path::Wenhua : Path::Tdx;
    OrderCall call(terminal, path, Order{side, code, price, amount});
    // what the terminal shows before the order is typed is read and closed: no answer to it
    if (!call.clear())
        return call.finish(BH_TERMINAL_BUSY);
    if (path == Path::Wenhua) {
        int r = Wenhua_Entry(terminal, call);
        // entered again only when the first attempt stopped before its press for want of what
        // the panel lacked: after a press, a second one could be a second order
        if (r != 0 && r != BH_TERMINAL_BUSY && !call.pressed()) {
            diag("brokerhand::place_order Wenhua attempt failed with %d, retrying\n", r);
            r = call.clear() ? Wenhua_Entry(terminal, call) : BH_TERMINAL_BUSY;
        }
        if (call.pressed())
            g_last_order = ++g_order_numbers;
        return call.finish(r);
    }
    const int entered = side == Side::Buy ? TDX_Buy(terminal, call) : TDX_Sell(terminal, call);
    if (entered != 0)
        return call.finish(entered);
    g_last_order = ++g_order_numbers;
    const int r = call.finish(side == Side::Buy ? TDX_ConfirmBuy(call) : TDX_ConfirmSell(call));
    return r == BH_TDX_NOT_SENT ? BH_NO_CONFIRMATION : r;
}

template <class Run> int table_export(TableRecord *record, const char *title, Run run)
{
    HWND terminal = Find_QuanShang(title);
    if (!terminal)
        return -1;
    if (!record)
        return -2;
    LibraryLock lock;
    g_earlier_notice.clear();
    return run(terminal);
}

void put(char *field, size_t cap, const QByteArray &text)
{
    const size_t n = std::min(cap - 1, size_t(text.size()));
    std::memcpy(field, text.constData(), n);
    field[n] = 0;
}

int words_out(const QByteArray &gbk, EarlierWord *out, int capacity)
{
    if (!out || capacity < 1)
        return 0;
    static const QRegularExpression named(QStringLiteral("^(\\S+) (买入|卖出) (\\S+) (\\S+)( 被拒绝)?$"));
    int n = 0;
    for (const QString &line : from_gbk(gbk).split('\n', Qt::SkipEmptyParts)) {
        if (n >= capacity)
            break;
        EarlierWord &w = out[n++];
        std::memset(&w, 0, sizeof w);
        const int colon = line.indexOf(':');
        const QRegularExpressionMatch m = named.match(colon < 0 ? QString() : line.left(colon));
        if (m.hasMatch()) {
            w.order = -1;
            w.verdict = m.captured(5).isEmpty() ? BH_NOT_CONFIRMED : BH_REFUSED;
            w.side = m.captured(2) == QStringLiteral("卖出") ? 1 : 0;
            put(w.code, sizeof w.code, m.captured(1).toLatin1());
            put(w.price, sizeof w.price, m.captured(3).toLatin1());
            put(w.amount, sizeof w.amount, m.captured(4).toLatin1());
        }
        put(w.words, sizeof w.words, to_gbk(line.mid(colon + 1)));
    }
    return n;
}

} // namespace

void set_last_notice(const QString &text) { g_last_notice = to_gbk(text); }

void set_earlier_notice(const QStringList &lines) { g_earlier_notice = to_gbk(lines.join('\n')); }

extern "C" {

int drive_init()
{
    forget_terminals();
    return pthread_mutex_init(&g_lock, nullptr);
}

int drive_destory()
{
    forget_terminals();
    return pthread_mutex_destroy(&g_lock);
}

HWND FindWinByTitle(const char *class_prefix, const char *caption_prefix)
{
    return find_top(class_prefix, caption_prefix, 0);
}

int FindWnd_AllDlg(HWND terminal, const char *title)
{
    if (!terminal)
        return -10;
    return check_tdx_panels(terminal, title);
}

HWND Find_QuanShang(const char *title)
{
    if (!title)
        return nullptr;
    const std::vector<HWND> candidates = terminal_windows(title);
    if (is_wenhua(title))
        return candidates.empty() ? nullptr : candidates.front();
    int code = -10;
    HWND first = nullptr;
    for (HWND hwnd : candidates) {
        // A window only titled like the terminal is passed over: the terminal's own process
        // holds its order and positions panels.
        const int r = check_tdx_panels(hwnd, title);
        if (r == 0)
            return hwnd;
        if (!first) {
            first = hwnd;
            code = r;
        }
    }
    diag("%s - %X - %d\n", title, unsigned(reinterpret_cast<uintptr_t>(first)), code);
    return nullptr;
}

int Buy_Operation(HWND terminal, const char *code, const char *price, const char *amount, const char *title)
{
    return place_order(Side::Buy, terminal, code, price, amount, title);
}

int Sell_Operation(HWND terminal, const char *code, const char *price, const char *amount, const char *title)
{
    return place_order(Side::Sell, terminal, code, price, amount, title);
}

int Get_LastNotice(char *buffer, int capacity) { return copy_out(g_last_notice, buffer, capacity); }

int Get_LastOrder() { return g_last_order; }

int Get_EarlierWords(EarlierWord *words, int capacity) { return words_out(g_earlier_notice, words, capacity); }

int Get_LateWords(const char *title, EarlierWord *words, int capacity)
{
    if (!title)
        return -1;
    const std::vector<HWND> found = terminal_windows(title);
    if (found.empty())
        return -1;
    LibraryLock lock;
    QStringList lines;
    close_popups(is_wenhua(title) ? Path::Wenhua : Path::Tdx, window_pid(found.front()), found.front(), &lines);
    set_earlier_notice(lines);
    return words_out(g_earlier_notice, words, capacity);
}

int Get_ChiCangInfo(TableRecord *record, const char *title)
{
    return table_export(record, title, [&](HWND terminal) {
        if (is_wenhua(title)) {
            Wenhua_Positions(terminal, record);
            Wenhua_Funds(terminal, record);
            return 0;
        }
        clear_for_table(terminal);
        return TDX_PositionsByExport(terminal, title, record);
    });
}

int Get_ChiCangList_ListView(TableRecord *record, const char *title)
{
    return table_export(record, title, [&](HWND terminal) {
        if (is_wenhua(title))
            return 0;
        clear_for_table(terminal);
        return TDX_PositionsByList(terminal, title, record) < 0 ? -1 : 0;
    });
}

int Get_weituoInfo(TableRecord *record, const char *title)
{
    return table_export(record, title, [&](HWND terminal) {
        if (is_wenhua(title))
            Wenhua_Orders(terminal, record);
        return 0;
    });
}

int Get_ChengJiaoInfo(TableRecord *record, const char *title)
{
    return table_export(record, title, [&](HWND terminal) {
        if (is_wenhua(title))
            Wenhua_Fills(terminal, record);
        return 0;
    });
}

} // extern "C"
