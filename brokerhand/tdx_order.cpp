#include "brokerhand.h"
#include "order_answers.h"
#include "order_entry.h"
#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

#include <utility>

namespace {

struct TdxSide {
    const QByteArray &order_button;
    const QByteArray &confirm_caption;
    const QByteArray &confirm_button;
    WNDENUMPROC panel_matcher;
};

TdxSide tdx_side(Side side)
{
    const TerminalTexts &t = texts();
    if (side == Side::Buy)
        return {t.buy_order, t.buy_confirm, t.buy_confirm_btn, Match_BuyPanel};
    return {t.sell_order, t.sell_confirm, t.sell_confirm_btn, Match_SellPanel};
}

constexpr int kBoxTries = 5;

// Types the code into the terminal's own code box, clearing it first, until the box shows it.
bool type_code(HWND code_box, const QByteArray &code)
{
    SetForegroundWindow(code_box);
    for (int i = 0; i < kBoxTries; ++i) {
        for (int k = 0; k < 8; ++k)
            SendMessageA(code_box, WM_CHAR, VK_BACK, 0);
        for (char c : code)
            SendMessageA(code_box, WM_CHAR, WPARAM(LPARAM(static_cast<signed char>(c))), 0);
        Sleep(1);
        if (read_box(code_box, 32) == code)
            return true;
    }
    return false;
}

// The accepted wording alone takes the order and a refusal word alone refuses it; a text with
// both ("委托已提交...委托成功不能代表成交") or with neither says nothing sure of it.
int notice_result(const QByteArray &text)
{
    const TerminalTexts &t = texts();
    bool refused = false;
    for (const QByteArray &word : t.order_refused)
        refused = refused || gbk_contains(text, word);
    const bool accepted = gbk_contains(text, t.order_accepted);
    if (refused != accepted)
        return accepted ? BH_OK : BH_REFUSED;
    return BH_NOT_CONFIRMED;
}

// Keeps the notice's words for the caller, closes it and says what it told of the order.
int take_notice(HWND notice, DWORD pid)
{
    const QByteArray text = close_notice(notice, pid);
    set_last_notice(text);
    const int result = notice_result(text);
    if (result != BH_OK)
        diag("brokerhand::take_notice the notice does not confirm the order (%d)\n", result);
    return result;
}

bool label_gap(QChar c) { return c.isSpace() || c == QLatin1Char(':') || c == QChar(0xFF1A); }

// The number at i of line, after blanks and colons; empty when none is there.
QString number_at(const QString &line, int i)
{
    while (i < line.size() && label_gap(line[i]))
        ++i;
    int end = i;
    while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == '.'))
        ++end;
    return line.mid(i, end - i);
}

// The number the confirmation shows for label: after it in the same static ("证券代码：600000"),
// or at the start of the next static when one holds the label alone ("委托数量：" | "5000股"). A
// label with no number after it (a header "请核对证券代码、委托价格...") is passed over. Empty
// when no static shows it.
QString shown_number(const QList<QByteArray> &statics, const QByteArray &label)
{
    const QString name = from_gbk(label);
    for (int k = 0; k < statics.size(); ++k) {
        const QString line = from_gbk(statics[k]);
        for (int at = line.indexOf(name); at >= 0; at = line.indexOf(name, at + 1)) {
            const QString shown = number_at(line, at + name.size());
            if (!shown.isEmpty())
                return shown;
        }
        QString bare = line;
        while (!bare.isEmpty() && label_gap(bare.back()))
            bare.chop(1);
        if (bare.trimmed() == name && k + 1 < statics.size()) {
            const QString shown = number_at(from_gbk(statics[k + 1]), 0);
            if (!shown.isEmpty())
                return shown;
        }
    }
    return QString();
}

// Whether the confirmation shows the order typed. What it does not show is not held against it.
bool shows_order(HWND dialog, const QByteArray &code, const QByteArray &price, const QByteArray &amount, DWORD pid)
{
    const TerminalTexts &t = texts();
    const QList<QByteArray> statics = child_captions(dialog, t.static_cls, pid);
    const QString shown_code = shown_number(statics, t.stock_code);
    if (!shown_code.isEmpty() && shown_code != QString::fromLatin1(code))
        return false;
    // the terminal may write a price or an amount with other decimals
    for (const auto &field : {std::make_pair(&t.order_price, &price), std::make_pair(&t.order_amount, &amount)}) {
        const QString shown = shown_number(statics, *field.first);
        if (shown.isEmpty())
            continue;
        bool shown_ok = false, typed_ok = false;
        if (shown.toDouble(&shown_ok) != field.second->toDouble(&typed_ok) || !shown_ok || !typed_ok)
            return false;
    }
    return true;
}

} // namespace

