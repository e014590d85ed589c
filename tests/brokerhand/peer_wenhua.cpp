#include "peer_wenhua.h"
#include "fixed_text.h"
#include "sim_widgets.h"

#include <memory>

using winsim::desktop;

namespace {
const char kCaption[] = "文华交易客户端 - 模拟账户 8800123";

PeerWords wenhua_words()
{
    PeerWords w;
    w.confirm_buy = w.confirm_sell = QStringLiteral("操作确认");
    w.ok = w.ok_buy = w.ok_sell = QStringLiteral("确定");
    w.notice = QStringLiteral("警告");
    w.refused = QStringLiteral("下单失败：");
    w.short_buy = QStringLiteral("可用资金不足");
    w.short_sell = QStringLiteral("可用持仓不足");
    w.reasons = QStringList{QStringLiteral("价格超出涨跌停板"), QStringLiteral("合约已停牌")};
    return w;
}
}  // namespace

PeerWenhua::PeerWenhua(quint32 seed, const PeerHabits &habits, bool buying)
    : PeerTerminal("wh6", seed, wenhua_words()), m_buying(buying)
{
    set_habits(habits);
    // the client answers a press within its own answer time
    m_refusal_within_ms = 4500;
    sim_locked([&] {
        m_main = sim_window(m_pid, nullptr, "WH6MainFrame", QString::fromUtf8(kCaption), "wenhua");
        const HWND panel = sim_window(m_pid, m_main, "#32770", QString(), "panel");
        sim_button(m_pid, panel, "1/2", "panel.page", [] {});
        m_side = sim_button(m_pid, panel, QString(), "panel.side", [this] {
            m_buying = !m_buying;
            show_side();
        });
        HWND box[3];
        const char *names[] = {"panel.code", "panel.price", "panel.amount"};
        for (int k = 0; k < 3; ++k)
            box[k] = sim_edit(m_pid, panel, "Edit", QString(), QString(), names[k]);
        const HWND code = box[0], price = box[1], amount = box[2];
        auto text = [](HWND h) { return from_gbk(desktop().text(h)); };
        desktop().set_proc(code, [this, code, price, text](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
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
        m_order = sim_window(m_pid, panel, "Button", QString(), "panel.order",
                             [press, down](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                                 if (msg == WM_LBUTTONDOWN)
                                     *down = true;
                                 if ((msg == WM_LBUTTONUP && *down) || msg == BM_CLICK
                                     || (msg == WM_KEYDOWN && w == VK_RETURN)) {
                                     *down = false;
                                     press();
                                     return 0;
                                 }
                                 return DefWindowProcA(h, msg, w, l);
                             });
        show_side();
        return 0;
    });
}

void PeerWenhua::show_side()
{
    desktop().set_text(m_side, to_gbk(m_buying ? QStringLiteral("买入股票") : QStringLiteral("卖出股票")));
    desktop().set_text(m_order, to_gbk(m_buying ? QStringLiteral("买入下单") : QStringLiteral("卖出下单")));
}

QByteArray PeerWenhua::title() const { return to_gbk(QStringLiteral("文华交易客户端")); }

void PeerWenhua::set_found(bool found)
{
    desktop().set_text(m_main, to_gbk(found ? QString::fromUtf8(kCaption) : QStringLiteral("文华财经 - 正在重新登录")));
}
