/*
 * Copies texts out of another process's window controls into a TableRecord. ReadListView sends
 * messages asking a list view and its header to write each text into memory reserved in their own
 * process, then copies that memory back through RemoteProcess. The item structure has to be
 * written before each message, and its text block read before the next message reuses it. The
 * functions below ReadListView find a panel from the terminal window and pass one of its list
 * views on, except Wenhua_Funds, which reads a text box directly.
 */
#include "table_readers.h"
#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

#include <cstdlib>
#include <vector>

namespace {

// Bounds the row index, so the last row that can be stored is 1499.
constexpr int kMaxRows = 1500;
// Columns from index 16 on are still fetched but not stored.
constexpr int kMaxCells = 16;
constexpr uint32_t kHeaderText = 50;
constexpr uint32_t kItemText = 512;

LPVOID to_ptr(uint32_t addr) { return reinterpret_cast<LPVOID>(uintptr_t(addr)); }

// The other process: every block reserved in it is released and the handle closed whichever way
// the reader leaves.
struct RemoteProcess {
    // A zero pid opens nothing and leaves handle null, which the caller must check before
    // reserving.
    explicit RemoteProcess(DWORD pid) : handle(pid ? OpenProcess(PROCESS_ALL_ACCESS, 0, pid) : nullptr) {}
    ~RemoteProcess()
    {
        // MEM_RELEASE demands a size of 0 and the exact base address, hence the list of pointers
        // as allocated. This has to run before the handle is closed.
        for (LPVOID block : blocks)
            VirtualFreeEx(handle, block, 0, MEM_RELEASE);
        if (handle)
            CloseHandle(handle);
    }
    // A copy would release the same blocks and close the same handle a second time.
    Q_DISABLE_COPY(RemoteProcess)

    HANDLE handle;
    std::vector<LPVOID> blocks;

