// A TDX terminal: a main window whose caption begins with its title, untitled "#32770" order
// panels (an "AfxWnd42" code box that takes typed characters, five untitled Edit boxes of which
// the second holds the price and the fifth the amount, the button "买入下单" or "卖出下单"), a
// positions panel whose "成本价" button shows while the terminal is ready, the confirmations
// "买入交易确认" / "卖出交易确认" it shows before it sends anything (unless it is set to send
// without asking), its notices "提示" and its questions in system message boxes (是/否, deaf to
// the close message).
#pragma once
#include "peer_terminal.h"

class PeerTdx : public PeerTerminal {
public:
    // The code box is there or not from the start (habits.code_box).
    explicit PeerTdx(quint32 seed, const PeerHabits &habits = PeerHabits::tame());
    QByteArray title() const override;
    // What it calls its pop-ups and their buttons.
    static PeerWords words();
    void set_found(bool found) override;

protected:
    QString main_caption() const override;
    bool hand_type(bool buy, const Boxes &order) override;

private:
    void build_panel(bool buy);
    HWND m_cost = nullptr;
    std::function<void(const Boxes &)> m_type[2];  // sell, buy: fill the panel's boxes and press
};
