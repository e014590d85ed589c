#include "order_call.h"

#include "answer_words.h"
#include "confirmation.h"
#include "texts.h"
#include "window_search.h"

#include <algorithm>

OrderCall::OrderCall(DWORD pid, Path path, const Order &order)
    : m_pid(pid), m_path(path), m_order(order), m_lines(take_unreported(pid))
{
}

bool OrderCall::clear() { return clear_terminal(m_pid, m_path, &m_lines); }

int OrderCall::press(HWND button, UINT msg, WPARAM wparam, const std::vector<TypedBox> &boxes)
{
    SetForegroundWindow(button);
    Sleep(2);
    // a pop-up standing at the press would hold up the terminal's answer to it, and one that
    // opened while the order was typed answers nothing of it
    if (!clear_terminal(m_pid, m_path, &m_lines))
        return BH_TERMINAL_BUSY;
    // checked with no wait before the press, which the terminal takes before anything else; a
    // terminal that puts its own price in late gets ours typed again
    for (const TypedBox &b : boxes)
        if (read_box(b.box, 32) != b.text)
            set_box_verified(b.box, b.text, 5);
    for (const TypedBox &b : boxes)
        if (read_box(b.box, 32) != b.text) {
            diag("OrderCall::press boxes changed before the order\n");
            return -1;
        }
    m_earlier = pending_orders(m_pid, true);
    m_told = pending_orders(m_pid, false);
    m_before = WindowsBefore(m_pid);
    PostMessageA(button, msg, wparam, 0);
    m_pressed = true;
    return 0;
}

void OrderCall::hear()
{
    while (!m_decided) {
        HWND popup = nullptr;
        Popup kind = Popup::Foreign;
        for (HWND dialog : dialogs_of(m_pid)) {
            const bool fresh = m_before.is_new(dialog);
            if (!fresh && std::find(m_stood.begin(), m_stood.end(), dialog) != m_stood.end())
                continue;
            kind = popup_kind(dialog, m_pid, m_path);
            if (kind != Popup::Notice && kind != Popup::Question && kind != Popup::Output) {
                if (!fresh)
                    m_stood.push_back(dialog);
                continue;
            }
            if (fresh) {
                popup = dialog;
                break;
            }
            // one that opened just before the press answers nothing of it, but would hold up a
            // terminal that shows its pop-ups one at a time
            m_stood.push_back(dialog);
            close_for_earlier(m_pid, m_path, dialog, kind, m_told, &m_lines);
        }
        if (!popup)
            return;
        m_before.pass_over(popup);
        if (kind == Popup::Question) {
            // the terminal asks before it goes on with the order: no sends nothing
            const Closed c = answer_no(popup, m_pid);
            decide(c.gone ? BH_DECLINED : BH_NOT_CONFIRMED, c.text);
            return;
        }
        const Closed c = dispose(popup, m_pid, m_path);
        if (kind == Popup::Output)
            note(c.text);
        else
            hear_words(c.text);
    }
}

void OrderCall::hear_words(const QByteArray &text)
{
    const QList<QByteArray> named = named_securities(text);
    const bool ours = named.isEmpty() || named.contains(m_order.code);
    std::vector<Pending> maybe;
    for (const Pending &p : m_earlier)
        if ((named.isEmpty() || named.contains(p.order.code)) && p.may_answer(read_answer(text, p.order.code)))
            maybe.push_back(p);
    if (!ours && !maybe.empty()) {
        // it names an earlier order's security and not this one's
        for (int id : report_to_earlier(maybe, text, Popup::Notice, &m_lines))
            settle_pending(m_pid, id);
        return;
    }
    const Said said = read_answer(text, m_order.code);
    if (said == Said::OtherBusiness) {
        note(text);
        return;
    }
    if (!maybe.empty()) {
        // this order's answer or an earlier one's: it settles neither
        shared(text, maybe);
        if (m_after)
            decide(BH_NOT_CONFIRMED, QByteArray());
        return;
    }
    if (said == Said::Refused) {
        decide(BH_REFUSED, text);
        return;
    }
    // before its confirmation, words are no acceptance of the order; and the Wenhua client
    // tells an order it took by no word at all
    if (!m_after)
        doubt(text);
    else
        decide(said == Said::Accepted && m_path == Path::Tdx ? BH_OK : BH_NOT_CONFIRMED, text);
}

