/*
 * Simulates a Wenhua trading client as windows on the shared winsim desktop, on top of
 * PeerTerminal. The constructor makes the main window first and then the panel inside it. m_buying
 * holds the side, and show_side copies it to the captions. A click, Enter or hand_type ends in
 * pressed(), which is given the side, a way to read the boxes and a way to clear the amount.
 */
#include "peer_wenhua.h"
#include "fixed_text.h"
#include "sim_widgets.h"

#include <algorithm>
#include <memory>

using winsim::desktop;

namespace {
// UTF-8 text, decoded wherever it is used. It has to begin with what title() returns, and
// set_found(true) puts back exactly what main_caption() reports.
const char kCaption[] = "文华交易客户端 - 模拟账户 8800123";
}  // namespace

// Static because the constructor passes the result to the base class before this object's own
// members exist.
PeerWords PeerWenhua::words()
{
    PeerWords w;
    w.confirm_buy = w.confirm_sell = QStringLiteral("操作确认");
    w.ok = w.ok_buy = w.ok_sell = QStringLiteral("确定");
    w.notice = QStringLiteral("警告");
    w.ask = QStringLiteral("操作确认");
    w.ask_in_boxes = false;
    w.box_captions = QStringList{QStringLiteral("提示"), QStringLiteral("文华财经")};
    w.code_label = QStringLiteral("证券代码：");
    w.side_label = QStringLiteral("买卖方向：");
    w.price_label = QStringLiteral("委托价格：");
    w.amount_label = QStringLiteral("委托数量：");
    w.want_sell = QStringLiteral("持仓");
    // 提示 is among box_captions too; the opening 报单成功 is what sets a notice of a taken order apart.
    w.taken_caption = QStringLiteral("提示");
    w.taken_prefix = QStringLiteral("报单成功");
    return w;
}

PeerWenhua::PeerWenhua(quint32 seed, const PeerHabits &habits, bool buying)
    : PeerTerminal("wh6", seed, words()), m_buying(buying)
{
    set_habits(habits);
    // the client refuses within its own answer time, or some 8 to 12 s late
    m_refusal_within_ms = 12000;
    sim_locked([&] {
        m_main = sim_window(m_pid, nullptr, "WH6MainFrame", QString::fromUtf8(kCaption), "wenhua");
        build_panel();
        return 0;
    });
}

void PeerWenhua::build_panel()
{
    m_panel = sim_window(m_pid, m_main, "#32770", QString(), "panel");
    sim_button(m_pid, m_panel, "1/2", "panel.page", [] {});
    m_side = sim_button(m_pid, m_panel, QString(), "panel.side", [this] {
        m_buying = !m_buying;
        show_side();
    });
    HWND box[3];
    const char *names[] = {"panel.code", "panel.price", "panel.amount"};
    for (int k = 0; k < 3; ++k)
        box[k] = sim_edit(m_pid, m_panel, "Edit", QString(), QString(), names[k]);
    const HWND code = box[0], price = box[1], amount = box[2];
    std::copy(box, box + 3, m_boxes);
    auto text = [](HWND h) { return from_gbk(desktop().text(h)); };
    desktop().set_proc(code, [this, code, price, text](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        // The default handler runs first so that the box already holds the new text when it is
        // read: 60003 does nothing, 600036 starts code_complete, which can write the price.
        const LRESULT r = DefWindowProcA(h, msg, w, l);
        if (msg == WM_SETTEXT && text(code).size() == 6)
            code_complete(text(code), [code, text] { return text(code); },
                          [price](QString p) { desktop().set_text(price, to_gbk(p)); });
        return r;
    });
    auto press = [this, code, price, amount, text] {
        pressed(
            m_buying, [=] { return Boxes{text(code), text(price), text(amount)}; },
            [=] { desktop().set_text(amount, QByteArray()); });
    };
    // a click, or Enter while it has the focus
    auto down = std::make_shared<bool>(false);
    m_order = sim_window(m_pid, m_panel, "Button", QString(), "panel.order",
                         [press, down](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                             if (msg == WM_LBUTTONDOWN)
                                 *down = true;
                             // A release counts only after a press on the button. The flag is
                             // cleared before press(), so button down, Enter, button up gives one
                             // order, not two.
                             if ((msg == WM_LBUTTONUP && *down) || msg == BM_CLICK
                                 || (msg == WM_KEYDOWN && w == VK_RETURN)) {
                                 *down = false;
                                 press();
                                 return 0;
                             }
                             return DefWindowProcA(h, msg, w, l);
                         });
    // Comes last because it writes to both m_side and m_order.
    show_side();
}

