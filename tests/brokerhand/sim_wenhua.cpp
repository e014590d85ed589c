/*
 * Simulates a Wenhua client whose single order panel serves both sides, switched by a button.
 * Setting the code box may bring the client's own price, and Enter on the order button records a
 * press that a timer hands to answer_press. From there the press ends in a warning, a direct
 * order, or a confirmation, perhaps after a question. One popup handle holds whichever blocking
 * window is open, and together with busy it decides whether another press is accepted.
 */
#include "sim_wenhua.h"

using namespace winsim;

// popup serves the question, the confirmation and the warning in turn; popup_press is the press
// behind the last confirmation or warning.
struct SimWenhua::State : SimBook<WenhuaConfig, Order> {
    bool selling = false;
    bool late_armed = false;
    HWND popup = nullptr;
    int popup_press = -1;
};

SimWenhua::SimWenhua(const WenhuaConfig &config) : m_cfg(config), m_state(std::make_shared<State>())
{
    std::lock_guard<std::recursive_mutex> g(desktop().mutex());
    m_pid = desktop().create_process("wenhua");
    m_main = sim_window(m_pid, nullptr, "WH_TradeFrame", m_cfg.caption, "wh");
    HWND toolbar = sim_window(m_pid, m_main, "#32770", QString(), "wh.toolbar");
    sim_window(m_pid, toolbar, "Button", QStringLiteral("刷新"), "wh.refresh");
    if (m_cfg.panel)
        build_panel();
}

// Runs at construction and again whenever set_panel reopens the panel. Each run overwrites the
// named handles and list objects and goes back to the side in start_selling, while orders and
// presses carry on.
void SimWenhua::build_panel()
{
    State &s = *m_state;
    HWND panel = sim_window(m_pid, m_main, "#32770", QString(), "wh.panel");
    s.named["wh.panel"] = panel;
    sim_window(m_pid, panel, "Button", "1/2", "wh.page");
    s.selling = m_cfg.start_selling;
    if (m_cfg.side_button)
        s.named["wh.side"] = sim_button(m_pid, panel, QString(), "wh.side", [this] { set_side(!m_state->selling); });
    static const char *box_names[] = {"wh.code", "wh.price", "wh.amount"};
    // The three order boxes have no title, unlike the holding and funds boxes below, and are made
    // in the order code, price, amount. A smaller untitled_edits drops the amount first.
    for (int i = 0; i < m_cfg.untitled_edits && i < 3; ++i) {
        s.named[box_names[i]] = sim_edit(m_pid, panel, "Edit", QString(), QString(), box_names[i],
                                           [this, i](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                                               // Stores the text first, since code_set reads the
                                               // box back.
                                               const LRESULT r = DefWindowProcA(h, msg, w, l);
                                               if (msg != WM_SETTEXT)
                                                   return r;
                                               State &st = *m_state;
                                               const bool typed = l && *reinterpret_cast<const char *>(l);
                                               if (i == 0)
                                                   code_set();
                                               // Clearing the price does not count as typing one.
                                               // late_armed allows a single overwrite after a whole
                                               // code, whereas sticky_price repeats it for every
                                               // typed price.
                                               if (i == 1 && typed && (m_cfg.sticky_price || st.late_armed)) {
                                                   st.late_armed = false;
                                                   desktop().schedule(m_pid, 0, [h, this] { desktop().set_text(h, to_gbk(m_cfg.own_price)); });
                                               }
                                               return r;
                                           });
    }
    sim_edit(m_pid, panel, "Edit", QStringLiteral("持仓"), "0", "wh.holding");
    if (m_cfg.funds_box)
        sim_edit(m_pid, panel, "Edit", QStringLiteral("可用资金"), m_cfg.funds, "wh.funds");
    if (m_cfg.order_button)
        s.named["wh.order"] = sim_window(m_pid, panel, "Button", QString(), "wh.order",
                                         [this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                                             // Enter is what places an order here; a mouse message
                                             // only gets the default handling.
                                             if (msg == WM_KEYDOWN && w == VK_RETURN) {
                                                 order_pressed();
                                                 return 0;
                                             }
                                             return DefWindowProcA(h, msg, w, l);
                                         });
    // Must follow the creation of both buttons, because they start without text and get it from
    // set_side.
    set_side(s.selling);
    m_lists["positions"].reset(new SimListView(m_pid, panel, "List1", "wh.positions"));
    static const char *list_names[] = {"orders", "list2", "list3", "list4", "fills"};
    for (const char *n : list_names)
        m_lists[n].reset(new SimListView(m_pid, panel, QString(), QString("wh.") + n));
}

SimWenhua::~SimWenhua() { desktop().end_process(m_pid); }

// The same for every instance, whatever caption the settings give the main window.
QByteArray SimWenhua::title() { return to_gbk(QStringLiteral("文华交易客户端")); }

