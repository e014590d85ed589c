// The terminal's window classes and captions, as the GBK bytes its windows carry.
#pragma once
#include "fixed_text.h"

#include <QByteArray>

struct TerminalTexts {
    // The literals are UTF-8 in the source, while GetWindowTextA and WM_GETTEXT give GBK bytes
    // here, so Chinese captions are converted before any comparison. Plain ASCII ones are the same
    // bytes in both.
    static QByteArray gbk(const char *utf8) { return to_gbk(QString::fromUtf8(utf8)); }
    QByteArray wenhua_title = gbk("文华交易客户端"), tdx_sim_title = gbk("通达信模拟交易终端");
    QByteArray dialog = "#32770", button = "Button", edit = "Edit", static_cls = "Static", code_box = "AfxWnd42";
    QByteArray list_view = "SysListView32", list1 = "List1", notepad = "Notepad";
    QByteArray buy_order = gbk("买入下单"), sell_order = gbk("卖出下单"), rmb = gbk("人民币:"), cost = gbk("成本");
    QByteArray one_half = "1/2", buy_side = gbk("买入股票"), sell_side = gbk("卖出股票");
    QByteArray buy_confirm = gbk("买入交易确认"), sell_confirm = gbk("卖出交易确认"), op_confirm = gbk("操作确认");
    // The blanks belong to the button captions: one inside export_btn, two inside export_ok. The
    // output caption has none and names the export dialog.
    QByteArray warning = gbk("警告"), output = gbk("输出"), export_btn = gbk("输 出"), export_ok = gbk("确  定");
    QByteArray stock_code = gbk("证券代码"), available = gbk("可用:");
};

const TerminalTexts &texts();