void PeerWenhua::show_side()
{
    desktop().set_text(m_side, to_gbk(m_buying ? QStringLiteral("买入股票") : QStringLiteral("卖出股票")));
    desktop().set_text(m_order, to_gbk(m_buying ? QStringLiteral("买入下单") : QStringLiteral("卖出下单")));
}

QByteArray PeerWenhua::title() const { return to_gbk(QStringLiteral("文华交易客户端")); }

void PeerWenhua::set_found(bool found)
{
    // The second caption does not begin with title(), so a search for that beginning misses the
    // client meanwhile.
    desktop().set_text(m_main, to_gbk(found ? QString::fromUtf8(kCaption) : QStringLiteral("文华财经 - 正在重新登录")));
}

void PeerWenhua::lock()
{
    sim_locked([&] {
        // 0 means no prompt, so a second lock() leaves the standing one alone.
        if (m_lock)
            return 0;
        set_locked(true);
        PeerEntry e = entry(PeerEntry::Shown, 0);
        e.role = PeerEntry::Lock;
        e.meaning = PeerMeaning::OtherBusiness;
        // the password box and its button, which wants the trader's password
        m_lock = dialog(QStringLiteral("系统锁定"),
                        {Line{QStringLiteral("交易已锁定，请输入交易密码解锁"), QString()},
                         Line{QStringLiteral("交易密码："), QStringLiteral("")}},
                        {{QStringLiteral("解锁(&U)"), [] {}, false}}, [] {}, false, e);
        return 0;
    });
}

void PeerWenhua::unlock()
{
    sim_locked([&] {
        if (!m_lock)
            return 0;
        PeerEntry c = entry(PeerEntry::Closed, 0);
        // The note and the destroy call both need the prompt's number, so m_lock goes back to 0
        // only after them.
        c.popup = m_lock;
        c.role = PeerEntry::Lock;
        c.text = QStringLiteral("unlocked by its trader");
        c.hand = true;
        note(c);
        desktop().destroy_window(popup_window(m_lock));
        m_lock = 0;
        set_locked(false);
        return 0;
    });
}

void PeerWenhua::set_panel_open(bool open)
{
    sim_locked([&] {
        if (open == (m_panel != nullptr))
            return 0;
        if (open) {
            build_panel();
        } else {
            desktop().destroy_window(m_panel);
            // The child windows go with the panel, so their handles are dropped too; hand_type
            // tests m_panel. Reopening makes new boxes without the old text, while m_buying keeps
            // the side.
            m_panel = m_side = m_order = nullptr;
            std::fill(m_boxes, m_boxes + 3, nullptr);
        }
        return 0;
    });
}

QString PeerWenhua::main_caption() const { return QString::fromUtf8(kCaption); }

PeerHabits PeerWenhua::fit(PeerHabits habits) const
{
    habits.hangs_pct = 0;
    if (habits.asks)
        habits.tells_taken = false;
    return habits;
}

bool PeerWenhua::hand_type(bool buy, const Boxes &order)
{
    if (!m_panel)
        return false;
    if (m_buying != buy) {
        m_buying = buy;
        show_side();
    }
    const QString texts[] = {order.code, order.price, order.amount};
    // The code goes in first: a complete code can make code_complete write the price, which the
    // trader's own price must then replace.
    for (int k = 0; k < 3; ++k)
        desktop().set_text(m_boxes[k], to_gbk(texts[k]));
    pressed(
        buy, [this] {
            // Reads through m_boxes at the time of the call, so a panel closed by then gives three
            // empty strings.
            auto text = [](HWND h) { return h ? from_gbk(desktop().text(h)) : QString(); };
            return Boxes{text(m_boxes[0]), text(m_boxes[1]), text(m_boxes[2])};
        },
        [this] { desktop().set_text(m_boxes[2], QByteArray()); });
    return true;
}
