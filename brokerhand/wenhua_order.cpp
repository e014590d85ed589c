#include "brokerhand.h"
#include "order_answers.h"
#include "order_entry.h"
#include "texts.h"
#include "window_search.h"

namespace {
constexpr int kBoxTries = 5;

// A "警告" of the client opened since the press: its refusal of the order.
HWND new_warning(const WindowsBefore &before) { return before.find_new(texts().warning); }
}

int Wenhua_Entry(HWND terminal, Side side, const QByteArray &code, const QByteArray &price, const QByteArray &amount,
                 WindowsBefore *before_press, bool *answered)
{
    *answered = true;
    const TerminalTexts &t = texts();
    const QByteArray &wanted = side == Side::Buy ? t.buy_side : t.sell_side;
    const QByteArray &other = side == Side::Buy ? t.sell_side : t.buy_side;
    const QByteArray &order_caption = side == Side::Buy ? t.buy_order : t.sell_order;
    const DWORD pid = window_pid(terminal);

    HWND panel = FindWenhuaDlg(terminal, pid);
    if (!panel) {
        diag("brokerhand::Wenhua_Entry no trading panel\n");
        return -1;
    }
    for (int i = 0; i < 10; ++i) {
        if (find_child(panel, Match_ClassTitle, t.button, wanted, pid))
            break;
        if (HWND switch_button = find_child(panel, Match_ClassTitle, t.button, other, pid)) {
            mouse_click(switch_button);
            Sleep(50);
        }
    }
    if (!find_child(panel, Match_ClassTitle, t.button, wanted, pid)) {
        diag("brokerhand::Wenhua_Entry side button missing\n");
        return -2;
    }

    // Box 1 code, box 2 price, box 3 amount: all three are needed before anything is typed.
    const WndCollector edits = collect_children(panel, Collect_ClassTitle, 3, t.edit, QByteArray(), pid);
    if (edits.count < 3) {
        diag("brokerhand::Wenhua_Entry %d edit boxes, 3 needed\n", edits.count);
        return -3;
    }
    HWND box_code = edits.found[0], box_price = edits.found[1], box_amount = edits.found[2];

    SendMessageA(box_code, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(code.constData()));
    Sleep(300);
    if (read_box(box_code, 32) != code && !set_box_verified(box_code, code, kBoxTries))
        return -6;
    SendMessageA(box_price, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Sleep(5);
    if (!set_box_verified(box_price, price, kBoxTries) || !set_box_verified(box_amount, amount, kBoxTries)) {
        diag("brokerhand::Wenhua_Entry price or amount box never showed the order\n");
        return -6;
    }

    HWND order = find_child(panel, Match_ClassTitle, t.button, order_caption, pid);
    if (!order) {
        diag("brokerhand::Wenhua_Entry no order button\n");
        return -4;
    }
    if (!press_unless_answered(order, WM_KEYDOWN, VK_RETURN, pid, {&t.warning, &t.op_confirm},
                               {{box_code, code}, {box_price, price}, {box_amount, amount}}, 2, before_press))
        return -6;
    const WindowsBefore &before = *before_press;

    for (int waited = 0; waited < order_waits::kWenhuaAnswer; waited += 20) {
        Sleep(20);
        if (HWND warning = new_warning(before)) {
            close_warning(warning, pid);
            return -5;
        }
        HWND confirm = before.find_new(t.op_confirm);
        if (!confirm)
            continue;
        HWND ok = find_child(confirm, Match_ClassTitle, t.button, t.wh_ok, pid);
        if (!ok) {
            diag("brokerhand::Wenhua_Entry confirmation without its button\n");
            return BH_NOT_CONFIRMED;
        }
        for (int k = 0; k < 6; ++k)
            mouse_click(ok);
        // the order stands confirmed once the confirmation went and no warning followed it
        for (int gone = 0; gone < order_waits::kWenhuaGone && IsWindow(confirm); gone += 20)
            Sleep(20);
        if (IsWindow(confirm)) {
            diag("brokerhand::Wenhua_Entry the confirmation stayed open\n");
            *answered = false;
            return BH_NOT_CONFIRMED;
        }
        for (int after = 0;; after += 20) {
            if (HWND warning = new_warning(before)) {
                close_warning(warning, pid);
                diag("brokerhand::Wenhua_Entry a warning refused the confirmed order\n");
                return BH_REFUSED;
            }
            if (after >= order_waits::kWenhuaWarning)
                break;
            Sleep(20);
        }
        return 0;
    }
    diag("brokerhand::Wenhua_Entry no answer to the order\n");
    *answered = false;
    return BH_NOT_CONFIRMED;
}
