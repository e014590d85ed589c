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
    t.op_confirm = to_gbk(QStringLiteral("操作确认"));
    t.warning = to_gbk(QStringLiteral("警告"));
    t.export_btn = to_gbk(QStringLiteral("输 出"));
    t.export_ok = to_gbk(QStringLiteral("确  定"));
    t.stock_code = to_gbk(QStringLiteral("证券代码"));
    t.available = to_gbk(QStringLiteral("可用:"));
    return t;
}

const TerminalTexts &texts()
{
    static const TerminalTexts t = make_texts();
    return t;
}
