#include "brokerhand.h"
#include "confirmation.h"
#include "order_answers.h"
#include "order_entry.h"
#include "texts.h"
#include "window_search.h"

namespace {
constexpr int kBoxTries = 5;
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
    if (!press_order(order, WM_KEYDOWN, VK_RETURN, pid, Path::Wenhua, {{box_code, code}, {box_price, price}, {box_amount, amount}},
                     before_press))
        return -6;
    WindowsBefore &before = *before_press;
    Heard heard;
    // what the client said, whatever the outcome
    const auto outcome = [&heard](int result) {
        set_last_notice(heard.text());
        return result;
    };

    for (int waited = 0; waited < order_waits::kWenhuaAnswer; waited += 20) {
        Sleep(20);
        if (hear(&before, pid, Path::Wenhua, &heard))
            return outcome(heard.result);
        HWND confirm = before.find_new(t.op_confirm);
        if (!confirm)
            continue;
        // the client sends what its confirmation shows
        if (!confirmation_shows_order(confirm, code, price, amount, pid)) {
            diag("brokerhand::Wenhua_Entry the confirmation shows another order, cancelled\n");
            heard.deciding = cancel_confirmation(confirm, pid, t.not_the_order);
            return outcome(BH_REFUSED);
        }
        HWND ok = find_child(confirm, Match_ClassTitle, t.button, t.wh_ok, pid);
        if (!ok) {
            diag("brokerhand::Wenhua_Entry confirmation without its button\n");
            return outcome(BH_NOT_CONFIRMED);
        }
        // clicked again only while the same confirmation stands: one order either way
        for (int k = 0; k < 6 && IsWindow(ok); ++k)
            mouse_click(ok);
        for (int gone = 0; gone < order_waits::kWenhuaGone && IsWindow(confirm); gone += 20)
            Sleep(20);
        if (IsWindow(confirm)) {
            diag("brokerhand::Wenhua_Entry the confirmation stayed open\n");
            *answered = false;
            return outcome(BH_NOT_CONFIRMED);
        }
        // placed only once no refusal can still come: the client refuses within the time it
        // takes to answer a press
        for (int after = 0;; after += 20) {
            if (hear(&before, pid, Path::Wenhua, &heard)) {
                diag("brokerhand::Wenhua_Entry a warning refused the confirmed order\n");
                return outcome(heard.result);
            }
            if (after >= order_waits::kWenhuaAnswer)
                break;
            Sleep(20);
        }
        return outcome(BH_OK);
    }
    diag("brokerhand::Wenhua_Entry no answer to the order\n");
    *answered = false;
    return outcome(BH_NOT_CONFIRMED);
}
