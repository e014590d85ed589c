#include "peer_wenhua.h"
#include "fixed_text.h"
#include "sim_widgets.h"

#include <memory>

using winsim::desktop;

namespace {
const char kCaption[] = "文华交易客户端 - 模拟账户 8800123";
}  // namespace

PeerWords PeerWenhua::words()
{
    PeerWords w;
    w.confirm_buy = w.confirm_sell = QStringLiteral("操作确认");
    w.ok = w.ok_buy = w.ok_sell = QStringLiteral("确定");
    w.notice = QStringLiteral("警告");
    w.ask = QStringLiteral("操作确认");
    w.yes = QStringLiteral("确定");
    w.no = QStringLiteral("取消");
    w.code_label = QStringLiteral("证券代码：");
    w.side_label = QStringLiteral("买卖方向：");
    w.price_label = QStringLiteral("委托价格：");
    w.amount_label = QStringLiteral("委托数量：");
    // it never says that it took an order
    w.refused = QStringList{QStringLiteral("下单失败：可用%2不足"), QStringLiteral("价格超出涨跌停板"),
                            QStringLiteral("合约已停牌"), QStringLiteral("委托被拒绝：非交易时间"),
                            QStringLiteral("报单错误：委托数量无效")};
    w.refused_strange = QStringList{QStringLiteral("委托被退回：账户已冻结")};
    w.unsure = QStringList{QStringLiteral("委托超时，请查询委托确认是否成功"),
                           QStringLiteral("交易服务器无应答，委托状态未知")};
    w.unsure_strange = QStringList{QStringLiteral("委托已发出，尚未收到回报")};
    w.questions = QStringList{QStringLiteral("本次委托金额超过50000元，是否继续下单？"),
                              QStringLiteral("委托价格偏离最新价较大，是否继续下单？"),
                              QStringLiteral("该品种今日有风险提示，是否继续%1？")};
    w.want_sell = QStringLiteral("持仓");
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
