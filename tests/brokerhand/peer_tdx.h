// A TDX terminal: a main window whose caption begins with its title, untitled "#32770" order
// panels (an "AfxWnd42" code box that takes typed characters, five untitled Edit boxes of which
// the second holds the price and the fifth the amount, the button "买入下单" or "卖出下单"), a
// positions panel whose "成本价" button shows while the terminal is ready, the confirmations
// "买入交易确认" / "卖出交易确认", its notices "提示" and its 是/否 questions, also "提示", which the
// close message does not close.
#pragma once
#include "peer_terminal.h"

class PeerTdx : public PeerTerminal {
public:
    // The code box is there or not from the start (habits.code_box).
    explicit PeerTdx(quint32 seed, const PeerHabits &habits = PeerHabits::tame());
    QByteArray title() const override;
    // What it calls its pop-ups and says in them.
    static PeerWords words();
    void set_found(bool found) override;

private:
    void build_panel(bool buy);
    HWND m_cost = nullptr;
};
