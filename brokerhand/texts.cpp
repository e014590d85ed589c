#include "texts.h"

#include "fixed_text.h"

static TerminalTexts make_texts()
{
    TerminalTexts t;
    t.wenhua_title = to_gbk(QStringLiteral("文华交易客户端"));
    t.tdx_sim_title = to_gbk(QStringLiteral("通达信模拟交易终端"));
    t.dialog = "#32770";
    t.button = "Button";
    t.edit = "Edit";
    t.static_cls = "Static";
    t.code_box = "AfxWnd42";
    t.list_view = "SysListView32";
    t.list1 = "List1";
    t.notepad = "Notepad";
    t.buy_order = to_gbk(QStringLiteral("买入下单"));
    t.sell_order = to_gbk(QStringLiteral("卖出下单"));
    t.rmb = to_gbk(QStringLiteral("人民币:"));
    t.cost = to_gbk(QStringLiteral("成本"));
    t.one_half = "1/2";
    t.buy_side = to_gbk(QStringLiteral("买入股票"));
    t.sell_side = to_gbk(QStringLiteral("卖出股票"));
    t.notice = to_gbk(QStringLiteral("提示"));
    t.buy_confirm = to_gbk(QStringLiteral("买入交易确认"));
    t.sell_confirm = to_gbk(QStringLiteral("卖出交易确认"));
    t.output = to_gbk(QStringLiteral("输出"));
    t.confirm = to_gbk(QStringLiteral("确认"));
    t.buy_confirm_btn = to_gbk(QStringLiteral("买入确认"));
    t.sell_confirm_btn = to_gbk(QStringLiteral("卖出确认"));
    t.warning = to_gbk(QStringLiteral("警告"));
    t.op_confirm = to_gbk(QStringLiteral("操作确认"));
    t.wh_ok = to_gbk(QStringLiteral("确定"));
    t.export_btn = to_gbk(QStringLiteral("输 出"));
    t.export_ok = to_gbk(QStringLiteral("确  定"));
    t.stock_code = to_gbk(QStringLiteral("证券代码"));
    t.available = to_gbk(QStringLiteral("可用:"));
    t.cancel = to_gbk(QStringLiteral("取消"));
    t.cancelled = to_gbk(QStringLiteral("已取消"));
    t.not_the_order = to_gbk(QStringLiteral("与委托不符,已取消"));
    t.no = to_gbk(QStringLiteral("否"));
    t.buy_word = to_gbk(QStringLiteral("买入"));
    t.sell_word = to_gbk(QStringLiteral("卖出"));
    t.maybe_earlier = to_gbk(QStringLiteral(" (或为前一委托 "));
    t.maybe_earlier_end = to_gbk(QStringLiteral(" 的答复)"));
    t.maybe_later = to_gbk(QStringLiteral(" (或为后一委托 "));
    t.maybe_other = to_gbk(QStringLiteral(" (或为另一委托 "));
    t.list_sep = to_gbk(QStringLiteral("、"));
    t.stayed_open = to_gbk(QStringLiteral("确认后未关闭,已取消"));
    t.unread_fields = to_gbk(QStringLiteral("(未能读出委托内容)"));
    return t;
}

const TerminalTexts &texts()
{
    static const TerminalTexts t = make_texts();
    return t;
}