HWND OrderCall::next_confirmation()
{
    HWND dialog = m_before.find_new(confirmation_caption(m_path, m_order.side));
    if (dialog)
        m_before.pass_over(dialog);
    return dialog;
}

HWND OrderCall::poll(int ms)
{
    Sleep(DWORD(ms));
    hear();
    return m_decided ? nullptr : next_confirmation();
}

void OrderCall::confirmed(bool readable, const QByteArray &words)
{
    m_after = true;
    if (!readable)
        doubt(words + ' ' + texts().unread_fields);
}

bool OrderCall::earlier_confirmation(const QStringList &lines, const Closed &cancelled)
{
    std::vector<Pending> shown;
    for (const Pending &p : m_earlier)
        if (read_confirmation(lines, p.order) == Shown::ThisOrder)
            shown.push_back(p);
    if (shown.empty())
        return false;
    for (int id : report_to_earlier(shown, cancelled.text, Popup::Confirmation, &m_lines))
        settle_pending(m_pid, id);
    return true;
}

std::vector<Pending> OrderCall::unconfirmed_earlier() const
{
    std::vector<Pending> open;
    for (const Pending &p : m_earlier)
        if (!p.placed)
            open.push_back(p);
    return open;
}

bool OrderCall::cancel_if_unattributable(HWND dialog)
{
    return !unconfirmed_earlier().empty() && unattributable(cancel_confirmation(dialog, m_pid, texts().cancelled));
}

bool OrderCall::unattributable(const Closed &cancelled)
{
    const std::vector<Pending> open = unconfirmed_earlier();
    if (open.empty())
        return false;
    shared(cancelled.text, open);
    return true;
}

void OrderCall::shared(const QByteArray &words, const std::vector<Pending> &with)
{
    const TerminalTexts &t = texts();
    for (const Pending &p : with)
        m_lines << p.order.naming() + ':' + words + t.maybe_later + m_order.naming() + t.maybe_earlier_end;
    m_doubt = true;
    add_said(&m_shared, words);
    m_shared_with = with.back().order.naming();
}

void OrderCall::decide(int result, const QByteArray &words)
{
    // once decided, more words are told; words that say otherwise leave the order unsure
    if (m_decided) {
        if (result == m_result)
            note(words);
        else
            doubt(words);
        return;
    }
    m_decided = true;
    m_result = result;
    m_deciding = words;
}

void OrderCall::doubt(const QByteArray &words)
{
    m_doubt = true;
    add_said(&m_doubts, words);
}

int OrderCall::finish(int otherwise)
{
    if (m_pressed) {
        // what else opened since the press is read, and nothing of the order is left standing
        for (HWND dialog : m_before.new_dialogs()) {
            const Popup kind = popup_kind(dialog, m_pid, m_path);
            if (kind == Popup::Foreign)
                continue;
            m_before.pass_over(dialog);
            const Closed c = dispose(dialog, m_pid, m_path);
            const bool mine = kind != Popup::Confirmation || c.text.startsWith(confirmation_caption(m_path, m_order.side));
            if (!mine) {
                for (int id : report_to_earlier(m_earlier, c.text, kind, &m_lines))
                    settle_pending(m_pid, id);
                continue;
            }
            // a confirmation of this side: this order's, unless an earlier one may have drawn it
            if (kind == Popup::Confirmation) {
                if (!unattributable(c))
                    note(c.text);
                continue;
            }
            if (kind == Popup::Notice)
                hear_words(c.text);
            else
                note(c.text);
        }
    }
    // a pop-up read above may have decided it
    int result = m_decided ? m_result : otherwise;
    if (result == BH_OK && m_doubt)
        result = BH_NOT_CONFIRMED;
    QByteArray words = m_decided ? m_deciding : QByteArray();
    add_said(&words, m_doubts);
    add_said(&words, m_others);
    // what may be an earlier order's answer is told with it when it left this order unsure; a
    // call settled otherwise tells it only as the earlier order's
    if (!m_shared.isEmpty() && result == BH_NOT_CONFIRMED) {
        const TerminalTexts &t = texts();
        add_said(&words, m_shared);
        words += t.maybe_earlier + m_shared_with + t.maybe_earlier_end;
    }
    set_last_notice(words);
    set_earlier_notice(m_lines.join('\n'));
    // an order that may still be answered: its late words are reported for it
    if (m_pressed && (result == BH_OK || result == BH_NOT_CONFIRMED))
        remember_pending(m_pid, m_order, m_before, result == BH_OK);
    return result;
}
