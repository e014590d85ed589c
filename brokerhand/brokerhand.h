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
    // both paths: the order button was pressed, but the terminal never settled the order (no
    // confirmation or no button of it to click, a confirmation that stayed open, no answer, or
    // only pop-ups that say nothing sure of it); it may have gone out
    BH_NOT_CONFIRMED = -7,
    // both paths: the terminal refused the order (its words say why, see Get_LastNotice), or
    // its confirmation showed another order and was cancelled
    BH_REFUSED = -8,
    // both paths: nothing was typed: the terminal has not yet answered an earlier order of this
    // program on it, pressed less than a minute ago (an answer could be taken for this order's)
    BH_NOT_ANSWERED = -9,
    // table exports
    BH_TABLE_NO_TERMINAL = -1,
    BH_TABLE_NULL_RECORD = -2,
    // TDX positions export
    BH_EXP_NO_PANEL_OR_FILE = -1,
    BH_EXP_NO_BUTTON = -2,
    BH_EXP_NO_DIALOG = -3,
    BH_EXP_NO_OK_BUTTON = -4,
};

// Whether a Buy_Operation / Sell_Operation result means the order button was pressed, so the
// order may have gone out; every other result stopped before the press.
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
// 0 only when the terminal took the order and no refusal of it can still come; otherwise a code
// above: TDX -1, Wenhua -1 to -4 and -6 or BH_NOT_ANSWERED (nothing pressed, no order went out),
// BH_NOT_CONFIRMED or BH_REFUSED.
BROKERHAND_API int Buy_Operation(HWND terminal, const char *code, const char *price, const char *amount,
                                 const char *title);
BROKERHAND_API int Sell_Operation(HWND terminal, const char *code, const char *price, const char *amount,
                                  const char *title);
// What the terminal said of this thread's last Buy_Operation or Sell_Operation (GBK): the words
// of its pop-up that decided the order first (a notice, a "警告", or a confirmation showing
// another order), then those of pop-ups that decided nothing, " / " between them; copied with a
// terminating zero into buffer. Its length, 0 when the terminal said nothing.
BROKERHAND_API int Get_LastNotice(char *buffer, int capacity);
// The late answer (GBK) to an earlier order on the same terminal that this thread's last
// Buy_Operation or Sell_Operation found and closed before typing its own order; copied like
// Get_LastNotice. Its length, 0 when there was none.
BROKERHAND_API int Get_EarlierNotice(char *buffer, int capacity);
BROKERHAND_API int Get_ChiCangInfo(TableRecord *record, const char *title);
BROKERHAND_API int Get_ChiCangList_ListView(TableRecord *record, const char *title);
BROKERHAND_API int Get_weituoInfo(TableRecord *record, const char *title);
BROKERHAND_API int Get_ChengJiaoInfo(TableRecord *record, const char *title);
}
