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
    // Buy_Operation / Sell_Operation, TDX path: nothing went out. Either the order button was
    // never pressed, or the press drew neither the order's confirmation nor an answer within the
    // wait (the terminal asks before it sends; a confirmation that shows later is cancelled).
    BH_TDX_NOT_SENT = -1,
    // Wenhua path, before the press (nothing went out)
    BH_WH_NO_PANEL = -1,           // no trading panel: the client shows none now
    BH_WH_NO_SIDE = -2,
    BH_WH_NO_EDIT = -3,
    BH_WH_NO_ORDER_BUTTON = -4,
    BH_WH_BOX_REFUSED = -6,        // a box was missing or never showed the text typed into it
    // both paths: the order may have gone out, and the terminal said nothing that decides it
    // (silence after its confirmation, words of an unknown outcome, a confirmation that showed
    // no field of the order, or an answer that may be an earlier order's). Get_LastNotice has
    // the terminal's words.
    BH_NOT_CONFIRMED = -7,
    // both paths: the terminal refused this order in words that answer it; nothing went out
    BH_REFUSED = -8,
    // both paths, before anything was typed: a pop-up of the terminal stood that the driver read
    // but could not close (a lock prompt, a dialog that ignores closing); nothing went out
    BH_TERMINAL_BUSY = -9,
    // both paths, before the order's confirmation: the terminal asked about this order and could
    // not be answered yes; nothing went out. Get_LastNotice has the question.
    BH_DECLINED = -11,
    // both paths: the driver cancelled the order's confirmation (it showed another code, price or
    // amount, or may have been an earlier order's); nothing went out
    BH_CANCELLED = -12,
    // table exports
    BH_TABLE_NO_TERMINAL = -1,
    BH_TABLE_NULL_RECORD = -2,
    // TDX positions export
    BH_EXP_NO_PANEL_OR_FILE = -1,
    BH_EXP_NO_BUTTON = -2,
    BH_EXP_NO_DIALOG = -3,
    BH_EXP_NO_OK_BUTTON = -4,
};

// Whether the order of a Buy_Operation / Sell_Operation result may be live: placed, or not
// confirmed. Every other result means that nothing went out; BH_REFUSED is the terminal's own
// answer, every other one passes or stays with the terminal's state.
inline bool bh_order_may_be_out(int result) { return result == BH_OK || result == BH_NOT_CONFIRMED; }

extern "C" {
BROKERHAND_API int drive_init();
BROKERHAND_API int drive_destory();
BROKERHAND_API HWND Find_QuanShang(const char *title);
BROKERHAND_API HWND FindWinByTitle(const char *class_prefix, const char *caption_prefix);
BROKERHAND_API int FindWnd_AllDlg(HWND terminal, const char *title);
// 0 when the terminal took this order: it confirmed a confirmation that showed this order's code
// (and only this order's fields) and then said it took it (the Wenhua client: said nothing
// against it for 5 s). BH_REFUSED when words that answer this order refuse it. Once the order's
// confirmation was confirmed the worst result is BH_NOT_CONFIRMED. Pop-ups that do not answer
// this order (reminders, questions about other things, other business, other securities, pop-ups
// that stood before the press, an acceptance before a TDX confirmation) are read, closed and
// told, and decide nothing; a question about this order before its confirmation is answered yes.
// Words that an earlier order may have drawn (one with no answer of its own, or of an unknown
// outcome still awaited, pressed at most 30 s before; a Wenhua order placed by the client's
// silence is one) leave this order BH_NOT_CONFIRMED. One press per call; a call never waits on
// another order's answer.
BROKERHAND_API int Buy_Operation(HWND terminal, const char *code, const char *price, const char *amount,
                                 const char *title);
BROKERHAND_API int Sell_Operation(HWND terminal, const char *code, const char *price, const char *amount,
                                  const char *title);
// What the terminal said of this thread's last Buy_Operation or Sell_Operation (GBK): the words
// that decided the order first, then those of pop-ups that decided nothing, " / " between them;
// an answer that may be an earlier order's ends with " (或为前一委托 <code> <买入|卖出> <price>
// <amount> 的答复)". Copied with a terminating zero into buffer, cut at a whole character. Its
// length, 0 when the terminal said nothing.
BROKERHAND_API int Get_LastNotice(char *buffer, int capacity);
// What this thread's last locked call (an order, a table read, Get_LateNotice) read of pop-ups
// that were not its own order's answer (GBK), copied like Get_LastNotice, a line each, '\n'
// between lines, line breaks of the terminal's words made blanks:
//   "<code> <买入|卖出> <price> <amount>:<words>"          words that may answer that earlier order
//   "<code> <买入|卖出> <price> <amount> 被拒绝:<words>"   words that refuse that earlier order
//   ":<words>"                                               words that answer no order of ours
// An earlier order is one of this program's orders that got no answer of its own (or words of an
// unknown outcome), for the pop-ups that open within 30 s of its press; one whose press drew no
// confirmation, for its confirmation, within 5 minutes. Words that may answer another order as
// well end with " (或为后一委托 …)" or " (或为另一委托 …)", naming it. Its length, 0 when there
// was none.
BROKERHAND_API int Get_EarlierNotice(char *buffer, int capacity);
// Reads and closes the pop-ups that the terminal of title shows now, as an order call does before
// it types, and gives their lines in Get_EarlierNotice's form (which it also sets). Takes the
// lock. Its length; 0 when there was none, -1 when no terminal of that title runs.
BROKERHAND_API int Get_LateNotice(const char *title, char *buffer, int capacity);
BROKERHAND_API int Get_ChiCangInfo(TableRecord *record, const char *title);
BROKERHAND_API int Get_ChiCangList_ListView(TableRecord *record, const char *title);
BROKERHAND_API int Get_weituoInfo(TableRecord *record, const char *title);
BROKERHAND_API int Get_ChengJiaoInfo(TableRecord *record, const char *title);
}
