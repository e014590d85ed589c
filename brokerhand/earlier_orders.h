// Orders of this program whose answer may still come: an order left not confirmed, and a Wenhua
// order counted as placed (a refusal of it may come late). A pop-up that opened since such an
// order's press may answer it; its words are reported for it, naming it, and never taken for
// a later order's outcome. Nothing waits on these answers. Kept per terminal process, under
// the library lock like every call that reaches them.
#pragma once
#include "answer_words.h"
#include "order_answers.h"

#include <QByteArray>
#include <QList>
#include <vector>

struct Pending {
    int id = 0;
    Order order;
    WindowsBefore before;   // the terminal's windows right before its press
    DWORD until = 0;        // GetTickCount after which no answer of it is expected any more
    bool placed = false;    // counted as placed: only a refusal or an unknown outcome can still come
    // Whether words that say said of it (read for its code) may be its answer.
    bool may_answer(Said said) const { return !placed || said != Said::Accepted; }
};

// The terminal's orders that may still be answered (live), or whose answer, should one stand
// now, is still told as theirs (the last few, however old).
std::vector<Pending> pending_orders(DWORD pid, bool live);
// After a call whose order may still be answered.
void remember_pending(DWORD pid, const Order &order, const WindowsBefore &before_press, bool placed);
// An answer settled the order: it is no longer waited for.
void settle_pending(DWORD pid, int id);
// Forgets every terminal (the library starts or ends).
void forget_earlier();

// The words of a pop-up of that kind that is not the calling order's answer, as lines for the
// earlier orders it may answer ("<naming>:<words>"), or one ":<words>" when no order of this
// program can have caused it (it stood before every press of theirs, names another security, or
// speaks of other business). candidates are the pending orders it opened after; one it names
// decides among them. Returns the ids of the orders it settled beyond doubt: its confirmation
// cancelled, or a notice of the outcome.
QList<int> report_to_earlier(const std::vector<Pending> &candidates, const QByteArray &text, Popup kind,
                             QList<QByteArray> *lines);

// Reads and closes a pop-up of that kind that answers nothing of the calling order, and reports
// its words (unless told already) to those of the pending orders it opened after; a confirmation
// goes to the orders whose fields it shows, when it shows one's. Whether it went.
bool close_for_earlier(DWORD pid, Path path, HWND dialog, Popup kind, const std::vector<Pending> &pending,
                       QList<QByteArray> *lines, bool tell = true);
// Reads and closes every pop-up of the terminal the driver closes (notices, questions answered
// no, confirmations cancelled), reporting their words to the earlier orders; false when one would
// not go. Run before an order is typed, right before its press, and before a table is read.
bool clear_terminal(DWORD pid, Path path, QList<QByteArray> *lines);
// Lines found outside an order call (a table read), kept for the terminal's next order.
void keep_unreported(DWORD pid, const QList<QByteArray> &lines);
QList<QByteArray> take_unreported(DWORD pid);
