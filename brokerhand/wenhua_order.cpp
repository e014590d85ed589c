#include "brokerhand.h"
#include "confirmation.h"
#include "order_call.h"
#include "order_entry.h"
#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

namespace {

constexpr int kBoxTries = 5;

// Answers a question in "操作确认" with its "确定", as the client expects; false when it has
// none or stays (then cancelled, its words in the call).
bool answer_question(OrderCall &call, HWND dialog, int *questions)
{
    const TerminalTexts &t = texts();
    const QByteArray text = popup_text(dialog, call.pid());
    HWND ok = find_child(dialog, Match_ClassTitle, t.button, t.wh_ok, call.pid());
    if (++*questions <= order_waits::kWenhuaQuestions && ok && click_until_gone(dialog, ok, 6, order_waits::kWenhuaGone)) {
        call.note(text);
        return true;
    }
    call.decide(BH_NOT_CONFIRMED, cancel_confirmation(dialog, call.pid(), t.cancelled).text);
    return false;
}

// After the order's confirmation went: the client refuses an order with a "警告" within the
// time it takes to answer a press, so the order counts as placed only once that time passed
// with none. A second confirmation is never left standing, and never confirmed.
int watch(OrderCall &call, int *questions)
{
    const TerminalTexts &t = texts();
    for (int after = 0; after < order_waits::kWenhuaAnswer; after += 20) {
        HWND again = call.poll(20);
        if (call.decided())
            return BH_NOT_CONFIRMED;
        if (!again)
            continue;
        const QStringList lines = confirmation_lines(again, call.pid());
        const Shown shown = read_confirmation(lines, call.order());
        if (shown == Shown::NoOrder) {
            if (!answer_question(call, again, questions))
                return BH_NOT_CONFIRMED;
            continue;
        }
        const Closed c = cancel_confirmation(again, call.pid(), t.cancelled);
        if (shown == Shown::Another && call.earlier_confirmation(lines, c))
            continue;
        diag("brokerhand::Wenhua_Entry a second confirmation after the order, cancelled\n");
        call.decide(BH_NOT_CONFIRMED, c.text);
        return BH_NOT_CONFIRMED;
    }
    return BH_OK;
}

} // namespace

int Wenhua_Entry(HWND terminal, OrderCall &call)
{
    const TerminalTexts &t = texts();
    const Order &o = call.order();
    const QByteArray &wanted = o.side == Side::Buy ? t.buy_side : t.sell_side;
    const QByteArray &other = o.side == Side::Buy ? t.sell_side : t.buy_side;
    const QByteArray &order_caption = o.side == Side::Buy ? t.buy_order : t.sell_order;
    const DWORD pid = call.pid();

    HWND panel = FindWenhuaDlg(terminal, pid);
    if (!panel) {
        diag("brokerhand::Wenhua_Entry no trading panel\n");
        return BH_WH_NO_PANEL;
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
        return BH_WH_NO_SIDE;
    }

    // Box 1 code, box 2 price, box 3 amount: all three are needed before anything is typed.
    const WndCollector edits = collect_children(panel, Collect_ClassTitle, 3, t.edit, QByteArray(), pid);
    if (edits.count < 3) {
        diag("brokerhand::Wenhua_Entry %d edit boxes, 3 needed\n", edits.count);
        return BH_WH_NO_EDIT;
    }
    HWND box_code = edits.found[0], box_price = edits.found[1], box_amount = edits.found[2];

    SendMessageA(box_code, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(o.code.constData()));
    Sleep(300);
    if (read_box(box_code, 32) != o.code && !set_box_verified(box_code, o.code, kBoxTries))
        return BH_WH_BOX_REFUSED;
    SendMessageA(box_price, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Sleep(5);
    if (!set_box_verified(box_price, o.price, kBoxTries) || !set_box_verified(box_amount, o.amount, kBoxTries)) {
        diag("brokerhand::Wenhua_Entry price or amount box never showed the order\n");
        return BH_WH_BOX_REFUSED;
    }

    HWND order = find_child(panel, Match_ClassTitle, t.button, order_caption, pid);
    if (!order) {
        diag("brokerhand::Wenhua_Entry no order button\n");
        return BH_WH_NO_ORDER_BUTTON;
    }
    const int pressed =
        call.press(order, WM_KEYDOWN, VK_RETURN, {{box_code, o.code}, {box_price, o.price}, {box_amount, o.amount}});
    if (pressed != 0)
        return pressed == BH_TERMINAL_BUSY ? BH_TERMINAL_BUSY : BH_WH_BOX_REFUSED;

    int questions = 0;
    // the answer window, begun again once a question of the client is answered
    for (int waited = 0; waited < order_waits::kWenhuaAnswer; waited += 20) {
        HWND dialog = call.poll(20);
        if (call.decided())
            return BH_NOT_CONFIRMED;
        if (!dialog)
            continue;
        const QStringList lines = confirmation_lines(dialog, pid);
        const Shown shown = read_confirmation(lines, o);
        // a question is answered all the same: the order's own confirmation is still read
        if (shown == Shown::Unreadable && call.cancel_if_unattributable(dialog))
            continue;
        if (shown == Shown::NoOrder) {
            if (!answer_question(call, dialog, &questions))
                return BH_NOT_CONFIRMED;
            waited = 0;
            continue;
        }
        if (shown == Shown::Another) {
            // the client sends what its confirmation shows
            const Closed c = cancel_confirmation(dialog, pid, t.not_the_order);
            if (call.earlier_confirmation(lines, c) || call.unattributable(c))
                continue;
            diag("brokerhand::Wenhua_Entry the confirmation shows another order, cancelled\n");
            call.decide(c.gone ? BH_REFUSED : BH_NOT_CONFIRMED, c.text);
            return BH_NOT_CONFIRMED;
        }
        HWND ok = find_child(dialog, Match_ClassTitle, t.button, t.wh_ok, pid);
        if (!ok || !click_until_gone(dialog, ok, 6, order_waits::kWenhuaGone)) {
            diag("brokerhand::Wenhua_Entry the confirmation could not be confirmed, cancelled\n");
            call.decide(BH_NOT_CONFIRMED, cancel_confirmation(dialog, pid, ok ? t.stayed_open : t.cancelled).text);
            return BH_NOT_CONFIRMED;
        }
        call.confirmed(shown == Shown::ThisOrder, to_gbk(lines.join(' ')));
        return watch(call, &questions);
    }
    diag("brokerhand::Wenhua_Entry no answer to the order\n");
    return BH_NOT_CONFIRMED;
}
