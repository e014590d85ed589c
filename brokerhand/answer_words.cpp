#include "answer_words.h"

namespace {

QList<AnswerWord> make_words()
{
    using K = AnswerWord;
    QList<AnswerWord> w;
    const auto add = [&w](K::Kind kind, const char *pattern) {
        w.append({kind, QRegularExpression(QString::fromUtf8(pattern))});
    };
    // "委托超时，请查询委托确认是否成功", "委托已发出，尚未收到柜台回报", "系统繁忙，请稍后查询委托"
    add(K::Unknown, "超时|是否(已)?(成功|提交|受理|报)|(结果|状态)(未知|不明|不确定)|未知|不确定|繁忙|无应答|"
                    "未收到|尚未收到|未返回|没有返回|正在处理|处理中|可能(已|未|没有)?(成功|提交|失败|受理|报)|"
                    "(无法|未能|不能)确认|"
                    "等待[^，。,;；]{0,6}(确认|应答|回报|回复)");
    // "新股申购委托已提交", "条件单提醒：…委托已提交", "查询当日委托失败", "板块数据下载失败", reports
    add(K::BusinessFailure, "查询[^，。,;；]*(失败|出错|错误)|(申购|下载|升级|同步|更新|连接)[^，。,;；]{0,6}失败");
    add(K::Business, "申购|新股|新债|中签|配号|配售|配股|条件单|预埋|批量|查询[^，。,;；]*(失败|出错|错误)|"
                     "(已|部分|全部)成交|成交(回报|通知|提醒)|撤单|撤销|已撤|升级|版本|下载|板块|自选股|揭示书|协议|"
                     "问卷|测评|银证|转账|清算");
    // "当前为非交易时间", "[1503] 交易所拒绝：该证券停牌", "证券代码不存在", "超出涨跌幅限制",
    // "委托失败：可用资金不足", "委托已被柜台退回", "委托已作废", "该股票因重大事项公告停牌"
    // "失败次数" counts failures, it is none
    add(K::Refusal, "(委托|下单|报单|申报|订单|买入|卖出)[^，。,;；]{0,6}(失败|不成功|未成功|被拒|出错|错误)"
                    "(?!\\s*\\d*\\s*(次|笔|率))|"
                    "拒绝|拒单|废单|驳回|退回|作废|停牌|非交易时间|不在交易时间|(已|尚未|未)(闭市|收市|开市)|"
                    "休市|闭市|不存在|(超出|超过|高于|低于|不在)[^，。,;；]{0,6}(涨跌幅|涨停|跌停|价格范围|有效)|"
                    "(资金|余额|股份|持仓|可用数量|可卖数量|证券数量|可用股份|可用)不足|"
                    "(禁止|不允许|不能|无法|不可)(买入|卖出|委托|下单|交易|申报)|冻结|挂失");
    add(K::Negation, "(未|没有|未能|不能|无法)(被)?(成功)?(提交|受理|下达|发送|送达|申报|报出|接收|接受)|"
                     "(提交|受理|下达|发送|申报|委托|下单)(未|不|没有)成功|未成功|没有成功");
    // the link, the program, news: an order's answer speaks of none of these
    add(K::Aside, "行情|主站|资讯|消息|新闻|公告|通知|维护|密码|登录|登陆|重连|断线|掉线|连接|网络|更新|数据");
    // "委托已提交，请到当日委托中查询成交", "委托已受理", "买入600000委托下达成功！合同序号：N"
    add(K::Acceptance, "委托已提交|已提交|提交成功|成功提交|委托成功|下单成功|申报成功|报单成功|已受理|受理成功|"
                       "已报|下达成功|已下达|已发送|已发出|已送达|已接收|已接受|接收成功|已被[^，。,;；]{0,8}(接受|受理)");
    // trouble beside an acceptance leaves it unsure ("委托已提交？应答包错误")
    add(K::Trouble, "失败|错误|出错|异常");
    add(K::Numbered, "(合同|委托|申请|流水)(序)?(编)?号\\D{0,3}\\d");
    add(K::Hint, "失败|错误|出错|不足|不能|无法|无效|非法|不符|不正确|不支持|暂停|不可|不允许|禁止|必须|须为|应为|"
                 "整数倍");
    add(K::Reminder, "提示|请注意|注意|风险|提醒|除权|除息|复牌|上市|到期|过期|警示|谨慎|异常波动|偏离");
    add(K::OrderMatter, "委托|下单|买入|卖出|价格|数量|代码|证券|股票|申报|报单|订单|金额|资金|股份|持仓|交易|继续|"
                        "ST|退市|涨跌|偏离");
    return w;
}

bool has(const QString &text, AnswerWord::Kind kind)
{
    for (const AnswerWord &w : answer_words())
        if (w.kind == kind && text.contains(w.pattern))
            return true;
    return false;
}

// The text with what a kind of pattern matches taken out.
QString without(QString text, AnswerWord::Kind kind)
{
    for (const AnswerWord &w : answer_words())
        if (w.kind == kind)
            text.replace(w.pattern, QStringLiteral("#"));
    return text;
}

bool ascii_letter(QChar c) { return c.unicode() < 128 && c.isLetter(); }

// A label that says the number after it is no security.
const QRegularExpression kNotCodeLabel(QString::fromUtf8(
    "(号|数量|数|量|时间|日期|金额|价格|价|账号|帐号|账户|帐户|编号|序号|批号|合同|流水|单号|资金|余额|成本|市值|"
    "股东|客户|用户)[\\s:：为是]*$"));
const QRegularExpression kUnitAfter(QString::fromUtf8("^\\s*(股|元|手|万|份|张|%|％|笔|次|秒|分|个|天|年|月|日)"));
const QRegularExpression kExchange(QStringLiteral("^\\.?(SH|SZ|BJ|sh|sz|bj)(?![A-Za-z])"));

} // namespace

