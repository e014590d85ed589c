#include "brokerhand.h"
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

} // namespace

bool TDX_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount)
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

    HWND code_box = find_child(panel, Match_Class, t.code_box, QByteArray(), pid);
    if (code_box) {
        SetForegroundWindow(code_box);
        for (int i = 0; i < 8; ++i)
            SendMessageA(code_box, WM_CHAR, VK_BACK, 0);
        for (char c : code)
            SendMessageA(code_box, WM_CHAR, WPARAM(LPARAM(static_cast<signed char>(c))), 0);
    } else if (!set_box_verified(box_code, code, kBoxTries)) {
        diag("brokerhand::TDX_Entry code box refused the code\n");
        return false;
    }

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
    if (read_box(box_price, 32) != price || read_box(box_amount, 32) != amount) {
        diag("brokerhand::TDX_Entry price or amount changed before the order\n");
        return false;
    }

    SetForegroundWindow(order);
    Sleep(2);
    PostMessageA(order, BM_CLICK, 0, 0);
    Sleep(2);
    PostMessageA(order, BM_CLICK, 0, 0);

    for (int i = 0; i < 2000; ++i) {
        Sleep(1);
        if (find_top(t.dialog.constData(), s.confirm_caption.constData(), pid))
            break;
    }
    return true;
}

int ClickConfirmButton(HWND dialog, const QByteArray &caption, DWORD pid)
{
    const TerminalTexts &t = texts();
    HWND button = find_child(dialog, Match_ClassTitle, t.button, caption, pid);
    if (!button) {
        diag("brokerhand::ClickConfirmButton no button\n");
        return -1;
    }
    for (int pass = 0; pass < 20; ++pass) {
        if (pass < 5)
            mouse_click(button);
        for (int i = 0; i < 200; ++i) {
            Sleep(1);
            if (HWND notice = find_top(t.dialog.constData(), t.notice.constData(), pid)) {
                for (int k = 0; k < 3; ++k) {
                    if (k)
                        Sleep(1);
                    SendMessageA(notice, WM_CLOSE, 0, 0);
                }
                return 0;
            }
        }
    }
    diag("brokerhand::ClickConfirmButton no notice after the click\n");
    return -2;
}

int TDX_Confirm(DWORD pid, Side side)
{
    const TerminalTexts &t = texts();
    const TdxSide s = tdx_side(side);
    HWND dialog = find_top(t.dialog.constData(), s.confirm_caption.constData(), pid);
    if (!dialog)
        return -1;
    const QByteArray *tries[] = {&t.confirm, &s.confirm_button, &t.confirm, &s.confirm_button};
    int clicked = -1;
    // a clicked button ends the tries, answered by the notice or not
    for (const QByteArray *caption : tries) {
        Sleep(2);
        clicked = ClickConfirmButton(dialog, *caption, pid);
        if (clicked != -1)
            break;
    }
    if (clicked != 0)
        diag("brokerhand::TDX_Confirm order not confirmed (%d)\n", clicked);
    return clicked == 0 ? 0 : BH_NOT_CONFIRMED;
}
