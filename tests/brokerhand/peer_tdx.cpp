#include "peer_tdx.h"
#include "fixed_text.h"
#include "sim_widgets.h"

using winsim::desktop;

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
    w.yes = QStringLiteral("是");
    w.no = QStringLiteral("否");
    w.yes_no = true;
    w.code_label = QStringLiteral("证券代码：");
    w.side_label = QStringLiteral("操作类别：");
    w.price_label = QStringLiteral("委托价格：");
    w.amount_label = QStringLiteral("委托数量：");
    w.taken = QStringList{QStringLiteral("委托已提交，合同号 %1"), QStringLiteral("委托成功,合同号 %1"),
                          QStringLiteral("委托已成功提交，合同号：%1"), QStringLiteral("下单成功，委托编号 %1"),
                          QStringLiteral("申报成功"), QStringLiteral("您的委托已提交成功，委托号：%1")};
    w.taken_strange = QStringList{QStringLiteral("委托已受理，流水号 %1"), QStringLiteral("已报，申请编号 %1")};
    w.refused = QStringList{QStringLiteral("委托失败：可用%2不足"), QStringLiteral("[1503] 交易所拒绝：该证券停牌"),
                            QStringLiteral("当前为非交易时间"), QStringLiteral("证券代码不存在"),
                            QStringLiteral("委托价格超出涨跌幅限制"),
                            QStringLiteral("废单：委托数量不符合交易规则")};
    w.refused_strange = QStringList{QStringLiteral("委托被退回：证券账户已冻结"), QStringLiteral("该笔委托已被柜台退回")};
    w.unsure = QStringList{QStringLiteral("委托超时，请查询委托确认是否成功，勿重复下单"),
                           QStringLiteral("委托已提交，等待应答超时，请到当日委托中查询委托结果。"),
                           QStringLiteral("系统繁忙，请稍后查询委托"), QStringLiteral("网络异常，委托状态未知")};
    w.unsure_strange = QStringList{QStringLiteral("委托已发出，尚未收到柜台回报")};
    w.questions = QStringList{QStringLiteral("委托价格偏离最新价超过5%，是否继续委托？"),
                              QStringLiteral("该股票为风险警示股票，是否继续%1？"),
                              QStringLiteral("本次委托金额较大，是否继续委托？")};
    w.want_sell = QStringLiteral("股份");
    return w;
}

PeerTdx::PeerTdx(quint32 seed, const PeerHabits &habits) : PeerTerminal("TdxW", seed, words())
{
    set_habits(habits);
    sim_locked([&] {
        m_main = sim_window(m_pid, nullptr, "TdxW_MainFrame_Class", QStringLiteral("通达信网上交易V6 模拟证券"), "tdx");
        build_panel(true);
        build_panel(false);
        HWND positions = sim_window(m_pid, m_main, "#32770", QString(), "positions");
        m_cost = sim_window(m_pid, positions, "Button", QStringLiteral("成本价"), "positions.cost");
        return 0;
    });
}

QByteArray PeerTdx::title() const { return to_gbk(QStringLiteral("通达信网上交易")); }

void PeerTdx::set_found(bool found) { desktop().set_visible(m_cost, found); }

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
    const HWND code = code_box ? code_box : box[0], price = box[1], amount = box[4];
    // the terminal's own price follows a complete code, typed or set
    auto changed = [this, code, price, text] {
        const QString now = text(code);
        if (now.size() == 6)
            code_complete(now, [code, text] { return text(code); },
                          [price](QString p) { desktop().set_text(price, to_gbk(p)); });
    };
    desktop().set_proc(code, [changed](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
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
        const LRESULT r = DefWindowProcA(h, msg, w, l);
        if (msg == WM_SETTEXT)
            changed();
        return r;
    });
    sim_button(m_pid, panel, buy ? QStringLiteral("买入下单") : QStringLiteral("卖出下单"), name + ".order",
               [this, buy, code, price, amount, text] {
                   pressed(
                       buy, [=] { return Boxes{text(code), text(price), text(amount)}; },
                       [=] { desktop().set_text(amount, QByteArray()); });
               });
}
