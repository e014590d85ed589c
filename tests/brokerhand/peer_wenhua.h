// A Wenhua trading client: a main window whose caption begins with "文华交易客户端", an untitled
// "#32770" trading panel holding the "1/2" button, a side button showing the side it is on
// ("买入股票" or "卖出股票"; a click switches), three untitled Edit boxes (code, price, amount) and
// the order button ("买入下单" or "卖出下单" with the side) that orders on Enter or a click; its
// confirmation "操作确认" ("确定", "取消"), which also asks questions ("…是否继续下单？"), and its
// "警告"s. It never says that it took an order; its refusals come while it still answers the
// press, within about five seconds, or 8 to 12 s later.
#pragma once
#include "peer_terminal.h"

class PeerWenhua : public PeerTerminal {
public:
    explicit PeerWenhua(quint32 seed, const PeerHabits &habits = PeerHabits::tame(), bool buying = true);
    QByteArray title() const override;
    // What it calls its pop-ups and says in them.
    static PeerWords words();
    // A client that is logging in again shows another caption.
    void set_found(bool found) override;

private:
    void show_side();
    bool m_buying;
    HWND m_side = nullptr;
    HWND m_order = nullptr;
};
