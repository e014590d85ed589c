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
    QByteArray price_label, amount_label;           // with stock_code, what a confirmation calls the order's fields
    QByteArray cancelled;                           // said of a confirmation the driver cancelled
    QByteArray not_the_order;                       // said of a confirmation showing another order
    QByteArray order_accepted;                      // a notice that took the order says this
    QList<QByteArray> order_refused;                // words of a refusal
    QList<QByteArray> order_words;                  // a refusal of an order names one of these
};

const TerminalTexts &texts();

// Whether text holds word as whole GBK characters (a byte search could match across two).
bool gbk_contains(const QByteArray &text, const QByteArray &word);
