#include "brokerhand.h"
#include "confirmation.h"
#include "order_answers.h"
#include "order_entry.h"
#include "texts.h"
#include "window_search.h"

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
    return press_order(order, BM_CLICK, 0, pid, Path::Tdx, {{code_box, code}, {box_price, price}, {box_amount, amount}},
                       before_press);
}

int ClickConfirmButton(HWND dialog, const QByteArray &caption, DWORD pid, Heard *heard)
{
    const TerminalTexts &t = texts();
    HWND button = find_child(dialog, Match_ClassTitle, t.button, caption, pid);
    if (!button) {
        diag("brokerhand::ClickConfirmButton no button\n");
        return -1;
    }
    // only a notice that came after the click answers it
    WindowsBefore before_click(pid);
    for (int pass = 0; pass < 20; ++pass) {
        // clicked again only while the same confirmation stands: one order either way
        if (pass < 5 && IsWindow(button))
            mouse_click(button);
        for (int i = 0; i < order_waits::kTdxNotice / 20; ++i) {
            Sleep(1);
            if (hear(&before_click, pid, Path::Tdx, heard))
                return heard->result;
        }
    }
    diag("brokerhand::ClickConfirmButton no deciding notice after the click\n");
    return BH_NOT_CONFIRMED;
}

int TDX_Confirm(DWORD pid, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount,
                WindowsBefore *before_press, bool *answered)
{
    const TerminalTexts &t = texts();
    const TdxSide s = tdx_side(side);
    Heard heard;
    // the terminal answers with its confirmation, or with a notice alone (refused at once, or
    // taken without asking); a reminder or a notice about something else answers nothing
    HWND dialog = nullptr;
    for (int i = 0; i < order_waits::kTdxConfirmation && !dialog && !heard.decided; ++i) {
        Sleep(1);
        dialog = before_press->find_new(s.confirm_caption);
        if (!dialog)
            hear(before_press, pid, Path::Tdx, &heard);
    }
    *answered = heard.decided;
    if (!dialog) {
        if (!heard.decided)
            diag("brokerhand::TDX_Confirm no confirmation after the order button\n");
        set_last_notice(heard.text());
        return heard.result;
    }
    *answered = true;
    if (!confirmation_shows_order(dialog, code, price, amount, pid)) {
        diag("brokerhand::TDX_Confirm the confirmation shows another order, cancelled\n");
        heard.deciding = cancel_confirmation(dialog, pid, t.not_the_order);
        set_last_notice(heard.text());
        return BH_REFUSED;
    }
    const QByteArray *tries[] = {&t.confirm, &s.confirm_button, &t.confirm, &s.confirm_button};
    int clicked = -1;
    // a clicked button ends the tries, whatever its notice says
    for (const QByteArray *caption : tries) {
        Sleep(2);
        clicked = ClickConfirmButton(dialog, *caption, pid, &heard);
        if (clicked != -1)
            break;
    }
    set_last_notice(heard.text());
    if (clicked == -1) {
        diag("brokerhand::TDX_Confirm no button of the confirmation could be clicked\n");
        return BH_NOT_CONFIRMED;
    }
    // confirmed and no deciding notice yet: the terminal still owes its word on the order
    *answered = heard.decided;
    return clicked;
}
