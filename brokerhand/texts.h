// The terminal's window classes and captions, as the GBK bytes its windows carry.
#pragma once
#include <QByteArray>
#include <QList>

struct TerminalTexts {
    QByteArray wenhua_title, tdx_sim_title;
    QByteArray dialog, button, edit, static_cls, code_box, list_view, list1, notepad;
    QByteArray buy_order, sell_order, rmb, cost, one_half, buy_side, sell_side;
    QByteArray notice, buy_confirm, sell_confirm, output, confirm, buy_confirm_btn, sell_confirm_btn;
    QByteArray warning, op_confirm, wh_ok, export_btn, export_ok, stock_code, available;
    QByteArray cancel;                              // a confirmation's button that sends nothing
    QByteArray cancelled;                           // said of a confirmation the driver cancelled
    QByteArray not_the_order;                       // said of a confirmation showing another order
    QByteArray no;                                  // a question's button that sends nothing
    QByteArray buy_word, sell_word;                 // the side, where lines name an order
    QByteArray maybe_earlier, maybe_earlier_end;    // around the orders an answer may also be for
    QByteArray maybe_later;                         // the same, said of an earlier order
    QByteArray maybe_other;                         // the same, among earlier orders
    QByteArray list_sep;                            // between orders named in one line
    QByteArray stayed_open;                         // said of a confirmation that would not go
    QByteArray unread_fields;                       // said of a confirmation whose order fields were not all read
};

const TerminalTexts &texts();

