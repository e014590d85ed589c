// brokerhand: drives a broker trading terminal (TDX or the Wenhua client) through its windows.
// Flat C interface; texts are GBK; buffers are owned by the caller.
#pragma once
#include "winapi.h"

#include <cstddef>

#if defined(BROKERHAND_BUILD)
#define BROKERHAND_API __attribute__((visibility("default")))
#else
#define BROKERHAND_API
#endif

// Funds and a table copied out of the terminal. The caller zeroes it before a call; readers write
// only what they read. Rows in use end at the first row whose cell 0 is empty.
struct TableRecord {
    double funds;                  // available funds
    char reserved[8];
    char summary[1024];            // first line of the TDX positions export
    char header[16][32];           // column titles
    char rows[1500][16][32];       // cells, at most 31 bytes and a zero each
};
static_assert(sizeof(TableRecord) == 769552, "TableRecord crosses the library boundary");
static_assert(offsetof(TableRecord, summary) == 16, "TableRecord layout");
static_assert(offsetof(TableRecord, header) == 1040, "TableRecord layout");
static_assert(offsetof(TableRecord, rows) == 1552, "TableRecord layout");

// Result codes
enum {
    BH_OK = 0,
    // Find_QuanShang / FindWnd_AllDlg
    BH_NO_BUY_PANEL = -1,
    BH_NO_SELL_PANEL = -2,
    BH_NO_POSITION_PANEL = -3,
    BH_NO_TERMINAL = -10,
    // Buy_Operation / Sell_Operation, TDX path: the order button was never pressed
    BH_TDX_NOT_SENT = -1,
    // Wenhua path
    BH_WH_NO_PANEL = -1,
    BH_WH_NO_SIDE = -2,
    BH_WH_NO_EDIT = -3,
    BH_WH_NO_ORDER_BUTTON = -4,
    BH_WH_WARNING = -5,            // no longer returned: a "警告" after the press refuses or settles nothing
    BH_WH_BOX_REFUSED = -6,        // a box was missing or never showed the text typed into it
    // both paths: the order button was pressed and the terminal gave no evidence of what became
    // of this order (no confirmation or one that could not be read, silence, words that say the
    // outcome is unknown or that the driver does not know, or an answer that could be another
    // order's); it may have gone out. Get_LastNotice has the terminal's words.
    BH_NOT_CONFIRMED = -7,
    // both paths: the terminal refused this order (its words say why, see Get_LastNotice), or
    // its confirmation showed another order and was cancelled; nothing went out
    BH_REFUSED = -8,
    // both paths: nothing was typed: a window of the terminal stood that the driver could read
    // but not close (a prompt it could not answer, a dialog that would not go)
    BH_TERMINAL_BUSY = -9,
    // both paths: the terminal asked before taking the order (是/否) and the driver answered the
    // way that sends nothing; no order went out, Get_LastNotice has the question
    BH_DECLINED = -11,
    // table exports
    BH_TABLE_NO_TERMINAL = -1,
    BH_TABLE_NULL_RECORD = -2,
    // TDX positions export
    BH_EXP_NO_PANEL_OR_FILE = -1,
    BH_EXP_NO_BUTTON = -2,
    BH_EXP_NO_DIALOG = -3,
    BH_EXP_NO_OK_BUTTON = -4,
};

// Whether a Buy_Operation / Sell_Operation result means the order button was pressed and the
// terminal went on with the order (it may have gone out, or was refused); every other result
// sent nothing: it stopped before the press, or the terminal's question was answered no.
inline bool bh_order_pressed(int result)
{
    return result == BH_OK || result == BH_NOT_CONFIRMED || result == BH_REFUSED;
}

extern "C" {
BROKERHAND_API int drive_init();
BROKERHAND_API int drive_destory();
BROKERHAND_API HWND Find_QuanShang(const char *title);
BROKERHAND_API HWND FindWinByTitle(const char *class_prefix, const char *caption_prefix);
BROKERHAND_API int FindWnd_AllDlg(HWND terminal, const char *title);
// 0 only on evidence that the terminal took this order: it showed this order's code, price and
// amount in its confirmation, which was confirmed and went, and then (TDX) its notice said the
// order was taken, or (Wenhua) no refusal came in the answer window. BH_REFUSED only on evidence
// that it refused this order; anything else after the press is BH_NOT_CONFIRMED. Before the
// press: TDX -1, Wenhua -1 to -4 and -6, BH_TERMINAL_BUSY (nothing typed); BH_DECLINED after a
// question answered no. No call waits on another order's answer, and none sends two orders.
BROKERHAND_API int Buy_Operation(HWND terminal, const char *code, const char *price, const char *amount,
                                 const char *title);
BROKERHAND_API int Sell_Operation(HWND terminal, const char *code, const char *price, const char *amount,
                                  const char *title);
// What the terminal said of this thread's last Buy_Operation or Sell_Operation (GBK): the words
// of its pop-up that decided the order first (a notice, a "警告", a question, or a confirmation
// showing another order or one that could not be read), then those of pop-ups that decided
// nothing, " / " between them; an answer that could be an earlier order's ends with
// " (或为前一委托 <code> <买入|卖出> <price> <amount> 的答复)". Copied with a terminating zero
// into buffer, cut at a whole character. Its length, 0 when the terminal said nothing.
BROKERHAND_API int Get_LastNotice(char *buffer, int capacity);
// What this thread's last Buy_Operation or Sell_Operation found of earlier orders on the same
// terminal (GBK), copied like Get_LastNotice: one line per earlier order, '\n' between lines,
// "<code> <买入|卖出> <price> <amount>:<words>" naming the order the words answer (a late
// answer, read and closed before this order was typed, or an answer that came after this order's
// press and could be either order's, which leaves both not confirmed); a line ":<words>" for
// pop-ups of the terminal that no order of this program can have caused. Its length, 0 when
// there was none.
BROKERHAND_API int Get_EarlierNotice(char *buffer, int capacity);
BROKERHAND_API int Get_ChiCangInfo(TableRecord *record, const char *title);
BROKERHAND_API int Get_ChiCangList_ListView(TableRecord *record, const char *title);
BROKERHAND_API int Get_weituoInfo(TableRecord *record, const char *title);
BROKERHAND_API int Get_ChengJiaoInfo(TableRecord *record, const char *title);
}
