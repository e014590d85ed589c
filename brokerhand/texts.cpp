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
    // "委托价格", "买入数量": the short words cover each wording; a code is "证券代码" (stock_code),
    // never the shareholder's "股东代码"
    t.price_label = to_gbk(QStringLiteral("价格"));
    t.amount_label = to_gbk(QStringLiteral("数量"));
    t.cancelled = to_gbk(QStringLiteral("已取消"));
    t.not_the_order = to_gbk(QStringLiteral("与委托不符,已取消"));
    t.order_accepted = to_gbk(QStringLiteral("委托已提交"));
    for (const char *word : {"失败", "错误", "不足", "拒绝", "无效", "超过", "超出", "禁止", "不允许", "不能", "废单"})
        t.order_refused << to_gbk(QString::fromUtf8(word));
    // "连接行情主站失败" fails, but no order: it names none of these
    for (const char *word : {"委托", "下单", "申报", "订单", "报单", "资金", "股份", "持仓", "可用", "余额", "数量",
                             "价格", "涨停", "跌停", "买入", "卖出"})
        t.order_words << to_gbk(QString::fromUtf8(word));
    return t;
}

const TerminalTexts &texts()
{
    static const TerminalTexts t = make_texts();
    return t;
}

bool gbk_contains(const QByteArray &text, const QByteArray &word)
{
    return from_gbk(text).contains(from_gbk(word));
}
