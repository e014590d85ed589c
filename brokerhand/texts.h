// The terminal's window classes and captions, as the GBK bytes its windows carry.
#pragma once
#include <QByteArray>

struct TerminalTexts {
    QByteArray wenhua_title, tdx_sim_title;
    QByteArray dialog, button, edit, static_cls, code_box, list_view, list1, notepad;
    QByteArray buy_order, sell_order, rmb, cost, one_half, buy_side, sell_side;
    QByteArray notice, buy_confirm, sell_confirm, output, op_confirm, warning, export_btn, export_ok, stock_code, available;
};

const TerminalTexts &texts();
