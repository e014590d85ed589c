#include "brokerhand.h"
#include "confirmation.h"
#include "order_call.h"
#include "order_entry.h"
#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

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

int TDX_Entry(HWND terminal, OrderCall &call)
{
    const TerminalTexts &t = texts();
    const Order &o = call.order();
    const TdxSide s = tdx_side(o.side);
    const DWORD pid = call.pid();
    HWND panel = o.side == Side::Buy ? FindBuyDlg(terminal, pid) : FindSellDlg(terminal, pid);
    if (!panel) {
        diag("brokerhand::TDX_Entry no order panel\n");
        return BH_TDX_NOT_SENT;
    }
    // Box 1 code (when the terminal has no code box of its own), box 2 price, box 5 amount.
    const WndCollector edits = collect_children(panel, Collect_ClassTitle, 5, t.edit, QByteArray(), pid);
    if (edits.count < 5) {
        diag("brokerhand::TDX_Entry %d edit boxes, 5 needed\n", edits.count);
        return BH_TDX_NOT_SENT;
    }
    HWND box_code = edits.found[0], box_price = edits.found[1], box_amount = edits.found[4];

    SendMessageA(box_price, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Sleep(1);

    // the terminal's own code box takes typed characters; without it box 1 takes the code
    HWND code_box = find_child(panel, Match_Class, t.code_box, QByteArray(), pid);
    if (code_box ? !type_code(code_box, o.code) : !set_box_verified(box_code, o.code, kBoxTries)) {
        diag("brokerhand::TDX_Entry code box never showed the code\n");
        return BH_TDX_NOT_SENT;
    }
    if (!code_box)
        code_box = box_code;

    // The terminal fills in its own price once it knows the code.
    for (int i = 0; i < 200; ++i) {
        if (i % 5 == 0 && !read_box(box_price, 32).isEmpty())
            break;
        Sleep(1);
    }

    if (!set_box_verified(box_price, o.price, kBoxTries) || !set_box_verified(box_amount, o.amount, kBoxTries)) {
        diag("brokerhand::TDX_Entry price or amount box never showed the order\n");
        return BH_TDX_NOT_SENT;
    }
    HWND order = find_child(panel, Match_ClassTitle, t.button, s.order_button, pid);
    if (!order) {
        diag("brokerhand::TDX_Entry no order button\n");
        return BH_TDX_NOT_SENT;
    }
    return call.press(order, BM_CLICK, 0, {{code_box, o.code}, {box_price, o.price}, {box_amount, o.amount}});
}

int ClickConfirmButton(HWND dialog, const QByteArray &caption, DWORD pid)
{
    HWND button = find_child(dialog, Match_ClassTitle, texts().button, caption, pid);
    if (!button) {
        diag("brokerhand::ClickConfirmButton no button\n");
        return -1;
    }
    // clicked again only while the same confirmation stands: one order either way
    click_until_gone(dialog, button, 5, 0);
    return 0;
}

namespace {

// Confirms the order's confirmation and waits for the terminal's notice on it.
int confirm(OrderCall &call, HWND dialog, bool readable, const QByteArray &words)
{
    const TerminalTexts &t = texts();
    const TdxSide s = tdx_side(call.order().side);
    const QByteArray *tries[] = {&t.confirm, &s.confirm_button, &t.confirm, &s.confirm_button};
    bool clicked = false;
    for (const QByteArray *caption : tries) {
        Sleep(2);
        if (ClickConfirmButton(dialog, *caption, call.pid()) == 0) {
            clicked = true;
            break;
        }
    }
    if (!clicked) {
        diag("brokerhand::TDX_Confirm no button of the confirmation could be clicked\n");
        call.decide(BH_NOT_CONFIRMED, cancel_confirmation(dialog, call.pid(), t.cancelled).text);
        return BH_NOT_CONFIRMED;
    }
    call.confirmed(readable, words);
    for (int waited = 0; waited < order_waits::kTdxNotice && !call.decided(); ++waited) {
        Sleep(1);
        call.hear();
    }
    // a confirmation that stayed after its clicks is not left for the user's Enter
    if (IsWindow(dialog)) {
        diag("brokerhand::TDX_Confirm the confirmation stayed open\n");
        const Closed c = cancel_confirmation(dialog, call.pid(), t.stayed_open);
        if (call.decided())
            call.note(c.text);
        else
            call.decide(BH_NOT_CONFIRMED, c.text);
    }
    if (!call.decided())
        diag("brokerhand::TDX_Confirm no notice after the confirmation\n");
    return BH_NOT_CONFIRMED;
}

} // namespace

int TDX_Confirm(OrderCall &call)
{
    const TerminalTexts &t = texts();
    // the terminal answers with its confirmation, or with a notice alone (refused at once, or
    // taken without asking), or with a question
    for (int waited = 0; waited < order_waits::kTdxConfirmation && !call.decided(); ++waited) {
        HWND dialog = call.poll(1);
        if (!dialog)
            continue;
        const QStringList lines = confirmation_lines(dialog, call.pid());
        const Shown shown = read_confirmation(lines, call.order());
        if (shown != Shown::Another) {
            if (shown != Shown::ThisOrder && call.cancel_if_unattributable(dialog))
                continue;
            return confirm(call, dialog, shown == Shown::ThisOrder, to_gbk(lines.join(' ')));
        }
        // the terminal sends what its confirmation shows
        const Closed c = cancel_confirmation(dialog, call.pid(), t.not_the_order);
        if (call.earlier_confirmation(lines, c) || call.unattributable(c))
            continue;
        diag("brokerhand::TDX_Confirm the confirmation shows another order, cancelled\n");
        call.decide(c.gone ? BH_REFUSED : BH_NOT_CONFIRMED, c.text);
    }
    if (!call.decided())
        diag("brokerhand::TDX_Confirm no confirmation after the order button\n");
    return BH_NOT_CONFIRMED;
}