    // Returns 0 when the allocation fails, so callers can chain reservations and test only the
    // last one.
    uint32_t reserve(size_t size)
    {
        LPVOID block = VirtualAllocEx(handle, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (block)
            blocks.push_back(block);
        return uint32_t(reinterpret_cast<uintptr_t>(block));
    }
    bool write(uint32_t addr, const void *data, size_t size)
    {
        SIZE_T done = 0;
        // A partial write counts as failure, so the control is not sent a half-filled structure.
        return WriteProcessMemory(handle, to_ptr(addr), data, size, &done) && done == size;
    }
    // The block's text up to its first zero, never longer than the length the control reported.
    bool read_text(uint32_t addr, size_t cap, LRESULT reported, QByteArray *text)
    {
        std::vector<char> buf(cap, 0);
        SIZE_T done = 0;
        if (!ReadProcessMemory(handle, to_ptr(addr), buf.data(), cap, &done) || done != cap)
            return false;
        *text = fixed_bytes(buf.data(), cap);
        // A negative length sets no limit, while 0 empties the text. With "abcdef" in the block, a
        // reported 3 gives "abc". This keeps words left by an earlier fetch from passing as the
        // current cell.
        if (reported >= 0 && reported < text->size())
            text->truncate(int(reported));
        return true;
    }
};

} // namespace

// Returns 0 once the table is read and -1 on failure. Headers and rows stored before a failure
// stay in the record.
int ReadListView(HWND list_view, TableRecord *record)
{
    if (!record)
        return -1;
    HWND header = reinterpret_cast<HWND>(SendMessageA(list_view, LVM_GETHEADER, 0, 0));
    if (!header)
        return -1;
    const LRESULT columns = SendMessageA(header, HDM_GETITEMCOUNT, 0, 0);
    if (columns <= 0)
        return -1;

    // The text pointers in these messages are followed inside the control's process and Windows
    // does not translate them, so the buffers must live there.
    RemoteProcess remote(window_pid(list_view));
    if (!remote.handle)
        return -1;
    const uint32_t hd_item = remote.reserve(sizeof(HDITEM32));
    const uint32_t hd_text = hd_item ? remote.reserve(kHeaderText) : 0;
    if (!hd_text)
        return -1;

    for (LRESULT c = 0; c < columns; ++c) {
        // Written afresh for each column, so the mask, pointer and capacity are right whatever the
        // control left in the remote copy.
        HDITEM32 item{};
        item.mask = HDI_TEXT;
        item.pszText = hd_text;
        item.cchTextMax = kHeaderText;
        if (!remote.write(hd_item, &item, sizeof item))
            return -1;
        // When the header refuses, 0 is passed as the length, so the previous column's title still
        // in the block is not taken for this one.
        const LRESULT ok = SendMessageA(header, HDM_GETITEMA, WPARAM(c), LPARAM(hd_item));
        QByteArray text;
        if (!remote.read_text(hd_text, kHeaderText, ok ? -1 : 0, &text))
            return -1;
        if (c < kMaxCells)
            set_fixed_gbk(record->header[c], 32, text);
    }

    const LRESULT rows = SendMessageA(list_view, LVM_GETITEMCOUNT, 0, 0);
    const uint32_t li = remote.reserve(sizeof(LVITEM32));
    const uint32_t text_a = li ? remote.reserve(kItemText) : 0;
    const uint32_t text_b = text_a ? remote.reserve(kItemText) : 0;
    if (!text_b)
        return -1;

    // Fetches sub-item `sub` of row `row` into the text block at `addr`.
    auto get = [&](LRESULT row, int sub, uint32_t addr, QByteArray *text) {
        LVITEM32 item{};
        item.mask = LVIF_TEXT;
        item.iSubItem = sub;
        item.pszText = addr;
        item.cchTextMax = kItemText;
        if (!remote.write(li, &item, sizeof item))
            return false;
        // The row travels in the message and the sub-item in the structure. The returned length
        // trims the block, so a cell of length 0 comes back empty.
        const LRESULT len = SendMessageA(list_view, LVM_GETITEMTEXTA, WPARAM(row), LPARAM(li));
        return remote.read_text(addr, kItemText, len, text);
    };

    for (LRESULT r = 0; r < rows && r < kMaxRows; ++r) {
        QByteArray a, b;
        if (!get(r, 0, text_a, &a) || !get(r, 1, text_b, &b))
            return -1;
        // Tested before anything is stored, so the ending row leaves no trace. A first cell of 6
        // bytes such as "600000" passes, one of 13 bytes stops the whole reading.
        if (a.isEmpty() || a.size() > 12)
            break;   // an empty first cell or a summary row ends the table
        set_fixed_gbk(record->rows[r][0], 32, a);
        set_fixed_gbk(record->rows[r][1], 32, b);
        // A row's cells run up to its first empty sub-item; a list view has none beyond its columns.
        for (int col = 2; !b.isEmpty() && col < columns; ++col) {
            // b carries the latest cell into the loop condition, so an empty one is stored and
            // then ends the row.
            if (!get(r, col, text_b, &b))
                return -1;
            if (col < kMaxCells)
                set_fixed_gbk(record->rows[r][col], 32, b);
        }
    }
    return 0;
}

int TDX_PositionsByList(HWND terminal, const char *title, TableRecord *record)
{
    const DWORD pid = window_pid(terminal);
    HWND panel = FindPositionDlg(terminal, title, pid);
    if (!panel)
        return -1;
    if (HWND list = find_child(panel, Match_ClassTitle, texts().list_view, texts().list1, pid))
        ReadListView(list, record);
    return 0;
}

int Wenhua_Funds(HWND terminal, TableRecord *record)
{
    const DWORD pid = window_pid(terminal);
    // without the panel nothing is collected
    const auto boxes = collect_children(FindWenhuaDlg(terminal, pid), Collect_Class, 5, texts().edit, pid);
    if (boxes.count < 5)
        return 0;
    // The fifth edit box found is the one parsed. strtod gives 0 when its text does not start with
    // a number.
    record->funds = std::strtod(read_box(boxes.found[4], 256).constData(), nullptr);
    return 0;
}

// Reads the panel's nth list view of that caption: -1 no panel, -2 no such list.
static int wenhua_list(HWND terminal, TableRecord *record, int nth, const QByteArray &caption = QByteArray())
{
    const DWORD pid = window_pid(terminal);
    HWND panel = FindWenhuaDlg(terminal, pid);
    if (!panel)
        return -1;
    const auto lists = collect_children_n(panel, nth, texts().list_view, caption, pid);
    if (lists.count < nth)
        return -2;
    // nth counts from 1, so the 5 passed by Wenhua_Fills picks found[4]. A failed reading also
    // comes back as -1.
    return ReadListView(lists.found[nth - 1], record);
}

int Wenhua_Positions(HWND terminal, TableRecord *record) { return wenhua_list(terminal, record, 1, texts().list1); }

int Wenhua_Orders(HWND terminal, TableRecord *record) { return wenhua_list(terminal, record, 1); }

int Wenhua_Fills(HWND terminal, TableRecord *record) { return wenhua_list(terminal, record, 5); }
