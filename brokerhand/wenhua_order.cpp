/*
 * Enters one order in the Wenhua panel and waits for its outcome. The panel is first brought to
 * the order's side, then code, price and amount are written in that order and read back, and only
 * then is the order button pressed through the OrderCall, which also does the waiting. Each
 * failure before the press returns its own code and leaves the order button untouched.
 */
#include "brokerhand.h"
#include "order_entry.h"
#include "texts.h"
#include "window_search.h"

int Wenhua_Entry(HWND terminal, OrderCall &call)
{
    const TerminalTexts &t = texts();
    const Order &o = call.order();
    const QByteArray &wanted = o.side == Side::Buy ? t.buy_side : t.sell_side;
    const QByteArray &other = o.side == Side::Buy ? t.sell_side : t.buy_side;
    const DWORD pid = call.pid();
    const auto fail = [](int code, const QByteArray &why) {
        diag("brokerhand::Wenhua_Entry %s\n", why.constData());
        return code;
    };

    HWND panel = FindWenhuaDlg(terminal, pid);
    if (!panel)
        return fail(BH_WH_NO_PANEL, "no trading panel");
    // The panel counts as on the wanted side once that side's button is found; until then the
    // other side's button is clicked to switch. Ten rounds with up to 50 ms of sleep each are
    // allowed, and the eleventh look that still misses gives up.
    for (int i = 0; !find_child(panel, Match_ClassTitle, t.button, wanted, pid); ++i) {
        if (i == 10)
            return fail(BH_WH_NO_SIDE, "side button missing");
        if (HWND switch_button = find_child(panel, Match_ClassTitle, t.button, other, pid)) {
            mouse_click(switch_button);
            Sleep(50);
        }
    }

    // Box 1 code, box 2 price, box 3 amount: all three are needed before anything is typed.
    const auto edits = collect_children(panel, Collect_ClassTitle, 3, t.edit, pid);
    if (edits.count < 3)
        return fail(BH_WH_NO_EDIT, QByteArray::number(edits.count) + " edit boxes, 3 needed");
    HWND box_code = edits.found[0], box_price = edits.found[1], box_amount = edits.found[2];

    SendMessageA(box_code, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(o.code.constData()));
    Sleep(300);
    // The code is written again only if the box does not show it after the 300 ms pause.
    if (read_box(box_code, 32) != o.code && !set_box_verified(box_code, o.code, kBoxTries))
        return BH_WH_BOX_REFUSED;
    SendMessageA(box_price, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Sleep(5);
    if (!set_box_verified(box_price, o.price, kBoxTries) || !set_box_verified(box_amount, o.amount, kBoxTries))
        return fail(BH_WH_BOX_REFUSED, "price or amount box never showed the order");

    HWND order = find_child(panel, Match_ClassTitle, t.button, o.side == Side::Buy ? t.buy_order : t.sell_order, pid);
    if (!order)
        return fail(BH_WH_NO_ORDER_BUTTON, "no order button");
    // The boxes go along with the text each must hold. The button gets an Enter key here, not the
    // BM_CLICK of the TDX entry.
    const int pressed =
        call.press(order, WM_KEYDOWN, VK_RETURN, {{box_code, o.code}, {box_price, o.price}, {box_amount, o.amount}});
    // BH_TYPED_NOT_PRESSED reaches the caller unchanged; any other nonzero result becomes
    // BH_WH_BOX_REFUSED, and neither is waited on.
    if (pressed != 0)
        return pressed == BH_TYPED_NOT_PRESSED ? BH_TYPED_NOT_PRESSED : BH_WH_BOX_REFUSED;

    return call.await();
}
