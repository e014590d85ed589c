// brokerhand: drives a broker trading terminal (TDX or the Wenhua client) through its windows.
// Flat C interface; texts are GBK; buffers are owned by the caller.
#pragma once
#include "winapi.h"

#include <cstddef>
#include <cstdint>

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
    // Buy_Operation / Sell_Operation: nothing went out unless bh_order_may_be_out says it may have
    BH_TDX_NOT_SENT = -1,          // TDX: the order button was never pressed
    // Wenhua, before the press
    BH_WH_NO_PANEL = -1,           // no trading panel: the client shows none now
    BH_WH_NO_SIDE = -2,
    BH_WH_NO_EDIT = -3,
    BH_WH_NO_ORDER_BUTTON = -4,
    BH_WH_BOX_REFUSED = -6,        // a box was missing or never showed the text typed into it
    // both paths, after the press: the order may have gone out and the terminal said nothing that
    // decides it. Get_LastNotice has its words.
    BH_NOT_CONFIRMED = -7,
    BH_REFUSED = -8,               // both paths: the terminal refused this order
    BH_TERMINAL_BUSY = -9,         // both paths, before anything was typed: a pop-up stood that would not close
    // both paths, before the order's confirmation: the terminal asked about this order, or the press
    // drew only questions, answered no. Get_LastNotice has the question.
    BH_DECLINED = -11,
    // both paths: the driver cancelled this order's confirmation, which showed another code, side,
    // price, amount or price type
    BH_CANCELLED = -12,
    // TDX, after the press: no confirmation showed within its 10 s wait. Nothing went out unless
    // the terminal sends without asking; a confirmation of it that shows later is cancelled as
    // soon as the driver sees it (Get_LateWords too), and told for it as BH_CANCELLED (EarlierWord),
    // hedged with the user's (other -1) unless the terminal showed it asks.
    BH_NO_CONFIRMATION = -13,
    BH_TYPED_NOT_PRESSED = -14,    // both paths: boxes typed, a pop-up that would not close stood, no press
    // EarlierWord only: no answer of the order's own came within 10 minutes; it claims no more words
    BH_UNANSWERED = -15,
    // table exports
    BH_TABLE_NO_TERMINAL = -1,
    BH_TABLE_NULL_RECORD = -2,
    // TDX positions export
    BH_EXP_NO_PANEL_OR_FILE = -1,
    BH_EXP_NO_BUTTON = -2,
    BH_EXP_NO_DIALOG = -3,
    BH_EXP_NO_OK_BUTTON = -4,
};

// Whether the order of a Buy_Operation / Sell_Operation result may be live. Every other result
// means that nothing went out.
inline bool bh_order_may_be_out(int result)
{
    return result == BH_OK || result == BH_NOT_CONFIRMED || result == BH_NO_CONFIRMATION;
}

// What the terminal said of one earlier order of this program's, or of none: pop-ups that were not
// the answer of the order being placed, read during a call or between orders. Texts GBK, zero
// terminated.
struct EarlierWord {
    int32_t order;          // the order's number (Get_LastOrder); 0: the words answer no order of ours
    int32_t verdict;        // BH_OK taken, BH_REFUSED, BH_NOT_CONFIRMED (unknown, or may be the
                            // other order's), BH_CANCELLED (its late confirmation cancelled: nothing
                            // went out, unless other says it may have been another's), BH_UNANSWERED;
                            // 0 with order 0
    int32_t other;          // another order they may answer instead: a later one of ours, or -1 one
                            // typed by hand; 0: they name the order, or were its own step's answer
    int32_t side;           // of order: 0 buy, 1 sell
    char code[16], price[16], amount[16];   // of order, as typed
    char words[512];        // the pop-up's words (a confirmation's with its caption)
};
static_assert(sizeof(EarlierWord) == 576, "EarlierWord crosses the library boundary");

extern "C" {
// The library starts or ends: it forgets every terminal's kept orders and pop-ups told; 0.
BROKERHAND_API int drive_init();
BROKERHAND_API int drive_destory();
BROKERHAND_API HWND Find_QuanShang(const char *title);
BROKERHAND_API HWND FindWinByTitle(const char *class_prefix, const char *caption_prefix);
BROKERHAND_API int FindWnd_AllDlg(HWND terminal, const char *title);
// One press of the order button per call (the Wenhua entry is entered again only when its first
// try stopped before the press). The order's answer is the pop-up the terminal shows at that step;
// words naming another order, security, side, price or amount never decide it. 0: its confirmation
// showed its code, price and amount, was confirmed, and the terminal said it took it (Wenhua: or
// said nothing through its 5 s watch); with no confirmation, an acceptance showing its code with
// its price or amount. Questions are answered no.
BROKERHAND_API int Buy_Operation(HWND terminal, const char *code, const char *price, const char *amount,
                                 const char *title);
BROKERHAND_API int Sell_Operation(HWND terminal, const char *code, const char *price, const char *amount,
                                  const char *title);
// The number of this thread's last Buy_Operation or Sell_Operation order, 0 when its order button
// was not pressed. Numbers grow across the process; EarlierWord names orders by them.
BROKERHAND_API int Get_LastOrder();
// What the terminal said of this thread's last Buy_Operation or Sell_Operation (GBK): the words
// that decided the order first, then those of pop-ups that decided nothing, " / " between them,
// copied with a zero into buffer, cut at a whole character. Its length, 0 when it said nothing.
BROKERHAND_API int Get_LastNotice(char *buffer, int capacity);
// What this thread's last locked call (an order, a table read, Get_LateWords) read of pop-ups that
// were not its own order's answer: at most capacity records, the count.
BROKERHAND_API int Get_EarlierWords(EarlierWord *words, int capacity);
// Reads the pop-ups of the terminal of title that were not told before, each once: words naming an
// order of ours are told for it, words naming none "perhaps" for the first order still waiting. It
// cancels our own late confirmation (BH_CANCELLED for its order) and touches nothing else. Takes
// the lock. The count of records, -1 when no terminal of that title runs.
BROKERHAND_API int Get_LateWords(const char *title, EarlierWord *words, int capacity);
BROKERHAND_API int Get_ChiCangInfo(TableRecord *record, const char *title);
BROKERHAND_API int Get_ChiCangList_ListView(TableRecord *record, const char *title);
BROKERHAND_API int Get_weituoInfo(TableRecord *record, const char *title);
BROKERHAND_API int Get_ChengJiaoInfo(TableRecord *record, const char *title);
}
