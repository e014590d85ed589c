/*
 * Builds a simulated order terminal out of fake windows and passes what is typed and pressed in
 * them on to the base class. The constructor stores the habits before it builds the two order
 * panels, because each panel looks at them once to decide whether it has a separate code box. A
 * press hands over functions that read and clear the boxes when they are called, so a press that
 * waits its turn sees later text. Orders typed by hand fill the same boxes and run the same press
 * as the button.
 */
#include "peer_tdx.h"
#include "fixed_text.h"
#include "sim_widgets.h"

using winsim::desktop;

namespace {
const char kCaption[] = "通达信网上交易V6 模拟证券";
}  // namespace

PeerWords PeerTdx::words()
{
    PeerWords w;
    w.confirm_buy = QStringLiteral("买入交易确认");
    w.confirm_sell = QStringLiteral("卖出交易确认");
    w.ok = QStringLiteral("确认");
    w.ok_buy = QStringLiteral("买入确认");
    w.ok_sell = QStringLiteral("卖出确认");
    w.notice = QStringLiteral("提示");
    w.ask = QStringLiteral("提示");
    // go_on() reads this: a press then draws at most one question, where a terminal without it may
    // ask up to three in a row.
    w.ask_in_boxes = true;
    w.box_captions = QStringList{QStringLiteral("提示"), QStringLiteral("询问"), QStringLiteral("交易提示")};
    w.code_label = QStringLiteral("证券代码：");
    w.side_label = QStringLiteral("操作类别：");
    w.price_label = QStringLiteral("委托价格：");
    w.amount_label = QStringLiteral("委托数量：");
    w.want_sell = QStringLiteral("股份");
    return w;
}

PeerTdx::PeerTdx(quint32 seed, const PeerHabits &habits) : PeerTerminal("TdxW", seed, words())
{
    set_habits(habits);
    sim_locked([&] {
        m_main = sim_window(m_pid, nullptr, "TdxW_MainFrame_Class", QString::fromUtf8(kCaption), "tdx");
        build_panel(true);
        build_panel(false);
        HWND positions = sim_window(m_pid, m_main, "#32770", QString(), "positions");
        m_cost = sim_window(m_pid, positions, "Button", QStringLiteral("成本价"), "positions.cost");
        return 0;
    });
}

QByteArray PeerTdx::title() const { return to_gbk(QStringLiteral("通达信网上交易")); }

void PeerTdx::set_found(bool found) { desktop().set_visible(m_cost, found); }

QString PeerTdx::main_caption() const { return QString::fromUtf8(kCaption); }

bool PeerTdx::hand_type(bool buy, const Boxes &order)
{
    m_type[buy](order);
    return true;
}

void PeerTdx::build_panel(bool buy)
{
    const QString name = buy ? "buy" : "sell";
    const HWND panel = sim_window(m_pid, m_main, "#32770", QString(), name);
    HWND code_box = nullptr;
    auto text = [](HWND h) { return from_gbk(desktop().text(h)); };
    if (habits().code_box)
        code_box = sim_edit(m_pid, panel, "AfxWnd42", QString(), QString(), name + ".code");
    HWND box[5];
    for (int k = 0; k < 5; ++k)
        box[k] = sim_edit(m_pid, panel, "Edit", QString(), QString(), QStringLiteral("%1.box%2").arg(name).arg(k + 1));
    // Without the separate box the first Edit takes the code; price and amount stay the second and
    // fifth either way.
    const HWND code = code_box ? code_box : box[0], price = box[1], amount = box[4];
    // the terminal's own price follows a complete code, typed or set
    auto changed = [this, code, price, text] {
        // Any length but six asks for no price. The functions passed on read the code again later,
        // so a slow price can be dropped.
        const QString now = text(code);
        if (now.size() == 6)
            code_complete(now, [code, text] { return text(code); },
                          [price](QString p) { desktop().set_text(price, to_gbk(p)); });
    };
    desktop().set_proc(code, [changed](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        // A seventh character leaves the code as it was but still asks for the price again; a
        // backspace never does.
        if (msg == WM_CHAR) {
            QByteArray typed = desktop().text(h);
            if (w == VK_BACK)
                typed.chop(1);
            else if (typed.size() < 6)
                typed.append(char(w));
            desktop().set_text(h, typed);
            if (w != VK_BACK)
                changed();
            return 0;
        }
        // The default handling comes first, so that changed() reads the new text.
        const LRESULT r = DefWindowProcA(h, msg, w, l);
        if (msg == WM_SETTEXT)
            changed();
        return r;
    });
    auto press = [this, buy, code, price, amount, text] {
        pressed(
            buy, [=] { return Boxes{text(code), text(price), text(amount)}; },
            [=] { desktop().set_text(amount, QByteArray()); });
    };
    sim_button(m_pid, panel, buy ? QStringLiteral("买入下单") : QStringLiteral("卖出下单"), name + ".order", press);
    m_type[buy] = [code, price, amount, press](const Boxes &o) {
        desktop().set_text(code, to_gbk(o.code));
        desktop().set_text(price, to_gbk(o.price));
        desktop().set_text(amount, to_gbk(o.amount));
        press();
    };
}
