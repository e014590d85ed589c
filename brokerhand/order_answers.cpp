/*
 * Tells the terminal's dialogs apart by class, caption and buttons, and reads and closes them.
 * dispose() asks popup_kind() what a dialog is and hands it to the matching closer. The closers
 * take the words first, since a closed window has none left to read, then click or send close
 * messages and report in Closed whether the window went. WindowsBefore holds a sorted snapshot of
 * window handles, so it has to be built before the action whose pop-ups are to be recognised as
 * new.
 */
#include "order_answers.h"

#include "texts.h"
#include "window_search.h"

#include <algorithm>

QByteArray Order::naming() const
{
    const TerminalTexts &t = texts();
    return code + ' ' + (side == Side::Buy ? t.buy_word : t.sell_word) + ' ' + price + ' ' + amount;
}

WindowsBefore::WindowsBefore(DWORD pid) : m_pid(pid), m_windows(top_windows_of(pid)) {}

HWND WindowsBefore::find_new(const QByteArray &caption) const
{
    return find_top_new(texts().dialog.constData(), caption.constData(), m_pid, m_windows);
}

// Keeps the order of dialogs_of(), leaving out the windows in the snapshot and those passed over.
std::vector<HWND> WindowsBefore::new_dialogs() const
{
    std::vector<HWND> found;
    for (HWND dialog : dialogs_of(m_pid))
        if (is_new(dialog))
            found.push_back(dialog);
    return found;
}

// The binary search relies on m_windows staying sorted.
bool WindowsBefore::is_new(HWND window) const { return !std::binary_search(m_windows.begin(), m_windows.end(), window); }

void WindowsBefore::pass_over(HWND window)
{
    // Inserts at the sorted position, as appending would break the search in is_new(). A window
    // already listed is not added twice.
    const auto at = std::lower_bound(m_windows.begin(), m_windows.end(), window);
    if (at == m_windows.end() || *at != window)
        m_windows.insert(at, window);
}

std::vector<HWND> dialogs_of(DWORD pid)
{
    std::vector<HWND> found;
    if (!pid)
        return found;
    // Enumerated in stacking order rather than taken from the sorted snapshot, where the topmost
    // window could not be told.
    for (HWND hwnd : top_windows_in_order(pid)) {
        char cls[256] = {};
        GetClassNameA(hwnd, cls, sizeof cls);
        if (texts().dialog == cls)
            found.push_back(hwnd);
    }
    return found;
}

namespace {

QByteArray caption_of(HWND window)
{
    // Captions are cut at 255 bytes, and one that cannot be read comes back empty.
    char caption[256] = {};
    GetWindowTextA(window, caption, sizeof caption);
    return QByteArray(caption);
}

HWND button_of(HWND dialog, const QByteArray &caption, DWORD pid)
{
    return find_child(dialog, Match_ClassTitle, texts().button, caption, pid);
}

// Waits up to ms for window to go; whether it went.
bool gone_within(HWND window, int ms)
{
    // Counts one-millisecond sleeps rather than clock time, so the real wait can be longer than
    // ms. With ms at 0 it only checks once.
    for (int waited = 0; waited < ms && IsWindow(window); ++waited)
        Sleep(1);
    return !IsWindow(window);
}

} // namespace

// The order of the tests decides. A confirmation caption wins even if the dialog has a "no"
// button, and such a button makes a dialog a Question even if its caption is that of a notice.
Popup popup_kind(HWND dialog, DWORD pid, Path path)
{
    const TerminalTexts &t = texts();
    const QByteArray caption = caption_of(dialog);
    if (path == Path::Tdx ? caption.startsWith(t.buy_confirm) || caption.startsWith(t.sell_confirm)
                          : caption.startsWith(t.op_confirm))
        return Popup::Confirmation;
    if (button_of(dialog, t.no, pid))
        return Popup::Question;
    if (caption.startsWith(path == Path::Tdx ? t.notice : t.warning))
        return Popup::Notice;
    if (path == Path::Tdx && caption.startsWith(t.output))
        return Popup::Output;
    return Popup::Foreign;
}