const QList<AnswerWord> &answer_words()
{
    static const QList<AnswerWord> words = make_words();
    return words;
}

QStringList named_securities(const QString &text)
{
    QStringList codes;
    static const QRegularExpression run(QStringLiteral("\\d+"));
    for (auto it = run.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() != 6)
            continue;
        const int from = m.capturedStart(), to = m.capturedEnd();
        const QChar before = from > 0 ? text[from - 1] : QChar(' ');
        const QChar after = to < text.size() ? text[to] : QChar(' ');
        const QChar after2 = to + 1 < text.size() ? text[to + 1] : QChar(' ');
        const QString rest = text.mid(to);
        // a decimal, a time, an account with letters, a negative number
        if (before == '.' || ascii_letter(before) || before == '-' || (before == ':' && from > 1 && text[from - 2].isDigit()))
            continue;
        if ((after == '.' && after2.isDigit()) || (after == ':' && after2.isDigit()))
            continue;
        if (ascii_letter(after) && !rest.contains(kExchange))
            continue;
        if (rest.contains(kUnitAfter) || text.left(from).contains(kNotCodeLabel))
            continue;
        if (!codes.contains(m.captured()))
            codes << m.captured();
    }
    return codes;
}

Said read_answer(const QString &text, const QString &code)
{
    for (const QString &named : named_securities(text))
        if (named != code)
            return Said::Other;
    if (has(text, AnswerWord::Unknown))
        return Said::Unknown;
    // a refusal beside other business ("委托被撤销：超出涨停价") may be either's; a failure of
    // that business itself ("查询当日委托失败") refuses no order
    const QString rest = without(text, AnswerWord::BusinessFailure);
    const bool refused = has(rest, AnswerWord::Refusal) || has(rest, AnswerWord::Negation);
    if (has(text, AnswerWord::Business))
        return refused ? Said::Unknown : Said::Other;
    const QString plain = without(text, AnswerWord::Negation);
    if (refused)
        return has(plain, AnswerWord::Acceptance) ? Said::Unknown : Said::Refused;
    if (has(text, AnswerWord::Aside))
        return Said::Other;
    if (has(plain, AnswerWord::Acceptance) || has(plain, AnswerWord::Numbered))
        return has(text, AnswerWord::Trouble) ? Said::Unknown : Said::Accepted;
    if (has(text, AnswerWord::Reminder))
        return Said::Other;
    if (has(text, AnswerWord::Hint) && has(text, AnswerWord::OrderMatter))
        return Said::Refused;
    return Said::Unclassified;
}

bool leaves_to_user(const QString &text)
{
    // "请稍后查询委托" leaves it to the user; "尚未收到柜台回报，请查询" still waits for one
    static const QRegularExpression query(QString::fromUtf8("查询|核实|核对"));
    static const QRegularExpression pending(QString::fromUtf8("尚未|未收到|等待|正在处理|处理中|稍候|可能|无应答|未返回"));
    return text.contains(query) && !text.contains(pending);
}

bool is_question(const QString &text)
{
    static const QRegularExpression asks(QString::fromUtf8("是否|吗|？|\\?|确定要|确认要|要不要"));
    return text.contains(asks);
}

bool asks_about_order(const QString &text, const QString &code)
{
    const QStringList named = named_securities(text);
    if (named.contains(code))
        return true;
    if (!named.isEmpty() || has(text, AnswerWord::Business))
        return false;
    // "该证券今日有重要公告，是否继续委托？" asks to go on with the order, whatever it tells first
    static const QRegularExpression go_on(QString::fromUtf8("(继续|确认|确定|坚持)(委托|下单|买入|卖出|申报|交易)"));
    if (text.contains(go_on))
        return true;
    return !has(text, AnswerWord::Aside) && (has(text, AnswerWord::OrderMatter) || has(text, AnswerWord::Reminder));
}