HWND SimWenhua::window(const QString &name) const { return sim_locked([&] { return m_state->named.value(name); }); }

// An unknown name gives null. The panel's lists are replaced when it is rebuilt, so fetch the
// pointer again after set_panel reopens it.
SimListView *SimWenhua::list(const QString &name) const { return m_lists.value(name).get(); }

QList<SimWenhua::Order> SimWenhua::orders() const { return sim_locked([&] { return m_state->orders; }); }

QList<SimWenhua::Press> SimWenhua::presses() const { return sim_locked([&] { return m_state->presses; }); }

void SimWenhua::set_call(int call) { sim_locked([&] { m_state->call = call; }); }

// Replaces everything, including the count of warnings still to come. Settings that shape the
// panel show up when it is next rebuilt.
void SimWenhua::set_config(const WenhuaConfig &config) { sim_locked([&] { m_cfg = config; }); }

// Does nothing if the panel is already in the wanted state. Closing destroys the panel alone; the
// main window stays.
void SimWenhua::set_panel(bool open)
{
    sim_locked([&] {
        HWND panel = m_state->named.value("wh.panel");
        if (open && !desktop().exists(panel)) {
            build_panel();
        } else if (!open && desktop().exists(panel)) {
            desktop().destroy_window(panel);
        }
    });
}

void SimWenhua::set_side(bool selling)
{
    State &s = *m_state;
    s.selling = selling;
    if (HWND side = s.named.value("wh.side"))
        desktop().set_text(side, to_gbk(selling ? QStringLiteral("卖出股票") : QStringLiteral("买入股票")));
    if (HWND order = s.named.value("wh.order"))
        desktop().set_text(order, to_gbk(selling ? QStringLiteral("卖出下单") : QStringLiteral("买入下单")));
}

// Runs on each WM_SETTEXT of the code box and keeps no memory of the last code, so setting the
// same six characters again brings the price again.
void SimWenhua::code_set()
{
    State &s = *m_state;
    HWND code = s.named.value("wh.code");
    HWND price = s.named.value("wh.price");
    if (desktop().text(code).size() != 6)
        return;
    if (m_cfg.late_price)
        s.late_armed = true;
    else if (!m_cfg.sticky_price && price)
        desktop().schedule(m_pid, m_cfg.price_delay_ms, [price, this] { desktop().set_text(price, to_gbk(m_cfg.own_price)); });
}

void SimWenhua::order_pressed()
{
    State &s = *m_state;
    if (desktop().exists(s.popup) || (s.busy && !m_cfg.queue_presses))
        return;   // a modal pop-up is open, or the last press is still being answered
    // The side comes from the panel's current state, not from a caption, and is fixed in the press
    // from here on.
    const Order order = {s.selling ? "sell" : "buy", from_gbk(desktop().text(s.named.value("wh.code"))),
                         from_gbk(desktop().text(s.named.value("wh.price"))),
                         from_gbk(desktop().text(s.named.value("wh.amount")))};
    if (order.code.isEmpty() || order.amount.isEmpty())
        return;   // nothing to send
    // The press takes its settings before the count drops. With warnings at 2, the next two
    // presses carry 2 and 1 and are warned; the third carries 0 and goes through.
    const int index = s.add_press(order, m_cfg);
    // the warnings are counted at the press, the next n presses get one
    if (m_cfg.warnings > 0)
        --m_cfg.warnings;
    // busy from the press until its pop-up opens, or until it was sent without one
    s.busy = true;
    sim_after(m_pid, m_cfg.answer_delay_ms, [this, index] { answer_press(index); });
}

