// A simulated TDX terminal (or its simulated-trading variant) on the winapi desktop: main
// window, buy, sell and positions panels, confirmation dialogs and notices, the positions export
// with its editor window, and list views. It records what it receives, accepts orders that are
// confirmed, and can be told to misbehave.
#pragma once
#include "sim_widgets.h"

#include <QMap>
#include <memory>

// How the confirmation shows the order.
enum ConfirmLayout {
    CONFIRM_ONE_STATIC = 0,     // "证券代码：600000"
    CONFIRM_LABEL_APART = 1,    // "证券代码：" | "600000"
    CONFIRM_HEADER = 2,         // a header naming the labels, then one static each
    CONFIRM_HEADER_APART = 3,   // the header, then label and value apart
    CONFIRM_READONLY_EDITS = 4, // "证券代码：" | a read-only Edit holding "600000"
    CONFIRM_ONE_LINE = 5,       // "确认买入 600000 500股？"
    CONFIRM_MORE_FIELDS = 6,    // "可用数量：2000" and "最新价格：10.50" first, the amount as "1,000股"
    CONFIRM_LIST_VIEW = 7,      // a list view: code, price and amount columns, the order its row
    CONFIRM_LABELLED_SENTENCE = 8,  // "证券代码：600000，委托价格：10.52，委托数量：1,500股，确认买入吗？"
};

struct TdxConfig {
    bool simulated = false;            // the "通达信模拟交易终端" variant
    QString caption;                   // main caption; default from the variant
    QByteArray main_class = "TdxW_MainFrame_Class";  // some builds make their main window a dialog
    bool buy_panel = true, sell_panel = true, positions_panel = true;
    bool positions_visible = true;     // the positions page is the one shown
    bool code_box = true;              // the terminal's own "AfxWnd42" code box
    int edit_boxes = 5;
    QString own_price = "10.50";
    int price_delay_ms = 30;
    bool late_price = false;           // its own price arrives only after one was typed
    bool sticky_price = false;         // it overwrites every typed price with its own
    QString code_shown;                // the code box shows this once a whole code is in it
    bool no_confirm = false;           // the order button opens no confirmation
    bool order_without_confirmation = false;  // the order button takes the order at once
    bool refuse = false;               // a "提示" notice instead of the confirmation
    QString confirm_button = "确认";   // empty: the confirmation has no such button
    int confirm_button_ms = 0;         // ... laid out this long after the confirmation shows
    bool confirm_shows_order = true;   // the confirmation's static texts show code, price, amount
    QString confirm_shows_price, confirm_shows_amount;  // shown instead of the order's
    bool refuse_confirmed = false;     // a confirmed order is refused with a "提示"
    bool notice_after_confirm = true;  // false: it takes a confirmed order without a "提示"
    bool notice_modal = true;          // false: its order button works while a "提示" is open
    QString notice_text;               // the text of every "提示"; default by what happened; %1: the press's number
    QString question;                  // a "提示" asking this (是/否, deaf to the close message) answers the press first
    // Per press (the settings at a press hold for everything that answers it):
    int answer_delay_ms = 0;           // from the press to its confirmation or notice; presses meanwhile go nowhere
    int notice_delay_ms = 0;           // from the confirmation click (or an order taken without asking) to its notice
    bool keep_boxes = false;           // the boxes keep the order once it was taken
    bool queue_presses = false;        // a press while one is answered is answered after it, not dropped
    int confirm_layout = 0;            // ConfirmLayout
    QString reminder;                  // a "提示" with this text opens when a whole code is typed
    QString aside;                     // a "提示" about something else, not the order, opens ...
    int aside_ms = 0;                  // ... this long after the press
    bool export_dialog = true;
    bool export_ok_button = true;
    QString export_dir;                // where the export goes; the path box shows dir/zjgf1214.txt
    QString export_path;               // overrides the path shown
    QByteArray export_text;            // GBK; written on export
};

class SimTdx {
public:
    struct Order {
        QString side, code, price, amount;
        int press = 0;     // the number of the press it came from
    };
    using Press = SimPress<TdxConfig, Order>;

    explicit SimTdx(const TdxConfig &config = TdxConfig());
    ~SimTdx();

    HWND main() const { return m_main; }
    DWORD pid() const { return m_pid; }
    DWORD editor_pid() const { return m_editor_pid; }
    QByteArray title() const;          // what the caller passes (GBK)
    HWND window(const QString &name) const;
    SimListView *positions_list() const { return m_list.get(); }

    QList<Order> orders() const;
    QList<Press> presses() const;
    // Tags what happens from now on with a caller's call.
    void set_call(int call);
    // Settings for the presses to come.
    void set_config(const TdxConfig &config);
    QStringList messages(bool reads = false) const { return sim_messages(m_pid, reads); }
    int exports() const;
    QString export_path() const;

private:
    struct State;
    HWND build_order_panel(HWND parent, bool buy);
    void code_changed(bool buy);
    void order_clicked(bool buy);
    void ask(int index);
    void answer_press(int index);
    void confirm_clicked(bool buy);
    void open_notice(int index, const QString &text);
    void notice_later(int index, const QString &text);
    void take_order(int index);
    void export_clicked();
    void export_confirmed();
    void clear_boxes(bool buy);

    TdxConfig m_cfg;
    DWORD m_pid = 0;
    DWORD m_editor_pid = 0;
    HWND m_main = nullptr;
    std::unique_ptr<SimListView> m_list;
    std::shared_ptr<State> m_state;
};
