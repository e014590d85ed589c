// The exported functions: the one library lock, the terminal search and the path choice.
#include "brokerhand.h"
#include "order_entry.h"
#include "popups.h"
#include "table_readers.h"
#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_lock;
// per thread: the monitor thread and the GUI thread's immediate orders each read their own
thread_local QByteArray g_last_notice;
thread_local QList<Told> g_earlier;
thread_local int g_last_order = 0;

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

int words_out(const QList<Told> &told, EarlierWord *out, int capacity)
{
    const int n = out ? std::clamp(capacity, 0, int(told.size())) : 0;
    for (int i = 0; i < n; ++i) {
        const Told &t = told[i];
        EarlierWord &w = out[i];
        w = EarlierWord{t.id, t.verdict, t.other, t.order.side == Side::Sell ? 1 : 0, {}, {}, {}, {}};
        copy_out(t.order.code, w.code, sizeof w.code);
        copy_out(t.order.price, w.price, sizeof w.price);
        copy_out(t.order.amount, w.amount, sizeof w.amount);
        // the terminal's line breaks stay inside one record
        copy_out(to_gbk(t.words.simplified()), w.words, sizeof w.words);
    }
    return n;
}

using LibraryLock = std::lock_guard<std::mutex>;

bool is_wenhua(const char *title) { return std::strcmp(title, texts().wenhua_title.constData()) == 0; }

int place_order(Side side, HWND terminal, const char *code, const char *price, const char *amount, const char *title)
{
    // this thread's words are of this call, whatever becomes of it
    set_call_words(QString(), {}, 0);
    if (!terminal || !code || !price || !amount || !title)
        return -1;
    LibraryLock lock(g_lock);
    if (!window_pid(terminal))
        return -1;
    const Path path = is_wenhua(title) ? Path::Wenhua : Path::Tdx;
    OrderCall call(terminal, path, Order{side, code, price, amount});
    // what the terminal shows before the order is typed is read, told and closed
    if (!call.clear())
        return call.finish(BH_TERMINAL_BUSY);
    if (path == Path::Wenhua) {
        int r = Wenhua_Entry(terminal, call);
        // entered again only when the first attempt stopped before its press, not held up by a
        // pop-up: after a press, a second one could be a second order
        if (!call.pressed() && r != BH_TYPED_NOT_PRESSED) {
            diag("brokerhand::place_order Wenhua attempt failed with %d, retrying\n", r);
            r = call.clear() ? Wenhua_Entry(terminal, call) : BH_TERMINAL_BUSY;
        }
        return call.finish(r);
    }
    const int entered = side == Side::Buy ? TDX_Buy(terminal, call) : TDX_Sell(terminal, call);
    if (entered != 0)
        return call.finish(entered);
    return call.finish(side == Side::Buy ? TDX_ConfirmBuy(call) : TDX_ConfirmSell(call));
}

using WenhuaTable = int (*)(HWND terminal, TableRecord *record);
using TdxTable = int (*)(HWND terminal, const char *title, TableRecord *record);

// A table read under the lock: on the Wenhua client by wenhua (0), on TDX by tdx once the pop-ups
// are closed (what they said is this call's); with no reader for the terminal, 0.
int read_table(TableRecord *record, const char *title, WenhuaTable wenhua, TdxTable tdx)
{
    HWND terminal = Find_QuanShang(title);
    if (!terminal)
        return BH_TABLE_NO_TERMINAL;
    if (!record)
        return BH_TABLE_NULL_RECORD;
    LibraryLock lock(g_lock);
    set_call_words(QString(), {}, 0);
    if (is_wenhua(title)) {
        if (wenhua)
            wenhua(terminal, record);
        return 0;
    }
    if (!tdx)
        return 0;
    QList<Told> told;
    ClosePopups_TDX(window_pid(terminal), terminal, &told);
    set_call_words(QString(), told, 0);
    return tdx(terminal, title, record);
}

} // namespace

void set_call_words(const QString &notice, const QList<Told> &told, int order)
{
    g_last_notice = to_gbk(notice);
    g_earlier = told;
    g_last_order = order;
}

extern "C" {

int drive_init()
{
    LibraryLock lock(g_lock);
    forget_terminals();
    return 0;
}

int drive_destory() { return drive_init(); }

HWND FindWinByTitle(const char *class_prefix, const char *caption_prefix) { return find_top(class_prefix, caption_prefix, 0); }

int FindWnd_AllDlg(HWND terminal, const char *title) { return terminal ? check_tdx_panels(terminal, title) : BH_NO_TERMINAL; }

// The terminal's main window: a window titled like it and holding its panels, never one of this
// program's; one that is not a dialog first, a dialog-class main window after.
HWND Find_QuanShang(const char *title)
{
    if (!title)
        return nullptr;
    std::vector<HWND> found = find_top_all(nullptr, title, GetCurrentProcessId());
    std::stable_partition(found.begin(), found.end(), [](HWND h) { return !is_popup(h); });
    const bool wenhua = is_wenhua(title);
    int code = BH_NO_TERMINAL;
    HWND first = nullptr;
    for (HWND hwnd : found) {
        const int r = wenhua ? (is_popup(hwnd) && !FindWenhuaDlg(hwnd, window_pid(hwnd)) ? BH_NO_TERMINAL : 0)
                             : check_tdx_panels(hwnd, title);
        if (r == 0)
            return hwnd;
        if (!first)
            first = hwnd, code = r;
    }
    if (!wenhua)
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

int Get_LastOrder() { return g_last_order; }

int Get_LastNotice(char *buffer, int capacity) { return copy_out(g_last_notice, buffer, capacity); }

int Get_EarlierWords(EarlierWord *words, int capacity) { return words_out(g_earlier, words, capacity); }

int Get_LateWords(const char *title, EarlierWord *words, int capacity)
{
    set_call_words(QString(), {}, 0);
    HWND terminal = Find_QuanShang(title);
    if (!terminal)
        return -1;
    LibraryLock lock(g_lock);
    QList<Told> told;
    read_popups(is_wenhua(title) ? Path::Wenhua : Path::Tdx, window_pid(terminal), terminal, &told);
    set_call_words(QString(), told, 0);
    return words_out(told, words, capacity);
}

int Get_ChiCangInfo(TableRecord *record, const char *title)
{
    const WenhuaTable positions_and_funds = [](HWND terminal, TableRecord *r) {
        Wenhua_Positions(terminal, r);
        return Wenhua_Funds(terminal, r);
    };
    return read_table(record, title, positions_and_funds, TDX_PositionsByExport);
}

int Get_ChiCangList_ListView(TableRecord *record, const char *title)
{
    return read_table(record, title, nullptr, TDX_PositionsByList);
}

// The orders and fills tables are read on the Wenhua client only.
int Get_weituoInfo(TableRecord *record, const char *title) { return read_table(record, title, Wenhua_Orders, nullptr); }

int Get_ChengJiaoInfo(TableRecord *record, const char *title) { return read_table(record, title, Wenhua_Fills, nullptr); }

} // extern "C"