// Tries the outcomes in order: a warning ends the press, no_confirm takes the order at once, a
// question comes before the confirmation. The reminder is no outcome: it is not stored in popup,
// so it neither blocks presses nor stops the answer.
void SimWenhua::answer_press(int index)
{
    State &s = *m_state;
    Press &press = s.presses[index];
    if (press.cfg.warnings > 0) {
        open_warning(index);
        return;
    }
    if (!press.cfg.reminder_warning.isEmpty()) {
        HWND reminder = sim_window(m_pid, nullptr, "#32770", QStringLiteral("警告"), "wh.reminder");
        sim_window(m_pid, reminder, "Static", press.answer(press.cfg.reminder_warning), "wh.reminder.text");
    }
    if (press.cfg.no_confirm) {
        s.busy = false;
        press.taken = true;
        s.orders << press.order;
        if (!press.cfg.keep_boxes)
            clear_boxes();
        return;
    }
    // asked lets the question through once. Its 确定 button calls this method again after 50 ms, and
    // that second pass goes on to the confirmation; busy stays set in between, so the gap accepts
    // no press unless queue_presses is on.
    if (!press.cfg.question.isEmpty() && !press.asked) {
        press.asked = true;
        s.popup = sim_window(m_pid, nullptr, "#32770", QStringLiteral("操作确认"), "wh.question");
        sim_window(m_pid, s.popup, "Static", press.answer(press.cfg.question), "wh.question.text");
        HWND dlg = s.popup;
        sim_button(m_pid, dlg, QStringLiteral("确定"), "wh.question.ok", [this, dlg, index] {
            desktop().destroy_window(dlg);
            sim_after(m_pid, 50, [this, index] { answer_press(index); });
        });
        sim_button(m_pid, dlg, QStringLiteral("取消"), "wh.question.cancel", [this, dlg] {
            desktop().destroy_window(dlg);
            m_state->busy = false;
        });
        return;
    }
    // The open popup takes over from busy in blocking presses.
    s.busy = false;
    s.popup = sim_window(m_pid, nullptr, "#32770", QStringLiteral("操作确认"), "wh.confirm");
    s.popup_press = index;
    if (press.cfg.confirm_shows_order) {
        const QString price = press.cfg.confirm_shows_price.isEmpty() ? press.order.price : press.cfg.confirm_shows_price;
        const QString amount =
            press.cfg.confirm_shows_amount.isEmpty() ? press.order.amount : press.cfg.confirm_shows_amount;
        sim_window(m_pid, s.popup, "Static", QStringLiteral("证券代码：") + press.order.code, "wh.confirm.code");
        sim_window(m_pid, s.popup, "Static", QStringLiteral("委托价格：") + price, "wh.confirm.price");
        sim_window(m_pid, s.popup, "Static", QStringLiteral("委托数量：%1股").arg(amount), "wh.confirm.amount");
    }
    if (press.cfg.confirm_ok_button)
        sim_button(m_pid, s.popup, QStringLiteral("确定"), "wh.confirm.ok", [this] { confirm_clicked(); });
    HWND dlg = s.popup;
    // Stamps the call current at the click, then closes this dialog by its own handle, as popup
    // may have moved on.
    sim_button(m_pid, s.popup, QStringLiteral("取消"), "wh.confirm.cancel", [this, dlg, index] {
        m_state->presses[index].cancelled_in = m_state->call;
        desktop().destroy_window(dlg);
    });
}

// Used both in place of a confirmation and after one. The window gets no button, and order_pressed
// drops presses for as long as it exists.
void SimWenhua::open_warning(int index)
{
    State &s = *m_state;
    Press &press = s.presses[index];
    const QString text = press.answer(press.cfg.warning_text);
    s.busy = false;
    s.popup = sim_window(m_pid, nullptr, "#32770", QStringLiteral("警告"), "wh.warning");
    s.popup_press = index;
    sim_window(m_pid, s.popup, "Static", text, "wh.warning.text");
}

// Settles the press behind the confirmation: a warning to follow, or the order taken.
void SimWenhua::confirm_clicked()
{
    State &s = *m_state;
    if (!desktop().exists(s.popup) || s.popup_press < 0)
        return;
    const int index = s.popup_press;
    Press &press = s.presses[index];
    // Returns before anything is recorded, so the click leaves the popup open and confirmed_in
    // untouched.
    if (press.cfg.confirmation_stays_open)
        return;
    press.confirmed_in = s.call;
    desktop().destroy_window(s.popup);
    // what the confirmation showed is what the client sends
    if (press.cfg.confirm_shows_order) {
        if (!press.cfg.confirm_shows_price.isEmpty())
            press.order.price = press.cfg.confirm_shows_price;
        if (!press.cfg.confirm_shows_amount.isEmpty())
            press.order.amount = press.cfg.confirm_shows_amount;
    }
    // A negative delay means no aside; 0 already asks for one. It does not change what happens to
    // the order.
    if (press.cfg.aside_after_confirm_ms >= 0) {
        const QString text = press.cfg.aside_warning;
        sim_after(m_pid, press.cfg.aside_after_confirm_ms, [this, text] {
            HWND aside = sim_window(m_pid, nullptr, "#32770", QStringLiteral("警告"), "wh.aside");
            sim_window(m_pid, aside, "Static", text, "wh.aside.text");
        });
    }
    // The order counts as refused: it is not marked taken or listed, and the boxes keep their
    // text.
    if (press.cfg.warning_after_confirm_ms >= 0) {
        sim_after(m_pid, press.cfg.warning_after_confirm_ms, [this, index] { open_warning(index); });
        return;
    }
    press.taken = true;
    s.orders << press.order;
    if (!press.cfg.keep_boxes)
        clear_boxes();
}

// Skips boxes that were never built, for which the lookup gives null.
void SimWenhua::clear_boxes()
{
    for (const char *n : {"wh.code", "wh.price", "wh.amount"})
        if (HWND h = m_state->named.value(n))
            desktop().set_text(h, QByteArray());
}
