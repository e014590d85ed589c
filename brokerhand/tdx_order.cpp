#include "brokerhand.h"
#include "order_entry.h"
#include "texts.h"
#include "window_search.h"

namespace {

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
    const DWORD pid = call.pid();
    const auto not_sent = [](const QByteArray &why) {
        diag("brokerhand::TDX_Entry %s\n", why.constData());
        return BH_TDX_NOT_SENT;
    };
    HWND panel = o.side == Side::Buy ? FindBuyDlg(terminal, pid) : FindSellDlg(terminal, pid);
    if (!panel)
        return not_sent("no order panel");
    // Box 1 code (when the terminal has no code box of its own), box 2 price, box 5 amount.
    const auto edits = collect_children(panel, Collect_ClassTitle, 5, t.edit, pid);
    if (edits.count < 5)
        return not_sent(QByteArray::number(edits.count) + " edit boxes, 5 needed");
    HWND box_code = edits.found[0], box_price = edits.found[1], box_amount = edits.found[4];

    SendMessageA(box_price, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Sleep(1);

    // the terminal's own code box takes typed characters; without it box 1 takes the code
    HWND code_box = find_child(panel, Match_Class, t.code_box, QByteArray(), pid);
    if (code_box ? !type_code(code_box, o.code) : !set_box_verified(box_code, o.code, kBoxTries))
        return not_sent("code box never showed the code");

    // The terminal fills in its own price once it knows the code.
    for (int i = 0; i < 200; ++i) {
        if (i % 5 == 0 && !read_box(box_price, 32).isEmpty())
            break;
        Sleep(1);
    }

    if (!set_box_verified(box_price, o.price, kBoxTries) || !set_box_verified(box_amount, o.amount, kBoxTries))
        return not_sent("price or amount box never showed the order");
    HWND order = find_child(panel, Match_ClassTitle, t.button, o.side == Side::Buy ? t.buy_order : t.sell_order, pid);
    if (!order)
        return not_sent("no order button");
    return call.press(order, BM_CLICK, 0, {{code_box ? code_box : box_code, o.code}, {box_price, o.price}, {box_amount, o.amount}});
}
