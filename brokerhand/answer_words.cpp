#include "answer_words.h"

#include "fixed_text.h"

namespace {

QList<AnswerWord> make_words()
{
    using K = AnswerWord;
    QList<AnswerWord> w;
    const auto add = [&w](K::Kind kind, std::initializer_list<const char *> markers) {
        for (const char *m : markers)
            w.append({kind, QString::fromUtf8(m)});
    };
    // "委托超时，请查询委托确认是否成功，勿重复下单", "委托已提交，等待应答超时，请到当日委托中查询
    // 委托结果。", "系统繁忙，请稍后查询委托"
    add(K::Unknown, {"超时", "请查询", "稍后查询", "中查询", "查询委托结果", "是否成功", "结果未知", "状态未知",
                     "未知状态", "勿重复", "不确定", "繁忙", "正在处理", "处理中", "无应答", "未收到应答", "未返回",
                     "网络异常", "通讯中断", "通讯失败", "通信中断", "通信失败"});
    // "新股申购委托已提交，共申购3只新股", "条件单提醒：…委托已提交…", "查询当日委托失败，请稍后重试",
    // "连接行情主站失败", "今日有新股可申购"
    add(K::Business, {"申购", "条件单", "行情主站", "行情服务", "行情连接", "连接行情", "公告", "撤单", "转账", "银证",
                      "中签", "配号", "配售", "资讯", "查询当日", "查询失败", "查询委托失败", "查询成交", "查询持仓",
                      "查询资金"});
    // "当前为非交易时间", "该股票已停牌", "[1503] 交易所拒绝：该证券停牌", "证券代码不存在",
    // "超出涨跌幅限制", "委托失败：可用资金不足"
    add(K::Refusal, {"失败", "错误", "不足", "拒绝", "无效", "超过", "超出", "禁止", "不允许", "不能", "不可", "无法",
                     "废单", "不存在", "停牌", "非交易时间", "不在交易时间", "闭市", "休市", "收市", "未开市", "限制",
                     "非法", "不符", "不正确", "驳回", "不支持", "暂停"});
    // "委托已提交", "委托成功,合同号 1", "委托已成功提交，合同号 1", "下单成功"
    add(K::Acceptance, {"委托已提交", "委托成功", "成功提交", "提交成功", "下单成功", "申报成功", "报单成功",
                        "合同号", "委托编号", "委托号"});
    // "请注意：该证券为风险警示证券", "本证券今日除权除息"
    add(K::Reminder, {"请注意", "注意", "风险警示", "风险提示", "温馨提示", "提醒", "除权", "除息"});
    return w;
}

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool has(const QString &text, AnswerWord::Kind kind)
{
    for (const AnswerWord &w : answer_words())
        if (w.kind == kind && text.contains(w.marker))
            return true;
    return false;
}

} // namespace

const QList<AnswerWord> &answer_words()
{
    static const QList<AnswerWord> words = make_words();
    return words;
}

QList<QByteArray> named_securities(const QByteArray &gbk)
{
    const QString text = from_gbk(gbk);
    QList<QByteArray> codes;
    for (int i = 0; i < text.size();) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < text.size() && is_digit(text[end]))
            ++end;
        const int start = i;
        i = end;
        if (end - start != 6)
            continue;
        // a number with decimals or separators, a contract or error number, an amount
        QChar before = QLatin1Char(' ');
        for (int k = start - 1; k >= 0; --k)
            if (!text[k].isSpace() && text[k] != QLatin1Char(':') && text[k] != QChar(0xFF1A)) {
                before = text[k];
                break;
            }
        QChar after = QLatin1Char(' ');
        for (int k = end; k < text.size(); ++k)
            if (!text[k].isSpace()) {
                after = text[k];
                break;
            }
        if (start > 0 && (text[start - 1] == QLatin1Char('.') || text[start - 1] == QLatin1Char(',')))
            continue;
        if (end < text.size() && (text[end] == QLatin1Char('.') || text[end] == QLatin1Char(',')))
            continue;
        if (before == QChar(0x53F7) /* 号 */ || before == QLatin1Char('[') || before == QLatin1Char('-') ||
            before == QLatin1Char('#'))
            continue;
        if (QString::fromUtf8("股元手万%").contains(after))
            continue;
        const QByteArray code = text.mid(start, 6).toLatin1();
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}

Said read_answer(const QByteArray &gbk, const QByteArray &code)
{
    const QString text = from_gbk(gbk);
    const QList<QByteArray> named = named_securities(gbk);
    const bool other_security = !named.isEmpty() && !named.contains(code);
    if (has(text, AnswerWord::Unknown))
        return Said::Unknown;
    if (has(text, AnswerWord::Business))
        return Said::OtherBusiness;
    const bool refused = has(text, AnswerWord::Refusal);
    const bool accepted = has(text, AnswerWord::Acceptance);
    if (refused && accepted)
        return Said::Unknown;   // "委托已提交...委托成功不能代表成交": sure of nothing
    // a notice about another security takes nothing of this order; a refusal that names one is
    // no evidence that this order was refused
    if (accepted)
        return other_security ? Said::OtherBusiness : Said::Accepted;
    if (refused)
        return other_security ? Said::Unknown : Said::Refused;
    if (has(text, AnswerWord::Reminder))
        return Said::OtherBusiness;
    return other_security ? Said::Unknown : Said::Unclassified;
}