bool TDX_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount,
               WindowsBefore *before_press)
{
    const TerminalTexts &t = texts();
    const TdxSide s = tdx_side(side);
    const DWORD pid = window_pid(terminal);
    HWND panel = side == Side::Buy ? FindBuyDlg(terminal, pid) : FindSellDlg(terminal, pid);
    if (!panel) {
        diag("brokerhand::TDX_Entry no order panel\n");
        return false;
    }
    // Box 1 code (when the terminal has no code box of its own), box 2 price, box 5 amount.
    const WndCollector edits = collect_children(panel, Collect_ClassTitle, 5, t.edit, QByteArray(), pid);
    if (edits.count < 5) {
        diag("brokerhand::TDX_Entry %d edit boxes, 5 needed\n", edits.count);
        return false;
    }
    HWND box_code = edits.found[0], box_price = edits.found[1], box_amount = edits.found[4];

    SendMessageA(box_price, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Sleep(1);

    // the terminal's own code box takes typed characters; without it box 1 takes the code
    HWND code_box = find_child(panel, Match_Class, t.code_box, QByteArray(), pid);
    if (code_box ? !type_code(code_box, code) : !set_box_verified(box_code, code, kBoxTries)) {
        diag("brokerhand::TDX_Entry code box never showed the code\n");
        return false;
    }
    if (!code_box)
        code_box = box_code;

    // The terminal fills in its own price once it knows the code.
    for (int i = 0; i < 200; ++i) {
        if (i % 5 == 0 && !read_box(box_price, 32).isEmpty())
            break;
        Sleep(1);
    }

    if (!set_box_verified(box_price, price, kBoxTries) || !set_box_verified(box_amount, amount, kBoxTries)) {
        diag("brokerhand::TDX_Entry price or amount box never showed the order\n");
        return false;
    }
    HWND order = find_child(panel, Match_ClassTitle, t.button, s.order_button, pid);
    if (!order) {
        diag("brokerhand::TDX_Entry no order button\n");
        return false;
    }
    // a reminder the terminal showed while the order was typed (a risk warning) answers nothing
    for (int k = 0; k < 10; ++k) {
        HWND reminder = find_top(t.dialog.constData(), t.notice.constData(), pid);
        if (!reminder)
            break;
        diag("brokerhand::TDX_Entry closing a notice shown during entry\n");
        close_notice(reminder, pid);
    }
    if (!press_unless_answered(order, BM_CLICK, 0, pid, {&s.confirm_caption, &t.notice},
                               {{code_box, code}, {box_price, price}, {box_amount, amount}}, 1, before_press))
        return false;

    // the terminal answers with its confirmation, or with a notice alone
    for (int i = 0; i < order_waits::kTdxConfirmation; ++i) {
        Sleep(1);
        if (before_press->find_new(s.confirm_caption) || before_press->find_new(t.notice))
            break;
    }
    return true;
}

int ClickConfirmButton(HWND dialog, const QByteArray &caption, DWORD pid, bool *answered)
{
    const TerminalTexts &t = texts();
    HWND button = find_child(dialog, Match_ClassTitle, t.button, caption, pid);
    if (!button) {
        diag("brokerhand::ClickConfirmButton no button\n");
        return -1;
    }
    // only a notice that came after the click answers it
    const WindowsBefore before_click(pid);
    for (int pass = 0; pass < 20; ++pass) {
        if (pass < 5)
            mouse_click(button);
        for (int i = 0; i < order_waits::kTdxNotice / 20; ++i) {
            Sleep(1);
            if (HWND notice = before_click.find_new(t.notice)) {
                *answered = true;
                return take_notice(notice, pid);
            }
        }
    }
    diag("brokerhand::ClickConfirmButton no notice after the click\n");
    return BH_NOT_CONFIRMED;
}

int TDX_Confirm(DWORD pid, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount,
                const WindowsBefore &before_press, bool *answered)
{
    const TerminalTexts &t = texts();
    const TdxSide s = tdx_side(side);
    *answered = false;
    HWND dialog = before_press.find_new(s.confirm_caption);
    if (!dialog) {
        // refused at once, taken without asking, or not answered yet: only a notice tells
        if (HWND notice = before_press.find_new(t.notice)) {
            *answered = true;
            return take_notice(notice, pid);
        }
        diag("brokerhand::TDX_Confirm no confirmation after the order button\n");
        return BH_NOT_CONFIRMED;
    }
    *answered = true;
    if (!shows_order(dialog, code, price, amount, pid)) {
        diag("brokerhand::TDX_Confirm the confirmation shows another order, cancelled\n");
        cancel_dialog(dialog, pid);
        return BH_REFUSED;
    }
    const QByteArray *tries[] = {&t.confirm, &s.confirm_button, &t.confirm, &s.confirm_button};
    int clicked = -1;
    bool notice_came = false;
    // a clicked button ends the tries, whatever its notice says
    for (const QByteArray *caption : tries) {
        Sleep(2);
        clicked = ClickConfirmButton(dialog, *caption, pid, &notice_came);
        if (clicked != -1)
            break;
    }
    if (clicked == -1) {
        diag("brokerhand::TDX_Confirm no button of the confirmation could be clicked\n");
        return BH_NOT_CONFIRMED;
    }
    // confirmed and no notice yet: the terminal still owes its word on the order
    *answered = notice_came;
    return clicked;
}
