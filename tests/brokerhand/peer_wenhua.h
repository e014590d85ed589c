// A Wenhua trading client: a main window whose caption begins with "文华交易客户端", an untitled
// "#32770" trading panel holding the "1/2" button, a side button showing the side it is on
// ("买入股票" or "卖出股票"; a click switches), three untitled Edit boxes (code, price, amount) and
// the order button ("买入下单" or "卖出下单" with the side) that orders on Enter or a click; its
// confirmation "操作确认" ("确定", "取消"), which also asks questions about the order ("…是否继续
// 下单？"), its "警告"s, and message boxes about other things. With 操作确认 it never says that it
// took an order; set to send without it, it says nothing or "报单成功…" in a "提示". Its refusals
// come while it still answers the press, within about five seconds, or 8 to 12 s later. Left idle it locks itself behind a prompt only its trader can answer, and its
// trader may close the trading panel for a while.
#pragma once
#include "peer_terminal.h"

class PeerWenhua : public PeerTerminal {
public:
    explicit PeerWenhua(quint32 seed, const PeerHabits &habits = PeerHabits::tame(), bool buying = true);
    QByteArray title() const override;
    // What it calls its pop-ups and their buttons.
    static PeerWords words();
    // A client that is logging in again shows another caption.
    void set_found(bool found) override;
    // The idle lock: a "#32770" that the close message leaves and that has no 否 or 取消, only a
    // password box and "解锁", which does nothing for a caller; presses go nowhere meanwhile.
    void lock();
    // The trader unlocks it.
    void unlock();
    // The trader closes the trading panel (it is gone) or opens it again (as it was).
    void set_panel_open(bool open);

protected:
    QString main_caption() const override;
    // it never hangs; it tells an order taken only when it sends without 操作确认
    PeerHabits fit(PeerHabits habits) const override;
    bool hand_type(bool buy, const Boxes &order) override;

private:
    void build_panel();
    void show_side();
    bool m_buying;
    HWND m_panel = nullptr;
    HWND m_side = nullptr;
    HWND m_order = nullptr;
    HWND m_boxes[3] = {};  // code, price, amount
    int m_lock = 0;  // the lock prompt's pop-up number, while it stands
};
