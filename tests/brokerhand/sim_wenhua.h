// A simulated Wenhua trading client ("文华交易客户端") on the winapi desktop: its trading panel
// with the "1/2" button, the side and order buttons, the edit boxes and the list views, and the
// "警告" and "操作确认" pop-ups. It records what it receives and can be told to misbehave.
#pragma once
#include "sim_widgets.h"

#include <QMap>
#include <memory>

struct WenhuaConfig {
    QString caption = QStringLiteral("文华交易客户端 - 股票账户");
    bool panel = true;
    bool side_button = true;
    bool start_selling = false;         // the panel shows "卖出股票" at first
    int untitled_edits = 3;             // code, price, amount
    bool funds_box = true;              // the fifth Edit holds the funds
    QString funds = "85000.50";
    bool order_button = true;
    QString own_price = "10.50";
    int price_delay_ms = 100;
    bool late_price = false;            // its own price arrives only after one was typed
    bool sticky_price = false;          // it overwrites every typed price with its own
    int warnings = 0;                   // the next n orders are answered with "警告"
    bool no_confirm = false;            // orders go out without a confirmation pop-up
    bool confirm_ok_button = true;
    bool confirmation_stays_open = false;  // clicking "确定" neither closes it nor sends the order
    QString warning_text = QStringLiteral("可用资金不足");  // %1: the press's number
    // Per press (the settings at a press hold for everything that answers it):
    int answer_delay_ms = 0;            // from the press to its pop-up; presses meanwhile go nowhere
    bool keep_boxes = false;            // the boxes keep the order once it was sent
    bool queue_presses = false;        // a press while one is answered is answered after it, not dropped
    int warning_after_confirm_ms = -1;  // from 0: a confirmed order is refused with a "警告" this much later
    QString reminder_warning;           // a "警告" only reminding, opened as the press is answered; the order goes on
    QString question;                   // an "操作确认" asking this comes before the order's own ("确定" goes on)
    QString aside_warning;              // a "警告" about something else opens this long after a confirmation ...
    int aside_after_confirm_ms = -1;    // ... and the order is sent all the same
    bool confirm_shows_order = true;    // "操作确认" shows code, price and amount ...
    QString confirm_shows_price, confirm_shows_amount;  // ... these instead of the order's, and sends them
};

class SimWenhua {
public:
    struct Order {
        QString side, code, price, amount;
        int press = 0;
    };
    using Press = SimPress<WenhuaConfig, Order>;

    explicit SimWenhua(const WenhuaConfig &config = WenhuaConfig());
    ~SimWenhua();

    HWND main() const { return m_main; }
    DWORD pid() const { return m_pid; }
    static QByteArray title();
    HWND window(const QString &name) const;
    SimListView *list(const QString &name) const;   // "positions", "orders", "fills"

    QList<Order> orders() const;
    QList<Press> presses() const;
    void set_call(int call);
    void set_config(const WenhuaConfig &config);
    // Closes the trading panel, or opens it again as it was built (the client stays).
    void set_panel(bool open);
    QStringList messages(bool reads = false) const { return sim_messages(m_pid, reads); }

private:
    struct State;
    void build_panel();
    void set_side(bool selling);
    void code_set();
    void order_pressed();
    void answer_press(int index);
    void open_warning(int index);
    void confirm_clicked();
    void clear_boxes();

    WenhuaConfig m_cfg;
    DWORD m_pid = 0;
    HWND m_main = nullptr;
    QMap<QString, std::shared_ptr<SimListView>> m_lists;
    std::shared_ptr<State> m_state;
};