const QByteArray &confirmation_caption(Path path, Side side)
{
    const TerminalTexts &t = texts();
    if (path == Path::Wenhua)
        return t.op_confirm;
    return side == Side::Buy ? t.buy_confirm : t.sell_confirm;
}

QByteArray popup_text(HWND popup, DWORD pid) { return child_captions(popup, texts().static_cls, pid).join(' '); }

Closed close_notice(HWND notice, DWORD pid, Path path)
{
    Closed c;
    c.text = popup_text(notice, pid);
    if (path == Path::Tdx) {
        for (int k = 0; k < 3; ++k) {
            if (k)
                Sleep(1);
            // Up to three messages go out with a pause between them. Once the window is gone, the
            // remaining ones simply fail.
            SendMessageA(notice, WM_CLOSE, 0, 0);
        }
    } else {
        SendMessageA(notice, WM_CLOSE, 0, 0);
        Sleep(5);
        SendMessageA(notice, WM_CLOSE, 0, 0);
    }
    c.gone = !IsWindow(notice);
    return c;
}

Closed answer_no(HWND question, DWORD pid)
{
    const TerminalTexts &t = texts();
    Closed c;
    c.text = popup_text(question, pid);
    // Tries "no" first and "cancel" only if that button is missing or its click left the dialog
    // standing. Each click gets up to 200 waits of 1 ms.
    for (const QByteArray *caption : {&t.no, &t.cancel})
        if (HWND button = button_of(question, *caption, pid)) {
            mouse_click(button);
            // c.gone is already true by default, so it needs no setting here.
            if (gone_within(question, order_waits::kDialogGone))
                return c;
        }
    close_dialog(question);
    c.gone = !IsWindow(question);
    return c;
}

Closed cancel_confirmation(HWND dialog, DWORD pid, const QByteArray &why)
{
    Closed c;
    c.text = caption_of(dialog) + ' ' + popup_text(dialog, pid) + ' ' + why;
    if (HWND cancel = button_of(dialog, texts().cancel, pid)) {
        mouse_click(cancel);
        // The result is not needed, because the check below also covers a dialog without a cancel
        // button.
        gone_within(dialog, order_waits::kDialogGone);
    }
    if (IsWindow(dialog))
        close_dialog(dialog);
    c.gone = !IsWindow(dialog);
    return c;
}

Closed dispose(HWND dialog, DWORD pid, Path path)
{
    switch (popup_kind(dialog, pid, path)) {
    case Popup::Notice: return close_notice(dialog, pid, path);
    case Popup::Question: return answer_no(dialog, pid);
    case Popup::Confirmation: return cancel_confirmation(dialog, pid, texts().cancelled);
    case Popup::Output: {
        Closed c;
        c.text = caption_of(dialog) + ' ' + popup_text(dialog, pid);
        close_dialog(dialog);
        c.gone = !IsWindow(dialog);
        return c;
    }
    case Popup::Foreign: break;
    }
    // A Foreign dialog is neither read nor touched: the text stays empty and gone is false.
    Closed left;
    left.gone = false;
    return left;
}

// With times 3 and gone_ms 2000, a dialog that never closes takes 3 x 200 + 2000 = 2600 waits of 1
// ms. If the button vanishes first, clicking stops and only the final wait remains.
bool click_until_gone(HWND dialog, HWND button, int times, int gone_ms)
{
    // clicked again only while the same dialog stands: one answer either way
    for (int k = 0; k < times && IsWindow(button); ++k) {
        mouse_click(button);
        if (gone_within(dialog, order_waits::kDialogGone))
            return true;
    }
    return gone_within(dialog, gone_ms);
}

// Empty texts are skipped, so no separator is left dangling: "a", "" and "b" give "a / b".
void add_said(QByteArray *said, const QByteArray &text)
{
    if (text.isEmpty())
        return;
    if (!said->isEmpty())
        said->append(" / ");
    said->append(text);
}
