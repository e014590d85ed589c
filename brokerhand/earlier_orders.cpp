/*
 * Keeps, per terminal process, the orders whose answer may still come, and matches the words of
 * later pop-ups to them. clear_terminal walks the open dialogs, close_for_earlier reads and closes
 * one, and report_to_earlier turns its words into lines and picks the orders they settle, which
 * then leave the shared map. Callers hold the library lock, since neither the map nor the id
 * counter has a guard of its own.
 */
#include "earlier_orders.h"

#include "answer_words.h"
#include "confirmation.h"
#include "texts.h"
#include "window_search.h"

#include <algorithm>
#include <map>

namespace {

constexpr size_t kPendingMax = 16;

struct Terminal {
    std::vector<Pending> pending;
    QList<QByteArray> unreported;
    std::vector<HWND> stuck;   // pop-ups that would not go, reported once
};

std::map<DWORD, Terminal> g_terminals;
int g_next_id = 1;

// The signed difference survives the wrap of GetTickCount: with until at 5 just past the wrap and
// the clock at 0xFFFFFFF0, it is -21, so not expired.
bool expired(const Pending &p) { return int32_t(GetTickCount() - p.until) >= 0; }

Terminal &terminal(DWORD pid)
{
    // terminals whose orders are all past answering are dropped as others come
    for (auto it = g_terminals.begin(); it != g_terminals.end();) {
        const auto &pending = it->second.pending;
        // The entry for pid itself is never dropped, so a reference a caller holds to it stays
        // valid through nested calls for the same pid. Unreported lines keep an entry alive even
        // when its orders have expired.
        const bool idle = std::all_of(pending.begin(), pending.end(), expired) && it->second.unreported.isEmpty()
                          && it->first != pid;
        it = idle ? g_terminals.erase(it) : std::next(it);
    }
    return g_terminals[pid];
}

} // namespace

std::vector<Pending> pending_orders(DWORD pid, bool live)
{
    std::vector<Pending> pending = terminal(pid).pending;
    if (live)
        pending.erase(std::remove_if(pending.begin(), pending.end(), expired), pending.end());
    return pending;
}

void remember_pending(DWORD pid, const Order &order, const WindowsBefore &before_press, bool placed)
{
    auto &pending = terminal(pid).pending;
    // At the cap the oldest order makes room, expired or not.
    if (pending.size() >= kPendingMax)
        pending.erase(pending.begin());
    Pending p;
    p.id = g_next_id++;
    p.order = order;
    p.before = before_press;
    p.until = GetTickCount() + order_waits::kLateHorizon;
    p.placed = placed;
    pending.push_back(p);
}

void settle_pending(DWORD pid, int id)
{
    auto &pending = terminal(pid).pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [id](const Pending &p) { return p.id == id; }),
                  pending.end());
}

void forget_earlier() { g_terminals.clear(); }

QList<int> report_to_earlier(const std::vector<Pending> &candidates, const QByteArray &text, Popup kind,
                             QList<QByteArray> *lines)
{
    const TerminalTexts &t = texts();
    const QList<QByteArray> named = named_securities(text);
    std::vector<std::pair<const Pending *, Said>> answers;
    // words about other business or a reminder answer no order
    for (const Pending &p : candidates) {
        const Said said = read_answer(text, p.order.code);
        // Text that names no security leaves every candidate in; text that names some keeps only
        // orders with one of those codes.
        if (kind != Popup::Output && (named.isEmpty() || named.contains(p.order.code)) &&
            said != Said::OtherBusiness && p.may_answer(said))
            answers.emplace_back(&p, said);
    }
    if (answers.empty()) {
        lines->append(':' + text);
        return {};
    }
    QList<int> settled;
    for (const auto &[p, said] : answers) {
        QByteArray line = p->order.naming() + ':' + text;
        // With two or more possible orders, each gets a line naming the others, and none is
        // settled.
        if (answers.size() > 1) {
            QList<QByteArray> others;
            for (const auto &other : answers)
                if (other.first != p)
                    others << other.first->order.naming();
            line += t.maybe_other + others.join(t.list_sep) + t.maybe_earlier_end;
        } else if (kind == Popup::Confirmation || (kind == Popup::Notice && said != Said::Unclassified)) {
            // a question may be about anything, and words the table does not know may be its
            // answer and may not
            settled << p->id;
        }
        lines->append(line);
    }
    return settled;
}

bool close_for_earlier(DWORD pid, Path path, HWND dialog, Popup kind, const std::vector<Pending> &pending,
                       QList<QByteArray> *lines, bool tell)
{
    // Read before dispose, as the texts can't be fetched once the dialog is gone.
    const QStringList shown = kind == Popup::Confirmation ? confirmation_lines(dialog, pid) : QStringList();
    const Closed c = dispose(dialog, pid, path);
    if (!tell)
        return c.gone;
    std::vector<Pending> after, showing;
    for (const Pending &p : pending)
        if (p.before.is_new(dialog)) {
            after.push_back(p);
            if (kind == Popup::Confirmation && read_confirmation(shown, p.order) == Shown::ThisOrder)
                showing.push_back(p);
        }
    // Orders whose fields the confirmation shows displace the other candidates; if it shows none
    // in full, all that it opened after stay.
    for (int id : report_to_earlier(showing.empty() ? after : showing, c.text, kind, lines))
        settle_pending(pid, id);
    return c.gone;
}

bool clear_terminal(DWORD pid, Path path, QList<QByteArray> *lines)
{
    Terminal &term = terminal(pid);
    // A copy, because settling an order erases from the stored list during the loop.
    const std::vector<Pending> pending = term.pending;
    std::vector<HWND> still_stuck;
    for (HWND dialog : dialogs_of(pid)) {
        const Popup kind = popup_kind(dialog, pid, path);
        if (kind == Popup::Foreign)
            continue;
        // A pop-up that stayed last time is tried again, but its words aren't repeated.
        const bool told = std::find(term.stuck.begin(), term.stuck.end(), dialog) != term.stuck.end();
        if (!close_for_earlier(pid, path, dialog, kind, pending, lines, !told)) {
            diag("brokerhand::clear_terminal a pop-up of the terminal would not go\n");
            still_stuck.push_back(dialog);
        }
    }
    // Replaced, not added to, so handles of windows that went are forgotten.
    term.stuck = still_stuck;
    return still_stuck.empty();
}

void keep_unreported(DWORD pid, const QList<QByteArray> &lines) { terminal(pid).unreported << lines; }

QList<QByteArray> take_unreported(DWORD pid)
{
    QList<QByteArray> lines;
    // The swap empties the stored list, so each line is handed over once.
    lines.swap(terminal(pid).unreported);
    return lines;
}
